// The game window driven through real key and mouse events: moves, the move
// count, the caption, restart, Esc, the solved notice and the closing.

#include "audio.h"
#include "gamewindow.h"
#include "modalwatch.h"
#include "report.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Solid tiles: wall, player, floor, box, target.
const std::array<QRgb, wg::TileCount> Colours{0xff404040, 0xffff0000, 0xffe0e0e0, 0xff8b4513,
                                              0xff00c000};

// A tiny level: the player, two boxes, two targets.
//   row 1: 1 5 3 4 1     push right: box onto a target
//   row 2: 1 2 3 2 4 1
const QByteArray Level = "111111\r\n"
                         "153412\r\n"
                         "123241\r\n"
                         "111111\r\n" +
                         QByteArray(16, '\n');

QRgb cellColour(TFGame &game, int c, int r)
{
    return game.PBoxL->grab().toImage().pixel(c * 20 + 10, r * 20 + 10);
}

} // namespace

class TestGameWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opens();
    void movesWithKeysAndButtons();
    void refusedMoveCountsNothing();
    void restart_data();
    void restart();
    void escapeCloses();
    void solvedNotice();
    void missingLevelTune();
    void clockTicks();

private:
    void write(const QString &name, const QByteArray &bytes);

    QTemporaryDir m_dir;
    QString m_oldDir;
    QWidget m_title;
    wg::MediaPlayer m_player;
    wg::SoundEffects m_sounds;
    wg::TileImages m_tiles;
    bool m_music = false;
    std::unique_ptr<TFGame> m_game;
};

void TestGameWindow::write(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestGameWindow::initTestCase()
{
    wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
    for (int i = 0; i < wg::TileCount; ++i) {
        m_tiles[i] = QImage(20, 20, QImage::Format_ARGB32_Premultiplied);
        m_tiles[i].fill(Colours[i]);
    }
    QDir(m_dir.path()).mkdir("Levels");
    write("Levels/St1.lev", Level);
    m_oldDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
}

void TestGameWindow::init()
{
    TFGame::Links links;
    links.titleWindow = &m_title;
    links.player = &m_player;
    links.sounds = &m_sounds;
    links.tiles = &m_tiles;
    links.musicOn = [this] { return m_music; };
    links.soundOn = [] { return true; };
    links.levelNo = [] { return 1; };
    links.tuneName = [] { return QStringLiteral("waterloo"); };
    m_music = false;
    m_game = std::make_unique<TFGame>(std::move(links));
    m_game->StartDir = m_dir.path();
    m_title.show();
}

void TestGameWindow::cleanup()
{
    m_game.reset();
    QDir::setCurrent(m_dir.path());
}

void TestGameWindow::opens()
{
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    QCOMPARE(m_game->windowTitle(), QStringLiteral(" Уровень 1"));
    QVERIFY(!m_title.isVisible());
    QCOMPARE(m_game->LHod->text(), QStringLiteral("0"));
    QCOMPARE(m_game->size(), QSize(711, 418));
    QCOMPARE(m_game->PBoxL->geometry(), QRect(11, 9, 600, 400));
    QCOMPARE(cellColour(*m_game, 1, 1), Colours[int(wg::Tile::Player)]);
    QCOMPARE(cellColour(*m_game, 2, 1), Colours[int(wg::Tile::Box)]);
    QCOMPARE(cellColour(*m_game, 3, 1), Colours[int(wg::Tile::Target)]);
    QCOMPARE(cellColour(*m_game, 0, 0), Colours[int(wg::Tile::Wall)]);
    QCOMPARE(cellColour(*m_game, 1, 2), Colours[int(wg::Tile::Floor)]);
    // Outside the warehouse only the window's background shows.
    QCOMPARE(QColor(cellColour(*m_game, 20, 10)), m_game->palette().color(QPalette::Button));
    // The picture buttons never take the focus, so keys stay with the window.
    for (QToolButton *b :
         {m_game->SBU, m_game->SBL, m_game->SBD, m_game->SBR, m_game->SBPereigr, m_game->SBMinim})
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QCOMPARE(m_game->SBPereigr->toolTip(), QStringLiteral("Начать уровень с начала"));
}

void TestGameWindow::movesWithKeysAndButtons()
{
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));

    QTest::keyClick(m_game.get(), Qt::Key_Down); // step
    QCOMPARE(m_game->LHod->text(), QStringLiteral("1"));
    QCOMPARE(cellColour(*m_game, 1, 1), Colours[int(wg::Tile::Floor)]);
    QCOMPARE(cellColour(*m_game, 1, 2), Colours[int(wg::Tile::Player)]);

    QTest::mouseClick(m_game->SBU, Qt::LeftButton); // back up
    QCOMPARE(m_game->LHod->text(), QStringLiteral("2"));

    QTest::mouseClick(m_game->SBR, Qt::LeftButton); // push onto the target
    QCOMPARE(m_game->LHod->text(), QStringLiteral("3"));
    QCOMPARE(cellColour(*m_game, 2, 1), Colours[int(wg::Tile::Player)]);
    QCOMPARE(cellColour(*m_game, 3, 1), Colours[int(wg::Tile::Box)]); // no mark on a placed box
    QCOMPARE(m_game->puzzle().at(3, 1), wg::CellBoxOnTarget);
    QVERIFY(m_game->isVisible());
}

void TestGameWindow::refusedMoveCountsNothing()
{
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    QTest::keyClick(m_game.get(), Qt::Key_Up);   // wall
    QTest::keyClick(m_game.get(), Qt::Key_Left); // wall
    QCOMPARE(m_game->LHod->text(), QStringLiteral("0"));
    QCOMPARE(m_game->moveNo(), 1);
    QCOMPARE(QPoint(m_game->puzzle().playerX, m_game->puzzle().playerY), QPoint(1, 1));
}

void TestGameWindow::restart_data()
{
    QTest::addColumn<bool>("withKey");
    QTest::newRow("F12") << true;
    QTest::newRow("restart button") << false;
}

void TestGameWindow::restart()
{
    QFETCH(bool, withKey);
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    QTest::keyClick(m_game.get(), Qt::Key_Down);
    QTest::keyClick(m_game.get(), Qt::Key_Right); // pushes the lower box
    QCOMPARE(m_game->LHod->text(), QStringLiteral("2"));

    if (withKey)
        QTest::keyClick(m_game.get(), Qt::Key_F12);
    else
        QTest::mouseClick(m_game->SBPereigr, Qt::LeftButton);
    QCOMPARE(m_game->LHod->text(), QStringLiteral("0"));
    QCOMPARE(m_game->puzzle().at(2, 2), wg::CellBox);
    QCOMPARE(m_game->puzzle().at(3, 2), wg::CellFloor);
    QCOMPARE(QPoint(m_game->puzzle().playerX, m_game->puzzle().playerY), QPoint(1, 1));
    QCOMPARE(cellColour(*m_game, 1, 2), Colours[int(wg::Tile::Floor)]); // no stale player
    QCOMPARE(cellColour(*m_game, 2, 2), Colours[int(wg::Tile::Box)]);
    QTest::keyClick(m_game.get(), Qt::Key_Down);
    QCOMPARE(m_game->LHod->text(), QStringLiteral("1"));
}

void TestGameWindow::escapeCloses()
{
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    ModalWatch watch;
    QTest::keyClick(m_game.get(), Qt::Key_Escape);
    QVERIFY(!m_game->isVisible());
    QVERIFY(m_title.isVisible());
    QCOMPARE(m_game->LHod->text(), QStringLiteral("0"));
    // The title tune is missing here: reported, and the window closed all the same.
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(m_player.fileName(), QStringLiteral(".\\Music\\respect.mid"));
}

void TestGameWindow::solvedNotice()
{
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    ModalWatch watch;
    // The lower box first, then the upper one.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left,
                        Qt::Key_Up, Qt::Key_Right})
        QTest::keyClick(m_game.get(), key);
    QTRY_VERIFY(!m_game->isVisible());
    QVERIFY(!watch.seen.isEmpty());
    const SeenBox &notice = watch.seen.first();
    QCOMPARE(notice.text, QStringLiteral("Уровень завершен!"));
    QCOMPARE(notice.title, QStringLiteral("Win Gruzon"));
    QCOMPARE(notice.icon, QMessageBox::NoIcon);
    QCOMPARE(m_game->LHod->text(), QStringLiteral("0")); // the close resets it
    QVERIFY(!m_game->Timer1.isActive());
    QVERIFY(m_title.isVisible());
}

void TestGameWindow::missingLevelTune()
{
    // With music on, a tune that cannot be opened stops the start: the level
    // is not loaded, but the caption, count and clock are new.
    m_music = true;
    ModalWatch watch;
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().title, QStringLiteral("Win Gruzon"));
    QVERIFY(watch.seen.first().text.endsWith(QLatin1Char('.')));
    QCOMPARE(m_game->windowTitle(), QStringLiteral(" Уровень 1"));
    QCOMPARE(m_game->puzzle().at(0, 0), '\0');
    QCOMPARE(cellColour(*m_game, 0, 0), Colours[int(wg::Tile::Player)]);
}

void TestGameWindow::clockTicks()
{
    m_game->open();
    QVERIFY(QTest::qWaitForWindowExposed(m_game.get()));
    // The first tick comes within a second of the start and shows the time
    // since then; the label is not cleared before it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_game->LTime->text().isEmpty(), 3000);
    const QString shown = m_game->LTime->text();
    const QStringList early{TFGame::clockFormat().format(0),
                            TFGame::clockFormat().format(1.0 / 86400)};
    QVERIFY2(early.contains(shown), qPrintable(shown));
}

QTEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
