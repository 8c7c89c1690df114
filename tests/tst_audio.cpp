// Music and sound effects on SDL's dummy driver, each run with an audio system
// of its own: the suite's, on the build's module; one whose module is missing
// or is no audio module; and, in a child process with other settings, the disk
// driver (a tune plays once to its end, the tune's samples are really there,
// and a tune closed mid-note does not ring on into the next), no audio device
// at all, no usable soundfont, and a soundfont that fails only when the
// synthesizer loads it. The dummy driver mixes in real time; the disk driver,
// with SDL_DISKAUDIODELAY=0, as fast as it can (a tune and FluidSynth's two
// seconds after its last event in milliseconds), for the cases that listen to
// a tune.

#include "audio.h"
#include "failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>
#include <SDL_mixer.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

QByteArray be32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray le16(quint16 v)
{
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// A MIDI delta time: seven bits a byte, the first bytes flagged.
QByteArray deltaTime(quint32 ticks)
{
    QByteArray out(1, char(ticks & 0x7f));
    while (ticks >>= 7)
        out.prepend(char(0x80 | (ticks & 0x7f)));
    return out;
}

// A one-track MIDI file of `track`'s events (the end of track added), at 480
// ticks a beat and the default 120 beats a minute (480 ticks = 0.5 s).
QByteArray midiFile(QByteArray track)
{
    track += QByteArray("\x00\xFF\x2F\x00", 4); // end of track
    return "MThd" + be32(6) + QByteArray("\x00\x00\x00\x01\x01\xE0", 6) + "MTrk" +
           be32(quint32(track.size())) + track;
}

// A piano playing `notes` notes of `ticks` each.
QByteArray midiTune(int notes, quint8 ticks)
{
    QByteArray track("\x00\xC0\x00", 3); // program change: piano
    for (int i = 0; i < notes; ++i) {
        const char key = char(60 + i % 12);
        track += QByteArray("\x00\x90", 2) + key + char(100);
        track += deltaTime(ticks) + QByteArray("\x80", 1) + key + char(0);
    }
    return midiFile(track);
}

// An organ holding one note for `restTicks` after `restTicks` of rest:
// with no rest, a tune that sounds at once and long; with one, a tune
// whose beginning is silent.
QByteArray heldNote(quint32 restTicks, quint32 heldTicks)
{
    QByteArray track("\x00\xC0\x13", 3); // program change: church organ, which does not fade
    track += deltaTime(restTicks) + QByteArray("\x90\x3C\x64", 3);
    track += deltaTime(heldTicks) + QByteArray("\x80\x3C\x00", 3);
    return midiFile(track);
}

// `tune` wrapped as a RIFF MIDI file: "RIFF", size, "RMID", then chunks.
QByteArray riffMidi(const QByteArray &tune)
{
    const QByteArray info = "INFO" + le32(4) + "abcd"; // a chunk before the tune
    const QByteArray data = "data" + le32(quint32(tune.size())) + tune;
    return "RIFF" + le32(quint32(4 + info.size() + data.size())) + "RMID" + info + data;
}

// A 16-bit mono PCM wave of a 440 Hz tone.
QByteArray waveSound(int milliseconds)
{
    constexpr int rate = 22050;
    QByteArray samples;
    const int count = rate * milliseconds / 1000;
    for (int i = 0; i < count; ++i)
        samples += le16(quint16(qint16(8000 * std::sin(2 * std::numbers::pi * 440 * i / rate))));
    return "RIFF" + le32(quint32(36 + samples.size())) + "WAVE" + "fmt " + le32(16) + le16(1) +
           le16(1) + le32(rate) + le32(rate * 2) + le16(2) + le16(16) + "data" +
           le32(quint32(samples.size())) + samples;
}

// ---- child runs: exit status 0 is a pass, the reason goes to stderr --------

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

QString openError(wg::MediaPlayer &player)
{
    try {
        player.open();
    } catch (const wg::Failure &failure) {
        return failure.text().isEmpty() ? QStringLiteral("<empty text>") : failure.text();
    }
    return QString();
}

// A child's own audio system on the build's module, and a media player that
// has opened `name` on it, or the reason it could not.
struct OpenTune {
    explicit OpenTune(const char *name)
    {
        player.setFileName(QString::fromLatin1(name));
        error = openError(player);
    }
    wg::AudioSystem audio{QStringLiteral(WG_AUDIO_MODULE)};
    wg::MediaPlayer player{audio};
    QString error;
};

// The sample rate and the channel count of the device's mix, once it is open.
std::pair<int, int> mixFormat()
{
    int rate = 0;
    int channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    return {rate, channels};
}

// SDL_AUDIODRIVER=disk: the tune's samples reach the output file. The tune is
// the first of the run, played at once after the open that loaded the
// soundfont (its instruments' samples load as the tune first uses them), and
// must be heard from its first note to its last. At any speed of the driver:
// what is heard is counted in samples, not in time.
int childDisk()
{
    OpenTune tune(".\\Music\\tune.mid");
    if (!tune.error.isEmpty())
        return fail("open failed: " + tune.error);
    wg::MediaPlayer &player = tune.player;
    const auto [rate, channels] = mixFormat();
    player.play();
    QDeadlineTimer deadline(20000);
    while (player.isPlaying() && !deadline.hasExpired())
        QThread::msleep(20);
    if (player.isPlaying())
        return fail("the tune did not end");
    player.close();

    QFile raw(qEnvironmentVariable("SDL_DISKAUDIOFILE"));
    if (!raw.open(QIODevice::ReadOnly))
        return fail("no disk audio file");
    const QByteArray data = raw.readAll();
    qsizetype loud = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        if (std::abs(qFromLittleEndian<qint16>(data.constData() + i)) > 500) {
            ++loud;
            last = i / 2;
            if (first < 0)
                first = last;
        }
    }
    // tune.mid: four notes of 0.125 s and the last one's release, about 0.66 s
    // when heard whole, and half a second more for each time it is heard
    // again.
    const double heard = double(last - first) / channels / rate;
    std::fprintf(stderr, "%lld of %lld samples loud, over %.3f s\n", qlonglong(loud),
                 qlonglong(data.size() / 2), heard);
    if (loud <= 1000)
        return fail("the tune was silent");
    if (heard > 1.0)
        return fail("the tune was heard more than once");
    return heard > 0.6 ? 0 : fail("the tune's beginning was lost");
}

// SDL's mixing thread seen from SDL_mixer's post-mix hook: let through by
// the test a measured amount at a time and held still in between, so that
// what the test sees of a tune is tied to the samples mixed, not to how fast
// the driver mixes (the disk driver at full speed mixes a tune in
// milliseconds) or how late the test looks. While held the mixing thread
// keeps the device's lock: no SDL call may be made then. Holds the mix from
// its first buffer on; lets it all through once it ends.
class MixGate {
public:
    // Made once the device is open: a second is counted in its mix's bytes.
    MixGate()
    {
        const auto [rate, channels] = mixFormat();
        m_frameBytes = channels * qint64(sizeof(qint16));
        m_rate = rate;
        Mix_SetPostMix(pass, this);
    }
    ~MixGate()
    {
        {
            std::lock_guard lock(m_lock);
            m_holdAt = std::numeric_limits<qint64>::max();
            m_held = false;
        }
        m_changed.notify_all();
        Mix_SetPostMix(nullptr, nullptr);
    }
    MixGate(const MixGate &) = delete;
    MixGate &operator=(const MixGate &) = delete;

    // Lets `seconds` more of the mix through and waits until they are mixed
    // (rounded up to whole buffers) and the mix is held again; false if that
    // did not come within 20 s of the gate's making, in all. What was let
    // through is added to `kept`, if given, as signed 16-bit samples.
    bool let(double seconds, std::vector<qint16> *kept = nullptr)
    {
        const qint64 bytes = qint64(seconds * m_rate) * m_frameBytes;
        std::unique_lock lock(m_lock);
        m_holdAt = m_mixed + bytes;
        m_held = false;
        m_kept = kept;
        m_changed.notify_all();
        const bool mixed = m_changed.wait_until(
            lock, m_deadline.deadline<std::chrono::steady_clock>(), [this] { return m_held; });
        m_kept = nullptr;
        return mixed;
    }

private:
    // On the mixing thread, after each buffer.
    static void SDLCALL pass(void *self, Uint8 *stream, int bytes)
    {
        auto *gate = static_cast<MixGate *>(self);
        std::unique_lock lock(gate->m_lock);
        gate->m_mixed += bytes;
        if (gate->m_kept) {
            const auto *samples = reinterpret_cast<const qint16 *>(stream);
            gate->m_kept->insert(gate->m_kept->end(), samples, samples + bytes / 2);
        }
        if (gate->m_mixed >= gate->m_holdAt) {
            gate->m_held = true;
            gate->m_changed.notify_all();
        }
        gate->m_changed.wait(lock, [gate] { return !gate->m_held; });
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    qint64 m_mixed = 0;  // bytes mixed since the gate was made
    qint64 m_holdAt = 0; // held once m_mixed reaches it
    bool m_held = false;
    std::vector<qint16> *m_kept = nullptr; // where what is let through goes
    qint64 m_frameBytes = 0;               // one sample of every channel
    int m_rate = 0;                        // samples a second
    const QDeadlineTimer m_deadline{20000};
};

// The loudest of `samples`.
int peakOf(const std::vector<qint16> &samples)
{
    int peak = 0;
    for (qint16 sample : samples)
        peak = std::max(peak, std::abs(int(sample)));
    return peak;
}

// SDL_AUDIODRIVER=disk at full speed: a tune plays once, to its end, and
// stays ended, playing on its own no more and not again for Play; the next
// Open plays it anew. The mix is let through a second at a time and the
// tune looked at in each pause, so that no restart (tune.mid sounds for more
// than three seconds) can pass unseen, at any speed of the machine.
int childPlaysOnce()
{
    OpenTune tune(".\\Music\\tune.mid");
    if (!tune.error.isEmpty())
        return fail("open failed: " + tune.error);
    wg::MediaPlayer &player = tune.player;
    MixGate mix;
    player.play();
    if (!player.isPlaying())
        return fail("the tune did not start");
    // Its notes last half a second, and FluidSynth's player runs on for the
    // piano's release and two seconds more (3.6 s in all): twice that is the
    // tune played again.
    for (int seconds = 0; player.isPlaying(); ++seconds) {
        if (seconds == 6)
            return fail("the tune did not end within six seconds");
        if (!mix.let(1))
            return fail("the mix stopped");
    }
    for (int seconds = 0; seconds < 10; ++seconds) {
        if (!mix.let(1))
            return fail("the mix stopped");
        if (player.isPlaying())
            return fail(QStringLiteral("the tune started again by itself, %1 s after its end")
                            .arg(seconds + 1));
    }

    player.play(); // at its end: nothing to play until the next Open
    if (player.isPlaying())
        return fail("Play at the tune's end started it again");
    if (const QString error = openError(player); !error.isEmpty())
        return fail("the second open failed: " + error);
    player.play();
    if (!player.isPlaying())
        return fail("the tune did not play after the next Open");
    player.close();
    return 0;
}

// SDL_AUDIODRIVER=disk at full speed: a tune closed a twentieth of a second
// into its held note, then a tune that starts with two seconds of rest. The
// note must not ring on into that rest: what its first half second holds is
// the synthesizer's reverb dying away (a peak of 235 from a note of 6154),
// never the note itself. The mix is held from the close to the next tune's
// start, so that the half second kept is the one right after the close.
int childCutNote()
{
    OpenTune tune(".\\Music\\held.mid");
    if (!tune.error.isEmpty())
        return fail("open failed: " + tune.error);
    wg::MediaPlayer &player = tune.player;
    MixGate mix;
    player.play();
    std::vector<qint16> kept;
    if (!mix.let(0.05, &kept))
        return fail("the held note was not mixed");
    const int heldPeak = peakOf(kept);
    if (heldPeak < 2000)
        return fail(QStringLiteral("the held note was not heard (peak %1)").arg(heldPeak));

    player.setFileName(".\\Music\\rest.mid");
    if (const QString error = openError(player); !error.isEmpty())
        return fail("open failed: " + error);
    player.play();
    kept.clear();
    if (!mix.let(0.5, &kept))
        return fail("the next tune's rest was not mixed");
    const int peak = peakOf(kept);
    std::fprintf(stderr, "held note: peak %d; the next tune's rest: peak %d over %zu samples\n",
                 heldPeak, peak, kept.size());
    return peak <= heldPeak / 10 ? 0 : fail("the closed tune's note rang on into the next tune");
}

// A soundfont that looks right but that the synthesizer cannot load: every
// open says why, and no tune is left open.
int childFontFails()
{
    wg::AudioSystem audio(QStringLiteral(WG_AUDIO_MODULE));
    wg::MediaPlayer player(audio);
    player.setFileName(".\\Music\\tune.mid");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString error = openError(player);
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        if (!error.contains("soundfont"))
            return fail("an open did not name the soundfont");
    }
    return player.isOpen() ? fail("a failed open left a tune") : 0;
}

// A device that cannot be opened, or no soundfont: every Open fails with a
// text and nothing crashes; with no device, sound effects stay silent.
int childOpenFails(const QString &expectedPart, bool noDevice)
{
    wg::AudioSystem audio(QStringLiteral(WG_AUDIO_MODULE));
    wg::MediaPlayer player(audio);
    player.setFileName(".\\Music\\tune.mid");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString error = openError(player);
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        if (error.isEmpty())
            return fail("the open succeeded");
        if (!error.contains(expectedPart))
            return fail("the text lacks " + expectedPart);
    }
    player.play();
    if (player.isOpen() || player.isPlaying())
        return fail("a failed open left a tune");
    wg::SoundEffects effects(audio);
    effects.play(".//music//step.wav");
    if (noDevice && (effects.isPlaying() || audio.deviceError().isEmpty()))
        return fail("an effect played, or the device's error is lost");
    return 0;
}

int runChild(const QString &mode)
{
    if (mode == "disk")
        return childDisk();
    if (mode == "plays-once")
        return childPlaysOnce();
    if (mode == "cut-note")
        return childCutNote();
    if (mode == "no-device")
        return childOpenFails(QStringLiteral("nonexistent"), true);
    if (mode == "no-soundfont")
        return childOpenFails(QStringLiteral("soundfont"), false);
    if (mode == "soundfont-fails")
        return childFontFails();
    return fail("unknown child mode " + mode);
}

// SDL's disk driver, writing to out.raw in the test's folder as fast as it
// can mix.
const QStringList FullSpeedDisk{"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=@out.raw",
                                "SDL_DISKAUDIODELAY=0"};

// Runs this program in `mode` in a child process, in the test's folder, with
// `environment` (NAME=value; a value @name is the file of that name in the
// test's folder) over the test's own: empty when the child passed, otherwise
// why it failed.
QString childFailure(const QString &mode, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : environment) {
        QString value = setting.section('=', 1);
        if (value.startsWith('@'))
            value = QDir::current().absoluteFilePath(value.mid(1));
        env.insert(setting.section('=', 0, 0), value);
    }
    QProcess child;
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(QDir::currentPath());
    child.start(QCoreApplication::applicationFilePath(), {"--child", mode});
    if (!child.waitForFinished(60000))
        return QStringLiteral("the child did not finish");
    const QString output = QString::fromLocal8Bit(child.readAllStandardError());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("the child failed (exit code %1): %2")
            .arg(child.exitCode())
            .arg(output);
    return QString();
}

} // namespace

class TestAudio : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openFailures_data();
    void openFailures();
    void openPlayClose_data();
    void openPlayClose();
    void openClosesPreviousTune();
    void tunePlaysOnce();
    void effectsShareOneChannel();
    void effectsMissingOrBrokenAreSilent();
    void effectLoadedOnce();
    void noAudioModule_data();
    void noAudioModule();
    void otherDevices_data();
    void otherDevices();

private:
    // The suite's sound, on the build's module; its device opens once for the
    // run, as the game's does.
    wg::AudioSystem m_audio{QStringLiteral(WG_AUDIO_MODULE)};
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldDir;
};

void TestAudio::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    writeFile("Music/tune.mid", midiTune(4, 120));
    writeFile("Music/other.mid", midiTune(8, 240));
    writeFile("Music/long.mid", midiTune(60, 240));   // 15 s
    writeFile("Music/held.mid", heldNote(0, 9600));   // 10 s of one note
    writeFile("Music/rest.mid", heldNote(1920, 480)); // 2 s of rest, then a note
    writeFile("Music/long.wav", waveSound(10000));
    writeFile("Music/short.wav", waveSound(60));
}

void TestAudio::cleanup()
{
    QDir::setCurrent(m_oldDir);
    m_dir.reset();
}

void TestAudio::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents"); // null: no file
    QTest::addColumn<QString>("textPart");

    QTest::newRow("missing file") << ".\\Music\\missing.mid" << QByteArray() << "missing.mid";
    QTest::newRow("missing folder") << ".\\Nowhere\\respect.mid" << QByteArray() << "respect.mid";
    QTest::newRow("empty MIDI file") << ".\\Music\\empty.mid" << QByteArray("") << "empty.mid";
    QTest::newRow("junk named .mid")
        << ".\\Music\\junk.mid" << QByteArray("this is not a tune, just text") << "junk.mid";
    QTest::newRow("junk without a known type")
        << ".\\Music\\junk.xyz" << QByteArray(64, '\x01') << "junk.xyz";
    QTest::newRow("RIFF MIDI without a tune")
        << ".\\Music\\hollow.rmi" << riffMidi("not a tune") << "Not a MIDI file";
    QTest::newRow("a folder") << ".\\Music" << QByteArray() << "Couldn't open";
}

void TestAudio::openFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, textPart);

    if (!contents.isNull())
        writeFile(QString(name).replace('\\', '/'), contents);

    wg::MediaPlayer player(m_audio);
    player.setFileName(name);
    QCOMPARE(player.fileName(), name);
    const QString error = openError(player);
    QVERIFY2(!error.isEmpty(), "the open succeeded");
    QVERIFY2(error.contains(textPart), qPrintable(error));
    QVERIFY(!player.isOpen());
    player.play();
    QVERIFY(!player.isPlaying());
}

void TestAudio::openPlayClose_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("standard MIDI file") << midiTune(4, 120);
    QTest::newRow("RIFF MIDI file") << riffMidi(midiTune(4, 120));
}

void TestAudio::openPlayClose()
{
    QFETCH(QByteArray, contents);
    writeFile("Music/tune.mid", contents);

    wg::MediaPlayer player(m_audio);
    player.close(); // nothing open: nothing happens

    player.setFileName(".\\music\\TUNE.mid"); // folder and file name in another case
    QCOMPARE(openError(player), QString());
    QVERIFY(player.isOpen());
    QVERIFY2(!player.isPlaying(), "Open must not start the tune");

    QElapsedTimer timer;
    timer.start();
    player.play();
    QVERIFY2(timer.elapsed() < 500, "Play must return at once");
    QVERIFY(player.isPlaying());
    player.play(); // already playing: no restart, no harm
    QVERIFY(player.isPlaying());

    player.close();
    QVERIFY(!player.isPlaying());
    QVERIFY(!player.isOpen());
    player.close();
}

void TestAudio::openClosesPreviousTune()
{
    wg::MediaPlayer player(m_audio);
    player.setFileName(".\\Music\\other.mid");
    player.open();
    player.play();
    QVERIFY(player.isPlaying());

    player.setFileName(".\\Music\\tune.mid");
    player.open();
    QVERIFY2(!player.isPlaying(), "the previous tune still sounds");
    player.play();
    QVERIFY(player.isPlaying());

    // A failing open has closed the tune before it fails.
    player.setFileName(".\\Music\\missing.mid");
    QVERIFY(!openError(player).isEmpty());
    QVERIFY(!player.isPlaying());
    QVERIFY(!player.isOpen());
}

// In a child on the disk driver at full speed: the end of a tune comes in
// milliseconds rather than seconds.
void TestAudio::tunePlaysOnce()
{
    const QString failure = childFailure(QStringLiteral("plays-once"), FullSpeedDisk);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Every check waits for a state, never for a time: the sounds last far longer
// than any stall of a loaded machine.
void TestAudio::effectsShareOneChannel()
{
    wg::SoundEffects effects(m_audio);
    effects.play(".//music//long.wav");
    QVERIFY(effects.isPlaying());

    // The short sound cuts the 10-second one: the channel falls silent long
    // before the long sound would have ended.
    effects.play(".//music//short.wav");
    QTRY_VERIFY_WITH_TIMEOUT(!effects.isPlaying(), 5000);

    // Music and effects do not cut each other.
    wg::MediaPlayer player(m_audio);
    player.setFileName(".\\Music\\long.mid");
    player.open();
    player.play();
    effects.play(".//music//long.wav");
    QVERIFY(player.isPlaying());
    QVERIFY(effects.isPlaying());
    player.close();
    QVERIFY(effects.isPlaying());
}

void TestAudio::effectsMissingOrBrokenAreSilent()
{
    writeFile("Music/broken.wav", QByteArray("RIFF\x10\x00\x00\x00WAVEjunkjunk", 20));
    wg::SoundEffects effects(m_audio);
    for (const char *name :
         {".//music//missing.wav", ".//music//broken.wav", ".//nowhere//x.wav"}) {
        effects.play(".//music//long.wav");
        effects.play(name); // no exception, no report
        QVERIFY2(!effects.isPlaying(), name);
    }
}

void TestAudio::effectLoadedOnce()
{
    writeFile("Music/once.wav", waveSound(5000));
    wg::SoundEffects effects(m_audio);
    effects.play(".//music//once.wav");
    QVERIFY(effects.isPlaying());
    QVERIFY(QFile::remove("Music/once.wav"));
    effects.play(".//music//once.wav");
    QVERIFY2(effects.isPlaying(), "the sound was loaded again instead of kept");
}

void TestAudio::noAudioModule_data()
{
    QTest::addColumn<QString>("module");      // relative: in the test's folder
    QTest::addColumn<QByteArray>("contents"); // null: no file written
    QTest::newRow("missing") << "wingruzon-audio.so" << QByteArray();
    QTest::newRow("not a library") << "wingruzon-audio.so" << QByteArray("not a library");
    QTest::newRow("a library without the entry point")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6" << QByteArray();
}

// Without its module the game is silent, and every open says why.
void TestAudio::noAudioModule()
{
    QFETCH(QString, module);
    QFETCH(QByteArray, contents);
    if (!contents.isNull())
        writeFile(module, contents);

    wg::AudioSystem audio(QDir::current().absoluteFilePath(module));
    QVERIFY(audio.deviceError().isEmpty()); // nothing tried before the first sound
    wg::SoundEffects effects(audio);
    effects.play(".//music//long.wav");
    QVERIFY(!effects.isPlaying());
    const QString why = audio.deviceError();
    QVERIFY2(why.contains(QFileInfo(module).fileName()), qPrintable(why));

    wg::MediaPlayer player(audio);
    player.setFileName(".\\Music\\tune.mid");
    for (int attempt = 0; attempt < 2; ++attempt) {
        QCOMPARE(openError(player), why);
        QVERIFY(!player.isOpen());
        player.play();
        QVERIFY(!player.isPlaying());
    }
    QVERIFY(!audio.openedDevice());
}

void TestAudio::otherDevices_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("environment");

    QTest::newRow("disk driver: the tune is heard") << "disk" << FullSpeedDisk;
    QTest::newRow("disk driver: a tune closed mid-note does not ring on")
        << "cut-note" << FullSpeedDisk;
    QTest::newRow("no audio device") << "no-device" << QStringList{"SDL_AUDIODRIVER=nonexistent"};
    QTest::newRow("soundfont missing")
        << "no-soundfont" << QStringList{"SDL_SOUNDFONTS=/nonexistent/none.sf2"};
    QTest::newRow("soundfont broken")
        << "no-soundfont" << QStringList{"SDL_SOUNDFONTS=@broken.sf2"};
    QTest::newRow("soundfont missing, then one that works")
        << "disk"
        << FullSpeedDisk +
               QStringList{"SDL_SOUNDFONTS=/nonexistent/none.sf2:" + QString(wg::DefaultSoundFont)};
    QTest::newRow("soundfont broken inside")
        << "soundfont-fails" << QStringList{"SDL_SOUNDFONTS=@hollow.sf2"};
}

void TestAudio::otherDevices()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, environment);

    writeFile("broken.sf2", QByteArray("RIFF\x04\x00\x00\x00sfbx", 12));
    writeFile("hollow.sf2", QByteArray("RIFF\x04\x00\x00\x00sfbk", 12));
    const QString failure = childFailure(mode, environment);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestAudio test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_audio.moc"
