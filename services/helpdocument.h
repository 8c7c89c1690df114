#pragma once

// The help file and what the viewer needs from it: topics, their context
// numbers, the keyword index and the keyword filter. Qt Core only, so the
// reader can be fuzzed and tested without a window.
//
// The file format
// ---------------
// The help file is XHTML in UTF-8: well-formed XML with HTML element names in
// lower case. Only the five XML entities (&amp; &lt; &gt; &quot; &apos;) and
// numeric character references (&#1093; &#x43E;) are known; write any other
// character as itself. A "<!DOCTYPE html>" line is allowed.
//
//   <html>
//   <head><title>Win Gruzon — справка</title></head>
//   <body>
//     <p>Opening text: the start of the contents page.</p>
//     <section id="game" data-context="40" data-keywords="ход;стрелки;F12">
//       <h2>Окно игры</h2>
//       <p>... <a href="#keys">Управление</a> ...</p>
//     </section>
//     ...
//   </body>
//   </html>
//
// - The first <title> names the help window.
// - The content of <body> before the first section opens the contents page.
// - Each <section> that is not inside another section is a topic. Its title is
//   the text of the first heading (<h1> to <h6>) in it, else "Раздел N".
//   A section inside a topic is part of that topic's text.
// - id: the name "#id" links in any topic lead to.
// - data-context: the help context number the program asks for (a positive
//   number; the first topic with a number wins).
// - data-keywords: the topic's entries in the search list, separated by ';'.
// - The text of a topic is shown as HTML by Qt's rich text engine: use the
//   elements it knows (p, ul, li, table, b, kbd, a, h1-h6, ...).
//
// A file that is not well-formed is read up to its first fault: the topics
// completed before it are kept, and the fault is reported with where it is.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace wg {

struct HelpTopic {
    QString id;           // may be empty
    int context = 0;      // 0: none
    QString title;        // never empty
    QStringList keywords; // trimmed, none empty, none repeated (case aside)
    QString html;         // the section's content, as HTML
};

// One row of the search list: a keyword and the topic it leads to.
struct HelpIndexEntry {
    QString keyword;
    int topic = -1; // 0 <= topic < topics().size()
};

class HelpDocument {
public:
    // Help files are small; the viewer reads no more than this of one.
    static constexpr qsizetype MaxFileSize = 4 * 1024 * 1024;

    // Never throws: any bytes give a document, possibly with an error.
    static HelpDocument fromXhtml(QByteArrayView data);

    QString title() const { return m_title; }         // empty when missing
    QString introHtml() const { return m_introHtml; } // empty when missing
    const QList<HelpTopic> &topics() const { return m_topics; }

    // The first topic with this context number or id, or -1.
    int topicForContext(int context) const;
    int topicForId(const QString &id) const;
    // Every (keyword, topic) pair, sorted by keyword without regard to case.
    QList<HelpIndexEntry> keywordIndex() const;

    // Where the file stopped being well-formed; the document holds what came
    // before. Line and column count from 1.
    bool hasError() const { return !m_errorString.isEmpty(); }
    QString errorString() const { return m_errorString; }
    qint64 errorLine() const { return m_errorLine; }
    qint64 errorColumn() const { return m_errorColumn; }

private:
    friend class HelpDocumentReader;

    QString m_title;
    QString m_introHtml;
    QList<HelpTopic> m_topics;
    QString m_errorString;
    qint64 m_errorLine = 0;
    qint64 m_errorColumn = 0;
};

// The search list's filter: `typed` (white space folded) occurs in `keyword`,
// without regard to case; an empty `typed` matches every keyword.
bool keywordMatches(const QString &keyword, const QString &typed);

} // namespace wg
