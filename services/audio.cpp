#include "audio.h"

#include "datapath.h"
#include "failure.h"

#include <QFile>
#include <QHash>
#include <SDL.h>
#include <SDL_mixer.h>
#include <cstdlib>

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
int SDLCALL isSoundFont(const char *path, void *)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") &&
                   (head.endsWith("sfbk") || head.endsWith("DLS "))
               ? 1
               : 0;
}

// A standard MIDI file, bare ("MThd") or wrapped in RIFF ("RIFF", size, "RMID").
bool isMidiFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    return head.startsWith("MThd") ||
           (head.size() == 12 && head.startsWith("RIFF") && head.endsWith("RMID"));
}

} // namespace

// The one audio device of the process and what lives on it. Touched only from
// the GUI thread; SDL's own mixing thread is synchronised inside SDL_mixer.
struct AudioDevice {
    enum class State { Untried, Open, Failed, ShutDown };

    State state = State::Untried;
    QString error;
    bool fluidSynth = false;              // MIDI goes through FluidSynth and its soundfonts
    QHash<QString, Mix_Chunk *> chunks;   // by resolved path; null: missing or broken
    const MediaPlayer *playing = nullptr; // whose tune holds the music stream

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
        // Loads the FluidSynth decoder; without it MIDI falls to whatever
        // decoder SDL_mixer has left, and Open reports its error.
        fluidSynth = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
        // Set explicitly: left alone, SDL_mixer prefers a guessed system
        // default over SDL_SOUNDFONTS. The variable, when set, still wins.
        const QByteArray fonts = qgetenv("SDL_SOUNDFONTS");
        Mix_SetSoundFonts(fonts.isEmpty() ? DefaultSoundFont : fonts.constData());
        // 1024 frames: about 23 ms, short enough for a step to sound on time.
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = mixerError(Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        Mix_AllocateChannels(EffectChannel + 1);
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
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_Quit();
        d.state = State::ShutDown;
        d.error = QStringLiteral("The audio device is closed");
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

    const QString path = resolveDataPath(m_fileName);
    const bool midi = isMidiFile(path);
    // Without a usable soundfont FluidSynth either plays silence or gives way
    // to a decoder that fails with a puzzling text; say what is missing.
    if (midi && AudioDevice::instance().fluidSynth && !Mix_EachSoundFont(&isSoundFont, nullptr)) {
        const char *fonts = Mix_GetSoundFonts();
        throw Failure(QStringLiteral("No usable soundfont for MIDI music in '%1'")
                          .arg(QString::fromLocal8Bit(fonts ? fonts : "")));
    }

    Mix_Music *music = Mix_LoadMUS(QFile::encodeName(path).constData());
    if (!music)
        throw Failure(mixerError(Mix_GetError()));
    // Typed by its ".mid" name alone, a broken file is taken without a word and
    // plays nothing.
    if (Mix_GetMusicType(music) == MUS_MID && !midi) {
        Mix_FreeMusic(music);
        throw Failure(QStringLiteral("Not a MIDI file: '%1'").arg(path));
    }
    m_music = music;
    m_started = false;
}

void MediaPlayer::play()
{
    if (!m_music || m_started)
        return;
    if (Mix_PlayMusic(m_music, 0) == 0) {
        m_started = true;
        AudioDevice::instance().playing = this;
    }
}

void MediaPlayer::close()
{
    if (!m_music)
        return;
    AudioDevice &d = AudioDevice::instance();
    if (d.playing == this) {
        Mix_HaltMusic();
        d.playing = nullptr;
    }
    Mix_FreeMusic(m_music);
    m_music = nullptr;
    m_started = false;
}

bool MediaPlayer::isPlaying() const
{
    return m_music && AudioDevice::instance().playing == this && Mix_PlayingMusic();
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
