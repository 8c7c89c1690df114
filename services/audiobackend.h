#pragma once

#include <QByteArray>
#include <QString>

namespace wg {

// The audio device, the MIDI synthesizer and the sound effects: the part of the
// game's audio that needs SDL2_mixer and FluidSynth. The game program loads it
// from a module beside itself when it first makes a sound, so that starting
// the game does not wait for the forty-odd libraries behind them; tests and
// tools link it in (see openAudioBackend()). Every call is made on the GUI
// thread, except where a comment says otherwise.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the device on the first call and keeps it until shutDown(). Empty
    // while it is open; otherwise why it could not be opened (SDL's text).
    virtual QString openDevice() = 0;

    // Starts loading the soundfonts in `fonts` (a list of files separated by
    // ':' or ';') on a worker thread at the first call; later calls only
    // report. False when none is usable: none looks like a soundfont, or
    // (found later, by the worker) the synthesizer loaded none. The device
    // must be open.
    virtual bool startSoundFonts(const QString &fonts) = 0;
    // Blocks until the soundfonts have loaded or failed to; returns at once when
    // none were started.
    virtual void waitForSoundFonts() = 0;

    // Plays the standard MIDI file `tune` once from its beginning for `owner`,
    // cutting any other tune; a tune given before the soundfonts have loaded
    // starts as soon as they have.
    virtual void playTune(const void *owner, const QByteArray &tune) = 0;
    // Silences `owner`'s tune, if it is the one playing or waiting.
    virtual void stopTune(const void *owner) = 0;
    // True while `owner`'s tune plays or waits for the soundfonts. Any thread.
    virtual bool isTunePlaying(const void *owner) = 0;

    // Starts the wave file at `path` on the one effect channel, cutting the
    // effect playing; a missing or broken file plays nothing. Each file is
    // read once and kept.
    virtual void playEffect(const QString &path) = 0;
    virtual bool isEffectPlaying() = 0;

    // Stops all sound and closes the device for good; at exit.
    virtual void shutDown() = 0;
};

// The process's audio backend, or null with `error` set to why there is none.
// Called once. Two libraries define it: wg_audio_linked (the backend built
// into the program; tests and tools) and wg_audio_loader (loads the module;
// the game), and each program links exactly one of them.
AudioBackend *openAudioBackend(QString &error);

// The backend itself, for the two definitions above.
AudioBackend *makeSdlAudioBackend();

} // namespace wg

// The module's one entry point, found by name when it is loaded.
#define WG_AUDIO_MODULE_ENTRY "wingruzonAudioBackend"
