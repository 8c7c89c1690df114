#pragma once

#include <QByteArray>
#include <QString>

namespace wg {

// The audio device is opened on first use (by an open() or a sound effect) and
// kept until the process exits. When it cannot be opened the game plays
// silently: every MediaPlayer::open() fails with the device's error text and
// sound effects play nothing.
//
// MIDI tunes are played by one synthesizer for the whole run, mixed into the
// same device as the sound effects. Its soundfont is loaded once, by the first
// open() of a tune.

// The system's General MIDI soundfont, used for MIDI unless the environment
// sets SDL_SOUNDFONTS (a list of files separated by ':' or ';').
inline constexpr const char *DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Empty while the device is open or not yet tried; otherwise why it could not
// be opened.
QString audioDeviceError();

// Plays one tune at a time: set a file name, open(), play(); close() for silence.
// All music shares one output stream, so play() on one player silences any
// other player's tune.
class MediaPlayer {
public:
    MediaPlayer();
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer &) = delete;
    MediaPlayer &operator=(const MediaPlayer &) = delete;

    // The name as the program writes it, e.g. ".\\Music\\respect.mid",
    // resolved against the working directory at the next open().
    void setFileName(const QString &name) { m_fileName = name; }
    const QString &fileName() const noexcept { return m_fileName; }

    // Closes any open tune, then reads the MIDI file fileName(), ready to
    // play from its start. Throws Failure with the device's error text when
    // there is no device, "Couldn't open '<path>'" for a file that cannot be
    // read, "Not a MIDI file: '<path>'", and "No usable soundfont for MIDI
    // music in '<fonts>'"; nothing is open after a failure.
    void open();
    // Starts the open tune from its beginning and returns at once. The
    // tune plays once: after it has ended, play() starts nothing until the next
    // open(). Does nothing when no tune is open or it has already been started.
    void play();
    // Stops playback and releases the tune; does nothing when none is open.
    void close();

    bool isOpen() const noexcept { return !m_tune.isNull(); }
    // True from play() until this player's tune has ended or been stopped.
    // Safe on any thread.
    bool isPlaying() const;

private:
    friend struct AudioDevice;

    QString m_fileName;
    QByteArray m_tune; // the open tune's standard MIDI file; null when none is open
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
    // nothing and reports nothing. Virtual so that a test can listen to which
    // effects the game plays.
    virtual void play(const QString &name);
    // True while an effect is sounding.
    bool isPlaying() const;
};

} // namespace wg
