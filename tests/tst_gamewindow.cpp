// The game window driven through real key and mouse events: moves, the move
// count, the caption, restart, Esc, the solved notice, the sounds and the
// closing, and where the clock label stands for each kind of locale.

#include "audio.h"
#include "boardview.h"
#include "datafiles.h"
#include "game.h"
#include "gamewindow.h"
#include "modalwatch.h"
#include "musicdirector.h"
#include "report.h"
#include "settings.h"
#include "tileset.h"
#include "tunes.h"

#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Solid tiles: wall, player, floor, box, target.
const std::array<QRgb, wg::TileCount> Colors{0xff404040, 0xffff0000, 0xffe0e0e0, 0xff8b4513,
                                             0xff00c000};

// A tiny level: the player, two boxes, two targets.
//   row 1: 1 5 3 4 1     push right: box onto a target
//   row 2: 1 2 3 2 4 1
const QByteArray Level = "111111\r\n"
                         "153412\r\n"
                         "123241\r\n"
                         "111111\r\n" +
                         QByteArray(16, '\n');

// Level 2, for a push down: the player over a box, floor, then a target.
const QByteArray UprightLevel = "111\r\n"
                                "151\r\n"
                                "131\r\n"
                                "121\r\n"
                                "141\r\n"
                                "111\r\n" +
                                QByteArray(14, '\n');

// Listens to the effects the game plays instead of playing them.
class RecordingSounds : public wg::SoundEffects {
public:
    using SoundEffects::SoundEffects;
    void play(const QString &name) override { played << name; }
    QStringList played;
};

// The regions a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

// The caption of a window each time its native window is first exposed
// after showing: what a Wayland compositor draws the first buffer under.
class CaptionAtExpose : public QObject {
public:
    explicit CaptionAtExpose(QWidget *window) : m_window(window)
    {
        window->winId();
        window->windowHandle()->installEventFilter(this);
    }
    QStringList captions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed() && !m_exposed)
            captions << m_window->windowTitle();
        m_exposed = m_window->windowHandle()->isExposed();
        return false;
    }

private:
    QWidget *m_window;
    bool m_exposed = false;
};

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
    void moveRepaintsItsCells_data();
    void moveRepaintsItsCells();
    void restart_data();
    void restart();
    void escapeCloses();
    void solvedNotice_data();
    void solvedNotice();
    void solvingPushShownUnderNotice();
    void levelTuneThatCannotOpen();
    void levelFileThatCannotLoad();
    void clockTicks_data();
    void clockTicks();
    void clockRunsAgainAfterSolvedLevel();
    void clockLabelFitsTheLocale_data();
    void clockLabelFitsTheLocale();
    void readByScreenReaders();

private:
    void write(const QString &name, const QByteArray &bytes);
    bool openLevel();
    QRgb cellColor(int c, int r) const;
    QToolButton *button(const char *name) const;
    // What the side panel shows.
    QString moveCountText() const { return labelText("moveCountLabel"); }
    QString clockText() const { return labelText("clockLabel"); }
    QString labelText(const char *name) const;
    // The clock's next tick, now: what the window's running one-second timer
    // does when it fires. False when it is not running at that beat.
    bool tickClock() const;
    QString readerName(const char *name) const
    {
        return m_window->findChild<QWidget *>(QString::fromLatin1(name))->accessibleName();
    }

    QTemporaryDir m_dir;
    QWidget m_title;
    std::unique_ptr<wg::Settings> m_settings;
    std::unique_ptr<wg::TileSet> m_tiles;
    std::unique_ptr<wg::Game> m_game;
    wg::AudioSystem m_audio{QStringLiteral(WG_AUDIO_MODULE)};
    std::unique_ptr<wg::MediaPlayer> m_music;
    RecordingSounds m_sounds{m_audio};
    std::unique_ptr<wg::MusicDirector> m_director;
    std::unique_ptr<wg::GameWindow> m_window;
    qint64 m_now = 0; // the game's clock, in milliseconds
    ModalGuard m_guard;
};

void TestGameWindow::write(const QString &name, const QByteArray &bytes)
{
    QFile f(m_dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void TestGameWindow::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
    wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
    QDir(m_dir.path()).mkdir("Levels");
    QDir(m_dir.path()).mkdir("graphics");
    write("Levels/St1.lev", Level);
    write("Levels/St2.lev", UprightLevel);
    QImage strip(100, 20, QImage::Format_RGB32);
    for (int i = 0; i < wg::TileCount; ++i) {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                strip.setPixel(i * 20 + x, y, Colors[i]);
    }
    QVERIFY(strip.save(m_dir.filePath("graphics/Graphic1.bmp"), "BMP"));
    QDir::setCurrent(m_dir.path());
}

void TestGameWindow::init()
{
    m_settings = std::make_unique<wg::Settings>();
    m_settings->setMusicOn(false);
    m_tiles = std::make_unique<wg::TileSet>();
    m_tiles->load(QStringLiteral("1"));
    m_game = std::make_unique<wg::Game>();
    m_now = 1'000'000'000;
    m_game->setClock([this] { return m_now; });
    QVERIFY(m_game->chooseLevel(1));
    m_music = std::make_unique<wg::MediaPlayer>(m_audio);
    m_sounds.played.clear();
    m_director = std::make_unique<wg::MusicDirector>(*m_settings, *m_music, m_sounds);
    m_window = std::make_unique<wg::GameWindow>(*m_game, *m_tiles, *m_director);
    m_window->setDataFolder(m_dir.path());
    connect(m_window.get(), &wg::GameWindow::levelStarting, &m_title, &QWidget::hide);
    connect(m_window.get(), &wg::GameWindow::closed, &m_title, &QWidget::show);
    m_title.show();
}

void TestGameWindow::cleanup()
{
    m_window.reset();
    m_director.reset();
    m_music.reset();
    m_game.reset();
    m_tiles.reset();
    m_settings.reset();
    QDir::setCurrent(m_dir.path());
}

// Opens the window on the chosen level and waits until the level has started.
bool TestGameWindow::openLevel()
{
    QSignalSpy started(m_window.get(), &wg::GameWindow::levelStarting);
    m_window->open();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return false;
    return !started.isEmpty() || started.wait(5000);
}

QRgb TestGameWindow::cellColor(int c, int r) const
{
    auto *board = m_window->childAt(11 + c * 20 + 10, 9 + r * 20 + 10);
    return board->grab().toImage().pixel(c * 20 + 10, r * 20 + 10);
}

QString TestGameWindow::labelText(const char *name) const
{
    return m_window->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

bool TestGameWindow::tickClock() const
{
    auto *timer = m_window->findChild<QTimer *>(QStringLiteral("clockTimer"));
    if (!timer || !timer->isActive() || timer->interval() != 1000)
        return false;
    QTimerEvent tick(timer->timerId());
    QCoreApplication::sendEvent(timer, &tick);
    return true;
}

QToolButton *TestGameWindow::button(const char *name) const
{
    return m_window->findChild<QToolButton *>(QString::fromLatin1(name));
}

void TestGameWindow::opens()
{
    const CaptionAtExpose atExpose(m_window.get());
    QVERIFY(openLevel());
    // Already the level's as the window first shows, not the design caption.
    QCOMPARE(atExpose.captions, QStringList{QStringLiteral(" Уровень 1")});
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" Уровень 1"));
    QVERIFY(!m_title.isVisible());
    QCOMPARE(moveCountText(), QStringLiteral("0"));
    QCOMPARE(m_window->size(), QSize(711, 418));
    QCOMPARE(cellColor(1, 1), Colors[int(wg::Tile::Player)]);
    QCOMPARE(cellColor(2, 1), Colors[int(wg::Tile::Box)]);
    QCOMPARE(cellColor(3, 1), Colors[int(wg::Tile::Target)]);
    QCOMPARE(cellColor(0, 0), Colors[int(wg::Tile::Wall)]);
    QCOMPARE(cellColor(1, 2), Colors[int(wg::Tile::Floor)]);
    // Outside the warehouse only the window's background shows.
    QCOMPARE(QColor(cellColor(20, 10)), m_window->palette().color(QPalette::Button));
    // The picture buttons never take the focus, so keys stay with the window.
    const auto buttons = m_window->findChildren<QToolButton *>();
    QCOMPARE(buttons.size(), 6);
    for (QToolButton *b : buttons)
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    QCOMPARE(button("restartButton")->toolTip(), QStringLiteral("Начать уровень с начала"));
    QCOMPARE(button("minimizeButton")->toolTip(), QStringLiteral("Минимизировать приложение"));
}

void TestGameWindow::movesWithKeysAndButtons()
{
    QVERIFY(openLevel());

    QTest::keyClick(m_window.get(), Qt::Key_Down); // step
    QCOMPARE(moveCountText(), QStringLiteral("1"));
    QCOMPARE(cellColor(1, 1), Colors[int(wg::Tile::Floor)]);
    QCOMPARE(cellColor(1, 2), Colors[int(wg::Tile::Player)]);

    QTest::mouseClick(button("upButton"), Qt::LeftButton); // back up
    QCOMPARE(moveCountText(), QStringLiteral("2"));

    QTest::mouseClick(button("rightButton"), Qt::LeftButton); // push onto the target
    QCOMPARE(moveCountText(), QStringLiteral("3"));
    QCOMPARE(cellColor(2, 1), Colors[int(wg::Tile::Player)]);
    QCOMPARE(cellColor(3, 1), Colors[int(wg::Tile::Box)]); // no mark on a pushed box
    QCOMPARE(m_game->puzzle().at(3, 1), wg::CellBoxOnTarget);
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_sounds.played,
             QStringList({".//music//step.wav", ".//music//step.wav", ".//music//box.wav"}));
}

void TestGameWindow::refusedMoveCountsNothing()
{
    QVERIFY(openLevel());
    QTest::keyClick(m_window.get(), Qt::Key_Up);   // wall
    QTest::keyClick(m_window.get(), Qt::Key_Left); // wall
    QCOMPARE(moveCountText(), QStringLiteral("0"));
    QCOMPARE(m_game->moveCount(), 0);
    QCOMPARE(QPoint(m_game->puzzle().playerColumn, m_game->puzzle().playerRow), QPoint(1, 1));
    QVERIFY(m_sounds.played.isEmpty());
}

void TestGameWindow::moveRepaintsItsCells_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("key");
    QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
    QTest::newRow("step down") << 1 << int(Qt::Key_Down) << QList<QPoint>{{1, 1}, {1, 2}};
    QTest::newRow("push right") << 1 << int(Qt::Key_Right) << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}};
    QTest::newRow("push down") << 2 << int(Qt::Key_Down) << QList<QPoint>{{1, 1}, {1, 2}, {1, 3}};
}

void TestGameWindow::moveRepaintsItsCells()
{
    // A grab paints the whole board; only the paint events show which cells
    // a move marked for repaint.
    QFETCH(int, level);
    QFETCH(int, key);
    QFETCH(QList<QPoint>, cells);
    QVERIFY(m_game->chooseLevel(level));
    QVERIFY(openLevel());
    m_window->repaint(); // nothing left to paint from the level's start
    PaintRecorder recorder(m_window->findChild<wg::BoardView *>());
    QTest::keyClick(m_window.get(), Qt::Key(key));
    QRegion expected;
    for (const QPoint &cell : cells)
        expected += wg::BoardView::cellRect(cell.x(), cell.y());
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QCOMPARE(recorder.painted, expected);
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
    QVERIFY(openLevel());
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::keyClick(m_window.get(), Qt::Key_Right); // pushes the lower box
    QCOMPARE(moveCountText(), QStringLiteral("2"));

    if (withKey)
        QTest::keyClick(m_window.get(), Qt::Key_F12);
    else
        QTest::mouseClick(button("restartButton"), Qt::LeftButton);
    QCOMPARE(moveCountText(), QStringLiteral("0"));
    QCOMPARE(m_game->puzzle().at(2, 2), wg::CellBox);
    QCOMPARE(m_game->puzzle().at(3, 2), wg::CellFloor);
    QCOMPARE(QPoint(m_game->puzzle().playerColumn, m_game->puzzle().playerRow), QPoint(1, 1));
    QCOMPARE(cellColor(1, 2), Colors[int(wg::Tile::Floor)]); // no stale player
    QCOMPARE(cellColor(2, 2), Colors[int(wg::Tile::Box)]);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(moveCountText(), QStringLiteral("1"));
}

void TestGameWindow::escapeCloses()
{
    QVERIFY(openLevel());
    ModalWatch watch;
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_title.isVisible());
    QCOMPARE(moveCountText(), QStringLiteral("0"));
    // The title tune is missing here: reported, and the window closed all the same.
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(m_music->fileName(), wg::tunes::titleFile());
}

void TestGameWindow::solvedNotice_data()
{
    QTest::addColumn<bool>("soundsOn");
    QTest::addColumn<QStringList>("lastSounds");
    // The solving push sounds, then is cut by the solved sound.
    QTest::newRow("sounds on") << true
                               << QStringList{".//music//step.wav", ".//music//box.wav",
                                              ".//music//done.wav"};
    QTest::newRow("sounds off: no effect at all") << false << QStringList();
}

void TestGameWindow::solvedNotice()
{
    QFETCH(bool, soundsOn);
    QFETCH(QStringList, lastSounds);
    m_settings->setSoundsOn(soundsOn);
    QVERIFY(openLevel());
    ModalWatch watch;
    // The lower box first, then the upper one.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left,
                        Qt::Key_Up, Qt::Key_Right})
        QTest::keyClick(m_window.get(), key);
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(!watch.seen.isEmpty());
    const SeenBox &notice = watch.seen.first();
    QCOMPARE(notice.text, QStringLiteral("Уровень завершен!"));
    QCOMPARE(notice.title, QStringLiteral("Win Gruzon"));
    QCOMPARE(notice.icon, QMessageBox::NoIcon);
    // A plain OK button: no picture on it either.
    QCOMPARE(notice.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(!notice.buttonsHaveIcons);
    QCOMPARE(moveCountText(), QStringLiteral("0")); // the close resets it
    QVERIFY(m_title.isVisible());
    QCOMPARE(m_sounds.played.mid(m_sounds.played.size() - lastSounds.size()), lastSounds);
    if (!soundsOn)
        QVERIFY(m_sounds.played.isEmpty());
    // The clock stopped with the level: no tick changes the time shown any more.
    QVERIFY(!m_window->findChild<QTimer *>(QStringLiteral("clockTimer"))->isActive());
}

void TestGameWindow::solvingPushShownUnderNotice()
{
    // The solving push's own redraw, as the screen holds it while the notice
    // waits: the window's pixels, not a fresh rendering (grab()), which would
    // draw every cell anew. The board is on screen up to the push before, so
    // only the cells the last push marked for repaint can change.
    QVERIFY(openLevel());
    QImage shown;
    ModalWatch watch;
    watch.beforeAnswer = [this, &watch, &shown] {
        if (watch.seen.last().text == QStringLiteral("Уровень завершен!"))
            shown = m_window->screen()->grabWindow(m_window->winId()).toImage();
    };
    for (Qt::Key key :
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up})
        QTest::keyClick(m_window.get(), key);
    m_window->repaint(); // the screen up to date before the last push, as a player sees it
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY2(!shown.isNull(), "no solved notice");
    const auto cell = [&shown](int c, int r) {
        return shown.pixel(wg::BoardView::cellRect(c, r).center() + QPoint(11, 9));
    };
    QCOMPARE(cell(1, 1), Colors[int(wg::Tile::Floor)]);
    QCOMPARE(cell(2, 1), Colors[int(wg::Tile::Player)]);
    QCOMPARE(cell(3, 1), Colors[int(wg::Tile::Box)]); // the last box, on its target
    QCOMPARE(cell(4, 2), Colors[int(wg::Tile::Box)]);
}

void TestGameWindow::levelTuneThatCannotOpen()
{
    // With music on and no tune to play, the failure is reported and the
    // level is played in silence all the same.
    m_settings->setMusicOn(true);
    ModalWatch watch;
    QVERIFY(openLevel());
    QTRY_COMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().title, QStringLiteral("Win Gruzon"));
    QVERIFY(watch.seen.first().text.endsWith(QLatin1Char('.')));
    QTRY_COMPARE(m_game->puzzle().at(0, 0), wg::CellWall);
    QCOMPARE(m_window->windowTitle(), QStringLiteral(" Уровень 1"));
    QCOMPARE(cellColor(1, 1), Colors[int(wg::Tile::Player)]);
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QCOMPARE(moveCountText(), QStringLiteral("1"));
}

void TestGameWindow::levelFileThatCannotLoad()
{
    // Level 1 played first, then level 2, whose file is cut short: after the
    // report no board may be played under the caption of level 2.
    ModalWatch watch;
    QVERIFY(openLevel());
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTRY_VERIFY(!m_window->isVisible());
    watch.seen.clear(); // the missing title tune

    write("Levels/St2.lev", "111\r\n151\r\n111\r\n");
    QVERIFY(m_game->chooseLevel(2));
    m_window->open();
    QTRY_VERIFY(!watch.seen.isEmpty());
    QCOMPARE(watch.seen.first().text, QStringLiteral("List index out of bounds."));
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_title.isVisible());
}

void TestGameWindow::clockTicks_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::newRow("a minute and five seconds") << qint64(65'000);
    QTest::newRow("system clock set back a second") << qint64(-1000);
}

void TestGameWindow::clockTicks()
{
    QFETCH(qint64, elapsed);
    QVERIFY(openLevel());
    m_now += elapsed;
    // The next tick shows the time since the start.
    QVERIFY(tickClock());
    QCOMPARE(clockText(), wg::GameWindow::clockFormat().format(elapsed));
}

void TestGameWindow::clockRunsAgainAfterSolvedLevel()
{
    write("Levels/St2.lev", "11111\r\n15341\r\n11111\r\n" + QByteArray(17, '\n'));
    QVERIFY(m_game->chooseLevel(2));
    QVERIFY(openLevel());
    ModalWatch watch;
    QTest::keyClick(m_window.get(), Qt::Key_Right); // solved: the clock stops
    QTRY_VERIFY(!m_window->isVisible());
    const QString stopped = clockText();

    // The next level's clock runs from its own start.
    QVERIFY(m_game->chooseLevel(1));
    QVERIFY(openLevel());
    QTRY_COMPARE(m_window->windowTitle(), QStringLiteral(" Уровень 1"));
    m_now += 65'000;
    QVERIFY(tickClock());
    QCOMPARE(clockText(), wg::GameWindow::clockFormat().format(65'000));
    QVERIFY(clockText() != stopped);
}

void TestGameWindow::clockLabelFitsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("designSize");
    QTest::newRow("24-hour, no leading zero") << "de_DE" << true;
    QTest::newRow("Russian") << "ru_RU" << true;
    QTest::newRow("12-hour, day part after") << "en_US" << false;
    QTest::newRow("12-hour, day part before") << "ko_KR" << false;
}

void TestGameWindow::clockLabelFitsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(bool, designSize);
    const wg::ClockFormat format = wg::ClockFormat::fromLocale(QLocale(locale));
    const QFont font = m_window->findChild<QLabel *>()->font();
    const QRect label = wg::GameWindow::clockLabelRect(format, font);

    if (designSize)
        QCOMPARE(label, QRect(639, 112, 46, 13));
    // The longest time of the day fits whole, and the label stays centred
    // in the side panel (616..709) with its frame inside it.
    const QFontMetrics metrics(font);
    constexpr qint64 hour = 3'600'000;
    for (const qint64 time : {qint64(0), 12 * hour, 12 * hour - 1000, 24 * hour - 1000})
        QVERIFY2(metrics.horizontalAdvance(format.format(time)) <= label.width(),
                 qPrintable(format.format(time)));
    QVERIFY(qAbs(label.center().x() - 662) <= 1);
    QVERIFY(label.left() - 2 > 616 && label.right() + 2 < 709);
}

void TestGameWindow::readByScreenReaders()
{
    // The count and the time read with their captions after every change
    // (a move, a restart, a tick), the board with its level, and each
    // picture button by what it does.
    QVERIFY(openLevel());
    QCOMPARE(readerName("moveCountLabel"), QStringLiteral("Число ходов: 0"));
    QCOMPARE(m_window->findChild<wg::BoardView *>()->accessibleName(),
             QStringLiteral("Поле уровня 1"));
    QTest::keyClick(m_window.get(), Qt::Key_Down);
    QTest::mouseClick(button("upButton"), Qt::LeftButton);
    QCOMPARE(readerName("moveCountLabel"), QStringLiteral("Число ходов: 2"));
    QTest::keyClick(m_window.get(), Qt::Key_F12);
    QCOMPARE(readerName("moveCountLabel"), QStringLiteral("Число ходов: 0"));

    m_now += 5000;
    const QString shown = wg::GameWindow::clockFormat().format(5000);
    QVERIFY(tickClock());
    QCOMPARE(clockText(), shown);
    QCOMPARE(readerName("clockLabel"), QStringLiteral("Время игры: ") + shown);

    const QList<std::pair<const char *, QString>> buttons{
        {"upButton", QStringLiteral("Вверх")},
        {"leftButton", QStringLiteral("Влево")},
        {"downButton", QStringLiteral("Вниз")},
        {"rightButton", QStringLiteral("Вправо")},
        {"restartButton", QStringLiteral("Начать уровень с начала")},
        {"minimizeButton", QStringLiteral("Свернуть")}};
    for (const auto &[name, said] : buttons)
        QCOMPARE(readerName(name), said);
}

QTEST_MAIN(TestGameWindow)
#include "tst_gamewindow.moc"
