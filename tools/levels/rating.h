#pragma once

// What makes a level read as designed rather than random, in figures: how
// crowded it is (walkable cells per box, the largest open square) and how
// much the boxes interplay (how often the solution turns to another box).

#include "board.h"
#include "solver.h"

#include <QByteArrayView>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wg::levels {

struct Rating {
    int boxes = 0;
    int walkable = 0;      // floor, targets, boxes and the start
    int largestSquare = 0; // side of the largest square block of walkable cells
    solver::Result search; // the push-optimal search
    std::string solution;  // the stored solution when given and valid, else the one found
    bool stored = false;   // `solution` is the stored one
    int boxChanges = 0;    // pushes in `solution` that move another box than the push before

    double cellsPerBox() const { return boxes ? double(walkable) / boxes : 0; }
};

// The stored solutions of a level folder's files, beside them.
inline const QString SolutionsFile = QStringLiteral("solutions.txt");

// Boxes on the board, on a target or not.
int boxCount(const Cells &cells);

// The number n of a file named as the game names level n ("St5.lev"); 0 for
// any other name.
int levelNumber(const QString &fileName);

// Side of the largest k x k block of walkable cells.
int largestOpenSquare(const Cells &cells);

// The groups the targets form: target cells that touch, sideways or at a
// corner, make one group (a box on a target counts as a target).
int targetGroups(const Cells &cells);

// Columns and rows spanned by the walkable cells: the outline's size inside
// its walls.
std::pair<int, int> walkableSpan(const Cells &cells);

// The warehouse's silhouette: every cell that is not outside (walls and
// what they enclose), cut to its bounding box, one '#' or '.' per cell and
// '|' after each row. Two levels with the same outline give the same text
// wherever they stand on the board.
std::string outline(const Cells &cells);

// Cells outside the warehouse that fill a gap of one or two cells between
// two parts of it, along a row or a column: a step in the outer wall so
// narrow that it reads as a door. A plain outline has none; the cells come
// in reading order.
std::vector<int> outlineNotches(const Cells &cells);

// Pushes of `lurd`, played from `puzzle`, whose box is not the one the push
// before moved; the first push is no change. A box keeps its identity as it
// travels.
int boxChanges(const Puzzle &puzzle, std::string_view lurd);

// Maximal runs of pushes of one box in one direction: the lines the boxes
// travel in.
int boxLines(const Puzzle &puzzle, std::string_view lurd);

// Rates a loaded board; `stored`, when given and replaying to a solution,
// is the solution whose box changes are counted.
Rating rate(const Puzzle &puzzle, const std::optional<std::string> &stored,
            const solver::Limits &limits = {});

// The stored solutions file: one line per level, its number and its LURD
// text; lines starting with ';' are comments.
std::map<int, std::string> parseSolutions(QByteArrayView text);

} // namespace wg::levels
