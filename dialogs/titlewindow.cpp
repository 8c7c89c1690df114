#include "titlewindow.h"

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
#include <QEventLoop>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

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

    // The keyboard's place in the chooser: the number framed. For a screen
    // reader the number then has the focus, while the keys stay with the
    // client area (see buildControls()).
    bool isKeyboardPlace() const { return m_keyboardPlace; }
    void setKeyboardPlace(bool place) { m_keyboardPlace = place; }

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
    bool m_keyboardPlace = false;
};

// A level number as a screen reader reads it: its name, and, while it is the
// keyboard's place, focused and selected. The client area, which holds the
// keys, keeps its own focus, so a screen reader that comes back to the window
// hears the chooser.
class AccessibleLevel : public QAccessibleWidget {
public:
    explicit AccessibleLevel(LevelLabel *label) : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *label = static_cast<const LevelLabel *>(widget());
        const bool place = label->isKeyboardPlace() && label->parentWidget()->hasFocus();
        state.focusable = true;
        state.focused = place;
        state.selectable = true;
        state.selected = place;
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
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TitleWindow::commitData);
}

void TitleWindow::buildControls()
{
    // Before the first level number exists, as Qt reads each widget once;
    // Qt keeps one of each factory, however often it is installed.
    QAccessible::installFactory(readLevel);

    m_client = new ClientArea(this, [this] { showLevels(); });
    m_client->setFixedSize(titleLayout::ClientWidth, titleLayout::ClientHeight);
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, Qt::black);
    m_client->setPalette(pal);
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

    m_creditLabel = placeLabel(m_client, QStringLiteral("© 2026 Команда Win Gruzon"), 32, 48,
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
        QPalette lp = label->palette();
        lp.setColor(QPalette::Window, color::Navy);
        lp.setColor(QPalette::WindowText, color::Red);
        label->setPalette(lp);
        label->setCursor(hand);
        label->setAccessibleName(QStringLiteral("Уровень %1").arg(n));
        label->hide();
        m_levelLabels[n - 1] = label;
    }

    // The keyboard's place in the chooser: a frame over one number, which
    // lets clicks through to it.
    m_levelFrame = new QFrame(m_client);
    m_levelFrame->setObjectName(QStringLiteral("levelFrame"));
    m_levelFrame->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_levelFrame->setLineWidth(2);
    QPalette fp = m_levelFrame->palette();
    fp.setColor(QPalette::WindowText, color::Yellow);
    m_levelFrame->setPalette(fp);
    m_levelFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_levelFrame->hide();

    m_invitation = placeLabel(m_client, QStringLiteral("Нажмите любую кнопку ! [F1] - справка"), 45,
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
    constexpr int Row = 7; // numbers in a row of the chooser
    const int n = m_framedLevel;
    switch (key) {
    case Qt::Key_Left:
        frameLevel(n == 0 ? 1 : std::max(n - 1, 1));
        break;
    case Qt::Key_Right:
        frameLevel(n == 0 ? 1 : std::min(n + 1, int(datafiles::LevelCount)));
        break;
    case Qt::Key_Up:
        frameLevel(n == 0 ? 1 : n - Row >= 1 ? n - Row : n);
        break;
    case Qt::Key_Down:
        frameLevel(n == 0 ? 1 : n + Row <= datafiles::LevelCount ? n + Row : n);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (n != 0)
            openLevel(n);
        break;
    default:
        break;
    }
}

void TitleWindow::frameLevel(int n)
{
    if (m_framedLevel != 0 && m_framedLevel != n) {
        auto *left = static_cast<LevelLabel *>(m_levelLabels.at(m_framedLevel - 1));
        left->setKeyboardPlace(false);
        QAccessibleEvent unselected(left, QAccessible::Selection);
        QAccessible::updateAccessibility(&unselected);
    }
    m_framedLevel = n;
    auto *label = static_cast<LevelLabel *>(m_levelLabels.at(n - 1));
    label->setKeyboardPlace(true);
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
    // One question at a time: the box has no owner, so this window stays
    // usable behind it, may cover it and could ask again. Asking again
    // brings the pending question back in front, with the keyboard.
    if (m_question) {
        m_question->raise();
        m_question->activateWindow();
        return false;
    }
    QApplication::beep();
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("Выход из программы"),
                         QStringLiteral("Вы уверены, что хотите покинуть игру?"));
    QPushButton *ok = addPlainButton(question, QMessageBox::Ok);
    question.setEscapeButton(addPlainButton(question, QMessageBox::Cancel));
    question.setDefaultButton(ok);
    fitCaption(question);
    question.setWindowModality(Qt::NonModal);
    keepCentred(&question);
    m_question = &question;
    QEventLoop loop;
    connect(&question, &QMessageBox::finished, &loop, &QEventLoop::quit);
    question.show();
    question.activateWindow();
    loop.exec();
    m_question = nullptr;
    return question.clickedButton() == ok;
}

void TitleWindow::closeEvent(QCloseEvent *event)
{
    if (m_confirmedExit) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    event->ignore();
    // Asked once this close has returned: Qt drops every close asked for
    // while one is under way, and the next (Esc, the menu, the close box)
    // must come here to bring a pending question back.
    QMetaObject::invokeMethod(
        this,
        [this] {
            guarded([this] {
                if (confirmExit()) {
                    m_confirmedExit = true;
                    close();
                }
            });
        },
        Qt::QueuedConnection);
}

void TitleWindow::commitData(QSessionManager &manager)
{
    // Log-out or shut-down: the same question; Cancel refuses it.
    if (!manager.allowsInteraction())
        return;
    bool confirmed = false;
    guarded([&] { confirmed = confirmExit(); });
    manager.release();
    if (!confirmed) {
        manager.cancel();
        return;
    }
    m_confirmedExit = true;
    close();
}

} // namespace wg
