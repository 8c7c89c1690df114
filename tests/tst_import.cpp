// Plain text levels: splitting a file into levels, the format's variants,
// conversion to the game's board and file, and the tool's import command.

#include "datafiles.h"
#include "levelfile.h"
#include "leveltext.h"
#include "solver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The board around the player as fixture-like rows ('P' player on floor,
// '+' player on a target), cut to the level's box.
QString rowsAround(const wg::Puzzle &p, int width, int height)
{
    // Integer division rounds down, so when the spare cells are odd the extra one falls to the
    // right or below. On the 30x20 board a 5x3 level starts at column 12 and row 8. The converter
    // has to centre the same way, or the cut-out rows no longer match.
    const int left = (wg::BoardCols - width) / 2, top = (wg::BoardRows - height) / 2;
    QStringList rows;
    for (int r = top; r < top + height; ++r) {
        QString row;
        for (int c = left; c < left + width; ++c) {
            char code = p.at(c, r);
            // The puzzle keeps the player's position apart from the cells, so the cell under the
            // player still tells floor from target. Anything but a target prints as 'P', so a
            // player put on a wrong cell, such as a wall, would not show up in the row.
            if (c == p.playerColumn && r == p.playerRow)
                code = code == wg::CellTarget ? '+' : 'P';
            row += QLatin1Char(code);
        }
        rows << row;
    }
    return rows.join(QLatin1Char('|'));
}

} // namespace

// Qt Test runs these slots in the order declared and calls each _data slot first to fill the table
// for the slot of the same name. Slots without a _data partner run once.
class TestImport : public QObject {
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void convert_data();
    void convert();
    void refuse_data();
    void refuse();
    void fileRoundTrip();
    void playerOnTargetHasNoFile();
    void tool();
};

void TestImport::split_data()
{
    // Column names and types here must match the QFETCH calls in split(). Line numbers count from
    // 1 over the whole text, titles and blank lines included.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<int>>("firstLines");
    QTest::addColumn<QStringList>("titles");

    const QByteArray a = "#####\n#@$.#\n#####\n";
    QTest::newRow("one level") << a << QList<int>{1} << QStringList{QString()};
    QTest::newRow("blank line between") << a + "\n" + a << QList<int>{1, 5} << QStringList{{}, {}};
    QTest::newRow("comment lines between")
        << "; 1\n" + a + "; 2\n" + a << QList<int>{2, 6} << QStringList{"; 1", "; 2"};
    QTest::newRow("title after, no blank")
        << "Title: First\n" + a + "Title: Second\n\n" + a << QList<int>{2, 7}
        << QStringList{"Title: First", "Title: Second"};
    QTest::newRow("CR LF line ends")
        << QByteArray(a).replace("\n", "\r\n") + "\r\n" + QByteArray(a).replace("\n", "\r\n")
        << QList<int>{1, 5} << QStringList{{}, {}};
    // Lines holding only spaces or a tab separate levels as empty ones do. Rows 1 to 3, then two
    // such lines, put the second level at 6.
    QTest::newRow("blank lines of spaces")
        << a + "   \n\t\n" + a << QList<int>{1, 6} << QStringList{{}, {}};
    QTest::newRow("no levels") << QByteArray("just words\n; and a comment\n") << QList<int>{}
                               << QStringList{};
}

void TestImport::split()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<int>, firstLines);
    QFETCH(QStringList, titles);
    const std::vector<wg::TextLevel> levels = wg::splitTextLevels(text);
    QList<int> lines;
    QStringList names;
    for (const auto &level : levels) {
        lines << level.firstLine;
        names << level.title;
        // Each sample level has three rows, so a title or separator taken in as a row fails here.
        // For text without levels the loop does not run and both lists stay empty.
        QCOMPARE(level.rows.size(), 3);
    }
    QCOMPARE(lines, firstLines);
    QCOMPARE(names, titles);
}

void TestImport::convert_data()
{
    QTest::addColumn<QByteArray>("text");
    // Digits as the rows below show them: 1 wall, 2 floor inside, 3 box, 4 target, 6 box on a
    // target; a space is outside. Rows must be padded to equal width, since convert() takes the
    // width from the first one.
    QTest::addColumn<QString>("board"); // the level's box on the game board

    // clang-format off
    QTest::newRow("plain")              << QByteArray("#####\n#@$.#\n#####")
                                        << "11111|1P341|11111";
    QTest::newRow("dash and underscore floors")
                                        << QByteArray("######\n#@-$_.#\n######")
                                        << "111111 |1P23241|111111 ";
    QTest::newRow("player on a target") << QByteArray("#####\n#+$ #\n#*  #\n#####")
                                        << "11111|1+321|16221|11111";
    QTest::newRow("spaces outside stay outside")
                                        << QByteArray("  ####\n###@.#\n#  $ #\n#    #\n######")
                                        << "  1111|111P41|122321|122221|111111";
    // The space between the last two walls cannot be reached from the player, so it stays a space,
    // while the one after the target becomes floor 2.
    QTest::newRow("shut-in pocket is outside")
                                        << QByteArray("#######\n#@$. # #\n#######")
                                        << "1111111 |1P3421 1|1111111 ";
    // clang-format on
}

void TestImport::convert()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, board);
    const std::vector<wg::TextLevel> levels = wg::splitTextLevels(text);
    // Must come before levels[0], which would be out of range if the splitter found nothing.
    QCOMPARE(levels.size(), size_t(1));
    QString error;
    const std::optional<wg::Puzzle> puzzle = wg::textToPuzzle(levels[0], &error);
    QVERIFY2(puzzle, qPrintable(error));
    const QStringList rows = board.split(QLatin1Char('|'));
    QCOMPARE(rowsAround(*puzzle, int(rows[0].size()), int(rows.size())), board);
}

void TestImport::refuse_data()
{
    QTest::addColumn<QByteArray>("text");
    // Part of the expected message; an empty string means the level must be accepted.
    QTest::addColumn<QString>("error");

    const QByteArray wall31 = QByteArray(31, '#') + "\n";
    QTest::newRow("31 wide") << wall31 + "#@$." + QByteArray(26, ' ') + "#\n" + wall31
                             << "31x3 is larger than the game's 30x20 board";
    QByteArray tall = "#####\n#@$.#\n";
    for (int i = 0; i < 18; ++i)
        tall += "#   #\n";
    tall += "#####\n";
    QTest::newRow("21 tall") << tall << "5x21 is larger";
    // The largest level that fits: 4 + 25 + 1 = 30 columns, and 1 + 1 + 17 + 1 = 20 rows.
    QByteArray exact = QByteArray(30, '#') + "\n#@$." + QByteArray(25, ' ') + "#\n";
    for (int i = 0; i < 17; ++i)
        exact += "#" + QByteArray(28, ' ') + "#\n";
    exact += QByteArray(30, '#') + "\n";
    QTest::newRow("30x20 fits") << exact << QString();
    QTest::newRow("no player") << QByteArray("#####\n# $.#\n#####") << "no player";
    QTest::newRow("two players") << QByteArray("######\n#@$.@#\n######") << "2 players";
    QTest::newRow("gap in the wall") << QByteArray("#####\n#@$. \n#####") << "not closed by walls";
    QTest::newRow("short row lets out")
        << QByteArray("#####\n#@$.\n#####") << "row 2, column 4 leads outside";
}

void TestImport::refuse()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const std::vector<wg::TextLevel> levels = wg::splitTextLevels(text);
    QCOMPARE(levels.size(), size_t(1));
    QString got;
    const std::optional<wg::Puzzle> puzzle = wg::textToPuzzle(levels[0], &got);
    // Checks both outcomes at once: a puzzle must come back exactly when no error is expected. The
    // check after it always passes for an empty expectation, as every string contains the empty
    // one.
    QCOMPARE(bool(puzzle), error.isEmpty());
    QVERIFY2(got.contains(error), qPrintable(got));
}

void TestImport::fileRoundTrip()
{
    const QByteArray text = " ######\n##  . #\n# $@$ #\n# .## #\n#  $. #\n#######\n";
    QString error;
    const std::optional<wg::Puzzle> puzzle =
        wg::textToPuzzle(wg::splitTextLevels(text).at(0), &error);
    QVERIFY2(puzzle, qPrintable(error));
    const QByteArray file = wg::levelFileText(*puzzle, &error);

    // The game's own loader reads back the same board and start.
    const QList<QByteArray> lines = file.split('\n');
    // Every row ends in a line feed, so the split leaves one empty piece after the last row: 20
    // rows give 21 pieces.
    QCOMPARE(lines.size(), wg::BoardRows + 1);
    for (int r = 0; r < wg::BoardRows; ++r) {
        QCOMPARE(lines[r].size(), wg::BoardCols + 1);
        QVERIFY(lines[r].endsWith('\r'));
    }
    wg::Puzzle loaded;
    wg::storeLevel(loaded, wg::parseLevel(file, QStringLiteral("round trip")));
    QCOMPARE(loaded.board, puzzle->board);
    QCOMPARE(loaded.playerColumn, puzzle->playerColumn);
    QCOMPARE(loaded.playerRow, puzzle->playerRow);
    // 7 wide and 6 tall, centred.
    QCOMPARE(loaded.playerColumn, (wg::BoardCols - 7) / 2 + 3);
    // With a 30x20 board the player's column is 11 + 3 = 14 and the row 7 + 2 = 9, both counted
    // from 0.
    QCOMPARE(loaded.playerRow, (wg::BoardRows - 6) / 2 + 2);
    QVERIFY(wg::solver::checkLevelText(file).empty());
}

void TestImport::playerOnTargetHasNoFile()
{
    QString error;
    const std::optional<wg::Puzzle> puzzle =
        wg::textToPuzzle(wg::splitTextLevels("####\n#+$#\n#. #\n####").at(0), &error);
    // Conversion itself accepts the player on a target; only writing the level file refuses, with
    // empty text and a reason in error.
    QVERIFY(puzzle);
    QVERIFY(wg::levelFileText(*puzzle, &error).isEmpty());
    QVERIFY2(error.contains(QLatin1String("player starts on a target")), qPrintable(error));
}

void TestImport::tool()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile in(dir.filePath(QStringLiteral("mine.txt")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write("; first\n#####\n#@$.#\n#####\n\n; too wide\n" + QByteArray(31, '#') + "\n#@$." +
             QByteArray(26, ' ') + "#\n" + QByteArray(31, '#') +
             "\n\n; second\n######\n#@ $.#\n"
             "######\n");
    // Closing flushes the buffered text to disk before the tool, a separate process, reads it.
    in.close();

    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(QStringLiteral(WG_LEVELS_TOOL),
               {"import", "--first", "5", "--out", dir.path(), "mine.txt"});
    QVERIFY(tool.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    // A refused level sets the exit code but does not stop the import: the levels before and after
    // it are still written.
    QCOMPARE(tool.exitCode(), 1); // one level refused
    QVERIFY2(out.contains(QLatin1String("mine.txt:7: level 2: not imported: 31x3 is larger")),
             qPrintable(out));

    wg::Puzzle first, second;
    // The base names carry no directory, so this process moves to where the tool wrote the files
    // before loading them.
    QDir::setCurrent(dir.path());
    const auto name = wg::datafiles::levelFileBaseName;
    wg::loadLevelFile(first, name(5));
    wg::loadLevelFile(second, name(6));
    // The refused level uses up no number: the first and third levels become 5 and 6, and 7 must
    // not exist.
    QVERIFY(!QFileInfo::exists(dir.filePath(name(7))));
    // The box stands one cell right of the player in the first level and two in the last, which
    // shows that each file holds the right level.
    QCOMPARE(first.at(first.playerColumn + 1, first.playerRow), wg::CellBox);
    QCOMPARE(second.at(second.playerColumn + 2, second.playerRow), wg::CellBox);

    // The files written pass the tool's own check.
    tool.start(QStringLiteral(WG_LEVELS_TOOL), {"check", name(5), name(6)});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
