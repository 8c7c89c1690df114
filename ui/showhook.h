#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>

// What the windows watch of a widget: its showings, and a window's native
// window.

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

// Runs `action` once, as `widget` first shows (a child as its window first
// shows, before the window maps): for what only a widget on screen needs,
// its text measured, which loads the font's engine for its size.
class AtFirstShowing : public QObject {
public:
    AtFirstShowing(QWidget *widget, std::function<void()> action)
        : QObject(widget), m_widget(widget), m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            m_widget->removeEventFilter(this);
            m_action();
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_action;
};

// Qt may make the native window of `window` anew: `filter` watches the one
// it has now, held in `watched`, and no more the one before.
inline void watchNativeWindow(QObject *filter, const QWidget *window, QPointer<QWindow> &watched)
{
    QWindow *handle = window->windowHandle();
    if (handle == watched)
        return;
    if (watched)
        watched->removeEventFilter(filter);
    watched = handle;
    if (watched)
        watched->installEventFilter(filter);
}

} // namespace wg
