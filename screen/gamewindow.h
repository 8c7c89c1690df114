#pragma once

#include "clockformat.h"
#include "levelflow.h"
#include "moves.h"

#include <QDialog>
#include <QTimer>

class QFrame;
class QLabel;
class QToolButton;

namespace wg {

class BoardView;
class Game;
class MusicDirector;
class TileSet;

// The window a level is played in, opened modally (exec()) once the level is
// chosen in the game. It lays out the board and the side panel and forwards
// its opening, keys, buttons and closing to the level's flow (levelflow.h),
// which it shows; none of its controls takes the keyboard focus, so every key
// comes to the window.
class GameWindow : public QDialog, private LevelStage {
    Q_OBJECT

public:
    /* every reference outlives the window */
    GameWindow(Game &game, const TileSet &tiles, MusicDirector &music, QWidget *parent = nullptr);

    // The folder the game's data is found in, made current again after every
    // repaint of the board; empty: none.
    void setDataFolder(const QString &folder) { m_dataFolder = folder; }

    // The clock's format: the system locale's long time format, read once.
    static const ClockFormat &clockFormat();
    // Where the clock label stands for `format` shown in `font`: the design's
    // 46 pixels when every time of day fits them, else as wide as the widest
    // time of day needs, centred in the side panel. Its frame is 2 pixels
    // larger on every side.
    static QRect clockLabelRect(const ClockFormat &format, const QFont &font);

    static constexpr int HelpContext = 40;

signals:
    // A level is about to start: the window is on screen (the title window hides).
    void levelStarting();
    // The window has closed, by Esc, its close box or a solved level.
    void closed();

public slots:
    // Starts the chosen level afresh, with a beep, as F12 does.
    void restartLevel();
    // Minimizes the game; a task bar or the window manager brings it back.
    void minimizeGame();
    // Moves the player; one of Directions.
    void movePlayer(wg::Direction direction);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void showClock();

    // The stage of the level's flow.
    void hideTitle() override;
    void showTitle() override;
    void startClock() override;
    void stopClock() override;
    void showCaption(const QString &caption) override;
    void showMoveCount(int count) override;
    void redrawCell(int c, int r) override;
    void playLevelTune(const QString &tuneFile) override;
    void playTitleTune() override;
    void playMoveSound(const MoveOutcome &outcome) override;
    void playSolved() override;
    void showSolvedNotice() override;
    void beep() override;
    void closeLevel() override;
    void report(const QString &failureText) override;

    Game &m_game;
    MusicDirector &m_music;
    LevelFlow m_flow;
    QString m_dataFolder;

    BoardView *m_boardView = nullptr;
    QLabel *m_moveCountCaption = nullptr;
    QLabel *m_moveCountLabel = nullptr;
    QLabel *m_clockCaption = nullptr;
    QLabel *m_clockLabel = nullptr;
    QTimer m_clockTimer;
};

} // namespace wg
