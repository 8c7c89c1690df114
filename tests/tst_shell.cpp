// The one way failures reach the player: a guarded handler that fails stops
// where it failed, the report shows, and the program goes on; a handler
// connected with connectGuarded() does the same.

#include "application.h"
#include "modalwatch.h"
#include "report.h"
#include "windowplace.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWindow>
#include <QtTest>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// An exception unwinding through Qt's event delivery skips Qt's own clean-up:
// a QPointer in a skipped frame never lets go of the guard block of the
// window it points at. That is why every handler is guarded and this path is
// only the backup. Qt's guard for a window is made when the window is first
// shown, so everything from the window's creation on is left out of the leak
// check, not only the failing key presses.
struct UnguardedPath {
    UnguardedPath() { __lsan_disable(); }
    ~UnguardedPath() { __lsan_enable(); }
    UnguardedPath(const UnguardedPath &) = delete;
    UnguardedPath &operator=(const UnguardedPath &) = delete;
};
#else
struct UnguardedPath {
    UnguardedPath() {}
};
#endif

namespace {

// A window whose creation handler and key handler fail half-way.
class FailingWindow : public QWidget {
public:
    FailingWindow()
    {
        wg::guarded([this] { readWhatItShows(); });
        createdAfterFailure = true;
    }

    QStringList steps;
    bool createdAfterFailure = false;

protected:
    void keyPressEvent(QKeyEvent *) override
    {
        // Not guarded on purpose: the application's notify() is the backup.
        steps << "key";
        throw wg::Failure(QStringLiteral("Key handler failed"));
    }

private:
    void readWhatItShows()
    {
        steps << "before";
        throw wg::Failure(QStringLiteral("Cannot open file .\\graphics\\Graphic1.bmp"));
        steps << "after"; // never reached
    }
};

// A receiver whose handler fails half-way, as a settings setter does when the
// system refuses a write.
class FailingReceiver : public QObject {
public:
    QStringList steps;

    void take(const QString &text)
    {
        steps << "member";
        throw wg::Failure(text);
    }
};

} // namespace

// The states a widget's window took, in order.
struct StateChanges : QObject {
    explicit StateChanges(QWidget *w) : widget(w) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange)
            asked << widget->windowState();
        return false;
    }
    QWidget *widget;
    QList<Qt::WindowStates> asked;
};

class TestShell : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { wg::setApplicationTitle(QStringLiteral("Win Gruzon")); }
    void report_data();
    void report();
    void reportOwner_data();
    void reportOwner();
    void creationHandlerFails();
    void eventHandlerFailsThroughNotify();
    void connectedHandlerFails_data();
    void connectedHandlerFails();
    void fixedWindowsStayNormal_data();
    void fixedWindowsStayNormal();
    void activationGoesToModalWindow_data();
    void activationGoesToModalWindow();
};

void TestShell::report_data()
{
    QTest::addColumn<QString>("thrown");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Unable to write to the file"
                           << "Unable to write to the file.";
    QTest::newRow("full stop kept, another added") << "Done."
                                                   << "Done..";
    QTest::newRow("empty") << ""
                           << ".";
    QTest::newRow("russian") << "Нет файла"
                             << "Нет файла.";
}

void TestShell::report()
{
    QFETCH(QString, thrown);
    QFETCH(QString, shown);

    QWidget other;
    other.show();
    ModalWatch watch;
    QVERIFY_THROWS_NO_EXCEPTION(wg::guarded([&] { throw wg::Failure(thrown); }));
    QCOMPARE(watch.seen.size(), 1);
    const SeenBox &box = watch.seen.first();
    QCOMPARE(box.title, QStringLiteral("Win Gruzon"));
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(box.applicationModal); // `other` takes no input meanwhile
    QCOMPARE(box.parent, nullptr);
}

void TestShell::reportOwner_data()
{
    QTest::addColumn<QString>("inUse"); // the kind of window active when the failure comes
    QTest::newRow("a main window (the title window)") << "main";
    QTest::newRow("a dialog (the options)") << "dialog";
    QTest::newRow("a plain window") << "plain";
    QTest::newRow("none") << "";
}

// Every report is kept above the window in use, whatever its kind; with none
// in use it has no owner.
void TestShell::reportOwner()
{
    QFETCH(QString, inUse);
    std::unique_ptr<QWidget> window;
    if (inUse == "main")
        window = std::make_unique<QMainWindow>();
    else if (inUse == "dialog")
        window = std::make_unique<QDialog>();
    else if (!inUse.isEmpty())
        window = std::make_unique<QWidget>();
    if (window) {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    ModalWatch watch;
    wg::guarded([] { throw wg::Failure(QStringLiteral("Unable to write to the file")); });
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().owner, window ? window->windowHandle() : nullptr);
}

void TestShell::creationHandlerFails()
{
    ModalWatch watch;
    FailingWindow w;
    QCOMPARE(w.steps, QStringList{"before"});
    QVERIFY(w.createdAfterFailure);
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().text,
             QStringLiteral("Cannot open file .\\graphics\\Graphic1.bmp."));
}

void TestShell::eventHandlerFailsThroughNotify()
{
    ModalWatch watch;
    const UnguardedPath unguarded;
    FailingWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_A);
    QTest::keyClick(&w, Qt::Key_B);
    QCOMPARE(w.steps, (QStringList{"before", "key", "key"}));
    QCOMPARE(watch.seen.size(), 3);
    QCOMPARE(watch.seen.last().text, QStringLiteral("Key handler failed."));
    QCOMPARE(watch.seen.last().title, QStringLiteral("Win Gruzon"));
}

void TestShell::connectedHandlerFails_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("member function") << "member";
    QTest::newRow("functor with the signal's argument") << "functor";
    QTest::newRow("functor without arguments") << "bare";
}

// The failure is reported, never leaves the signal's emission, and leaves the
// signal's later receivers their turn; the connection ends with its receiver.
void TestShell::connectedHandlerFails()
{
    QFETCH(QString, form);
    const QString refused = QStringLiteral("Unable to write to the file");

    ModalWatch watch;
    QObject sender;
    auto receiver = std::make_unique<FailingReceiver>();
    FailingReceiver *const r = receiver.get();
    const auto signal = &QObject::objectNameChanged;
    if (form == u"member") {
        wg::connectGuarded(&sender, signal, r, &FailingReceiver::take);
    } else if (form == u"functor") {
        wg::connectGuarded(&sender, signal, r, [r](const QString &text) {
            r->steps << "functor";
            throw wg::Failure(text);
        });
    } else {
        wg::connectGuarded(&sender, signal, r, [r, refused] {
            r->steps << "bare";
            throw wg::Failure(refused);
        });
    }
    QStringList later;
    connect(&sender, signal, r, [&later] { later << "next"; });

    QVERIFY_THROWS_NO_EXCEPTION(sender.setObjectName(refused));
    QCOMPARE(r->steps, QStringList{form});
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().text, refused + QLatin1Char('.'));
    QCOMPARE(watch.seen.first().title, QStringLiteral("Win Gruzon"));
    QCOMPARE(later, QStringList{"next"});

    receiver.reset();
    sender.setObjectName(QStringLiteral("again"));
    QCOMPARE(watch.seen.size(), 1);
}

void TestShell::fixedWindowsStayNormal_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<Qt::WindowState>("asked");
    QTest::addColumn<Qt::WindowStates>("kept");
    QTest::newRow("fixed, maximized")
        << true << Qt::WindowMaximized << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("fixed, full screen")
        << true << Qt::WindowFullScreen << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("fixed, minimized")
        << true << Qt::WindowMinimized << Qt::WindowStates(Qt::WindowMinimized);
    QTest::newRow("resizable, maximized")
        << false << Qt::WindowMaximized << Qt::WindowStates(Qt::WindowMaximized);
}

// As a title bar's maximize button asks it of the window system.
void TestShell::fixedWindowsStayNormal()
{
    QFETCH(bool, fixed);
    QFETCH(Qt::WindowState, asked);
    QFETCH(Qt::WindowStates, kept);
    QWidget w;
    if (fixed)
        w.setFixedSize(253, 226);
    else
        w.resize(253, 226);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window system delivers the state later: until it has, the window
    // is still normal, which is what a fixed window must come back to.
    StateChanges changes(&w);
    w.windowHandle()->setWindowStates(asked);
    QTRY_VERIFY(changes.asked.contains(asked));
    QTRY_COMPARE(w.windowState(), kept);
    QTest::qWait(50); // and it stays so
    QCOMPARE(w.windowState(), kept);
}

void TestShell::activationGoesToModalWindow_data()
{
    QTest::addColumn<Qt::WindowModality>("modality");
    QTest::addColumn<QString>("clicked"); // the window the window system activates
    QTest::addColumn<bool>("toModal");    // the modal window takes the activation
    QTest::newRow("the owner of an application-modal window (the level under its notice)")
        << Qt::ApplicationModal << "owner" << true;
    QTest::newRow("another window, an application-modal window open")
        << Qt::ApplicationModal << "other" << true;
    QTest::newRow("the owner of a window-modal window") << Qt::WindowModal << "owner" << true;
    QTest::newRow("another window, a window-modal window open")
        << Qt::WindowModal << "other" << false;
    QTest::newRow("a window the modal window owns (the help)")
        << Qt::ApplicationModal << "owned" << false;
}

// As a click on a window or a task bar activates it: a window the modal
// window blocks hands the activation on, any other keeps it. A modal window
// granted the activation is not mapped anew (it would flicker and lose its
// place on some window managers).
void TestShell::activationGoesToModalWindow()
{
    QFETCH(Qt::WindowModality, modality);
    QFETCH(QString, clicked);
    QFETCH(bool, toModal);
    QWidget owner;
    QWidget other;
    QWidget owned;
    QDialog modal;
    wg::setOwner(&modal, &owner);
    wg::setOwner(&owned, &modal);
    modal.setWindowModality(modality);
    for (QWidget *w : std::initializer_list<QWidget *>{&owner, &other, &modal, &owned})
        w->show();
    modal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&modal));
    QWidget *target = clicked == u"owner" ? &owner : clicked == u"other" ? &other : &owned;
    QSignalSpy mapped(modal.windowHandle(), &QWindow::visibleChanged);
    target->windowHandle()->requestActivate();
    QWindow *expected = toModal ? modal.windowHandle() : target->windowHandle();
    QTRY_COMPARE(QGuiApplication::focusWindow(), expected);
    QTest::qWait(50); // and it stays so
    QCOMPARE(QGuiApplication::focusWindow(), expected);
    // Past the wait after which an activation not granted maps it anew.
    QTest::qWait(wg::ModalActivationWait + 100);
    QCOMPARE(mapped.count(), 0);
}

int main(int argc, char **argv)
{
    wg::Application app(argc, argv);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
