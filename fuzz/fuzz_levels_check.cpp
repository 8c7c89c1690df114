// The level tool's check of a game level file: any bytes give a list of
// problems with places on the board, and a board is handed back exactly when
// the game itself would load the text.

#include "check.h"
#include "failure.h"
#include "levelfile.h"
#include "leveltext.h"
#include "solver.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    std::optional<wg::Puzzle> loaded;
    const std::vector<wg::solver::Problem> problems = wg::solver::checkLevelText(text, &loaded);
    for (const wg::solver::Problem &p : problems) {
        check(!p.text.isEmpty());
        check(p.row >= -1 && p.col >= -1 && p.col <= wg::BoardCols);
    }

    bool gameLoads = true;
    wg::Puzzle game;
    try {
        wg::storeLevel(game, wg::parseLevel(text, QStringLiteral("check.lev")));
    } catch (const wg::Failure &) {
        gameLoads = false;
    }
    check(loaded.has_value() == gameLoads);
    if (loaded)
        check(loaded->board == game.board && loaded->playerColumn == game.playerColumn &&
              loaded->playerRow == game.playerRow);
    return 0;
}
