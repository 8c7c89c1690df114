// Reading level files: line breaks, NUL, long and short lines, the player
// start, and failures that must leave the board as it was.

#include "datapath.h"
#include "failure.h"
#include "fixtures.h"
#include "levelfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Twenty distinct rows: row r is "1" + 28 cells of ('2' or '4' by r) + "1",
// with the player start in row 1.
QList<QByteArray> sampleRows()
{
    QList<QByteArray> rows;
    for (int r = 0; r < wg::BoardRows; ++r) {
        QByteArray row = "1" + QByteArray(28, r % 2 ? '2' : '4') + "1";
        // The '3' moves one column to the right with each row, from column 1 to column 20.
        // Swapped, skipped or shifted rows therefore no longer match.
        row[r + 1] = '3';
        rows << row;
    }
    // Column 5 is free in row 1, whose '3' stands in column 2, so the start does not wipe out the
    // marker.
    rows[1][5] = '5';
    return rows;
}

QByteArray joined(const QList<QByteArray> &rows, const QByteArray &sep, const QByteArray &tail)
{
    // The separator goes only between rows; the tail decides whether the last row ends in a break
    // and what comes after it.
    return rows.join(sep) + tail;
}

QString rowText(const wg::Puzzle &p, int r)
{
    // Takes a row as BoardCols neighbouring bytes. Latin-1 turns each byte into one character, so
    // even 0xFF survives the comparison.
    return QString::fromLatin1(p.board.data() + wg::cellIndex(0, r), wg::BoardCols);
}

} // namespace

// Loading has two steps that are tested apart and together: parsing turns bytes into cells or
// throws, and storeLevel() copies cells into a puzzle and finds the start. Since all checks come
// in the first step, a failed load can leave the puzzle alone.
class TestLevelFile : public QObject {
    Q_OBJECT

private slots:
    void lineBreaks_data();
    void lineBreaks();
    void rows_data();
    void rows();
    void failures_data();
    void failures();
    void playerStart();
    void actionSeesEveryCellInOrder();
    void loadFromFile();
    void failedLoadLeavesPuzzle_data();
    void failedLoadLeavesPuzzle();
    void fileName();
};

void TestLevelFile::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("text");
    const QList<QByteArray> rows = sampleRows();
    QTest::newRow("CR LF") << joined(rows, "\r\n", "\r\n");
    QTest::newRow("LF") << joined(rows, "\n", "\n");
    QTest::newRow("CR") << joined(rows, "\r", "\r");
    QTest::newRow("no final break") << joined(rows, "\r\n", "");
    // Rows 0 to 9 are joined by CR, one LF follows, and rows 10 to 19 are joined by CR LF with no
    // break at the end.
    QTest::newRow("mixed") << rows.mid(0, 10).join("\r") + "\n" + rows.mid(10).join("\r\n");
    QTest::newRow("lines after 20th") << joined(rows, "\n", "\n") + "junk\x01\xff\n" + rows[0];
    // The length is given so that the NUL at the front is kept. It does no harm here because
    // twenty rows are already complete; "NUL in first row" in failures_data() shows the other
    // case.
    QTest::newRow("NUL after 20th") << joined(rows, "\n", "\n") + QByteArray("\0garbage", 8);
}

// Every way of breaking lines gives the same board.
void TestLevelFile::lineBreaks()
{
    QFETCH(QByteArray, text);
    // The parsed cells still hold the '5' of the start, which is why they can be compared with the
    // sample rows directly; it becomes floor only in storeLevel().
    const wg::Cells cells = fixture::parsed(text);
    const QList<QByteArray> rows = sampleRows();
    for (int r = 0; r < wg::BoardRows; ++r)
        QCOMPARE(QByteArray(cells.data() + wg::cellIndex(0, r), wg::BoardCols), rows[r]);
}

void TestLevelFile::rows_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("expected");

    // Eighteen breaks, plus one after the tested line and one at the end, make the twenty lines a
    // level needs. The '5' in each text is there because a level without a start is refused.
    const QByteArray pad = QByteArray(18, '\n');
    const QByteArray blank(wg::BoardCols, ' ');
    // clang-format off
    QTest::newRow("long line cut at 30")
        << QByteArray("5" + QByteArray(29, '2') + "3333\n") + pad + "\n" << 0 << QByteArray("2" + QByteArray(29, '2'));
    // "512" becomes "212": the start turns into floor and the 27 cells left over are filled with
    // blanks.
    QTest::newRow("short line padded outside")
        << QByteArray("512\n") + pad + "\n" << 0 << QByteArray("212" + QByteArray(27, ' '));
    QTest::newRow("empty line is a row")
        << QByteArray("5\n\n111\n") + QByteArray(17, '\n') << 2 << QByteArray("111" + QByteArray(27, ' '));
    QTest::newRow("empty line is blank")
        << QByteArray("5\n\n111\n") + QByteArray(17, '\n') << 1 << blank;
    // Only CR followed by LF counts as one break. In the order LF CR there is an empty line
    // between the two, so "111" is row 2, not row 1.
    QTest::newRow("LF CR is two breaks")
        << QByteArray("5\n\r111\n") + QByteArray(17, '\n') << 2 << QByteArray("111" + QByteArray(27, ' '));
    // Unknown bytes are stored as they are. The literal is split after \xff because a hex escape
    // would otherwise take in the digits that follow.
    QTest::newRow("bytes outside codes stay")
        << QByteArray("5 x\x7f\xff" "0789\n") + pad + "\n" << 0 << QByteArray("2 x\x7f\xff" "0789" + QByteArray(21, ' '));
    // Nineteen breaks come first, so this text is row 19, the last one, and needs no break of its
    // own. What follows the NUL is dropped and the row is padded from "12".
    QTest::newRow("NUL ends a line's text")
        << QByteArray("5\n") + pad + QByteArray("12\0" "34", 5) << 19 << QByteArray("12" + QByteArray(28, ' '));
    // clang-format on
}

void TestLevelFile::rows()
{
    QFETCH(QByteArray, text);
    QFETCH(int, row);
    QFETCH(QByteArray, expected);
    wg::Puzzle p;
    wg::storeLevel(p, fixture::parsed(text));
    QCOMPARE(rowText(p, row), QString::fromLatin1(expected));
}

void TestLevelFile::failures_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    const QString outOfBounds = QStringLiteral("List index out of bounds");
    const QList<QByteArray> rows = sampleRows();
    QTest::newRow("empty") << QByteArray() << outOfBounds;
    QTest::newRow("19 lines") << joined(rows.mid(0, 19), "\n", "\n") << outOfBounds;
    // Nineteen lines with a break after the last are still nineteen; counting an empty twentieth
    // line would let this text through.
    QTest::newRow("final break adds no line")
        << joined(rows.mid(0, 19), "\r\n", "\r\n") << outOfBounds;
    // A NUL ends the whole text, not just its line: the twenty rows after it are never reached,
    // and one line is too few. The '5' before it shows that the count is what fails.
    QTest::newRow("NUL in first row")
        << QByteArray("15\0", 3) + joined(rows, "\n", "") << outOfBounds;
    QTest::newRow("NUL as first byte")
        << QByteArray("\0", 1) + joined(rows, "\n", "\n") << outOfBounds;
    // Each of the 620 breaks becomes a line "1111", far more than twenty, so the missing start is
    // the only thing left to refuse.
    QTest::newRow("no player") << QByteArray(20 * 31, '\n').replace("\n", "1111\n")
                               << QStringLiteral("В файле уровня lvl нет начальной позиции игрока");
}

void TestLevelFile::failures()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    try {
        wg::parseLevel(text, "lvl");
        QFAIL("parsed");
    } catch (const wg::Failure &f) {
        QCOMPARE(f.text(), message);
    }
}

// The last '5' in reading order is the start; every '5' becomes floor.
void TestLevelFile::playerStart()
{
    // The text has a '5' at (1,1), (3,1) and (3,2), counted as column and row from zero. The last
    // one wins, and the other two must not stay behind as stray codes.
    wg::Puzzle p = fixture::puzzle("11111|15251|12251|11111");
    QCOMPARE(QPoint(p.playerColumn, p.playerRow), QPoint(3, 2));
    QCOMPARE(rowText(p, 1).left(5), QStringLiteral("12221"));
    QCOMPARE(rowText(p, 2).left(5), QStringLiteral("12221"));
}

void TestLevelFile::actionSeesEveryCellInOrder()
{
    wg::Puzzle p;
    QList<QPoint> order;
    QString seen;
    const wg::Cells cells = fixture::parsed(fixture::levelText("152"));
    // The action reads p.board while storing is still going on, so each cell must already be in
    // place when its call comes. Calls run along a row first: number 30 is column 0 of row 1.
    wg::storeLevel(p, cells, [&](int c, int r) {
        order << QPoint(c, r);
        if (r == 0 && c < 3)
            seen += QLatin1Char(p.board[wg::cellIndex(c, r)]);
    });
    QCOMPARE(order.size(), wg::BoardCols * wg::BoardRows);
    QCOMPARE(order.first(), QPoint(0, 0));
    QCOMPARE(order[1], QPoint(1, 0));
    QCOMPARE(order[wg::BoardCols], QPoint(0, 1));
    QCOMPARE(order.last(), QPoint(29, 19));
    QCOMPARE(seen, QStringLiteral("152")); // the action sees the start before it becomes floor
    QCOMPARE(p.at(1, 0), wg::CellFloor);
}

void TestLevelFile::loadFromFile()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // Level names are relative, so the test moves into a temporary folder that holds its own
    // Levels directory.
    QDir::setCurrent(dir.path());
    QDir().mkdir("Levels");
    QFile f("Levels/St7.lev");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixture::levelText("1111|1531|1141|1111"));
    f.close();

    wg::Puzzle p;
    // The failure is caught and kept as text so that the old working directory is back before a
    // comparison can leave the test.
    const QString failure = fixture::failureOf([&] { wg::loadLevel(p, 7); });
    QDir::setCurrent(old);
    QCOMPARE(failure, QString());
    QCOMPARE(QPoint(p.playerColumn, p.playerRow), QPoint(1, 1));
    QCOMPARE(fixture::picture(p, "1111|1531|1141"), QStringLiteral("1111|1531|1141"));
}

void TestLevelFile::failedLoadLeavesPuzzle_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray()
                             << QStringLiteral("Cannot open file .\\Levels\\St3.lev");
    // The two lines include a start, so the level fails for having too few rows and not for lack
    // of a player.
    QTest::newRow("short") << QByteArray("2225\n3333\n")
                           << QStringLiteral("List index out of bounds");
    QTest::newRow("no player")
        << fixture::levelText("3333")
        << QStringLiteral("В файле уровня .\\Levels\\St3.lev нет начальной позиции игрока");
}

// A load that fails changes nothing: not the board, not the player, and the
// per-cell action (which draws) never runs.
void TestLevelFile::failedLoadLeavesPuzzle()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QDir(dir.path()).mkdir("levels"); // lower case: found all the same
    // The file object closes at the end of this block, so the content is on disk before
    // loadLevel() opens it.
    if (!content.isEmpty()) {
        QFile f(dir.filePath("levels/St3.lev"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());

    wg::Puzzle p = fixture::puzzle("1111|1521|1131|1141|1111");
    const wg::Puzzle before = p;
    int actions = 0;
    try {
        wg::loadLevel(p, 3, [&](int, int) { ++actions; });
        // The working directory is restored here and in the catch block, each time before a macro
        // that may return; otherwise later tests would run inside a folder that has been removed.
        QDir::setCurrent(old);
        QFAIL("loaded");
    } catch (const wg::Failure &f) {
        QDir::setCurrent(old);
        QCOMPARE(f.text(), message);
    }
    QCOMPARE(actions, 0);
    QVERIFY(p.board == before.board);
    QCOMPARE(QPoint(p.playerColumn, p.playerRow), QPoint(before.playerColumn, before.playerRow));
}

void TestLevelFile::fileName()
{
    // The name keeps its backslashes and the number has no leading zeros; the failure messages
    // quote this form, whatever the folder is called on disk.
    QCOMPARE(wg::datafiles::levelFile(5), QStringLiteral(".\\Levels\\St5.lev"));
    QCOMPARE(wg::datafiles::levelFile(28), QStringLiteral(".\\Levels\\St28.lev"));
}

// Runs without an application object, as loading and parsing levels need none.
QTEST_APPLESS_MAIN(TestLevelFile)
#include "tst_levelfile.moc"
