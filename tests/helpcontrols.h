#pragma once

// The help viewer's controls, found by their object names, read as the
// player sees them and driven as the player uses them.

#include "help.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>
#include <QtTest>

namespace help_controls {

template <class Control> Control *control(const wg::HelpViewer &viewer, const char *name)
{
    auto *found = viewer.findChild<Control *>(QLatin1String(name));
    if (!found)
        qFatal("the help viewer has no control %s", name);
    return found;
}

inline QString pageText(const wg::HelpViewer &viewer)
{
    return control<QTextBrowser>(viewer, "page")->toPlainText();
}

// Empty when no notice shows.
inline QString noticeText(const wg::HelpViewer &viewer)
{
    const auto *notice = control<QLabel>(viewer, "notice");
    return notice->isVisibleTo(&viewer) ? notice->text() : QString();
}

inline QLineEdit *searchField(const wg::HelpViewer &viewer)
{
    return control<QLineEdit>(viewer, "searchField");
}

// The search tab is the one in front.
inline bool searchShown(const wg::HelpViewer &viewer)
{
    return searchField(viewer)->isVisibleTo(&viewer);
}

// The topics the contents list offers, in its order.
inline QStringList contentsEntries(const wg::HelpViewer &viewer)
{
    const auto *list = control<QListWidget>(viewer, "contentsList");
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The rows of the search list that the typed text leaves.
inline QStringList visibleKeywords(const wg::HelpViewer &viewer)
{
    const auto *list = control<QListWidget>(viewer, "keywordList");
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isHidden())
            out << list->item(i)->text();
    }
    return out;
}

// The topic on the page, by its row in the contents list; -1 for any other
// page (the contents, the help on help, a report). A topic's page ends with
// the way back to the contents and starts with its title, and opening it
// marks its row: -2 when the page and the marked row disagree.
inline int shownTopic(const wg::HelpViewer &viewer)
{
    const QString page = pageText(viewer).trimmed();
    if (!page.endsWith(QStringLiteral("К содержанию")))
        return -1;
    const int row = control<QListWidget>(viewer, "contentsList")->currentRow();
    const QString title = contentsEntries(viewer).value(row);
    return !title.isEmpty() && page.section(QLatin1Char('\n'), 0, 0) == title ? row : -2;
}

// Types `text` in place of what the search field holds: Ctrl+A, then one
// key a character.
inline void typeSearch(const wg::HelpViewer &viewer, const QString &text)
{
    QLineEdit *field = searchField(viewer);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Double-clicks the row of the search list that reads `entry`.
inline void doubleClickKeyword(const wg::HelpViewer &viewer, const QString &entry)
{
    auto *list = control<QListWidget>(viewer, "keywordList");
    const QList<QListWidgetItem *> rows = list->findItems(entry, Qt::MatchExactly);
    QVERIFY2(rows.size() == 1 && !rows.first()->isHidden(), qPrintable(entry));
    const QPoint at = list->visualItemRect(rows.first()).center();
    // What the window system delivers for a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace help_controls
