// The 28 shipped levels: their files, their stored solutions replayed by the
// game's own move rule, the difficulty curve and the rules that keep them
// compact and full of interplay, measured by the level tool's rating code.

#include "datafiles.h"
#include "fixtures.h"
#include "levelfile.h"
#include "moves.h"
#include "rating.h"
#include "solver.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <map>
#include <set>

namespace {

using wg::datafiles::LevelCount;

QString levelsDir()
{
    return QStringLiteral(WG_DATA_DIR "/Levels");
}

QString levelPath(int n)
{
    return QDir(levelsDir()).filePath(wg::datafiles::levelFileBaseName(n));
}

int pushCount(const QByteArray &lurd)
{
    return int(
        std::count_if(lurd.begin(), lurd.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }));
}

} // namespace

class TestLevels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void file_data() { levels(); }
    void file();
    void replay_data() { levels(); }
    void replay();
    void rated_data() { levels(); }
    void rated();
    void curve();
    void allDifferent();
    void targetsSpread();
    void boardUsed();
    void openSquare_data();
    void openSquare();
    void boxChanges_data();
    void boxChanges();
    void targetGroups_data();
    void targetGroups();
    void walkableSpan();
    void outline();
    void outlineNotches_data();
    void outlineNotches();

private:
    static void levels();
    std::map<int, std::string> m_solutions;
};

void TestLevels::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(WG_DATA_DIR)));
    QFile file(QDir(levelsDir()).filePath(wg::levels::SolutionsFile));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_solutions = wg::levels::parseSolutions(file.readAll());
    QCOMPARE(int(m_solutions.size()), LevelCount);
}

void TestLevels::levels()
{
    QTest::addColumn<int>("n");
    for (int n = 1; n <= LevelCount; ++n)
        QTest::addRow("St%d", n) << n;
}

void TestLevels::file()
{
    QFETCH(int, n);
    QFile file(levelPath(n));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();

    // 20 lines of 30 cells, each ending in CR LF, and nothing else.
    QCOMPARE(text.size(), wg::BoardRows * (wg::BoardCols + 2));
    for (int r = 0; r < wg::BoardRows; ++r)
        QCOMPARE(text.mid(r * (wg::BoardCols + 2) + wg::BoardCols, 2), QByteArray("\r\n"));

    const std::vector<wg::solver::Problem> problems = wg::solver::checkLevelText(text);
    for (const auto &p : problems)
        qWarning("row %d, column %d: %s", p.row + 1, p.col + 1, qPrintable(p.text));
    QVERIFY(problems.empty());

    // Roughly centred: the margins on either side differ by at most one cell.
    int left = wg::BoardCols, right = 0, top = wg::BoardRows, bottom = 0;
    for (int i = 0; i < wg::BoardCols * wg::BoardRows; ++i) {
        const char code = text[(i / wg::BoardCols) * (wg::BoardCols + 2) + i % wg::BoardCols];
        if (code != ' ') {
            left = std::min(left, i % wg::BoardCols);
            right = std::max(right, i % wg::BoardCols);
            top = std::min(top, i / wg::BoardCols);
            bottom = std::max(bottom, i / wg::BoardCols);
        }
    }
    QVERIFY(std::abs(left - (wg::BoardCols - 1 - right)) <= 1);
    QVERIFY(std::abs(top - (wg::BoardRows - 1 - bottom)) <= 1);
}

void TestLevels::replay()
{
    QFETCH(int, n);
    const QByteArray lurd = QByteArray::fromStdString(m_solutions[n]);
    QVERIFY(!lurd.isEmpty());

    // Loaded the way the game window loads it, by name from the working directory.
    wg::Puzzle puzzle;
    wg::loadLevel(puzzle, n);
    for (qsizetype i = 0; i < lurd.size(); ++i) {
        const char ch = lurd[i];
        const int index = wg::moveLetterIndex(ch);
        QVERIFY2(index >= 0, qPrintable(QStringLiteral("letter %1").arg(i + 1)));
        const wg::Direction direction = wg::Directions[index];
        const wg::MoveResult got = wg::tryMove(puzzle, direction).result;
        const bool last = i == lurd.size() - 1;
        wg::MoveResult expected = wg::MoveResult::Stepped;
        if (ch >= 'A' && ch <= 'Z')
            expected = last ? wg::MoveResult::Solved : wg::MoveResult::Pushed;
        QVERIFY2(got == expected, qPrintable(QStringLiteral("move %1 '%2' gave %3")
                                                 .arg(i + 1)
                                                 .arg(QLatin1Char(ch))
                                                 .arg(int(got))));
    }
}

void TestLevels::rated()
{
    QFETCH(int, n);
    wg::Puzzle puzzle;
    wg::loadLevel(puzzle, n);
    wg::solver::Limits limits;
    limits.maxSeconds = 60;
    const wg::levels::Rating r = wg::levels::rate(puzzle, m_solutions[n], limits);
    QCOMPARE(r.search.verdict, wg::solver::Verdict::Solved);
    QVERIFY(r.stored);
    QCOMPARE(pushCount(QByteArray::fromStdString(m_solutions[n])), r.search.pushes);

    // Rooms, corridors and doors, not halls.
    if (n >= 4)
        QVERIFY2(r.largestSquare < 4, qPrintable(QStringLiteral("%1x%1").arg(r.largestSquare)));
    if (n >= 6)
        QVERIFY2(r.walkable <= 10 * r.boxes,
                 qPrintable(QStringLiteral("%1 cells, %2 boxes").arg(r.walkable).arg(r.boxes)));
    // The boxes interplay: the solution keeps turning to another box.
    if (n >= 11)
        QVERIFY2(r.boxChanges >= 2 * r.boxes,
                 qPrintable(QStringLiteral("%1 changes, %2 boxes").arg(r.boxChanges).arg(r.boxes)));
    // The later levels are solved, not walked: at most 4.5 moves a push;
    // and from level 21 on the search is no small one.
    if (n >= 16)
        QVERIFY2(
            2 * r.solution.size() <= 9 * size_t(r.search.pushes),
            qPrintable(
                QStringLiteral("%1 moves, %2 pushes").arg(r.solution.size()).arg(r.search.pushes)));
    if (n >= 21)
        QVERIFY2(r.search.states >= 5000,
                 qPrintable(QStringLiteral("%1 states").arg(r.search.states)));
}

void TestLevels::curve()
{
    std::vector<int> boxes, pushes;
    for (int n = 1; n <= LevelCount; ++n) {
        wg::Puzzle puzzle;
        wg::loadLevel(puzzle, n);
        boxes.push_back(wg::levels::boxCount(puzzle.board));
        pushes.push_back(pushCount(QByteArray::fromStdString(m_solutions[n])));
    }
    // The first three teach: one push, going round a box, two boxes.
    QCOMPARE(std::vector<int>(boxes.begin(), boxes.begin() + 3), (std::vector<int>{1, 1, 2}));
    // The summit: the last five hold 8 to 12 boxes and need 80 pushes or more.
    for (int i = LevelCount - 5; i < LevelCount; ++i) {
        QVERIFY2(boxes[i] >= 8 && boxes[i] <= 12,
                 qPrintable(QStringLiteral("level %1: %2 boxes").arg(i + 1).arg(boxes[i])));
        QVERIFY2(pushes[i] >= 80, qPrintable(QStringLiteral("level %1").arg(i + 1)));
    }
    for (int i = 1; i < LevelCount; ++i) {
        QVERIFY2(boxes[i] >= boxes[i - 1], qPrintable(QStringLiteral("level %1").arg(i + 1)));
        QVERIFY2(pushes[i] > pushes[i - 1], qPrintable(QStringLiteral("level %1").arg(i + 1)));
    }
}

void TestLevels::allDifferent()
{
    // Each warehouse cut to its own bounding box, so a shifted copy counts as the same.
    std::set<QByteArray> seen;
    for (int n = 1; n <= LevelCount; ++n) {
        QFile file(levelPath(n));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const wg::Cells cells = wg::parseLevel(file.readAll(), file.fileName());
        int left = wg::BoardCols, right = -1, top = wg::BoardRows, bottom = -1;
        for (int i = 0; i < int(cells.size()); ++i) {
            if (cells[i] != ' ') {
                left = std::min(left, i % wg::BoardCols);
                right = std::max(right, i % wg::BoardCols);
                top = std::min(top, i / wg::BoardCols);
                bottom = std::max(bottom, i / wg::BoardCols);
            }
        }
        QByteArray shape;
        for (int r = top; r <= bottom; ++r)
            shape += QByteArray(&cells[wg::cellIndex(left, r)], right - left + 1) + '|';
        QVERIFY2(seen.insert(shape).second, qPrintable(QStringLiteral("level %1").arg(n)));
    }
}

void TestLevels::targetsSpread()
{
    // Goals that are not always one storage room: of levels 11 on, at most
    // six keep all their targets in one block.
    QStringList oneBlock;
    for (int n = 11; n <= LevelCount; ++n) {
        wg::Puzzle puzzle;
        wg::loadLevel(puzzle, n);
        const int groups = wg::levels::targetGroups(puzzle.board);
        QVERIFY2(groups >= 1, qPrintable(QStringLiteral("level %1").arg(n)));
        if (groups == 1)
            oneBlock << QString::number(n);
    }
    QVERIFY2(oneBlock.size() <= 6,
             qPrintable(
                 QStringLiteral("one block: levels %1").arg(oneBlock.join(QStringLiteral(", ")))));
}

void TestLevels::boardUsed()
{
    // From level 15 on each level spans at least 12x7 cells inside its
    // walls, the last five at least 16x9; no two levels share an outline, and
    // no outer wall steps in so narrowly that it reads as a door.
    std::map<std::string, int> outlines;
    for (int n = 1; n <= LevelCount; ++n) {
        wg::Puzzle puzzle;
        wg::loadLevel(puzzle, n);
        const auto [width, height] = wg::levels::walkableSpan(puzzle.board);
        const QString what = QStringLiteral("level %1 spans %2x%3").arg(n).arg(width).arg(height);
        if (n > LevelCount - 5)
            QVERIFY2(width >= 16 && height >= 9, qPrintable(what));
        else if (n >= 15)
            QVERIFY2(width >= 12 && height >= 7, qPrintable(what));
        const std::vector<int> notches = wg::levels::outlineNotches(puzzle.board);
        QVERIFY2(
            notches.empty(),
            qPrintable(QStringLiteral("level %1: a notch in the outer wall at column %2, row %3")
                           .arg(n)
                           .arg(notches.empty() ? 0 : notches[0] % wg::BoardCols + 1)
                           .arg(notches.empty() ? 0 : notches[0] / wg::BoardCols + 1)));
        const auto [at, fresh] = outlines.emplace(wg::levels::outline(puzzle.board), n);
        QVERIFY2(
            fresh,
            qPrintable(
                QStringLiteral("levels %1 and %2 have the same outline").arg(at->second).arg(n)));
    }
}

void TestLevels::openSquare_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("side");
    QTest::newRow("corridor") << "1111|1521|1111" << 1;
    QTest::newRow("3x3 room") << "11111|15221|12341|12221|11111" << 3;
    // Boxes, targets and the start are walkable too.
    QTest::newRow("4x4 of every code") << "111111|152221|123421|126221|122221|111111" << 4;
    QTest::newRow("4x4 cut by a pillar") << "111111|152221|122221|122121|122221|111111" << 2;
    QTest::newRow("at the board's edge") << "2222|2222|2222|2222|2225" << 4;
}

void TestLevels::openSquare()
{
    QFETCH(QString, rows);
    QFETCH(int, side);
    QCOMPARE(wg::levels::largestOpenSquare(fixture::puzzle(rows).board), side);
}

void TestLevels::boxChanges_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QByteArray>("lurd");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("lines");
    const QString two = QStringLiteral("1111111|1532241|1232241|1111111");
    QTest::newRow("one box, one line") << "111111|153241|111111" << QByteArray("RR") << 0 << 1;
    QTest::newRow("one box, a turn")
        << "111111|122221|153221|111241|111111" << QByteArray("RRurD") << 0 << 2;
    QTest::newRow("two boxes, in turn") << two << QByteArray("RRRllldRRR") << 1 << 2;
    // A box keeps its identity wherever it goes: back to one is a change.
    QTest::newRow("two boxes, alternating") << two << QByteArray("RldRuRldRuRldR") << 5 << 6;
}

void TestLevels::boxChanges()
{
    QFETCH(QString, rows);
    QFETCH(QByteArray, lurd);
    QFETCH(int, changes);
    QFETCH(int, lines);
    const wg::Puzzle puzzle = fixture::puzzle(rows);
    QCOMPARE(wg::levels::boxChanges(puzzle, lurd.toStdString()), changes);
    QCOMPARE(wg::levels::boxLines(puzzle, lurd.toStdString()), lines);
}

void TestLevels::targetGroups_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("groups");
    QTest::newRow("one place") << "111111|154441|111111" << 1;
    // A box on a target is a target too.
    QTest::newRow("a block with a box on it") << "11111|15441|12461|11111" << 1;
    QTest::newRow("touching at a corner") << "11111|15421|12241|11111" << 1;
    QTest::newRow("two niches between pillars") << "1111111|1412141|1252221|1111111" << 2;
    QTest::newRow("three corridor ends") << "1111111|1422241|1215121|1114111" << 3;
}

void TestLevels::targetGroups()
{
    QFETCH(QString, rows);
    QFETCH(int, groups);
    QCOMPARE(wg::levels::targetGroups(fixture::puzzle(rows).board), groups);
}

void TestLevels::walkableSpan()
{
    // Walls do not count, and neither do the spaces outside.
    const wg::Puzzle p = fixture::puzzle(QStringLiteral("1111111|1522211|1232221|1111241|   1111"));
    QCOMPARE(wg::levels::walkableSpan(p.board), std::make_pair(5, 3));
}

void TestLevels::outline()
{
    // The same silhouette with other insides, shifted on the board: one outline.
    const wg::Puzzle a = fixture::puzzle(QStringLiteral("11111|15231|12141|11111"));
    const wg::Puzzle b = fixture::puzzle(QStringLiteral("      |  11111|  14421|  12251|  11111"));
    QCOMPARE(wg::levels::outline(a.board), "#####|#####|#####|#####|");
    QCOMPARE(wg::levels::outline(a.board), wg::levels::outline(b.board));
    // Another silhouette.
    const wg::Puzzle c = fixture::puzzle(QStringLiteral("1111  |15211 |122211|111111"));
    QCOMPARE(wg::levels::outline(c.board), "####..|#####.|######|######|");
}

void TestLevels::outlineNotches_data()
{
    // The cells of the notches as "column,row", in reading order.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("notches");
    QTest::newRow("a plain rectangle") << "11111|15221|12221|11111"
                                       << "";
    QTest::newRow("one row deep in the side") << "11111|15221| 1221|12221|11111"
                                              << "0,2";
    QTest::newRow("two rows deep in the side") << "11111|15221| 1221| 1221|12221|11111"
                                               << "0,2 0,3";
    QTest::newRow("three rows: a step, not a door") << "11111|15221| 1221| 1221| 1221|12221|11111"
                                                    << "";
    // An outer corner stepping down to the board's edge is no notch.
    QTest::newRow("an L") << "11111|15221|12221|11121|  121|  111"
                          << "";
    QTest::newRow("two wings two cells apart") << "111  111|15211221|12222221|11111111"
                                               << "3,0 4,0";
    QTest::newRow("two wings three cells apart") << "111   111|152111221|122222221|111111111"
                                                 << "";
    // Spaces walled in are not outside: no notch, whatever their shape.
    QTest::newRow("a hole in the wall") << "111111|152221|111111|1 1 11|111111"
                                        << "";
}

void TestLevels::outlineNotches()
{
    QFETCH(QString, rows);
    QFETCH(QString, notches);
    QStringList found;
    for (const int i : wg::levels::outlineNotches(fixture::puzzle(rows).board))
        found << QStringLiteral("%1,%2").arg(i % wg::BoardCols).arg(i / wg::BoardCols);
    QCOMPARE(found.join(QLatin1Char(' ')), notches);
}

QTEST_GUILESS_MAIN(TestLevels)
#include "tst_levels.moc"
