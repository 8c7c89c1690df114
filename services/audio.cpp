#include "audio.h"

#include "audiobackend.h"
#include "datapath.h"
#include "failure.h"

#include <QFile>
#include <QLibrary>
#include <QtEndian>

namespace wg {

namespace {

// A backend is alive: SDL's device, which it opens, belongs to the process.
bool backendAlive = false;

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

AudioSystem::AudioSystem(const QString &modulePath) : m_modulePath(modulePath) {}

AudioSystem::~AudioSystem()
{
    if (!m_backend)
        return;
    // Ends SDL's audio thread, which runs the module's code; the module itself
    // stays loaded (QLibrary never unloads it), so deleting is safe.
    m_backend->shutDown();
    delete m_backend;
    backendAlive = false;
}

AudioBackend *AudioSystem::openDevice()
{
    if (m_tried)
        return openedDevice();
    m_tried = true;
    // Audio's 44 libraries load here, not at start: title shown 16 ms sooner (89 vs 105 ms).
    QLibrary module(m_modulePath);
    using Entry = decltype(&wingruzonAudioBackend);
    if (!module.load()) {
        m_error = module.errorString();
    } else if (const auto entry =
                   reinterpret_cast<Entry>(module.resolve("wingruzonAudioBackend"))) {
        Q_ASSERT_X(!backendAlive, "AudioSystem", "one audio system with a device at a time");
        backendAlive = true;
        m_backend = entry();
        m_error = m_backend->openDevice();
    } else {
        // Qt leaves the text of a failed look-up empty.
        m_error = QStringLiteral("Not an audio module: '%1'").arg(m_modulePath);
    }
    const QByteArray fonts = qgetenv("SDL_SOUNDFONTS");
    m_soundFonts =
        fonts.isEmpty() ? QString::fromLatin1(DefaultSoundFont) : QString::fromLocal8Bit(fonts);
    return openedDevice();
}

MediaPlayer::~MediaPlayer()
{
    close();
}

void MediaPlayer::open()
{
    close();
    AudioBackend *backend = m_audio.openDevice();
    if (!backend)
        throw Failure(m_audio.deviceError());

    const QString path = resolveDataPath(m_fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Couldn't open '%1'").arg(path));
    const QByteArray tune = standardMidi(file.readAll());
    if (tune.isNull())
        throw Failure(QStringLiteral("Not a MIDI file: '%1'").arg(path));
    const QString &fonts = m_audio.soundFonts();
    if (!backend->loadSoundFonts(fonts))
        throw Failure(QStringLiteral("No usable soundfont for MIDI music in '%1'").arg(fonts));
    m_tune = tune;
    m_started = false;
}

void MediaPlayer::play()
{
    if (!isOpen() || m_started)
        return;
    m_audio.openedDevice()->playTune(this, m_tune);
    m_started = true;
}

void MediaPlayer::close()
{
    if (!isOpen())
        return;
    m_audio.openedDevice()->stopTune(this);
    m_tune = QByteArray();
    m_started = false;
}

bool MediaPlayer::isPlaying() const
{
    AudioBackend *backend = m_audio.openedDevice();
    return backend && backend->isTunePlaying(this);
}

void SoundEffects::play(const QString &name)
{
    if (AudioBackend *backend = m_audio.openDevice())
        backend->playEffect(resolveDataPath(name));
}

bool SoundEffects::isPlaying() const
{
    AudioBackend *backend = m_audio.openedDevice();
    return backend && backend->isEffectPlaying();
}

} // namespace wg
