#pragma once

// Qt 6.4's Wayland client hides a window by destroying its surface and the
// frame callback it still waits for, without the lock its frame thread holds
// while it dispatches the compositor's answer to that callback. When the
// answer comes in that moment, both threads destroy the callback and
// libwayland aborts the program ("wl_proxy_unref: Assertion
// `proxy->refcount > 0' failed"). Under weston, a window hidden and shown
// 4,000 times while it repaints aborted that way in 8 runs of 16; Qt 6.5
// destroys the callback under the lock.

namespace wg {

// Under Qt's Wayland plugin before Qt 6.5, every window of the program
// (menus, tool tips and message boxes too), as it starts to hide, first
// waits until the compositor has answered its last frame: one frame as a
// rule, 100 ms at most (a compositor that has stopped answering,
// as for a window it no longer shows). Elsewhere, or where that Qt's
// frame wait cannot be found, it does nothing. Called once the application
// object exists, before the first window is made; a later call only answers.
// True where the windows wait.
bool waitForFramesBeforeHiding();

} // namespace wg
