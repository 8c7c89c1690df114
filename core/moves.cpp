#include "moves.h"

#include <QtGlobal>
#include <algorithm>

namespace wg {

namespace {

bool isFree(char code)
{
    return code == CellFloor || code == CellTarget;
}
bool isBox(char code)
{
    return code == CellBox || code == CellBoxOnTarget;
}

} // namespace

bool isSolved(const Cells &cells)
{
    return std::find(cells.begin(), cells.end(), CellBox) == cells.end();
}

MoveOutcome tryMove(Puzzle &puzzle, int direction)
{
    Q_ASSERT(direction == DirLeft || direction == DirRight || direction == DirUp ||
             direction == DirDown);
    const int dx = direction / 10;
    const int dy = direction - 10 * dx;
    const int x = puzzle.playerX, y = puzzle.playerY;
    const int nx = x + dx, ny = y + dy;

    MoveOutcome out;
    out.fromX = x;
    out.fromY = y;
    out.toX = nx;
    out.toY = ny;

    // Puzzle::at reads every cell off the board as 0, so a warehouse that is
    // not closed by walls can never be walked or pushed out of.
    const char ahead = puzzle.at(nx, ny);
    if (isFree(ahead)) {
        puzzle.playerX = nx;
        puzzle.playerY = ny;
        out.result = MoveResult::Stepped;
        return out;
    }
    if (!isBox(ahead))
        return MoveOutcome{};

    const int bx = x + 2 * dx, by = y + 2 * dy;
    const char beyond = puzzle.at(bx, by);
    if (!isFree(beyond))
        return MoveOutcome{};

    puzzle.board[cellIndex(nx, ny)] = ahead == CellBoxOnTarget ? CellTarget : CellFloor;
    puzzle.board[cellIndex(bx, by)] = beyond == CellTarget ? CellBoxOnTarget : CellBox;
    puzzle.playerX = nx;
    puzzle.playerY = ny;
    out.boxX = bx;
    out.boxY = by;
    out.result = isSolved(puzzle.board) ? MoveResult::Solved : MoveResult::Pushed;
    return out;
}

} // namespace wg
