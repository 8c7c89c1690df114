/*
 * Measures levels: the size and shape of the warehouse, the grouping of targets, and how often a
 * solution switches between boxes. The shape functions scan or flood the cells by index, row by
 * row, while boxChanges and boxLines replay a solution through forEachPush, which follows the
 * identity of the boxes. rate combines some of these with a solver run and prefers a stored
 * solution if it replays correctly. levelNumber and parseSolutions supply the number and the table
 * by which a stored solution is found.
 */
#include "rating.h"

#include "datafiles.h"
#include "moves.h"

#include <QList>
#include <algorithm>
#include <charconv>
#include <vector>

namespace wg::levels {

namespace {

// Calls `push(box, dir)` for each push of `lurd` played from `puzzle`, with
// the identity of the box moved (its number in reading order at the start)
// and the push's letter index in "LRUD"; stops at a letter that is not a
// move. Steps do not check walls: `lurd` is a replayed solution.
template <typename OnPush>
void forEachPush(const Puzzle &puzzle, std::string_view lurd, OnPush push)
{
    // Holds the number of the box on each cell, or -1. The board itself is not changed during the
    // replay.
    std::array<int, BoardCols * BoardRows> boxAt;
    boxAt.fill(-1);
    int boxes = 0;
    for (int i = 0; i < BoardCols * BoardRows; ++i)
        if (isBoxCell(puzzle.board[i]))
            boxAt[i] = boxes++;
    int c = puzzle.playerColumn, r = puzzle.playerRow;
    for (const char ch : lurd) {
        const int d = moveLetterIndex(ch);
        if (d < 0)
            return;
        const Direction step = Directions[d];
        c += step.dc;
        r += step.dr;
        // Also looks one cell beyond the step, where a pushed box would land, so `to` below is a
        // valid index.
        if (!onBoard(c, r) || !onBoard(c + step.dc, r + step.dr))
            return;
        const int from = cellIndex(c, r);
        // A capital letter is a push, but it is reported only when a box really stands on the cell
        // entered.
        if (ch >= 'A' && ch <= 'Z' && boxAt[from] >= 0) {
            const int to = cellIndex(c + step.dc, r + step.dr);
            // The swap moves the box number forward and leaves the -1 of the free cell behind.
            std::swap(boxAt[from], boxAt[to]);
            push(boxAt[to], d);
        }
    }
}

// Whether every letter of `lurd` does what it says and the last push solves.
bool solves(Puzzle puzzle, std::string_view lurd)
{
    // `puzzle` is a copy, so the replay cannot disturb the caller's board.
    MoveResult last = MoveResult::Nothing;
    return replayMoves(puzzle, lurd, &last) == 0 && last == MoveResult::Solved;
}

// The spaces reached from the board's edge: what lies outside the warehouse.
std::array<uint8_t, BoardCols * BoardRows> outsideCells(const Cells &cells)
{
    // Floods through spaces from the edge in four directions, so a diagonal gap between walls does
    // not let it in. Spaces enclosed by the warehouse are not reached and count as part of it.
    std::array<uint8_t, BoardCols * BoardRows> outside{};
    std::vector<int> open;
    for (int i = 0; i < BoardCols * BoardRows; ++i) {
        const int c = i % BoardCols, r = i / BoardCols;
        if ((c == 0 || r == 0 || c == BoardCols - 1 || r == BoardRows - 1) && cells[i] == ' ') {
            outside[i] = 1;
            open.push_back(i);
        }
    }
    constexpr int Dx[4] = {-1, 1, 0, 0};
    constexpr int Dy[4] = {0, 0, -1, 1};
    while (!open.empty()) {
        const int j = open.back();
        open.pop_back();
        for (int d = 0; d < 4; ++d) {
            const int c = j % BoardCols + Dx[d], r = j / BoardCols + Dy[d];
            // Tests column and row rather than the index, since index + 1 at the end of a row
            // would land in the next one.
            if (onBoard(c, r) && !outside[cellIndex(c, r)] && cells[cellIndex(c, r)] == ' ') {
                outside[cellIndex(c, r)] = 1;
                open.push_back(cellIndex(c, r));
            }
        }
    }
    return outside;
}

} // namespace

int boxCount(const Cells &cells)
{
    return int(std::count(cells.begin(), cells.end(), CellBox) +
               std::count(cells.begin(), cells.end(), CellBoxOnTarget));
}

int levelNumber(const QString &fileName)
{
    const QByteArray name = fileName.toLatin1();
    // The five characters cut off are the digit 0 and the extension ".lev".
    const QByteArray prefix = datafiles::levelFileBaseName(0).toLatin1().chopped(5); // "St"
    int n = 0;
    const char *digits = name.constData() + std::min(prefix.size(), name.size());
    std::from_chars(digits, name.constEnd(), n);
    // Accepts a number only if it rebuilds the same name, so "St7.lev.bak" parses as 7 but gives
    // 0. A name without digits leaves n at 0.
    return n > 0 && datafiles::levelFileBaseName(n) == fileName ? n : 0;
}

int largestOpenSquare(const Cells &cells)
{
    // side[c] for the row above, then this row: the largest square whose
    // bottom-right corner is (c, r).
    std::array<int, BoardCols + 1> above{}, here{};
    int best = 0;
    for (int r = 0; r < BoardRows; ++r) {
        for (int c = 0; c < BoardCols; ++c) {
            // A square ending here extends the smallest of those ending above left, above and to
            // the left: sides 1, 2 and 2 give 1 + 1 = 2. Columns are shifted by one so that entry
            // 0 stays 0 and serves as the border.
            here[c + 1] = isWalkableCell(cells[cellIndex(c, r)])
                              ? 1 + std::min({above[c], above[c + 1], here[c]})
                              : 0;
            best = std::max(best, here[c + 1]);
        }
        above = here;
    }
    return best;
}

int targetGroups(const Cells &cells)
{
    std::array<uint8_t, BoardCols * BoardRows> seen{};
    int groups = 0;
    for (int i = 0; i < BoardCols * BoardRows; ++i) {
        if (seen[i] || (cells[i] != CellTarget && cells[i] != CellBoxOnTarget))
            continue;
        ++groups;
        std::vector<int> open{i};
        seen[i] = 1;
        while (!open.empty()) {
            const int j = open.back();
            open.pop_back();
            // Looks at all eight neighbours, so targets that touch only at a corner form one
            // group.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const int c = j % BoardCols + dc, r = j / BoardCols + dr;
                    if (!onBoard(c, r))
                        continue;
                    const int k = cellIndex(c, r);
                    if (!seen[k] && (cells[k] == CellTarget || cells[k] == CellBoxOnTarget)) {
                        seen[k] = 1;
                        open.push_back(k);
                    }
                }
            }
        }
    }
    return groups;
}

std::pair<int, int> walkableSpan(const Cells &cells)
{
    int left = BoardCols, right = -1, top = BoardRows, bottom = -1;
    for (int i = 0; i < BoardCols * BoardRows; ++i) {
        if (isWalkableCell(cells[i])) {
            left = std::min(left, i % BoardCols);
            right = std::max(right, i % BoardCols);
            top = std::min(top, i / BoardCols);
            bottom = std::max(bottom, i / BoardCols);
        }
    }
    // Both ends count, so columns 5 to 12 are 8 wide. `right` is still -1 when no cell is
    // walkable.
    return right < 0 ? std::pair{0, 0} : std::pair{right - left + 1, bottom - top + 1};
}

std::string outline(const Cells &cells)
{
    const auto outside = outsideCells(cells);
    // Cutting to the bounding box makes the text independent of where the level sits on the board,
    // so equal shapes compare equal. A board that is all outside leaves the ranges empty and gives
    // an empty string.
    int left = BoardCols, right = -1, top = BoardRows, bottom = -1;
    for (int i = 0; i < BoardCols * BoardRows; ++i) {
        if (!outside[i]) {
            left = std::min(left, i % BoardCols);
            right = std::max(right, i % BoardCols);
            top = std::min(top, i / BoardCols);
            bottom = std::max(bottom, i / BoardCols);
        }
    }
    std::string text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c)
            text += outside[cellIndex(c, r)] ? '.' : '#';
        text += '|';
    }
    return text;
}

std::vector<int> outlineNotches(const Cells &cells)
{
    const auto outside = outsideCells(cells);
    constexpr int Widest = 2;
    std::array<uint8_t, BoardCols * BoardRows> notch{};
    // Runs of outside cells along one line (`count` cells from `first`,
    // `step` apart) with the warehouse at both ends.
    auto scan = [&](int first, int step, int count) {
        for (int k = 0; k < count;) {
            if (!outside[first + k * step]) {
                ++k;
                continue;
            }
            const int start = k;
            while (k < count && outside[first + k * step])
                ++k;
            // A run touching the edge of the board has no warehouse on one side and is skipped. A
            // run from k = 4 up to 6 is 2 wide and marks cells 4 and 5; one of 3 is too wide.
            if (start > 0 && k < count && k - start <= Widest)
                for (int j = start; j < k; ++j)
                    notch[first + j * step] = 1;
        }
    };
    for (int r = 0; r < BoardRows; ++r)
        scan(cellIndex(0, r), 1, BoardCols);
    for (int c = 0; c < BoardCols; ++c)
        scan(cellIndex(c, 0), BoardCols, BoardRows);
    // Collected from the marks, so a cell found by both a row and a column scan appears once, in
    // reading order.
    std::vector<int> found;
    for (int i = 0; i < BoardCols * BoardRows; ++i)
        if (notch[i])
            found.push_back(i);
    return found;
}

int boxChanges(const Puzzle &puzzle, std::string_view lurd)
{
    int changes = 0, last = -1;
    forEachPush(puzzle, lurd, [&](int box, int) {
        // The first push is no change: boxes 0, 0, 1, 0 give 2.
        changes += last >= 0 && box != last;
        last = box;
    });
    return changes;
}

int boxLines(const Puzzle &puzzle, std::string_view lurd)
{
    int lines = 0, lastBox = -1, lastDir = -1;
    forEachPush(puzzle, lurd, [&](int box, int dir) {
        // Counts runs of pushes with the same box and direction, the first included; steps without
        // a push do not break a run. Box 0 right, right, up and then box 1 up give 3.
        lines += box != lastBox || dir != lastDir;
        lastBox = box;
        lastDir = dir;
    });
    return lines;
}

Rating rate(const Puzzle &puzzle, const std::optional<std::string> &stored,
            const solver::Limits &limits)
{
    Rating rating;
    for (const char code : puzzle.board) {
        rating.boxes += isBoxCell(code);
        rating.walkable += isWalkableCell(code);
    }
    rating.largestSquare = largestOpenSquare(puzzle.board);
    // Runs even when a stored solution exists, because the verdict, pushes and states come from
    // the search.
    rating.search = solver::solve(puzzle, limits);
    // A stored solution that does not replay to a solved board is ignored, and the one found takes
    // its place.
    rating.stored = stored && solves(puzzle, *stored);
    rating.solution = rating.stored ? *stored : rating.search.lurd;
    rating.boxChanges = boxChanges(puzzle, rating.solution);
    return rating;
}

std::map<int, std::string> parseSolutions(QByteArrayView text)
{
    std::map<int, std::string> solutions;
    for (const QByteArray &line : text.toByteArray().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue;
        const qsizetype space = trimmed.indexOf(' ');
        int n = 0;
        const auto [end, error] = std::from_chars(trimmed.begin(), trimmed.begin() + space, n);
        // The text before the first space must be a number as a whole, so "12x lURd" is skipped,
        // as is a line without a space.
        if (space <= 0 || error != std::errc() || end != trimmed.begin() + space)
            continue;
        // If a number appears twice, the later line replaces the earlier one.
        solutions[n] = trimmed.mid(space + 1).trimmed().toStdString();
    }
    return solutions;
}

} // namespace wg::levels
