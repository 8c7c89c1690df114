#pragma once

#include <QString>

namespace wg {

// The game names its data files the way the Windows original did:
// ".\Levels\St5.lev", ".\Music\respect.mid", ".//music//step.wav".
// Resolves such a name against the current working directory: backslashes
// become '/', runs of '/' collapse, and a component that does not exist with
// its exact case matches an entry that differs only in case, so ".\Music\" and
// ".//music//" name one folder. Returns an absolute path; the file need not
// exist (a missing component is kept as written).
QString resolveDataPath(const QString &name);

} // namespace wg
