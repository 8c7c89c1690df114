#include "levelfile.h"

#include "datapath.h"
#include "failure.h"

#include <QFile>
#include <algorithm>

namespace wg {

Cells parseLevel(QByteArrayView text, const QString &fileName)
{
    // The text ends at its first NUL; nothing after it is looked at.
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);

    Cells cells;
    cells.fill(' ');
    bool hasPlayer = false;
    qsizetype pos = 0;
    for (int r = 0; r < BoardRows; ++r) {
        // A line exists while text remains; a final break adds no empty line.
        if (pos >= text.size())
            throw Failure(QStringLiteral("List index out of bounds"));
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const qsizetype width = std::min<qsizetype>(end - pos, BoardCols);
        for (qsizetype c = 0; c < width; ++c) {
            const char code = text[pos + c];
            cells[cellIndex(int(c), r)] = code;
            hasPlayer = hasPlayer || code == CellPlayer;
        }
        // CR LF is one break; a lone CR or LF is one; LF CR is two.
        pos = end;
        if (pos < text.size()) {
            const bool crlf = text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
            pos += crlf ? 2 : 1;
        }
    }
    if (!hasPlayer)
        throw Failure(
            QStringLiteral("В файле уровня %1 нет начальной позиции игрока").arg(fileName));
    return cells;
}

void placeLevel(Puzzle &puzzle, const Cells &cells, const CellAction &action)
{
    for (int r = 0; r < BoardRows; ++r) {
        for (int c = 0; c < BoardCols; ++c) {
            char &cell = puzzle.board[cellIndex(c, r)];
            cell = cells[cellIndex(c, r)];
            if (action)
                action(c, r);
            if (cell == CellPlayer) {
                puzzle.playerX = c;
                puzzle.playerY = r;
                cell = CellFloor;
            }
        }
    }
}

void loadLevel(Puzzle &puzzle, int n, const CellAction &action)
{
    loadLevelFile(puzzle, datafiles::levelFile(n), action);
}

void loadLevelFile(Puzzle &puzzle, const QString &name, const CellAction &action)
{
    QFile file(resolveDataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file %1").arg(name));
    // Map rather than read: only the first twenty lines matter, and a huge
    // file then costs no memory. Files that cannot be mapped (empty ones,
    // pipes) are read.
    QByteArray text;
    QByteArrayView view;
    if (const qint64 size = file.size(); size > 0) {
        if (const uchar *data = file.map(0, size))
            view = QByteArrayView(reinterpret_cast<const char *>(data), size);
    }
    if (view.isNull()) {
        text = file.readAll();
        view = text;
    }
    placeLevel(puzzle, parseLevel(view, name), action);
}

} // namespace wg
