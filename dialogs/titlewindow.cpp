#include "titlewindow.h"

#include "chooserkeys.h"
#include "exitquestion.h"
#include "exposed.h"
#include "game.h"
#include "help.h"
#include "musicdirector.h"
#include "report.h"
#include "titlelayout.h"
#include "uistyle.h"
#include "windowplace.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>

namespace wg {

namespace {

// A level number: a navy square with a red number, which acts on a click.
class LevelLabel : public QLabel {
public:
    LevelLabel(int n, QWidget *parent, std::function<void(int)> onClick)
        : QLabel(parent), m_level(n), m_onClick(std::move(onClick))
    {
        // Not QLabel's own constructor: its text would reach a screen reader
        // while the label is no LevelLabel yet, and Qt would keep reading it
        // as a plain label (AccessibleLevel).
        setText(QString::number(n));
    }

    // The keyboard's frame in the chooser stands on this number. For a screen
    // reader the number then has the focus, while the keys stay with the
    // client area (see buildControls()).
    bool isFramed() const { return m_framed; }
    void setFramed(bool framed) { m_framed = framed; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            guarded([this] { m_onClick(m_level); });
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    int m_level;
    std::function<void(int)> m_onClick;
    bool m_framed = false;
};

// A level number as a screen reader reads it: its name, and, while the
// keyboard's frame stands on it, focused and selected. The client area, which
// holds the keys, keeps its own focus, so a screen reader that comes back to
// the window hears the chooser.
class AccessibleLevel : public QAccessibleWidget {
public:
    explicit AccessibleLevel(LevelLabel *label) : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *label = static_cast<const LevelLabel *>(widget());
        const bool framed = label->isFramed() && label->parentWidget()->hasFocus();
        state.focusable = true;
        state.focused = framed;
        state.selectable = true;
        state.selected = framed;
        return state;
    }
};

QAccessibleInterface *readLevel(const QString &, QObject *object)
{
    auto *label = dynamic_cast<LevelLabel *>(object);
    return label ? new AccessibleLevel(label) : nullptr;
}

// The window's client area; a click on its bare background reveals the levels.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget *parent, std::function<void()> onBareClick)
        : QWidget(parent), m_onBareClick(std::move(onBareClick))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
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
    return hand.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(hand, 0, 0);
}

} // namespace

TitleWindow::TitleWindow(Game &game, MusicDirector &music, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_game(game), m_music(music)
{
    setWindowTitle(QStringLiteral("Win Gruzon " WG_VERSION));
    buildControls();
    buildMenu();
    keepPlace(this);
    m_exitQuestion = new ExitQuestion(this);
}

void TitleWindow::buildControls()
{
    // Before the first level number exists, as Qt reads each widget once;
    // Qt keeps one of each factory, however often it is installed.
    QAccessible::installFactory(readLevel);

    m_client = new ClientArea(this, [this] { showLevels(); });
    m_client->setFixedSize(titleLayout::ClientWidth, titleLayout::ClientHeight);
    m_client->setAutoFillBackground(true);
    setPaletteColor(m_client, QPalette::Window, Qt::black);
    setCentralWidget(m_client);
    // The client area holds the keyboard, passing every key on to the window.
    // A menu used by keys gives the keyboard back to the widget that had it,
    // and with none it would keep it and swallow Esc and the other keys.
    m_client->setFocusPolicy(Qt::ClickFocus); // not in the Tab chain: Tab is a key like any other
    m_client->setFocus();
    // What a screen reader says of the window's one focused thing.
    m_client->setAccessibleName(QStringLiteral("Заставка"));
    m_client->setAccessibleDescription(
        QStringLiteral("Нажмите любую клавишу, чтобы выбрать уровень"));

    auto *logo = new QLabel(m_client);
    logo->setGeometry(27, 11, 201, 41);
    logo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    logo->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    logo->setAccessibleName(QStringLiteral("Win Gruzon"));

    m_creditLabel = labelAt(m_client, QStringLiteral("© 2026 Команда Win Gruzon"), 32, 48,
                            color::Red, 11, QSize(185, 13));
    m_creditLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_splash = new QLabel(m_client);
    m_splash->setGeometry(16, 72, 220, 105);
    m_splash->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_splash->setPixmap(QPixmap(QStringLiteral(":/splash.png")));
    m_splash->setAccessibleName(QStringLiteral("Парк"));

    const QCursor hand = pointingHand();
    for (int n = 1; n <= datafiles::LevelCount; ++n) {
        auto *label = new LevelLabel(n, m_client, [this](int level) { openLevel(level); });
        label->setObjectName(QStringLiteral("level%1").arg(n));
        const int column = (n - 1) % titleLayout::GridColumns;
        const int row = (n - 1) / titleLayout::GridColumns;
        label->setGeometry(titleLayout::GridLeft + titleLayout::GridPitch * column,
                           titleLayout::GridTop + titleLayout::GridPitch * row,
                           titleLayout::NumberSize, titleLayout::NumberSize);
        label->setFont(classicFont(24));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAutoFillBackground(true);
        setPaletteColor(label, QPalette::Window, color::Navy);
        setPaletteColor(label, QPalette::WindowText, color::Red);
        label->setCursor(hand);
        label->setAccessibleName(QStringLiteral("Уровень %1").arg(n));
        label->hide();
        m_levelLabels[n - 1] = label;
    }

    // The keyboard's frame in the chooser: over one number, and it lets
    // clicks through to it.
    m_levelFrame = new QFrame(m_client);
    m_levelFrame->setObjectName(QStringLiteral("levelFrame"));
    m_levelFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_levelFrame->setLineWidth(2);
    setPaletteColor(m_levelFrame, QPalette::WindowText, color::Yellow);
    m_levelFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_levelFrame->hide();

    m_invitation = labelAt(m_client, QStringLiteral("Нажмите любую кнопку ! [F1] - справка"), 45,
                           181, color::Aqua, 11, QSize(169, 32), true);
    m_invitation->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TitleWindow::buildMenu()
{
    m_gameMenu = menuBar()->addMenu(QStringLiteral("&Игра"));
    m_gameMenu->setObjectName(QStringLiteral("gameMenu"));
    QAction *minimize = m_gameMenu->addAction(QStringLiteral("&Свернуть"));
    QAction *options = m_gameMenu->addAction(QStringLiteral("&Опции..."));
    m_gameMenu->addSeparator();
    QAction *exit = m_gameMenu->addAction(QStringLiteral("&Выход"));
    m_helpMenu = menuBar()->addMenu(QStringLiteral("&?"));
    m_helpMenu->setObjectName(QStringLiteral("helpMenu"));
    QAction *contents = m_helpMenu->addAction(QStringLiteral("&Справка по игре..."));
    QAction *search = m_helpMenu->addAction(QStringLiteral("&Поиск по контексту..."));
    QAction *helpOnHelp = m_helpMenu->addAction(QStringLiteral("&Как пользоваться справкой..."));
    m_helpMenu->addSeparator();
    QAction *about = m_helpMenu->addAction(QStringLiteral("&О программе..."));

    const auto onTrigger = [this](QAction *action, auto handler) {
        connectGuarded(action, &QAction::triggered, this, handler);
    };
    onTrigger(minimize, [this] { minimizeGame(); });
    onTrigger(options, [this] { emit optionsRequested(); });
    onTrigger(exit, [this] { close(); });
    onTrigger(contents, [] { wg::helpContents(); });
    onTrigger(search, [] { wg::helpPartialKey(); });
    onTrigger(helpOnHelp, [] { wg::helpOnHelp(); });
    onTrigger(about, [this] { emit aboutRequested(); });

    // No menu item has a help context: F1 in an open menu asks for context 0.
    m_gameMenu->installEventFilter(this);
    m_helpMenu->installEventFilter(this);
}

bool TitleWindow::levelsShown() const
{
    return m_levelLabels.front()->isVisibleTo(this);
}

void TitleWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_activated || event->spontaneous())
        return;
    m_activated = true;
    // Once in the run, when the window is first on screen: the title tune
    // starts after the window is up, and a report of it shows over it.
    whenExposed(this, [this] { activate(); });
}

void TitleWindow::activate()
{
    emit dataFolderFound(QDir::currentPath());
    m_music.titleShown();
}

void TitleWindow::keyPressEvent(QKeyEvent *event)
{
    guarded([&] {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        const bool chooserShown = levelsShown();
        showLevels();
        if (event->key() == Qt::Key_F1)
            helpContext(HelpContext);
        if (chooserShown)
            chooseByKey(event->key());
    });
}

void TitleWindow::chooseByKey(int key)
{
    const ChooserStep step = chooserStep(m_framedLevel, key);
    if (step.action == ChooserStep::Frame)
        frameLevel(step.level);
    else if (step.action == ChooserStep::Open)
        openLevel(step.level);
}

void TitleWindow::frameLevel(int n)
{
    if (m_framedLevel != 0 && m_framedLevel != n) {
        auto *left = static_cast<LevelLabel *>(m_levelLabels.at(m_framedLevel - 1));
        left->setFramed(false);
        QAccessibleEvent unselected(left, QAccessible::Selection);
        QAccessible::updateAccessibility(&unselected);
    }
    m_framedLevel = n;
    auto *label = static_cast<LevelLabel *>(m_levelLabels.at(n - 1));
    label->setFramed(true);
    m_levelFrame->setGeometry(label->geometry());
    m_levelFrame->raise();
    m_levelFrame->show();
    // A screen reader follows the frame as it would a focus.
    QAccessibleEvent focus(label, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent selection(label, QAccessible::Selection);
    QAccessible::updateAccessibility(&selection);
}

bool TitleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
        (watched == m_gameMenu || watched == m_helpMenu)) {
        guarded([] { helpContext(0); });
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TitleWindow::showLevels()
{
    if (!levelsShown()) {
        m_client->setAccessibleName(QStringLiteral("Выбор уровня"));
        m_client->setAccessibleDescription(
            QStringLiteral("Стрелки выбирают уровень, Enter или пробел открывает его"));
    }
    for (QLabel *label : m_client->findChildren<QLabel *>())
        label->show();
    m_creditLabel->setText(QStringLiteral("Выберите уровень :"));
    m_invitation->hide();
    m_splash->hide();
}

void TitleWindow::openLevel(int n)
{
    if (m_game.chooseLevel(n))
        emit levelChosen();
}

void TitleWindow::minimizeGame()
{
    minimizeWindow(this);
}

void TitleWindow::comeBack()
{
    // Normal, where it was (keepPlace): its state is not touched here, which
    // would map the window before it is placed.
    show();
    raise();
    activateWindow();
    // Keys go to the window itself again (see buildControls()).
    m_client->setFocus();
}

bool TitleWindow::confirmExit()
{
    return m_exitQuestion->ask();
}

void TitleWindow::closeEvent(QCloseEvent *event)
{
    m_exitQuestion->closing(event);
}

} // namespace wg
