// The level solver and the level checks: push-optimal lengths against a
// plain search that knows nothing but the game's move rule, unsolvable
// boards, deadlocks, limits and unplayable input.

#include "fixtures.h"
#include "moves.h"
#include "rating.h"
#include "solver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <string>
#include <unordered_set>

using wg::solver::Verdict;

Q_DECLARE_METATYPE(wg::solver::Verdict)

namespace {

// Fewest pushes to a solved board, and the fewest moves with that many
// pushes, by a search over whole boards ordered by (pushes, moves); {-1, -1}
// when no board reached is solved.
std::pair<int, int> reference(const wg::Puzzle &start)
{
    // The key holds the player's cell and then each box's cell in board order. Walls and targets
    // stay put during a search and pushes keep the number of boxes, so two boards from one start
    // share a key exactly when the same moves remain open to them. The cost is left out on
    // purpose.
    auto key = [](const wg::Puzzle &p) {
        std::string k{char(p.playerColumn), char(p.playerRow)};
        for (int i = 0; i < int(p.board.size()); ++i) {
            if (p.board[i] == wg::CellBox || p.board[i] == wg::CellBoxOnTarget)
                k.append({char(i % wg::BoardCols), char(i / wg::BoardCols)});
        }
        return k;
    };
    using Cost = std::pair<int, int>;
    // Pairs compare by pushes first and moves second, so begin() is the cheapest group of boards:
    // (1, 9) comes before (2, 3).
    std::map<Cost, std::vector<wg::Puzzle>> queue{{{0, 0}, {start}}};
    std::unordered_set<std::string> seen;
    while (!queue.empty()) {
        auto first = queue.begin();
        const Cost cost = first->first;
        // A copy, since pop_back() destroys the element it came from.
        const wg::Puzzle p = first->second.back();
        first->second.pop_back();
        // An empty group has to go: the loop ends on an empty map, and back() needs at least one
        // board.
        if (first->second.empty())
            queue.erase(first);
        // Boards are marked when taken out, not when queued, because a dearer route may be queued
        // first. A push from (0, 4) queues a board at (1, 5), and a step from (0, 5) can then
        // queue the same board at (0, 6), which is cheaper. The first one taken out has the lowest
        // cost, and later copies are dropped here.
        if (!seen.insert(key(p)).second)
            continue;
        // A start that is solved already does not count, so a solution found here has at least one
        // push.
        if (cost.first > 0 && wg::isSolved(p.board))
            return cost;
        for (const wg::Direction d : wg::Directions) {
            wg::Puzzle next = p;
            const wg::MoveResult r = wg::tryMove(next, d).result;
            // A blocked move queues nothing. A step costs (0, 1) and a push (1, 1), so no move
            // lowers the cost, which is what makes the first solved board taken out the best one.
            if (r != wg::MoveResult::Nothing)
                queue[{cost.first + (r == wg::MoveResult::Stepped ? 0 : 1), cost.second + 1}]
                    .push_back(next);
        }
    }
    return {-1, -1};
}

} // namespace

// Qt Test runs the slots in the order declared and calls a slot once for each row its _data slot
// adds. The class keeps no fields, so the tests share nothing but the process's current directory,
// which toolCheck() and toolSolve() change.
class TestSolver : public QObject {
    Q_OBJECT

private slots:
    void optimal_data();
    void optimal();
    void unsolvable_data();
    void unsolvable();
    void limits();
    void badInput_data();
    void badInput();
    void fileProblems_data();
    void fileProblems();
    void replayMismatch();
    void rateReplaysTheStoredSolution_data();
    void rateReplaysTheStoredSolution();
    void toolCheck();
    void toolSolve();
};

void TestSolver::optimal_data()
{
    QTest::addColumn<QString>("board");
    // A length worked out by hand, or -1 where only reference() supplies the figure.
    QTest::addColumn<int>("pushes");

    // clang-format off
    QTest::newRow("one push")            << "11111|15341|11111" << 1;
    // The box in column 3 (from 0) goes two cells left to the target under the player, the one in
    // column 6 goes one cell right: 3 pushes.
    QTest::newRow("player on a target")  << "111111111|1P2322341|122222221|111111111" << 3;
    QTest::newRow("push left")           << "1111111|1222221|1243251|1222221|1111111" << 1;
    QTest::newRow("turn a corner")       << "111111|152221|123221|122221|111241|   111" << -1;
    // The boxes stand in columns 3 and 4, the targets in 6 and 7, which makes (6 + 7) - (3 + 4) =
    // 6 pushes along the row. Each box blocks the other's push, though, so one must leave the row
    // and come back: 2 more, 8 in all.
    QTest::newRow("two boxes in a row")
        << "111111111|122221111|122222221|152332441|122222221|111112221|    11111" << 8;
    QTest::newRow("box on target must make way")
        << "11111111|12222221|15643221|12222221|11111111" << -1;
    QTest::newRow("three boxes, tight room")
        << "1111111|1222221|1232321|1424241|1223221|1222251|1111111" << -1;
    QTest::newRow("frozen pair on targets is fine")
        << "1111111|1662221|1222231|1222241|1522221|1111111" << -1;
    // The box in column 3 can only be pushed right from column 2, where a box already stands on
    // its target, so one of them has to leave the row first.
    QTest::newRow("box on a target in the way")
        << "11111111|12222221|12222221|15632241|12222221|12222221|11111111" << -1;
    // clang-format on
}

void TestSolver::optimal()
{
    QFETCH(QString, board);
    QFETCH(int, pushes);
    const wg::Puzzle puzzle = fixture::puzzle(board);
    const auto [fewestPushes, fewestMoves] = reference(puzzle);
    // reference() gives -1 for a board with no solution, so a mistyped fixture stops here and is
    // not blamed on the solver.
    QVERIFY2(fewestPushes > 0, "the fixture must be solvable");
    if (pushes >= 0)
        QCOMPARE(fewestPushes, pushes);

    wg::solver::Limits limits;
    // With this set the result must match reference() in moves as well as pushes. The default run
    // further down promises only the fewest pushes, so its moves may exceed the minimum.
    limits.fewestMoves = true;
    const wg::solver::Result shortest = wg::solver::solve(puzzle, limits);
    QCOMPARE(shortest.pushes, fewestPushes);
    QVERIFY(shortest.fewestMoves);
    QCOMPARE(shortest.moves, fewestMoves);
    QCOMPARE(wg::solver::replayMismatch(puzzle, shortest.lurd), 0);

    const wg::solver::Result r = wg::solver::solve(puzzle);
    QCOMPARE(r.verdict, Verdict::Solved);
    QCOMPARE(r.pushes, fewestPushes);
    QVERIFY(r.moves >= fewestMoves);
    QCOMPARE(int(r.lurd.size()), r.moves);
    QCOMPARE(wg::solver::replayMismatch(puzzle, r.lurd), 0);

    // The solution is played once more with the game's own tryMove(), so the check does not rest
    // on the solver's replayMismatch() alone.
    wg::Puzzle end = puzzle;
    for (const char ch : r.lurd)
        wg::tryMove(end, wg::Directions[wg::moveLetterIndex(ch)]);
    QVERIFY(wg::isSolved(end.board));
    // Capital letters are pushes and small ones steps, so the capitals must add up to the pushes
    // reported.
    QCOMPARE(int(std::count_if(r.lurd.begin(), r.lurd.end(), ::isupper)), r.pushes);
}

void TestSolver::unsolvable_data()
{
    QTest::addColumn<QString>("board");

    // clang-format off
    // Neither box can pass the other in a corridor one cell wide.
    QTest::newRow("corridor, boxes in the way")    << "11111111|15233441|11111111";
    // A block of four boxes can never move; it starts that way.
    QTest::newRow("square of boxes")
        << "11111111|12222221|12332221|12332221|12444451|12222221|11111111";
    // Each box can only go where it freezes the other against a wall.
    QTest::newRow("boxes jam in a two-wide room")
        << "11111111|12222221|15332441|11111111";
    // clang-format on
}

void TestSolver::unsolvable()
{
    QFETCH(QString, board);
    const wg::Puzzle puzzle = fixture::puzzle(board);
    // The plain search has run out of boards here, which proves the fixture unsolvable before the
    // solver is asked.
    QCOMPARE(reference(puzzle).first, -1);
    const wg::solver::Result r = wg::solver::solve(puzzle);
    QCOMPARE(r.verdict, Verdict::Unsolvable);
    QVERIFY(r.lurd.empty());
}

void TestSolver::limits()
{
    // Open enough that the search takes thousands of states.
    const wg::Puzzle puzzle = fixture::puzzle("111111111111|122222222221|122232232221|"
                                              "122222222221|123222223221|122244442221|"
                                              "122222222251|111111111111");
    wg::solver::Limits few;
    few.maxStates = 50;
    const wg::solver::Result capped = wg::solver::solve(puzzle, few);
    QCOMPARE(capped.verdict, Verdict::GaveUp);
    // The cap may be overrun a little: up to 66 states pass.
    QVERIFY(capped.states <= 50 + 16);

    wg::solver::Limits instant;
    // A nanosecond is over before a search of this size can finish.
    instant.maxSeconds = 1e-9;
    QCOMPARE(wg::solver::solve(puzzle, instant).verdict, Verdict::GaveUp);

    // The same board is solved under the default limits, so both GaveUp verdicts came from the
    // limits. More than 50 states shows that the small cap really cut the search short.
    const wg::solver::Result full = wg::solver::solve(puzzle);
    QCOMPARE(full.verdict, Verdict::Solved);
    QVERIFY(full.states > 50);
    QVERIFY(full.peakBytes > 0);
}

void TestSolver::badInput_data()
{
    QTest::addColumn<QString>("board");
    // Part of the message, with rows and columns counted from 1, whereas checkLevelText() counts
    // from 0. In "gap in the wall" the target at index 3 of the second row touches the blank,
    // hence "row 2, column 4".
    QTest::addColumn<QString>("error");

    // clang-format off
    QTest::newRow("more boxes than targets") << "111111|153341|111111" << "2 box(es) but 1 target";
    QTest::newRow("more targets than boxes") << "111111|153441|111111" << "1 box(es) but 2 target";
    QTest::newRow("gap in the wall")         << "11111|1534 |11111"    << "row 2, column 4: walkable";
    QTest::newRow("floor runs off the board") << "2534|1111"          << "row 1, column 1: walkable";
    QTest::newRow("nothing to push")         << "1111|1561|1111"      << "no box to push";
    QTest::newRow("box in a corner")         << "11111|13251|12241|11111" << "row 2, column 2: box can never";
    // With a wall above it the box can only slide along its row, and the target lies in the row
    // below.
    QTest::newRow("box along a wall")        << "111111|123251|124221|111111" << "row 2, column 3: box can never";
    // This board also has two boxes for one target, yet the error has to name the box that cannot
    // be reached.
    QTest::newRow("box in another room")     << "1111111|1534131|1111111" << "box out of the player's reach";
    QTest::newRow("player in a wall")        << "11111|13241|11111|1" << "does not start on floor";
    // clang-format on
}

void TestSolver::badInput()
{
    QFETCH(QString, board);
    QFETCH(QString, error);
    wg::Puzzle puzzle;
    if (board.contains(QLatin1Char('5')))
        puzzle = fixture::puzzle(board);
    else {
        // Only "player in a wall" has no 5. The extra row gives the fixture a player to place, and
        // the player is then moved onto the wall by hand.
        puzzle = fixture::puzzle(board + QStringLiteral("|5"));
        puzzle.playerRow = 0; // on the wall at (0, 0)
        puzzle.playerColumn = 0;
    }
    const wg::solver::Result r = wg::solver::solve(puzzle);
    QCOMPARE(r.verdict, Verdict::Invalid);
    QVERIFY2(r.error.contains(error), qPrintable(r.error));
}

void TestSolver::fileProblems_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem"); // "row:col text", 0-based, -1 for none

    const QByteArray good = fixture::levelText(QStringLiteral("11111|15341|11111"));
    // Brings the text to rows of exactly 30 cells plus CR LF, 32 bytes each, so the cell at row r,
    // column c is byte 32 * r + c. The edits below rely on that: 32 + 3 is row 1, column 3.
    auto padded = [](QByteArray text) {
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray &line : lines) {
            if (line.endsWith('\r'))
                line.chop(1);
            line = line.leftJustified(30, ' ');
        }
        // split() leaves an empty piece after the last line break, and the loop has padded it;
        // kept, it would count as a 21st row.
        lines.removeLast();
        return lines.join("\r\n") + "\r\n";
    };
    const QByteArray exact = padded(good);

    QTest::newRow("short rows") << good << "0:5 row has 5 cells";
    QTest::newRow("empty file") << QByteArray() << "0:-1 only 0 lines";
    QTest::newRow("NUL ends the text")
        << exact.left(100) + '\0' + exact.mid(100) << "-1:-1 NUL byte";
    // The 20 rows take 640 bytes. Searching back from 637 skips the last break at 638 and finds
    // the one at 606, so 608 bytes remain, which is 19 rows.
    QTest::newRow("19 lines") << exact.left(exact.lastIndexOf("\r\n", exact.size() - 3) + 2)
                              << "19:-1 only 19 lines";
    QByteArray letter = exact;
    letter[32 + 3] = 'x';
    QTest::newRow("foreign letter") << letter << "1:3 unexpected 'x'";
    QByteArray two = exact;
    two[32 + 3] = '5';
    QTest::newRow("second player") << two << "1:3 another player start";
    QByteArray none = exact;
    none[32 + 1] = '2';
    QTest::newRow("no player") << none << "-1:-1 no player start";
    QTest::newRow("text after row 20") << exact + "junk\r\n"
                                       << "20:-1 text after the last row";
    // Row 1 turns from "15341" into "1542" and a blank, which leaves the floor at column 3 beside
    // the outside.
    QByteArray open = exact;
    open[32 + 4] = ' ';
    open[32 + 3] = '2';
    open[32 + 2] = '4';
    QTest::newRow("open wall") << open << "1:3 walkable cell next to the outside";
    // The game draws 30 cells a row and drops the rest unseen.
    QByteArray wide = exact;
    // Goes in after the row's 30 cells and before its CR LF; the column reported, 30, is that of
    // the first cell too many.
    wide.insert(32 + 30, '1');
    QTest::newRow("a row of 31 cells") << wide << "1:30 row has 31 cells";
}

void TestSolver::fileProblems()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const std::vector<wg::solver::Problem> found = wg::solver::checkLevelText(text);
    QStringList lines;
    for (const auto &p : found)
        lines << QStringLiteral("%1:%2 %3").arg(p.row).arg(p.col).arg(p.text);
    // One edit can cause several problems, such as a lost target that also upsets the box count,
    // so it is enough that one line matches. A failure prints them all.
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [&](const QString &line) { return line.startsWith(problem); }),
             qPrintable(lines.join(QLatin1String(" / "))));
}

void TestSolver::rateReplaysTheStoredSolution_data()
{
    QTest::addColumn<std::optional<std::string>>("stored");
    QTest::addColumn<bool>("trusted"); // counted as the level's solution
    QTest::newRow("none stored") << std::optional<std::string>() << false;
    QTest::newRow("one that solves") << std::optional<std::string>("R") << true;
    QTest::newRow("into the wall") << std::optional<std::string>("L") << false;
    QTest::newRow("a step letter for a push") << std::optional<std::string>("r") << false;
    QTest::newRow("a push after the solving one") << std::optional<std::string>("RR") << false;
    QTest::newRow("empty") << std::optional<std::string>("") << false;
    QTest::newRow("not LURD") << std::optional<std::string>("R?") << false;
}

// rate replays a stored solution before it counts its box changes; one that
// does not solve the level gives way to the solver's own.
void TestSolver::rateReplaysTheStoredSolution()
{
    QFETCH(std::optional<std::string>, stored);
    QFETCH(bool, trusted);
    const wg::levels::Rating r = wg::levels::rate(fixture::puzzle("11111|15341|11111"), stored);
    // The solver's own answer for this board is "R" too, so the solution alone would not tell a
    // stored one from a computed one; this flag does.
    QCOMPARE(r.stored, trusted);
    QCOMPARE(r.solution, trusted ? *stored : std::string("R"));
}

// The result is the position, counted from 1, of the first letter that does not fit the board, or
// 0 when the whole text fits.
void TestSolver::replayMismatch()
{
    const wg::Puzzle puzzle = fixture::puzzle("111111|152341|111111");
    QCOMPARE(wg::solver::replayMismatch(puzzle, "rR"), 0);
    QCOMPARE(wg::solver::replayMismatch(puzzle, "R"), 1);  // a step written as a push
    QCOMPARE(wg::solver::replayMismatch(puzzle, "rr"), 2); // a push written as a step
    QCOMPARE(wg::solver::replayMismatch(puzzle, "l"), 1);  // into the wall
    QCOMPARE(wg::solver::replayMismatch(puzzle, "rx"), 2);
}

namespace {

// Runs the levels tool in the current directory and returns its standard output only. A crash sets
// the status to -1, which no caller expects. On a timeout the status keeps its old value, so
// callers must check the output as well.
QString runTool(const QStringList &args, int *status)
{
    QProcess tool;
    tool.start(QStringLiteral(WG_LEVELS_TOOL), args);
    if (!tool.waitForFinished(60000))
        return QStringLiteral("timed out");
    *status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

void writeFile(const QString &name, const QByteArray &text)
{
    // The file is closed when this goes out of scope, so the text is on disk before the tool is
    // started.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

void TestSolver::toolCheck()
{
    QTemporaryDir dir;
    // The tool inherits this directory, so files can be given by bare name and its messages begin
    // with that same name.
    QVERIFY(QDir::setCurrent(dir.path()));
    // Gives exactly BoardRows rows of BoardCols cells. chopped(1) takes off the CR that split()
    // leaves on each line; without the padding the tool would complain of short rows.
    auto level = [](const QString &rows) {
        QByteArray text;
        for (const QByteArray &line : fixture::levelText(rows).split('\n').mid(0, wg::BoardRows))
            text += line.chopped(1).leftJustified(wg::BoardCols, ' ') + "\r\n";
        return text;
    };
    writeFile(QStringLiteral("good.lev"), level(QStringLiteral("11111|15341|11111")));
    writeFile(QStringLiteral("dead.lev"), level(QStringLiteral("111111|132541|122221|111111")));
    // A well-formed board, so only the search can find that it has no solution.
    writeFile(QStringLiteral("stuck.lev"), level(QStringLiteral("11111111|15233441|11111111")));

    int status = 0;
    QString out = runTool({"check", "good.lev"}, &status);
    QCOMPARE(status, 0);
    QVERIFY2(out.startsWith(QLatin1String("good.lev: ok: 1 box, 1 pushes, 1 moves")),
             qPrintable(out));

    // A bad file must not stop the run: all four are counted, and the file that does not exist is
    // one of the three with problems.
    out = runTool({"check", "good.lev", "dead.lev", "stuck.lev", "missing.lev"}, &status);
    QCOMPARE(status, 1);
    QVERIFY2(out.contains(QLatin1String("dead.lev:2:2: box can never reach a target\n")),
             qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("stuck.lev: no solution")), qPrintable(out));
    QVERIFY2(out.contains(QLatin1String("4 file(s), 3 with problems")), qPrintable(out));
}

void TestSolver::toolSolve()
{
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    writeFile(QStringLiteral("set.txt"), "; a\n#####\n#@$.#\n#####\n\n; b\n########\n#@$$..#\n"
                                         "########\n\n; c\n######\n#@ $.#\n# $ .#\n######\n");
    int status = 0;
    const QString out = runTool({"solve", "set.txt"}, &status);
    // One unsolvable level is enough for status 1, although the other two are solved.
    QCOMPARE(status, 1);
    const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One line for each of the three levels, and the totals.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith(QLatin1String("level 1 (; a): 1 pushes, 1 moves")) &&
                 lines[0].endsWith(QLatin1String(": R")),
             qPrintable(out));
    QVERIFY2(lines[1].startsWith(QLatin1String("level 2 (; b): no solution")), qPrintable(out));
    // The upper box needs one push to its target and the lower box two.
    QVERIFY2(lines[2].startsWith(QLatin1String("level 3 (; c): 3 pushes")), qPrintable(out));
    QVERIFY2(lines[3].startsWith(
                 QLatin1String("3 levels: solved 2, proven unsolvable 1, given up 0; total ")),
             qPrintable(out));
}

// No application object is made, so nothing here can count on an event loop; runTool() blocks in
// waitForFinished() instead.
QTEST_APPLESS_MAIN(TestSolver)
#include "tst_solver.moc"
