// Reading and cutting tile strips, and the three ways a strip can fail.

#include "failure.h"
#include "tileset.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <limits>

namespace {

// The five tiles in five plain colors, so a cut shows where it came from.
const std::array<QRgb, wg::TileCount> TileColors{0xff800000, 0xff00ff00, 0xff0000ff, 0xffffff00,
                                                 0xff00ffff};

// Encodes in memory through Qt's BMP writer. An RGB32 image comes out with 24 bits per pixel
// behind a 14-byte file header and a 40-byte info header, so its pixels start at byte 54. The byte
// offsets used further down rest on that layout.
QByteArray bitmap(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A strip of `size`, the five tiles at the top left, magenta elsewhere.
QImage strip(QSize size = {100, 20})
{
    QImage image(size, QImage::Format_RGB32);
    // Magenta is no tile's color, so a cut that strays outside the top-left 100x20 fails the color
    // checks.
    image.fill(0xffff00ff);
    for (int i = 0; i < wg::TileCount; ++i)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image.setPixel(i * 20 + x, y, TileColors[i]);
    return image;
}

// An empty result means the strip decoded. It matches neither expected message, so a bad strip
// that gets through fails its row.
QString failureOf(QByteArrayView bytes)
{
    try {
        wg::decodeTileStrip(bytes);
    } catch (const wg::Failure &f) {
        return f.text();
    }
    return QString();
}

// `bmp` (with a 40-byte info header) rewritten with a longer info header of
// `size` bytes, the extra fields zero: 108 and 124 are the later versions.
QByteArray withInfoHeader(const QByteArray &bmp, quint32 size)
{
    // The new bytes go between header and pixels: for 108, 68 zeros at byte 54 move the pixels to
    // 122, which is 14 + 108. This fits only bitmaps without a color table, as `pixelsAt` leaves
    // no room for one.
    QByteArray b = bmp.left(54) + QByteArray(int(size) - 40, '\0') + bmp.mid(54);
    const quint32 fileSize = quint32(b.size()), pixelsAt = 14 + size;
    memcpy(b.data() + 2, &fileSize, 4);
    memcpy(b.data() + 10, &pixelsAt, 4);
    memcpy(b.data() + 14, &size, 4);
    return b;
}

} // namespace

class TestTileSet : public QObject {
    Q_OBJECT

private slots:
    void cut_data();
    void cut();
    void failures_data();
    void failures();
    void missingFile();
};

void TestTileSet::cut_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("100x20") << bitmap(strip());
    // BMP rows are stored bottom first, so the wanted 20 rows are the last of the 45 in the file.
    QTest::newRow("wider and higher: top-left 100x20") << bitmap(strip({160, 45}));
    // Five colors fit in a palette unchanged, so cut() can still compare exact values.
    QTest::newRow("8-bit palette") << bitmap(strip().convertToFormat(QImage::Format_Indexed8));
    QTest::newRow("top-down rows") << [] {
        // The same strip stored top row first (negative height).
        QByteArray b = bitmap(strip());
        const qint32 h = -20;
        // 300 bytes is already a multiple of 4, so the rows have no padding. Another width might
        // need rounding up here.
        const int rowBytes = 100 * 3;
        QByteArray flipped = b.left(54);
        for (int r = 19; r >= 0; --r)
            flipped += b.mid(54 + r * rowBytes, rowBytes);
        // Byte 22 holds the height.
        memcpy(flipped.data() + 22, &h, 4);
        return flipped;
    }();
    // What common paint programs write: the longer info headers.
    QTest::newRow("108-byte info header") << withInfoHeader(bitmap(strip()), 108);
    QTest::newRow("124-byte info header") << withInfoHeader(bitmap(strip()), 124);
}

void TestTileSet::cut()
{
    QFETCH(QByteArray, bytes);
    const auto tiles = wg::cutTiles(wg::decodeTileStrip(bytes));
    for (int i = 0; i < wg::TileCount; ++i) {
        QCOMPARE(tiles[i].size(), QSize(20, 20));
        // Opposite corners pin the cut on both sides: for tile 1 they are columns 20 and 39 of the
        // strip, and one pixel off shows a neighbour's color.
        QCOMPARE(tiles[i].pixel(0, 0), TileColors[i]);
        QCOMPARE(tiles[i].pixel(19, 19), TileColors[i]);
    }
}

// Bytes of the wrong kind or shape are "not valid"; a bitmap that ends before what its headers
// promise is a read error. Empty input counts as the first.
void TestTileSet::failures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString notValid = QStringLiteral("Bitmap image is not valid");
    const QString readError = QStringLiteral("Stream read error");
    const QByteArray good = bitmap(strip());

    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    strip().save(&pngBuffer, "PNG");

    QByteArray badInfo = good;
    badInfo[14] = 7; // no bitmap has a 7-byte info header
    QByteArray badBits = good;
    badBits[28] = 3;

    QTest::newRow("empty") << QByteArray() << notValid;
    QTest::newRow("text") << QByteArray("hello, world") << notValid;
    QTest::newRow("PNG") << png << notValid;
    QTest::newRow("1x1") << bitmap(QImage(1, 1, QImage::Format_RGB32)) << notValid;
    QTest::newRow("too narrow for five tiles") << bitmap(strip().copy(0, 0, 99, 20)) << notValid;
    QTest::newRow("unknown info header") << badInfo << notValid;
    QTest::newRow("3 bits per pixel") << badBits << notValid;
    QTest::newRow("signature only") << QByteArray("BM") << readError;
    QTest::newRow("file header cut") << good.left(10) << readError;
    // The size field takes bytes 14 to 17, so 18 bytes would be the first length to hold it whole.
    for (const int size : {14, 15, 17})
        QTest::addRow("%d bytes: no room for the info header's size", size)
            << good.left(size) << readError;
    QTest::newRow("info header cut") << good.left(30) << readError;
    QTest::newRow("pixels cut") << good.left(good.size() - 100) << readError;
    // At 24 bits these sides claim 180000 x 60000 bytes, about 10.8 GB, against 6000 present.
    QTest::newRow("huge size claimed") << [&] {
        QByteArray b = good;
        const qint32 w = 60000, h = 60000;
        memcpy(b.data() + 18, &w, 4);
        memcpy(b.data() + 22, &h, 4);
        return b;
    }() << readError;
    // About 6.4e9 bytes a row times 2^31 rows is near 1.4e19, beyond the signed 64-bit limit of
    // 9.2e18. The height also has no positive counterpart in 32 bits.
    QTest::newRow("rows times row bytes past 64 bits") << [&] {
        QByteArray b = good;
        const qint32 w = std::numeric_limits<qint32>::max();
        const qint32 h = std::numeric_limits<qint32>::min();
        memcpy(b.data() + 18, &w, 4);
        memcpy(b.data() + 22, &h, 4);
        return b;
    }() << readError;
}

void TestTileSet::failures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(failureOf(bytes), message);
}

void TestTileSet::missingFile()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // In an empty directory the relative name cannot find a real file.
    QDir::setCurrent(dir.path());
    QString text;
    try {
        wg::readTileStrip(QStringLiteral(".\\graphics\\Graphic2.bmp"));
    } catch (const wg::Failure &f) {
        text = f.text();
    }
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // later code in a directory about to be removed.
    QDir::setCurrent(old);
    QCOMPARE(text, QStringLiteral("Cannot open file .\\graphics\\Graphic2.bmp"));
}

QTEST_MAIN(TestTileSet)
#include "tst_tileset.moc"
