#include "audiobackend.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstring>
#include <fluidsynth.h>
#include <malloc.h>
#include <mutex>

namespace wg {

namespace {

// Effects use this one channel, so a new effect cuts the one playing.
constexpr int EffectChannel = 0;

QString mixerError(const char *text)
{
    const QString error = QString::fromUtf8(text ? text : "");
    return error.isEmpty() ? QStringLiteral("Unknown error code") : error;
}

// A file that starts like a bank FluidSynth can load: "RIFF", a size, then
// "sfbk" (SoundFont 2 or 3) or "DLS ".
bool isSoundFont(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") &&
           (head.endsWith("sfbk") || head.endsWith("DLS "));
}

} // namespace

// The one MIDI synthesizer of the run. Two threads meet here: the GUI thread
// builds it and starts and stops tunes, and SDL's audio thread renders it into
// the music stream. The members below m_lock are touched only with it held.
// Lock order: SDL's device lock, then m_lock (render() is called with the
// device locked), so no SDL call is made while m_lock is held.
class MusicSynth {
public:
    // Builds the synthesizer for the device's `rate` and `channels` and loads
    // `fonts` (each already seen to start like a soundfont) into it; false
    // when none loaded. Once.
    bool load(int rate, int channels, const QStringList &fonts)
    {
        Q_ASSERT(!m_tried);
        m_tried = true;
        fluid_settings_t *settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", rate);
        // A tune uses a handful of the soundfont's instruments: load each
        // instrument's samples when a tune first selects it, not all of them.
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
        // Samples need not be pinned in memory; pinning needs a privilege the
        // game lacks anyway.
        fluid_settings_setint(settings, "synth.lock-memory", 0);
        // Each voice costs about 11 kB; the game's tunes sound at most 16 at
        // once, and 64 leave room for busier ones.
        fluid_settings_setint(settings, "synth.polyphony", 64);
        fluid_synth_t *synth = new_fluid_synth(settings);
        bool loaded = false;
        if (synth) {
            // As loud as SDL_mixer played MIDI at full music volume.
            fluid_synth_set_gain(synth, 1.2f);
            for (const QString &font : fonts) {
                if (fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) !=
                    FLUID_FAILED)
                    loaded = true;
            }
        }
        if (!loaded) {
            delete_fluid_synth(synth);
            delete_fluid_settings(settings);
            return false;
        }
        // Reading the soundfont leaves megabytes of freed buffers on the heap;
        // handing their pages back keeps the game 2 MB smaller (bench/startup.sh).
        malloc_trim(0);
        std::lock_guard hold(m_lock);
        m_settings = settings;
        m_synth = synth;
        m_channels = channels;
        return true;
    }

    // True once load() was called, whatever it gave.
    bool wasTried() const { return m_tried; }
    bool isLoaded() const { return m_synth != nullptr; }

    // Starts `tune` from its beginning for `owner`, cutting any other tune.
    // Nothing sounds when no soundfont loaded.
    void play(const void *owner, const QByteArray &tune)
    {
        std::lock_guard hold(m_lock);
        dropTune();
        if (!m_synth)
            return;
        m_player = new_fluid_player(m_synth);
        const bool started =
            m_player &&
            fluid_player_add_mem(m_player, tune.constData(), size_t(tune.size())) == FLUID_OK &&
            fluid_player_play(m_player) == FLUID_OK;
        if (started)
            m_owner = owner;
        else
            dropTune();
    }

    // Silences `owner`'s tune, if it is the one playing.
    void stop(const void *owner)
    {
        std::lock_guard hold(m_lock);
        if (m_owner == owner)
            dropTune();
    }

    bool isPlaying(const void *owner)
    {
        std::lock_guard hold(m_lock);
        return m_owner == owner && m_player &&
               fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING;
    }

    // SDL_mixer's music hook, on SDL's audio thread: fills `stream` (signed
    // 16-bit frames of the device's channels) with the tune, or silence. A tune
    // ends when its last event has played, as SDL_mixer's own MIDI music did.
    static void SDLCALL render(void *self, Uint8 *stream, int bytes)
    {
        auto *synth = static_cast<MusicSynth *>(self);
        std::memset(stream, 0, size_t(bytes));
        std::lock_guard hold(synth->m_lock);
        if (!synth->m_player || fluid_player_get_status(synth->m_player) != FLUID_PLAYER_PLAYING)
            return;
        const int channels = synth->m_channels;
        const int frames = bytes / int(sizeof(Sint16)) / channels;
        // Left and right into the first two channels; a mono device gets the
        // right one.
        fluid_synth_write_s16(synth->m_synth, frames, stream, 0, channels, stream,
                              channels > 1 ? 1 : 0, channels);
    }

    // Frees everything; the audio thread must no longer call render().
    void shutDown()
    {
        std::lock_guard hold(m_lock);
        dropTune();
        delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
        m_synth = nullptr;
        m_settings = nullptr;
    }

private:
    // m_lock held.
    void dropTune()
    {
        if (m_player) {
            fluid_player_stop(m_player);
            delete_fluid_player(m_player);
            m_player = nullptr;
            // The stopped player leaves its notes sounding.
            fluid_synth_all_sounds_off(m_synth, -1);
        }
        m_owner = nullptr;
    }

    bool m_tried = false; // GUI thread only
    std::mutex m_lock;
    int m_channels = 2;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    fluid_player_t *m_player = nullptr; // the tune sounding
    const void *m_owner = nullptr;      // whose tune sounds
};

// The audio device and what lives on it: SDL2_mixer for the effects, its music
// hook for the synthesizer. SDL's own mixing thread is synchronised inside
// SDL_mixer and MusicSynth.
class SdlAudioBackend final : public AudioBackend {
public:
    QString openDevice() override
    {
        if (m_state == State::Untried)
            open();
        return m_state == State::Open ? QString() : m_error;
    }

    bool loadSoundFonts(const QString &fonts) override
    {
        if (m_synth.wasTried())
            return m_synth.isLoaded();
        QStringList usable;
        static const QRegularExpression separator(QStringLiteral("[:;]"));
        for (const QString &font : fonts.split(separator, Qt::SkipEmptyParts)) {
            if (isSoundFont(font))
                usable.append(font);
        }
        if (usable.isEmpty())
            return false;
        return m_synth.load(m_rate, m_channels, usable);
    }

    void playTune(const void *owner, const QByteArray &tune) override { m_synth.play(owner, tune); }

    void stopTune(const void *owner) override { m_synth.stop(owner); }

    bool isTunePlaying(const void *owner) override { return m_synth.isPlaying(owner); }

    void playEffect(const QString &path) override
    {
        if (m_state != State::Open)
            return;
        // Like the system's wave-sound call: any new request ends the old
        // sound, even one whose file turns out to be missing.
        Mix_HaltChannel(EffectChannel);
        if (Mix_Chunk *loaded = chunk(path))
            Mix_PlayChannel(EffectChannel, loaded, 0);
    }

    bool isEffectPlaying() override
    {
        return m_state == State::Open && Mix_Playing(EffectChannel) != 0;
    }

    void shutDown() override
    {
        if (m_state != State::Open) {
            m_state = State::ShutDown;
            return;
        }
        Mix_HaltChannel(-1);
        for (Mix_Chunk *loaded : std::as_const(m_chunks)) {
            if (loaded)
                Mix_FreeChunk(loaded);
        }
        m_chunks.clear();
        // Ends SDL's audio thread, the synthesizer's last user.
        Mix_CloseAudio();
        m_synth.shutDown();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_Quit();
        m_state = State::ShutDown;
    }

private:
    enum class State { Untried, Open, Failed, ShutDown };

    void open()
    {
        m_state = State::Failed;
        // Qt owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_error = mixerError(SDL_GetError());
            return;
        }
        // 1024 frames: about 23 ms, short enough for a step to sound on time.
        // SDL_mixer keeps the sample format and converts to the device's.
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
            m_error = mixerError(Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Uint16 format = 0;
        Mix_QuerySpec(&m_rate, &format, &m_channels);
        Mix_AllocateChannels(EffectChannel + 1);
        Mix_HookMusic(&MusicSynth::render, &m_synth);
        m_state = State::Open;
    }

    Mix_Chunk *chunk(const QString &path)
    {
        auto it = m_chunks.constFind(path);
        if (it != m_chunks.constEnd())
            return it.value();
        Mix_Chunk *loaded = Mix_LoadWAV(QFile::encodeName(path).constData());
        m_chunks.insert(path, loaded);
        return loaded;
    }

    State m_state = State::Untried;
    QString m_error;
    int m_rate = 0;                       // the device's frames a second
    int m_channels = 0;                   // and channels
    QHash<QString, Mix_Chunk *> m_chunks; // by path; null: missing or broken
    MusicSynth m_synth;
};

} // namespace wg

extern "C" Q_DECL_EXPORT wg::AudioBackend *wingruzonAudioBackend()
{
    return new wg::SdlAudioBackend;
}
