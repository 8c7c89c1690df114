// The whole program on the offscreen platform, through real events: the
// title screen, the level chooser, a level played to its notice, the way
// back, the options and their settings file, the about box, help requests
// from every window, and the exit question on each of its routes.

#include "aboutbox.h"
#include "application.h"
#include "audio.h"
#include "datapath.h"
#include "game.h"
#include "gamewindow.h"
#include "help.h"
#include "helpcontrols.h"
#include "hidewait.h"
#include "modalwatch.h"
#include "optionswindow.h"
#include "programfixture.h"
#include "report.h"
#include "settings.h"
#include "tileset.h"
#include "titlewindow.h"
#include "uistyle.h"
#include "windowset.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace help_controls;
using namespace program_fixture;

namespace {

// One box, one push to the right solves it.
const QByteArray TinyLevel = "11111\r\n15341\r\n11111\r\n" + QByteArray(17, '\n');

// The level whose number the keyboard's frame stands over; 0: no frame shows.
int framedLevel(const wg::TitleWindow &title)
{
    // The frame is looked up by object name, and a missing one ends the whole run through qFatal,
    // because no answer of this function could stand for it. A hidden frame gives 0, a visible one
    // the number with the same geometry.
    const auto *frame = title.findChild<QFrame *>(QStringLiteral("levelFrame"));
    if (!frame)
        qFatal("no level frame");
    if (!frame->isVisible())
        return 0;
    for (int n = 1; n <= wg::datafiles::LevelCount; ++n) {
        if (levelNumber(title, n)->geometry() == frame->geometry())
            return n;
    }
    // A visible frame that covers no level number exactly. -1 matches neither 0 nor a level, so a
    // misplaced frame fails the caller's comparison instead of passing for a hidden one.
    return -1;
}

// Searches all descendants and returns the first whose text equals the given one exactly. qFatal
// aborts the program, so callers may use the result without a null check and no return is needed
// after it.
template <class Widget> Widget *withText(QWidget *window, const QString &text)
{
    for (Widget *w : window->findChildren<Widget *>()) {
        if (w->text() == text)
            return w;
    }
    qFatal("no control %s", qPrintable(text));
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstStartWritesTheSetOnly();
    void typicalLevel();
    void missingLevelDoesNothing();
    void chooserByKeys_data();
    void chooserByKeys();
    void chooserFrameReadAsFocus_data();
    void chooserFrameReadAsFocus();
    void levelClickButtons_data();
    void levelClickButtons();
    void levelNumbersHaveNames();
    void tuneFollowsLevelParity_data();
    void tuneFollowsLevelParity();
    void exitQuestion_data();
    void exitQuestion();
    void pendingExitQuestionComesBack_data() { exitQuestion_data(); }
    void pendingExitQuestionComesBack();
    void escapeCancelledKeepsTitleScreen();
    void optionsWrites();
    void optionsEnterDoesNotClose();
    void musicBoxStartsAndStopsTitleTune();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void aboutBoxLines();
    void aboutBoxIsPaintedOval();
    void helpFromEveryWindow();
    void everyWindowHasTheGameIcon();

private:
    QString iniPath() const { return m_config.filePath(wg::datafiles::settingsFile()); }
    QString settingsText() const { return QString::fromUtf8(readFile(iniPath())); }
    void start();
    wg::TitleWindow &title() { return m_windows->titleWindow(); }
    wg::GameWindow &game() { return m_windows->gameWindow(); }
    wg::OptionsWindow &options() { return m_windows->optionsWindow(); }
    wg::AboutBox &about() { return m_windows->aboutBox(); }
    wg::MediaPlayer &music() { return m_windows->music(); }
    // Takes the item's text with its ampersand, as the calls below spell it. For items that open a
    // window it returns after that window has closed, so the steps for the window must be
    // registered first.
    void trigger(const QString &menuItem) { menuAction(title(), menuItem)->trigger(); }
    // Asks to leave the game: 0 by the menu, 1 by Esc, 2 by the close box.
    void askToLeave(int route);

    // A private copy of the game data, so that replacing and removing level files leaves the
    // source folder as it was.
    QTemporaryDir m_data;
    QTemporaryDir m_config;
    QString m_oldDir;
    // Declared before m_windows, which is started with it: members are destroyed in reverse order,
    // so the audio system outlives the windows.
    wg::AudioSystem m_audio{QStringLiteral(WG_AUDIO_MODULE)};
    std::unique_ptr<wg::WindowSet> m_windows;
    ModalGuard m_guard;
};

void TestProgram::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    QVERIFY(copyTree(QStringLiteral(WG_DATA_DIR), m_data.path()));
    writeFile(m_data.filePath("Levels/St1.lev"), TinyLevel);
    QFile::remove(m_data.filePath("Levels/St28.lev"));
    m_oldDir = QDir::currentPath();
    wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
    wg::setHelpFile(wg::datafiles::helpFile());
    wg::Application::setGameIdentity();
    // What the game's application object does at start (QTEST_MAIN makes a
    // plain one).
    wg::waitForFramesBeforeHiding();
}

void TestProgram::init()
{
    // The tests run with the data folder as the current one. It is set again for each row because
    // cleanup() goes back to the old folder.
    QDir::setCurrent(m_data.path());
    // Drops what the previous row stored, so every start begins without settings. If there is no
    // file, remove() returns false, and that is fine here.
    QFile::remove(iniPath());
}

void TestProgram::start()
{
    // Assigning to m_windows destroys a set it still holds, but only after the new one has been
    // built. cleanup() therefore empties it between tests.
    m_windows = startProgram(m_audio);
    // A failed QVERIFY leaves only start(): the failure is recorded, but the calling test goes on
    // with its next line.
    QVERIFY(QTest::qWaitForWindowExposed(&title()));
}

void TestProgram::cleanup()
{
    finishModalSteps();
    // The viewer is reached through a global function, not through the window set, and may not
    // exist yet. It is hidden here so that a viewer left open by one test is not on screen in the
    // next.
    if (wg::helpViewer())
        wg::helpViewer()->hide();
    // The windows go before the folder is changed back: a repaint of the board makes the data
    // folder current again, and with the windows gone none can follow.
    m_windows.reset();
    QDir::setCurrent(m_oldDir);
}

void TestProgram::firstStartWritesTheSetOnly()
{
    start();
    QCOMPARE(settingsText().trimmed(), QStringLiteral("[Graphics]\nSet=1"));
    QVERIFY(withText<QCheckBox>(&options(), "Музыка")->isChecked());
    QVERIFY(withText<QCheckBox>(&options(), "Звуки")->isChecked());
    QVERIFY(withText<QRadioButton>(&options(), "Стандартный набор")->isChecked());
    // The title window told the game window the data folder: a repaint of
    // the board makes it current again.
    const QString dataFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_config.path()));
    game().grab();
    QCOMPARE(QDir::currentPath(), dataFolder);
    QCOMPARE(music().fileName(), wg::tunes::titleFile());
    QVERIFY(music().isPlaying());
}

void TestProgram::typicalLevel()
{
    start();
    QCOMPARE(levelNumbersShown(title()), 0);

    QTest::keyClick(&title(), Qt::Key_Space);
    QCOMPARE(levelNumbersShown(title()), wg::datafiles::LevelCount);
    QVERIFY(withText<QLabel>(&title(), "28")->isVisible());
    QVERIFY(withText<QLabel>(&title(), "Выберите уровень :")->isVisible());

    ModalWatch watch;
    bool titleHiddenDuringGame = false;
    bool tunePlayed = false;
    QString caption, tune;
    QList<bool> musicUnderNotice;
    QImage upWhenEnabled, upWhenDisabled;
    watch.beforeAnswer = [&] { musicUnderNotice << music().isPlaying(); };
    inModal([&] {
        titleHiddenDuringGame = !title().isVisible();
        // The buttons' pictures, read as the window first shows.
        const QIcon up = game().findChild<QToolButton *>(QStringLiteral("upButton"))->icon();
        upWhenEnabled = up.pixmap(QSize(18, 18)).toImage();
        upWhenDisabled = up.pixmap(QSize(18, 18), QIcon::Disabled).toImage();
        caption = game().windowTitle();
        tune = music().fileName();
        tunePlayed = music().isPlaying();
        QTest::keyClick(&game(), Qt::Key_Right); // the solving push
    });
    clickLevel(title(), 1);

    // The game window has come and gone.
    QVERIFY(titleHiddenDuringGame);
    const auto picture = [](const char *name) {
        return QImage(QStringLiteral(":/%1.png").arg(QLatin1String(name)))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(upWhenEnabled, picture("arrow_up"));
    QCOMPARE(upWhenDisabled, picture("arrow_up_off"));
    QCOMPARE(caption, QStringLiteral(" Уровень 1"));
    QCOMPARE(tune, QStringLiteral(".\\Music\\waterloo.mid"));
    QVERIFY(tunePlayed);
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().text, QStringLiteral("Уровень завершен!"));
    QCOMPARE(musicUnderNotice, QList<bool>{false}); // the level's tune stopped with the level
    QVERIFY(!game().isVisible());
    QVERIFY(title().isVisible());
    QCOMPARE(levelNumbersShown(title()), wg::datafiles::LevelCount); // the chooser stays
    QCOMPARE(music().fileName(), wg::tunes::titleFile());
    QVERIFY(music().isPlaying());
    QCOMPARE(m_windows->game().levelNumber(), 1);
}

void TestProgram::missingLevelDoesNothing()
{
    start();
    QTest::keyClick(&title(), Qt::Key_Space);
    ModalWatch watch;
    clickLevel(title(), 28); // St28.lev was removed
    // The choice is taken over before the file turns out to be missing: number 28 and the tune for
    // an even level are set, yet no window and no message box appears.
    QCOMPARE(m_windows->game().levelNumber(), 28);
    QCOMPARE(m_windows->game().tuneName(), QStringLiteral("europe"));
    QVERIFY(!game().isVisible());
    QVERIFY(watch.seen.isEmpty());
}

void TestProgram::chooserByKeys_data()
{
    // The key that reveals the chooser is not in the list. The first arrow, whichever it is, puts
    // the frame on level 1, and later ones move it by 1 sideways or by 7 up and down. For example
    // Right, Right, Down, Down, Up goes 1, 2, 9, 16, 9.
    QTest::addColumn<QList<int>>("keys"); // pressed after the chooser shows
    QTest::addColumn<int>("framed");      // 0: no frame
    QTest::addColumn<int>("opened");      // 0: no level opened
    using K = QList<int>;
    QTest::newRow("no frame before an arrow") << K{Qt::Key_Return, Qt::Key_Space} << 0 << 0;
    QTest::newRow("first arrow: level 1") << K{Qt::Key_Down} << 1 << 0;
    QTest::newRow("right, down, up")
        << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 9 << 0;
    // Left sets the frame on 1 and Down moves it to 8. Seven steps to the right then pass the
    // row's end at 14 and reach 15.
    QTest::newRow("right goes on to the next row")
        << K{Qt::Key_Left,  Qt::Key_Down,  Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
        << 15 << 0;
    // The second Left and the Up are refused at 1. Down goes to 8, 15 and 22, the fourth Down is
    // refused, and Left crosses into the row above, to 21.
    QTest::newRow("stops at the edges") << K{Qt::Key_Left, Qt::Key_Left, Qt::Key_Up,   Qt::Key_Down,
                                             Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left}
                                        << 21 << 0;
    // Every edge of the 7x4 grid: a step that would leave it keeps the frame,
    // a step that stays inside takes it to the next number that way.
    QTest::newRow("up from 8 to 1") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1 << 0;
    QTest::newRow("up from 7 stays")
        << K{Qt::Key_Down,  Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up}
        << 7 << 0;
    QTest::newRow("down from 21 to 28")
        << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down}
        << 28 << 0;
    QTest::newRow("down from 22 stays")
        << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 22 << 0;
    // From 8 the first Left crosses to 7 and six more reach 1. The eighth is refused.
    QTest::newRow("left from 8 to 7 and on to 1")
        << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left,
             Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}
        << 1 << 0;
    // Four Downs reach 22, six Rights reach 28, and the seventh is refused.
    QTest::newRow("right from 27 to 28, no further")
        << K{Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
        << 28 << 0;
    QTest::newRow("Enter opens the framed level")
        << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Return} << 2 << 2;
    QTest::newRow("keypad Enter") << K{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << 8 << 8;
    QTest::newRow("Space") << K{Qt::Key_Right, Qt::Key_Space} << 1 << 1;
    // The frame reaches 28 as in the row about 27, then Enter asks for the level whose file
    // initTestCase() removed. No level starts and the frame stays where it was.
    QTest::newRow("a missing level: nothing")
        << K{Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
             Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Return}
        << 28 << 0;
}

void TestProgram::chooserByKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, framed);
    QFETCH(int, opened);
    start();
    // The arrow that reveals the chooser only reveals it.
    QTest::keyClick(&title(), Qt::Key_Right);
    QCOMPARE(levelNumbersShown(title()), wg::datafiles::LevelCount);
    // Revealing the numbers must not bring up the frame as well; with a frame already on 1, every
    // row would end one step further.
    QCOMPARE(framedLevel(title()), 0);

    int started = 0;
    // The signal comes as the level starts. The close is put off with a zero timer so that it runs
    // from the event loop, once the game window is up, and lets the key press that opened the
    // level return. The slot writes to a local, so no level may start after this function has
    // ended.
    connect(&game(), &wg::GameWindow::levelStarting, this, [&] {
        started = m_windows->game().levelNumber();
        QTimer::singleShot(0, &game(), [this] { game().close(); });
    });
    for (const int key : keys)
        QTest::keyClick(&title(), Qt::Key(key));
    QCOMPARE(framedLevel(title()), framed);
    QCOMPARE(started, opened);
    QVERIFY(title().isVisible());
    if (framed != 0) {
        // A second look at the frame, this time in the title window's coordinates, against
        // levelRect(). QLabel derives from QFrame, so the search also finds the numbers, and the
        // cast sorts them out.
        const QList<QFrame *> frames = title().centralWidget()->findChildren<QFrame *>();
        const auto shown = std::count_if(frames.begin(), frames.end(), [&](QFrame *f) {
            return !qobject_cast<QLabel *>(f) && f->isVisible() &&
                   QRect(f->mapTo(&title(), QPoint(0, 0)), f->size()) == levelRect(title(), framed);
        });
        QCOMPARE(shown, 1); // the frame stands over the framed number
    }
}

void TestProgram::chooserFrameReadAsFocus_data()
{
    QTest::addColumn<QList<int>>("keys"); // pressed after the chooser shows
    QTest::addColumn<int>("framed");      // the framed level
    using K = QList<int>;
    QTest::newRow("first arrow") << K{Qt::Key_Left} << 1;
    QTest::newRow("moved on") << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down} << 9;
    QTest::newRow("against the edge") << K{Qt::Key_Down, Qt::Key_Up, Qt::Key_Up} << 1;
}

void TestProgram::chooserFrameReadAsFocus()
{
    // For a screen reader the framed number alone is focused and selected
    // (the focus events that tell it so are read in e2e_openbox_reader), while Qt's
    // keyboard focus stays where the keys are taken.
    QFETCH(QList<int>, keys);
    QFETCH(int, framed);
    start();
    QTest::keyClick(&title(), Qt::Key_Space);
    QWidget *keyboard = QApplication::focusWidget();
    QVERIFY(keyboard);
    for (const int key : keys)
        QTest::keyClick(&title(), Qt::Key(key));
    for (int n = 1; n <= wg::datafiles::LevelCount; ++n) {
        const QAccessible::State state =
            QAccessible::queryAccessibleInterface(levelNumber(title(), n))->state();
        QVERIFY2(state.focused == (n == framed) && state.selected == (n == framed),
                 qPrintable(QString::number(n)));
    }
    QCOMPARE(QApplication::focusWidget(), keyboard);
}

void TestProgram::levelClickButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("opened"); // 0: no level opened
    QTest::newRow("left") << int(Qt::LeftButton) << 3;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
}

void TestProgram::levelClickButtons()
{
    QFETCH(int, button);
    QFETCH(int, opened);
    start();
    QTest::keyClick(&title(), Qt::Key_Space);
    int started = 0;
    connect(&game(), &wg::GameWindow::levelStarting, this, [&] {
        started = m_windows->game().levelNumber();
        QTimer::singleShot(0, &game(), [this] { game().close(); });
    });
    // The buttons are tried on level 3, whose file is present, so a 0 for the right and middle
    // buttons comes from the button and not from a missing level.
    QTest::mouseClick(levelNumber(title(), 3), Qt::MouseButton(button));
    QCOMPARE(started, opened);
    QVERIFY(title().isVisible());
}

void TestProgram::levelNumbersHaveNames()
{
    start();
    QTest::keyClick(&title(), Qt::Key_Space);
    for (int n = 1; n <= wg::datafiles::LevelCount; ++n) {
        // The visible text is the bare number, such as 7, while assistive tools are given "Уровень
        // 7". The label is found by the accessible name and its text is then checked, so swapped
        // names would fail too.
        const QString name = QStringLiteral("Уровень %1").arg(n);
        const QList<QLabel *> labels = title().findChildren<QLabel *>();
        const auto it = std::find_if(labels.begin(), labels.end(),
                                     [&](QLabel *l) { return l->accessibleName() == name; });
        QVERIFY2(it != labels.end(), qPrintable(name));
        QCOMPARE((*it)->text(), QString::number(n));
    }
}

void TestProgram::tuneFollowsLevelParity_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("tune");
    // Two neighbouring levels, so the pair differs in parity: 12 gets europe and 13 gets waterloo.
    QTest::newRow("12: even") << 12 << ".\\Music\\europe.mid";
    QTest::newRow("13: odd") << 13 << ".\\Music\\waterloo.mid";
}

void TestProgram::tuneFollowsLevelParity()
{
    QFETCH(int, level);
    QFETCH(QString, tune);
    start();
    QTest::keyClick(&title(), Qt::Key_Space);
    QString playing;
    // The tune is read while the level is open, because the title tune is back once the game
    // window closes. It is compared outside, since a failed check in the lambda would leave only
    // the lambda.
    inModal([&] {
        playing = music().fileName();
        QTest::keyClick(&game(), Qt::Key_Escape);
    });
    clickLevel(title(), level);
    QCOMPARE(playing, tune);
    QVERIFY(title().isVisible());
}

void TestProgram::askToLeave(int route)
{
    switch (route) {
    case 0:
        trigger("&Выход");
        break;
    case 1:
        QTest::keyClick(&title(), Qt::Key_Escape);
        break;
    default:
        title().close();
    }
}

void TestProgram::exitQuestion_data()
{
    QTest::addColumn<int>("route");
    QTest::newRow("menu") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("close box") << 2;
}

void TestProgram::exitQuestion()
{
    QFETCH(int, route);
    start();
    const auto ask = [&] { askToLeave(route); };
    ModalWatch watch(QMessageBox::Cancel);
    ask();
    QTRY_COMPARE(watch.seen.size(), 1);
    const SeenBox &question = watch.seen.first();
    QCOMPARE(question.title, QStringLiteral("Выход из программы"));
    QCOMPARE(question.text, QStringLiteral("Вы уверены, что хотите покинуть игру?"));
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    // OK and Cancel as plain buttons, OK the default one.
    QCOMPARE(question.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    QCOMPARE(question.defaultButton, QStringLiteral("OK"));
    QVERIFY(!question.buttonsHaveIcons);
    QVERIFY(!question.applicationModal); // no owner: the title window stays usable
    QVERIFY(title().isVisible());

    watch.setAnswer(QMessageBox::Ok);
    ask();
    QTRY_COMPARE(watch.seen.size(), 2);
    QTRY_VERIFY(!title().isVisible());
}

void TestProgram::pendingExitQuestionComesBack()
{
    QFETCH(int, route);
    start();
    const auto ask = [&] { askToLeave(route); };
    const auto questions = [] {
        QList<QMessageBox *> found;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible() && box->windowTitle() == u"Выход из программы")
                found << box;
        }
        return found;
    };
    // Run inside the question's own wait; whatever is seen, Cancel ends it.
    // The test answers the question itself, so the guard leaves it alone.
    const ModalWatch::AnsweredHere answeredHere;
    bool answered = false;
    bool titleTookKeyboard = false;
    bool questionCameBack = false;
    qsizetype asked = 0;
    QTimer step;
    step.setInterval(5);
    connect(&step, &QTimer::timeout, this, [&] {
        if (questions().isEmpty())
            return;
        step.stop();
        QMessageBox *question = questions().first();
        // The player clicks the title window, which covers the question.
        title().activateWindow();
        titleTookKeyboard =
            QTest::qWaitFor([&] { return QApplication::activeWindow() == &title(); });
        ask();
        questionCameBack =
            QTest::qWaitFor([&] { return QApplication::activeWindow() == question; });
        asked = questions().size();
        answerButton(question, QMessageBox::Cancel)->click();
        answered = true;
    });
    step.start();
    // A second question would wait inside the step for an answer: after
    // 10 s every question still showing is cancelled, so the test ends.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, [&] {
        for (QMessageBox *each : questions())
            answerButton(each, QMessageBox::Cancel)->click();
    });
    giveUp.start(10000);
    ask();
    QTRY_VERIFY(answered);
    QVERIFY(titleTookKeyboard);
    QVERIFY(questionCameBack);
    QCOMPARE(asked, 1); // one question at a time
    QVERIFY(title().isVisible());
}

void TestProgram::escapeCancelledKeepsTitleScreen()
{
    start();
    ModalWatch watch(QMessageBox::Cancel);
    QTest::keyClick(&title(), Qt::Key_Escape);
    QTRY_COMPARE(watch.seen.size(), 1);
    // Escape is the key that does not reveal the level numbers, even when the question it raises
    // is cancelled.
    QCOMPARE(levelNumbersShown(title()), 0);
}

void TestProgram::optionsWrites()
{
    start();
    wg::TileSet &tiles = m_windows->tiles();
    const QImage firstWall = tiles.image(wg::Tile::Wall);
    QString groupCaption;
    inModal([&] {
        groupCaption = options().findChild<QGroupBox *>()->title();
        QTest::mouseClick(withText<QRadioButton>(&options(), "\"Military Style\""), Qt::LeftButton);
        QTest::keyClick(&options(), Qt::Key_Escape); // does not close
        QVERIFY(options().isVisible());
        QTest::mouseClick(withText<QPushButton>(&options(), "Закрыть"), Qt::LeftButton);
    });
    trigger("&Опции...");
    QCOMPARE(groupCaption, QStringLiteral("Набор рисунков")); // given as the window shows
    QCOMPARE(settingsText(), QStringLiteral("[Graphics]\nSet=3\n"));
    QCOMPARE(m_windows->settings().tileSet(), QStringLiteral("3"));
    QVERIFY(tiles.image(wg::Tile::Wall) != firstWall);
    QVERIFY(title().isVisible()); // the options window leaves it visible

    // Clicking the set already chosen writes nothing.
    QFile::remove(iniPath());
    inModal([&] {
        QTest::mouseClick(withText<QRadioButton>(&options(), "\"Military Style\""), Qt::LeftButton);
        QTest::mouseClick(withText<QPushButton>(&options(), "Закрыть"), Qt::LeftButton);
    });
    trigger("&Опции...");
    QVERIFY(!QFile::exists(iniPath()));

    // Toggling the sound box writes only its flag.
    inModal([&] {
        QTest::mouseClick(withText<QCheckBox>(&options(), "Звуки"), Qt::LeftButton);
        options().close();
    });
    trigger("&Опции...");
    QCOMPARE(settingsText().trimmed(), QStringLiteral("[Audio]\nSound=0"));
    QVERIFY(!m_windows->settings().areSoundsOn());
}

void TestProgram::optionsEnterDoesNotClose()
{
    // The window has no default button: Enter on a tile set keeps it open.
    start();
    bool stillOpen = false;
    inModal([&] {
        QRadioButton *set = withText<QRadioButton>(&options(), "Стандартный набор");
        set->setFocus();
        // Return and Enter are separate key codes, for the main block and the keypad, and both are
        // tried with the focus on a tile set.
        QTest::keyClick(set, Qt::Key_Return);
        QTest::keyClick(set, Qt::Key_Enter);
        stillOpen = options().isVisible();
        options().close();
    });
    trigger("&Опции...");
    QVERIFY(stillOpen);
}

void TestProgram::musicBoxStartsAndStopsTitleTune()
{
    start();
    QVERIFY(music().isPlaying());
    inModal([&] {
        QCheckBox *box = withText<QCheckBox>(&options(), "Музыка");
        // Three clicks: off, on, off. The tune has to follow each while the options window is
        // still open, and the last leaves music off for the rest of the test.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!music().isPlaying());
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(music().isPlaying());
        QTest::mouseClick(box, Qt::LeftButton);
        options().close();
    });
    trigger("&Опции...");
    QVERIFY(!music().isPlaying());
    QVERIFY(settingsText().contains(QStringLiteral("[Audio]\nMusic=0\n")));

    // With music off, a level plays in silence and the way back stays silent.
    QTest::keyClick(&title(), Qt::Key_Space);
    bool silentInGame = false;
    inModal([&] {
        silentInGame = !music().isPlaying();
        QTest::keyClick(&game(), Qt::Key_Escape);
    });
    clickLevel(title(), 2);
    QVERIFY(silentInGame);
    QVERIFY(!music().isPlaying());
    QVERIFY(music().isOpen()); // the title tune is opened all the same
}

void TestProgram::aboutBoxCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Esc") << int(Qt::Key_Escape);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void TestProgram::aboutBoxCloses()
{
    QFETCH(int, key);
    start();
    bool titleHidden = false;
    bool oval = false;
    inModal([&] {
        titleHidden = !title().isVisible();
        // Near the corner the point (1, 1) lies outside the oval, while (163, 91) is about the
        // middle of the 327 by 182 window. The mask is read while the box is open.
        oval = !about().mask().contains(QPoint(1, 1)) && about().mask().contains(QPoint(163, 91));
        QTest::keyClick(&about(), Qt::Key(key));
    });
    trigger("&О программе...");
    QVERIFY(titleHidden);
    QVERIFY(oval);
    QVERIFY(!about().isVisible());
    QVERIFY(title().isVisible());
}

void TestProgram::aboutBoxIsPaintedOval()
{
    // A mask shapes a window only on X11 without a compositor: the oval is
    // painted, and the corners are left transparent.
    start();
    QImage shot;
    inModal([&] {
        shot = about().grab().toImage();
        about().close();
    });
    trigger("&О программе...");
    QCOMPARE(shot.size(), QSize(327, 182));
    for (const QPoint corner : {QPoint(0, 0), QPoint(326, 0), QPoint(0, 181), QPoint(326, 181)})
        QCOMPARE(qAlpha(shot.pixel(corner)), 0);
    // The green ring around the white ellipse, on each side as wide as the
    // ellipse's corners (8, 5) and (318, 176) leave it: the last pixel of the
    // ring, the black outline, then white.
    const QColor green = wg::color::Green, black = Qt::black, white = Qt::white;
    const int midX = 163, midY = 91;
    const QList<std::pair<QPoint, QColor>> sides{
        {{7, midY}, green},   {{8, midY}, black},   {{9, midY}, white},   // left: 8 wide
        {{318, midY}, green}, {{317, midY}, black}, {{316, midY}, white}, // right: 9 wide
        {{midX, 4}, green},   {{midX, 5}, black},   {{midX, 6}, white},   // top: 5 wide
        {{midX, 176}, green}, {{midX, 175}, black}, {{midX, 174}, white}, // bottom: 6 wide
    };
    for (const auto &[point, color] : sides)
        QVERIFY2(QColor(shot.pixel(point)) == color,
                 qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                .arg(point.x())
                                .arg(point.y())
                                .arg(QColor(shot.pixel(point)).name(), color.name())));
    // The end-to-end run on Wayland keeps the picture for a look.
    if (const QString keep = qEnvironmentVariable("WG_ABOUT_SHOT"); !keep.isEmpty())
        QVERIFY(shot.save(keep));
}

void TestProgram::aboutBoxLines()
{
    // Each line is as large as its text, so its green background shows only
    // behind the letters, and the lines are centred under each other: as the
    // box shows, the lines are sized and placed.
    start();
    QImage picture;
    inModal([&] {
        picture = about().grab().toImage();
        about().close();
    });
    trigger("&О программе...");
    const auto labels = about().findChildren<QLabel *>();
    QCOMPARE(labels.size(), 5);
    QList<int> centres;
    for (const QLabel *label : labels) {
        const QSize text = QFontMetrics(label->font()).size(0, label->text());
        QVERIFY2(qAbs(label->width() - text.width()) <= 2, qPrintable(label->text()));
        QVERIFY2(qAbs(label->height() - text.height()) <= 2, qPrintable(label->text()));
        centres << label->geometry().center().x();
    }
    for (const int centre : centres)
        QVERIFY2(qAbs(centre - centres.first()) <= 4, qPrintable(QString::number(centre)));
    const QList<int> tops{28, 52, 80, 96, 112};
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(labels[i]->y(), tops[i]);

    // What the player sees: the title's line has green only where the
    // ellipse is, white left and right of the label.
    const QRect name = labels.first()->geometry();
    QCOMPARE(QColor(picture.pixel(name.left() - 3, name.center().y())), QColor(Qt::white));
    QCOMPARE(QColor(picture.pixel(name.right() + 3, name.center().y())), QColor(Qt::white));
}

void TestProgram::helpFromEveryWindow()
{
    // The context of the topic the viewer shows, as the help file gives it.
    const wg::HelpDocument file =
        wg::HelpDocument::fromXhtml(readFile(wg::resolveDataPath(wg::datafiles::helpFile())));
    // Turns the viewer's topic index into the context number from the file, so the checks do not
    // depend on the order of topics.
    const auto shownContext = [&] {
        return file.topics().value(shownTopic(*wg::helpViewer())).context;
    };

    start();
    QTest::keyClick(&title(), Qt::Key_F1);
    QCOMPARE(levelNumbersShown(title()), wg::datafiles::LevelCount); // F1 also reveals the levels
    QVERIFY(wg::helpViewer());
    QCOMPARE(shownContext(), 10);

    // Start values that no check expects, so steps that did not run cannot pass for a request with
    // a context.
    int gameContext = -1, optionsContext = -1;
    inModal([&] {
        QTest::keyClick(&game(), Qt::Key_F1);
        gameContext = shownContext();
        QTest::keyClick(&game(), Qt::Key_Escape);
    });
    clickLevel(title(), 1);
    QCOMPARE(gameContext, 40);

    inModal([&] {
        QTest::keyClick(&options(), Qt::Key_F1);
        optionsContext = shownContext();
        options().close();
    });
    trigger("&Опции...");
    QCOMPARE(optionsContext, 50);

    // The about box has no help context: F1 there asks for nothing.
    wg::helpViewer()->showContents();
    // The viewer has just been put back to its contents, where shownTopic() is -1. A topic opened
    // by F1 in the about box would replace that and show in the check after it.
    inModal([&] {
        QTest::keyClick(&about(), Qt::Key_F1);
        QTest::keyClick(&about(), Qt::Key_Escape);
    });
    trigger("&О программе...");
    QCOMPARE(shownTopic(*wg::helpViewer()), -1);

    // F1 inside an open menu asks for context 0: the contents, with a notice.
    auto *menu = title().findChild<QMenu *>(QStringLiteral("gameMenu"));
    QVERIFY(menu);
    // popup() returns at once, unlike exec(), so the key can be sent to the open menu from here.
    menu->popup(title().mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QTest::keyClick(menu, Qt::Key_F1);
    menu->hide();
    // The viewer was at its contents already, so -1 alone would prove little; the notice checked
    // next shows that the request arrived.
    QCOMPARE(shownTopic(*wg::helpViewer()), -1);
    QVERIFY(!noticeText(*wg::helpViewer()).isEmpty());

    // The three menu requests.
    trigger("&Справка по игре...");
    QCOMPARE(shownTopic(*wg::helpViewer()), -1);
    trigger("&Поиск по контексту...");
    QVERIFY(searchShown(*wg::helpViewer()));
    QCOMPARE(searchField(*wg::helpViewer())->text(), QString());
    trigger("&Как пользоваться справкой...");
    QVERIFY(!pageText(*wg::helpViewer()).isEmpty());
}

void TestProgram::everyWindowHasTheGameIcon()
{
    start();
    // QIcon has no comparison, so the icons are compared as pictures drawn at size 32.
    const QImage icon = QApplication::windowIcon().pixmap(32).toImage();
    QVERIFY(!icon.isNull());
    for (QWidget *window : {static_cast<QWidget *>(&title()), static_cast<QWidget *>(&game()),
                            static_cast<QWidget *>(&about())})
        QCOMPARE(window->windowIcon().pixmap(32).toImage(), icon);
    // The options window keeps an icon of its own.
    QVERIFY(!options().windowIcon().isNull());
    QVERIFY(options().windowIcon().pixmap(32).toImage() != icon);
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("io.github.wingruzon.wingruzon"));
}

// Creates the application object and runs the class. The moc file is included below because a
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestProgram)
#include "tst_program.moc"
