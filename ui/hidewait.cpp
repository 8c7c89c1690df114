#include "hidewait.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPlatformSurfaceEvent>
#include <QVersionNumber>
#include <QWindow>
#include <cstddef>
#include <dlfcn.h>
#include <optional>
#include <wayland-client.h>

namespace wg {

namespace {

constexpr int HideFrameWait = 100; // ms, as long as Qt waits for a frame callback

// What Qt's Wayland plugin keeps out of its public headers, looked up in the
// Wayland client library the plugin has loaded, and called as the C++ ABI
// calls a member function, the object first:
// QWaylandWindow::waitForFrameSync(timeout) waits while the window's frame
// callback is unanswered, under the lock the frame thread takes; and the
// native interface's nativeResourceForIntegration("wl_display") is the
// program's connection to the compositor.
struct WaylandClient {
    using WaitForFrameSync = bool (*)(QObject *window, int timeout);
    WaitForFrameSync waitForFrameSync = nullptr;
    wl_display *display = nullptr;
};

std::optional<WaylandClient> findWaylandClient()
{
    void *library = dlopen("libQt6WaylandClient.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return std::nullopt;
    using NativeResource = void *(*)(void *nativeInterface, const QByteArray &resource);
    const auto nativeResource = reinterpret_cast<NativeResource>(
        dlsym(library, "_ZN15QtWaylandClient23QWaylandNativeInterface28nativeResourceForIntegration"
                       "ERK10QByteArray"));
    WaylandClient client;
    client.waitForFrameSync = reinterpret_cast<WaylandClient::WaitForFrameSync>(
        dlsym(library, "_ZN15QtWaylandClient14QWaylandWindow16waitForFrameSyncEi"));
    dlclose(library); // the plugin keeps it loaded
    if (!nativeResource || !client.waitForFrameSync)
        return std::nullopt;
    client.display = static_cast<wl_display *>(nativeResource(
        QGuiApplication::platformNativeInterface(), QByteArrayLiteral("wl_display")));
    if (!client.display)
        return std::nullopt;
    return client;
}

// The QWaylandWindow behind a window: it derives from QObject first, then
// from QPlatformWindow, whose address QWindow::handle() gives. The start of
// the whole object is that address plus the offset its virtual table keeps
// just before the table (the Itanium C++ ABI, which Linux compilers follow).
// Null unless the platform window is a QWaylandWindow.
QObject *waylandWindow(const QWindow *window)
{
    void *platformWindow = window->handle();
    if (!platformWindow)
        return nullptr;
    const std::ptrdiff_t offsetToTop =
        (*static_cast<const std::ptrdiff_t *const *>(platformWindow))[-2];
    auto *object = reinterpret_cast<QObject *>(static_cast<char *>(platformWindow) + offsetToTop);
    return object->inherits("QtWaylandClient::QWaylandWindow") ? object : nullptr;
}

// Watches every window from the moment it has a native window: Qt tells
// visibleChanged(false) before it hides the native window.
class FrameWaitBeforeHide : public QObject {
public:
    explicit FrameWaitBeforeHide(WaylandClient client) : QObject(qApp), m_client(client)
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto *window = qobject_cast<QWindow *>(watched))
                connect(window, &QWindow::visibleChanged, this,
                        &FrameWaitBeforeHide::visibleChanged, Qt::UniqueConnection);
        }
        return false;
    }

private:
    void visibleChanged(bool visible)
    {
        if (visible)
            return;
        QObject *platformWindow = waylandWindow(static_cast<QWindow *>(sender()));
        if (!platformWindow)
            return;
        // The last frame may still wait among the requests not yet sent,
        // which the main thread sends as it goes back to its event loop: the
        // compositor answers only what it has been sent.
        wl_display_flush(m_client.display);
        m_client.waitForFrameSync(platformWindow, HideFrameWait);
    }

    WaylandClient m_client;
};

} // namespace

bool waitForFramesBeforeHiding()
{
    static const bool waiting = [] {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
            QLibraryInfo::version() >= QVersionNumber(6, 5))
            return false;
        const std::optional<WaylandClient> client = findWaylandClient();
        if (client)
            new FrameWaitBeforeHide(*client);
        return client.has_value();
    }();
    return waiting;
}

} // namespace wg
