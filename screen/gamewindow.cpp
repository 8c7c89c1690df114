#include "gamewindow.h"

#include "boardview.h"
#include "exposed.h"
#include "game.h"
#include "help.h"
#include "musicdirector.h"
#include "report.h"
#include "uistyle.h"
#include "windowplace.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

namespace wg {

namespace {

// The side panel's design: the clock label at (639, 112), 46 pixels wide,
// centred on x = 662 like everything in the panel.
constexpr int ClockDesignX = 639;
constexpr int ClockDesignWidth = 46;
constexpr int ClockY = 112;
constexpr int ClockHeight = 13;
constexpr int PanelCentreX = ClockDesignX + ClockDesignWidth / 2;
// The widest the clock may grow: the side panel's inside.
constexpr int ClockMaxWidth = 85;

// A flat picture button that never takes the keyboard focus, so that every
// key press stays with the window. A screen reader reads it by `readerName`,
// which says what it does, the picture being all a player sees.
QToolButton *pictureButton(QWidget *parent, const char *name, int x, int y, const QString &picture,
                           const QString &readerName, const QString &tip = {})
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, 25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    // Read as the window first shows: eight pictures less before the title
    // window (on screen 0.8 ms sooner).
    new AtFirstShowing(button, [button, picture] {
        QIcon icon(QStringLiteral(":/%1.png").arg(picture));
        if (const QPixmap off(QStringLiteral(":/%1_off.png").arg(picture)); !off.isNull())
            icon.addPixmap(off, QIcon::Disabled);
        button->setIcon(icon);
    });
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(readerName);
    return button;
}

// Shows `text` in the label `value` under `caption`; a screen reader reads the
// two as one: «Число ходов: 2».
void showValue(QLabel *value, const QLabel *caption, const QString &text)
{
    value->setText(text);
    value->setAccessibleName(caption->text() + QLatin1Char(' ') + text);
}

} // namespace

const ClockFormat &GameWindow::clockFormat()
{
    static const ClockFormat format = ClockFormat::fromLocale(QLocale::system());
    return format;
}

QRect GameWindow::clockLabelRect(const ClockFormat &format, const QFont &font)
{
    // Every hour of the day, with the widest minutes and seconds: the times
    // differ only there, and in the morning or afternoon text.
    const QFontMetrics metrics(font);
    int widest = 0;
    for (int hour = 0; hour < 24; ++hour) {
        for (const int seconds : {0, 58 * 60 + 58, 59 * 60 + 59}) {
            const qint64 time = (hour * 3600 + seconds) * qint64(1000);
            widest = std::max(widest, metrics.horizontalAdvance(format.format(time)));
        }
    }
    if (widest <= ClockDesignWidth)
        return {ClockDesignX, ClockY, ClockDesignWidth, ClockHeight};
    const int width = std::min(widest + 2, ClockMaxWidth);
    return {PanelCentreX - width / 2, ClockY, width, ClockHeight};
}

GameWindow::GameWindow(Game &game, const TileSet &tiles, MusicDirector &music, QWidget *parent)
    // A window of its own, not a dialog: a task bar lists it and brings it back
    // when it is minimized. Fixed size, no maximize or minimize box.
    : QDialog(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_game(game), m_music(music), m_flow(game, *this)
{
    setWindowTitle(QStringLiteral("Игра"));
    setFixedSize(711, 418);
    setFocusPolicy(Qt::StrongFocus);
    keepPlace(this);

    m_boardView = new BoardView(game.puzzle(), tiles, this);
    m_boardView->move(11, 9);
    m_boardView->setAfterPaint([this] {
        // A folder that cannot be entered any more is no reason to stop.
        if (!m_dataFolder.isEmpty())
            QDir::setCurrent(m_dataFolder);
    });
    buildControls();

    // The clock ticks from the start of the run; until the first level it
    // shows the time of day, on a hidden window.
    m_clockTimer.setParent(this);
    m_clockTimer.setObjectName(QStringLiteral("clockTimer"));
    m_clockTimer.setInterval(1000);
    connectGuarded(&m_clockTimer, &QTimer::timeout, this, &GameWindow::showClock);
    m_clockTimer.start();
}

void GameWindow::buildControls()
{
    bevel(this, QRect(616, 8, 93, 401), QFrame::Box | QFrame::Raised);
    m_moveCountCaption = labelAt(this, QStringLiteral("Число ходов:"), 624, 24, color::Navy);
    bevel(this, QRect(637, 45, 50, 19), QFrame::Panel | QFrame::Raised);
    m_moveCountLabel = labelAt(this, QString(), 639, 48, color::Navy, 11, QSize(45, 13));
    m_moveCountLabel->setObjectName(QStringLiteral("moveCountLabel"));
    m_moveCountLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    showMoveCount(0);

    m_clockCaption = labelAt(this, QStringLiteral("Время игры:"), 623, 88, color::Navy);
    m_clockLabel = labelAt(this, QString(), 0, 0, color::Navy, 11, QSize(1, 1));
    m_clockLabel->setObjectName(QStringLiteral("clockLabel"));
    m_clockLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFrame *clockFrame = bevel(this, QRect(), QFrame::Panel | QFrame::Raised);
    // Measured as the window first shows (1.3 ms of CPU before the title window).
    new AtFirstShowing(m_clockLabel, [this, clockFrame] {
        const QRect clock = clockLabelRect(clockFormat(), m_clockLabel->font());
        m_clockLabel->setGeometry(clock);
        clockFrame->setGeometry(clock.adjusted(-2, -3, 2, 3));
    });
    bevel(this, QRect(618, 150, 90, 2), QFrame::HLine | QFrame::Sunken);

    const auto onClick = [this](QToolButton *button, auto handler) {
        connectGuarded(button, &QToolButton::clicked, this, handler);
    };
    onClick(pictureButton(this, "upButton", 648, 168, QStringLiteral("arrow_up"),
                          QStringLiteral("Вверх")),
            [this] { movePlayer(DirUp); });
    onClick(pictureButton(this, "leftButton", 624, 192, QStringLiteral("arrow_left"),
                          QStringLiteral("Влево")),
            [this] { movePlayer(DirLeft); });
    onClick(pictureButton(this, "downButton", 648, 192, QStringLiteral("arrow_down"),
                          QStringLiteral("Вниз")),
            [this] { movePlayer(DirDown); });
    onClick(pictureButton(this, "rightButton", 672, 192, QStringLiteral("arrow_right"),
                          QStringLiteral("Вправо")),
            [this] { movePlayer(DirRight); });
    labelAt(this, QStringLiteral("  Движение (клавиатура)"), 624, 224, color::Purple, 11,
            QSize(81, 33), true);
    const QString restart = QStringLiteral("Начать уровень с начала");
    onClick(
        pictureButton(this, "restartButton", 649, 272, QStringLiteral("restart"), restart, restart),
        [this] { restartLevel(); });
    labelAt(this, QStringLiteral("Заново    [F12]"), 639, 304, color::Purple, 11, QSize(48, 26),
            true);
    onClick(pictureButton(this, "minimizeButton", 650, 342, QStringLiteral("minimize"),
                          QStringLiteral("Свернуть"), QStringLiteral("Минимизировать приложение")),
            [this] { minimizeGame(); });
    labelAt(this, QStringLiteral("Свернуть"), 636, 376, color::Purple);
}

void GameWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The level's caption before the window maps: a Wayland compositor
    // draws the first buffer under it (startLevel() sets it again, as every
    // restart does).
    if (!event->spontaneous())
        setWindowTitle(m_flow.caption());
    // Once per opening, as soon as the window is on screen (so a report shows
    // over it) and before it takes input; not when it merely comes back from
    // being minimized.
    if (!event->spontaneous())
        whenExposed(this, [this] { m_flow.start(); });
}

void GameWindow::restartLevel()
{
    m_flow.restart();
}

void GameWindow::minimizeGame()
{
    minimizeWindow(this);
}

void GameWindow::movePlayer(Direction direction)
{
    m_flow.move(direction);
}

void GameWindow::keyPressEvent(QKeyEvent *event)
{
    guarded([&] {
        switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_Left:
            movePlayer(DirLeft);
            break;
        case Qt::Key_Up:
            movePlayer(DirUp);
            break;
        case Qt::Key_Right:
            movePlayer(DirRight);
            break;
        case Qt::Key_Down:
            movePlayer(DirDown);
            break;
        case Qt::Key_F12:
            restartLevel();
            break;
        case Qt::Key_F1:
            helpContext(HelpContext);
            break;
        default:
            break;
        }
    });
}

void GameWindow::showClock()
{
    showValue(m_clockLabel, m_clockCaption, clockFormat().format(m_game.elapsedMs()));
}

void GameWindow::done(int result)
{
    // The window closes even when the title tune cannot be opened: that is
    // reported, but a game window that could never be closed again would be
    // worse.
    m_flow.leave();
    QDialog::done(result);
}

void GameWindow::hideTitle()
{
    emit levelStarting();
}

void GameWindow::showTitle()
{
    emit closed();
}

void GameWindow::startClock()
{
    if (!m_clockTimer.isActive()) // a running clock keeps its one-second beat
        m_clockTimer.start();
}

void GameWindow::stopClock()
{
    m_clockTimer.stop();
}

void GameWindow::showCaption(const QString &caption)
{
    setWindowTitle(caption);
    m_boardView->setAccessibleName(QStringLiteral("Поле уровня %1").arg(m_game.levelNumber()));
}

void GameWindow::showMoveCount(int count)
{
    showValue(m_moveCountLabel, m_moveCountCaption, QString::number(count));
}

void GameWindow::redrawCell(int c, int r)
{
    m_boardView->updateCell(c, r);
}

void GameWindow::playLevelTune(const QString &tuneFile)
{
    m_music.levelStarted(tuneFile);
}

void GameWindow::playTitleTune()
{
    m_music.levelLeft();
}

void GameWindow::playMoveSound(const MoveOutcome &outcome)
{
    m_music.playMoveSound(outcome);
}

void GameWindow::playSolved()
{
    m_music.levelSolved();
}

void GameWindow::showSolvedNotice()
{
    // Kept above the level, but centred on the screen, not on the level.
    showNotice(QMessageBox::NoIcon, applicationTitle(), QStringLiteral("Уровень завершен!"), this);
}

void GameWindow::beep()
{
    QApplication::beep();
}

void GameWindow::closeLevel()
{
    close();
}

void GameWindow::report(const QString &failureText)
{
    reportFailure(failureText);
}

} // namespace wg
