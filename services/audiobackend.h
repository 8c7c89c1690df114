#pragma once

#include <QByteArray>
#include <QString>

namespace wg {

// The audio device, the MIDI synthesizer and the sound effects: the part of the
// game's audio that needs SDL2_mixer and FluidSynth, kept behind this class in
// a module of its own (sdlaudio.cpp) that is loaded on the first sound. Every call is made on the
// GUI thread, except where a comment says otherwise.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Opens the device on the first call and keeps it until shutDown(). Empty
    // while it is open; otherwise why it could not be opened (SDL's text).
    virtual QString openDevice() = 0;

    // Loads the soundfonts in `fonts` (a list of files separated by ':' or
    // ';') into the one synthesizer at the first call; later calls only
    // report. False when none is usable: none looks like a soundfont, or the
    // synthesizer loaded none. The device must be open.
    virtual bool loadSoundFonts(const QString &fonts) = 0;

    // Plays the standard MIDI file `tune` once from its beginning for `owner`,
    // cutting any other tune.
    virtual void playTune(const void *owner, const QByteArray &tune) = 0;
    // Silences `owner`'s tune, if it is the one playing.
    virtual void stopTune(const void *owner) = 0;
    // True while `owner`'s tune plays. Any thread.
    virtual bool isTunePlaying(const void *owner) = 0;

    // Starts the wave file at `path` on the one effect channel, cutting the
    // effect playing; a missing or broken file plays nothing. Each file is
    // read once and kept.
    virtual void playEffect(const QString &path) = 0;
    virtual bool isEffectPlaying() = 0;

    // Stops all sound and closes the device for good; before the backend is
    // deleted, when the audio system that loaded it ends.
    virtual void shutDown() = 0;
};

} // namespace wg

// The audio module's one entry point, which audio.cpp looks up by this name:
// a new backend, owned by the caller, which opens its device on its own first
// use. At most one lives at a time.
extern "C" wg::AudioBackend *wingruzonAudioBackend();
