#pragma once

// The level chooser's keyboard, without a window: what a key does with the
// frame that stands on one level number.

#include "datafiles.h"
#include "titlelayout.h"

#include <QtCore/qnamespace.h>

namespace wg {

struct ChooserStep {
    enum Action { Nothing, Frame, Open };
    Action action = Nothing;
    int level = 0; // the level framed (Frame) or opened (Open)
};

// The key `key` in the chooser with the frame on level `framed` (0: no
// frame yet). An arrow frames a level: the first one level 1, then the
// neighbour in the grid, left and right going on across rows; at the grid's
// edge the frame stays (and is framed again). Enter and Space open the
// framed level. Any other key, and Enter or Space with no frame, do nothing.
/* 0 <= framed <= datafiles::LevelCount */
constexpr ChooserStep chooserStep(int framed, int key)
{
    constexpr int Row = titleLayout::GridColumns;
    constexpr int Last = datafiles::LevelCount;
    const int n = framed;
    switch (key) {
    case Qt::Key_Left:
        return {ChooserStep::Frame, n <= 1 ? 1 : n - 1};
    case Qt::Key_Right:
        return {ChooserStep::Frame, n == 0 ? 1 : n < Last ? n + 1 : n};
    case Qt::Key_Up:
        return {ChooserStep::Frame, n == 0 ? 1 : n - Row >= 1 ? n - Row : n};
    case Qt::Key_Down:
        return {ChooserStep::Frame, n == 0 ? 1 : n + Row <= Last ? n + Row : n};
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (n != 0)
            return {ChooserStep::Open, n};
        return {};
    default:
        return {};
    }
}

} // namespace wg
