#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace wg {

// Runs an action at every showing of a window that the program asks for
// (not the window system's own, as a restore is), as the window is about to
// map: the show event comes before the native window is mapped.
class ShowHook : public QObject {
public:
    // Once per window and name: a second request for the same hook is dropped.
    static void install(QWidget *window, const char *name, std::function<void()> action)
    {
        if (!window->findChild<ShowHook *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            new ShowHook(window, name, std::move(action));
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            m_action();
        return false;
    }

private:
    ShowHook(QWidget *window, const char *name, std::function<void()> action)
        : QObject(window), m_window(window), m_action(std::move(action))
    {
        setObjectName(QLatin1String(name));
        window->installEventFilter(this);
    }

    QWidget *m_window;
    std::function<void()> m_action;
};

} // namespace wg
