/*
 * Runs the title screen and the level chooser as one fixed-size window: the artwork and the level
 * numbers are children of the same client area, so changing over is only a matter of showing and
 * hiding labels. A click on a number stores the level and its tune in public members, then hands
 * control to the game window through exec(). setWindows() has to be called before the first show,
 * because showing the window already uses the game and options windows. Closing the window and
 * ending the session ask the same question and share m_confirmedExit.
 */
#include "welcome.h"

#include "about.h"
#include "datapath.h"
#include "gamewindow.h"
#include "help.h"
#include "levelfile.h"
#include "options.h"
#include "report.h"
#include "uistyle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSessionManager>

using namespace wg;

namespace {

const QString TitleTune = QStringLiteral(".\\Music\\respect.mid");

// A level number: a navy square with a red number, which acts on a click.
class LevelLabel : public QLabel {
public:
    LevelLabel(int tag, QWidget *parent, std::function<void(int)> onClick)
        : QLabel(QString::number(tag), parent), m_tag(tag), m_onClick(std::move(onClick))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The widget that took the press also gets the release, even when the pointer has left it,
        // so the rect() test lets the player cancel by dragging off the number.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded([this] { m_onClick(m_tag); });
    }
    // A plain QLabel ignores the press, which would then travel up to the client area and the
    // window; accepting it ends it here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    int m_tag;
    std::function<void(int)> m_onClick;
};

// The window's client area; a click on its bare background reveals the levels.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget *parent, std::function<void()> onBareClick)
        : QWidget(parent), m_onBareClick(std::move(onBareClick))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releases on the picture and text labels propagate up to here, so childAt() is what tells
        // them from bare background. It skips hidden children: the unrevealed numbers do not block
        // a click on the title screen.
        if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
            guarded(m_onBareClick);
    }

private:
    std::function<void()> m_onBareClick;
};

QCursor pointingHand()
{
    // Hot spot at the top-left pixel: the tip of the finger.
    const QPixmap hand(QStringLiteral(":/cursor.png"));
    // If the resource cannot be loaded the pixmap is null, and the system's pointing hand takes
    // its place.
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 0, 0);
}

} // namespace

TFWellcome::TFWellcome(QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Win Gruzon 1.1a"));
    buildControls();
    buildMenu();
    // Both objects live in the GUI thread, so the slot runs inside the signal, while the session
    // manager passed by reference is valid.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TFWellcome::commitData);
    guarded([this] { FormCreate(); });
}

// Keeps plain pointers and deletes none of them, so the three windows must stay alive as long as
// this one can use them.
void TFWellcome::setWindows(TFGame *game, TFOptions *options, TFAbout *about)
{
    m_game = game;
    m_options = options;
    m_about = about;
}

void TFWellcome::buildControls()
{
    m_client = new ClientArea(this, [this] { ShowLevels(); });
    m_client->setFixedSize(253, 226);
    // Without this a child widget does not paint its own Window colour, and the black set below
    // would not show.
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, Qt::black);
    m_client->setPalette(pal);
    setCentralWidget(m_client);

    Image1 = new QLabel(m_client);
    Image1->setGeometry(27, 11, 201, 41);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.png")));

    LN1 = placeLabel(m_client, QStringLiteral("© 2026 Команда Win Gruzon"), 32, 48, color::Red, 11,
                     QSize(185, 13));
    LN1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Image2 = new QLabel(m_client);
    Image2->setGeometry(16, 72, 220, 105);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setPixmap(QPixmap(QStringLiteral(":/splash.png")));

    const QCursor hand = pointingHand();
    for (int n = 1; n <= LevelCount; ++n) {
        auto *label = new LevelLabel(n, m_client, [this](int tag) { Label1Click(tag); });
        label->setObjectName(QStringLiteral("Label%1").arg(n));
        // Seven numbers to a row, 32 pixels apart. Level 10 has column 9 % 7 = 2 and row 9 / 7 =
        // 1, so it sits at (80, 112); level 28 sits at (208, 176), its 29 pixels still inside the
        // 253 by 226 area.
        label->setGeometry(16 + 32 * ((n - 1) % 7), 80 + 32 * ((n - 1) / 7), 29, 29);
        label->setFont(classicFont(24));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(true);
        QPalette lp = label->palette();
        lp.setColor(QPalette::Window, color::Navy);
        lp.setColor(QPalette::WindowText, color::Red);
        label->setPalette(lp);
        label->setCursor(hand);
        // Hidden explicitly, so that showing the window does not show the number; ShowLevels()
        // reveals it.
        label->hide();
        Labels[n - 1] = label;
    }

    LN2 = placeLabel(m_client, QStringLiteral("Нажмите любую кнопку ! [F1] - справка"), 45, 181,
                     color::Aqua, 11, QSize(169, 32), true);
    LN2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TFWellcome::buildMenu()
{
    MainMenu1 = menuBar();
    NGame = MainMenu1->addMenu(QStringLiteral("&Игра"));
    NSvernut = NGame->addAction(QStringLiteral("&Свернуть"));
    NOptions = NGame->addAction(QStringLiteral("&Опции..."));
    NGame->addSeparator();
    NExit = NGame->addAction(QStringLiteral("&Выход"));
    NHelp = MainMenu1->addMenu(QStringLiteral("&?"));
    NHelpHelp = NHelp->addAction(QStringLiteral("&Справка по игре..."));
    NHlpKont = NHelp->addAction(QStringLiteral("&Поиск по контексту..."));
    NHowWinHlp = NHelp->addAction(QStringLiteral("&Как пользоваться справкой..."));
    NHelp->addSeparator();
    NAbout = NHelp->addAction(QStringLiteral("&О программе..."));

    const auto onTrigger = [this](QAction *action, auto handler) {
        // The handler is captured by value because onTrigger and its arguments are gone when the
        // action fires. The inner lambda takes no parameters, so the signal's checked flag is
        // dropped.
        connect(action, &QAction::triggered, this, [handler] { guarded(handler); });
    };
    onTrigger(NSvernut, [this] { showMinimized(); });
    onTrigger(NOptions, [this] { m_options->exec(); });
    onTrigger(NExit, [this] { close(); });
    onTrigger(NHelpHelp, [] { helpContents(); });
    onTrigger(NHlpKont, [] { helpPartialKey(); });
    onTrigger(NHowWinHlp, [] { helpOnHelp(); });
    onTrigger(NAbout, [this] { m_about->exec(); });

    // No menu item has a help context: F1 in an open menu asks for context 0.
    NGame->installEventFilter(this);
    NHelp->installEventFilter(this);
}

void TFWellcome::FormCreate()
{
    // The pointing hand is set on the level numbers as they are built.
}

void TFWellcome::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    // Set before the start-up work, so a further show event cannot start it again. Spontaneous
    // events, such as a restore by the window system, were already turned away above.
    m_activated = true;
    guarded([this] { FormActivate(); });
}

void TFWellcome::FormActivate()
{
    m_game->StartDir = QDir::currentPath();
    // The player is closed before it gets a new file name. The tune is opened whether or not music
    // is on; the check box only decides if it plays.
    MP.Close();
    MP.setFileName(TitleTune);
    MP.Open();
    if (m_options->CBMusic->isChecked())
        MP.Play();
}

void TFWellcome::keyPressEvent(QKeyEvent *event)
{
    guarded([&] {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        // Every key but Esc reveals the levels, F1 included, so the chooser is already up when
        // help is asked for.
        ShowLevels();
        if (event->key() == Qt::Key_F1)
            helpContext(HelpContext);
    });
}

bool TFWellcome::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
        (watched == NGame || watched == NHelp)) {
        guarded([] { helpContext(0); });
        // Returning true keeps the menu from handling the key as well.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFWellcome::ShowLevels()
{
    // This shows every label, the invitation and the splash picture among them, so those two must
    // be hidden after the loop. Calling it again gives the same result.
    for (QLabel *label : m_client->findChildren<QLabel *>())
        label->show();
    LN1->setText(QStringLiteral("Выберите уровень :"));
    LN2->hide();
    Image2->hide();
}

void TFWellcome::Label1Click(int tag)
{
    // Both members are set before the file check, so they change even for a level without a file,
    // when the game window does not open. Level 6 gives "europe", level 7 "waterloo".
    LevelNo = tag;
    TuneName = LevelNo % 2 == 0 ? QStringLiteral("europe") : QStringLiteral("waterloo");
    if (QFile::exists(resolveDataPath(levelFileName(LevelNo))))
        m_game->exec();
}

// Shows the box without blocking other windows and waits in a local event loop until it finishes.
// A call made during that wait returns false at once and opens no second box.
bool TFWellcome::FormCloseQuery()
{
    // One question at a time: the box has no owner, so this window stays
    // usable behind it and could ask again.
    if (m_asking)
        return false;
    m_asking = true;
    QApplication::beep();
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("Выход из программы"),
                         QStringLiteral("Вы уверены, что хотите покинуть игру?"),
                         QMessageBox::Ok | QMessageBox::Cancel);
    question.setDefaultButton(QMessageBox::Ok);
    question.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    // finished comes for either button and also when the box is dismissed, so the loop ends in
    // each case. Dismissing it counts as Cancel, and only Ok yields true.
    connect(&question, &QMessageBox::finished, &loop, &QEventLoop::quit);
    question.show();
    question.activateWindow();
    loop.exec();
    m_asking = false;
    return question.clickedButton() == question.button(QMessageBox::Ok);
}

void TFWellcome::closeEvent(QCloseEvent *event)
{
    // A confirmation already given, as commitData() does, skips the question. Otherwise the close
    // goes ahead only if the question returns true.
    bool confirmed = m_confirmedExit;
    if (!confirmed)
        guarded([&] { confirmed = FormCloseQuery(); });
    if (!confirmed) {
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

void TFWellcome::commitData(QSessionManager &manager)
{
    // Log-out or shut-down: the same question; Cancel refuses it.
    if (!manager.allowsInteraction())
        return;
    bool confirmed = false;
    guarded([&] { confirmed = FormCloseQuery(); });
    // Ends the interaction phase that allowsInteraction() granted, once the player has answered;
    // the session manager can then go on to other programs.
    manager.release();
    if (!confirmed) {
        manager.cancel();
        return;
    }
    // Must be set before close(), or closeEvent() would ask the player a second time.
    m_confirmedExit = true;
    close();
}
