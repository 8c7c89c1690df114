/*
 * Turns a level file into a board in two stages. The text is first split into lines and parsed
 * into a separate array of cells, where every format failure is thrown; only then are the cells
 * copied into the puzzle, with the caller's action run on each. The views passed between the
 * stages own no bytes, so the file or its buffer has to outlive the parsing.
 */
#include "levelfile.h"

#include "datapath.h"
#include "failure.h"

#include <QFile>
#include <algorithm>

namespace wg {

QList<QByteArrayView> levelLines(QByteArrayView text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    QList<QByteArrayView> lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.append(text.sliced(pos, end - pos));
        pos = end;
        // CR LF is skipped as one break, any other as a single character: "a\n\rb" gives "a", ""
        // and "b". After a final break pos equals the size, so the loop ends without adding an
        // empty line.
        if (pos < text.size())
            pos += (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
    }
    return lines;
}

Cells parseLevel(QByteArrayView text, const QString &fileName)
{
    const QList<QByteArrayView> lines = levelLines(text);
    // Blank lines count towards the twenty; lines after them are never looked at.
    if (lines.size() < BoardRows)
        throw Failure(QStringLiteral("List index out of bounds"));
    Cells cells;
    cells.fill(' ');
    bool hasPlayer = false;
    for (int r = 0; r < BoardRows; ++r) {
        // first() needs a length within the line, hence the smaller of the two sizes.
        const QByteArrayView line = lines[r].first(std::min<qsizetype>(lines[r].size(), BoardCols));
        for (qsizetype c = 0; c < line.size(); ++c) {
            cells[cellIndex(int(c), r)] = line[c];
            hasPlayer = hasPlayer || line[c] == CellPlayer;
        }
    }
    if (!hasPlayer)
        throw Failure(
            QStringLiteral("В файле уровня %1 нет начальной позиции игрока").arg(fileName));
    return cells;
}

void storeLevel(Puzzle &puzzle, const Cells &cells, const CellAction &action)
{
    for (int r = 0; r < BoardRows; ++r) {
        for (int c = 0; c < BoardCols; ++c) {
            char &cell = puzzle.board[cellIndex(c, r)];
            cell = cells[cellIndex(c, r)];
            // Calling an empty std::function would throw, and the default action is empty.
            if (action)
                action(c, r);
            if (cell == CellPlayer) {
                puzzle.playerColumn = c;
                puzzle.playerRow = r;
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
    // Points into the mapping or into `text`; both last until the function returns, and the parsed
    // cells are a copy.
    QByteArrayView view;
    if (const qint64 size = file.size(); size > 0) {
        if (const uchar *data = file.map(0, size))
            view = QByteArrayView(reinterpret_cast<const char *>(data), size);
    }
    if (view.isNull()) {
        text = file.readAll();
        view = text;
    }
    // parseLevel runs before storeLevel is entered, so its Failure leaves the puzzle untouched.
    storeLevel(puzzle, parseLevel(view, name), action);
}

} // namespace wg
