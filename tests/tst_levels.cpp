// The 28 shipped levels: their files, their stored solutions replayed by the
// game's own move rule, and the difficulty curve.

#include "levelfile.h"
#include "moves.h"
#include "solver.h"
#include "textlevels.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <map>
#include <set>

namespace {

constexpr int LevelCount = 28;

QString levelsDir()
{
    return QStringLiteral(WG_DATA_DIR "/Levels");
}

// Level number -> LURD, from solutions.txt (';' starts a comment line).
std::map<int, QByteArray> storedSolutions()
{
    QFile file(QDir(levelsDir()).filePath(QStringLiteral("solutions.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::map<int, QByteArray> solutions;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue;
        const QList<QByteArray> parts = trimmed.split(' ');
        solutions[parts.value(0).toInt()] = parts.value(1);
    }
    return solutions;
}

int boxCount(const wg::Cells &cells)
{
    return int(std::count(cells.begin(), cells.end(), wg::CellBox) +
               std::count(cells.begin(), cells.end(), wg::CellBoxOnTarget));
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
    void optimal_data() { levels(); }
    void optimal();
    void curve();
    void allDifferent();

private:
    static void levels();
    std::map<int, QByteArray> m_solutions;
};

void TestLevels::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(WG_DATA_DIR)));
    m_solutions = storedSolutions();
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
    QFile file(QDir(levelsDir()).filePath(QStringLiteral("St%1.lev").arg(n)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();

    // 20 lines of 30 cells, each ending in CR LF, and nothing else.
    QCOMPARE(text.size(), wg::BoardRows * (wg::BoardCols + 2));
    for (int r = 0; r < wg::BoardRows; ++r)
        QCOMPARE(text.mid(r * (wg::BoardCols + 2) + wg::BoardCols, 2), QByteArray("\r\n"));

    const std::vector<wg::solver::Problem> problems = wg::levels::checkLevelText(text);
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
    const QByteArray lurd = m_solutions[n];
    QVERIFY(!lurd.isEmpty());

    // Loaded the way the game window loads it, by name from the working directory.
    wg::Puzzle puzzle;
    wg::loadLevel(puzzle, n);
    for (qsizetype i = 0; i < lurd.size(); ++i) {
        const char ch = lurd[i];
        const int index = int(QByteArrayView("lrud").indexOf(char(ch | 0x20)));
        QVERIFY2(index >= 0, qPrintable(QStringLiteral("letter %1").arg(i + 1)));
        const int direction = std::array{wg::DirLeft, wg::DirRight, wg::DirUp, wg::DirDown}[index];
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

void TestLevels::optimal()
{
    QFETCH(int, n);
    wg::Puzzle puzzle;
    wg::loadLevel(puzzle, n);
    wg::solver::Limits limits;
    limits.maxSeconds = 60;
    const wg::solver::Result r = wg::solver::solve(puzzle, limits);
    QCOMPARE(r.verdict, wg::solver::Verdict::Solved);
    QCOMPARE(pushCount(m_solutions[n]), r.pushes);
}

void TestLevels::curve()
{
    std::vector<int> boxes, pushes;
    for (int n = 1; n <= LevelCount; ++n) {
        wg::Puzzle puzzle;
        wg::loadLevel(puzzle, n);
        boxes.push_back(boxCount(puzzle.board));
        pushes.push_back(pushCount(m_solutions[n]));
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY2(boxes[i] <= 2, qPrintable(QStringLiteral("level %1").arg(i + 1)));
    for (int i = LevelCount - 5; i < LevelCount; ++i) {
        QVERIFY2(boxes[i] >= 6, qPrintable(QStringLiteral("level %1").arg(i + 1)));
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
        QFile file(QDir(levelsDir()).filePath(QStringLiteral("St%1.lev").arg(n)));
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

QTEST_GUILESS_MAIN(TestLevels)
#include "tst_levels.moc"
