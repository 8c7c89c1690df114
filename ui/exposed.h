#pragma once

#include <QWidget>
#include <functional>

namespace wg {

// Runs `action` once, soon after `window` (a top-level widget that is being
// shown) is on screen: mapped by the window system and exposed, so anything the
// action reports appears over it. Queued, so it never runs inside the paint.
// Dropped if the window hides first. The action runs guarded (see guarded()):
// a failure in it is reported.
void whenExposed(QWidget *window, std::function<void()> action);

} // namespace wg
