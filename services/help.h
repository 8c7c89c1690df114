#pragma once

// The game's help: an HTML document of topics, shown in a small viewer
// window of our own that belongs to the main window.
//
// The help file is plain HTML (UTF-8). Each top-level <section> is a topic;
// it may carry a context number and keywords for the search list:
//
//   <section id="game" data-context="40" data-keywords="ход;стрелки;F12">
//     <h2>Игра</h2> ...
//   </section>
//
// The text of <body> before the first section opens the contents page.
// Links between topics are "#id" links to a section's id.

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;

namespace wg {

struct HelpTopic {
    QString id;           // the section's id attribute, may be empty
    int context = 0;      // data-context; 0 when absent or not a positive number
    QString title;        // text of the first heading in the topic, or "Раздел N"
    QStringList keywords; // data-keywords split at ';', trimmed, no empty or repeated ones
    QString html;         // the section's inner HTML
};

// One row of the search list: a keyword and the topic it leads to.
struct HelpIndexEntry {
    QString keyword;
    int topic = -1; // index into HelpDocument::topics
};

struct HelpDocument {
    QString title; // <title>, empty when missing
    QString intro; // HTML of <body> before the first section
    QList<HelpTopic> topics;

    // The first topic with this context number, or -1.
    int topicForContext(int context) const;
    // The first topic with this id, or -1.
    int topicForId(const QString &id) const;
    // Every (keyword, topic) pair, sorted by keyword without regard to case.
    QList<HelpIndexEntry> index() const;
};

// Never throws: any byte sequence gives a document (malformed tags end the
// scan, a section without its end tag runs to the end of the text).
HelpDocument parseHelpDocument(QByteArrayView html);

// The search list's filter: `typed` (trimmed) occurs in `keyword`, without
// regard to case; an empty `typed` matches every keyword.
bool keywordMatches(const QString &keyword, const QString &typed);

// The help file as the program names it (".\Help\Gruzbox.hlp"); it is
// resolved with resolveDataPath and read afresh at each request.
void setHelpFile(const QString &name);
QString helpFile();

// The window the viewer belongs to (the main window). The viewer is created on
// the first request; while a modal window is open it is raised above that
// window instead, so that it still takes input.
void setHelpOwner(QWidget *mainWindow);

// The four requests. None throws; a missing or unreadable help file is shown
// inside the viewer.
void helpContents();           // the contents page
void helpPartialKey();         // the search list, no keyword typed
void helpOnHelp();             // how to use this viewer (built into the program)
void helpContext(int context); // the topic with this context, else contents and a notice

class HelpWindow;
// The viewer, once a request has created it; nullptr before.
HelpWindow *helpWindow();

class HelpWindow : public QWidget {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void showContents(const QString &notice = QString());
    void showSearch();
    void showHelpOnHelp();
    void showContext(int context);

    // Reads the help file again; false (and a notice on the page) when it
    // cannot be read.
    bool reload();

    // What the window shows, for tests and for the window itself.
    const HelpDocument &document() const { return m_doc; }
    bool fileLoaded() const { return m_loaded; }
    int shownTopic() const { return m_shownTopic; } // -1: contents, help page or error
    QString noticeText() const;                     // empty when no notice shows
    QString pageText() const;                       // the page as plain text
    bool searchShown() const;
    QString searchText() const;
    void setSearchText(const QString &text);
    QStringList visibleKeywords() const; // rows of the search list not filtered out
    void openKeywordRow(int visibleRow); // as a double click on that visible row

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTopic(int topic);
    void setNotice(const QString &text);
    void setPage(const QString &html);
    void fillLists();
    void filterKeywords(const QString &typed);
    void openAnchor(const QUrl &url);
    void openItem(QListWidgetItem *item);

    HelpDocument m_doc;
    bool m_loaded = false;
    QString m_error; // why the file could not be read
    int m_shownTopic = -1;

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_contentsList = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QListWidget *m_keywordList = nullptr;
    QLabel *m_notice = nullptr;
    QTextBrowser *m_page = nullptr;
};

} // namespace wg
