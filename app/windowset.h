#pragma once

#include <QObject>
#include <memory>

namespace wg {

class AboutBox;
class AudioSystem;
class Game;
class GameWindow;
class MediaPlayer;
class MusicDirector;
class OptionsWindow;
class Settings;
class SoundEffects;
class TileSet;
class TitleWindow;

// The program's four windows and what they share: the settings, the tiles,
// the game being played, the music player and the sound effects (both on the
// audio system it is given) and the music director that drives both. It makes
// the windows once, in order (title, options, game, about), reads the
// settings and cuts the tiles as the options window is made, wires the
// windows together and keeps them for the run. The title window is the main
// window: closing it ends the program.
class WindowSet : public QObject {
    Q_OBJECT

public:
    // A failure while reading the settings or the tiles is reported at
    // once, before any window shows, and start-up goes on.
    /* audio outlives the window set */
    explicit WindowSet(AudioSystem &audio);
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
    void readSettingsAtStart();
    void wire();

    // Declared in the order they are made; destroyed last made first.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<TileSet> m_tiles;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<MediaPlayer> m_music;
    std::unique_ptr<SoundEffects> m_sounds;
    std::unique_ptr<MusicDirector> m_musicDirector;
    std::unique_ptr<TitleWindow> m_titleWindow;
    std::unique_ptr<OptionsWindow> m_optionsWindow;
    std::unique_ptr<GameWindow> m_gameWindow;
    std::unique_ptr<AboutBox> m_aboutBox;
};

} // namespace wg
