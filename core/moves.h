#pragma once

#include "board.h"

#include <array>
#include <string_view>

namespace wg {

// A direction of a move, by the steps it takes along the columns and rows.
struct Direction {
    int dc = 0; // -1, 0 or 1
    int dr = 0; // -1, 0 or 1; exactly one of the two is not 0
};

inline constexpr Direction DirLeft{-1, 0};
inline constexpr Direction DirRight{1, 0};
inline constexpr Direction DirUp{0, -1};
inline constexpr Direction DirDown{0, 1};

// The four directions in the order of the letters of a move string, left,
// right, up, down: "lrud" for steps, "LRUD" for pushes. The opposite of
// Directions[d] is Directions[d ^ 1].
inline constexpr std::array<Direction, 4> Directions{DirLeft, DirRight, DirUp, DirDown};
inline constexpr std::string_view StepLetters = "lrud";
inline constexpr std::string_view PushLetters = "LRUD";

// The index in Directions of a move letter, a step or a push; -1 for any
// other character.
int moveLetterIndex(char letter);

enum class MoveResult { Nothing, Stepped, Pushed, Solved };

struct MoveOutcome {
    MoveResult result = MoveResult::Nothing;
    int fromColumn = 0, fromRow = 0; // the player's old cell (Stepped, Pushed, Solved)
    int toColumn = 0, toRow = 0;     // the player's new cell (Stepped, Pushed, Solved)
    int boxColumn = 0, boxRow = 0;   // the pushed box's new cell (Pushed, Solved)
};

// One move of the player: a step onto floor or an empty target, a push of a
// single box onto floor or a target, or nothing. A move that would leave the
// 30x20 board is refused. After a push (never after a step) the level is
// solved when no box stands off a target.
/* direction is one of Directions */
MoveOutcome tryMove(Puzzle &puzzle, Direction direction);

// Plays the move string `moves` from `puzzle` with tryMove, changing it.
// Returns the number of the first letter that does not do what it says (not
// a move letter, a step that is refused or pushes, a push that does not
// push), counted from 1, and stops there; 0 when every letter does. `last`,
// when given, receives the result of the last move played.
int replayMoves(Puzzle &puzzle, std::string_view moves, MoveResult *last = nullptr);

// True when no cell holds a box off a target; empty targets do not matter.
bool isSolved(const Cells &cells);

} // namespace wg
