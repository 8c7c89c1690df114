#pragma once

class TFWellcome;
class TFOptions;
class TFGame;
class TFAbout;

// The program's four windows: created once, in this order, and kept for the
// whole run. The first is the main window; closing it ends the program.
extern TFWellcome *FWellcome;
extern TFOptions *FOptions;
extern TFGame *FGame;
extern TFAbout *FAbout;

namespace wg {

// Creates the four windows in order, each running its creation handler; a
// failing creation handler is reported and creation goes on.
void createWindows();

// Deletes them, last created first.
void destroyWindows();

} // namespace wg
