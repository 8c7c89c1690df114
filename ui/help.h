#pragma once

// The game's help: the help file (see helpdocument.h for its format) shown in
// a viewer window of our own that behaves as a separate program: the game's
// modal windows (a level, the options, the about box) never block it.

#include "helpdocument.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;
class QUrl;

namespace wg {

class HelpViewer;

// The help file as the program names it (datafiles::helpFile()); it is
// resolved with resolveDataPath and read afresh at each request.
void setHelpFile(const QString &name);
QString helpFile();

// The main window: the viewer first opens over it and is destroyed with it.
// The viewer is never its child, so nothing that blocks the main window
// blocks the viewer.
void setHelpOwner(QWidget *mainWindow);

// The four requests. None throws; a missing or unreadable help file is shown
// inside the viewer.
void helpContents();           // the contents page
void helpPartialKey();         // the search list, no keyword typed
void helpOnHelp();             // how to use this viewer (built into the program)
void helpContext(int context); // the topic with this context, else contents and a notice

// The viewer, once a request has created it; nullptr before.
HelpViewer *helpViewer();

// Its controls by object name: "tabs" (the contents, then the search),
// "contentsList", "searchField", "noMatch" (shown while the typed text is in
// no keyword), "keywordList", "notice" over the page and "page". Opening a
// topic marks its row in the contents list.
class HelpViewer : public QWidget {
    Q_OBJECT

public:
    // A window without a parent. It carries the application's icon and takes
    // input while any modal window is open.
    explicit HelpViewer(QWidget *parent = nullptr);

    void showContents(const QString &notice = QString());
    void showSearch();
    void showHelpOnHelp();
    void showContext(int context);

    // Reads the help file again; false (and the reason on the page) when it
    // cannot be read or holds no topic.
    bool reload();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTopic(int topic);
    // A page asked for by the game (not by the search list) shows beside the
    // contents, with `topic` marked there; -1: no topic marked.
    void showContentsTab(int topic);
    void setNotice(const QString &text);
    void fillLists();
    void fitKeywordList();
    void filterKeywords(const QString &typed);
    void openSearchResult();
    void openLink(const QUrl &url);
    void openItem(QListWidgetItem *item);

    HelpDocument m_document;
    bool m_loaded = false;
    QString m_error;       // why no topic can be shown
    QString m_fileWarning; // the file is damaged but some topics were read

    QTabWidget *m_tabs = nullptr;
    QListWidget *m_contentsList = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QListWidget *m_keywordList = nullptr;
    QLabel *m_noMatch = nullptr;
    QLabel *m_notice = nullptr;
    QTextBrowser *m_page = nullptr;
};

} // namespace wg
