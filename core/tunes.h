#pragma once

// Every tune the game plays, chosen here and nowhere else: the title tune as
// the title window first shows and whenever a level is left, and each level's
// own tune as it starts or restarts ("waterloo" for odd levels, "europe" for
// even ones). Whether a tune is opened and played at that moment is the music
// director's rule.

#include "datafiles.h"

#include <QString>

namespace wg::tunes {

inline QString titleFile()
{
    return datafiles::tuneFile(QStringLiteral("respect"));
}

// The tune name of level n.
inline QString levelName(int n)
{
    return n % 2 == 0 ? QStringLiteral("europe") : QStringLiteral("waterloo");
}

inline QString levelFile(int n)
{
    return datafiles::tuneFile(levelName(n));
}

} // namespace wg::tunes
