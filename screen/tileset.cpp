#include "tileset.h"

#include "datafiles.h"
#include "datapath.h"
#include "failure.h"

#include <QFile>
#include <QtEndian>

namespace wg {

namespace {

constexpr int StripWidth = TileSize * TileCount;

[[noreturn]] void notValid()
{
    throw Failure(QStringLiteral("Bitmap image is not valid"));
}
[[noreturn]] void readError()
{
    throw Failure(QStringLiteral("Stream read error"));
}

quint32 u32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}
qint32 s32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<qint32>(b.data() + at);
}
quint16 u16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}

// Walks the bitmap's headers the way a reader does, so that a file cut short
// fails with a read error and anything else that is not a bitmap fails as
// not valid, before any decoder sees it.
void checkBitmap(QByteArrayView b)
{
    constexpr qsizetype FileHeader = 14;
    if (b.size() < 2 || b[0] != 'B' || b[1] != 'M')
        notValid();
    if (b.size() < FileHeader + 4)
        readError();
    const quint32 pixelsAt = u32(b, 10);
    const quint32 infoSize = u32(b, FileHeader);

    qint64 width = 0, height = 0;
    quint32 bits = 0, compression = 0;
    if (infoSize == 12) { // the old OS/2 core header
        if (b.size() < FileHeader + 12)
            readError();
        width = u16(b, 18);
        height = u16(b, 20);
        bits = u16(b, 24);
    } else if (infoSize >= 40 && infoSize <= 124) {
        if (b.size() < FileHeader + qsizetype(infoSize))
            readError();
        width = s32(b, 18);
        height = s32(b, 22);
        if (u16(b, 26) != 1)
            notValid();
        bits = u16(b, 28);
        compression = u32(b, 30);
    } else {
        notValid();
    }
    if (width <= 0 || height == 0)
        notValid();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        notValid();
    if (pixelsAt > quint64(b.size()))
        readError();
    // Uncompressed rows are padded to four bytes; compressed pixels are
    // checked by the decoder. The rows are counted against the bytes left
    // rather than multiplied out: 2^31 rows of 2^31 pixels overflow 64 bits.
    if (compression == 0) {
        const qint64 stride = ((width * bits + 31) / 32) * 4; // < 2^37
        if (qAbs(height) > (b.size() - qint64(pixelsAt)) / stride)
            readError();
    }
    if (width < StripWidth || qAbs(height) < TileSize)
        notValid();
}

} // namespace

QImage decodeTileStrip(QByteArrayView bytes)
{
    checkBitmap(bytes);
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        notValid();
    return image;
}

QImage readTileStrip(const QString &name)
{
    QFile file(resolveDataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("Cannot open file %1").arg(name));
    return decodeTileStrip(file.readAll());
}

std::array<QImage, TileCount> cutTiles(const QImage &strip)
{
    std::array<QImage, TileCount> tiles;
    for (int i = 0; i < TileCount; ++i)
        tiles[i] = strip.copy(i * TileSize, 0, TileSize, TileSize)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return tiles;
}

void TileSet::load(const QString &set)
{
    m_images = cutTiles(readTileStrip(datafiles::tileStripFile(set)));
    emit changed();
}

} // namespace wg
