// Loading a level and applying moves. Run by hand: make bench.

#include "levelfile.h"
#include "moves.h"

#include <QDir>
#include <QtTest>

// Times level parsing, loading from disk and moves on small boards. Setup stays outside each
// QBENCHMARK block, whose body Qt Test may repeat many times on the same puzzle, so the move slots
// pair opposite directions to bring the player back.
class BenchCore : public QObject {
    Q_OBJECT

private slots:
    void parseLevel();
    void loadLevelFile();
    void stepBackAndForth();
    void pushBackAndForth();
};

namespace {
QByteArray levelText()
{
    QFile f(QStringLiteral(WG_DATA_DIR "/Levels/St28.lev"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

void BenchCore::parseLevel()
{
    const QByteArray text = levelText();
    QVERIFY(!text.isEmpty());
    wg::Puzzle p;
    QBENCHMARK
    {
        wg::storeLevel(p, wg::parseLevel(text, QStringLiteral("St28")));
    }
}

void BenchCore::loadLevelFile()
{
    const QString old = QDir::currentPath();
    // loadLevel() gets only a number, so the working directory must lead it to the data; the old
    // one is restored for later slots.
    QDir::setCurrent(QStringLiteral(WG_DATA_DIR));
    wg::Puzzle p;
    QBENCHMARK
    {
        wg::loadLevel(p, 28);
    }
    QDir::setCurrent(old);
}

void BenchCore::stepBackAndForth()
{
    wg::Puzzle p;
    // Three rows plus 17 bare newlines make 20 lines; the push level reaches 20 with 4 and 16.
    wg::storeLevel(p, wg::parseLevel(QByteArray("1111\n1521\n1111\n") + QByteArray(17, '\n'), "x"));
    QBENCHMARK
    {
        wg::tryMove(p, wg::DirRight);
        wg::tryMove(p, wg::DirLeft);
    }
}

void BenchCore::pushBackAndForth()
{
    // Pushes scan the whole board for the solved test.
    wg::Puzzle p;
    wg::storeLevel(
        p, wg::parseLevel(QByteArray("1111111\n1253221\n1111111\n1531\n") + QByteArray(16, '\n'),
                          "x"));
    QBENCHMARK
    {
        wg::tryMove(p, wg::DirRight);
        wg::tryMove(p, wg::DirLeft);
        wg::tryMove(p, wg::DirLeft);
        wg::tryMove(p, wg::DirRight);
    }
}

QTEST_APPLESS_MAIN(BenchCore)
#include "bench_core.moc"
