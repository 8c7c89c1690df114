/*
 * Converts between plain text levels, boards and level file text, and checks the last of these for
 * format problems. For an import, splitTextLevels cuts the text into blocks of rows, textToPuzzle
 * turns one block into a centred Puzzle, and levelFileText writes that board out. checkLevelFormat
 * goes the other way, from level file text to a problem list and, when enough of the text is
 * there, a Puzzle. Nothing is printed and no state is kept between calls; failures come back as an
 * error string or as LevelProblem entries.
 */
#include "leveltext.h"

#include "levelfile.h"
#include "moves.h"

#include <algorithm>

namespace wg {

namespace {

constexpr QByteArrayView BoardChars("#@+$*.-_ ");

// Trims the right end only: leading spaces give the columns of a row and must survive.
QByteArray rightTrimmed(QByteArray line)
{
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
        line.chop(1);
    return line;
}

bool isBoardRow(const QByteArray &line)
{
    // A separator such as "-----" consists of board characters too, so a row must also hold a wall
    // to count.
    if (line.isEmpty() || !line.contains('#'))
        return false;
    return std::all_of(line.begin(), line.end(), [](char ch) { return BoardChars.contains(ch); });
}

} // namespace

namespace {

QString describe(char ch)
{
    // Bytes of 128 and up fail this test whether char is signed or not. The uchar cast below keeps
    // a negative char from printing as a large number: the byte E9 gives "byte 0xe9".
    if (ch > ' ' && ch < 127)
        return QStringLiteral("'%1'").arg(QLatin1Char(ch));
    return QStringLiteral("byte 0x%1").arg(uchar(ch), 2, 16, QLatin1Char('0'));
}

} // namespace

std::vector<TextLevel> splitTextLevels(QByteArrayView text)
{
    std::vector<TextLevel> levels;
    QString title;
    bool inLevel = false;
    int lineNo = 0;
    for (const QByteArray &raw : text.toByteArray().split('\n')) {
        ++lineNo;
        const QByteArray line = rightTrimmed(raw);
        if (!isBoardRow(line)) {
            // Any line that is not a board row ends the level, blank ones included, but a blank
            // line leaves the remembered title alone. Of several text lines before a level, the
            // last one wins.
            inLevel = false;
            if (!line.trimmed().isEmpty())
                title = QString::fromUtf8(line.trimmed());
            continue;
        }
        if (!inLevel) {
            levels.push_back(TextLevel{lineNo, title, {}});
            // Cleared once used, so a following level without a title line of its own does not
            // inherit this one.
            title.clear();
            inLevel = true;
        }
        levels.back().rows.append(line);
    }
    return levels;
}

std::optional<Puzzle> textToPuzzle(const TextLevel &level, QString *error)
{
    const int height = int(level.rows.size());
    int width = 0;
    for (const QByteArray &row : level.rows)
        width = std::max(width, int(row.size()));
    // Must come before the placing below: it keeps the centring offsets from going negative and
    // every index on the board.
    if (width > BoardCols || height > BoardRows) {
        *error = QStringLiteral("%1x%2 is larger than the game's %3x%4 board")
                     .arg(width)
                     .arg(height)
                     .arg(BoardCols)
                     .arg(BoardRows);
        return std::nullopt;
    }
    // ' ' marks a cell past the end of its row: outside until the flood says otherwise.
    auto at = [&](int c, int r) -> char {
        // NUL stands for everything off the level, including the missing end of a short row. The
        // flood can thus tell it from a written space, which is floor.
        if (r < 0 || r >= height || c < 0 || c >= int(level.rows[r].size()))
            return '\0';
        return level.rows[r][c];
    };

    int players = 0, playerColumn = 0, playerRow = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < int(level.rows[r].size()); ++c) {
            if (at(c, r) == '@' || at(c, r) == '+') {
                ++players;
                playerColumn = c;
                playerRow = r;
            }
        }
    }
    // The position kept above is that of the last player found, so it is meaningful only when
    // there is exactly one. A level without rows also stops here, before `inside` is indexed.
    if (players != 1) {
        *error = players == 0 ? QStringLiteral("no player ('@' or '+')")
                              : QStringLiteral("%1 players; a level has one").arg(players);
        return std::nullopt;
    }

    // Breadth-first flood from the player; `open` is both the queue and the list of cells reached.
    // Only walls stop it, so rooms behind a box count as inside.
    std::vector<uint8_t> inside(size_t(width) * height, 0);
    std::vector<std::pair<int, int>> open{{playerColumn, playerRow}};
    inside[size_t(playerRow) * width + playerColumn] = 1;
    for (size_t i = 0; i < open.size(); ++i) {
        // Copied rather than referenced, because push_back below may move the vector's storage.
        const auto [c, r] = open[i];
        for (const Direction step : Directions) {
            const int nc = c + step.dc, nr = r + step.dr;
            const char ch = at(nc, nr);
            if (ch == '#')
                continue;
            // The place reported is the inside cell next to the gap, counted from 1 within the
            // level's own rows, not on the board.
            if (ch == '\0') {
                *error = QStringLiteral("not closed by walls: row %1, column %2 leads outside")
                             .arg(r + 1)
                             .arg(c + 1);
                return std::nullopt;
            }
            if (!inside[size_t(nr) * width + nc]) {
                inside[size_t(nr) * width + nc] = 1;
                open.push_back({nc, nr});
            }
        }
    }

    Puzzle puzzle;
    puzzle.board.fill(' ');
    // Integer division puts an odd spare cell at the right or bottom: a 19x11 level gets left = 11
    // / 2 = 5 and top = 9 / 2 = 4.
    const int left = (BoardCols - width) / 2, top = (BoardRows - height) / 2;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < int(level.rows[r].size()); ++c) {
            char code = ' ';
            switch (at(c, r)) {
            case '#':
                code = CellWall;
                break;
            case '$':
                code = CellBox;
                break;
            case '*':
                code = CellBoxOnTarget;
                break;
            case '.':
            case '+':
                code = CellTarget;
                break;
            default:
                // Takes '@' and the three floor characters. The player's own cell was marked
                // before the flood began, so '@' becomes floor.
                code = inside[size_t(r) * width + c] ? CellFloor : ' ';
                break;
            }
            puzzle.board[cellIndex(left + c, top + r)] = code;
        }
    }
    puzzle.playerColumn = left + playerColumn;
    puzzle.playerRow = top + playerRow;
    return puzzle;
}

QByteArray levelFileText(const Puzzle &puzzle, QString *error)
{
    // A cell holds a single code, so the player's code replaces whatever is under it; that loses
    // nothing only when it is floor.
    if (puzzle.at(puzzle.playerColumn, puzzle.playerRow) != CellFloor) {
        *error = QStringLiteral("the player starts on a target, which a level file "
                                "cannot hold ('5' is the player on floor)");
        return {};
    }
    QByteArray text;
    for (int r = 0; r < BoardRows; ++r) {
        for (int c = 0; c < BoardCols; ++c) {
            const bool player = c == puzzle.playerColumn && r == puzzle.playerRow;
            text.append(player ? CellPlayer : puzzle.board[cellIndex(c, r)]);
        }
        text.append("\r\n");
    }
    return text;
}

bool isGameLevelText(QByteArrayView text)
{
    // Plain text levels need a '#' in each row, while level files use digits and spaces. Empty
    // text therefore counts as a level file, and checkLevelFormat then reports its missing lines.
    return !text.contains('#');
}

std::vector<LevelProblem> checkLevelFormat(QByteArrayView text, std::optional<Puzzle> *loaded)
{
    std::vector<LevelProblem> problems;
    if (text.contains('\0'))
        problems.push_back({-1, -1, QStringLiteral("NUL byte: the game stops reading there")});
    const QList<QByteArrayView> lines = levelLines(text);
    int players = 0;
    for (int r = 0; r < std::min<int>(BoardRows, int(lines.size())); ++r) {
        const QByteArrayView line = lines[r];
        // The column is the first missing cell, or the first one too many: 28 cells give column
        // 28, 33 cells give column 30.
        if (line.size() != BoardCols)
            problems.push_back(
                {r, int(std::min<qsizetype>(line.size(), BoardCols)),
                 QStringLiteral("row has %1 cells; a row has %2").arg(line.size()).arg(BoardCols)});
        for (int c = 0; c < std::min<int>(BoardCols, int(line.size())); ++c) {
            const char ch = line[c];
            if (ch == CellPlayer && ++players > 1)
                problems.push_back({r, c, QStringLiteral("another player start")});
            if (ch != ' ' && (ch < CellWall || ch > CellBoxOnTarget))
                problems.push_back({r, c, QStringLiteral("unexpected %1").arg(describe(ch))});
        }
    }
    // Stops here, so a short text gets no additional complaint about a missing player and leaves
    // `loaded` untouched.
    if (lines.size() < BoardRows) {
        problems.push_back(
            {int(lines.size()), -1,
             QStringLiteral("only %1 lines; a level has %2").arg(lines.size()).arg(BoardRows)});
        return problems;
    }
    for (qsizetype r = BoardRows; r < lines.size(); ++r) {
        if (!lines[r].isEmpty()) {
            problems.push_back({int(r), -1, QStringLiteral("text after the last row")});
            break;
        }
    }
    if (players == 0) {
        problems.push_back({-1, -1, QStringLiteral("no player start ('5')")});
        return problems;
    }
    // Reached even when problems were found, for example a row of the wrong length or a second
    // player, so callers must look at both results.
    if (loaded) {
        Puzzle puzzle;
        storeLevel(puzzle, parseLevel(text, QString()));
        *loaded = puzzle;
    }
    return problems;
}

} // namespace wg
