#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace wg {

class AboutBox;
class Game;
class GameWindow;
class MediaPlayer;
class OptionsWindow;
class Settings;
class SoundEffects;
class TileSet;
class TitleWindow;

// The program's four windows and what they share: the settings, the tiles,
// the game being played, the music player and the sound effects. It makes
// the title window at once, and reads the settings and the tiles when that
// window is first on screen; the options, game and about windows are made
// when first needed, so that the title window is up sooner. Each is wired as it is made and kept
// for the run. The title window is the main window: closing it ends the program.
class WindowSet : public QObject {
    Q_OBJECT

public:
    // A failure while reading the settings or the tiles at start is
    // reported over the title window and start-up goes on.
    WindowSet();
    ~WindowSet() override;

    // Shows the title window, centred on the screen.
    void showTitleWindow();

    Settings &settings() const { return *m_settings; }
    TileSet &tiles() const { return *m_tiles; }
    Game &game() const { return *m_game; }
    MediaPlayer &music() const { return *m_music; }
    SoundEffects &sounds() const { return *m_sounds; }
    TitleWindow &titleWindow() const { return *m_titleWindow; }
    // Made on the first call.
    OptionsWindow &optionsWindow();
    GameWindow &gameWindow();
    AboutBox &aboutBox();

private:
    void readSettingsAtStart();

    QString m_dataFolder; // found by the title window once it is up

    // Declared in the order they are made; destroyed last made first.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TileSet> m_tiles;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<MediaPlayer> m_music;
    std::unique_ptr<SoundEffects> m_sounds;
    std::unique_ptr<TitleWindow> m_titleWindow;
    std::unique_ptr<OptionsWindow> m_optionsWindow;
    std::unique_ptr<GameWindow> m_gameWindow;
    std::unique_ptr<AboutBox> m_aboutBox;
};

} // namespace wg
