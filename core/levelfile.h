#pragma once

#include "board.h"
#include "datafiles.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>

namespace wg {

// Run on each cell right after it is stored, with the cell's column and row;
// a player start is still '5' when the action sees it.
using CellAction = std::function<void(int c, int r)>;

// The lines of a level text the way the game splits them: CR LF, a lone CR
// and a lone LF each end a line (so LF CR is two breaks), a break at the very
// end adds no line, a NUL ends the text.
QList<QByteArrayView> levelLines(QByteArrayView text);

// The first 20 lines (levelLines) of a level text, each cut or padded to 30
// cells. Cells missing from a short line lie outside the warehouse (' ').
//
// Throws Failure: "List index out of bounds" when the text has fewer than 20
// lines, and a Russian notice naming `fileName` when no cell is a player start.
Cells parseLevel(QByteArrayView text, const QString &fileName);

// Stores `cells` into the puzzle in reading order (row by row, left to right),
// running `action` on each cell once stored. Every '5' becomes floor after its
// action has run and moves the player there, so the last '5' is the start.
void storeLevel(Puzzle &puzzle, const Cells &cells, const CellAction &action = {});

// Reads level n from its file relative to the working directory and stores it.
// The whole file is checked before the board changes: on a Failure ("Cannot
// open file %s", "List index out of bounds", no player start) the puzzle is
// left exactly as it was and `action` has not run.
void loadLevel(Puzzle &puzzle, int n, const CellAction &action = {});

// As loadLevel, for a file named the game's way (see resolveDataPath).
void loadLevelFile(Puzzle &puzzle, const QString &name, const CellAction &action = {});

} // namespace wg
