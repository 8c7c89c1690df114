#include "gamewindow.h"

#include "audio.h"
#include "help.h"
#include "levelfile.h"
#include "moves.h"
#include "report.h"
#include "uistyle.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QToolButton>

using namespace wg;

double TFGame::StartTime = 0;

namespace {

const QString StepSound = QStringLiteral(".//music//step.wav");
const QString PushSound = QStringLiteral(".//music//box.wav");
const QString SolvedSound = QStringLiteral(".//music//done.wav");
const QString TitleTune = QStringLiteral(".\\Music\\respect.mid");

// A flat picture button that never takes the keyboard focus, so that every
// key press stays with the window.
QToolButton *pictureButton(QWidget *parent, int x, int y, const QString &picture,
                           const QString &tip = {})
{
    auto *button = new QToolButton(parent);
    button->setGeometry(x, y, 25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    QIcon icon(QStringLiteral(":/%1.png").arg(picture));
    if (const QPixmap off(QStringLiteral(":/%1_off.png").arg(picture)); !off.isNull())
        icon.addPixmap(off, QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    return button;
}

QFrame *bevel(QWidget *parent, const QRect &rect, int shape)
{
    auto *frame = new QFrame(parent);
    frame->setFrameStyle(shape);
    frame->setGeometry(rect);
    frame->setFocusPolicy(Qt::NoFocus);
    frame->lower();
    return frame;
}

} // namespace

const ClockFormat &TFGame::clockFormat()
{
    static const ClockFormat format = ClockFormat::fromLocale(QLocale::system());
    return format;
}

TFGame::TFGame(Links links, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_links(std::move(links))
{
    setWindowTitle(QStringLiteral("Игра"));
    setFixedSize(711, 418);
    setFocusPolicy(Qt::StrongFocus);
    buildControls();

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
    Timer1.start();
}

void TFGame::buildControls()
{
    PBoxL = new BoardView(m_puzzle, *m_links.tiles, this);
    PBoxL->move(11, 9);
    PBoxL->setAfterPaint([this] {
        // A directory that cannot be entered any more is no reason to stop.
        if (!StartDir.isEmpty())
            QDir::setCurrent(StartDir);
    });

    bevel(this, QRect(616, 8, 93, 401), QFrame::Box | QFrame::Raised);
    placeLabel(this, QStringLiteral("Число ходов:"), 624, 24, color::Navy);
    bevel(this, QRect(637, 45, 50, 19), QFrame::Panel | QFrame::Raised);
    LHod = placeLabel(this, QStringLiteral("0"), 639, 48, color::Navy, 11, QSize(45, 13));
    LHod->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    placeLabel(this, QStringLiteral("Время игры:"), 623, 88, color::Navy);
    bevel(this, QRect(637, 109, 50, 19), QFrame::Panel | QFrame::Raised);
    LTime = placeLabel(this, QString(), 639, 112, color::Navy, 11, QSize(46, 13));
    LTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    bevel(this, QRect(618, 150, 90, 2), QFrame::HLine | QFrame::Sunken);

    SBU = pictureButton(this, 648, 168, QStringLiteral("arrow_up"));
    SBL = pictureButton(this, 624, 192, QStringLiteral("arrow_left"));
    SBD = pictureButton(this, 648, 192, QStringLiteral("arrow_down"));
    SBR = pictureButton(this, 672, 192, QStringLiteral("arrow_right"));
    placeLabel(this, QStringLiteral("  Движение (клавиатура)"), 624, 224, color::Purple, 11,
               QSize(81, 33), true);
    SBPereigr = pictureButton(this, 649, 272, QStringLiteral("restart"),
                              QStringLiteral("Начать уровень с начала"));
    placeLabel(this, QStringLiteral("Заново    [F12]"), 639, 304, color::Purple, 11, QSize(48, 26),
               true);
    SBMinim = pictureButton(this, 650, 342, QStringLiteral("minimize"),
                            QStringLiteral("Минимизировать приложение"));
    placeLabel(this, QStringLiteral("Свернуть"), 636, 376, color::Purple);

    const auto onClick = [this](QToolButton *button, auto handler) {
        connect(button, &QToolButton::clicked, this, [handler] { guarded([&] { handler(); }); });
    };
    onClick(SBU, [this] { Move(DirUp); });
    onClick(SBL, [this] { Move(DirLeft); });
    onClick(SBD, [this] { Move(DirDown); });
    onClick(SBR, [this] { Move(DirRight); });
    onClick(SBPereigr, [this] { SBPereigrClick(); });
    onClick(SBMinim, [this] { SBMinimClick(); });
}

void TFGame::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per opening, before the window takes any input; not when the
    // window merely comes back from being minimised.
    if (!event->spontaneous())
        guarded([this] { FormActivate(); });
}

void TFGame::FormActivate()
{
    m_links.titleWindow->hide();
    MoveNo = 1;
    if (!Timer1.isActive()) // a running clock keeps its one-second beat
        Timer1.start();
    StartTime = nowInDays();
    LHod->setText(QStringLiteral("0"));
    setWindowTitle(QStringLiteral(" Уровень ") + QString::number(m_links.levelNo()));
    m_links.player->Close();
    if (m_links.musicOn()) {
        m_links.player->setFileName(QStringLiteral(".\\Music\\") + m_links.tuneName() +
                                    QStringLiteral(".mid"));
        m_links.player->Open();
        m_links.player->Play();
    }
    LoadLevel(m_puzzle, m_links.levelNo(), [this](int c, int r) { PBoxL->DrawCell(c, r); });
    PBoxL->update();
}

void TFGame::keyPressEvent(QKeyEvent *event)
{
    guarded([&] {
        switch (event->key()) {
        case Qt::Key_Escape:
            close();
            break;
        case Qt::Key_Left:
            Move(DirLeft);
            break;
        case Qt::Key_Up:
            Move(DirUp);
            break;
        case Qt::Key_Right:
            Move(DirRight);
            break;
        case Qt::Key_Down:
            Move(DirDown);
            break;
        case Qt::Key_F12:
            SBPereigrClick();
            break;
        case Qt::Key_F1:
            helpContext(HelpContext);
            break;
        default:
            break;
        }
    });
}

void TFGame::Move(int direction)
{
    const MoveOutcome out = TryMove(m_puzzle, direction);
    if (out.result == MoveResult::Nothing)
        return;

    PBoxL->DrawCell(out.fromX, out.fromY);
    if (out.result == MoveResult::Stepped) {
        LHod->setText(QString::number(MoveNo++));
        PBoxL->drawTile(Tile::Player, out.toX, out.toY);
        playSound(StepSound);
        return;
    }
    PBoxL->drawTile(Tile::Player, out.toX, out.toY);
    PBoxL->drawTile(Tile::Box, out.boxX, out.boxY);
    LHod->setText(QString::number(MoveNo++));
    playSound(PushSound);
    if (out.result != MoveResult::Solved)
        return;

    Timer1.stop();
    m_links.player->Close();
    playSound(SolvedSound);
    QMessageBox notice(QMessageBox::NoIcon, applicationTitle(), QStringLiteral("Уровень завершен!"),
                       QMessageBox::Ok);
    notice.exec();
    close();
}

void TFGame::playSound(const QString &name)
{
    if (m_links.soundOn())
        m_links.sounds->play(name);
}

void TFGame::SBPereigrClick()
{
    QApplication::beep();
    FormActivate();
}

void TFGame::SBMinimClick()
{
    showMinimized();
}

void TFGame::Timer1Timer()
{
    LTime->setText(clockFormat().format(nowInDays() - StartTime));
}

void TFGame::done(int result)
{
    // The window closes even when the title tune cannot be opened: that is
    // reported, but a game window that could never be closed again would be
    // worse.
    guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TFGame::FormClose()
{
    m_links.titleWindow->show();
    LHod->setText(QStringLiteral("0"));
    m_links.player->Close();
    m_links.player->setFileName(TitleTune);
    m_links.player->Open();
    if (m_links.musicOn())
        m_links.player->Play();
}
