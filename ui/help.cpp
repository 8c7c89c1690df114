#include "help.h"

#include "accessible.h"
#include "datapath.h"
#include "windowplace.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace wg {

// ---------------------------------------------------------------------------
// The requests

namespace {

// Both windows are held by QPointer, which becomes null when the widget is destroyed, so neither
// pointer is left dangling and neither keeps its widget alive.
struct HelpState {
    QString file;
    QPointer<QWidget> owner;
    QPointer<HelpViewer> viewer;
};

HelpState &state()
{
    // Built at the first call, so the setters and the requests can come in any order without
    // depending on static initialisation.
    static HelpState s;
    return s;
}

HelpViewer *viewer()
{
    HelpState &s = state();
    if (!s.viewer) {
        auto *viewer = new HelpViewer;
        s.viewer = viewer;
        // Centred, frame and all, the first time, as the game's windows are;
        // then where it was.
        keepPlace(viewer);
        // No parent, so no owner's window blocks it; it still goes with the owner.
        if (s.owner)
            QObject::connect(s.owner, &QObject::destroyed, viewer, [viewer] { delete viewer; });
    }
    return s.viewer;
}

void present(HelpViewer *viewer)
{
    // The window the request came from: a modal window of the game, else
    // the main window.
    QWidget *asker = QApplication::activeModalWidget();
    if (!asker || !asker->isVisible())
        asker = state().owner;
    const bool overAsker = asker && asker->isVisible();
    // Its owner, too: the window manager or compositor keeps the viewer
    // above it.
    if (overAsker)
        setOwner(viewer, asker);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

// The common path of the four requests. The order matters: `showPage` builds from what reload()
// has just read, and present() comes last, so the window appears with its new page already in it.
template <class Request> void request(Request &&showPage) noexcept
{
    // The program ignores the outcome of every help request, so nothing may
    // leave here: a failure would otherwise be reported as the program's own.
    try {
        HelpViewer *v = viewer();
        v->reload();
        showPage(v);
        present(v);
    } catch (...) {
    }
}

} // namespace

void setHelpFile(const QString &name)
{
    // Only stored here; the name is resolved and the file opened at the next reload().
    state().file = name;
}

QString helpFile()
{
    return state().file;
}

void setHelpOwner(QWidget *mainWindow)
{
    // To be set before the first request: viewer() ties the viewer's life to the owner known when
    // it creates the viewer, and a later change does not renew that tie. present() reads the owner
    // afresh each time.
    state().owner = mainWindow;
}

HelpViewer *helpViewer()
{
    // Never creates the viewer, unlike viewer() above; null again after the viewer went with its
    // owner.
    return state().viewer;
}

void helpContents()
{
    request([](HelpViewer *v) { v->showContents(); });
}

void helpPartialKey()
{
    request([](HelpViewer *v) { v->showSearch(); });
}

void helpOnHelp()
{
    request([](HelpViewer *v) { v->showHelpOnHelp(); });
}

void helpContext(int context)
{
    request([context](HelpViewer *v) { v->showContext(context); });
}

// ---------------------------------------------------------------------------
// The viewer window

namespace {

const char *const HelpOnHelpHtml = R"(
<h2>Как пользоваться справкой</h2>
<p>Справка открывается в этом окне. Слева две вкладки, справа сам текст.</p>
<h3>Содержание</h3>
<p>На вкладке «Содержание» перечислены все разделы справки. Щёлкните по
названию раздела, чтобы прочитать его. Подчёркнутые слова в тексте —
ссылки на другие разделы.</p>
<h3>Поиск</h3>
<p>На вкладке «Поиск» собраны ключевые слова. Начните печатать слово в поле
над списком: в списке останутся только слова, в которых есть набранные буквы.
Если таких слов нет, под полем так и написано.
Дважды щёлкните по слову (или выберите его стрелками и нажмите Enter), чтобы
открыть раздел, где о нём рассказано.</p>
<h3>Клавиша F1</h3>
<p>В окнах игры клавиша F1 сразу открывает раздел об этом окне.</p>
<h3>Как закрыть справку</h3>
<p>Нажмите Esc или закройте окно обычной кнопкой в его заголовке.
Игра всё это время продолжается: справка ей не мешает.</p>
)";

} // namespace

// A dialog for the window system, with a window's buttons: Qt names an X11
// window's owner (WM_TRANSIENT_FOR) only for a dialog, and a tiling window
// manager floats a dialog above its owner where it would tile a window.
HelpViewer::HelpViewer(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Справка"));
    resize(720, 480);
    // For a screen reader a window of its own, as the program it stands for.
    setAccessibleRole("wg::HelpViewer", QAccessible::Window);
    // The game's modal windows never block it; until it shows again, the
    // window the help was asked from stays its owner for the window system.
    followModalWindows(this);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAccessibleName(QStringLiteral("Содержание и поиск"));
    m_contentsList = new QListWidget;
    m_contentsList->setObjectName(QStringLiteral("contentsList"));
    m_contentsList->setAccessibleName(QStringLiteral("Разделы справки"));
    m_tabs->addTab(m_contentsList, QStringLiteral("Содержание"));

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    auto *prompt = new QLabel(QStringLiteral("Введите начало или часть слова:"));
    prompt->setWordWrap(true);
    m_searchEdit = new QLineEdit;
    m_searchEdit->setObjectName(QStringLiteral("searchField"));
    // Its clear button from the first text typed, the first moment it shows:
    // its picture is looked up in the icon theme, which cost the viewer's
    // first showing 5 ms of CPU.
    connect(m_searchEdit, &QLineEdit::textChanged, m_searchEdit, [this](const QString &text) {
        if (!text.isEmpty())
            m_searchEdit->setClearButtonEnabled(true);
    });
    prompt->setBuddy(m_searchEdit);
    m_keywordList = new QListWidget;
    m_keywordList->setObjectName(QStringLiteral("keywordList"));
    m_keywordList->setAccessibleName(QStringLiteral("Ключевые слова"));
    // An entry too long for the list shows whole in its tooltip.
    m_keywordList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_noMatch = new QLabel(QStringLiteral("Нет слов, в которых есть набранные буквы. Наберите "
                                          "меньше букв или откройте вкладку «Содержание»."));
    m_noMatch->setObjectName(QStringLiteral("noMatch"));
    m_noMatch->setWordWrap(true);
    m_noMatch->hide();
    searchLayout->addWidget(prompt);
    searchLayout->addWidget(m_searchEdit);
    searchLayout->addWidget(m_noMatch);
    searchLayout->addWidget(m_keywordList);
    m_tabs->addTab(searchPage, QStringLiteral("Поиск"));

    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a3d00; padding: "
                                           "6px; border: 1px solid #d9b44a; }"));
    m_notice->hide();

    m_page = new QTextBrowser;
    m_page->setObjectName(QStringLiteral("page"));
    m_page->setAccessibleName(QStringLiteral("Текст справки"));
    m_page->setOpenLinks(false);
    m_page->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { color: #1d5e20; } h2 { color: #1d5e20; } h3 { color: #7a3b00; }"
                       "kbd { font-weight: bold; }"));

    auto *pagePane = new QWidget;
    auto *pageLayout = new QVBoxLayout(pagePane);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(m_notice);
    pageLayout->addWidget(m_page);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(pagePane);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 500});

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &HelpViewer::filterKeywords);
    connect(m_searchEdit, &QLineEdit::returnPressed, this, &HelpViewer::openSearchResult);
    connect(m_keywordList, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    connect(m_contentsList, &QListWidget::itemActivated, this, &HelpViewer::openItem);
    connect(m_contentsList, &QListWidget::itemClicked, this, &HelpViewer::openItem);
    connect(m_page, &QTextBrowser::anchorClicked, this, &HelpViewer::openLink);
}

bool HelpViewer::reload()
{
    // Everything from the previous read is dropped first, so a failure below cannot leave old
    // topics or an old message behind.
    m_document = HelpDocument();
    m_loaded = false;
    m_error.clear();
    m_fileWarning.clear();
    const QString name = helpFile();
    QFile file(resolveDataPath(name));
    if (name.isEmpty()) {
        m_error = QStringLiteral("Файл справки не задан.");
    } else if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Не удалось открыть файл справки «%1» (%2).")
                      .arg(name, file.errorString());
    } else {
        // Reads no more than MaxFileSize bytes. An empty result is a read failure only if the file
        // reports an error; an empty file goes on to the parser.
        const QByteArray bytes = file.read(HelpDocument::MaxFileSize);
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
            m_error = QStringLiteral("Не удалось прочитать файл справки «%1» (%2).")
                          .arg(name, file.errorString());
        } else {
            m_document = HelpDocument::fromXhtml(bytes);
            // Topics decide, not the absence of errors: a damaged file with at least one topic
            // counts as loaded and sets m_fileWarning, while one with none sets m_error.
            m_loaded = !m_document.topics().isEmpty();
            const QString fault =
                m_document.hasError()
                    ? QStringLiteral("Файл справки «%1» повреждён (строка %2, позиция %3).")
                          .arg(name)
                          .arg(m_document.errorLine())
                          .arg(m_document.errorColumn())
                    : QString();
            if (!m_loaded)
                m_error =
                    fault.isEmpty()
                        ? QStringLiteral("В файле справки «%1» нет ни одного раздела.").arg(name)
                        : fault + QStringLiteral(" Целых разделов в нём нет.");
            else if (!fault.isEmpty())
                m_fileWarning = fault + QStringLiteral(" Показаны разделы до этого места.");
        }
    }
    setWindowTitle(m_loaded && !m_document.title().isEmpty() ? m_document.title()
                                                             : QStringLiteral("Справка"));
    // Done after a failure too, which empties both lists along with the document.
    fillLists();
    return m_loaded;
}

void HelpViewer::fillLists()
{
    m_contentsList->clear();
    const QList<HelpTopic> &topics = m_document.topics();
    for (int t = 0; t < topics.size(); ++t) {
        auto *item = new QListWidgetItem(topics[t].title, m_contentsList);
        // Each row carries its topic index, which openItem() reads back, so opening does not
        // depend on the row's position or text.
        item->setData(Qt::UserRole, t);
    }
    m_keywordList->clear();
    const QList<HelpIndexEntry> entries = m_document.keywordIndex();
    // Compares neighbours, so repeats are recognised where they stand side by side. For "Door",
    // "door", "Key" the first two rows get their topic titles and the third shows the keyword
    // alone. The range test answers false for index -1 and for the one past the end.
    const auto sameKeyword = [&entries](qsizetype a, qsizetype b) {
        return b >= 0 && b < entries.size() &&
               entries[a].keyword.compare(entries[b].keyword, Qt::CaseInsensitive) == 0;
    };
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HelpIndexEntry &entry = entries[i];
        // A keyword found in several topics names the topic on each of its rows.
        const QString text =
            sameKeyword(i, i - 1) || sameKeyword(i, i + 1)
                ? QStringLiteral("%1 — %2").arg(entry.keyword, topics[entry.topic].title)
                : entry.keyword;
        auto *item = new QListWidgetItem(text, m_keywordList);
        item->setToolTip(text); // whole, where the list is too narrow for it
        item->setData(Qt::UserRole, entry.topic);
        // The bare keyword is kept apart because the row's text may have a topic title added, and
        // the filter must not match on that title.
        item->setData(Qt::UserRole + 1, entry.keyword);
    }
    // The new rows start visible, so text still standing in the search field is applied to them
    // again.
    filterKeywords(m_searchEdit->text());
    fitKeywordList();
}

void HelpViewer::fitKeywordList()
{
    // Wide enough for the longest entry, up to half the window: the page
    // keeps the rest.
    const int entries = m_keywordList->sizeHintForColumn(0) + 2 * m_keywordList->frameWidth() +
                        m_keywordList->verticalScrollBar()->sizeHint().width();
    const QMargins page = m_keywordList->parentWidget()->layout()->contentsMargins();
    // The list's own need plus the margins and frame around it. If that comes to 310 in a viewer
    // 720 wide, the minimum is 310; if it comes to 510, it is cut to 360. Worked out at each
    // reload, not when the window is resized.
    const int wanted = entries + page.left() + page.right() +
                       2 * m_tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_tabs->setMinimumWidth(std::min(wanted, width() / 2));
}

void HelpViewer::filterKeywords(const QString &typed)
{
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < m_keywordList->count(); ++i) {
        QListWidgetItem *item = m_keywordList->item(i);
        const bool match = keywordMatches(item->data(Qt::UserRole + 1).toString(), typed);
        item->setHidden(!match);
        if (match && !first)
            first = item;
    }
    m_keywordList->setCurrentItem(first);
    m_noMatch->setVisible(!first && !typed.trimmed().isEmpty());
}

void HelpViewer::openSearchResult()
{
    // Enter in the search field: the chosen row, else the first one shown.
    QListWidgetItem *item = m_keywordList->currentItem();
    // Runs only while there is no visible candidate, so a visible current row is kept. If every
    // row is hidden the loop ends on a hidden one, which the test after it turns away; an empty
    // list leaves null.
    for (int i = 0; i < m_keywordList->count() && (!item || item->isHidden()); ++i)
        item = m_keywordList->item(i);
    if (item && !item->isHidden())
        openItem(item);
}

void HelpViewer::setNotice(const QString &text)
{
    // The file warning is put in front of each notice, so it stays over the page from topic to
    // topic until the next reload(). Empty parts are removed, and with neither part the label is
    // hidden and leaves its room to the page.
    QStringList lines({m_fileWarning, text});
    lines.removeAll(QString());
    const QString shown = lines.join(QLatin1Char('\n'));
    m_notice->setText(shown);
    m_notice->setVisible(!shown.isEmpty());
}

void HelpViewer::showContents(const QString &notice)
{
    showContentsTab(-1);
    // Without topics the reason takes the place of the contents, and `notice` is dropped, since it
    // would speak of contents that are not shown.
    if (!m_loaded) {
        setNotice(QString());
        m_page->setHtml(QStringLiteral("<h2>Справка недоступна</h2><p>%1</p>"
                                       "<p>Игра от этого не страдает: закройте это окно и играйте "
                                       "дальше.</p>")
                            .arg(m_error.toHtmlEscaped()));
        return;
    }
    setNotice(notice);
    QString html = m_document.introHtml();
    if (html.isEmpty() && !m_document.title().isEmpty())
        html = QStringLiteral("<h1>%1</h1>").arg(m_document.title().toHtmlEscaped());
    html += QStringLiteral("<h2>Содержание</h2><ul>");
    const QList<HelpTopic> &topics = m_document.topics();
    // The index in the link, such as "#topic:3", is what openLink() takes apart again. The title
    // is filled in last, so a percent sign in it is not taken for a placeholder.
    for (int t = 0; t < topics.size(); ++t)
        html += QStringLiteral("<li><a href=\"#topic:%1\">%2</a></li>")
                    .arg(t)
                    .arg(topics[t].title.toHtmlEscaped());
    html += QStringLiteral("</ul>");
    m_page->setHtml(html);
}

void HelpViewer::showSearch()
{
    showContents();
    // Has to follow showContents(), which selects the contents tab and gives its list the focus.
    m_tabs->setCurrentIndex(1);
    m_searchEdit->clear();
    m_searchEdit->setFocus();
}

void HelpViewer::showHelpOnHelp()
{
    showContentsTab(-1);
    setNotice(QString());
    m_page->setHtml(QString::fromUtf8(HelpOnHelpHtml));
}

void HelpViewer::showContext(int context)
{
    const int topic = m_document.topicForContext(context);
    // A context that is not found and a file that is not loaded both fall through to
    // showContents(), which shows the notice in the first case and m_error in the second.
    if (m_loaded && topic >= 0) {
        showTopic(topic);
        // After showTopic(), which has marked the row; an index of 0 or more leaves that mark and
        // only brings the tab and the focus.
        showContentsTab(topic);
        return;
    }
    showContents(
        QStringLiteral("Раздела справки с номером %1 нет; показано содержание.").arg(context));
}

void HelpViewer::showTopic(int topic)
{
    // An index outside the document leaves the page as it is, which covers links that lead to no
    // topic.
    if (topic < 0 || topic >= m_document.topics().size())
        return;
    setNotice(QString());
    m_page->setHtml(m_document.topics()[topic].html +
                    QStringLiteral("<hr/><p><a href=\"#contents\">К содержанию</a></p>"));
    // Setting the current row emits neither itemClicked nor itemActivated, so this does not come
    // back through openItem().
    for (int i = 0; i < m_contentsList->count(); ++i)
        if (m_contentsList->item(i)->data(Qt::UserRole).toInt() == topic)
            m_contentsList->setCurrentRow(i);
}

void HelpViewer::showContentsTab(int topic)
{
    m_tabs->setCurrentIndex(0);
    if (topic < 0)
        m_contentsList->setCurrentRow(-1);
    // The keyboard walks the topics from the one shown.
    m_contentsList->setFocus();
}

void HelpViewer::openItem(QListWidgetItem *item)
{
    if (item)
        showTopic(item->data(Qt::UserRole).toInt());
}

void HelpViewer::openLink(const QUrl &url)
{
    // Only links inside the help are followed; the page never leaves the file.
    if (!url.path().isEmpty() || !url.scheme().isEmpty())
        return;
    // Of the links let through, "#contents" leads to the contents page, "#topic:12" to index 12
    // (the six characters of "topic:" are cut off), and anything else is looked up as a topic id
    // of the help file.
    const QString fragment = url.fragment();
    if (fragment == u"contents")
        showContents();
    else if (fragment.startsWith(u"topic:"))
        showTopic(fragment.mid(6).toInt());
    else
        showTopic(m_document.topicForId(fragment));
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // A plain QWidget does not close on Esc as a QDialog does, whatever its window flags.
        // Closing only hides the viewer, so the next request finds the same window.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace wg
