// The level tool's import: plain text levels split, placed on the board and
// written as game level files. Every file written must load in the game with
// the same board and player, and pass the tool's own format check.

#include "check.h"
#include "failure.h"
#include "levelfile.h"
#include "leveltext.h"
#include "solver.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const wg::TextLevel &level : wg::splitTextLevels(text)) {
        QString error;
        const std::optional<wg::Puzzle> puzzle = wg::textToPuzzle(level, &error);
        if (!puzzle) {
            check(!error.isEmpty());
            continue;
        }
        check(wg::onBoard(puzzle->playerColumn, puzzle->playerRow));
        const QByteArray file = wg::levelFileText(*puzzle, &error);
        if (file.isEmpty())
            continue;
        check(wg::isGameLevelText(file));

        wg::Puzzle loaded;
        try {
            wg::storeLevel(loaded, wg::parseLevel(file, QStringLiteral("import.lev")));
        } catch (const wg::Failure &) {
            check(false);
        }
        check(loaded.board == puzzle->board && loaded.playerColumn == puzzle->playerColumn &&
              loaded.playerRow == puzzle->playerRow);
        for (const wg::solver::Problem &p : wg::solver::checkLevelText(file)) {
            // Only the board's own problems: the format is always right.
            check(!p.text.startsWith(QLatin1String("row has")) &&
                  !p.text.startsWith(QLatin1String("unexpected")) &&
                  !p.text.startsWith(QLatin1String("only ")));
        }
    }
    return 0;
}
