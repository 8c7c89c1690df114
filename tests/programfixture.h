#pragma once

// What the suites that run the whole program share: a copy of the shipped
// data to play in, whole-file reads and writes, and the program's window set
// driven as a player drives it.

#include "audio.h"
#include "datafiles.h"
#include "titlewindow.h"
#include "tunes.h"
#include "windowset.h"

#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QtTest>
#include <memory>

namespace program_fixture {

// Copies the folder `from` into `to`, which must exist; false on any failure.
inline bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target))
            return false;
    }
    return true;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "<none>" when the file cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Makes the program's windows on `audio`, shows the title window and waits
// until its start-up (the title tune) is over, as the program's main() does.
/* audio outlives the window set */
inline std::unique_ptr<wg::WindowSet> startProgram(wg::AudioSystem &audio)
{
    auto windows = std::make_unique<wg::WindowSet>(audio);
    windows->showTitleWindow();
    const bool started = QTest::qWaitFor(
        [&] { return windows->music().fileName() == wg::tunes::titleFile(); }, 5000);
    if (!started)
        qWarning("the title window's start-up did not run");
    return windows;
}

// The menu item of the title window called `text`.
inline QAction *menuAction(const wg::TitleWindow &title, const QString &text)
{
    for (const char *name : {"gameMenu", "helpMenu"}) {
        const auto *menu = title.findChild<QMenu *>(QLatin1String(name));
        if (!menu)
            qFatal("no menu %s", name);
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    qFatal("no menu item %s", qPrintable(text));
}

// Level n's number in the title window.
inline QLabel *levelNumber(const wg::TitleWindow &title, int n)
{
    auto *number = title.findChild<QLabel *>(QStringLiteral("level%1").arg(n));
    if (!number)
        qFatal("no number for level %d", n);
    return number;
}

// How many level numbers show: none on the title screen, every one in the
// chooser.
inline int levelNumbersShown(const wg::TitleWindow &title)
{
    int shown = 0;
    for (int n = 1; n <= wg::datafiles::LevelCount; ++n)
        shown += levelNumber(title, n)->isVisibleTo(&title) ? 1 : 0;
    return shown;
}

// Where level n's number is, in the title window's coordinates.
inline QRect levelRect(const wg::TitleWindow &title, int n)
{
    const QLabel *number = levelNumber(title, n);
    return QRect(number->mapTo(&title, QPoint(0, 0)), number->size());
}

// Clicks level n's number in the title window, as a player does: at its
// centre, where nothing may cover it.
inline void clickLevel(wg::TitleWindow &title, int n)
{
    QWidget *const number = levelNumber(title, n);
    QCOMPARE(title.childAt(levelRect(title, n).center()), number);
    QTest::mouseClick(number, Qt::LeftButton);
}

} // namespace program_fixture
