#include "moves.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>

namespace wg {

bool isSolved(const Cells &cells)
{
    return std::find(cells.begin(), cells.end(), CellBox) == cells.end();
}

int moveLetterIndex(char letter)
{
    for (const std::string_view letters : {StepLetters, PushLetters}) {
        if (const size_t d = letters.find(letter); d != std::string_view::npos)
            return int(d);
    }
    return -1;
}

MoveOutcome tryMove(Puzzle &puzzle, Direction direction)
{
    Q_ASSERT(std::abs(direction.dc) + std::abs(direction.dr) == 1);
    const int dx = direction.dc;
    const int dy = direction.dr;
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
    if (isOpenCell(ahead)) {
        puzzle.playerX = nx;
        puzzle.playerY = ny;
        out.result = MoveResult::Stepped;
        return out;
    }
    if (!isBoxCell(ahead))
        return MoveOutcome{};

    const int bx = x + 2 * dx, by = y + 2 * dy;
    const char beyond = puzzle.at(bx, by);
    if (!isOpenCell(beyond))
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

int replayMoves(Puzzle &puzzle, std::string_view moves, MoveResult *last)
{
    for (size_t i = 0; i < moves.size(); ++i) {
        const int d = moveLetterIndex(moves[i]);
        if (d < 0)
            return int(i + 1);
        const MoveResult got = tryMove(puzzle, Directions[size_t(d)]).result;
        if (last)
            *last = got;
        const bool pushed = got == MoveResult::Pushed || got == MoveResult::Solved;
        const bool isPush = PushLetters.find(moves[i]) != std::string_view::npos;
        if (isPush ? !pushed : got != MoveResult::Stepped)
            return int(i + 1);
    }
    return 0;
}

} // namespace wg
