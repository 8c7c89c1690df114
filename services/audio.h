#pragma once

#include <QByteArray>
#include <QString>

namespace wg {

class AudioBackend;

// The system's General MIDI soundfont, used for MIDI unless the environment
// sets SDL_SOUNDFONTS (a list of files separated by ':' or ';').
inline constexpr const char *DefaultSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The game's sound: the audio module, which holds the device, the one MIDI
// synthesizer for the run and the sound effects. Nothing is loaded when it is
// made: the module is loaded and the device opened by the first sound (a
// player's open() or an effect). When either cannot be had the game plays
// silently: deviceError() says why, every MediaPlayer::open() fails with that
// text and effects play nothing.
//
// Whoever makes it owns it and hands it to its players; it must outlive them,
// and its destructor stops all sound and closes the device for good. One at a
// time in a process: SDL's device belongs to the process.
class AudioSystem {
public:
    // `modulePath`: the audio module's file, as the build places it.
    explicit AudioSystem(const QString &modulePath);
    ~AudioSystem();
    AudioSystem(const AudioSystem &) = delete;
    AudioSystem &operator=(const AudioSystem &) = delete;

    // Empty while the device is open or not yet tried; otherwise why there is
    // no sound: the loader's text for a module that cannot be loaded, "Not an
    // audio module: '<path>'" for a library without the module's entry point,
    // SDL's text for a device that cannot be opened.
    const QString &deviceError() const noexcept { return m_error; }

    // The backend with its device open, for the players: the module is loaded
    // and the device opened on the first call. Null when there is no sound.
    AudioBackend *openDevice();
    // The backend if a sound has opened it; never loads anything.
    AudioBackend *openedDevice() const noexcept { return m_error.isEmpty() ? m_backend : nullptr; }
    // The soundfonts for MIDI as the device found them when it opened:
    // SDL_SOUNDFONTS, or DefaultSoundFont.
    const QString &soundFonts() const noexcept { return m_soundFonts; }

private:
    QString m_modulePath;
    AudioBackend *m_backend = nullptr; // owned; null until opened, or when the module did not load
    bool m_tried = false;
    QString m_error;
    QString m_soundFonts;
};

// Plays one tune at a time: set a file name, open(), play(); close() for silence.
// All music shares one output stream, so play() on one player silences any
// other player's tune.
class MediaPlayer {
public:
    /* audio outlives the player */
    explicit MediaPlayer(AudioSystem &audio) : m_audio(audio) {}
    ~MediaPlayer();
    MediaPlayer(const MediaPlayer &) = delete;
    MediaPlayer &operator=(const MediaPlayer &) = delete;

    // The name as the program writes it, e.g. ".\\Music\\respect.mid",
    // resolved against the working directory at the next open().
    void setFileName(const QString &name) { m_fileName = name; }
    const QString &fileName() const noexcept { return m_fileName; }

    // Closes any open tune, then reads the MIDI file fileName(), ready to
    // play from its start. Throws Failure with AudioSystem::deviceError() when
    // there is no sound, "Couldn't open '<path>'" for a file that cannot be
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
    AudioSystem &m_audio;
    QString m_fileName;
    QByteArray m_tune; // the open tune's standard MIDI file; null when none is open
    bool m_started = false;
};

// The short wave sounds of steps, pushes and solved levels, named as the
// program writes them (".//music//step.wav"). Whether they play at all is the
// caller's decision.
class SoundEffects {
public:
    /* audio outlives the effects */
    explicit SoundEffects(AudioSystem &audio) : m_audio(audio) {}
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

private:
    AudioSystem &m_audio;
};

} // namespace wg
