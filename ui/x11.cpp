/*
 * Reads window properties, positions, parents and focus from the X server, and writes properties
 * and events back. The reading calls each wait for the server's answer and turn a failed one into
 * an empty value, none or false. The atoms are the one state kept between calls, while setWords
 * and sendConfigureNotify leave their requests in xcb's buffer until something flushes it.
 */
#include "x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <qguiapplication_platform.h>
#include <string_view>

namespace wg::x11 {

xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    // Takes the first screen of the connection's setup data, which needs no request to the server.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_window_t windowOf(const QWidget *window)
{
    // winId() would make the native window if there were none, so the attribute is tested first.
    return window->testAttribute(Qt::WA_WState_Created) ? xcb_window_t(window->winId())
                                                        : xcb_window_t(XCB_WINDOW_NONE);
}

const Atoms &atoms(xcb_connection_t *connection)
{
    // Holds the atoms of one connection at a time: asking for another overwrites what earlier
    // returned references see.
    static xcb_connection_t *askedOf = nullptr;
    static Atoms known;
    if (askedOf == connection)
        return known;
    // The order must match the fields of Atoms, which is filled by position below.
    constexpr std::array<std::string_view, 6> names{
        "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS",       "_NET_REQUEST_FRAME_EXTENTS",
        "_NET_SUPPORTED",  "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    // All requests go out before the first reply is awaited; waiting inside this loop would cost a
    // round trip for each name.
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(names[i].size()), names[i].data());
    std::array<xcb_atom_t, names.size()> found{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        // A failed reply leaves this atom at none, and it stays so, as the same connection is not
        // asked again.
        found[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    known = Atoms{found[0], found[1], found[2], found[3], found[4], found[5]};
    askedOf = connection;
    return known;
}

std::vector<uint32_t> words(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t property,
                            xcb_atom_t type, uint32_t most)
{
    // An atom that could not be had ends here, without a request to the server.
    if (id == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return {};
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, property, type, 0, most), nullptr));
    // A missing property answers with format 0. One of another type keeps its real format but
    // brings no values, so value_len is 0 and the result is empty as well.
    if (!reply || reply->format != 32)
        return {};
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + reply->value_len);
}

void setWords(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t property, xcb_atom_t type,
              const std::vector<uint32_t> &values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, type, 32,
                        uint32_t(values.size()), values.data());
}

QByteArray text(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t property)
{
    // The length counts four-byte units, so 50 of them make the 200 bytes.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, id, property, XCB_ATOM_ANY, 0, 50), nullptr));
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::optional<QPoint> cornerOnScreen(xcb_connection_t *connection, xcb_window_t id)
{
    const Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, id, rootWindow(connection), 0, 0),
        nullptr));
    if (!reply)
        return std::nullopt;
    return QPoint(reply->dst_x, reply->dst_y);
}

xcb_window_t parentOf(xcb_connection_t *connection, xcb_window_t id)
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    return tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
}

std::optional<QRect> geometryInParent(xcb_connection_t *connection, xcb_window_t id)
{
    const Reply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr));
    if (!reply)
        return std::nullopt;
    return QRect(reply->x, reply->y, reply->width, reply->height);
}

std::optional<QRect> outerRect(xcb_connection_t *connection, xcb_window_t id)
{
    const xcb_window_t root = rootWindow(connection);
    xcb_window_t outer = id;
    // Climbs one parent per round trip until the next one is the root: for a client inside a
    // holder inside a frame, it ends at the frame. A failed query also ends the climb, at the last
    // window reached.
    for (xcb_window_t parent = parentOf(connection, outer);
         parent != root && parent != XCB_WINDOW_NONE; parent = parentOf(connection, outer))
        outer = parent;
    const std::optional<QRect> rect = geometryInParent(connection, outer);
    // The geometry's own x and y mark the outside of the border, but its size leaves the border
    // out. Translating gives the inside corner to match: (12, 12) for a window at (10, 10) with a
    // border of 2.
    const std::optional<QPoint> corner = cornerOnScreen(connection, outer);
    if (!rect || !corner)
        return std::nullopt;
    return QRect(*corner, rect->size());
}

void sendConfigureNotify(xcb_connection_t *connection, xcb_window_t to, uint32_t mask,
                         xcb_window_t id, QPoint place, QSize size)
{
    xcb_configure_notify_event_t notify{};
    notify.response_type = XCB_CONFIGURE_NOTIFY;
    notify.event = to;
    notify.window = id;
    notify.above_sibling = XCB_WINDOW_NONE;
    // The protocol carries positions and sizes in 16 bits, so larger values would not survive the
    // casts.
    notify.x = int16_t(place.x());
    notify.y = int16_t(place.y());
    notify.width = uint16_t(size.width());
    notify.height = uint16_t(size.height());
    xcb_send_event(connection, 0, to, mask, reinterpret_cast<const char *>(&notify));
}

void sendToWindowManager(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t type,
                         const std::array<uint32_t, 5> &data)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    // Window managers select substructure redirection on the root, so this mask reaches them.
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // Sends the message now, along with whatever was still buffered before it.
    xcb_flush(connection);
}

bool hasFocus(xcb_connection_t *connection, xcb_window_t id)
{
    const Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // An exact match: focus on a child window of the one asked about gives false, as does a failed
    // reply.
    return reply && reply->focus == id;
}

} // namespace wg::x11
