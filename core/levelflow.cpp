/*
 * Orders what the player sees and hears around the game's own state changes. Each operation
 * changes the game first where it needs to, then tells the stage what to show, reading the count
 * back from the game. Cells stored during a load reach the stage through a signal, those changed
 * by a move through its outcome.
 */
#include "levelflow.h"

#include "failure.h"
#include "game.h"

namespace wg {

LevelFlow::LevelFlow(Game &game, LevelStage &stage, QObject *parent)
    : QObject(parent), m_game(game), m_stage(stage)
{
    connect(&game, &Game::cellChanged, this, [this](int c, int r) { m_stage.redrawCell(c, r); });
}

QString LevelFlow::caption() const
{
    return QStringLiteral(" Уровень ") + QString::number(m_game.levelNumber());
}

void LevelFlow::start()
{
    m_stage.hideTitle();
    m_stage.startClock();
    // Must precede the next line, which reads the count just reset.
    m_game.start();
    m_stage.showMoveCount(m_game.moveCount());
    m_stage.showCaption(caption());
    try {
        m_stage.playLevelTune(m_game.tuneFile());
    } catch (const Failure &failure) {
        m_stage.report(failure.text()); // no sound card, no soundfont: played in silence
    }
    // A separate try, so that a tune failure cannot skip the load.
    try {
        m_game.loadLevel();
    } catch (const Failure &failure) {
        m_stage.report(failure.text());
        m_stage.closeLevel();
    }
}

void LevelFlow::restart()
{
    m_stage.beep();
    start();
}

void LevelFlow::move(Direction direction)
{
    const MoveOutcome outcome = m_game.move(direction);
    if (outcome.result == MoveResult::Nothing)
        return;
    m_stage.redrawCell(outcome.fromColumn, outcome.fromRow);
    if (outcome.result == MoveResult::Stepped) {
        m_stage.showMoveCount(m_game.moveCount());
        m_stage.redrawCell(outcome.toColumn, outcome.toRow);
    } else {
        // Stepped has no box cell to redraw; Pushed and Solved both come here.
        m_stage.redrawCell(outcome.toColumn, outcome.toRow);
        m_stage.redrawCell(outcome.boxColumn, outcome.boxRow);
        m_stage.showMoveCount(m_game.moveCount());
    }
    m_stage.playMoveSound(outcome);
    if (outcome.result == MoveResult::Solved)
        solve();
}

void LevelFlow::solve()
{
    m_stage.stopClock();
    m_stage.playSolved();
    m_stage.showSolvedNotice();
    m_stage.closeLevel();
}

void LevelFlow::leave()
{
    m_stage.showTitle();
    // A literal zero: the game keeps its count until the next start().
    m_stage.showMoveCount(0);
    try {
        m_stage.playTitleTune();
    } catch (const Failure &failure) {
        m_stage.report(failure.text());
    }
}

} // namespace wg
