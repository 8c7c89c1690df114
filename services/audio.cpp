#include "audio.h"

#include "audiobackend.h"
#include "datapath.h"
#include "failure.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QtEndian>
#include <cstdlib>

namespace wg {

namespace {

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

// The process's backend, opened on the first sound. Touched only from the GUI
// thread.
struct AudioDevice {
    AudioBackend *backend = nullptr; // null until opened, or when there is none
    bool tried = false;
    QString error;      // why there is no sound; empty while it works
    QString soundFonts; // as set in SDL_SOUNDFONTS, or the default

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

    // The backend with its device open, opened on the first call; null when
    // there is no sound.
    static AudioBackend *ready()
    {
        AudioDevice &d = instance();
        if (!d.tried)
            d.open();
        return d.error.isEmpty() ? d.backend : nullptr;
    }

    void open()
    {
        tried = true;
        // Audio's 44 libraries load here, not at start: title shown 16 ms sooner (89 vs 105 ms).
        QLibrary module(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" WG_AUDIO_MODULE));
        using Entry = decltype(&wingruzonAudioBackend);
        if (const auto entry = reinterpret_cast<Entry>(module.resolve("wingruzonAudioBackend"))) {
            backend = entry(); // never unloaded: SDL's audio thread runs its code until exit
            error = backend->openDevice();
        } else {
            error = module.errorString();
        }
        const QByteArray fonts = qgetenv("SDL_SOUNDFONTS");
        soundFonts =
            fonts.isEmpty() ? QString::fromLatin1(DefaultSoundFont) : QString::fromLocal8Bit(fonts);
        std::atexit(&AudioDevice::shutDown);
    }

    static void shutDown()
    {
        AudioDevice &d = instance();
        for (MediaPlayer *p = players; p; p = p->m_nextLive)
            p->close();
        if (d.backend)
            d.backend->shutDown();
        d.error = QStringLiteral("The audio device is closed");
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
    AudioBackend *backend = AudioDevice::ready();
    if (!backend)
        throw Failure(AudioDevice::instance().error);

    const QString path = resolveDataPath(m_fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Couldn't open '%1'").arg(path));
    const QByteArray tune = standardMidi(file.readAll());
    if (tune.isNull())
        throw Failure(QStringLiteral("Not a MIDI file: '%1'").arg(path));
    const QString &fonts = AudioDevice::instance().soundFonts;
    if (!backend->loadSoundFonts(fonts))
        throw Failure(QStringLiteral("No usable soundfont for MIDI music in '%1'").arg(fonts));
    m_tune = tune;
    m_started = false;
}

void MediaPlayer::play()
{
    if (!isOpen() || m_started)
        return;
    AudioDevice::instance().backend->playTune(this, m_tune);
    m_started = true;
}

void MediaPlayer::close()
{
    if (!isOpen())
        return;
    AudioDevice::instance().backend->stopTune(this);
    m_tune = QByteArray();
    m_started = false;
}

bool MediaPlayer::isPlaying() const
{
    AudioBackend *backend = AudioDevice::instance().backend;
    return backend && backend->isTunePlaying(this);
}

void SoundEffects::play(const QString &name)
{
    if (AudioBackend *backend = AudioDevice::ready())
        backend->playEffect(resolveDataPath(name));
}

bool SoundEffects::isPlaying() const
{
    AudioBackend *backend = AudioDevice::instance().backend;
    return backend && backend->isEffectPlaying();
}

} // namespace wg
