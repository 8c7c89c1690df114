// The game's Windows-style data file names, resolved on a case-sensitive
// file system.

#include "datafiles.h"
#include "datapath.h"
#include "tunes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks that wg::resolveDataPath() turns Windows-style names into paths of real files, and that
// the functions supplying the game's names keep their exact spelling. resolve() builds a small
// folder tree in a temporary directory and makes it the working directory for the call, while
// gameFileNames() just compares strings. Each of the two runs once for every row of its _data()
// partner.
class TestDataPath : public QObject {
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void gameFileNames_data();
    void gameFileNames();
};

void TestDataPath::resolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the working directory

    QTest::newRow("backslashes") << ".\\Levels\\St5.lev"
                                 << "Levels/St5.lev";
    QTest::newRow("doubled slashes, lower case folder") << ".//music//step.wav"
                                                        << "Music/step.wav";
    QTest::newRow("backslash music folder") << ".\\Music\\respect.mid"
                                            << "Music/respect.mid";
    QTest::newRow("file case differs") << ".\\Music\\STEP.WAV"
                                       << "Music/step.wav";
    // Both graphics and GRAPHICS exist, but the file is only in the first, so picking a folder
    // without regard to case could miss it.
    QTest::newRow("exact case wins") << ".\\graphics\\Graphic1.bmp"
                                     << "graphics/Graphic1.bmp";
    // Without a match the name is still converted: the separators change and the leading dot part
    // goes, but the spelling stays.
    QTest::newRow("missing file kept as written") << ".\\Levels\\St99.lev"
                                                  << "Levels/St99.lev";
    QTest::newRow("missing folder kept as written") << ".\\Help\\Gruzbox.hlp"
                                                    << "Help/Gruzbox.hlp";
    QTest::newRow("plain name") << wg::datafiles::settingsFile() << wg::datafiles::settingsFile();
}

void TestDataPath::resolve()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QDir d(dir.path());
    d.mkdir("Levels");
    d.mkdir("Music");
    d.mkdir("graphics");
    d.mkdir("GRAPHICS");
    // The files stay empty, since only their names matter to the lookup.
    for (const char *file :
         {"Levels/St5.lev", "Music/step.wav", "Music/respect.mid", "graphics/Graphic1.bmp"}) {
        QFile f(d.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    // The names are relative, so the temporary folder must be current during the call. The old
    // directory comes back before QCOMPARE, which returns from the function on a mismatch and
    // would otherwise leave later rows in a deleted folder.
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString resolved = wg::resolveDataPath(name);
    QDir::setCurrent(old);
    // The expected path is absolute, with symbolic links in the temporary folder's own path
    // resolved first.
    QCOMPARE(resolved, QDir(QFileInfo(dir.path()).canonicalFilePath()).filePath(expected));
}

// The one list of names the game reads by, spelt the way the game always has.
void TestDataPath::gameFileNames_data()
{
    namespace files = wg::datafiles;
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("level 5") << files::levelFile(5) << ".\\Levels\\St5.lev";
    QTest::newRow("level 28") << files::levelFile(28) << ".\\Levels\\St28.lev";
    QTest::newRow("tile strip 2") << files::tileStripFile("2") << ".\\graphics\\Graphic2.bmp";
    QTest::newRow("tile strip, empty set")
        << files::tileStripFile("") << ".\\graphics\\Graphic.bmp";
    QTest::newRow("title tune") << wg::tunes::titleFile() << ".\\Music\\respect.mid";
    // Levels 12 and 13 stand for the even and odd levels, which have different tunes.
    QTest::newRow("level 12's tune") << wg::tunes::levelFile(12) << ".\\Music\\europe.mid";
    QTest::newRow("level 13's tune") << wg::tunes::levelFile(13) << ".\\Music\\waterloo.mid";
    QTest::newRow("step") << files::stepSound() << ".//music//step.wav";
    QTest::newRow("push") << files::pushSound() << ".//music//box.wav";
    QTest::newRow("solved") << files::solvedSound() << ".//music//done.wav";
    QTest::newRow("help") << files::helpFile() << ".\\Help\\Gruzbox.hlp";
    QTest::newRow("settings") << files::settingsFile() << "Gruzbox.ini";
}

void TestDataPath::gameFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(name, expected);
}

QTEST_APPLESS_MAIN(TestDataPath)
#include "tst_datapath.moc"
