#include "windowset.h"

#include "about.h"
#include "gamewindow.h"
#include "options.h"
#include "welcome.h"

TFWellcome *FWellcome = nullptr;
TFOptions *FOptions = nullptr;
TFGame *FGame = nullptr;
TFAbout *FAbout = nullptr;

namespace wg {

void createWindows()
{
    FWellcome = new TFWellcome;
    FOptions = new TFOptions;
    FGame = new TFGame;
    FAbout = new TFAbout;
}

void destroyWindows()
{
    delete FAbout;
    delete FGame;
    delete FOptions;
    delete FWellcome;
    FAbout = nullptr;
    FGame = nullptr;
    FOptions = nullptr;
    FWellcome = nullptr;
}

} // namespace wg
