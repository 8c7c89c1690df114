/*
 * Runs an action once from the event loop when a widget's native window is exposed. If it is not
 * exposed yet, a watcher waits for the first expose, and a hide before that drops the action.
 */
#include "exposed.h"

#include "report.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

namespace wg {

namespace {

class ExposeWatcher : public QObject {
public:
    ExposeWatcher(QWidget *window, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action))
    {
        m_window->installEventFilter(this);
        m_window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide) {
            finish();
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
                   m_window->windowHandle()->isExposed()) {
            // The zero timer lets this expose event finish first; with m_window as context, the
            // action is dropped if the window is destroyed before then.
            QTimer::singleShot(0, m_window, std::move(m_action));
            finish();
        }
        return false;
    }

private:
    // Called from inside the filter, so deletion is deferred; removing the filters first keeps a
    // second expose from posting the moved-out action.
    void finish()
    {
        m_window->removeEventFilter(this);
        if (QWindow *handle = m_window->windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
    }

    QWidget *m_window;
    std::function<void()> m_action;
};

} // namespace

void whenExposed(QWidget *window, std::function<void()> action)
{
    action = [action = std::move(action)] { guarded(action); };
    window->winId(); // makes the native window, whose expose events are watched
    if (window->windowHandle()->isExposed()) {
        QTimer::singleShot(0, window, std::move(action));
        return;
    }
    new ExposeWatcher(window, std::move(action));
}

} // namespace wg
