#pragma once

#include <QObject>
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
// them once, in order (title, options, game, about), wires them together and
// keeps them for the run. The title window is the main window: closing it
// ends the program.
class WindowSet : public QObject {
    Q_OBJECT

public:
    // A failure while a window reads what it needs at start (the options
    // window's settings and tiles) is reported and start-up goes on.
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
    OptionsWindow &optionsWindow() const { return *m_optionsWindow; }
    GameWindow &gameWindow() const { return *m_gameWindow; }
    AboutBox &aboutBox() const { return *m_aboutBox; }

private:
    void wire();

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
