/*
 * Holds the state of play: chosen level and tune, board, move count and start time. Reading a
 * level and judging a move are left to free functions that work on the puzzle kept here.
 */
#include "game.h"

#include "datafiles.h"
#include "datapath.h"
#include "levelfile.h"
#include "tunes.h"

#include <QDateTime>
#include <QFile>

namespace wg {

qint64 localTimeMs()
{
    // Instant and offset come from one reading, so they agree across a clock change; at UTC+3 the
    // offset adds 10800 * 1000 ms.
    const QDateTime now = QDateTime::currentDateTime();
    return now.toMSecsSinceEpoch() + qint64(now.offsetFromUtc()) * 1000;
}

Game::Game(QObject *parent) : QObject(parent) {}

QString Game::tuneFile() const
{
    return datafiles::tuneFile(m_tuneName);
}

bool Game::chooseLevel(int n)
{
    m_levelNumber = n;
    m_tuneName = tunes::levelName(n);
    return QFile::exists(resolveDataPath(datafiles::levelFile(n)));
}

void Game::start()
{
    m_startTime = m_clock();
    m_moveCount = 0;
}

void Game::loadLevel()
{
    // Qualified, because the member of the same name hides the free function.
    wg::loadLevel(m_puzzle, m_levelNumber, [this](int c, int r) { emit cellChanged(c, r); });
}

MoveOutcome Game::move(Direction direction)
{
    const MoveOutcome outcome = tryMove(m_puzzle, direction);
    if (outcome.result != MoveResult::Nothing)
        ++m_moveCount;
    return outcome;
}

} // namespace wg
