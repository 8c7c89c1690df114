// The whole program on the offscreen platform, through real events: the
// title screen, the level chooser, a level played to its notice, the way
// back, the options and their settings file, the about box, help requests
// from every window, and the exit question on each of its routes.

#include "about.h"
#include "audio.h"
#include "gamewindow.h"
#include "help.h"
#include "inifile.h"
#include "modalwatch.h"
#include "options.h"
#include "report.h"
#include "welcome.h"
#include "windowset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One box, one push to the right solves it.
const QByteArray TinyLevel = "11111\r\n15341\r\n11111\r\n" + QByteArray(17, '\n');

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(fi.fileName());
        if (fi.isDir())
            copyTree(fi.filePath(), target);
        else
            QFile::copy(fi.filePath(), target);
    }
}

// Runs `step` inside the modal loop that the next call opens.
void inModal(std::function<void()> step)
{
    QTimer::singleShot(50, qApp, std::move(step));
}

QString settingsText()
{
    QFile f(IniFile.filePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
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
    void tuneFollowsLevelParity_data();
    void tuneFollowsLevelParity();
    void exitQuestion_data();
    void exitQuestion();
    void escapeCancelledKeepsTitleScreen();
    void optionsWrites();
    void musicBoxStartsAndStopsTitleTune();
    void aboutBoxCloses_data();
    void aboutBoxCloses();
    void helpFromEveryWindow();

private:
    void start();

    QTemporaryDir m_data;
    QTemporaryDir m_config;
    QString m_oldDir;
};

void TestProgram::initTestCase()
{
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    copyTree(QStringLiteral(WG_DATA_DIR), m_data.path());
    QFile level(m_data.filePath("Levels/St1.lev"));
    QVERIFY(level.open(QIODevice::WriteOnly));
    level.write(TinyLevel);
    level.close();
    QFile::remove(m_data.filePath("Levels/St28.lev"));
    m_oldDir = QDir::currentPath();
    wg::setApplicationTitle(QStringLiteral("Win Gruzon"));
    wg::setHelpFile(QStringLiteral(".\\Help\\Gruzbox.hlp"));
}

void TestProgram::init()
{
    QDir::setCurrent(m_data.path());
    QFile::remove(IniFile.filePath());
}

void TestProgram::start()
{
    wg::createWindows();
    FWellcome->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWellcome));
}

void TestProgram::cleanup()
{
    if (wg::helpViewer())
        wg::helpViewer()->hide();
    wg::destroyWindows();
    QDir::setCurrent(m_oldDir);
}

void TestProgram::firstStartWritesTheSetOnly()
{
    start();
    QCOMPARE(settingsText().trimmed(), QStringLiteral("[Graphics]\nSet=1"));
    QVERIFY(FOptions->CBMusic->isChecked());
    QVERIFY(FOptions->CBZvuk->isChecked());
    QCOMPARE(FGame->StartDir, QDir::currentPath());
    QCOMPARE(FWellcome->MP.fileName(), QStringLiteral(".\\Music\\respect.mid"));
    QVERIFY(FWellcome->MP.isPlaying());
}

void TestProgram::typicalLevel()
{
    start();
    QVERIFY(FWellcome->Image2->isVisible());
    QVERIFY(!FWellcome->Labels[0]->isVisible());

    QTest::keyClick(FWellcome, Qt::Key_Space);
    QVERIFY(FWellcome->Labels[0]->isVisible());
    QVERIFY(FWellcome->Labels[27]->isVisible());
    QVERIFY(!FWellcome->Image2->isVisible());
    QVERIFY(!FWellcome->LN2->isVisible());
    QCOMPARE(FWellcome->LN1->text(), QStringLiteral("Выберите уровень :"));

    ModalWatch watch;
    bool titleHiddenDuringGame = false;
    QString caption, tune;
    inModal([&] {
        titleHiddenDuringGame = !FWellcome->isVisible();
        caption = FGame->windowTitle();
        tune = FWellcome->MP.fileName();
        QTest::keyClick(FGame, Qt::Key_Right); // the solving push
    });
    QTest::mouseClick(FWellcome->Labels[0], Qt::LeftButton);

    // The game window has come and gone.
    QVERIFY(titleHiddenDuringGame);
    QCOMPARE(caption, QStringLiteral(" Уровень 1"));
    QCOMPARE(tune, QStringLiteral(".\\Music\\waterloo.mid"));
    QCOMPARE(watch.seen.size(), 1);
    QCOMPARE(watch.seen.first().text, QStringLiteral("Уровень завершен!"));
    QVERIFY(!FGame->isVisible());
    QVERIFY(FWellcome->isVisible());
    QVERIFY(FWellcome->Labels[0]->isVisible()); // the chooser stays
    QCOMPARE(FWellcome->MP.fileName(), QStringLiteral(".\\Music\\respect.mid"));
    QVERIFY(FWellcome->MP.isPlaying());
    QCOMPARE(FWellcome->LevelNo, 1);
}

void TestProgram::missingLevelDoesNothing()
{
    start();
    QTest::keyClick(FWellcome, Qt::Key_Space);
    ModalWatch watch;
    QTest::mouseClick(FWellcome->Labels[27], Qt::LeftButton); // St28.lev was removed
    QCOMPARE(FWellcome->LevelNo, 28);
    QCOMPARE(FWellcome->TuneName, QStringLiteral("europe"));
    QVERIFY(!FGame->isVisible());
    QVERIFY(watch.seen.isEmpty());
}

void TestProgram::tuneFollowsLevelParity_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("tune");
    QTest::newRow("12: even") << 12 << ".\\Music\\europe.mid";
    QTest::newRow("13: odd") << 13 << ".\\Music\\waterloo.mid";
}

void TestProgram::tuneFollowsLevelParity()
{
    QFETCH(int, level);
    QFETCH(QString, tune);
    start();
    QTest::keyClick(FWellcome, Qt::Key_Space);
    QString playing;
    inModal([&] {
        playing = FWellcome->MP.fileName();
        QTest::keyClick(FGame, Qt::Key_Escape);
    });
    QTest::mouseClick(FWellcome->Labels[level - 1], Qt::LeftButton);
    QCOMPARE(playing, tune);
    QVERIFY(FWellcome->isVisible());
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
    const auto ask = [&] {
        switch (route) {
        case 0:
            FWellcome->NExit->trigger();
            break;
        case 1:
            QTest::keyClick(FWellcome, Qt::Key_Escape);
            break;
        default:
            FWellcome->close();
        }
    };
    ModalWatch watch(QMessageBox::Cancel);
    ask();
    QCOMPARE(watch.seen.size(), 1);
    const SeenBox &question = watch.seen.first();
    QCOMPARE(question.title, QStringLiteral("Выход из программы"));
    QCOMPARE(question.text, QStringLiteral("Вы уверены, что хотите покинуть игру?"));
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    QVERIFY(!question.applicationModal); // no owner: the title window stays usable
    QVERIFY(FWellcome->isVisible());

    watch.setAnswer(QMessageBox::Ok);
    ask();
    QCOMPARE(watch.seen.size(), 2);
    QVERIFY(!FWellcome->isVisible());
}

void TestProgram::escapeCancelledKeepsTitleScreen()
{
    start();
    ModalWatch watch(QMessageBox::Cancel);
    QTest::keyClick(FWellcome, Qt::Key_Escape);
    QCOMPARE(watch.seen.size(), 1);
    QVERIFY(!FWellcome->Labels[0]->isVisible());
    QVERIFY(FWellcome->Image2->isVisible());
}

void TestProgram::optionsWrites()
{
    start();
    const QImage firstWall = FOptions->tiles[int(wg::Tile::Wall)];
    inModal([&] {
        QTest::mouseClick(FOptions->RGSetItems->button(2), Qt::LeftButton);
        QTest::keyClick(FOptions, Qt::Key_Escape); // does not close
        QVERIFY(FOptions->isVisible());
        QTest::mouseClick(FOptions->BtnClose, Qt::LeftButton);
    });
    FWellcome->NOptions->trigger();
    QCOMPARE(IniFile.ReadString("Graphics", "Set", "?"), QStringLiteral("3"));
    QCOMPARE(FOptions->GraphSet, QStringLiteral("3"));
    QVERIFY(FOptions->tiles[int(wg::Tile::Wall)] != firstWall);
    QVERIFY(FWellcome->isVisible()); // the options window leaves it visible

    // Clicking the set already chosen writes nothing.
    QFile::remove(IniFile.filePath());
    inModal([&] {
        QTest::mouseClick(FOptions->RGSetItems->button(2), Qt::LeftButton);
        QTest::mouseClick(FOptions->BtnClose, Qt::LeftButton);
    });
    FWellcome->NOptions->trigger();
    QVERIFY(!QFile::exists(IniFile.filePath()));

    // Toggling the sound box writes only its flag.
    inModal([&] {
        QTest::mouseClick(FOptions->CBZvuk, Qt::LeftButton);
        FOptions->close();
    });
    FWellcome->NOptions->trigger();
    QCOMPARE(settingsText().trimmed(), QStringLiteral("[Audio]\nSound=0"));
}

void TestProgram::musicBoxStartsAndStopsTitleTune()
{
    start();
    QVERIFY(FWellcome->MP.isPlaying());
    inModal([&] {
        QTest::mouseClick(FOptions->CBMusic, Qt::LeftButton);
        QVERIFY(!FWellcome->MP.isPlaying());
        QTest::mouseClick(FOptions->CBMusic, Qt::LeftButton);
        QVERIFY(FWellcome->MP.isPlaying());
        QTest::mouseClick(FOptions->CBMusic, Qt::LeftButton);
        FOptions->close();
    });
    FWellcome->NOptions->trigger();
    QVERIFY(!FWellcome->MP.isPlaying());
    QCOMPARE(IniFile.ReadBool("Audio", "Music", true), false);

    // With music off, a level plays in silence and the way back stays silent.
    QTest::keyClick(FWellcome, Qt::Key_Space);
    bool silentInGame = false;
    inModal([&] {
        silentInGame = !FWellcome->MP.isPlaying();
        QTest::keyClick(FGame, Qt::Key_Escape);
    });
    QTest::mouseClick(FWellcome->Labels[1], Qt::LeftButton);
    QVERIFY(silentInGame);
    QVERIFY(!FWellcome->MP.isPlaying());
    QVERIFY(FWellcome->MP.isOpen()); // the title tune is opened all the same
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
        titleHidden = !FWellcome->isVisible();
        oval = !FAbout->mask().contains(QPoint(1, 1)) && FAbout->mask().contains(QPoint(163, 91));
        QTest::keyClick(FAbout, Qt::Key(key));
    });
    FWellcome->NAbout->trigger();
    QVERIFY(titleHidden);
    QVERIFY(oval);
    QVERIFY(!FAbout->isVisible());
    QVERIFY(FWellcome->isVisible());
}

void TestProgram::helpFromEveryWindow()
{
    start();
    QTest::keyClick(FWellcome, Qt::Key_F1);
    QVERIFY(FWellcome->Labels[0]->isVisible()); // F1 also reveals the levels
    QVERIFY(wg::helpViewer());
    QCOMPARE(wg::helpViewer()->document().topics().value(wg::helpViewer()->shownTopic()).context,
             10);

    int gameTopic = -1, optionsTopic = -1;
    inModal([&] {
        QTest::keyClick(FGame, Qt::Key_F1);
        gameTopic = wg::helpViewer()->shownTopic();
        QTest::keyClick(FGame, Qt::Key_Escape);
    });
    QTest::mouseClick(FWellcome->Labels[0], Qt::LeftButton);
    QCOMPARE(wg::helpViewer()->document().topics().value(gameTopic).context, 40);

    inModal([&] {
        QTest::keyClick(FOptions, Qt::Key_F1);
        optionsTopic = wg::helpViewer()->shownTopic();
        FOptions->close();
    });
    FWellcome->NOptions->trigger();
    QCOMPARE(wg::helpViewer()->document().topics().value(optionsTopic).context, 50);

    // The about box has no help context: F1 there asks for nothing.
    wg::helpViewer()->showContents();
    inModal([&] {
        QTest::keyClick(FAbout, Qt::Key_F1);
        QTest::keyClick(FAbout, Qt::Key_Escape);
    });
    FWellcome->NAbout->trigger();
    QCOMPARE(wg::helpViewer()->shownTopic(), -1);

    // F1 inside an open menu asks for context 0: the contents, with a notice.
    FWellcome->NGame->popup(FWellcome->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(FWellcome->NGame));
    QTest::keyClick(FWellcome->NGame, Qt::Key_F1);
    FWellcome->NGame->hide();
    QCOMPARE(wg::helpViewer()->shownTopic(), -1);
    QVERIFY(!wg::helpViewer()->noticeText().isEmpty());

    // The three menu requests.
    FWellcome->NHelpHelp->trigger();
    QCOMPARE(wg::helpViewer()->shownTopic(), -1);
    FWellcome->NHlpKont->trigger();
    QVERIFY(wg::helpViewer()->searchShown());
    QCOMPARE(wg::helpViewer()->searchText(), QString());
    FWellcome->NHowWinHlp->trigger();
    QVERIFY(!wg::helpViewer()->pageText().isEmpty());
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
