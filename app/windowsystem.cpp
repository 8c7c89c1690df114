/*
 * Steers Qt to X11 through the environment before it picks a platform. chooseWindowSystem() hands
 * the compositor query over as a function, so the Wayland connection is opened only when the
 * gathered facts leave the question open. The result leaves solely through QT_QPA_PLATFORM, which
 * Qt reads while the application object is built.
 */
#include "windowsystem.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QtGlobal>
#include <cstring>
#include <wayland-client.h>

namespace wg {

bool runThroughXWayland(const DesktopFacts &facts, const std::function<bool()> &decorationsOffered)
{
    if (facts.platformChosen || !facts.waylandDisplay || !facts.waylandPlugin || !facts.xDisplay)
        return false;
    return !decorationsOffered();
}

DesktopFacts desktopFacts()
{
    DesktopFacts facts;
    // Set but empty still counts as the player's choice, while an empty WAYLAND_DISPLAY or DISPLAY
    // counts as no display.
    facts.platformChosen = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    facts.waylandDisplay = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    facts.xDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    facts.waylandPlugin = QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                            QLatin1String("/platforms/libqwayland-generic.so"));
    return facts;
}

namespace {

void announced(void *data, wl_registry *, uint32_t, const char *interface, uint32_t)
{
    if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
        *static_cast<bool *>(data) = true;
}

void withdrawn(void *, wl_registry *, uint32_t) {}

const wl_registry_listener RegistryListener = {announced, withdrawn};

} // namespace

bool compositorOffersDecorations()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    bool offered = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &offered);
    // Globals arrive as events: the listener must already be attached, and once this returns
    // announced() has run for each global present, so `offered` is settled.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered;
}

void chooseWindowSystem()
{
    if (runThroughXWayland(desktopFacts(), compositorOffersDecorations))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland"); // Wayland still where X does not answer
}

} // namespace wg
