// The level file reader, then the move rules on what it loaded.
//
// The input is a level text; its bytes, read again from the end, are also the
// moves. Checked after every move: the player stands on the board on a free
// cell, only cells the move names change, boxes are neither made nor lost,
// and "solved" is reported exactly when no box is off a target.

#include "check.h"
#include "failure.h"
#include "levelfile.h"
#include "moves.h"

#include <algorithm>
#include <cstdint>

namespace {

int boxes(const wg::Cells &cells)
{
    return int(std::count_if(cells.begin(), cells.end(),
                             [](char c) { return c == wg::CellBox || c == wg::CellBoxOnTarget; }));
}

bool freeCell(char c)
{
    return c == wg::CellFloor || c == wg::CellTarget;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));

    wg::Puzzle puzzle;
    puzzle.board.fill('7');
    puzzle.playerColumn = 3;
    puzzle.playerRow = 4;
    const wg::Puzzle before = puzzle;

    wg::Cells cells;
    try {
        cells = wg::parseLevel(text, QStringLiteral("fuzz.lev"));
    } catch (const wg::Failure &) {
        // A refused level changes nothing.
        check(puzzle.board == before.board && puzzle.playerColumn == 3 && puzzle.playerRow == 4);
        return 0;
    }

    int actions = 0;
    wg::storeLevel(puzzle, cells, [&](int c, int r) {
        check(wg::onBoard(c, r) && c + r * wg::BoardCols == actions);
        ++actions;
    });
    check(actions == wg::BoardCols * wg::BoardRows);
    check(wg::onBoard(puzzle.playerColumn, puzzle.playerRow));
    check(puzzle.at(puzzle.playerColumn, puzzle.playerRow) == wg::CellFloor);
    check(std::find(puzzle.board.begin(), puzzle.board.end(), wg::CellPlayer) ==
          puzzle.board.end());

    const int boxCount = boxes(puzzle.board);
    for (size_t i = 0; i < size && i < 256; ++i) {
        const wg::Puzzle old = puzzle;
        const uint8_t byte = data[size - 1 - i];
        const wg::MoveOutcome out = wg::tryMove(puzzle, wg::Directions[byte & 3]);
        check(wg::onBoard(puzzle.playerColumn, puzzle.playerRow));
        check(freeCell(puzzle.at(puzzle.playerColumn, puzzle.playerRow)));
        switch (out.result) {
        case wg::MoveResult::Nothing:
            check(puzzle.board == old.board && puzzle.playerColumn == old.playerColumn &&
                  puzzle.playerRow == old.playerRow);
            break;
        case wg::MoveResult::Stepped:
            check(puzzle.board == old.board);
            check(out.toColumn == puzzle.playerColumn && out.toRow == puzzle.playerRow);
            break;
        case wg::MoveResult::Pushed:
        case wg::MoveResult::Solved: {
            check(out.toColumn == puzzle.playerColumn && out.toRow == puzzle.playerRow);
            check(wg::onBoard(out.boxColumn, out.boxRow));
            int changed = 0;
            for (int k = 0; k < int(puzzle.board.size()); ++k)
                changed += puzzle.board[k] != old.board[k];
            check(changed == 2 && boxes(puzzle.board) == boxCount);
            check((out.result == wg::MoveResult::Solved) == wg::isSolved(puzzle.board));
            break;
        }
        }
    }
    return 0;
}
