// The files the game ships: tile strips and built-in pictures (format, size,
// roles), tunes (valid General MIDI that the game's own media player plays,
// audibly, from the first moment), sound effects (16-bit PCM, length, level,
// loaded by SDL_mixer as the game's effects are) and the help file (the three
// contexts the windows ask for).

#include "audio.h"
#include "datafiles.h"
#include "datapath.h"
#include "failure.h"
#include "help.h"
#include "settings.h"
#include "tunes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>
#include <SDL_mixer.h>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Checks shipped assets against fixed expectations by reading their bytes and pixels directly,
// then passing some through the game's own loaders. The helpers here decode pictures, MIDI and
// wave files into plain values, and the test slots compare those with limits. initTestCase() must
// come first: it opens the audio device on a driver that runs without real-time delay and makes
// the data folder current, which the tune names rely on. While a tune plays, the audio thread
// appends samples to a shared buffer under a lock, and the test thread waits for enough of them
// before measuring.
const QString DataDir = QStringLiteral(WG_DATA_DIR);
const QString ResourcesDir = QStringLiteral(WG_RESOURCES_DIR);

// Decodes a picture to ARGB32 so that the pixel checks see one layout whatever the file stores. A
// file that cannot be read gives a null image, which callers notice by its size or by isNull().
QImage loadImage(const QString &path, QByteArray *format = nullptr)
{
    QImageReader reader(path);
    // The content decides the format, not the extension: a PNG renamed to .bmp reports "png" and
    // fails the callers' format check.
    reader.setDecideFormatFromContent(true);
    // Asked before read(), while the reader still stands at the start of the image data.
    if (format)
        *format = reader.format();
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Mean absolute difference of two equally sized pictures, 0..255.
double difference(const QImage &a, const QImage &b)
{
    // Alpha is ignored. All black against all white gives 255, and a change of 30 in the red
    // channel alone gives 10. `b` must be at least as large as `a`; an empty `a` gives 0/0, a NaN,
    // which fails the callers' "greater than" checks.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                   std::abs(p.blue() - q.blue());
        }
    return sum / (3.0 * a.width() * a.height());
}

// --- a small reader of Standard MIDI Files -----------------------------------

struct MidiSummary {
    // Set last, after all the tracks have parsed; the other fields may be half filled while this
    // is false.
    bool valid = false;
    double seconds = 0;     // up to the last note-off
    QSet<int> programs;     // (channel << 8) | program
    QSet<int> noteChannels; // 1..16
    int notes = 0;
};

// Walks the tracks one after another, collecting notes, programs and tempo changes, then turns the
// tick of the last note-off into seconds. A bad header or a track that runs past the end of the
// data returns early with `valid` false.
MidiSummary readMidi(const QByteArray &b)
{
    MidiSummary m;
    if (b.size() < 14 || !b.startsWith("MThd"))
        return m;
    const auto u16 = [&](qsizetype i) { return qFromBigEndian<quint16>(b.constData() + i); };
    const auto u32 = [&](qsizetype i) { return qFromBigEndian<quint32>(b.constData() + i); };
    const int tracks = u16(10);
    const int division = u16(12);
    // With the top bit set, the division counts SMPTE frames instead of ticks per quarter note,
    // and the tempo arithmetic below would not apply.
    if (division <= 0 || (division & 0x8000))
        return m;
    // Tempo changes (tick, microseconds per quarter) and note-offs, over all tracks.
    QList<QPair<qint64, qint64>> tempos;
    qint64 lastTick = 0;
    // The header's own length field is used, so a header longer than the usual six bytes is
    // stepped over correctly.
    qsizetype pos = 8 + u32(4);
    for (int t = 0; t < tracks; ++t) {
        if (pos + 8 > b.size() || b.mid(pos, 4) != "MTrk")
            return m;
        const qsizetype end = pos + 8 + u32(pos + 4);
        if (end > b.size())
            return m;
        qsizetype i = pos + 8;
        qint64 tick = 0;
        int status = 0;
        // Reads a variable-length number: seven bits a byte, high bits first, with the top bit set
        // on all but the last byte. For example, 0x81 0x48 gives (1 << 7) | 0x48 = 200.
        const auto varLen = [&]() {
            qint64 v = 0;
            while (i < end) {
                const int c = quint8(b[i++]);
                v = (v << 7) | (c & 0x7f);
                if (!(c & 0x80))
                    break;
            }
            return v;
        };
        while (i < end) {
            // Event times are stored as distances from the previous event in the same track, so
            // they add up to an absolute tick that can be compared across tracks.
            tick += varLen();
            if (i >= end)
                break;
            int c = quint8(b[i]);
            if (c == 0xff) {
                const int type = quint8(b[i + 1]);
                i += 2;
                const qint64 len = varLen();
                // Meta event 0x51 sets the tempo as three big-endian bytes: 07 A1 20 is 500000
                // microseconds a quarter note, or 120 beats a minute.
                if (type == 0x51 && len == 3)
                    tempos.append({tick, (qint64(quint8(b[i])) << 16) | (quint8(b[i + 1]) << 8) |
                                             quint8(b[i + 2])});
                i += len;
                continue;
            }
            if (c == 0xf0 || c == 0xf7) {
                ++i;
                i += varLen();
                continue;
            }
            // Running status: a data byte where a status byte could stand means the previous
            // channel status still applies, so `status` is kept and `i` stays on the first data
            // byte.
            if (c & 0x80) {
                status = c;
                ++i;
            }
            // Channels are counted from 1, as musicians do: status 0x99 is a note-on on channel
            // 10, the General MIDI drum channel.
            const int kind = status & 0xf0, channel = (status & 0x0f) + 1;
            const int d1 = quint8(b[i]), d2 = i + 1 < end ? quint8(b[i + 1]) : 0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. A wrong step here would put the rest of the track out of phase.
            if (kind == 0xc0) {
                m.programs.insert((channel << 8) | d1);
                i += 1;
            } else if (kind == 0xd0) {
                i += 1;
            } else {
                if (kind == 0x90 && d2 > 0) {
                    m.noteChannels.insert(channel);
                    ++m.notes;
                }
                // A note-on with velocity 0 is a note-off by the MIDI standard, so both forms end
                // a note, and the count of notes above leaves it out.
                if (kind == 0x80 || (kind == 0x90 && d2 == 0))
                    lastTick = std::max(lastTick, tick);
                i += 2;
            }
        }
        pos = end;
    }
    // Tempo changes may come from any track and were gathered track by track, so they need
    // ordering by tick before the time line is walked.
    std::sort(tempos.begin(), tempos.end());
    double seconds = 0;
    // 500000 microseconds a quarter is the standard's tempo until the file sets one. With a
    // division of 480, 960 ticks at this tempo last 960 / 480 * 0.5 = 1 second.
    qint64 at = 0, usPerQuarter = 500000;
    for (const auto &[tick, tempo] : tempos) {
        // A tempo change at or after the last note-off cannot alter the length measured.
        if (tick >= lastTick)
            break;
        seconds += double(tick - at) / division * usPerQuarter / 1e6;
        at = tick;
        usPerQuarter = tempo;
    }
    seconds += double(lastTick - at) / division * usPerQuarter / 1e6;
    m.seconds = seconds;
    m.valid = true;
    return m;
}

// --- rendering through the game's media player on the "disk" driver --------

std::mutex captureLock;
// Interleaved 16-bit samples, shared between the audio thread, which appends in capture(), and the
// test thread, which clears and reads them in tunes(). Hold captureLock for any access.
std::vector<int16_t> captured;

// SDL_mixer's post-mix hook, on the audio thread: keeps what is mixed while
// `player`'s tune plays. The driver runs at full speed, ahead of the test's
// thread, so what it mixes before the tune starts is not kept.
void capture(void *player, Uint8 *stream, int len)
{
    if (!static_cast<const wg::MediaPlayer *>(player)->isPlaying())
        return;
    // `len` is in bytes and a sample takes two, hence len / 2. The cast relies on the device
    // mixing in signed 16-bit, which tunes() verifies before it installs this hook.
    std::lock_guard<std::mutex> hold(captureLock);
    const auto *s = reinterpret_cast<const int16_t *>(stream);
    captured.insert(captured.end(), s, s + len / 2);
}

// `ok` means that a format chunk and then a data chunk were found whole; whether the values suit
// the game is for sounds() to judge.
struct WaveInfo {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    QByteArray data;
};

// Walks the RIFF chunks from offset 12, skipping unknown ones, and stops at the first data chunk.
// Data that comes before any format chunk leaves `ok` false, since its samples could not be
// interpreted.
WaveInfo readWave(const QByteArray &b)
{
    WaveInfo w;
    if (b.size() < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
        return w;
    qsizetype pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= b.size()) {
        const QByteArray id = b.mid(pos, 4);
        const quint32 len = qFromLittleEndian<quint32>(b.constData() + pos + 4);
        const qsizetype body = pos + 8;
        // A chunk that claims more bytes than remain marks a truncated file. Comparing with the
        // remainder keeps the later reads and the step to the next chunk inside the data.
        if (qint64(len) > b.size() - body)
            return w;
        if (id == "fmt " && len >= 16) {
            w.format = qFromLittleEndian<quint16>(b.constData() + body);
            w.channels = qFromLittleEndian<quint16>(b.constData() + body + 2);
            w.rate = int(qFromLittleEndian<quint32>(b.constData() + body + 4));
            w.bits = qFromLittleEndian<quint16>(b.constData() + body + 14);
            haveFormat = true;
        } else if (id == "data") {
            w.data = b.mid(body, len);
            w.ok = haveFormat;
            return w;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a body at 44 with
        // length 5 is followed by the next chunk at 50.
        pos = body + len + (len & 1);
    }
    return w;
}

} // namespace

// Qt Test calls initTestCase() first, then the other slots in the order declared. A slot whose
// name ends in _data fills the table for its namesake, which then runs once a row; the names and
// types in QFETCH must match the columns added there.
class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void tileStrips_data();
    void tileStrips();
    void tileSetsDiffer();
    void pictures_data();
    void pictures();
    void cursorIsTwoColors();
    void resourceListComplete();

    void tunes_data();
    void tunes();
    void sounds_data();
    void sounds();

    void helpFile();
    void namesTheGameUses_data();
    void namesTheGameUses();

private:
    // Declared before the audio system, so it is destroyed after it: the folder that holds the
    // driver's output file outlasts the device writing to it.
    QTemporaryDir m_tmp;
    wg::AudioSystem m_audio{QStringLiteral(WG_AUDIO_MODULE)};
};

void TestAssets::initTestCase()
{
    QVERIFY(QDir(DataDir).exists());
    QVERIFY(m_tmp.isValid());
    // The game's audio, rendered as fast as it goes into a file nobody reads,
    // with the game's soundfont.
    qputenv("SDL_AUDIODRIVER", "disk");
    // These variables must be set before openDevice(), which is where the driver comes into use. A
    // failure in this function makes Qt Test skip the test functions altogether.
    qputenv("SDL_DISKAUDIOFILE", m_tmp.filePath(QStringLiteral("out.raw")).toLocal8Bit());
    qputenv("SDL_DISKAUDIODELAY", "0");
    // SDL_mixer can take soundfonts from this variable, so a value inherited from the user's
    // environment could change what is rendered.
    qunsetenv("SDL_SOUNDFONTS");
    QVERIFY(QFile::exists(QString::fromLatin1(wg::DefaultSoundFont)));
    QVERIFY2(m_audio.openDevice(), qPrintable(m_audio.deviceError()));
    // The tunes by the names the game gives them.
    QVERIFY(QDir::setCurrent(DataDir));
}

void TestAssets::tileStrips_data()
{
    QTest::addColumn<int>("set");
    QTest::newRow("Стандартный набор") << 1;
    QTest::newRow("Последний пират") << 2;
    QTest::newRow("Military Style") << 3;
}

void TestAssets::tileStrips()
{
    QFETCH(int, set);
    const QString path = DataDir + QStringLiteral("/graphics/Graphic%1.bmp").arg(set);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    // 54 bytes cover the 14-byte file header and the 40-byte info header. The raw fields are
    // checked as well as the decoded image because decoding to ARGB32 hides the stored depth and
    // compression.
    const QByteArray head = file.read(54);
    // A Windows bitmap, 24 bits a pixel, uncompressed, 100x20.
    QVERIFY(head.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<qint32>(head.constData() + 18), 100);
    // The sign counts: a bitmap stored top row first has a height of -20 and fails here, although
    // it would decode to the same size.
    QCOMPARE(qFromLittleEndian<qint32>(head.constData() + 22), 20);
    QCOMPARE(qFromLittleEndian<quint16>(head.constData() + 28), quint16(24));
    QCOMPARE(qFromLittleEndian<quint32>(head.constData() + 30), quint32(0));

    QByteArray format;
    const QImage strip = loadImage(path, &format);
    QCOMPARE(format, QByteArray("bmp"));
    QCOMPARE(strip.size(), QSize(100, 20));

    // Wall, player, floor, box, target: every two of them clearly apart.
    QList<QImage> tiles;
    // Tiles lie side by side, 20 pixels apart, so tile i starts at x = 20 * i and the last covers
    // columns 80 to 99.
    for (int i = 0; i < 5; ++i)
        tiles << strip.copy(i * 20, 0, 20, 20);
    const char *names[] = {"wall", "player", "floor", "box", "target"};
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            QVERIFY2(difference(tiles[i], tiles[j]) > 25,
                     qPrintable(QStringLiteral("%1 and %2 look alike")
                                    .arg(QLatin1String(names[i]), QLatin1String(names[j]))));
}

void TestAssets::tileSetsDiffer()
{
    QList<QImage> strips;
    for (int set = 1; set <= 3; ++set)
        strips << loadImage(DataDir + QStringLiteral("/graphics/Graphic%1.bmp").arg(set));
    // Averages over the whole strip, so two sets may share a similar tile as long as the strips
    // differ by more than 30 overall.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            QVERIFY2(difference(strips[a], strips[b]) > 30,
                     qPrintable(QStringLiteral("sets %1 and %2").arg(a + 1).arg(b + 1)));
}

void TestAssets::pictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    // Selects the pixel checks in pictures(): "any" gets only the format and size checks.
    QTest::addColumn<QString>("look"); // "opaque", "red", "grey", "any"

    QTest::newRow("logo") << "logo.png" << QSize(198, 37) << "opaque";
    QTest::newRow("splash") << "splash.png" << QSize(220, 101) << "opaque";
    for (const char *dir : {"up", "down", "left", "right"}) {
        QTest::addRow("arrow %s", dir)
            << QStringLiteral("arrow_%1.png").arg(QLatin1String(dir)) << QSize(18, 18) << "red";
        QTest::addRow("arrow %s, greyed", dir)
            << QStringLiteral("arrow_%1_off.png").arg(QLatin1String(dir)) << QSize(18, 18)
            << "grey";
    }
    QTest::newRow("restart") << "restart.png" << QSize(18, 18) << "red";
    QTest::newRow("minimize") << "minimize.png" << QSize(18, 18) << "red";
    QTest::newRow("cursor") << "cursor.png" << QSize(32, 32) << "any";
    QTest::newRow("options icon") << "options_icon.png" << QSize(32, 32) << "any";
    for (int s : {16, 32, 48, 64, 128, 256})
        QTest::addRow("program icon %d", s)
            << QStringLiteral("icons/wingruzon-%1.png").arg(s) << QSize(s, s) << "any";
}

void TestAssets::pictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, look);

    QByteArray format;
    const QImage img = loadImage(ResourcesDir + QLatin1Char('/') + name, &format);
    QCOMPARE(format, QByteArray("png"));
    QCOMPARE(img.size(), size);

    int opaque = 0, reddish = 0, colored = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Pixels less than half opaque count as background and stay out of the colour tallies,
            // so soft edges do not blur the verdict.
            if (c.alpha() < 128)
                continue;
            ++opaque;
            // Red must lead both other channels by more than 60: (200, 100, 90) counts, (200, 150,
            // 90) does not. The looser test below calls a pixel coloured when its channels spread
            // by more than 12, so (120, 125, 130) still passes as grey.
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 60)
                ++reddish;
            if (std::max({c.red(), c.green(), c.blue()}) -
                    std::min({c.red(), c.green(), c.blue()}) >
                12)
                ++colored;
        }
    const int all = img.width() * img.height();
    if (look == u"opaque") {
        QCOMPARE(opaque, all);
    } else if (look == u"red" || look == u"grey") {
        // Button pictures: a sign on a transparent ground.
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(img.pixelColor(17, 17).alpha(), 0);
        // For an 18x18 picture `all` is 324, so the sign must cover 41 to 242 pixels: neither
        // almost empty nor a filled square.
        QVERIFY2(opaque > all / 8 && opaque < all * 3 / 4, qPrintable(QString::number(opaque)));
        if (look == u"red")
            QVERIFY2(reddish > opaque / 2, qPrintable(QString::number(reddish)));
        else
            QCOMPARE(colored, 0);
    }
}

void TestAssets::cursorIsTwoColors()
{
    const QImage img = loadImage(ResourcesDir + QStringLiteral("/cursor.png"));
    int black = 0, white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = img.pixel(x, y);
            // Only full transparency is skipped; partly transparent pixels fail the next check, so
            // smoothed edges are not accepted in the cursor.
            if (qAlpha(p) == 0)
                continue;
            QCOMPARE(qAlpha(p), 255);
            if ((p & 0xffffff) == 0)
                ++black;
            else if ((p & 0xffffff) == 0xffffff)
                ++white;
            else
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2 is neither black nor white").arg(x).arg(y)));
        }
    // Both colours must be present in quantity, so that a blank or single-coloured picture does
    // not pass the per-pixel checks above.
    QVERIFY(black > 40 && white > 80);
    // The hot spot, (0, 0), is the fingertip: on the hand, not beside it.
    QCOMPARE(img.pixel(0, 0), qRgba(0, 0, 0, 255));
}

void TestAssets::resourceListComplete()
{
    // Every picture named in the resource list exists and loads, and every
    // picture in the folder is in the list.
    QFile qrc(ResourcesDir + QStringLiteral("/resources.qrc"));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&qrc);
    QStringList listed;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"file")
            listed << xml.readElementText();
    // Malformed XML also ends the loop above, so without this check a list cut short would pass
    // for a complete one.
    QVERIFY(!xml.hasError());
    for (const QString &f : std::as_const(listed))
        QVERIFY2(!loadImage(ResourcesDir + QLatin1Char('/') + f).isNull(), qPrintable(f));

    QStringList onDisk;
    QDir dir(ResourcesDir);
    for (const QString &f : dir.entryList({QStringLiteral("*.png")}, QDir::Files))
        onDisk << f;
    for (const QString &f : QDir(ResourcesDir + QStringLiteral("/icons"))
                                .entryList({QStringLiteral("*.png")}, QDir::Files))
        onDisk << QStringLiteral("icons/") + f;
    onDisk.sort();
    // Both lists are sorted because folder order and list order need not agree. Duplicates are
    // kept, so a picture listed twice fails the comparison too.
    listed.sort();
    QCOMPARE(listed, onDisk);
}

void TestAssets::tunes_data()
{
    // The name goes to the player as it stands; only the direct file read in tunes() resolves it
    // first.
    QTest::addColumn<QString>("name"); // as the game names it
    namespace files = wg::datafiles;
    QTest::newRow("title tune") << wg::tunes::titleFile();
    QTest::newRow("odd levels") << wg::tunes::levelFile(1);
    QTest::newRow("even levels") << wg::tunes::levelFile(2);
}

// Examines each tune twice: first as a parsed file, for length, channels and instruments, then as
// sound, by playing it through the game's player and measuring the first two seconds captured.
void TestAssets::tunes()
{
    QFETCH(QString, name);
    const QString path = wg::resolveDataPath(name);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const MidiSummary midi = readMidi(file.readAll());
    QVERIFY(midi.valid);
    QVERIFY2(midi.seconds >= 60 && midi.seconds <= 120, qPrintable(QString::number(midi.seconds)));
    QVERIFY(midi.noteChannels.contains(10)); // drums
    QVERIFY2(midi.noteChannels.size() >= 4, "melody, bass, chords and drums");
    QSet<int> instruments;
    // Drops the channel from the key, so an instrument used on two channels counts once: channel 2
    // with program 33 is stored as 545, and 545 & 0xff is 33.
    for (int p : midi.programs)
        instruments.insert(p & 0xff);
    QVERIFY(instruments.size() >= 3);
    QVERIFY(midi.notes > 300);

    // The game's own media player (FluidSynth) opens it and it sounds from
    // the start.
    wg::MediaPlayer player(m_audio);
    player.setFileName(name);
    // The player reports a failed open by throwing; catching it here puts its text into the test's
    // failure message.
    try {
        player.open();
    } catch (const wg::Failure &failure) {
        QFAIL(qPrintable(failure.text()));
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    QVERIFY(Mix_QuerySpec(&rate, &format, &channels) != 0);
    QCOMPARE(format, Uint16(AUDIO_S16SYS));
    {
        std::lock_guard<std::mutex> hold(captureLock);
        // The buffer is global and still holds the samples of the previous row's tune.
        captured.clear();
    }
    // Installed before play(), so that the opening of the tune is not missed; capture() itself
    // drops what is mixed before playback begins.
    Mix_SetPostMix(capture, &player);
    player.play();
    // Counted in samples over all channels: at 44100 Hz in stereo, two seconds are 44100 * 2 * 2 =
    // 176400.
    const size_t want = size_t(rate) * size_t(channels) * 2; // two seconds
    QElapsedTimer waited;
    waited.start();
    // Ends when enough is captured, when the tune stops or after 20 seconds, whichever is first;
    // the size check after the loop tells success from the other two. The lock is released before
    // each wait so that the audio thread can append.
    while (waited.elapsed() < 20000 && player.isPlaying()) {
        {
            std::lock_guard<std::mutex> hold(captureLock);
            if (captured.size() >= want)
                break;
        }
        QTest::qWait(5);
    }
    // The hook holds the address of the local player, so it must be removed before the player is
    // closed and goes out of scope.
    Mix_SetPostMix(nullptr, nullptr);
    player.close();

    std::lock_guard<std::mutex> hold(captureLock);
    QVERIFY(captured.size() >= want);
    int firstPeak = 0, peak = 0;
    double energy = 0;
    for (size_t i = 0; i < want; ++i) {
        const int v = std::abs(int(captured[i]));
        if (i < size_t(rate) * size_t(channels) / 5) // the first 0.2 s
            firstPeak = std::max(firstPeak, v);
        peak = std::max(peak, v);
        energy += double(captured[i]) * captured[i];
    }
    // Root mean square as a fraction of full scale: the limit of 0.01 is about 328 in sample
    // units. It catches a tune that has one loud click but is otherwise near silence.
    const double rms = std::sqrt(energy / want) / 32768.0;
    QVERIFY2(firstPeak > 1000, qPrintable(QString::number(firstPeak)));
    QVERIFY2(rms > 0.01, qPrintable(QString::number(rms)));
    // Samples at either end of the 16-bit range fail, since -32768 gives an absolute value of
    // 32768.
    QVERIFY2(peak < 32767, "clipped");
}

void TestAssets::sounds_data()
{
    QTest::addColumn<QString>("name");
    // An upper limit for each effect, exclusive; the lower limit of 0.03 seconds is common to all
    // and stands in sounds().
    QTest::addColumn<double>("maxSeconds");
    QTest::newRow("step") << "step.wav" << 0.12;
    QTest::newRow("push") << "box.wav" << 0.25;
    QTest::newRow("solved") << "done.wav" << 2.0;
}

void TestAssets::sounds()
{
    QFETCH(QString, name);
    QFETCH(double, maxSeconds);
    // The game names the folder ".//music//"; the file lives in Music.
    const QString path = DataDir + QStringLiteral("/Music/") + name;
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const WaveInfo w = readWave(file.readAll());
    QVERIFY(w.ok);
    QCOMPARE(w.format, 1); // PCM
    QCOMPARE(w.bits, 16);
    // Also keeps the divisor below from being zero.
    QVERIFY(w.channels == 1 || w.channels == 2);
    QVERIFY(w.rate >= 22050);
    // A frame is one 16-bit sample for each channel: 8820 bytes of mono make 4410 frames, which at
    // 44100 Hz last 0.1 seconds.
    const qsizetype frames = w.data.size() / (2 * w.channels);
    const double seconds = double(frames) / w.rate;
    QVERIFY2(seconds > 0.03 && seconds < maxSeconds, qPrintable(QString::number(seconds)));

    int peak = 0;
    // The bound i + 1 keeps a stray odd byte at the end from being read as half a sample.
    for (qsizetype i = 0; i + 1 < w.data.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(w.data.constData() + i))));
    // Audible, but well under full scale: the effects sit below the music.
    QVERIFY2(peak > 1000 && peak < 16384, qPrintable(QString::number(peak)));

    // SDL_mixer's wave loader, which the game's effects go through, on the
    // device the game opened.
    Mix_Chunk *chunk = Mix_LoadWAV(path.toLocal8Bit().constData());
    // Loading converts the sound to the open device's format, so this depends on the device opened
    // in initTestCase(). On failure the pointer is null and SDL_mixer's message explains why.
    QVERIFY2(chunk, Mix_GetError());
    Mix_FreeChunk(chunk);
}

void TestAssets::helpFile()
{
    QFile file(DataDir + QStringLiteral("/Help/Gruzbox.hlp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const wg::HelpDocument doc = wg::HelpDocument::fromXhtml(file.readAll());
    QVERIFY2(!doc.hasError(),
             qPrintable(QStringLiteral("line %1: %2").arg(doc.errorLine()).arg(doc.errorString())));
    QVERIFY(!doc.title().isEmpty());
    QVERIFY(!doc.introHtml().isEmpty());
    // A context must lead to a topic, and that topic must have keywords.
    for (int context : {10, 40, 50}) {
        const int t = doc.topicForContext(context);
        QVERIFY2(t >= 0, qPrintable(QString::number(context)));
        QVERIFY(!doc.topics()[t].keywords.isEmpty());
    }
    // Every link inside the file leads to a topic.
    for (const wg::HelpTopic &topic : doc.topics()) {
        qsizetype from = 0;
        while ((from = topic.html.indexOf(QStringLiteral("href=\"#"), from)) >= 0) {
            // Steps over the seven characters of the match, to just after the '#', so `id` runs up
            // to the closing quote: href="#rules" gives "rules". It also moves the next search
            // past this link, without which the loop would not end.
            from += 7;
            const QString id =
                topic.html.mid(from, topic.html.indexOf(QLatin1Char('"'), from) - from);
            QVERIFY2(doc.topicForId(id) >= 0, qPrintable(id));
        }
    }
    QVERIFY(doc.keywordIndex().size() >= 30);
}

void TestAssets::namesTheGameUses_data()
{
    namespace files = wg::datafiles;
    QTest::addColumn<QString>("name"); // as the program writes it
    // Rows come from the program's own tables and name functions, so a tile set or level added
    // there is tested without a change here.
    for (const QStringView set : wg::TileSets)
        QTest::addRow("tile strip %s", qPrintable(set.toString()))
            << files::tileStripFile(set.toString());
    QTest::newRow("title tune") << wg::tunes::titleFile();
    QTest::newRow("odd level tune") << wg::tunes::levelFile(1);
    QTest::newRow("even level tune") << wg::tunes::levelFile(2);
    QTest::newRow("step") << files::stepSound();
    QTest::newRow("push") << files::pushSound();
    QTest::newRow("solved") << files::solvedSound();
    QTest::newRow("help") << files::helpFile();
    for (int n = 1; n <= files::LevelCount; ++n)
        QTest::addRow("level %d", n) << files::levelFile(n);
}

void TestAssets::namesTheGameUses()
{
    // One Music folder serves both spellings; every name finds its file.
    QFETCH(QString, name);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(DataDir));
    const QString path = wg::resolveDataPath(name);
    // Restored before the check, because a failing QVERIFY2 returns from the function at once.
    QDir::setCurrent(before);
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
}

// Supplies main() with an application object, whose event loop QTest::qWait() runs while a tune is
// captured.
QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
