#pragma once

#include <array>
#include <cstdint>

namespace wg {

inline constexpr int BoardCols = 30;
inline constexpr int BoardRows = 20;

// Cell codes, as they stand in level files and on the board. Any other byte
// lies outside the warehouse: never entered, never drawn.
inline constexpr char CellWall = '1';
inline constexpr char CellFloor = '2';
inline constexpr char CellBox = '3';
inline constexpr char CellTarget = '4';
inline constexpr char CellPlayer = '5'; // only in files: a loaded board holds floor there
inline constexpr char CellBoxOnTarget = '6';

// What a cell holds, by its code.
constexpr bool isBoxCell(char code)
{
    return code == CellBox || code == CellBoxOnTarget;
}
constexpr bool isTargetCell(char code)
{
    return code == CellTarget || code == CellBoxOnTarget;
}
// Floor or an empty target: a step may enter it, a push may move a box onto it.
constexpr bool isOpenCell(char code)
{
    return code == CellFloor || code == CellTarget;
}
// Inside the warehouse and not a wall: floor, box, target, box on target.
constexpr bool isWalkableCell(char code)
{
    return code >= CellFloor && code <= CellBoxOnTarget;
}

// A cell's position on the board is its column c (0 at the left) and row r (0 at
// the top), in that order, everywhere in the game and its tools.
using Cells = std::array<char, BoardCols * BoardRows>;

/* 0 <= c < BoardCols, 0 <= r < BoardRows */
constexpr int cellIndex(int c, int r)
{
    return r * BoardCols + c;
}

constexpr bool onBoard(int c, int r)
{
    return c >= 0 && c < BoardCols && r >= 0 && r < BoardRows;
}

// The puzzle's whole state: the level being played (or the last one played)
// and where the player stands. The player is not marked on the board.
struct Puzzle {
    Cells board{}; // row-major, cell (c, r) at cellIndex(c, r); all zero before the first load
    int32_t playerColumn = 0; // 0 before the first level
    int32_t playerRow = 0;    // 0 before the first level

    /* Any (c, r); outside the board reads as 0, which no rule enters. */
    char at(int c, int r) const { return onBoard(c, r) ? board[cellIndex(c, r)] : '\0'; }
};

} // namespace wg
