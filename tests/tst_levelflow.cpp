// The flow of a level without a window: what its start, its moves, its solve
// and its return tell the stage, in order, and what a failure skips.

#include "failure.h"
#include "fixtures.h"
#include "game.h"
#include "levelflow.h"
#include "tunes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Everything the flow tells the stage, one line each; a tune named in
// `failingTunes` fails to open with the text "No MIDI".
class RecordingStage : public wg::LevelStage {
public:
    // Lines stand in call order, so comparing the whole list checks the order of calls too. Tests
    // clear it just before the call under study.
    QStringList log;
    QStringList failingTunes;

    void hideTitle() override { log << "hide title"; }
    void showTitle() override { log << "show title"; }
    void startClock() override { log << "start clock"; }
    void stopClock() override { log << "stop clock"; }
    // No space is added here: the caption itself begins with one, which is why the expected lines
    // read "caption Уровень 1".
    void showCaption(const QString &caption) override { log << "caption" + caption; }
    void showMoveCount(int count) override { log << QStringLiteral("count %1").arg(count); }
    void redrawCell(int c, int r) override { log << QStringLiteral("cell %1,%2").arg(c).arg(r); }
    void playLevelTune(const QString &tuneFile) override { tune(tuneFile); }
    void playTitleTune() override { tune(QStringLiteral("title")); }
    void playMoveSound(const wg::MoveOutcome &outcome) override
    {
        // Every result but Stepped counts as a push, so the push that solves the level is logged
        // as "push sound" as well.
        log << (outcome.result == wg::MoveResult::Stepped ? "step sound" : "push sound");
    }
    void playSolved() override { log << "solved sound"; }
    void showSolvedNotice() override { log << "notice"; }
    void beep() override { log << "beep"; }
    void closeLevel() override { log << "close"; }
    void report(const QString &failureText) override { log << "report " + failureText; }

private:
    // The line is logged before the throw, so a tune that fails still leaves its attempt in the
    // log, ahead of the flow's "report No MIDI".
    void tune(const QString &name)
    {
        log << "tune " + name;
        if (failingTunes.contains(name))
            throw wg::Failure(QStringLiteral("No MIDI"));
    }
};

// The log with every run of redrawn cells longer than three written as their
// number: a level's load redraws all 600.
QStringList withLoadsCounted(const QStringList &log)
{
    QStringList out;
    // The index moves only in the body. From each position the run of cell lines is measured: 600
    // become "600 cells" and the index jumps past them. A run of three is copied one line at a
    // time, measured again as two and then one.
    for (qsizetype i = 0; i < log.size();) {
        qsizetype end = i;
        while (end < log.size() && log[end].startsWith(QLatin1String("cell ")))
            ++end;
        if (end - i > 3) {
            out << QStringLiteral("%1 cells").arg(end - i);
            i = end;
        } else {
            // Also taken when the run is empty, that is, at a line of another kind; the increment
            // keeps the loop moving.
            out << log[i++];
        }
    }
    return out;
}

// Level 1: a floor, the player, a box, a floor and a target:
//   1111111
//   1253241
//   1111111
// Level 2 is the same. Level 3 has no file, level 4 no player start.
const QString Level = QStringLiteral("1111111|1253241|1111111");

} // namespace

class TestLevelFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void start_data();
    void start();
    void restartBeepsAndStartsAfresh();
    void move_data();
    void move();
    void leave_data();
    void leave();

private:
    void write(const QString &name, const QByteArray &text);

    QTemporaryDir m_dir;
    // The time the game's clock reads, in milliseconds. Tests assign to it to make time pass.
    qint64 m_now = 0;
    std::unique_ptr<wg::Game> m_game;
    std::unique_ptr<RecordingStage> m_stage;
    // Declared after the game and the stage it works on, so it is destroyed before them.
    std::unique_ptr<wg::LevelFlow> m_flow;
};

void TestLevelFlow::write(const QString &name, const QByteArray &text)
{
    QFile file(m_dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

void TestLevelFlow::initTestCase()
{
    // The folder must exist before the writes, because opening a QFile does not create missing
    // folders.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("Levels")));
    write(QStringLiteral("Levels/St1.lev"), fixture::levelText(Level));
    write(QStringLiteral("Levels/St2.lev"), fixture::levelText(Level));
    // A single floor cell inside walls: the file opens, but without a code 5 the load finds no
    // player.
    write(QStringLiteral("Levels/St4.lev"), fixture::levelText(QStringLiteral("111|121|111")));
    // The flow names its level files relative to the working directory, as in .\Levels\St3.lev, so
    // they are found only from here.
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

// Qt Test runs this before each data row too, so no row sees another's moves, log or failing
// tunes.
void TestLevelFlow::init()
{
    m_game = std::make_unique<wg::Game>();
    m_now = 5'000;
    // The lambda reads the member at each call, so a later assignment changes the time without
    // setting the clock again.
    m_game->setClock([this] { return m_now; });
    m_stage = std::make_unique<RecordingStage>();
    m_flow = std::make_unique<wg::LevelFlow>(*m_game, *m_stage);
}

void TestLevelFlow::start_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("tuneFails");
    QTest::addColumn<QStringList>("expected");
    // Shared by every row, failures included: these steps come before the tune and the level file,
    // the two things that can fail.
    const QStringList opening{"hide title", "start clock", "count 0"};
    const QString odd = QStringLiteral("tune .\\Music\\waterloo.mid");
    QTest::newRow("odd level") << 1 << false
                               << opening + QStringList{"caption Уровень 1", odd, "600 cells"};
    QTest::newRow("even level") << 2 << false
                                << opening + QStringList{"caption Уровень 2",
                                                         "tune .\\Music\\europe.mid", "600 cells"};
    QTest::newRow("tune fails: reported, the level still loads")
        << 1 << true
        << opening + QStringList{"caption Уровень 1", odd, "report No MIDI", "600 cells"};
    // The tune comes before the load, so its line is expected although no level follows; no cell
    // is redrawn.
    QTest::newRow("no level file: reported, the window closes")
        << 3 << false
        << opening + QStringList{"caption Уровень 3", odd,
                                 "report Cannot open file .\\Levels\\St3.lev", "close"};
    QTest::newRow("no player start: reported, the window closes")
        << 4 << false
        << opening + QStringList{"caption Уровень 4", "tune .\\Music\\europe.mid",
                                 "report В файле уровня .\\Levels\\St4.lev нет начальной "
                                 "позиции игрока",
                                 "close"};
    // A failed tune does not stop the load from being tried, so there are two reports, in the
    // order of the attempts, and one close.
    QTest::newRow("both fail") << 3 << true
                               << opening +
                                      QStringList{"caption Уровень 3", odd, "report No MIDI",
                                                  "report Cannot open file .\\Levels\\St3.lev",
                                                  "close"};
}

void TestLevelFlow::start()
{
    QFETCH(int, level);
    QFETCH(bool, tuneFails);
    QFETCH(QStringList, expected);
    if (tuneFails)
        m_stage->failingTunes << wg::tunes::levelFile(level);
    m_game->chooseLevel(level);
    // Moved on from the 5,000 set in init(): a clock still counting from there would give 85,000
    // instead of 0.
    m_now = 90'000;
    m_flow->start();
    QCOMPARE(withLoadsCounted(m_stage->log), expected);
    QCOMPARE(m_game->elapsedMs(), 0); // the clock counts from this start
    QCOMPARE(m_game->moveCount(), 0);
}

void TestLevelFlow::restartBeepsAndStartsAfresh()
{
    m_game->chooseLevel(1);
    m_flow->start();
    m_flow->move(wg::DirLeft);
    m_flow->move(wg::DirRight);
    // Drops the lines of the first start and the two steps, so the comparison begins at the beep.
    m_stage->log.clear();
    m_flow->restart();
    QCOMPARE(withLoadsCounted(m_stage->log),
             (QStringList{"beep", "hide title", "start clock", "count 0", "caption Уровень 1",
                          "tune .\\Music\\waterloo.mid", "600 cells"}));
    QCOMPARE(m_game->moveCount(), 0);
    QCOMPARE(fixture::picture(m_game->puzzle(), Level), Level); // the moves are undone
}

void TestLevelFlow::move_data()
{
    QTest::addColumn<QString>("before"); // moves made first, as letters of a move string
    QTest::addColumn<char>("last");      // the move whose telling is compared
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("into a wall: nothing") << "" << 'u' << QStringList();
    // The player goes from column 2 to column 1. The cell left is redrawn before the count, the
    // cell entered after it.
    QTest::newRow("step") << "" << 'l'
                          << QStringList{"cell 2,1", "count 1", "cell 1,1", "step sound"};
    QTest::newRow("step back") << "l" << 'r'
                               << QStringList{"cell 1,1", "count 2", "cell 2,1", "step sound"};
    // The player goes from column 2 to 3 and the box from 3 to 4, so three cells change, all
    // redrawn before the count.
    QTest::newRow("push") << "" << 'r'
                          << QStringList{"cell 2,1", "cell 3,1", "cell 4,1", "count 1",
                                         "push sound"};
    // The first push leaves the box in column 4; the second takes it to the target in column 5.
    // The usual lines of a push come first, then the ending.
    QTest::newRow("push that solves")
        << "r" << 'r'
        << QStringList{"cell 3,1",   "cell 4,1",     "cell 5,1", "count 2", "push sound",
                       "stop clock", "solved sound", "notice",   "close"};
    // The two pushes before have solved the level, with the box in column 5 against the wall in
    // column 6. A third is refused and tells the stage nothing.
    QTest::newRow("box against the wall: nothing") << "rr" << 'r' << QStringList();
}

void TestLevelFlow::move()
{
    QFETCH(QString, before);
    QFETCH(char, last);
    QFETCH(QStringList, expected);
    m_game->chooseLevel(1);
    m_flow->start();
    // Takes move letters only, since the index is used unchecked. Lower case serves for pushes
    // too: the board decides whether a move steps or pushes.
    const auto direction = [](char letter) {
        return wg::Directions[std::size_t(wg::moveLetterIndex(letter))];
    };
    for (const QChar letter : before)
        m_flow->move(direction(letter.toLatin1()));
    const int counted = m_game->moveCount();
    m_stage->log.clear();
    m_flow->move(direction(last));
    QCOMPARE(m_stage->log, expected);
    // An empty expectation means a refused move, which must not count. The solving push goes from
    // 1 to 2; after "rr" the count stays 2.
    QCOMPARE(m_game->moveCount(), counted + (expected.isEmpty() ? 0 : 1));
}

void TestLevelFlow::leave_data()
{
    QTest::addColumn<bool>("tuneFails");
    QTest::addColumn<QStringList>("expected");
    // The title is shown and the count reset before the tune is tried, so a failing tune cannot
    // hold them up.
    QTest::newRow("title tune") << false << QStringList{"show title", "count 0", "tune title"};
    QTest::newRow("title tune fails: reported after the title shows")
        << true << QStringList{"show title", "count 0", "tune title", "report No MIDI"};
}

void TestLevelFlow::leave()
{
    QFETCH(bool, tuneFails);
    QFETCH(QStringList, expected);
    if (tuneFails)
        m_stage->failingTunes << QStringLiteral("title");
    m_game->chooseLevel(1);
    m_flow->start();
    // One step brings the count to 1, so the "count 0" expected from leaving differs from the last
    // count shown.
    m_flow->move(wg::DirLeft);
    m_stage->log.clear();
    m_flow->leave();
    QCOMPARE(m_stage->log, expected);
    QCOMPARE(m_game->levelNumber(), 1); // the chooser's choice stays
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestLevelFlow)
#include "tst_levelflow.moc"
