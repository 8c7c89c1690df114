#include "windowset.h"

#include "about.h"
#include "gamewindow.h"
#include "help.h"
#include "options.h"
#include "welcome.h"

#include <QCheckBox>

TFWellcome *FWellcome = nullptr;
TFOptions *FOptions = nullptr;
TFGame *FGame = nullptr;
TFAbout *FAbout = nullptr;

namespace wg {

namespace {
SoundEffects *effects()
{
    static SoundEffects sounds;
    return &sounds;
}
} // namespace

void createWindows()
{
    // Each constructor runs its window's creation handler; a failing one is
    // reported there and creation goes on with the next window.
    FWellcome = new TFWellcome;
    setHelpOwner(FWellcome);
    FOptions = new TFOptions(&FWellcome->MP);

    TFGame::Links links;
    links.titleWindow = FWellcome;
    links.player = &FWellcome->MP;
    links.sounds = effects();
    links.tiles = &FOptions->tiles;
    links.musicOn = [] { return FOptions->CBMusic->isChecked(); };
    links.soundOn = [] { return FOptions->CBZvuk->isChecked(); };
    links.levelNo = [] { return FWellcome->LevelNo; };
    links.tuneName = [] { return FWellcome->TuneName; };
    FGame = new TFGame(std::move(links));

    FAbout = new TFAbout(FWellcome);
    FWellcome->setWindows(FGame, FOptions, FAbout);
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
