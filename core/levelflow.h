#pragma once

#include "moves.h"

#include <QObject>
#include <QString>

namespace wg {

class Game;

// What a level's flow asks of the program around it: the windows, the level
// clock, the music and the sounds. The game window stands for it; tests put a
// recording of their own instead. Only the two tunes may throw Failure.
class LevelStage {
public:
    virtual ~LevelStage() = default;

    virtual void hideTitle() = 0;
    virtual void showTitle() = 0;
    // The one-second clock; starting a running clock keeps its beat.
    virtual void startClock() = 0;
    virtual void stopClock() = 0;
    virtual void showCaption(const QString &caption) = 0;
    virtual void showMoveCount(int count) = 0;
    /* 0 <= c < BoardCols, 0 <= r < BoardRows */
    virtual void redrawCell(int c, int r) = 0;
    // The level's tune (tunes.h) is opened only when music is on; the title
    // tune always.
    virtual void playLevelTune(const QString &tuneFile) = 0;
    virtual void playTitleTune() = 0;
    virtual void playMoveSound(const MoveOutcome &outcome) = 0;
    // The music stops, the solved sound plays.
    virtual void playSolved() = 0;
    // "Уровень завершен!", until the player dismisses it.
    virtual void showSolvedNotice() = 0;
    virtual void beep() = 0;
    // Closes the level's window; leave() follows as it closes.
    virtual void closeLevel() = 0;
    virtual void report(const QString &failureText) = 0;
};

// The flow of a level, from its start to the return to the chooser, in the
// game's own terms: the game window forwards its keys, buttons and closing
// here and shows what the stage is told.
//
// start(), as the level's window opens and at every restart, in this order:
// the title hides; the clock starts; the count and the clock's start are
// reset and the count shows 0; the caption " Уровень <n>"; the level's tune;
// the level is loaded, every cell redrawn as it is stored. A tune that
// cannot open is reported and the level is still loaded (played in silence);
// a level that cannot load is reported and the window closes, so that no
// other level is played under its caption.
//
// move(): a refused move does nothing. A step redraws the cell left, shows
// the count, redraws the player and plays the step sound; a push redraws the
// cell left, the player and the box, shows the count and plays the push
// sound. A push that solves the level then stops the clock (the time shown
// stays), stops the music and plays the solved sound, shows the notice and,
// once it is dismissed, closes the window.
//
// leave(), as the window closes by any way: the title shows, the count shows
// 0, and the title tune is opened (and played when music is on); a tune that
// cannot open is reported, and the window closes all the same.
class LevelFlow : public QObject {
    Q_OBJECT

public:
    /* both outlive the flow */
    LevelFlow(Game &game, LevelStage &stage, QObject *parent = nullptr);

    // " Уровень " and the number of the level chosen.
    QString caption() const;

    void start();
    // F12 and the restart button: a beep, then start().
    void restart();
    void move(Direction direction);
    void leave();

private:
    void solve();

    Game &m_game;
    LevelStage &m_stage;
};

} // namespace wg
