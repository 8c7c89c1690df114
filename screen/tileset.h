#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <array>

namespace wg {

inline constexpr int TileSize = 20;

// The five tiles of a strip, left to right.
enum class Tile { Wall, Player, Floor, Box, Target };
inline constexpr int TileCount = 5;

// Reads a tile strip: a Windows bitmap at least 100x20 whose top-left 100x20
// pixels hold the five tiles. `name` is the file name as the game builds it
// (".\graphics\Graphic1.bmp"), resolved against the working directory.
//
// Throws Failure with one of three texts, told apart by checking the file
// before it is decoded:
//   "Cannot open file %s"       the file is missing or unreadable;
//   "Bitmap image is not valid" not a Windows bitmap, or one too small for five tiles;
//   "Stream read error"         a bitmap whose headers or pixels are cut short.
QImage readTileStrip(const QString &name);

// Checks bitmap bytes as readTileStrip does, without the file; returns the
// decoded image or throws the same failures.
QImage decodeTileStrip(QByteArrayView bytes);

// The five 20x20 tiles: the strip's top-left 100x20 pixels, cut unscaled.
/* strip.width() >= 100, strip.height() >= 20 */
std::array<QImage, TileCount> cutTiles(const QImage &strip);

// The five tile images the board is drawn with. Empty images draw nothing.
using TileImages = std::array<QImage, TileCount>;

// The tiles of the chosen tile set, read from its strip once per choice.
class TileSet : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Empty until a strip has loaded.
    const TileImages &images() const { return m_images; }
    const QImage &image(Tile tile) const { return m_images[int(tile)]; }

    // Reads the strip of tile set `set` (the stored text, used as it stands)
    // and cuts its tiles. Throws the failures of readTileStrip; the tiles
    // shown so far then stay.
    void load(const QString &set);

signals:
    void changed();

private:
    TileImages m_images;
};

} // namespace wg
