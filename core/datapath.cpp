/*
 * Resolves a name one component at a time, each looked up in the folder found so far. With a
 * folder "Music" on disk, ".//music//step.wav" splits into ".", "music" and "step.wav"; the first
 * is skipped and the second becomes "Music".
 */
#include "datapath.h"

#include <QDir>
#include <QFileInfo>

namespace wg {

namespace {

// The entry of `dir` named `component`, exactly or else without regard to case.
QString matchEntry(const QDir &dir, const QString &component)
{
    if (QFileInfo::exists(dir.filePath(component)))
        return component;
    // Sorted by name, so that of several entries differing only in case the same one is picked
    // each time.
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return component;
}

} // namespace

QString resolveDataPath(const QString &name)
{
    QString unixName = name;
    unixName.replace(QLatin1Char('\\'), QLatin1Char('/'));

    QDir dir = unixName.startsWith(QLatin1Char('/')) ? QDir::root() : QDir::current();
    const QStringList components = unixName.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = dir.absolutePath();
    for (const QString &component : components) {
        if (component == QLatin1String("."))
            continue;
        if (component == QLatin1String("..")) {
            // Drops the last component as text; at the root the path stays "/".
            path = QFileInfo(path).path();
            continue;
        }
        path = QDir(path).filePath(matchEntry(QDir(path), component));
    }
    return QDir::cleanPath(path);
}

} // namespace wg
