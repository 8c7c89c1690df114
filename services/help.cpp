/*
 * Parses an HTML help file into topics and shows them in a viewer window. The request functions
 * share one state: the file name, the owner widget and the window, which is made at the first
 * request. A request finds or reparents the window, has the file read again, picks a page and then
 * brings the window to the front. Parsing rests on a small tag scanner: outermost sections become
 * topics, and the text before the first one becomes the introduction. List rows and contents links
 * refer to topics by position in the parsed document, so a reload must refill the lists.
 */
#include "help.h"

#include "datapath.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace wg {

// ---------------------------------------------------------------------------
// The document

namespace {

// Help files are small; anything beyond this is not ours and is cut.
constexpr qsizetype MaxHelpBytes = 4 * 1024 * 1024;

// The offsets index the string that was scanned, so a tag means something only together with that
// string. A start still at -1 tells the caller that no further tag was found.
struct Tag {
    qsizetype start = -1; // index of '<'
    qsizetype end = -1;   // index just past '>'
    QString name;         // lower case, without '/'
    bool closing = false;
    QString attributes; // raw text between the name and '>'
};

// Makes one pass from left to right and never looks at its own output again, so "&amp;lt;" becomes
// "&lt;" and not "<". References it does not know stay as written.
QString decodeEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text[i];
        const qsizetype semi = ch == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
        // The longest useful references, "&#x10FFFF;" and "&#1114111;", have their semicolon 9
        // characters after the ampersand. A semicolon farther off than 10 belongs to ordinary
        // text, and the ampersand is copied.
        if (semi < 0 || semi - i > 10) {
            out += ch;
            ++i;
            continue;
        }
        const QString name = text.mid(i + 1, semi - i - 1);
        QString repl;
        if (name == u"amp")
            repl = QStringLiteral("&");
        else if (name == u"lt")
            repl = QStringLiteral("<");
        else if (name == u"gt")
            repl = QStringLiteral(">");
        else if (name == u"quot")
            repl = QStringLiteral("\"");
        else if (name == u"apos")
            repl = QStringLiteral("'");
        else if (name == u"nbsp")
            repl = QString(QChar(0xA0));
        else if (name.startsWith(QLatin1Char('#')) && name.size() > 1) {
            bool ok = false;
            const uint code = name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X')
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok, 10);
            // Zero, numbers beyond Unicode and surrogate halves are no characters; repl then stays
            // null and the reference is kept as text.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
                const char32_t c = code;
                // A code above 0xFFFF becomes two QChars, which a plain QChar(code) could not
                // hold.
                repl = QString::fromUcs4(&c, 1);
            }
        }
        // Only the ampersand is copied here, not the text up to the semicolon, because a valid
        // reference may begin in between: "&x&lt;" gives "&x<".
        if (repl.isNull()) {
            out += ch;
            ++i;
            continue;
        }
        out += repl;
        i = semi + 1;
    }
    return out;
}

// Text with tags removed, entities decoded and white space folded.
QString plainText(const QString &html)
{
    QString out;
    bool inTag = false;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar ch = html[i];
        if (inTag) {
            if (ch == QLatin1Char('>'))
                inTag = false;
        } else if (ch == QLatin1Char('<') && i + 1 < html.size() &&
                   (html[i + 1].isLetter() || html[i + 1] == QLatin1Char('/') ||
                    html[i + 1] == QLatin1Char('!'))) {
            inTag = true; // a '<' that starts no tag is text
        } else {
            out += ch;
        }
    }
    // Entities are decoded only after the tags are gone; the other way round, "&lt;b&gt;" would
    // turn into a tag and vanish instead of reading as text. simplified() then folds decoded
    // no-break spaces too.
    return decodeEntities(out).simplified();
}

// The tag that starts at or after `from`, or one with start == -1 when there
// is none. Comments and declarations are skipped.
Tag nextTag(const QString &text, qsizetype from)
{
    Tag tag;
    qsizetype i = from;
    while (true) {
        i = text.indexOf(QLatin1Char('<'), i);
        if (i < 0)
            return tag;
        // A comment is jumped over whole, so tags written inside it do not count. One that is
        // never closed ends the scan.
        if (QStringView(text).mid(i).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(QStringLiteral("-->"), i + 4);
            if (close < 0)
                return tag;
            i = close + 3;
            continue;
        }
        qsizetype j = i + 1;
        bool closing = false;
        if (j < text.size() && text[j] == QLatin1Char('/')) {
            closing = true;
            ++j;
        }
        const qsizetype nameStart = j;
        while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('-')))
            ++j;
        if (j == nameStart) { // "<" not starting a tag, or a declaration: skip it
            // A declaration is passed over up to its '>', but a stray '<' moves the scan by one
            // character only, so in "a < <b>" the b tag is still found.
            const qsizetype gt = text.indexOf(QLatin1Char('>'), i + 1);
            if (text.size() > i + 1 && text[i + 1] == QLatin1Char('!') && gt >= 0)
                i = gt + 1;
            else
                i = i + 1;
            continue;
        }
        // Find the '>' that ends the tag, skipping quoted attribute values.
        qsizetype k = j;
        // Null means outside quotes. Inside them only the same mark closes, so neither a '>' nor
        // the other kind of quote in a value ends the tag early.
        QChar quote;
        while (k < text.size()) {
            const QChar ch = text[k];
            if (!quote.isNull()) {
                if (ch == quote)
                    quote = QChar();
            } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
                quote = ch;
            } else if (ch == QLatin1Char('>')) {
                break;
            }
            ++k;
        }
        if (k >= text.size())
            return tag; // unterminated tag: the scan ends here
        // The result is filled in only here, once the end is known, so the earlier returns hand
        // back start == -1.
        tag.start = i;
        tag.end = k + 1;
        tag.name = text.mid(nameStart, j - nameStart).toLower();
        tag.closing = closing;
        tag.attributes = text.mid(j, k - j);
        return tag;
    }
}

// The value of attribute `name` (lower case) in a tag's raw attribute text,
// entities decoded; a null string when absent.
QString attribute(const QString &attrs, QStringView name)
{
    // Reads name and value pairs in order and returns the first whose name matches. Names are
    // lowered before the comparison, which is why `name` must be lower case.
    qsizetype i = 0;
    const qsizetype n = attrs.size();
    while (i < n) {
        while (i < n && (attrs[i].isSpace() || attrs[i] == QLatin1Char('/')))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !attrs[i].isSpace() && attrs[i] != QLatin1Char('=') &&
               attrs[i] != QLatin1Char('/'))
            ++i;
        // The scan stands on a '=' without a name, or at the end. Without this step it would stay
        // on the '=' for ever.
        if (i == nameStart) {
            ++i;
            continue;
        }
        const QString attrName = attrs.mid(nameStart, i - nameStart).toLower();
        while (i < n && attrs[i].isSpace())
            ++i;
        QString value = QStringLiteral("");
        if (i < n && attrs[i] == QLatin1Char('=')) {
            ++i;
            while (i < n && attrs[i].isSpace())
                ++i;
            if (i < n && (attrs[i] == QLatin1Char('"') || attrs[i] == QLatin1Char('\''))) {
                const QChar quote = attrs[i];
                const qsizetype close = attrs.indexOf(quote, i + 1);
                // A value whose closing quote is missing runs to the end of the text; i then lies
                // past n and the loop ends.
                const qsizetype stop = close < 0 ? n : close;
                value = attrs.mid(i + 1, stop - i - 1);
                i = stop + 1;
            } else {
                // An unquoted value ends at white space only, so a slash belongs to it: a/b is
                // read whole.
                const qsizetype valueStart = i;
                while (i < n && !attrs[i].isSpace())
                    ++i;
                value = attrs.mid(valueStart, i - valueStart);
            }
        }
        // Compared only after the whole value has been consumed, so text inside another
        // attribute's value is never taken for a name.
        if (attrName == name)
            return decodeEntities(value);
    }
    return QString();
}

// Finds the first opening h1 to h6 and returns its text without markup, or a null string when
// there is none; makeTopic() then supplies a title of its own.
QString firstHeading(const QString &html)
{
    qsizetype from = 0;
    while (true) {
        const Tag tag = nextTag(html, from);
        if (tag.start < 0)
            return QString();
        from = tag.end;
        // The name must be exactly 'h' and a digit from 1 to 6; "hr" also has two letters but
        // fails the digit test.
        if (tag.closing || tag.name.size() != 2 || tag.name[0] != QLatin1Char('h') ||
            tag.name[1] < QLatin1Char('1') || tag.name[1] > QLatin1Char('6'))
            continue;
        // The end tag must be of the same level. When it is missing, the length -1 takes
        // everything to the end of the body.
        const qsizetype close =
            html.indexOf(QStringLiteral("</") + tag.name, tag.end, Qt::CaseInsensitive);
        return plainText(html.mid(tag.end, close < 0 ? -1 : close - tag.end));
    }
}

// Builds a topic from its section's open tag and inner HTML. `number` counts from 1 and serves
// only for the title of a topic without a heading.
HelpTopic makeTopic(const Tag &open, const QString &body, qsizetype number)
{
    HelpTopic topic;
    topic.id = attribute(open.attributes, u"id").trimmed();
    bool ok = false;
    const int context = attribute(open.attributes, u"data-context").trimmed().toInt(&ok);
    // 0 stands for "no context number". A missing, malformed, zero or negative value ends up
    // there, and topicForContext() never matches it.
    topic.context = ok && context > 0 ? context : 0;
    const QStringList words = attribute(open.attributes, u"data-keywords").split(QLatin1Char(';'));
    for (const QString &w : words) {
        const QString word = w.simplified();
        // Drops empty pieces and repeats that differ only in case: "Box; box ;" yields the single
        // keyword "Box", in its first spelling.
        if (!word.isEmpty() && !topic.keywords.contains(word, Qt::CaseInsensitive))
            topic.keywords << word;
    }
    topic.html = body;
    topic.title = firstHeading(body);
    if (topic.title.isEmpty())
        topic.title = QStringLiteral("Раздел %1").arg(number);
    return topic;
}

} // namespace

// Returns a position in `topics`, or -1. When two topics carry the same number, the first in the
// file wins.
int HelpDocument::topicForContext(int context) const
{
    if (context <= 0)
        return -1;
    for (int i = 0; i < topics.size(); ++i)
        if (topics[i].context == context)
            return i;
    return -1;
}

// The comparison is case-sensitive and the first match wins. An empty id is refused because topics
// without an id store an empty one and would match it.
int HelpDocument::topicForId(const QString &id) const
{
    if (id.isEmpty())
        return -1;
    for (int i = 0; i < topics.size(); ++i)
        if (topics[i].id == id)
            return i;
    return -1;
}

// Gives one entry for each pair of keyword and topic, so a keyword used by three topics appears
// three times. Sorting without regard to case puts such entries side by side, which fillLists()
// relies on.
QList<HelpIndexEntry> HelpDocument::index() const
{
    QList<HelpIndexEntry> entries;
    for (int t = 0; t < topics.size(); ++t)
        for (const QString &k : topics[t].keywords)
            entries.append({k, t});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HelpIndexEntry &a, const HelpIndexEntry &b) {
                         const int c = a.keyword.compare(b.keyword, Qt::CaseInsensitive);
                         // Spellings that differ only in case fall back to the exact comparison,
                         // for a fixed order. Entries equal even then keep the order of their
                         // topics, since the sort is stable.
                         return c != 0 ? c < 0 : a.keyword < b.keyword;
                     });
    return entries;
}

// Walks the tags once, counting how deep sections are nested. Only an outermost section makes a
// topic; inner ones stay part of its HTML. For a section holding another, depth runs 1, 2, 1, 0,
// and the one topic is added at 0. Missing head, body or end tags are tolerated.
HelpDocument parseHelpDocument(QByteArrayView html)
{
    HelpDocument doc;
    const QString text = QString::fromUtf8(html.first(std::min(html.size(), MaxHelpBytes)));

    // The introduction is the text from bodyStart to introEnd. introEnd is -1 until the first
    // section or the end of the body fixes it; after that neither bound moves.
    qsizetype bodyStart = 0;
    bool sawBody = false;
    qsizetype introEnd = -1;
    qsizetype sectionStart = -1; // just past the open tag of the current topic
    Tag sectionTag;
    int depth = 0;
    qsizetype from = 0;
    while (true) {
        const Tag tag = nextTag(text, from);
        if (tag.start < 0)
            break;
        from = tag.end;
        if (tag.name == u"title" && !tag.closing && doc.title.isEmpty() && depth == 0) {
            const qsizetype close =
                text.indexOf(QStringLiteral("</title"), tag.end, Qt::CaseInsensitive);
            doc.title = plainText(text.mid(tag.end, close < 0 ? -1 : close - tag.end));
            // The scan resumes at the end tag itself, not behind it: markup inside the title is
            // skipped, while the end tag is still seen below, where it can move bodyStart.
            if (close >= 0)
                from = close;
        } else if ((tag.name == u"head" || tag.name == u"title") && tag.closing && depth == 0 &&
                   introEnd < 0 && !sawBody) {
            bodyStart = tag.end; // without <body>, the contents text starts after the head
        } else if (tag.name == u"body" && !tag.closing && depth == 0 && introEnd < 0) {
            bodyStart = tag.end;
            sawBody = true;
        } else if (tag.name == u"body" && tag.closing && depth == 0) {
            if (introEnd < 0)
                introEnd = tag.start;
        } else if (tag.name == u"section" && !tag.closing) {
            if (depth == 0) {
                if (introEnd < 0)
                    introEnd = tag.start;
                // The open tag is kept because its id, context and keywords are needed only when
                // the section closes.
                sectionTag = tag;
                sectionStart = tag.end;
            }
            ++depth;
        } else if (tag.name == u"section" && tag.closing && depth > 0) {
            // Back at depth 0 the outermost section is complete. Its body stops before its own end
            // tag, and the first topic gets number 1.
            if (--depth == 0) {
                doc.topics.append(makeTopic(sectionTag,
                                            text.mid(sectionStart, tag.start - sectionStart),
                                            doc.topics.size() + 1));
                sectionStart = -1;
            }
        }
    }
    if (depth > 0 && sectionStart >= 0) {
        // A section left open runs to </body> or to the end of the text.
        qsizetype stop = text.lastIndexOf(QStringLiteral("</body"), -1, Qt::CaseInsensitive);
        // Covers both a missing body end tag, where stop is -1, and one that stands before the
        // section; either would give a negative length.
        if (stop < sectionStart)
            stop = text.size();
        doc.topics.append(makeTopic(sectionTag, text.mid(sectionStart, stop - sectionStart),
                                    doc.topics.size() + 1));
    }
    // With neither a section nor a body end tag, all text after bodyStart is introduction.
    if (introEnd < 0)
        introEnd = text.size();
    if (introEnd > bodyStart)
        doc.intro = text.mid(bodyStart, introEnd - bodyStart).trimmed();
    return doc;
}

// Matches anywhere in the keyword and ignores case, so "OX" finds "Box". Blank input matches every
// keyword, which is how clearing the field brings the whole list back.
bool keywordMatches(const QString &keyword, const QString &typed)
{
    const QString t = typed.simplified();
    return t.isEmpty() || keyword.contains(t, Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------
// The requests

namespace {

// The guarded pointers turn null when their widget is destroyed. The window may go together with
// its parent, and viewer() then makes a new one.
struct HelpState {
    QString file;
    QPointer<QWidget> owner;
    QPointer<HelpWindow> window;
};

// Built at first use and shared by all the functions below.
HelpState &state()
{
    static HelpState s;
    return s;
}

// The viewer, created on first use, parented so that it takes input: to the
// open modal window if there is one (a child of a blocked window would be
// blocked too), else to the owner.
HelpWindow *viewer()
{
    HelpState &s = state();
    QWidget *host = QApplication::activeModalWidget();
    // The viewer must never become its own parent, so if it is itself the active modal widget the
    // owner is used.
    if (!host || host == s.window)
        host = s.owner;
    if (!s.window) {
        s.window = new HelpWindow(host);
    } else if (s.window->parentWidget() != host) {
        // Changing the parent hides a widget; present() shows it again. Qt::Window keeps it a
        // window of its own instead of being embedded in the host.
        s.window->setParent(host, s.window->windowFlags() | Qt::Window);
    }
    return s.window;
}

// Puts the window in front. A position is chosen only while it is hidden and has none yet; move()
// marks it as placed.
void present(HelpWindow *w)
{
    if (!w->isVisible() && !w->testAttribute(Qt::WA_Moved)) {
        // The first time: over the window it belongs to, kept on the screen.
        QWidget *near = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        QScreen *screen = near ? near->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            QRect r(QPoint(0, 0), w->size());
            r.moveCenter(near && near->isVisible() ? near->frameGeometry().center()
                                                   : area.center());
            // On an area from 0 to 1919, a window 720 wide at 1500 is pulled back to 1199. The
            // outer max comes last so that in a window larger than the screen the left and top
            // edges stay visible, and with them the title bar.
            r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width())));
            r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height())));
            w->move(r.topLeft());
        }
    }
    w->show();
    w->raise();
    w->activateWindow();
}

// Runs `r` before the window is shown, so it appears with its page already set. If a step throws,
// the later ones are left out, and a window still hidden remains so.
template <class Request> void request(Request &&r) noexcept
{
    // The program ignores the outcome of every help request, so nothing may
    // leave here: a failure would otherwise be reported as the program's own.
    try {
        HelpWindow *w = viewer();
        r(w);
        present(w);
    } catch (...) {
    }
}

} // namespace

// Only stores the name. The file is read at the next request, so an open window keeps its old
// pages until then.
void setHelpFile(const QString &name)
{
    state().file = name;
}

QString helpFile()
{
    return state().file;
}

// The widget is not owned; it becomes the viewer's parent whenever no other window is modal.
void setHelpOwner(QWidget *mainWindow)
{
    state().owner = mainWindow;
}

// Null before the first request and after the window has been destroyed.
HelpWindow *helpWindow()
{
    return state().window;
}

void helpContents()
{
    request([](HelpWindow *w) {
        // The page is built from the loaded document, so reload() must come first. Its result can
        // be ignored: after a failure showContents() shows the reason.
        w->reload();
        w->showContents();
    });
}

void helpPartialKey()
{
    request([](HelpWindow *w) {
        w->reload();
        w->showSearch();
    });
}

void helpOnHelp()
{
    request([](HelpWindow *w) {
        // The page itself is built in and needs no file; reading it refreshes the lists beside the
        // page.
        w->reload();
        w->showHelpOnHelp();
    });
}

void helpContext(int context)
{
    request([context](HelpWindow *w) {
        w->reload();
        w->showContext(context);
    });
}

// ---------------------------------------------------------------------------
// The viewer window

namespace {

// Part of the program, so it can be shown even without a help file. It describes the tabs, keys
// and clicks, and has to be changed along with them.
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
Дважды щёлкните по слову (или выберите его стрелками и нажмите Enter), чтобы
открыть раздел, где о нём рассказано.</p>
<h3>Клавиша F1</h3>
<p>В окнах игры клавиша F1 сразу открывает раздел об этом окне.</p>
<h3>Как закрыть справку</h3>
<p>Нажмите Esc или закройте окно обычной кнопкой в его заголовке.
Игра всё это время продолжается: справка ей не мешает.</p>
)";

// For plain text placed in a page. Topic titles have had their entities decoded, so a '<' in one
// would otherwise be read as markup.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// Only builds and connects the widgets; the lists stay empty until reload(). Widgets made without
// a parent are adopted by the tabs, layouts and splitter, and so are deleted with the window.
HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Справка"));
    resize(720, 480);

    m_tabs = new QTabWidget;
    m_contentsList = new QListWidget;
    m_tabs->addTab(m_contentsList, QStringLiteral("Содержание"));

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    auto *prompt = new QLabel(QStringLiteral("Введите начало или часть слова:"));
    prompt->setWordWrap(true);
    m_searchEdit = new QLineEdit;
    m_searchEdit->setClearButtonEnabled(true);
    prompt->setBuddy(m_searchEdit);
    m_keywordList = new QListWidget;
    searchLayout->addWidget(prompt);
    searchLayout->addWidget(m_searchEdit);
    searchLayout->addWidget(m_keywordList);
    m_tabs->addTab(searchPage, QStringLiteral("Поиск"));

    m_notice = new QLabel;
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; color: #5a3d00; padding: "
                                           "6px; border: 1px solid #d9b44a; }"));
    m_notice->hide();

    m_page = new QTextBrowser;
    // Keeps the browser from loading a clicked link by itself; anchorClicked is still emitted, and
    // openAnchor() decides.
    m_page->setOpenLinks(false);
    // Has to be set before the first page, because a default style sheet affects only HTML set
    // after it.
    m_page->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { color: #1d5e20; } h2 { color: #1d5e20; } h3 { color: #7a3b00; }"
                       "kbd { font-weight: bold; }"));

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_notice);
    rightLayout->addWidget(m_page);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(right);
    // Extra width goes to the page, not to the tabs.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 500});

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(splitter);

    connect(m_searchEdit, &QLineEdit::textChanged, this, &HelpWindow::filterKeywords);
    // Enter opens the current row, normally the first match chosen by filterKeywords(). Without a
    // current row the first visible one is taken, and with no match nothing opens.
    connect(m_searchEdit, &QLineEdit::returnPressed, this, [this] {
        QListWidgetItem *item = m_keywordList->currentItem();
        if (!item || item->isHidden())
            for (int i = 0; i < m_keywordList->count() && !item; ++i)
                if (!m_keywordList->item(i)->isHidden())
                    item = m_keywordList->item(i);
        if (item && !item->isHidden())
            openItem(item);
    });
    connect(m_keywordList, &QListWidget::itemActivated, this, &HelpWindow::openItem);
    connect(m_contentsList, &QListWidget::itemActivated, this, &HelpWindow::openItem);
    // A single click is enough in the contents. Where a click also activates, openItem() runs
    // twice and merely shows the same topic again.
    connect(m_contentsList, &QListWidget::itemClicked, this, &HelpWindow::openItem);
    connect(m_page, &QTextBrowser::anchorClicked, this, &HelpWindow::openAnchor);
}

// Drops the old document before trying the new one, so a failure leaves no topics, m_loaded false
// and the reason in m_error. Returns m_loaded.
bool HelpWindow::reload()
{
    m_doc = HelpDocument();
    m_loaded = false;
    m_error.clear();
    const QString name = helpFile();
    const QString path = resolveDataPath(name);
    QFile file(path);
    // Checked before open(), so a path resolved from an empty name is never opened.
    if (name.isEmpty()) {
        m_error = QStringLiteral("Файл справки не задан.");
    } else if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Не удалось открыть файл справки «%1» (%2).")
                      .arg(name, file.errorString());
    } else {
        const QByteArray bytes = file.read(MaxHelpBytes);
        // An empty result alone is no read error: an empty file goes on to the parser and is
        // reported as having no topics.
        if (bytes.isEmpty() && file.error() != QFileDevice::NoError) {
            m_error = QStringLiteral("Не удалось прочитать файл справки «%1» (%2).")
                          .arg(name, file.errorString());
        } else {
            m_doc = parseHelpDocument(bytes);
            m_loaded = true;
            if (m_doc.topics.isEmpty()) {
                m_error = QStringLiteral("В файле справки «%1» нет ни одного раздела.").arg(name);
                m_loaded = false;
            }
        }
    }
    setWindowTitle(m_loaded && !m_doc.title.isEmpty() ? m_doc.title : QStringLiteral("Справка"));
    // Needed after a failure too, since the old rows would point at topics that are gone.
    fillLists();
    return m_loaded;
}

// Each row stores its topic's position under UserRole. Keyword rows also keep the bare keyword
// under UserRole + 1, because the visible text may include a title, which the search must not
// match.
void HelpWindow::fillLists()
{
    m_contentsList->clear();
    for (int t = 0; t < m_doc.topics.size(); ++t) {
        auto *item = new QListWidgetItem(m_doc.topics[t].title, m_contentsList);
        item->setData(Qt::UserRole, t);
    }
    m_keywordList->clear();
    const QList<HelpIndexEntry> entries = m_doc.index();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HelpIndexEntry &e = entries[i];
        // Looking at the two neighbours is enough, because index() puts equal keywords next to
        // each other.
        const bool shared =
            (i > 0 && entries[i - 1].keyword.compare(e.keyword, Qt::CaseInsensitive) == 0) ||
            (i + 1 < entries.size() &&
             entries[i + 1].keyword.compare(e.keyword, Qt::CaseInsensitive) == 0);
        // A keyword found in several topics names the topic on each of its rows.
        const QString text =
            shared ? QStringLiteral("%1 — %2").arg(e.keyword, m_doc.topics[e.topic].title)
                   : e.keyword;
        auto *item = new QListWidgetItem(text, m_keywordList);
        item->setData(Qt::UserRole, e.topic);
        item->setData(Qt::UserRole + 1, e.keyword);
    }
    // New rows start out visible, so the text already in the search field is applied to them
    // again.
    filterKeywords(m_searchEdit->text());
}

// Hides rows rather than removing them, so that a shorter input can bring them back.
void HelpWindow::filterKeywords(const QString &typed)
{
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < m_keywordList->count(); ++i) {
        QListWidgetItem *item = m_keywordList->item(i);
        const bool match = keywordMatches(item->data(Qt::UserRole + 1).toString(), typed);
        item->setHidden(!match);
        if (match && !first)
            first = item;
    }
    // With no match this is null and clears the current row, so Enter has nothing to open.
    m_keywordList->setCurrentItem(first);
}

// An empty text hides the line, which is how callers clear an earlier notice.
void HelpWindow::setNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void HelpWindow::setPage(const QString &html)
{
    m_page->setHtml(html);
}

// Shows the introduction and a list of links to the topics, or the reason why no help is loaded;
// in that case `notice` is dropped.
void HelpWindow::showContents(const QString &notice)
{
    m_shownTopic = -1;
    m_tabs->setCurrentIndex(0);
    if (!m_loaded) {
        setNotice(QString());
        setPage(QStringLiteral("<h2>Справка недоступна</h2><p>%1</p>"
                               "<p>Игра от этого не страдает: закройте это окно и играйте "
                               "дальше.</p>")
                    .arg(escaped(m_error)));
        return;
    }
    setNotice(notice);
    // The introduction is HTML from the file and goes in as it stands, whereas titles are plain
    // text and must be escaped.
    QString html = m_doc.intro;
    if (html.isEmpty() && !m_doc.title.isEmpty())
        html = QStringLiteral("<h1>%1</h1>").arg(escaped(m_doc.title));
    html += QStringLiteral("<h2>Содержание</h2><ul>");
    // openAnchor() reads the position back from the link. The title is inserted last, so a "%1"
    // inside it is not replaced.
    for (int t = 0; t < m_doc.topics.size(); ++t)
        html += QStringLiteral("<li><a href=\"#topic:%1\">%2</a></li>")
                    .arg(t)
                    .arg(escaped(m_doc.topics[t].title));
    html += QStringLiteral("</ul>");
    setPage(html);
}

void HelpWindow::showSearch()
{
    showContents();
    // Must follow showContents(), which switches to the contents tab.
    m_tabs->setCurrentIndex(1);
    // Clearing the field triggers filterKeywords(), which makes all keywords visible again.
    m_searchEdit->clear();
    m_searchEdit->setFocus();
}

void HelpWindow::showHelpOnHelp()
{
    m_shownTopic = -1;
    setNotice(QString());
    setPage(QString::fromUtf8(HelpOnHelpHtml));
}

// Falls back to the contents with a notice when no topic has the number; when nothing is loaded,
// showContents() gives the reason instead.
void HelpWindow::showContext(int context)
{
    const int topic = m_doc.topicForContext(context);
    if (m_loaded && topic >= 0) {
        setNotice(QString());
        showTopic(topic);
        return;
    }
    showContents(
        QStringLiteral("Раздела справки с номером %1 нет; показано содержание.").arg(context));
}

// A position out of range changes nothing, so a link to an unknown id, for which topicForId()
// returns -1, leaves the current page in place.
void HelpWindow::showTopic(int topic)
{
    if (topic < 0 || topic >= m_doc.topics.size())
        return;
    m_shownTopic = topic;
    setNotice(QString());
    setPage(m_doc.topics[topic].html +
            QStringLiteral("<hr><p><a href=\"#contents\">К содержанию</a></p>"));
    // Selects the matching row in the contents. This emits neither a click nor an activation, so
    // openItem() is not called back.
    for (int i = 0; i < m_contentsList->count(); ++i)
        if (m_contentsList->item(i)->data(Qt::UserRole).toInt() == topic)
            m_contentsList->setCurrentRow(i);
}

// Serves both lists, since both keep the topic's position under UserRole.
void HelpWindow::openItem(QListWidgetItem *item)
{
    if (item)
        showTopic(item->data(Qt::UserRole).toInt());
}

void HelpWindow::openAnchor(const QUrl &url)
{
    // Only links inside the help are followed; the page never leaves the file.
    const QString fragment = url.fragment();
    // A link with a scheme or a path points outside the help; what passes is a bare fragment.
    if (!url.path().isEmpty() || url.scheme().size() > 0)
        return;
    if (fragment == u"contents") {
        showContents();
    } else if (fragment.startsWith(u"topic:")) {
        // Skips the six characters of "topic:", so "topic:2" opens the third topic.
        showTopic(fragment.mid(6).toInt());
    } else {
        showTopic(m_doc.topicForId(fragment));
    }
}

// Asks whether the notice would show if the window did, so the answer is right even while the
// window is hidden. isVisibleTo() takes a non-const pointer, hence the cast.
QString HelpWindow::noticeText() const
{
    return m_notice->isVisibleTo(const_cast<HelpWindow *>(this)) ? m_notice->text() : QString();
}

QString HelpWindow::pageText() const
{
    return m_page->toPlainText();
}

bool HelpWindow::searchShown() const
{
    // Index 1 follows from the order in which the constructor adds the tabs.
    return m_tabs->currentIndex() == 1;
}

QString HelpWindow::searchText() const
{
    return m_searchEdit->text();
}

void HelpWindow::setSearchText(const QString &text)
{
    // Goes through textChanged, so the keyword list is filtered by the time this returns.
    m_searchEdit->setText(text);
}

// Returns the rows as displayed, so a keyword shared by several topics comes with the topic's
// title.
QStringList HelpWindow::visibleKeywords() const
{
    QStringList out;
    for (int i = 0; i < m_keywordList->count(); ++i)
        if (!m_keywordList->item(i)->isHidden())
            out << m_keywordList->item(i)->text();
    return out;
}

// Counts visible rows from 0: with the first row hidden, 1 means the third. A negative or too
// large number opens nothing.
void HelpWindow::openKeywordRow(int visibleRow)
{
    int row = -1;
    for (int i = 0; i < m_keywordList->count(); ++i)
        if (!m_keywordList->item(i)->isHidden() && ++row == visibleRow) {
            openItem(m_keywordList->item(i));
            return;
        }
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Closing only hides the window, as it is not set to be deleted on close, so the next
        // request can use it again.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace wg
