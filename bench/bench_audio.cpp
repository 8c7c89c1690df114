// How long a tune takes to open: the title and game windows open one at
// every level start and every return to the title. The first open also loads
// the audio module, opens the device and loads the soundfont; the later ones
// only read the tune, whatever its length.

#include "audio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray be32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// `notes` piano notes of a quarter beat each, at 480 ticks a beat.
QByteArray midiTune(int notes)
{
    QByteArray track("\x00\xC0\x00", 3);
    for (int i = 0; i < notes; ++i) {
        const char key = char(48 + (i * 7) % 36);
        track += QByteArray("\x00\x90", 2) + key + char(90);
        track += char(120) + QByteArray("\x80", 1) + key + char(0);
    }
    track += QByteArray("\x00\xFF\x2F\x00", 4);
    return "MThd" + be32(6) + QByteArray("\x00\x00\x00\x01\x01\xE0", 6) + "MTrk" +
           be32(quint32(track.size())) + track;
}

} // namespace

class BenchAudio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void openTune_data();
    void openTune();
    void openAndPlayTune_data() { openTune_data(); }
    void openAndPlayTune();

private:
    wg::AudioSystem m_audio{QStringLiteral(WG_AUDIO_MODULE)};
    QTemporaryDir m_dir;
    QString m_oldDir;
};

void BenchAudio::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_oldDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QDir().mkdir("Music");
    for (auto [name, notes] : {std::pair{"short", 8}, std::pair{"long", 1500}}) {
        QFile file(QStringLiteral("Music/%1.mid").arg(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(midiTune(notes));
    }

    // The first open also loads the module, opens the audio device and loads
    // the soundfont; timed apart from the rest.
    wg::MediaPlayer player(m_audio);
    player.setFileName(".\\Music\\short.mid");
    QElapsedTimer timer;
    timer.start();
    player.open();
    qInfo("first open, audio device and soundfont included: %.2f ms", timer.nsecsElapsed() / 1e6);
}

void BenchAudio::cleanupTestCase()
{
    QDir::setCurrent(m_oldDir);
}

void BenchAudio::openTune_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("8 notes") << ".\\Music\\short.mid";
    QTest::newRow("1500 notes, about 3 minutes") << ".\\Music\\long.mid";
}

void BenchAudio::openTune()
{
    QFETCH(QString, name);
    wg::MediaPlayer player(m_audio);
    player.setFileName(name);
    QBENCHMARK
    {
        player.open();
    }
    player.close();
}

// What a level start asks of the music: the level tune opened and started.
void BenchAudio::openAndPlayTune()
{
    QFETCH(QString, name);
    wg::MediaPlayer player(m_audio);
    player.setFileName(name);
    QBENCHMARK
    {
        player.open();
        player.play();
    }
    QVERIFY(player.isPlaying());
    player.close();
}

QTEST_GUILESS_MAIN(BenchAudio)
#include "bench_audio.moc"
