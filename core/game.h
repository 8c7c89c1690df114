#pragma once

#include "board.h"
#include "moves.h"

#include <QObject>
#include <QString>
#include <functional>

namespace wg {

// A clock of local wall time in milliseconds, counted from a local midnight,
// so that a reading taken modulo a day is the time of day.
using Clock = std::function<qint64()>;

// The system's clock: local date and time in milliseconds since 1 January
// 1970, 00:00 local time.
qint64 localTimeMs();

// The level being played, or the last one played: which level, its board and
// the player, the moves made and when it started. The chooser chooses here,
// and the level's flow (levelflow.h) starts, loads and moves; the rules are
// decided here.
//
// A level is played as: chooseLevel(n) -> start() -> loadLevel() -> move()...
// start() and loadLevel() again restart it. Between levels the board keeps the
// last one played.
class Game : public QObject {
    Q_OBJECT

public:
    explicit Game(QObject *parent = nullptr);

    // The level last chosen; 0 before any is chosen.
    int levelNumber() const { return m_levelNumber; }
    // The chosen level's tune (tunes::levelName()); empty before a level is
    // chosen.
    const QString &tuneName() const { return m_tuneName; }
    // The chosen level's tune file, as the game names it.
    QString tuneFile() const;

    const Puzzle &puzzle() const { return m_puzzle; }
    // Steps and pushes made since start(); 0 at rest.
    int moveCount() const { return m_moveCount; }
    // What the level clock shows, in milliseconds: the time since the level
    // started, which before the first start is the time of day. Negative when
    // the system clock was set back after the start.
    qint64 elapsedMs() const { return m_clock() - m_startTime; }

    // The clock the level time is read from; the system's local time unless set.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Makes `n` the level to play. True when its file exists (relative to the
    // working directory): only then is there a level to open. The number and
    // tune change either way.
    bool chooseLevel(int n);

    // Starts the count and the clock afresh. Does not touch the board.
    void start();

    // Reads the chosen level's file into the board; cellChanged is emitted for
    // every cell as it is stored. Throws Failure ("Cannot open file %s", "List
    // index out of bounds", no player start); the board then stays exactly as
    // it was and nothing is emitted.
    void loadLevel();

    // One move in a direction (one of Directions). A step or a push counts one
    // move; a refused move changes nothing. The outcome says which cells
    // changed, and Solved when that push put the last box on a target.
    MoveOutcome move(Direction direction);

signals:
    /* 0 <= c < BoardCols, 0 <= r < BoardRows */
    void cellChanged(int c, int r);

private:
    int m_levelNumber = 0;
    QString m_tuneName;
    Puzzle m_puzzle;
    int m_moveCount = 0;
    qint64 m_startTime = 0;
    Clock m_clock = localTimeMs;
};

} // namespace wg
