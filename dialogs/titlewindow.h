#pragma once

#include "datafiles.h"

#include <QMainWindow>
#include <array>

class QFrame;
class QLabel;
class QMenu;

namespace wg {

class ExitQuestion;
class Game;
class MusicDirector;

// The main window: a title screen that a key press or a click on its
// background turns into the level chooser, for the rest of the run. A click
// on a level number chooses that level in the game; the menu asks for the
// options, the about box, the help and minimizing. Closing it ends the
// program, after the player confirms.
//
// Its controls by object name: "level<n>" the number of level n, "levelFrame"
// the keyboard's frame in the chooser, "gameMenu" and "helpMenu" the menus.
class TitleWindow : public QMainWindow {
    Q_OBJECT

public:
    /* every reference outlives the window */
    TitleWindow(Game &game, MusicDirector &music, QWidget *parent = nullptr);

    // Asks the exit question (exitquestion.h); true when the player confirms.
    bool confirmExit();

    static constexpr int HelpContext = 10;

signals:
    // Once, when the window first shows: the folder the data is found in.
    void dataFolderFound(const QString &folder);
    // A level with a file was chosen in the game; open it.
    void levelChosen();
    void optionsRequested();
    void aboutRequested();

public slots:
    // Turns the title screen into the level chooser; again: nothing changes.
    void showLevels();
    // Chooses level n in the game; levelChosen follows when its file exists.
    void openLevel(int n);
    void minimizeGame();
    // Back after a level or the about box: shown, not minimized, in front and
    // active, whatever happened to the window before it hid.
    void comeBack();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // True once the level numbers show.
    bool levelsShown() const;
    void buildControls();
    void buildMenu();
    void activate();
    // A key in the chooser (chooserkeys.h): the frame moves, or the framed
    // level opens as a click on it does.
    void chooseByKey(int key);
    void frameLevel(int n);

    Game &m_game;
    MusicDirector &m_music;

    QWidget *m_client = nullptr;
    QLabel *m_creditLabel = nullptr;
    QLabel *m_splash = nullptr;
    QLabel *m_invitation = nullptr;
    std::array<QLabel *, datafiles::LevelCount> m_levelLabels{};
    QFrame *m_levelFrame = nullptr;
    // The level the keyboard's frame stands on; 0: no frame (before the
    // first arrow key in the chooser).
    int m_framedLevel = 0; /* 0 or 1 <= m_framedLevel <= LevelCount */
    QMenu *m_gameMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    bool m_activated = false;
    ExitQuestion *m_exitQuestion = nullptr;
};

} // namespace wg
