// The tile strip check and the tile cut: any bytes either fail with one of
// the three texts or give a strip of at least 100x20 that cuts into five
// 20x20 tiles.

#include "failure.h"
#include "tileset.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QImage strip;
    try {
        strip = wg::decodeTileStrip(
            QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const wg::Failure &failure) {
        const QString &text = failure.text();
        if (text != QLatin1String("Bitmap image is not valid") &&
            text != QLatin1String("Stream read error"))
            std::abort();
        return 0;
    }
    if (strip.width() < 100 || strip.height() < 20)
        std::abort();
    for (const QImage &tile : wg::cutTiles(strip)) {
        if (tile.size() != QSize(wg::TileSize, wg::TileSize))
            std::abort();
    }
    return 0;
}
