#pragma once

#include "board.h"
#include "tileset.h"

#include <QWidget>
#include <functional>

namespace wg {

// Draws the board, one 20x20 tile per cell, and the player over it, with the
// raised etched frame over the outer two pixels. Paints only what the puzzle
// holds: updateCell marks a cell for repaint, and the paint handler
// draws the true state, so no stale picture can stay behind.
class BoardView : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = BoardCols * TileSize;  // 600
    static constexpr int Height = BoardRows * TileSize; // 400

    /* puzzle and tiles outlive the view */
    BoardView(const Puzzle &puzzle, const TileSet &tiles, QWidget *parent = nullptr);

    // Runs after every repaint of the board (the game restores its working
    // directory there).
    void setAfterPaint(std::function<void()> afterPaint) { m_afterPaint = std::move(afterPaint); }

    /* 0 <= c < BoardCols, 0 <= r < BoardRows */
    void updateCell(int c, int r);

    // Paints the part of the board inside `dirty` (board coordinates) with
    // `painter`, as the paint handler does. Usable on any paint device.
    void paintBoard(QPainter &painter, const QRect &dirty) const;

    static QRect cellRect(int c, int r) { return {c * TileSize, r * TileSize, TileSize, TileSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *tileFor(char code) const;

    const Puzzle &m_puzzle;
    const TileSet &m_tiles;
    std::function<void()> m_afterPaint;
};

} // namespace wg
