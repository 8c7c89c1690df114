#include "desktopquirks.h"
#include "showhook.h"
#include "windowmanager.h"
#include "windowplace.h"
#include "windowrules.h"
#include "x11.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace wg {

namespace {

// Qt tells an X11 window manager the owner of a dialog as the dialog maps:
// one on screen that changes its owner tells it here.
void tellOwnerNow(QWidget *window, QWindow *owner)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection || !window->isVisible())
        return;
    const xcb_window_t id = x11::windowOf(window);
    if (owner)
        x11::setWords(connection, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW,
                      {uint32_t(owner->winId())});
    else
        xcb_delete_property(connection, id, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(connection);
}

// The modal window that blocks input to `window`, as Qt decides it (see
// rules::blockedByModal()); null where nothing blocks it.
QWindow *blockingWindow(QWindow *window)
{
    QWindow *modal = QGuiApplication::modalWindow();
    if (!window)
        return nullptr;
    rules::ModalRelation relation;
    relation.modalOpen = modal != nullptr;
    if (modal) {
        relation.isTheModal = modal == window;
        relation.ownedByModal = modal->isAncestorOf(window, QWindow::IncludeTransients);
        relation.ownsModal = window->isAncestorOf(modal, QWindow::IncludeTransients);
        relation.modality = modal->modality();
    }
    return rules::blockedByModal(relation) ? modal : nullptr;
}

// Whether `window` has the keyboard. On X11 the server is asked: Qt hears of
// a window losing the focus only after a delay, in case it comes back.
bool hasKeyboard(QWindow *window)
{
    if (xcb_connection_t *connection = x11::connection())
        return x11::hasFocus(connection, xcb_window_t(window->winId()));
    return QGuiApplication::focusWindow() == window;
}

// Hands the activation of a blocked window to the modal window that blocks
// it. Qt's X11 plugin keeps the focus change of a blocked window to itself,
// so there it is seen in the server's own focus events.
class ModalActivation : public QObject, public QAbstractNativeEventFilter {
public:
    ModalActivation() : QObject(qApp)
    {
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &ModalActivation::activated);
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
        // What a grab or the pointer's place does to the focus is no activation.
        if (focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB ||
            focus->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->handle() && xcb_window_t(window->winId()) == focus->event) {
                // Not from inside Qt's delivery of the native event.
                QMetaObject::invokeMethod(
                    this, [this, window = QPointer<QWindow>(window)] { activated(window); },
                    Qt::QueuedConnection);
                break;
            }
        }
        return false;
    }

private:
    void activated(QWindow *window)
    {
        QWindow *modal = blockingWindow(window);
        if (!modal) {
            // A window that is neither blocked nor the modal window (the
            // help it asked for) took the keyboard: the wait of an earlier
            // activation ends, which would take it away again.
            if (window != QGuiApplication::modalWindow())
                ++m_activations;
            return;
        }
        const int activation = ++m_activations;
        if (!modal->isVisible())
            return;
        modal->raise();
        // Not QWidget::activateWindow(): Qt counts a window active while its
        // transient parent is, and would ask nothing.
        modal->requestActivate();
        QTimer::singleShot(ModalActivationWait, modal, [this, modal, activation] {
            QWidget *widget = QWidget::find(modal->winId());
            if (activation != m_activations || !widget || !widget->isVisible() ||
                QGuiApplication::modalWindow() != modal || hasKeyboard(modal))
                return;
            // Once a second at most: a window system that gave the focus back
            // to the blocked window each time would make the modal one flicker.
            if (m_mappedAgain == modal && m_sinceMappedAgain.isValid() &&
                m_sinceMappedAgain.elapsed() < 1000)
                return;
            m_mappedAgain = modal;
            m_sinceMappedAgain.start();
            mapModalAgain(widget);
        });
    }

    int m_activations = 0;
    QPointer<QWindow> m_mappedAgain;
    QElapsedTimer m_sinceMappedAgain;
};

// Keeps a window out of every modal window's reach (followModalWindows()).
class ModalFollower : public QObject {
public:
    // Once per window. Found by its name: without Q_OBJECT, a search by type
    // would take any child for it.
    static void install(QWidget *window)
    {
        if (!window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly))
            new ModalFollower(window);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::WindowBlocked)
            follow(static_cast<QWidget *>(watched)->windowHandle());
        return false;
    }

private:
    static constexpr const char *Name = "modalFollower";

    explicit ModalFollower(QWidget *window) : QObject(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

    // Not a modal window that `window` owns itself (a report over it): the
    // two would own each other.
    static void follow(QWindow *window)
    {
        QWindow *modal = blockingWindow(window);
        if (modal && !window->isAncestorOf(modal, QWindow::IncludeTransients))
            window->setTransientParent(modal);
    }
};

} // namespace

void followModalWindows(QWidget *window)
{
    ModalFollower::install(window);
}

void handActivationToModalWindows()
{
    static ModalActivation *const installed = new ModalActivation;
    Q_UNUSED(installed);
}

void setOwner(QWidget *window, QWidget *owner)
{
    // The native windows, whose link the window system sees; the owner's
    // made first, so that even a bare X server stacks the window above it.
    QWindow *parent = nullptr;
    if (owner && !quirk::westonPlacesOwnedWindowsItself()) {
        owner->winId();
        parent = owner->windowHandle();
    }
    window->winId();
    tellOwnerNow(window, parent);
    window->windowHandle()->setTransientParent(parent);
    // The owner's native window may be made again later, and a bare X server
    // keeps no window above another: raised as it maps, every time. A window
    // manager that keeps it above its owner anyway takes this as a hint.
    ShowHook::install(window, "raisedAsShown", [window] { window->raise(); });
}

} // namespace wg
