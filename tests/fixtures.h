#pragma once

// Small boards written as text, for table tests of the rules.
//
// A fixture is rows separated by '|', cell codes as in level files, with one
// extra letter: 'P' is the player standing on a target. Rows and columns not
// given lie outside the warehouse.

#include "board.h"
#include "failure.h"
#include "levelfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTest>
#include <utility>

namespace fixture {

// The text of the Failure that `action` throws, empty when it throws none.
// Tests call what may throw through this: a Failure that leaves a test
// function ends the whole test program, and the tests after it never run.
template <class Action> QString failureOf(Action &&action)
{
    try {
        std::forward<Action>(action)();
    } catch (const wg::Failure &failure) {
        return failure.text();
    }
    return {};
}

// The cells of a level text that must load; a refusal fails the running test.
inline wg::Cells parsed(const QByteArray &text)
{
    wg::Cells cells{};
    const QString failure = failureOf([&] { cells = wg::parseLevel(text, QStringLiteral("x")); });
    if (!failure.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("refused: ") + failure), __FILE__, __LINE__);
    return cells;
}

inline QByteArray levelText(const QString &rows)
{
    QList<QByteArray> lines = rows.toLatin1().split('|');
    while (lines.size() < wg::BoardRows)
        lines.append(QByteArray());
    return lines.join("\r\n") + "\r\n";
}

inline wg::Puzzle puzzle(const QString &rows)
{
    QByteArray text = levelText(rows);
    const qsizetype onTarget = text.indexOf('P');
    text.replace('P', '5');
    wg::Puzzle p;
    wg::storeLevel(p, parsed(text));
    if (onTarget >= 0)
        p.board[wg::cellIndex(p.playerColumn, p.playerRow)] = wg::CellTarget;
    return p;
}

// The first rows of the board as a fixture would write them, each cut to
// the width of the widest row given in `like`.
inline QString picture(const wg::Puzzle &p, const QString &like)
{
    const QStringList rows = like.split(QLatin1Char('|'));
    QStringList out;
    for (int r = 0; r < rows.size(); ++r) {
        QString row;
        for (int c = 0; c < rows[r].size(); ++c) {
            char code = p.at(c, r);
            if (c == p.playerColumn && r == p.playerRow)
                code = code == wg::CellTarget ? 'P' : wg::CellPlayer;
            row += QLatin1Char(code);
        }
        out << row;
    }
    return out.join(QLatin1Char('|'));
}

} // namespace fixture
