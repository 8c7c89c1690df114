#pragma once

// Level texts beside the game's own reading of them (levelfile.h, which also
// splits them into lines): the format checks of a level file, the writing of
// one, and the genre's common plain text format.
//
// Plain text: '#' wall, '@' player, '+' player on a target, '$' box, '*' box
// on a target, '.' target, ' ' '-' '_' floor; one row per line; levels are
// separated by blank lines or by any line that is not a board row (comments,
// titles, "; 12").

#include "board.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace wg {

// One thing wrong with a level; row and column are 0-based cells of the
// 30x20 board, or -1 when the problem has no single place.
struct LevelProblem {
    int row = -1;
    int col = -1;
    QString text;
};

// Problems of a game level file's format: 20 lines of 30 cells, codes '1' to
// '6' and spaces, one '5', nothing after the last row. The board is placed in
// `loaded` when the game could load the text.
std::vector<LevelProblem> checkLevelFormat(QByteArrayView text,
                                           std::optional<Puzzle> *loaded = nullptr);

// The game's level file for a board: 20 lines of 30 cells ending in CR LF,
// the player marked '5'. Empty, with `error` set, when the player stands on a
// target, which the file format cannot say.
QByteArray levelFileText(const Puzzle &puzzle, QString *error);

// True for text that is a game level file rather than plain text levels.
bool isGameLevelText(QByteArrayView text);

struct TextLevel {
    int firstLine = 0; // 1-based line of its first row in the file
    QString title;     // the last non-board line before it, trimmed; may be empty
    QList<QByteArray> rows;
};

// Every level of a plain text file, in file order.
std::vector<TextLevel> splitTextLevels(QByteArrayView text);

// The level placed roughly centred on the 30x20 board, floor inside the
// player's walls and outside cells as spaces. Returns nothing, with `error`
// set, for a level larger than 30x20, without exactly one player, or whose
// walls leave a way out.
std::optional<Puzzle> textToPuzzle(const TextLevel &level, QString *error);

} // namespace wg
