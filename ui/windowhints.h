#pragma once

class QWidget;

namespace wg {

// Qt's X11 window sets the initial state "iconic" in the window's hints
// when it is minimized and never clears it, so every later showing would map
// the window minimized, though Qt then counts it as normal. Cleared here,
// before the window maps.
void clearIconicHint(QWidget *window);

// Adds the minimize function to the Motif hints of `window`'s X11 window
// (`allowed`), or takes it out again.
void allowMinimizeFunction(QWidget *window, bool allowed);

} // namespace wg
