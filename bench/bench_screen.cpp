// Painting the board. Run by hand: make bench.

#include "boardview.h"
#include "levelfile.h"

#include <QPainter>
#include <QtTest>

// Times painting into an off-screen image, so no window or display refresh enters the figures.
// initTestCase() runs first and fills the puzzle and tiles that both benchmarks share and only
// paint from; each pass also pays for opening a QPainter.
class BenchScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fullRepaint();
    void moveRedraw();

private:
    wg::Puzzle m_puzzle;
    wg::TileSet m_tiles;
};

void BenchScreen::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(WG_DATA_DIR)));
    m_tiles.load(QStringLiteral("1"));
    QFile f(QStringLiteral(WG_DATA_DIR "/Levels/St28.lev"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    wg::storeLevel(m_puzzle, wg::parseLevel(f.readAll(), "St28"));
}

void BenchScreen::fullRepaint()
{
    wg::BoardView view(m_puzzle, m_tiles);
    QImage target(wg::BoardView::Width, wg::BoardView::Height, QImage::Format_ARGB32_Premultiplied);
    QBENCHMARK
    {
        QPainter painter(&target);
        view.paintBoard(painter, target.rect());
    }
}

// A push repaints three cells: where the player was, is, and the box.
void BenchScreen::moveRedraw()
{
    wg::BoardView view(m_puzzle, m_tiles);
    QImage target(wg::BoardView::Width, wg::BoardView::Height, QImage::Format_ARGB32_Premultiplied);
    const int c = m_puzzle.playerColumn, r = m_puzzle.playerRow;
    // No move is made: the cells are those a push to the right would touch, columns c to c + 2 in
    // the player's row. QRegion joins rectangles that meet, so the loop may paint fewer than
    // three.
    const QRegion dirty = QRegion(wg::BoardView::cellRect(c, r)) +
                          wg::BoardView::cellRect(c + 1, r) + wg::BoardView::cellRect(c + 2, r);
    QBENCHMARK
    {
        QPainter painter(&target);
        for (const QRect &r : dirty)
            view.paintBoard(painter, r);
    }
}

QTEST_MAIN(BenchScreen)
#include "bench_screen.moc"
