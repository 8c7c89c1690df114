#pragma once

#include <QString>

struct _Mix_Music;

namespace wg {

// The audio device is opened on first use (by an Open or a sound effect) and
// kept until the process exits. When it cannot be opened the game plays
// silently: every MediaPlayer::Open fails with the device's error text and
// sound effects play nothing.

// The system's General MIDI soundfont, used for MIDI unless the environment
// sets SDL_SOUNDFONTS.
inline constexpr const char *DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Empty while the device is open or not yet tried; otherwise why it could not
// be opened.
QString audioDeviceError();

// Plays one tune at a time: set a file name, Open, Play; Close for silence.
// All music shares one output stream, so Play on one player silences any
// other player's tune.
class MediaPlayer {
public:
    MediaPlayer();
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer &) = delete;
    MediaPlayer &operator=(const MediaPlayer &) = delete;

    // The name as the program writes it, e.g. ".\\Music\\respect.mid",
    // resolved against the working directory at the next Open.
    void setFileName(const QString &name) { m_fileName = name; }
    const QString &fileName() const noexcept { return m_fileName; }

    // Closes any open tune, then loads fileName(), ready to play from its
    // start. Throws Failure with the audio library's error text ("Unknown
    // error code" when it has none), with the device's error text when there
    // is no device, and when a MIDI tune finds no usable soundfont; nothing is
    // open after a failure.
    void open();
    // Starts the open tune from where it stands and returns at once. The tune
    // plays once: after it has ended, Play starts nothing until the next Open.
    // Does nothing when no tune is open or it is already playing.
    void play();
    // Stops playback and releases the tune; does nothing when none is open.
    void close();

    bool isOpen() const noexcept { return m_music != nullptr; }
    // True while this player's tune is sounding.
    bool isPlaying() const;

private:
    friend struct AudioDevice;

    QString m_fileName;
    _Mix_Music *m_music = nullptr;
    bool m_started = false;
    MediaPlayer *m_nextLive = nullptr; // all players, so the device can close them at exit
};

// The short wave sounds of steps, pushes and solved levels, named as the
// program writes them (".//music//step.wav"). Whether they play at all is the
// caller's decision.
class SoundEffects {
public:
    SoundEffects() = default;
    virtual ~SoundEffects() = default;
    SoundEffects(const SoundEffects &) = delete;
    SoundEffects &operator=(const SoundEffects &) = delete;

    // Starts the sound and returns at once. All effects share one channel: a
    // new call cuts the sound still playing. Each file is loaded on its first
    // use and kept for the run; a missing or broken file (or no device) plays
    // nothing and reports nothing. Virtual so that a test can listen to
    // which effects the game plays.
    virtual void play(const QString &name);
    // True while an effect is sounding.
    bool isPlaying() const;
};

} // namespace wg
