#include "audio.h"

#include "datapath.h"
#include "failure.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QtEndian>
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>
#include <cstring>
#include <fluidsynth.h>
#include <malloc.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>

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

// The standard MIDI file in `bytes`: the file itself ("MThd"), or the "data"
// chunk of a RIFF MIDI file ("RIFF", size, "RMID", chunks). Null when neither.
QByteArray standardMidi(const QByteArray &bytes)
{
    if (bytes.startsWith("MThd"))
        return bytes;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "RMID")
        return {};
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        if (bytes.mid(at, 4) == "data") {
            const QByteArray inner = bytes.mid(at + 8, size);
            return inner.startsWith("MThd") ? inner : QByteArray();
        }
        at += 8 + qsizetype(size) + (size & 1); // chunks are padded to even sizes
    }
    return {};
}

} // namespace

// The one MIDI synthesizer of the run. Three threads meet here: the GUI thread
// starts and stops tunes, the loader thread builds the synthesizer once, and
// SDL's audio thread renders it into the music stream. The members below
// m_lock are touched only with it held. Lock order: SDL's device lock, then
// m_lock (render() is called with the device locked), so no SDL call is made
// while m_lock is held.
class MusicSynth {
public:
    // Builds the synthesizer for the device's `rate` and `channels` on a
    // worker thread and loads `fonts` into it. GUI thread, once.
    void startLoading(int rate, int channels, const QStringList &fonts)
    {
        std::lock_guard hold(m_lock);
        Q_ASSERT(m_state == State::Idle);
        m_state = State::Loading;
        m_channels = channels;
        m_loader = std::thread(&MusicSynth::load, this, rate, fonts);
    }

    // GUI thread.
    void waitUntilLoaded()
    {
        if (m_loader.joinable())
            m_loader.join();
    }

    // Only the GUI thread leaves the idle state.
    bool hasStarted()
    {
        std::lock_guard hold(m_lock);
        return m_state != State::Idle;
    }

    // True when every soundfont failed to load: no tune can ever sound.
    bool loadFailed()
    {
        std::lock_guard hold(m_lock);
        return m_state == State::Failed;
    }

    // Starts `tune` from its beginning for `owner`, cutting any other tune;
    // while the soundfont is still loading the tune waits and starts once it
    // has.
    void play(const MediaPlayer *owner, const QByteArray &tune)
    {
        std::lock_guard hold(m_lock);
        dropTune();
        if (m_state != State::Loading && m_state != State::Ready)
            return;
        m_owner = owner;
        m_waiting = tune;
        if (m_state == State::Ready)
            startTune();
    }

    // Silences `owner`'s tune, if it is the one playing or waiting.
    void stop(const MediaPlayer *owner)
    {
        std::lock_guard hold(m_lock);
        if (m_owner == owner)
            dropTune();
    }

    bool isPlaying(const MediaPlayer *owner)
    {
        std::lock_guard hold(m_lock);
        return m_owner == owner &&
               (!m_waiting.isNull() ||
                (m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING));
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
        waitUntilLoaded();
        std::lock_guard hold(m_lock);
        dropTune();
        delete_fluid_synth(m_synth);
        delete_fluid_settings(m_settings);
        m_synth = nullptr;
        m_settings = nullptr;
        m_state = State::Idle;
    }

private:
    enum class State { Idle, Loading, Ready, Failed };

    // The loader thread.
    void load(int rate, const QStringList &fonts)
    {
        // Behind the windows being built and shown at start (on Linux the
        // nice value is the calling thread's own).
        setpriority(PRIO_PROCESS, 0, 10);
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
                if (isSoundFont(font) &&
                    fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) !=
                        FLUID_FAILED)
                    loaded = true;
            }
        }
        if (!loaded) {
            delete_fluid_synth(synth);
            delete_fluid_settings(settings);
            synth = nullptr;
            settings = nullptr;
        }
        // Reading the soundfont leaves this thread's heap with megabytes of
        // freed buffers; hand their pages back.
        malloc_trim(0);

        std::lock_guard hold(m_lock);
        m_settings = settings;
        m_synth = synth;
        m_state = loaded ? State::Ready : State::Failed;
        if (!loaded)
            dropTune();
        else if (!m_waiting.isNull())
            startTune();
    }

    // Starts m_waiting on a new MIDI player; m_lock held, synthesizer ready.
    void startTune()
    {
        m_player = new_fluid_player(m_synth);
        const bool started = m_player &&
                             fluid_player_add_mem(m_player, m_waiting.constData(),
                                                  size_t(m_waiting.size())) == FLUID_OK &&
                             fluid_player_play(m_player) == FLUID_OK;
        m_waiting = QByteArray();
        if (!started)
            dropTune();
    }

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
        m_waiting = QByteArray();
        m_owner = nullptr;
    }

    std::thread m_loader;
    std::mutex m_lock;
    State m_state = State::Idle;
    int m_channels = 2;
    fluid_settings_t *m_settings = nullptr;
    fluid_synth_t *m_synth = nullptr;
    fluid_player_t *m_player = nullptr;   // the tune sounding, once started
    const MediaPlayer *m_owner = nullptr; // whose tune sounds or waits
    QByteArray m_waiting;                 // m_owner's tune, until the soundfont has loaded
};

// The one audio device of the process and what lives on it. Touched only from
// the GUI thread; SDL's own mixing thread is synchronised inside SDL_mixer and
// MusicSynth.
struct AudioDevice {
    enum class State { Untried, Open, Failed, ShutDown };

    State state = State::Untried;
    QString error;
    QString soundFonts;                 // as set in SDL_SOUNDFONTS, or the default
    int rate = 0;                       // the device's frames a second
    int channels = 0;                   // and channels
    QHash<QString, Mix_Chunk *> chunks; // by resolved path; null: missing or broken
    MusicSynth synth;

    // Constant-initialised, so players built before main (or torn down after
    // it) can register at any time.
    static inline MediaPlayer *players = nullptr;

    static AudioDevice &instance()
    {
        // Kept until exit on purpose: shutDown() runs from atexit, and
        // players destroyed after it still look at the state.
        static AudioDevice *device = new AudioDevice;
        return *device;
    }

    // Opens the device on first use; true when it is open.
    static bool ready()
    {
        AudioDevice &d = instance();
        if (d.state == State::Untried)
            d.open();
        return d.state == State::Open;
    }

    void open()
    {
        state = State::Failed;
        // Qt owns the process's signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = mixerError(SDL_GetError());
            return;
        }
        // 1024 frames: about 23 ms, short enough for a step to sound on time.
        // SDL_mixer keeps the sample format and converts to the device's.
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
            error = mixerError(Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const QByteArray fonts = qgetenv("SDL_SOUNDFONTS");
        soundFonts =
            fonts.isEmpty() ? QString::fromLatin1(DefaultSoundFont) : QString::fromLocal8Bit(fonts);
        Mix_AllocateChannels(EffectChannel + 1);
        Mix_HookMusic(&MusicSynth::render, &synth);
        state = State::Open;
        std::atexit(&AudioDevice::shutDown);
    }

    static void shutDown()
    {
        AudioDevice &d = instance();
        for (MediaPlayer *p = players; p; p = p->m_nextLive)
            p->close();
        Mix_HaltChannel(-1);
        for (Mix_Chunk *chunk : std::as_const(d.chunks)) {
            if (chunk)
                Mix_FreeChunk(chunk);
        }
        d.chunks.clear();
        // Ends SDL's audio thread, the synthesizer's last user.
        Mix_CloseAudio();
        d.synth.shutDown();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_Quit();
        d.state = State::ShutDown;
        d.error = QStringLiteral("The audio device is closed");
    }

    // Starts loading the soundfonts at the first call. Throws when none is
    // usable: none looks like one, or (found later, on the loading thread)
    // the synthesizer could load none.
    void loadSoundFonts()
    {
        const Failure noSoundFont(
            QStringLiteral("No usable soundfont for MIDI music in '%1'").arg(soundFonts));
        if (synth.loadFailed())
            throw noSoundFont;
        if (synth.hasStarted())
            return;
        QStringList usable;
        static const QRegularExpression separator(QStringLiteral("[:;]"));
        for (const QString &font : soundFonts.split(separator, Qt::SkipEmptyParts)) {
            if (isSoundFont(font))
                usable.append(font);
        }
        if (usable.isEmpty())
            throw noSoundFont;
        synth.startLoading(rate, channels, usable);
    }

    Mix_Chunk *chunk(const QString &path)
    {
        auto it = chunks.constFind(path);
        if (it != chunks.constEnd())
            return it.value();
        Mix_Chunk *loaded = Mix_LoadWAV(QFile::encodeName(path).constData());
        chunks.insert(path, loaded);
        return loaded;
    }
};

QString audioDeviceError()
{
    return AudioDevice::instance().error;
}

void waitForSoundFont()
{
    AudioDevice::instance().synth.waitUntilLoaded();
}

MediaPlayer::MediaPlayer()
{
    m_nextLive = AudioDevice::players;
    AudioDevice::players = this;
}

MediaPlayer::~MediaPlayer()
{
    close();
    for (MediaPlayer **p = &AudioDevice::players; *p; p = &(*p)->m_nextLive) {
        if (*p == this) {
            *p = m_nextLive;
            break;
        }
    }
}

void MediaPlayer::open()
{
    close();
    if (!AudioDevice::ready())
        throw Failure(AudioDevice::instance().error);
    AudioDevice &d = AudioDevice::instance();

    const QString path = resolveDataPath(m_fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Couldn't open '%1'").arg(path));
    const QByteArray tune = standardMidi(file.readAll());
    if (tune.isNull())
        throw Failure(QStringLiteral("Not a MIDI file: '%1'").arg(path));
    d.loadSoundFonts();
    m_tune = tune;
    m_started = false;
}

void MediaPlayer::play()
{
    if (!isOpen() || m_started)
        return;
    AudioDevice::instance().synth.play(this, m_tune);
    m_started = true;
}

void MediaPlayer::close()
{
    if (!isOpen())
        return;
    AudioDevice::instance().synth.stop(this);
    m_tune = QByteArray();
    m_started = false;
}

bool MediaPlayer::isPlaying() const
{
    return AudioDevice::instance().synth.isPlaying(this);
}

void SoundEffects::play(const QString &name)
{
    if (!AudioDevice::ready())
        return;
    // Like the system's wave-sound call: any new request ends the old sound,
    // even one whose file turns out to be missing.
    Mix_HaltChannel(EffectChannel);
    if (Mix_Chunk *chunk = AudioDevice::instance().chunk(resolveDataPath(name)))
        Mix_PlayChannel(EffectChannel, chunk, 0);
}

bool SoundEffects::isPlaying() const
{
    return AudioDevice::instance().state == AudioDevice::State::Open &&
           Mix_Playing(EffectChannel) != 0;
}

} // namespace wg
