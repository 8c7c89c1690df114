#pragma once

// A push-optimal solver for one warehouse: A* over box positions, with the
// player's reachable area (its smallest cell) as part of the state.
//
// Pruning: dead squares (no push sequence takes a box from there to any
// target), freeze deadlocks (a box that can no longer move on either
// axis, off a target), and a transposition table keyed by a Zobrist hash.
// The lower bound is a minimum-cost matching of boxes to targets on push
// distances that ignore the other boxes; it never overestimates and drops by
// at most one per push, so the first solved state taken from the queue is
// push-optimal.

#include "board.h"
#include "leveltext.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wg::solver {

using Problem = LevelProblem;

// Checks a loaded board (player not marked on it) for what makes it
// unplayable before any search: the walkable area open to the outside, boxes
// and targets out of the player's reach, unequal counts, boxes that
// start on a dead square. Returns the problems in reading order.
std::vector<Problem> checkPuzzle(const Puzzle &puzzle);

// Problems of a game level file: its format (see checkLevelFormat), then
// those of the loaded board. The board is set in `loaded` when the text could
// be loaded.
std::vector<Problem> checkLevelText(QByteArrayView text, std::optional<Puzzle> *loaded = nullptr);

struct Limits {
    double maxSeconds = 0;        // 0: no limit on time
    uint64_t maxStates = 5000000; // states kept; about 40 bytes each plus 2 per box; 0: no limit
    // After the push-optimal search, look for the fewest moves among the
    // solutions with that many pushes: a second search over the player's exact
    // cell, far larger than the first; given up (keeping the first solution)
    // when it outgrows half of maxStates or runs out of time.
    bool fewestMoves = false;
};

enum class Verdict {
    Solved,     // `lurd` holds a push-optimal solution
    Unsolvable, // the whole reachable state space was searched
    GaveUp,     // a limit was hit first
    Invalid,    // the board is unplayable; `error` says why
};

struct Result {
    Verdict verdict = Verdict::Invalid;
    std::string lurd; // l u r d steps, L U R D pushes
    int pushes = 0;
    int moves = 0;
    uint64_t states = 0;   // states stored in the table
    uint64_t expanded = 0; // states whose pushes were generated
    double seconds = 0;
    uint64_t peakBytes = 0;   // the search's own tables at their largest
    bool fewestMoves = false; // `moves` proven the fewest for `pushes` pushes
    QString error;            // for Invalid: the first problem, with its place
};

// Solves the board as it stands; the player may stand on a target.
Result solve(const Puzzle &puzzle, const Limits &limits = {});

// Replays `lurd` from the board with the game's own move rule. Returns the
// number of the first move that does not do what its letter says (a step
// that is refused or pushes, a push that does not push), counted from 1;
// 0 when every letter does what it says.
int replayMismatch(Puzzle puzzle, const std::string &lurd);

} // namespace wg::solver
