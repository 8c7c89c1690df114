#pragma once

// The X11 plumbing of the window layer: the connection, replies that free
// themselves, the atoms asked once per connection, and the few requests the
// layer makes. Nothing here decides anything.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

class QWidget;

namespace wg::x11 {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
// An xcb reply, freed when it goes out of scope.
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The program's connection to the X server; null where it is not on X11.
xcb_connection_t *connection();

// The root window of the X screen.
xcb_window_t rootWindow(xcb_connection_t *connection);

// The native window of `window`; none before Qt has made it.
xcb_window_t windowOf(const QWidget *window);

// The atoms the layer uses, asked in one round trip the first time a
// connection needs them.
struct Atoms {
    xcb_atom_t motifHints = XCB_ATOM_NONE;          // _MOTIF_WM_HINTS
    xcb_atom_t frameExtents = XCB_ATOM_NONE;        // _NET_FRAME_EXTENTS
    xcb_atom_t requestFrameExtents = XCB_ATOM_NONE; // _NET_REQUEST_FRAME_EXTENTS
    xcb_atom_t supported = XCB_ATOM_NONE;           // _NET_SUPPORTED
    xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;   // _NET_SUPPORTING_WM_CHECK
    xcb_atom_t wmName = XCB_ATOM_NONE;              // _NET_WM_NAME
};
const Atoms &atoms(xcb_connection_t *connection);

// The 32-bit words of the property `property` of `id`, at most `most` of
// them; empty where there is none, or it is of another format or type
// (XCB_ATOM_ANY takes every type).
std::vector<uint32_t> words(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t property,
                            xcb_atom_t type, uint32_t most);

// Replaces the property `property` of `id` by 32-bit `values` of `type`.
void setWords(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t property, xcb_atom_t type,
              const std::vector<uint32_t> &values);

// The property `property` of `id` as text (its first 200 bytes); empty
// where there is none.
QByteArray text(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t property);

// Where the corner of `id` is on the screen, as the server has it.
std::optional<QPoint> cornerOnScreen(xcb_connection_t *connection, xcb_window_t id);

// The window that holds `id`; none where it is not known.
xcb_window_t parentOf(xcb_connection_t *connection, xcb_window_t id);

// The top-level window on the root that holds `id` (a window manager's
// frame, or `id` itself), and its rectangle on the screen.
std::optional<QRect> outerRect(xcb_connection_t *connection, xcb_window_t id);

// The rectangle of `id` in its parent, as the server has it.
std::optional<QRect> geometryInParent(xcb_connection_t *connection, xcb_window_t id);

// Sends a synthetic ConfigureNotify about `id` at `place` (on the screen)
// and of `size`, to `to` for the clients that watch `mask` there.
void sendConfigureNotify(xcb_connection_t *connection, xcb_window_t to, uint32_t mask,
                         xcb_window_t id, QPoint place, QSize size);

// Sends a 32-bit client message of `type` about `id` to the root window,
// where a window manager hears it.
void sendToWindowManager(xcb_connection_t *connection, xcb_window_t id, xcb_atom_t type,
                         const std::array<uint32_t, 5> &data);

// Whether `id` has the keyboard focus, as the server has it.
bool hasFocus(xcb_connection_t *connection, xcb_window_t id);

} // namespace wg::x11
