// The move rule, as a table of (board before, direction, outcome, board after).

#include "fixtures.h"
#include "moves.h"

#include <QtTest>

using wg::MoveResult;

// Test data columns are stored as QVariant, so addColumn and QFETCH need these types known to the
// meta-type system.
Q_DECLARE_METATYPE(wg::MoveResult)
Q_DECLARE_METATYPE(wg::Direction)

class TestMoves : public QObject {
    Q_OBJECT

private slots:
    void tryMove_data();
    void tryMove();
    void outcomeCells();
    void solvedIgnoresEmptyTargets();
};

// In the pictures '5' is the player on floor and 'P' the player on a target. Each "after" has the
// same shape as its "before", and a move with the outcome Nothing must leave the picture
// unchanged.
void TestMoves::tryMove_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<wg::Direction>("direction");
    QTest::addColumn<MoveResult>("result");
    QTest::addColumn<QString>("after");

    const auto R = wg::DirRight, L = wg::DirLeft, U = wg::DirUp, D = wg::DirDown;
    const auto N = MoveResult::Nothing, S = MoveResult::Stepped, P = MoveResult::Pushed,
               W = MoveResult::Solved;

    // clang-format off
    QTest::newRow("step onto floor")        << "15221"  << R << S << "12521";
    QTest::newRow("step left")              << "12521"  << L << S << "15221";
    QTest::newRow("step onto target")       << "1541"   << R << S << "12P1";
    // The target under the player is not lost: 'P' leaves '4' behind, not '2'.
    QTest::newRow("step off target keeps it") << "1P21" << R << S << "1451";
    QTest::newRow("step up")                << "121|151" << U << S << "151|121";
    QTest::newRow("step down")              << "151|121" << D << S << "121|151";
    QTest::newRow("into wall")              << "151"    << R << N << "151";
    QTest::newRow("into outside")           << "15 2"   << R << N << "15 2";
    QTest::newRow("outside byte is no floor") << "15x2" << R << N << "15x2";
    // The box at the far end is never touched. It stays off target, so a push that does not finish
    // the level is reported as Pushed.
    QTest::newRow("push onto floor")        << "153213" << R << P << "125313";
    // The pushed box reaches its target and turns from '3' into '6', but the second box is still a
    // '3', so the result is Pushed and not Solved.
    QTest::newRow("push onto target")       << "153413" << R << P << "125613";
    QTest::newRow("last push solves")       << "15341"  << R << W << "12561";
    QTest::newRow("push down solves")       << "151|131|141|111" << D << W << "121|151|161|111";
    // The box leaves its target as a plain '3' and the player ends up on that target, hence 'P'.
    // The second row is only there to be left alone.
    QTest::newRow("push off target unsolves") << "15621|64" << R << P << "12P31|64";
    // There is floor behind the second box, so the move fails only because one push cannot shift
    // two boxes.
    QTest::newRow("box behind box")         << "153321" << R << N << "153321";
    QTest::newRow("box behind box on target") << "156621" << R << N << "156621";
    QTest::newRow("box behind wall")        << "15311"  << R << N << "15311";
    QTest::newRow("box behind outside")     << "153 "   << R << N << "153 ";
    // The only box is already on its target before the move, yet the result is Stepped: Solved is
    // reported for a push alone.
    QTest::newRow("step never solves")      << "1546"   << R << S << "12P6";
    // No wall stands at the edge in these cases, so tryMove has to check the board's bounds
    // itself.
    QTest::newRow("left edge")              << "52"     << L << N << "52";
    QTest::newRow("top edge")               << "5"      << U << N << "5";
    // The player's own destination, column 0, is on the board; it is the box's destination, column
    // -1, that is not.
    QTest::newRow("push at left edge")      << "35"     << L << N << "35";
    // clang-format on

    const QString wide = QString(wg::BoardCols - 1, QLatin1Char('2'));
    QTest::newRow("right edge") << wide + "5" << R << N << wide + "5";
    QTest::newRow("push at right edge")
        << wide.left(wg::BoardCols - 2) + "53" << R << N << wide.left(wg::BoardCols - 2) + "53";
    // Past the right edge lies nothing, not the next row's first cell.
    QTest::newRow("right edge, floor where the row would wrap")
        << wide + "5|2" << R << N << wide + "5|2";
    // The box is at column 29 of row 0. Adding one to its cell index would give the floor at the
    // start of row 1, so the column has to be checked before the index is used.
    QTest::newRow("push at right edge, floor where the row would wrap")
        << wide.left(wg::BoardCols - 2) + "53|2" << R << N << wide.left(wg::BoardCols - 2) + "53|2";
    const QString column = QStringList(wg::BoardRows - 1, QStringLiteral("2")).join('|');
    QTest::newRow("bottom edge") << column + "|5" << D << N << column + "|5";
    // Cutting two characters drops the last "|2" and leaves 18 rows, which puts the player in row
    // 18 and the box in row 19, the last one.
    QTest::newRow("push at bottom edge") << column.left(column.size() - 2) + "|5|3" << D << N
                                         << column.left(column.size() - 2) + "|5|3";
}

void TestMoves::tryMove()
{
    QFETCH(QString, before);
    QFETCH(wg::Direction, direction);
    QFETCH(MoveResult, result);
    QFETCH(QString, after);

    wg::Puzzle puzzle = fixture::puzzle(before);
    QCOMPARE(wg::tryMove(puzzle, direction).result, result);
    // Passing "before" gives picture the shape to draw, so the result can be compared with "after"
    // as text.
    QCOMPARE(fixture::picture(puzzle, before), after);
}

void TestMoves::outcomeCells()
{
    // The player starts at (2, 1) with the box at (3, 1). After the push the "to" cell is where
    // the box was, and the box cell is where the box now stands, (4, 1).
    wg::Puzzle puzzle = fixture::puzzle("111111|125321|111111");
    const wg::MoveOutcome push = wg::tryMove(puzzle, wg::DirRight);
    QCOMPARE(push.result, MoveResult::Pushed);
    QCOMPARE(QPoint(push.fromColumn, push.fromRow), QPoint(2, 1));
    QCOMPARE(QPoint(push.toColumn, push.toRow), QPoint(3, 1));
    QCOMPARE(QPoint(push.boxColumn, push.boxRow), QPoint(4, 1));

    // Continues from the pushed position, so "from" is the previous "to". The box fields are not
    // checked, as a step moves no box.
    const wg::MoveOutcome step = wg::tryMove(puzzle, wg::DirLeft);
    QCOMPARE(step.result, MoveResult::Stepped);
    QCOMPARE(QPoint(step.fromColumn, step.fromRow), QPoint(3, 1));
    QCOMPARE(QPoint(step.toColumn, step.toRow), QPoint(2, 1));
}

void TestMoves::solvedIgnoresEmptyTargets()
{
    wg::Cells cells;
    cells.fill(' ');
    // With no box on the board there is nothing left to place, so it counts as solved.
    QVERIFY(wg::isSolved(cells));
    cells[5] = wg::CellTarget;
    cells[6] = wg::CellBoxOnTarget;
    QVERIFY(wg::isSolved(cells));
    // One box off target is enough to undo it, whatever the other cells hold.
    cells[7] = wg::CellBox;
    QVERIFY(!wg::isSolved(cells));
}

QTEST_APPLESS_MAIN(TestMoves)
#include "tst_moves.moc"
