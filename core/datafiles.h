#pragma once

// Every data file the game reads, named once, the way the game names them:
// relative to the working directory, with the separators and case the game
// has always used (resolveDataPath finds them on a case-sensitive disk).
// The program, the level tools and the tests all take the names from here.

#include "gamefacts.h"

#include <QLatin1StringView>
#include <QString>

namespace wg::datafiles {

inline constexpr int LevelCount = gamefacts::LevelCount; // levels 1..LevelCount

/* 1 <= n <= LevelCount for the shipped set; any n gives a name */
inline QString levelFile(int n)
{
    return QStringLiteral(".\\Levels\\St%1.lev").arg(n);
}

// The bare file name of level n inside the level folder, "St5.lev".
inline QString levelFileBaseName(int n)
{
    return QStringLiteral("St%1.lev").arg(n);
}

// `set` is the stored tile-set text ("1".."3"), used as it stands: an empty
// or odd value names a strip that is not there.
inline QString tileStripFile(const QString &set)
{
    return QStringLiteral(".\\graphics\\Graphic") + set + QStringLiteral(".bmp");
}

// Which tune plays when: tunes.h.
inline QString tuneFile(const QString &tuneName)
{
    return QStringLiteral(".\\Music\\") + tuneName + QStringLiteral(".mid");
}

inline QString stepSound()
{
    return QStringLiteral(".//music//step.wav");
}

inline QString pushSound()
{
    return QStringLiteral(".//music//box.wav");
}

inline QString solvedSound()
{
    return QStringLiteral(".//music//done.wav");
}

inline QString helpFile()
{
    return QStringLiteral(".\\Help\\Gruzbox.hlp");
}

// The settings file: a bare name, kept in the user's configuration folder.
inline QString settingsFile()
{
    return QLatin1StringView(gamefacts::SettingsFile);
}

} // namespace wg::datafiles
