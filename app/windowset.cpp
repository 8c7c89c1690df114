#include "windowset.h"

#include "aboutbox.h"
#include "audio.h"
#include "game.h"
#include "gamewindow.h"
#include "help.h"
#include "musicdirector.h"
#include "optionswindow.h"
#include "report.h"
#include "settings.h"
#include "tileset.h"
#include "titlewindow.h"
#include "windowplace.h"

namespace wg {

WindowSet::WindowSet(AudioSystem &audio)
    : m_settings(std::make_unique<Settings>()), m_tiles(std::make_unique<TileSet>()),
      m_game(std::make_unique<Game>()), m_music(std::make_unique<MediaPlayer>(audio)),
      m_sounds(std::make_unique<SoundEffects>(audio)),
      m_musicDirector(std::make_unique<MusicDirector>(*m_settings, *m_music, *m_sounds))
{
    m_titleWindow = std::make_unique<TitleWindow>(*m_game, *m_musicDirector);
    setHelpOwner(m_titleWindow.get());
    m_optionsWindow = std::make_unique<OptionsWindow>(*m_settings, *m_tiles, *m_musicDirector);
    // The options window's part of start-up: reported before any window
    // shows, and the windows are made all the same.
    guarded([this] { readSettingsAtStart(); });
    m_optionsWindow->showSettings();
    m_gameWindow = std::make_unique<GameWindow>(*m_game, *m_tiles, *m_musicDirector);
    m_aboutBox = std::make_unique<AboutBox>();
    wire();
}

WindowSet::~WindowSet() = default;

void WindowSet::readSettingsAtStart()
{
    // What the game always writes at start comes back: each switch stored as
    // off, and the set number once its strip has loaded. A refused write is
    // reported and start-up goes on, so the tiles are cut all the same; after
    // one refusal the set number is not tried again (one report for one
    // read-only file). A strip that fails writes no set number.
    bool writable = false;
    guarded([&] {
        m_settings->readAtStart();
        writable = true;
    });
    m_tiles->load(m_settings->tileSet());
    if (writable)
        m_settings->writeBackTileSet();
}

void WindowSet::wire()
{
    TitleWindow *title = m_titleWindow.get();
    // The windows opened from the title window are kept above it, named its
    // own as each first opens: naming them makes their native windows (the
    // title window on screen 0.6 to 1.6 ms sooner without them).
    const auto openOwned = [title](QDialog *window) {
        return [title, window, owned = false]() mutable {
            if (!owned)
                setOwner(window, title);
            owned = true;
            window->exec();
        };
    };
    connect(title, &TitleWindow::dataFolderFound, m_gameWindow.get(), &GameWindow::setDataFolder);
    connect(title, &TitleWindow::levelChosen, m_gameWindow.get(), &QDialog::exec);
    connect(title, &TitleWindow::optionsRequested, m_optionsWindow.get(),
            openOwned(m_optionsWindow.get()));
    connect(title, &TitleWindow::aboutRequested, m_aboutBox.get(), openOwned(m_aboutBox.get()));
    // The game and about windows take the title window's place while they show.
    connect(m_gameWindow.get(), &GameWindow::levelStarting, title, &QWidget::hide);
    connect(m_gameWindow.get(), &GameWindow::closed, title, &TitleWindow::comeBack);
    connect(m_aboutBox.get(), &AboutBox::opened, title, &QWidget::hide);
    connect(m_aboutBox.get(), &AboutBox::closed, title, &TitleWindow::comeBack);
}

void WindowSet::showTitleWindow()
{
    TitleWindow *title = m_titleWindow.get();
    title->adjustSize();
    title->setFixedSize(title->size());
    title->show(); // centred by its place keeper
}

} // namespace wg
