/*
 * Draws the board straight from the puzzle at each repaint and keeps no picture of its own. A
 * change to the puzzle stays unseen until updateCell or another update queues a repaint.
 * paintEvent then passes the dirty rectangle to paintBoard, which lays background, tiles, player
 * and frame over one another, so their order matters.
 */
#include "boardview.h"

#include "accessible.h"
#include "report.h"

#include <QPaintEvent>
#include <QPainter>

namespace wg {

BoardView::BoardView(const Puzzle &puzzle, const TileSet &tiles, QWidget *parent)
    : QWidget(parent), m_puzzle(puzzle), m_tiles(tiles)
{
    setFixedSize(Width, Height);
    // A picture of the board, named by its level (GameWindow).
    setAccessibleRole("wg::BoardView", QAccessible::Graphic);
    // Every pixel is either a tile or the window's button-face background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // New tile images can alter any cell, so the whole view is repainted.
    connect(&tiles, &TileSet::changed, this, qOverload<>(&QWidget::update));
}

void BoardView::updateCell(int c, int r)
{
    update(cellRect(c, r));
}

const QImage *BoardView::tileFor(char code) const
{
    switch (code) {
    case CellWall:
        return &m_tiles.image(Tile::Wall);
    case CellFloor:
        return &m_tiles.image(Tile::Floor);
    case CellBox:
    case CellBoxOnTarget: // a box on a target looks like any box
        return &m_tiles.image(Tile::Box);
    case CellTarget:
        return &m_tiles.image(Tile::Target);
    case CellPlayer:
        return &m_tiles.image(Tile::Player);
    default:
        return nullptr; // outside the warehouse: the background shows
    }
}

void BoardView::paintBoard(QPainter &painter, const QRect &dirty) const
{
    // Qt does not erase an opaque widget first; without this fill, cells that have no tile would
    // keep old pixels.
    painter.fillRect(dirty, palette().color(QPalette::Button));

    // right() and bottom() are inclusive: cell 3 alone spans x 60 to 79 and gives c0 = c1 = 3.
    const int c0 = qMax(0, dirty.left() / TileSize);
    const int c1 = qMin(BoardCols - 1, dirty.right() / TileSize);
    const int r0 = qMax(0, dirty.top() / TileSize);
    const int r1 = qMin(BoardRows - 1, dirty.bottom() / TileSize);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (const QImage *tile = tileFor(m_puzzle.board[cellIndex(c, r)]))
                painter.drawImage(c * TileSize, r * TileSize, *tile);
        }
    }
    // The board keeps what lies under the player, so the player is drawn from its own position.
    if (onBoard(m_puzzle.playerColumn, m_puzzle.playerRow))
        painter.drawImage(m_puzzle.playerColumn * TileSize, m_puzzle.playerRow * TileSize,
                          m_tiles.image(Tile::Player));

    // The raised etched frame lies over the edge cells' outer two pixels.
    if (QRect(2, 2, Width - 4, Height - 4).contains(dirty))
        return;
    const auto outline = [&painter](const QColor &color, int left, int top, int right, int bottom) {
        painter.setPen(color);
        painter.drawLine(left, top, right, top);
        painter.drawLine(left, bottom, right, bottom);
        painter.drawLine(left, top, left, bottom);
        painter.drawLine(right, top, right, bottom);
    };
    // Dark runs at x = 1 and 599, light at 0 and 598; light comes second and wins where they
    // cross.
    outline(palette().color(QPalette::Dark), 1, 1, Width - 1, Height - 1);
    outline(palette().color(QPalette::Light), 0, 0, Width - 2, Height - 2);
}

void BoardView::paintEvent(QPaintEvent *event)
{
    guarded([&] {
        QPainter painter(this);
        paintBoard(painter, event->rect());
        // Ended here, or the painter would still be active on the widget while m_afterPaint runs.
        painter.end();
        if (m_afterPaint)
            m_afterPaint();
    });
}

} // namespace wg
