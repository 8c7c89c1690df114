// What each window's first showing costs, against its second, inside the game
// as a player opens it: from the request (the menu item, the solving push, the
// title window's close, F1) until the window is on screen and painted, in wall
// time and in the main thread's CPU time (the music plays on a thread of its
// own). For bench/startup.sh, which runs it in the game's data folder on its X
// server; prints a line a window:
//
//   NAME FIRST_WALL_MS FIRST_CPU_MS SECOND_WALL_MS SECOND_CPU_MS

#include "application.h"
#include "audio.h"
#include "gamewindow.h"
#include "help.h"
#include "report.h"
#include "titlewindow.h"
#include "windowset.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Lets the event loop run for `ms`: what a showing leaves queued is done
// before the next is timed.
void settle(int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Times from start() until a top-level window that was not exposed then is
// exposed and that exposure handled (painted); then closes it as its Close
// or Cancel button would.
class Stopwatch : public QObject {
public:
    struct Figure {
        double wallMs = -1;
        double cpuMs = -1;
    };

    void start()
    {
        m_before.clear();
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isExposed())
                m_before << window;
        }
        m_figure = {};
        m_running = true;
        m_cpuStart = threadCpuMs();
        m_wall.start();
    }

    bool done() const { return m_figure.wallMs >= 0; }
    Figure figure() const { return m_figure; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_running || event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto *window = static_cast<QWindow *>(watched);
        if (!window->isExposed() || m_before.contains(window))
            return false;
        m_running = false;
        QTimer::singleShot(0, this, [this, window] {
            m_figure = {double(m_wall.nsecsElapsed()) / 1e6, threadCpuMs() - m_cpuStart};
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->windowHandle() != window)
                    continue;
                if (auto *dialog = qobject_cast<QDialog *>(widget))
                    dialog->done(QDialog::Rejected);
                else
                    widget->close();
            }
        });
        return false;
    }

private:
    QList<QWindow *> m_before;
    Figure m_figure;
    bool m_running = false;
    double m_cpuStart = 0;
    QElapsedTimer m_wall;
};

} // namespace

int main(int argc, char **argv)
{
    wg::Application app(argc, argv);
    wg::Application::setGameIdentity();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    wg::AudioSystem audio(QStringLiteral(WG_AUDIO_MODULE));
    wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
    wg::setHelpFile(wg::datafiles::helpFile());
    wg::WindowSet windows(audio);
    windows.showTitleWindow();
    settle(500);

    Stopwatch stopwatch;
    app.installEventFilter(&stopwatch);
    // Each request starts the stopwatch and asks for its window as the player
    // does; the call returns once a modal window has closed, at once otherwise.
    const auto time = [&](const std::function<void()> &request) {
        request();
        QElapsedTimer limit;
        limit.start();
        while (!stopwatch.done() && limit.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle(200);
        return stopwatch.figure();
    };
    wg::TitleWindow &title = windows.titleWindow();
    const QList<std::pair<const char *, std::function<void()>>> requests{
        {"options",
         [&] {
             stopwatch.start();
             emit title.optionsRequested();
         }},
        {"about",
         [&] {
             stopwatch.start();
             emit title.aboutRequested();
         }},
        {"notice",
         [&] {
             // The level on screen first; the notice is what is timed, shown
             // over it as the solving push shows it (GameWindow's
             // showSolvedNotice()), the level closed after it.
             QTimer::singleShot(500, [&] {
                 stopwatch.start();
                 wg::showNotice(QMessageBox::NoIcon, wg::applicationTitle(),
                                QStringLiteral("Уровень завершен!"), &windows.gameWindow());
                 windows.gameWindow().close();
             });
             title.openLevel(1);
         }},
        {"exit_question",
         [&] {
             stopwatch.start();
             title.close();
         }},
        {"help",
         [&] {
             stopwatch.start();
             wg::helpContext(wg::TitleWindow::HelpContext);
         }},
    };
    QList<Stopwatch::Figure> first;
    for (const auto &[name, request] : requests)
        first << time(request);
    for (int i = 0; i < requests.size(); ++i) {
        const Stopwatch::Figure second = time(requests[i].second);
        std::printf("%s %.2f %.2f %.2f %.2f\n", requests[i].first, first[i].wallMs, first[i].cpuMs,
                    second.wallMs, second.cpuMs);
    }
    return 0;
}
