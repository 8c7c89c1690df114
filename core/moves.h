#pragma once

#include "board.h"

namespace wg {

// Direction codes, as the game window's keys and buttons send them:
// column step = code / 10, row step = code - 10 * (code / 10).
inline constexpr int DirLeft = -10;
inline constexpr int DirRight = 10;
inline constexpr int DirUp = -1;
inline constexpr int DirDown = 1;

enum class MoveResult { Nothing, Stepped, Pushed, Solved };

struct MoveOutcome {
    MoveResult result = MoveResult::Nothing;
    int fromX = 0, fromY = 0; // the player's old cell (Stepped, Pushed, Solved)
    int toX = 0, toY = 0;     // the player's new cell (Stepped, Pushed, Solved)
    int boxX = 0, boxY = 0;   // the pushed box's new cell (Pushed, Solved)
};

// One move of the player: a step onto floor or an empty target, a push of a
// single box onto floor or a target, or nothing. A move that would leave the
// 30x20 board is refused. After a push (never after a step) the level is
// solved when no box stands off a target.
/* direction is one of DirLeft, DirRight, DirUp, DirDown */
MoveOutcome tryMove(Puzzle &puzzle, int direction);

// True when no cell holds a box off a target; empty targets do not matter.
bool isSolved(const Cells &cells);

} // namespace wg
