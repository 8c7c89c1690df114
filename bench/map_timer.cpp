// Starts a program and prints how long it took until a top-level window with
// a given name was on the X display (mapped with that name, or renamed to it
// while mapped), and until the program then first drew into it, for
// bench/startup.sh:
//
//   map_timer NAME PROGRAM [ARGUMENT...]
//
// prints "MILLISECONDS PID DRAWN_MILLISECONDS" and exits once the window has
// been drawn (DRAWN_MILLISECONDS -1 when nothing is drawn within 5 seconds),
// leaving the program running with its output discarded. The window may be another
// program's: a PROGRAM that ends well (a click with xdotool) leaves the wait
// going. Exits 1 when PROGRAM fails or no such window shows in 20 seconds.
// The clock starts just before PROGRAM is started and stops when the X server
// reports the map or the new name, and the drawing (the damage extension), so
// no polling adds to the figures. Windows
// must be children of the root window (no window manager).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

// The window's title: _NET_WM_NAME (UTF-8, the atom `netWmName`), else WM_NAME.
std::string windowName(xcb_connection_t *x, xcb_window_t window, xcb_atom_t netWmName)
{
    for (const xcb_atom_t property : {netWmName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            x, xcb_get_property(x, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr);
        std::string name;
        if (reply)
            name.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                        size_t(xcb_get_property_value_length(reply)));
        free(reply);
        if (!name.empty())
            return name;
    }
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: map_timer NAME PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "map_timer: cannot open the display\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "map_timer: the display has no damage extension\n");
        return 1;
    }
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask));
    const uint32_t renames = XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_atom_t netWmName = atom(x, "_NET_WM_NAME");

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    auto deadline = start + std::chrono::seconds(20);
    pollfd watch{xcb_get_file_descriptor(x), POLLIN, 0};
    bool running = true;
    // The window once it has the name, and the time it had it.
    xcb_window_t found = XCB_WINDOW_NONE;
    double foundMs = 0;
    const auto sinceStart = [start](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (running && waitpid(pid, &status, WNOHANG) == pid) {
            running = false;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "map_timer: %s failed before the window showed\n", argv[2]);
                return 1;
            }
        }
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const auto stop = std::chrono::steady_clock::now();
            // A window mapped, or a mapped window renamed: the name is checked.
            xcb_window_t window = XCB_WINDOW_NONE;
            const uint8_t type = event->response_type & 0x7f;
            if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const auto *drawn = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                if (found != XCB_WINDOW_NONE && drawn->drawable == found) {
                    std::printf("%.1f %d %.1f\n", foundMs, int(pid), sinceStart(stop));
                    return 0;
                }
            }
            switch (type) {
            case XCB_CREATE_NOTIFY: {
                // Every drawing into each new window is reported from now on.
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                xcb_damage_create(x, xcb_generate_id(x), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
                break;
            }
            case XCB_MAP_NOTIFY:
                window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                xcb_change_window_attributes(x, window, XCB_CW_EVENT_MASK, &renames);
                break;
            case XCB_PROPERTY_NOTIFY: {
                const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
                if (change->atom == XCB_ATOM_WM_NAME || change->atom == netWmName)
                    window = change->window;
                break;
            }
            }
            free(event);
            if (found == XCB_WINDOW_NONE && window != XCB_WINDOW_NONE &&
                windowName(x, window, netWmName) == wanted) {
                found = window;
                foundMs = sinceStart(stop);
                deadline = stop + std::chrono::seconds(5);
            }
        }
        if (xcb_connection_has_error(x))
            return 1;
        xcb_flush(x);
        poll(&watch, 1, 100);
    }
    if (found != XCB_WINDOW_NONE) {
        std::printf("%.1f %d -1\n", foundMs, int(pid));
        return 0;
    }
    std::fprintf(stderr, "map_timer: no window \"%s\" after 20 s\n", wanted.c_str());
    if (running)
        kill(pid, SIGTERM);
    return 1;
}
