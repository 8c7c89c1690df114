/*
 * Decides single moves on a puzzle and replays move strings through the same rules. tryMove looks
 * at the cell ahead and, for a box, the one beyond before it writes anything, so a refused move
 * leaves the puzzle untouched. The player is not part of the board, so a step changes only the
 * player's coordinates.
 */
#include "moves.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdlib>

namespace wg {

bool isSolved(const Cells &cells)
{
    // A box on a target has its own code, CellBoxOnTarget, so finding no CellBox is enough. A
    // board without boxes counts as solved too.
    return std::find(cells.begin(), cells.end(), CellBox) == cells.end();
}

int moveLetterIndex(char letter)
{
    // Both strings follow the order of Directions, so 'r' and 'R' both give 1.
    for (const std::string_view letters : {StepLetters, PushLetters}) {
        if (const size_t d = letters.find(letter); d != std::string_view::npos)
            return int(d);
    }
    return -1;
}

MoveOutcome tryMove(Puzzle &puzzle, Direction direction)
{
    Q_ASSERT(std::abs(direction.dc) + std::abs(direction.dr) == 1);
    const int c = puzzle.playerColumn, r = puzzle.playerRow;
    const int nc = c + direction.dc, nr = r + direction.dr;

    MoveOutcome out;
    out.fromColumn = c;
    out.fromRow = r;
    out.toColumn = nc;
    out.toRow = nr;

    // Puzzle::at reads every cell off the board as 0, so a warehouse that is
    // not closed by walls can never be walked or pushed out of.
    const char ahead = puzzle.at(nc, nr);
    if (isOpenCell(ahead)) {
        puzzle.playerColumn = nc;
        puzzle.playerRow = nr;
        out.result = MoveResult::Stepped;
        return out;
    }
    if (!isBoxCell(ahead))
        return MoveOutcome{};

    // With the player in column 5 moving right, the box is in column 6 and must fit into column 7.
    const int bc = c + 2 * direction.dc, br = r + 2 * direction.dr;
    const char beyond = puzzle.at(bc, br);
    if (!isOpenCell(beyond))
        return MoveOutcome{};

    // A box's code also tells what lies under it: the cell it leaves turns back into target or
    // floor, and the cell it enters decides its new code.
    puzzle.board[cellIndex(nc, nr)] = ahead == CellBoxOnTarget ? CellTarget : CellFloor;
    puzzle.board[cellIndex(bc, br)] = beyond == CellTarget ? CellBoxOnTarget : CellBox;
    puzzle.playerColumn = nc;
    puzzle.playerRow = nr;
    out.boxColumn = bc;
    out.boxRow = br;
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
        // An 'l' that pushes and an 'L' that only steps both stop here. The move has been played
        // by then and stays on the board.
        if (isPush ? !pushed : got != MoveResult::Stepped)
            return int(i + 1);
    }
    return 0;
}

} // namespace wg
