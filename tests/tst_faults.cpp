// The whole program in a player's folder with one file or folder missing or
// broken: what reaches the player, and that the game goes on.
//
// Every case runs the real window set in a copy of the shipped data, with a
// settings folder of its own, and answers every message box it provokes.

#include "application.h"
#include "audio.h"
#include "game.h"
#include "gamewindow.h"
#include "help.h"
#include "helpcontrols.h"
#include "inifile.h"
#include "modalwatch.h"
#include "optionswindow.h"
#include "programfixture.h"
#include "report.h"
#include "settings.h"
#include "tileset.h"
#include "titlewindow.h"
#include "windowset.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace program_fixture;

namespace {

const QString TitleTune = wg::tunes::titleFile();

// What the player saw in one stretch of play.
struct Seen {
    QStringList atStart; // reports while the windows were made and the title shown
    bool gameOpened = false;
    QStringList onOpen;  // reports while the game window opened
    bool moved = false;  // an arrow key moved the player
    QStringList onClose; // reports while the game window closed
    bool gameClosed = false;
    bool finished = false; // the level click returned
};

QStringList texts(const QList<SeenBox> &boxes, qsizetype from)
{
    QStringList out;
    for (qsizetype i = from; i < boxes.size(); ++i)
        out << boxes[i].text;
    return out;
}

// The text a report shows when `tune` cannot be opened here and now.
QString tuneReport(wg::AudioSystem &audio, const QString &tune)
{
    wg::MediaPlayer player(audio);
    player.setFileName(tune);
    try {
        player.open();
    } catch (const wg::Failure &failure) {
        return failure.text() + QLatin1Char('.');
    }
    return QStringLiteral("<opens>");
}

// A 24-bit bottom-up Windows bitmap of one color.
QByteArray bitmap(int width, int height, QRgb color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void missingData_data();
    void missingData();
    void levelVanishesBeforeRestart();
    void settingsRefusedAtStart_data();
    void settingsRefusedAtStart();
    void musicSwitchedOnWithoutTitleTune();
    void brokenTileStrip_data();
    void brokenTileStrip();
    void brokenLevelFile_data();
    void brokenLevelFile();
    void noAudioDevice();
    void missingAudioModule();
    void missingSoundFont();

private:
    QString data(const QString &relative) const { return m_work->filePath(relative); }
    QString iniPath() const { return m_config->filePath(wg::datafiles::settingsFile()); }
    wg::GameWindow &game() const { return m_windows->gameWindow(); }
    const wg::Puzzle &puzzle() const { return m_windows->game().puzzle(); }
    const wg::TileSet &tiles() const { return m_windows->tiles(); }
    // Starts the program, plays `level` (arrow keys, then Esc) and returns
    // what was seen; `inGame` runs while the level is open.
    Seen play(int level, const std::function<void()> &inGame = {});
    // Plays `level` in the program already started.
    Seen playLevel(int level, const std::function<void()> &inGame = {});

    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<QTemporaryDir> m_config;
    std::unique_ptr<ModalWatch> m_watch;
    // The suite's sound, on the build's module: made once, as the program
    // makes it, and kept for the run.
    wg::AudioSystem m_audio{QStringLiteral(WG_AUDIO_MODULE)};
    std::unique_ptr<wg::WindowSet> m_windows;
    QString m_oldDir;
    ModalGuard m_guard;
};

void TestFaults::initTestCase()
{
    wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
    wg::setHelpFile(wg::datafiles::helpFile());
    m_oldDir = QDir::currentPath();
}

void TestFaults::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid() && m_config->isValid());
    QVERIFY(copyTree(QStringLiteral(WG_DATA_DIR), m_work->path()));
    QVERIFY(QDir::setCurrent(m_work->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    m_watch = std::make_unique<ModalWatch>();
}

void TestFaults::cleanup()
{
    // Every box these cases bring up is a report: the application's own error box.
    for (const SeenBox &box : std::as_const(m_watch->seen)) {
        QCOMPARE(box.title, QStringLiteral("Win Gruzon"));
        QCOMPARE(box.icon, QMessageBox::Critical);
    }
    m_windows.reset();
    if (wg::helpViewer())
        wg::helpViewer()->close();
    m_watch.reset();
    QDir::setCurrent(m_oldDir);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_work.reset();
    m_config.reset();
}

Seen TestFaults::play(int level, const std::function<void()> &inGame)
{
    m_windows = startProgram(m_audio);
    QCoreApplication::processEvents();
    const QStringList atStart = texts(m_watch->seen, 0);
    Seen seen = playLevel(level, inGame);
    seen.atStart = atStart;
    return seen;
}

Seen TestFaults::playLevel(int level, const std::function<void()> &inGame)
{
    Seen seen;
    const qsizetype atClick = m_watch->seen.size();
    qsizetype mark = atClick;
    const QString caption = QStringLiteral(" Уровень %1").arg(level);
    // Acts once the level has started and the game window is the modal
    // window (a report during the start is modal above it). The window bears
    // the level's caption from its showing on, but its start runs only once
    // it is on screen: a look in between would play a level not yet loaded.
    bool started = false;
    QTimer poll;
    connect(&game(), &wg::GameWindow::levelStarting, &poll, [&] { started = true; });
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, &game(), [&] {
        if (!started || QApplication::activeModalWidget() != &game() ||
            game().windowTitle() != caption)
            return;
        // A report still being taken down: its exec() has not returned yet.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w))
                return;
        }
        poll.stop();
        seen.gameOpened = true;
        seen.onOpen = texts(m_watch->seen, mark);
        if (inGame)
            inGame();
        const wg::Puzzle before = puzzle();
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up}) {
            QTest::keyClick(&game(), key);
            seen.moved = seen.moved || puzzle().playerColumn != before.playerColumn ||
                         puzzle().playerRow != before.playerRow;
        }
        mark = m_watch->seen.size();
        QTest::keyClick(&game(), Qt::Key_Escape);
    });
    poll.start();

    bool finished = false;
    // The click on the level number: returns when the game window has closed,
    // or at once when the level's file is not there.
    wg::TitleWindow &title = m_windows->titleWindow();
    QTimer::singleShot(0, &title, [&] {
        title.showLevels();
        title.openLevel(level);
        finished = true;
    });
    seen.finished = QTest::qWaitFor([&] { return finished; }, 20000);
    if (seen.gameOpened) {
        seen.onClose = texts(m_watch->seen, mark);
        seen.gameClosed = !game().isVisible() && title.isVisible();
    } else {
        // A level that could not start: what was reported, and whether the
        // player is back at the chooser.
        seen.onOpen = texts(m_watch->seen, atClick);
        seen.gameClosed = !game().isVisible() && title.isVisible();
    }
    return seen;
}

void TestFaults::missingData_data()
{
    QTest::addColumn<QString>("removed"); // a file or folder of the data, relative
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("atStart");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QStringList>("onOpen");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<bool>("titleTuneFails"); // reported at start and at every close

    const QStringList none;
    const QString strip1 = QStringLiteral("Cannot open file .\\graphics\\Graphic1.bmp.");
    const QString levelTune = QStringLiteral("<level tune>");

    QTest::newRow("nothing missing")
        << "" << QByteArray() << 1 << none << true << none << true << false;
    QTest::newRow("the level chosen")
        << "Levels/St1.lev" << QByteArray() << 1 << none << false << none << false << false;
    QTest::newRow("another level still plays")
        << "Levels/St1.lev" << QByteArray() << 2 << none << true << none << true << false;
    QTest::newRow("tile strip 1") << "graphics/Graphic1.bmp" << QByteArray() << 1
                                  << QStringList{strip1} << true << none << true << false;
    QTest::newRow("tile strip 2, set 2 stored")
        << "graphics/Graphic2.bmp" << QByteArray("[Graphics]\nSet=2\n") << 1
        << QStringList{"Cannot open file .\\graphics\\Graphic2.bmp."} << true << none << true
        << false;
    QTest::newRow("tile strip 3, set 1 stored")
        << "graphics/Graphic3.bmp" << QByteArray() << 1 << none << true << none << true << false;
    QTest::newRow("title tune") << "Music/respect.mid" << QByteArray() << 1 << none << true << none
                                << true << true;
    QTest::newRow("title tune, music off")
        << "Music/respect.mid" << QByteArray("[Audio]\nMusic=0\n") << 1 << none << true << none
        << true << true;
    QTest::newRow("odd level tune") << "Music/waterloo.mid" << QByteArray() << 1 << none << true
                                    << QStringList{levelTune} << true << false;
    QTest::newRow("even level tune") << "Music/europe.mid" << QByteArray() << 2 << none << true
                                     << QStringList{levelTune} << true << false;
    QTest::newRow("level tune, music off")
        << "Music/waterloo.mid" << QByteArray("[Audio]\nMusic=0\n") << 1 << none << true << none
        << true << false;
    QTest::newRow("step sound") << "Music/step.wav" << QByteArray() << 1 << none << true << none
                                << true << false;
    QTest::newRow("push sound") << "Music/box.wav" << QByteArray() << 1 << none << true << none
                                << true << false;
    QTest::newRow("solved sound") << "Music/done.wav" << QByteArray() << 1 << none << true << none
                                  << true << false;
    QTest::newRow("help file") << "Help/Gruzbox.hlp" << QByteArray() << 1 << none << true << none
                               << true << false;
    QTest::newRow("folder Levels")
        << "Levels" << QByteArray() << 1 << none << false << none << false << false;
    QTest::newRow("folder graphics")
        << "graphics" << QByteArray() << 1 << QStringList{strip1} << true << none << true << false;
    QTest::newRow("folder Music") << "Music" << QByteArray() << 1 << none << true
                                  << QStringList{levelTune} << true << true;
    QTest::newRow("folder Music, music off")
        << "Music" << QByteArray("[Audio]\nMusic=0\n") << 1 << none << true << none << true << true;
    QTest::newRow("folder Help") << "Help" << QByteArray() << 1 << none << true << none << true
                                 << false;
}

void TestFaults::missingData()
{
    QFETCH(QString, removed);
    QFETCH(QByteArray, settings);
    QFETCH(int, level);
    QFETCH(QStringList, atStart);
    QFETCH(bool, opens);
    QFETCH(QStringList, onOpen);
    QFETCH(bool, moves);
    QFETCH(bool, titleTuneFails);

    if (!removed.isEmpty()) {
        const QFileInfo info(data(removed));
        QVERIFY(info.exists());
        QVERIFY(info.isDir() ? QDir(info.filePath()).removeRecursively()
                             : QFile::remove(info.filePath()));
    }
    if (!settings.isEmpty())
        writeFile(iniPath(), settings);

    const QString titleReport = tuneReport(m_audio, TitleTune);
    QCOMPARE(titleReport == QLatin1String("<opens>"), !titleTuneFails);
    if (titleTuneFails)
        atStart << titleReport;
    const QString levelReport =
        tuneReport(m_audio, level % 2 ? ".\\Music\\waterloo.mid" : ".\\Music\\europe.mid");
    onOpen.replaceInStrings(QStringLiteral("<level tune>"), levelReport);

    const Seen seen = play(level, [&] {
        // F1 opens the help window whether or not the file is there; a
        // missing file shows inside it, never as a report.
        QTest::keyClick(&game(), Qt::Key_F1);
        QVERIFY(wg::helpViewer() && wg::helpViewer()->isVisible());
        const bool helpThere = QFile::exists(data(QStringLiteral("Help/Gruzbox.hlp")));
        QCOMPARE(
            help_controls::pageText(*wg::helpViewer())
                .contains(QStringLiteral("Не удалось открыть файл справки «.\\Help\\Gruzbox.hlp»")),
            !helpThere);
        wg::helpViewer()->close();
    });

    QVERIFY(seen.finished);
    QCOMPARE(seen.atStart, atStart);
    QCOMPARE(seen.gameOpened, opens);
    QCOMPARE(seen.onOpen, onOpen);
    QCOMPARE(seen.moved, moves);
    if (opens) {
        // The window closes even when the title tune cannot be opened.
        QVERIFY(seen.gameClosed);
        QCOMPARE(seen.onClose, titleTuneFails ? QStringList{titleReport} : QStringList());
    }
    // A missing strip writes no set number back, and the images stay empty.
    const bool stripMissing = !atStart.filter(QStringLiteral(".bmp")).isEmpty();
    QCOMPARE(tiles().image(wg::Tile::Wall).isNull(), stripMissing);
    // Its report comes while the windows are made, before the title window shows.
    if (stripMissing)
        QCOMPARE(m_watch->seen.first().windowsShown, QStringList());
    if (settings.isEmpty())
        QCOMPARE(readFile(iniPath()),
                 stripMissing ? QByteArray("<none>") : QByteArray("[Graphics]\nSet=1\n"));
}

void TestFaults::levelVanishesBeforeRestart()
{
    QString restartReport;
    wg::Puzzle atRemoval, afterRestart;
    const Seen seen = play(1, [&] {
        QTest::keyClick(&game(), Qt::Key_Right);
        QTest::keyClick(&game(), Qt::Key_Down);
        atRemoval = puzzle();
        QVERIFY(QFile::remove(data(QStringLiteral("Levels/St1.lev"))));
        const qsizetype mark = m_watch->seen.size();
        QTest::keyClick(&game(), Qt::Key_F12);
        restartReport = texts(m_watch->seen, mark).join(QLatin1Char('|'));
        afterRestart = puzzle();
        // No other board is played under this level's caption: back to the chooser.
        QVERIFY(!game().isVisible());
    });
    QCOMPARE(restartReport, QStringLiteral("Cannot open file .\\Levels\\St1.lev."));
    // Nothing of the board changed, the player included.
    QCOMPARE(afterRestart.board, atRemoval.board);
    QCOMPARE(afterRestart.playerColumn, atRemoval.playerColumn);
    QCOMPARE(afterRestart.playerRow, atRemoval.playerRow);
    QVERIFY(seen.gameClosed);
    QCOMPARE(seen.onClose, QStringList());
}

void TestFaults::settingsRefusedAtStart_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("stored"); // the read-only file's text
    QTest::addColumn<QString>("set");       // the set whose tiles are cut
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<bool>("soundsOn");
    QTest::newRow("a directory in the file's place")
        << "directory" << QByteArray() << "1" << true << true;
    QTest::newRow("a read-only file with set 2")
        << "read-only" << QByteArray("[Graphics]\nSet=2\n") << "2" << true << true;
    // A switch stored as off is written back before the tiles are cut: its
    // refusal is reported once, and start-up goes on.
    QTest::newRow("a read-only file, set 3, music off")
        << "read-only" << QByteArray("[Graphics]\nSet=3\n[Audio]\nMusic=0\n") << "3" << false
        << true;
    QTest::newRow("a read-only file, set 2, music and sounds off")
        << "read-only" << QByteArray("[Graphics]\nSet=2\n[Audio]\nMusic=0\nSound=0\n") << "2"
        << false << false;
}

void TestFaults::settingsRefusedAtStart()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, stored);
    QFETCH(QString, set);
    QFETCH(bool, musicOn);
    QFETCH(bool, soundsOn);

    if (how == "directory") {
        QVERIFY(QDir(m_config->path()).mkdir(wg::datafiles::settingsFile()));
    } else {
        // No write bit for anybody: refused for root as well.
        writeFile(iniPath(), stored);
        QVERIFY(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    }
    const Seen seen = play(1);
    // One report, then the rest of start-up: the tiles are there, and the game plays.
    QCOMPARE(seen.atStart,
             QStringList{"Unable to write to " + wg::datafiles::settingsFile() + "."});
    // Reported while the windows are made, before the title window shows.
    QCOMPARE(m_watch->seen.first().windowsShown, QStringList());
    QCOMPARE(m_windows->settings().tileSet(), set);
    QCOMPARE(m_windows->settings().isMusicOn(), musicOn);
    QCOMPARE(m_windows->settings().areSoundsOn(), soundsOn);
    QCOMPARE(tiles().images(), wg::cutTiles(wg::readTileStrip(wg::datafiles::tileStripFile(set))));
    QVERIFY(seen.moved);
    QVERIFY(seen.gameClosed);
    QCOMPARE(seen.onOpen + seen.onClose, QStringList());
    if (!stored.isEmpty())
        QCOMPARE(readFile(iniPath()), stored);

    // A set chosen now is refused the same way, and shows for this run.
    const auto setItem = [this](int row) {
        return m_windows->optionsWindow().findChildren<QRadioButton *>().at(row);
    };
    const qsizetype mark = m_watch->seen.size();
    const int other = set == "1" ? 2 : 0;
    setItem(other)->click();
    QCOMPARE(texts(m_watch->seen, mark),
             QStringList{"Unable to write to " + wg::datafiles::settingsFile() + "."});
    QVERIFY(setItem(other)->isChecked());
    const QString chosen = wg::TileSets[size_t(other)].toString();
    QCOMPARE(m_windows->settings().tileSet(), chosen);
    QCOMPARE(tiles().images(),
             wg::cutTiles(wg::readTileStrip(wg::datafiles::tileStripFile(chosen))));
    if (!stored.isEmpty())
        QCOMPARE(readFile(iniPath()), stored);
}

void TestFaults::musicSwitchedOnWithoutTitleTune()
{
    // Music stored as off, and no title tune: checking "Музыка" reports the
    // failed open, the box stays checked, and the setting is not written.
    QVERIFY(QFile::remove(data(QStringLiteral("Music/respect.mid"))));
    writeFile(iniPath(), "[Audio]\nMusic=0\n");
    const QString titleReport = tuneReport(m_audio, TitleTune);
    m_windows = startProgram(m_audio);
    QCOMPARE(texts(m_watch->seen, 0), QStringList{titleReport});
    const QByteArray stored = readFile(iniPath());
    QVERIFY(stored.contains("Music=0"));

    auto *musicBox = m_windows->optionsWindow().findChild<QCheckBox *>();
    QVERIFY(musicBox && musicBox->text() == QStringLiteral("Музыка") && !musicBox->isChecked());
    musicBox->click();
    QCOMPARE(texts(m_watch->seen, 1), QStringList{titleReport});
    QVERIFY(musicBox->isChecked());
    QCOMPARE(readFile(iniPath()), stored);
    QVERIFY(!m_windows->music().isPlaying());
}

void TestFaults::brokenTileStrip_data()
{
    QTest::addColumn<QByteArray>("strip");
    QTest::addColumn<QString>("report");

    const QByteArray good = bitmap(100, 20, qRgb(1, 2, 3));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(100, 20, QImage::Format_RGB32).save(&buffer, "PNG");
    }
    QByteArray claimsHuge = good;
    qToLittleEndian<qint32>(30000, claimsHuge.data() + 18); // width
    qToLittleEndian<qint32>(30000, claimsHuge.data() + 22); // height

    QTest::newRow("empty") << QByteArray() << "Bitmap image is not valid";
    QTest::newRow("cut short in the header") << good.first(30) << "Stream read error";
    QTest::newRow("cut short in the pixels")
        << good.first(good.size() - 100) << "Stream read error";
    QTest::newRow("another image format") << png << "Bitmap image is not valid";
    QTest::newRow("text") << QByteArray("BMP? no.\n") << "Stream read error";
    QTest::newRow("1x1") << bitmap(1, 1, qRgb(1, 2, 3)) << "Bitmap image is not valid";
    QTest::newRow("99x20") << bitmap(99, 20, qRgb(1, 2, 3)) << "Bitmap image is not valid";
    QTest::newRow("100x19") << bitmap(100, 19, qRgb(1, 2, 3)) << "Bitmap image is not valid";
    QTest::newRow("header claims 30000x30000") << claimsHuge << "Stream read error";
    QTest::newRow("huge and whole: its top-left is used")
        << bitmap(4000, 2000, qRgb(1, 2, 3)) << "";
}

void TestFaults::brokenTileStrip()
{
    QFETCH(QByteArray, strip);
    QFETCH(QString, report);

    writeFile(data(QStringLiteral("graphics/Graphic3.bmp")), strip);
    m_windows = startProgram(m_audio);
    QCOMPARE(texts(m_watch->seen, 0), QStringList());
    const wg::TileImages before = tiles().images();
    QVERIFY(!before[0].isNull());
    const auto setItem = [this](int row) {
        return m_windows->optionsWindow().findChildren<QRadioButton *>().at(row);
    };

    // The player picks set 3 in the options window.
    setItem(2)->click();
    QCOMPARE(texts(m_watch->seen, 0),
             report.isEmpty() ? QStringList() : QStringList{report + QLatin1Char('.')});
    // Chosen and stored before the strip is read.
    QCOMPARE(m_windows->settings().tileSet(), QStringLiteral("3"));
    QCOMPARE(m_windows->settings().file().readString("Graphics", "Set", ""), QStringLiteral("3"));
    QVERIFY(setItem(2)->isChecked());
    if (report.isEmpty()) {
        QCOMPARE(tiles().image(wg::Tile::Wall).size(), QSize(20, 20));
        QCOMPARE(tiles().image(wg::Tile::Target).pixel(19, 19), qRgb(1, 2, 3));
    } else {
        for (int i = 0; i < wg::TileCount; ++i)
            QCOMPARE(tiles().images()[i], before[i]);
    }

    // Going back to a good set works at once.
    setItem(0)->click();
    QCOMPARE(tiles().images()[0], before[0]);
}

void TestFaults::brokenLevelFile_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("loads");

    const QByteArray noStart = "1111\r\n1221\r\n1111\r\n" + QByteArray(17, '\n');
    // A warehouse open to the board's edge with odd bytes around it: the
    // player is at the top-left corner and boxes sit on the right edge.
    const QByteArray open = "5" + QByteArray(28, '2') + "3\n" + "\x01" + QByteArray(28, '2') +
                            "3\n" + " \x7f" + QByteArray(27, '2') + "6\n" +
                            QByteArray("\xff\x80\n").repeated(17);
    const QByteArray tenMegabytes = QByteArray("5") + QByteArray(10 * 1024 * 1024, '2');
    const QByteArray nulFirstRow = QByteArray("52\0"
                                              "2222\n",
                                              8) +
                                   QByteArray(25, '\n');

    QTest::newRow("0 bytes") << QByteArray() << "List index out of bounds" << false;
    QTest::newRow("10 MB on one line") << tenMegabytes << "List index out of bounds" << false;
    QTest::newRow("10 MB of lines") << QByteArray("5222\n").repeated(2 * 1024 * 1024) << "" << true;
    QTest::newRow("no '5'") << noStart
                            << QStringLiteral("В файле уровня .\\Levels\\St1.lev нет начальной "
                                              "позиции игрока")
                            << false;
    QTest::newRow("NUL in its first row") << nulFirstRow << "List index out of bounds" << false;
    QTest::newRow("CR line breaks only")
        << QByteArray("1111\r1521\r1341\r1111\r").append(16, '\r') << "" << true;
    QTest::newRow("odd codes around an open warehouse") << open << "" << true;
}

void TestFaults::brokenLevelFile()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, report);
    QFETCH(bool, loads);

    // Level 2 is played first, so a refused level 1 must leave its board.
    m_windows = startProgram(m_audio);
    wg::Puzzle level2;
    QVERIFY(playLevel(2, [&] { level2 = puzzle(); }).gameClosed);

    writeFile(data(QStringLiteral("Levels/St1.lev")), text);
    wg::Puzzle shown;
    bool stayedOnBoard = true;
    const Seen seen = playLevel(1, [&] {
        shown = puzzle();
        // Every direction, many times: at the edge of an open warehouse too
        // the player never leaves the board.
        for (int i = 0; i < 40; ++i) {
            for (Qt::Key key :
                 {Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right})
                QTest::keyClick(&game(), key);
            stayedOnBoard = stayedOnBoard && wg::onBoard(puzzle().playerColumn, puzzle().playerRow);
        }
    });
    QVERIFY(seen.gameClosed);
    QVERIFY(stayedOnBoard);
    QCOMPARE(seen.onOpen,
             report.isEmpty() ? QStringList() : QStringList{report + QLatin1Char('.')});
    QCOMPARE(seen.onClose, QStringList());
    // A level that cannot load is never played: the report, then the chooser,
    // with level 2's board left as it was.
    QCOMPARE(seen.gameOpened, loads);
    if (loads) {
        QVERIFY(shown.board != level2.board);
    } else {
        QCOMPARE(puzzle().board, level2.board);
        QCOMPARE(puzzle().playerColumn, level2.playerColumn);
        QCOMPARE(puzzle().playerRow, level2.playerRow);
    }
}

// Runs as its own test with SDL_AUDIODRIVER naming no driver: the device is
// opened once per process.
void TestFaults::noAudioDevice()
{
    if (qgetenv("WG_FAULTS_NO_AUDIO") != "1")
        QSKIP("run by the test tst_faults_no_audio");

    const QString deviceReport = tuneReport(m_audio, TitleTune);
    QVERIFY(!m_audio.deviceError().isEmpty());
    QCOMPARE(deviceReport, m_audio.deviceError() + QLatin1Char('.'));

    // Music on: the title tune fails at start, the level tune when a level
    // opens, and the level is played in silence.
    Seen seen = play(1);
    QCOMPARE(seen.atStart, QStringList{deviceReport});
    QCOMPARE(seen.onOpen, QStringList{deviceReport});
    QCOMPARE(seen.moved, true);
    QVERIFY(seen.gameClosed);
    QCOMPARE(seen.onClose, QStringList{deviceReport});
    cleanup();
    init();

    // Music off: only the title tune is opened, the level plays in silence.
    writeFile(iniPath(), "[Audio]\nMusic=0\n");
    seen = play(1);
    QCOMPARE(seen.atStart, QStringList{deviceReport});
    QCOMPARE(seen.onOpen, QStringList());
    QCOMPARE(seen.moved, true);
    QCOMPARE(seen.onClose, QStringList{deviceReport});
}

// The game's audio module not where the game looks for it: a game in silence
// with the loader's text reported wherever a tune is opened, as for a missing
// device.
void TestFaults::missingAudioModule()
{
    const QString module = data(QStringLiteral("wingruzon-audio.so"));
    QVERIFY(!QFile::exists(module));
    wg::AudioSystem audio(module);
    const QString moduleReport = tuneReport(audio, TitleTune);
    QVERIFY2(moduleReport.contains(module), qPrintable(moduleReport));

    m_windows = startProgram(audio);
    QCoreApplication::processEvents();
    QCOMPARE(texts(m_watch->seen, 0), QStringList{moduleReport});
    const Seen seen = playLevel(1);
    QCOMPARE(seen.onOpen, QStringList{moduleReport});
    QCOMPARE(seen.moved, true);
    QVERIFY(seen.gameClosed);
    QCOMPARE(seen.onClose, QStringList{moduleReport});
    m_windows.reset(); // its players end before their audio system
}

// Runs as its own test with SDL_SOUNDFONTS naming a file that is not there.
void TestFaults::missingSoundFont()
{
    if (qgetenv("WG_FAULTS_NO_SOUNDFONT") != "1")
        QSKIP("run by the test tst_faults_no_soundfont");

    const QString fontReport = tuneReport(m_audio, TitleTune);
    QVERIFY2(fontReport.contains(QLatin1String("soundfont")), qPrintable(fontReport));

    writeFile(iniPath(), "[Audio]\nMusic=0\n");
    const Seen seen = play(1);
    QCOMPARE(seen.atStart, QStringList{fontReport});
    QCOMPARE(seen.onOpen, QStringList());
    QCOMPARE(seen.moved, true);
    QCOMPARE(seen.onClose, QStringList{fontReport});
}

int main(int argc, char **argv)
{
    wg::Application app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
