#include "windowset.h"

#include "aboutbox.h"
#include "audio.h"
#include "game.h"
#include "gamewindow.h"
#include "help.h"
#include "optionswindow.h"
#include "report.h"
#include "settings.h"
#include "tileset.h"
#include "titlewindow.h"
#include "windowplace.h"

#include <QGuiApplication>
#include <QScreen>

namespace wg {

WindowSet::WindowSet()
    : m_settings(std::make_unique<Settings>()), m_tiles(std::make_unique<TileSet>()),
      m_game(std::make_unique<Game>()), m_music(std::make_unique<MediaPlayer>()),
      m_sounds(std::make_unique<SoundEffects>())
{
    m_titleWindow = std::make_unique<TitleWindow>(*m_game, *m_settings, *m_music);
    setHelpOwner(m_titleWindow.get());

    TitleWindow *title = m_titleWindow.get();
    // Off the way to the title window (the settings file is written, and
    // synced, at every start); a report of it shows over the window.
    connect(title, &TitleWindow::starting, this,
            [this] { guarded([this] { readSettingsAtStart(); }); });
    connect(title, &TitleWindow::dataFolderFound, this, [this](const QString &folder) {
        m_dataFolder = folder;
        if (m_gameWindow)
            m_gameWindow->setDataFolder(folder);
    });
    connect(title, &TitleWindow::levelChosen, this, [this] { gameWindow().exec(); });
    connect(title, &TitleWindow::optionsRequested, this, [this] { optionsWindow().exec(); });
    connect(title, &TitleWindow::aboutRequested, this, [this] { aboutBox().exec(); });
}

WindowSet::~WindowSet() = default;

void WindowSet::readSettingsAtStart()
{
    // What the game always writes at start comes back: the set number (once
    // its strip has loaded) and each switch stored as off. A failure leaves
    // the later steps undone.
    m_settings->readAtStart();
    m_tiles->load(m_settings->tileSet());
    m_settings->writeBackTileSet();
}

OptionsWindow &WindowSet::optionsWindow()
{
    if (!m_optionsWindow)
        m_optionsWindow = std::make_unique<OptionsWindow>(*m_settings, *m_tiles, *m_music);
    setOwner(m_optionsWindow.get(), m_titleWindow.get());
    return *m_optionsWindow;
}

GameWindow &WindowSet::gameWindow()
{
    if (!m_gameWindow) {
        m_gameWindow =
            std::make_unique<GameWindow>(*m_game, *m_tiles, *m_settings, *m_music, *m_sounds);
        m_gameWindow->setDataFolder(m_dataFolder);
        // The game window takes the title window's place while it shows.
        connect(m_gameWindow.get(), &GameWindow::levelStarting, m_titleWindow.get(),
                &QWidget::hide);
        connect(m_gameWindow.get(), &GameWindow::closed, m_titleWindow.get(),
                &TitleWindow::comeBack);
    }
    return *m_gameWindow;
}

AboutBox &WindowSet::aboutBox()
{
    if (!m_aboutBox) {
        m_aboutBox = std::make_unique<AboutBox>();
        setOwner(m_aboutBox.get(), m_titleWindow.get());
        connect(m_aboutBox.get(), &AboutBox::opened, m_titleWindow.get(), &QWidget::hide);
        connect(m_aboutBox.get(), &AboutBox::closed, m_titleWindow.get(), &TitleWindow::comeBack);
    }
    return *m_aboutBox;
}

void WindowSet::showTitleWindow()
{
    TitleWindow *title = m_titleWindow.get();
    title->adjustSize();
    title->setFixedSize(title->size());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    title->move(screen.center() - title->rect().center());
    title->show();
}

} // namespace wg
