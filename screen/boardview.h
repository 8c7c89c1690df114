#pragma once

#include "board.h"
#include "tileset.h"

#include <QWidget>
#include <array>
#include <functional>

namespace wg {

// The five tile images the board is drawn with. Empty images draw nothing.
using TileImages = std::array<QImage, TileCount>;

// Draws the board, one 20x20 tile per cell, and the player over it, with the
// raised etched frame over the outer two pixels. Paints only what the puzzle
// holds: DrawCell and drawTile mark a cell for repaint, and the paint handler
// draws the true state, so no stale picture can stay behind.
class BoardView : public QWidget {
    Q_OBJECT

public:
    static constexpr int Width = BoardCols * TileSize;  // 600
    static constexpr int Height = BoardRows * TileSize; // 400

    /* puzzle and tiles outlive the view */
    BoardView(const Puzzle &puzzle, const TileImages &tiles, QWidget *parent = nullptr);

    // Runs after every repaint of the board (the game restores its working
    // directory there).
    void setAfterPaint(std::function<void()> afterPaint) { m_afterPaint = std::move(afterPaint); }

    /* 0 <= c < BoardCols, 0 <= r < BoardRows */
    void DrawCell(int c, int r);
    // The player's or a pushed box's cell; drawn from the puzzle like any other.
    void drawTile(Tile tile, int c, int r);

    // Paints the part of the board inside `dirty` (board coordinates) with
    // `painter`, as the paint handler does. Usable on any paint device.
    void paintBoard(QPainter &painter, const QRect &dirty) const;

    static QRect cellRect(int c, int r) { return {c * TileSize, r * TileSize, TileSize, TileSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage *tileFor(char code) const;

    const Puzzle &m_puzzle;
    const TileImages &m_tiles;
    std::function<void()> m_afterPaint;
};

} // namespace wg
