// The help file reader, and the help viewer through its four requests.

#include "help.h"
#include "helpcontrols.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

using namespace help_controls;

namespace {

// One line per topic: "context|id|title|keyword,keyword".
QString summary(const wg::HelpDocument &doc)
{
    // An entry's parts are parted by '|', so "40|g|Игра|ход,F12" reads as number 40, id g, title
    // Игра and two keywords. A missing id or keyword list leaves its place empty, as in "0||A|".
    QStringList lines;
    for (const wg::HelpTopic &t : doc.topics())
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(t.context)
                     .arg(t.id, t.title, t.keywords.join(QLatin1Char(',')));
    // A document without topics gives the empty string, which the rows with a fault before the
    // first closed section expect.
    return lines.join(QLatin1Char('\n'));
}

const char *const ViewerDoc = R"(<html><head><title>Тест</title></head><body>
<h1>Вступление</h1>
<section id="title" data-context="10" data-keywords="выбор уровня;меню"><h2>Титул</h2><p>титульный текст</p></section>
<section id="game" data-context="40" data-keywords="стрелки;F12;меню"><h2>Игра</h2><p>Смотрите <a href="#opts">опции</a>.</p></section>
<section id="opts" data-context="50" data-keywords="музыка;звуки"><h2>Опции</h2><p>текст опций</p></section>
<section id="rules" data-keywords="правила;стрелки"><h2>Правила</h2></section>
</body></html>)";

// Counts the key presses that reach a widget.
struct KeyCounter : QObject {
    // Grows by one for each press; releases are not counted.
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++count;
        // False passes the event on, so counting does not change what the widget does with the
        // key.
        return false;
    }
};

} // namespace

// Qt Test runs the slots in the order declared here, with init() before every data row. The cases
// up to everyCutParses() use the reader alone; those after it open the viewer and share the help
// file in m_dir, the current directory and m_owner, all set up again or kept by init() and
// initTestCase().
class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void parse_data();
    void parse();
    void writtenBack_data();
    void writtenBack();
    void lookups();
    void keywordFilter_data();
    void keywordFilter();
    void everyCutParses();

    void context_data();
    void context();
    void contents();
    void partialKey();
    void searchEnter_data();
    void searchEnter();
    void helpOnHelp();
    void tabAfterSearch_data();
    void tabAfterSearch();
    void missingFile_data();
    void missingFile();
    void fileReadAtEachRequest();
    void linksAndEsc();
    void damagedFile_data();
    void damagedFile();
    void searchListShowsWholeEntries_data();
    void searchListShowsWholeEntries();
    void carriesTheApplicationIcon();
    void goesWithItsOwner();
    void takesInputUnderModalWindows_data();
    void takesInputUnderModalWindows();
    void blockedByAModalWindowOverIt();

private:
    void writeHelp(const QByteArray &text);

    // Holds the help file and is the current directory while the cases run; removed with the test
    // object.
    QTemporaryDir m_dir;
    // Destroying this widget destroys the viewer too, which is how one case is kept from seeing
    // the viewer of another.
    std::unique_ptr<QWidget> m_owner;
};

void TestHelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Help")));
    // The viewer is given a relative name while writeHelp() uses the full path in m_dir. Both mean
    // the same file only while this is the current directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    wg::setHelpFile(QStringLiteral(".\\Help\\Gruzbox.hlp"));
}

// init() replaces the owner only when another case starts, so the owner of the last case, with its
// viewer, lives until here.
void TestHelp::cleanupTestCase()
{
    m_owner.reset();
}

void TestHelp::init()
{
    // A fresh owner for each case; the viewer goes with it.
    m_owner = std::make_unique<QWidget>();
    // The assignment above has already destroyed the previous owner, so the viewer is tied to the
    // new one from its first request.
    wg::setHelpOwner(m_owner.get());
    // Fails if the viewer of the case before outlived its owner; the cases below assume that their
    // first request builds a new one.
    QVERIFY(!wg::helpViewer());
    wg::setHelpFile(QStringLiteral(".\\Help\\Gruzbox.hlp"));
    // Written again for every row, because some cases remove the file or put another text in it.
    writeHelp(ViewerDoc);
}

// Replaces the help file. The file is closed when f goes out of scope, so the whole text is on
// disk before the next request reads it. A failed open is recorded as a test failure, but the
// QVERIFY returns only from this helper.
void TestHelp::writeHelp(const QByteArray &text)
{
    QFile f(m_dir.filePath(QStringLiteral("Help/Gruzbox.hlp")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Every expected text is in the form that summary() writes, and a fault is given by the line on
// which the reading stopped, counted from 1.
void TestHelp::parse_data()
{
    QTest::addColumn<QByteArray>("xhtml");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("errorLine"); // 0: well-formed

    // The list is split at ';', each part trimmed and empty parts dropped. "Ход" repeats "ход" but
    // for its case, so the first spelling stays and three keywords are left of five parts.
    QTest::newRow("context, id, heading, keywords trimmed and unique")
        << QByteArray(R"(<body><section id="g" data-context="40" )"
                      R"(data-keywords=" ход ; стрелки;;F12 ;Ход"><h2>Игра</h2><p>x</p>)"
                      R"(</section></body>)")
        << "40|g|Игра|ход,стрелки,F12" << 0;
    // Anything but a positive number counts as no number and is held as 0: "x1" and "-5" give 0,
    // while " 7 " loses its blanks and gives 7.
    QTest::newRow("context not a positive number")
        << QByteArray(R"(<body><section data-context="x1"><h2>A</h2></section>)"
                      R"(<section data-context="-5"><h2>B</h2></section>)"
                      R"(<section data-context=" 7 "><h2>C</h2></section></body>)")
        << "0||A|\n0||B|\n7||C|" << 0;
    // References are resolved before the list is split, so the ';' that ends "&amp;" parts nothing
    // and "a&b" stays one keyword. The heading joins the text of its inner elements and the CDATA
    // part, with two blanks made one.
    QTest::newRow("references and inner elements in heading and keywords")
        << QByteArray(R"(<body><section data-keywords="a&amp;b;&#1093;&#x43E;&#1076;">)"
                      R"(<h2>Rock &amp;  <b>Roll</b><![CDATA[!]]></h2></section></body>)")
        << "0||Rock & Roll!|a&b,ход" << 0;
    // The inner section yields no topic and its number 7 is ignored. Its end tag must not end the
    // outer topic either, or the text "tail" would fall outside it.
    QTest::newRow("a nested section belongs to its topic")
        << QByteArray(R"(<body><section data-context="1"><h2>A</h2><section data-context="7">)"
                      R"(<h3>in</h3></section>tail</section><section data-context="2"><h2>B</h2>)"
                      R"(</section></body>)")
        << "1||A|\n2||B|" << 0;
    // The number is the topic's place in the file, counted from 1. In the second section the empty
    // h2 settles the matter: the later h3 does not stand in for it.
    QTest::newRow("no heading, or an empty one: a numbered title")
        << QByteArray("<body><section/><section><p>x</p><h2></h2><h3>late</h3></section></body>")
        << "0||Раздел 1|\n0||Раздел 2|" << 0;
    // A section inside a comment is no topic, and an h1 serves as the heading just as an h2 does.
    QTest::newRow("doctype, namespace, comments")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE html>\n"
                      R"(<html xmlns="http://www.w3.org/1999/xhtml"><body>)"
                      R"(<!-- <section data-context="9"><h2>Z</h2></section> -->)"
                      R"(<section data-context="8"><h1>H</h1></section></body></html>)")
        << "8||H|" << 0;
    // XML allows a bare '>' in an attribute value, so the tag must not be taken to end there and
    // lose its data-context.
    QTest::newRow("'>' inside a value")
        << QByteArray(R"(<body><section data-keywords="a>b" data-context="6"><h2>Q</h2>)"
                      R"(</section></body>)")
        << "6||Q|a>b" << 0;
    QTest::newRow("a section left open is dropped")
        << QByteArray("<body><section data-context=\"3\"><h2>C</h2></section>\n"
                      "<section data-context=\"4\"><h2>D</h2><p>text")
        << "3||C|" << 2;
    QTest::newRow("mismatched tags end the reading")
        << QByteArray("<body>\n<section data-context=\"4\"><h2>D</h2></section>\n"
                      "<section data-context=\"5\"><p>x</section>\n"
                      "<section data-context=\"6\"><h2>F</h2></section></body>")
        << "4||D|" << 3;
    // XML itself defines only amp, lt, gt, quot and apos, so &nbsp; is an undeclared entity here.
    QTest::newRow("an HTML-only entity is a fault")
        << QByteArray("<body><section><h2>A&nbsp;B</h2></section></body>") << "" << 1;
    QTest::newRow("empty") << QByteArray() << "" << 1;
    // The length is given because the text has a zero byte in it; without it the QByteArray would
    // end after the first two bytes.
    QTest::newRow("not XML at all") << QByteArray("\xff\xfe\x00<<<>>>&&&;", 14) << "" << 1;
}

void TestHelp::parse()
{
    QFETCH(QByteArray, xhtml);
    QFETCH(QString, expected);
    QFETCH(int, errorLine);
    const wg::HelpDocument doc = wg::HelpDocument::fromXhtml(xhtml);
    QCOMPARE(summary(doc), expected);
    QCOMPARE(doc.hasError(), errorLine > 0);
    QCOMPARE(doc.errorLine(), qint64(errorLine));
    QCOMPARE(doc.errorString().isEmpty(), errorLine == 0);
}

// What the reader hands to the viewer as HTML: the intro is the body's content before the first
// section, and a topic is the inside of its section without the section tag.
void TestHelp::writtenBack_data()
{
    QTest::addColumn<QByteArray>("xhtml");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("intro");
    QTest::addColumn<QString>("firstTopic"); // its HTML

    // The title is collapsed like a heading, so the line break in " T &amp;\n U " becomes one
    // blank. The line breaks around the intro are trimmed off.
    QTest::newRow("head, body, topic")
        << QByteArray("<html><head><title> T &amp;\n U </title></head><body>\n<h1>Hi</h1>\n"
                      "<section><h2>A</h2></section></body></html>")
        << "T & U"
        << "<h1>Hi</h1>"
        << "<h2>A</h2>";
    // Text is escaped again on the way out, so "&lt;" stays "&lt;" and cannot turn into a tag. The
    // comment goes without a trace: "&amp; " and "3" on either side of it end up next to each
    // other.
    QTest::newRow("markup kept, namespaces and comments dropped, text escaped")
        << QByteArray(R"(<html xmlns="http://www.w3.org/1999/xhtml"><body><p class="k">)"
                      R"(1 &lt; 2 &amp; <!-- no -->3</p><section><h2 id="x">A</h2>)"
                      R"(<p><a href="#b">b</a></p></section></body></html>)")
        << ""
        << R"(<p class="k">1 &lt; 2 &amp; 3</p>)"
        << R"(<h2 id="x">A</h2><p><a href="#b">b</a></p>)";
    QTest::newRow("no sections: the whole body") << QByteArray("<body><p>only</p></body>") << ""
                                                 << "<p>only</p>"
                                                 << "";
    // Topics are found without a body element, but text before them counts as the intro only
    // inside one, so "lead" is not returned.
    QTest::newRow("no body: no intro")
        << QByteArray("<html><title>X</title><p>lead</p><section><h2>A</h2></section></html>")
        << "X"
        << ""
        << "<h2>A</h2>";
}

void TestHelp::writtenBack()
{
    QFETCH(QByteArray, xhtml);
    QFETCH(QString, title);
    QFETCH(QString, intro);
    QFETCH(QString, firstTopic);
    const wg::HelpDocument doc = wg::HelpDocument::fromXhtml(xhtml);
    QVERIFY(!doc.hasError());
    QCOMPARE(doc.title(), title);
    QCOMPARE(doc.introHtml(), intro);
    // value(0) gives an empty topic when the list is empty, which the row without sections relies
    // on; at(0) would be out of range there.
    QCOMPARE(doc.topics().value(0).html, firstTopic);
}

void TestHelp::lookups()
{
    const wg::HelpDocument doc = wg::HelpDocument::fromXhtml(
        R"(<body><section id="a" data-context="40" data-keywords="b;A"><h2>first</h2></section>)"
        R"(<section id="b" data-context="40" data-keywords="a"><h2>second</h2></section></body>)");
    QCOMPARE(doc.topicForContext(40), 0); // the first of two with one number
    // Not found is -1, since 0 is the index of the first topic.
    QCOMPARE(doc.topicForContext(41), -1);
    QCOMPARE(doc.topicForContext(0), -1);
    QCOMPARE(doc.topicForId(QStringLiteral("b")), 1);
    // A topic without an id holds an empty one, so an empty id must not be looked up as if it were
    // a name.
    QCOMPARE(doc.topicForId(QString()), -1);

    QStringList index;
    for (const wg::HelpIndexEntry &e : doc.keywordIndex())
        index << QStringLiteral("%1:%2").arg(e.keyword).arg(e.topic);
    // Sorted without regard to case and, for equal keywords, by topic: "A" of topic 0 stands
    // before "a" of topic 1. Each topic keeps its own entry and spelling, and "b" comes last
    // although the file names it first.
    QCOMPARE(index, QStringList({"A:0", "a:1", "b:0"}));
}

// The typed text may stand anywhere in the keyword, in either case. Before the comparison its
// outer blanks are dropped and an inner run of blanks or tabs becomes one blank, so text of blanks
// alone is the same as nothing typed and matches.
void TestHelp::keywordFilter_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    QTest::newRow("prefix") << "стрелки"
                            << "стр" << true;
    QTest::newRow("other case") << "Стрелки"
                                << "сТР" << true;
    QTest::newRow("inside a word") << "окно игры"
                                   << "игр" << true;
    QTest::newRow("blanks around the typed text") << "F12"
                                                  << " f1 " << true;
    QTest::newRow("two blanks inside the typed text") << "окно игры"
                                                      << "окно  игры" << true;
    QTest::newRow("a tab inside the typed text") << "окно игры"
                                                 << "окно\tигры" << true;
    QTest::newRow("nothing typed") << "ход"
                                   << "" << true;
    QTest::newRow("only blanks typed") << "ход"
                                       << "   " << true;
    // The test goes one way: the keyword has to contain the typed text, so "ходы" does not find
    // "ход".
    QTest::newRow("longer than the keyword") << "ход"
                                             << "ходы" << false;
    QTest::newRow("other letters") << "музыка"
                                   << "звук" << false;
}

void TestHelp::keywordFilter()
{
    QFETCH(QString, keyword);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(wg::keywordMatches(keyword, typed), matches);
}

void TestHelp::everyCutParses()
{
    // A help file cut short anywhere (a broken copy, a half-written save)
    // is a fault that keeps the topics completed before the cut.
    const QByteArray whole(ViewerDoc);
    // The undamaged reading is the measure for the cuts, so it must itself be free of faults and
    // hold the four topics.
    const wg::HelpDocument full = wg::HelpDocument::fromXhtml(whole);
    QVERIFY(!full.hasError());
    QCOMPARE(full.topics().size(), 4);
    qsizetype topicsBefore = 0;
    // n stops one byte short of the whole, so even the longest cut lacks the '>' of </html> and
    // must be a fault. The cuts are made by bytes and therefore also fall in the middle of
    // two-byte Cyrillic letters.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const wg::HelpDocument cut = wg::HelpDocument::fromXhtml(whole.first(n));
        QVERIFY2(cut.hasError(), qPrintable(QString::number(n)));
        // A longer piece of the same text may never yield fewer topics than a shorter one.
        QVERIFY(cut.topics().size() >= topicsBefore);
        // Line t of the summary is topic t, so every topic kept from a cut must match the full
        // reading in number, id, title and keywords, not only in count.
        for (qsizetype t = 0; t < cut.topics().size(); ++t)
            QCOMPARE(summary(cut).section(QLatin1Char('\n'), t, t),
                     summary(full).section(QLatin1Char('\n'), t, t));
        topicsBefore = cut.topics().size();
    }
    QCOMPARE(topicsBefore, 4); // the last section closes before "</body></html>"
}

void TestHelp::context_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<int>("topic"); // -1: the contents with a notice
    QTest::addColumn<QString>("shows");

    QTest::newRow("title window") << 10 << 0 << "титульный текст";
    QTest::newRow("game window") << 40 << 1 << "Смотрите опции";
    QTest::newRow("options window") << 50 << 2 << "текст опций";
    // The topic Правила has no number and so holds 0. A request for 0 must still give the contents
    // and not open that topic.
    QTest::newRow("menu open: 0") << 0 << -1 << "Содержание";
    QTest::newRow("unknown number") << 99 << -1 << "Содержание";
    QTest::newRow("negative") << -3 << -1 << "Содержание";
}

void TestHelp::context()
{
    QFETCH(int, context);
    QFETCH(int, topic);
    QFETCH(QString, shows);

    wg::helpContext(context);
    wg::HelpViewer *w = wg::helpViewer();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    // With no widget parent the viewer cannot be destroyed as a child; goesWithItsOwner() checks
    // that it goes all the same.
    QVERIFY(!w->parentWidget()); // a window of its own
    QCOMPARE(shownTopic(*w), topic);
    // This is the page's plain text, so the link in the topic Игра reads just as its word:
    // "Смотрите опции".
    QVERIFY2(pageText(*w).contains(shows), qPrintable(pageText(*w)));
    if (topic >= 0) {
        QVERIFY(noticeText(*w).isEmpty());
    } else {
        // The notice names the number that was asked for, and the page below it is the contents,
        // recognised by the title of a topic that no number can open.
        QVERIFY(noticeText(*w).contains(QString::number(context)));
        QVERIFY(pageText(*w).contains(QStringLiteral("Правила")));
    }
}

void TestHelp::contents()
{
    wg::helpContext(77); // leaves a notice that the next request must clear
    wg::helpContents();
    wg::HelpViewer *w = wg::helpViewer();
    QVERIFY(noticeText(*w).isEmpty());
    QCOMPARE(shownTopic(*w), -1);
    QVERIFY(!searchShown(*w));
    const QString page = pageText(*w);
    QVERIFY(page.startsWith(QStringLiteral("Вступление")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Тест"));
    for (const char *title : {"Титул", "Игра", "Опции", "Правила"})
        QVERIFY2(page.contains(QString::fromUtf8(title)), title);

    // Each link of the contents page opens its own topic, as a click on it does.
    QList<std::pair<QString, QString>> links; // text, target
    auto *browser = control<QTextBrowser>(*w, "page");
    // A fragment is a run of text in one format, so a link shows up as a fragment of its own with
    // its text and target.
    for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next()) {
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            if (f.fragment().charFormat().isAnchor())
                links.append({f.fragment().text(), f.fragment().charFormat().anchorHref()});
        }
    }
    QCOMPARE(links.size(), 4);
    for (const auto &[text, target] : links) {
        // Back to the contents before each link, so that the topic shown afterwards can only come
        // from this one.
        wg::helpContents();
        emit browser->anchorClicked(QUrl(target));
        // If a link opened no topic, the index is -1 and value() gives an empty text, which fails
        // the comparison instead of reading outside the list.
        QCOMPARE(contentsEntries(*w).value(shownTopic(*w)), text);
    }
}

void TestHelp::partialKey()
{
    wg::helpPartialKey();
    wg::HelpViewer *w = wg::helpViewer();
    QVERIFY(searchShown(*w));
    QVERIFY(searchField(*w)->text().isEmpty());
    // Every keyword; one found in two topics names the topic on each row.
    QCOMPARE(visibleKeywords(*w),
             QStringList({"F12", "выбор уровня", "звуки", "меню — Титул", "меню — Игра", "музыка",
                          "правила", "стрелки — Игра", "стрелки — Правила"}));
    // Said only when the typed text is in no keyword.
    const auto *noMatch = control<QLabel>(*w, "noMatch");
    // isVisibleTo() asks whether the label would show along with the viewer, so the answer does
    // not depend on whether the window itself is on screen.
    QVERIFY(!noMatch->isVisibleTo(w));

    typeSearch(*w, QStringLiteral("ЗВ"));
    QCOMPARE(visibleKeywords(*w), QStringList({"звуки"}));
    QVERIFY(!noMatch->isVisibleTo(w));
    // The field's own button clears what was typed.
    auto *clear = searchField(*w)->findChild<QToolButton *>();
    // Qt's line edit keeps its clear button as a QToolButton child and shows it only while there
    // is text, hence the check after typing.
    QVERIFY(clear && clear->isVisibleTo(w));
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(searchField(*w)->text().isEmpty());
    // Nine rows come from seven keywords, since "меню" and "стрелки" have one row for each of
    // their two topics.
    QCOMPARE(visibleKeywords(*w).size(), 9);
    typeSearch(*w, QStringLiteral("ме"));
    QCOMPARE(visibleKeywords(*w), QStringList({"меню — Титул", "меню — Игра"}));
    // Both rows left have the same keyword, so the topic opened must follow the row and not the
    // word: Игра is topic 1, Титул would be 0.
    doubleClickKeyword(*w, QStringLiteral("меню — Игра"));
    QCOMPARE(shownTopic(*w), 1);
    typeSearch(*w, QStringLiteral("нет такого"));
    QVERIFY(visibleKeywords(*w).isEmpty());
    QVERIFY(noMatch->isVisibleTo(w));
    QVERIFY2(noMatch->text().startsWith(QStringLiteral("Нет слов, в которых есть набранные буквы")),
             qPrintable(noMatch->text()));
    typeSearch(*w, QStringLiteral("  "));
    QCOMPARE(visibleKeywords(*w).size(), 9);
    QVERIFY(!noMatch->isVisibleTo(w));
    // Leaves a word typed and the message showing, so that the request below has both to clear.
    typeSearch(*w, QStringLiteral("сохран"));
    QVERIFY(noMatch->isVisibleTo(w));

    // A new search request starts without a keyword.
    wg::helpPartialKey();
    QVERIFY(searchField(*w)->text().isEmpty());
    QCOMPARE(visibleKeywords(*w).size(), 9);
    QVERIFY(!noMatch->isVisibleTo(w));
}

void TestHelp::searchEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("marked"); // the row the typed text marks
    QTest::addColumn<int>("opened");     // Enter in the field: the marked row's topic
    // Even with an empty field a row is marked, so Enter has something to open: F12 sorts first
    // and belongs to topic 1.
    QTest::newRow("nothing typed: the first row") << ""
                                                  << "F12" << 1;
    QTest::newRow("two rows: the first") << "ме"
                                         << "меню — Титул" << 0;
    QTest::newRow("two rows of one keyword: the first") << "стрел"
                                                        << "стрелки — Игра" << 1;
    QTest::newRow("one row") << "муз"
                             << "музыка" << 2;
}

void TestHelp::searchEnter()
{
    QFETCH(QString, typed);
    QFETCH(QString, marked);
    QFETCH(int, opened);
    wg::helpPartialKey();
    wg::HelpViewer *w = wg::helpViewer();
    typeSearch(*w, typed);
    // Looked at before Enter is pressed: typing alone has to move the mark to the first row still
    // visible, while the keys keep going to the field.
    const QListWidgetItem *current = control<QListWidget>(*w, "keywordList")->currentItem();
    QVERIFY(current);
    QCOMPARE(current->text(), marked);
    QTest::keyClick(searchField(*w), Qt::Key_Return);
    QCOMPARE(shownTopic(*w), opened);
}

void TestHelp::helpOnHelp()
{
    wg::helpOnHelp();
    wg::HelpViewer *w = wg::helpViewer();
    QVERIFY(w->isVisible());
    QVERIFY(pageText(*w).contains(QStringLiteral("Как пользоваться справкой")));
    QVERIFY(noticeText(*w).isEmpty());

    // It is built in: it shows without a help file too.
    QFile::remove(m_dir.filePath(QStringLiteral("Help/Gruzbox.hlp")));
    // The viewer is still open from the request above; this one must show the built-in page rather
    // than a report of the missing file. init() writes the file again for the next case.
    wg::helpOnHelp();
    QVERIFY(pageText(*w).contains(QStringLiteral("Как пользоваться справкой")));
}

void TestHelp::tabAfterSearch_data()
{
    // What is asked for while the search tab shows: 0 context 40 (F1 in a
    // level), 1 context 10, 2 an unknown context, 3 the contents, 4 the help
    // on help, 5 a keyword of the search list.
    QTest::addColumn<int>("request");
    QTest::addColumn<bool>("searchTab"); // the search tab stays in front
    QTest::addColumn<int>("marked");     // the marked row of the contents; -1: none

    QTest::newRow("F1 in a level: its topic, marked in the contents") << 0 << false << 1;
    QTest::newRow("F1 on the title screen") << 1 << false << 0;
    QTest::newRow("an unknown context: the contents") << 2 << false << -1;
    QTest::newRow("the contents") << 3 << false << -1;
    QTest::newRow("the help on help") << 4 << false << -1;
    // The contents behind the search tab still mark the opened topic: "муз" leaves only "музыка",
    // which belongs to topic 2.
    QTest::newRow("a keyword found: the search stays") << 5 << true << 2;
}

void TestHelp::tabAfterSearch()
{
    QFETCH(int, request);
    QFETCH(bool, searchTab);
    QFETCH(int, marked);

    wg::helpContext(50); // a topic marked before, which no other page may keep
    wg::helpPartialKey();
    wg::HelpViewer *w = wg::helpViewer();
    // The last check reads the focus of the whole application, so the window has to be on screen
    // before the request is made.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(searchShown(*w));
    switch (request) {
    case 0:
        wg::helpContext(40);
        break;
    case 1:
        wg::helpContext(10);
        break;
    case 2:
        wg::helpContext(99);
        break;
    case 3:
        wg::helpContents();
        break;
    case 4:
        wg::helpOnHelp();
        break;
    default:
        typeSearch(*w, QStringLiteral("муз"));
        QTest::keyClick(searchField(*w), Qt::Key_Return);
    }
    QCOMPARE(searchShown(*w), searchTab);
    // The contents list has its rows in file order, so a row number is also the topic's index, and
    // -1 means that the mark left by context 50 is gone.
    QCOMPARE(control<QListWidget>(*w, "contentsList")->currentRow(), marked);
    if (marked >= 0)
        QCOMPARE(shownTopic(*w), marked);
    if (!searchTab) // the keyboard walks the contents
        QCOMPARE(QApplication::focusWidget(), control<QListWidget>(*w, "contentsList"));
}

void TestHelp::missingFile_data()
{
    QTest::addColumn<int>("request");        // 0 contents, 1 search, 2 context 40
    QTest::addColumn<QByteArray>("content"); // empty: no file at all

    QTest::newRow("contents, no file") << 0 << QByteArray();
    QTest::newRow("search, no file") << 1 << QByteArray();
    QTest::newRow("context, no file") << 2 << QByteArray();
    // A well-formed file without a section has nothing to open and is reported like a file that is
    // not there.
    QTest::newRow("context, file without topics") << 2 << QByteArray("<p>just text</p>");
}

// Whichever request comes first, the viewer must open with empty lists and put the report on the
// page, with the file named exactly as setHelpFile() got it.
void TestHelp::missingFile()
{
    QFETCH(int, request);
    QFETCH(QByteArray, content);
    if (content.isEmpty())
        QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("Help/Gruzbox.hlp"))));
    else
        writeHelp(content);

    // No exception may leave a request; the viewer reports the problem itself.
    switch (request) {
    case 0:
        wg::helpContents();
        break;
    case 1:
        wg::helpPartialKey();
        break;
    default:
        wg::helpContext(40);
        break;
    }
    wg::HelpViewer *w = wg::helpViewer();
    QVERIFY(w && w->isVisible());
    QVERIFY(contentsEntries(*w).isEmpty());
    QCOMPARE(shownTopic(*w), -1);
    QVERIFY2(pageText(*w).contains(QStringLiteral("Справка недоступна")), qPrintable(pageText(*w)));
    QVERIFY(pageText(*w).contains(QStringLiteral(".\\Help\\Gruzbox.hlp")));
    QVERIFY(visibleKeywords(*w).isEmpty());
}

void TestHelp::fileReadAtEachRequest()
{
    wg::helpContext(40);
    QCOMPARE(pageText(*wg::helpViewer()).contains(QStringLiteral("Смотрите")), true);
    // The viewer stays open while the file changes under it. Context 40 was topic 1 and is now
    // topic 0, so neither the old text nor the old index may be reused.
    writeHelp(R"(<section data-context="40"><h2>Новая игра</h2><p>другой текст</p></section>)");
    wg::helpContext(40);
    QVERIFY(pageText(*wg::helpViewer()).contains(QStringLiteral("другой текст")));
}

void TestHelp::linksAndEsc()
{
    wg::helpContext(40);
    wg::HelpViewer *w = wg::helpViewer();
    auto *page = control<QTextBrowser>(*w, "page");
    emit page->anchorClicked(QUrl(QStringLiteral("#opts")));
    QCOMPARE(shownTopic(*w), 2);
    // No section has this id: the viewer itself takes it as the way back to the contents.
    emit page->anchorClicked(QUrl(QStringLiteral("#contents")));
    QCOMPARE(shownTopic(*w), -1);
    // The part after '#' is the id of a real topic. The viewer has to look at the whole address,
    // or it would open topic 1 here.
    emit page->anchorClicked(QUrl(QStringLiteral("https://example.org/#game")));
    QCOMPARE(shownTopic(*w), -1); // the viewer never leaves the file

    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    wg::helpContents(); // and comes back on the next request
    QVERIFY(w->isVisible());
}

void TestHelp::damagedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("contents"); // topic titles listed; none: help unavailable
    QTest::addColumn<QString>("where");        // where the fault is, as the viewer names it

    const QByteArray doc(ViewerDoc);
    QTest::newRow("cut inside the third topic")
        << doc.first(doc.indexOf("текст опций")) << QStringList({"Титул", "Игра"}) << "строка 5";
    QTest::newRow("an HTML entity in the first topic")
        << QByteArray(ViewerDoc).replace("титульный текст", "титульный&nbsp;текст") << QStringList()
        << "строка 3";
    // The meta element is never closed, so </head> on the same line does not match and the reading
    // ends before any section begins.
    QTest::newRow("old HTML: an open <meta>")
        << QByteArray("<html><head><meta charset=\"utf-8\"><title>T</title></head><body>\n"
                      "<section data-context=\"10\"><h2>A</h2></section></body></html>")
        << QStringList() << "строка 1";
}

void TestHelp::damagedFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, contents);
    QFETCH(QString, where);
    writeHelp(content);

    // The viewer shows what it could read and says where the file is broken.
    wg::helpContents();
    wg::HelpViewer *w = wg::helpViewer();
    QCOMPARE(contentsEntries(*w), contents);
    const QString page = pageText(*w);
    // Where the report stands depends on what was read: with no topics it takes the whole page,
    // otherwise it is a notice over a usable page.
    const QString report = contents.isEmpty() ? page : noticeText(*w);
    QVERIFY2(report.contains(QStringLiteral("«.\\Help\\Gruzbox.hlp» повреждён")) &&
                 report.contains(where),
             qPrintable(report));
    if (contents.isEmpty()) {
        QVERIFY(page.contains(QStringLiteral("Справка недоступна")));
        return;
    }
    for (const QString &title : contents)
        QVERIFY2(page.contains(title), qPrintable(title));
    // The third topic was cut off, so the contents must not offer it.
    QVERIFY(!page.contains(QStringLiteral("Опции")));

    // A topic that was read opens with the same warning; one that was not,
    // with the contents and the usual notice besides.
    wg::helpContext(10);
    QCOMPARE(shownTopic(*w), 0);
    QVERIFY(noticeText(*w).contains(where));
    wg::helpContext(50);
    QCOMPARE(shownTopic(*w), -1);
    QVERIFY(noticeText(*w).contains(where));
    // Two messages share the notice here: where the file is broken, and that number 50 was not
    // found.
    QVERIFY(noticeText(*w).contains(QStringLiteral("номером 50")));
}

void TestHelp::searchListShowsWholeEntries_data()
{
    // A keyword in two topics names the topic on its rows: the longest entries.
    QTest::addColumn<QString>("topicTitle");
    QTest::addColumn<bool>("fits"); // the list is wide enough for every entry
    QTest::newRow("a long title") << QStringLiteral("Титульное окно и выход из игры") << true;
    QTest::newRow("longer than half the window: cut, whole in its tooltip")
        << QStringLiteral("Титульное окно, выбор уровня, меню, выход из игры и всё, что "
                          "происходит до и после уровня")
        << false;
}

void TestHelp::searchListShowsWholeEntries()
{
    QFETCH(QString, topicTitle);
    QFETCH(bool, fits);
    // "выход" is a keyword of both topics, so its rows carry the topic's title, while "меню" is in
    // one topic and stays short.
    writeHelp(QStringLiteral("<html><body>"
                             "<section data-keywords=\"выход;меню\"><h2>%1</h2></section>"
                             "<section data-keywords=\"выход\"><h2>Меню</h2></section>"
                             "</body></html>")
                  .arg(topicTitle)
                  .toUtf8());
    wg::helpPartialKey();
    wg::HelpViewer *w = wg::helpViewer();
    // The widths compared below are settled only once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QString longest = QStringLiteral("выход — ") + topicTitle;
    QVERIFY(visibleKeywords(*w).contains(longest));

    auto *list = w->findChild<QListWidget *>(QStringLiteral("keywordList"));
    QVERIFY(list);
    // sizeHintForColumn(0) is the width the widest entry needs, and the viewport is what the list
    // has for its rows, without frame and scroll bar.
    QCOMPARE(list->viewport()->width() >= list->sizeHintForColumn(0), fits);
    for (int i = 0; i < list->count(); ++i)
        QCOMPARE(list->item(i)->toolTip(), list->item(i)->text());
}

void TestHelp::carriesTheApplicationIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    const QIcon icon(picture);
    QApplication::setWindowIcon(icon);
    wg::helpContents();
    QVERIFY(QTest::qWaitForWindowExposed(wg::helpViewer()));
    // Copies of one QIcon share its cache key, so equal keys mean that the native window got this
    // very icon and not merely a similar one.
    QCOMPARE(wg::helpViewer()->windowHandle()->icon().cacheKey(), icon.cacheKey());
    // The icon belongs to the whole application and would otherwise stay for the cases that
    // follow.
    QApplication::setWindowIcon(QIcon());
}

void TestHelp::goesWithItsOwner()
{
    // A window of its own, yet destroyed with the window that owns it.
    wg::helpContents();
    // QPointer turns null by itself when the viewer is destroyed, so it can be tested afterwards
    // without touching freed memory.
    QPointer<wg::HelpViewer> viewer = wg::helpViewer();
    QVERIFY(viewer && viewer->isVisible());
    m_owner.reset();
    QVERIFY(!viewer);
    // helpViewer() has to forget the destroyed window as well; init() starts every case with the
    // same check.
    QVERIFY(!wg::helpViewer());
}

void TestHelp::takesInputUnderModalWindows_data()
{
    QTest::addColumn<bool>("openedBefore"); // on screen before the first modal window opened
    QTest::addColumn<int>("depth");         // modal windows open, one over the other
    QTest::addColumn<bool>("ownerless");    // the lowest modal window has no parent

    QTest::newRow("help open, then a level") << true << 1 << false;
    QTest::newRow("F1 in a level") << false << 1 << false;
    QTest::newRow("help open, a level, its solved notice") << true << 2 << false;
    QTest::newRow("help open, then a report box") << true << 1 << true;
}

// Under modal windows opened with exec(), the help still takes keys (it
// searches), clicks and Esc. Every event goes through the window system's
// path (QTest on the QWindow), where Qt drops input to a blocked window; the
// owner, which the modal windows do block, shows that it is dropped there.
void TestHelp::takesInputUnderModalWindows()
{
    QFETCH(bool, openedBefore);
    QFETCH(int, depth);
    QFETCH(bool, ownerless);

    KeyCounter ownerKeys;
    m_owner->installEventFilter(&ownerKeys);
    m_owner->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_owner.get()));
    if (openedBefore) {
        wg::helpPartialKey();
        QVERIFY(QTest::qWaitForWindowExposed(wg::helpViewer()));
    }

    // Each modal window is the parent of the one over it, as a level is of its notice.
    const auto lowest = std::make_unique<QDialog>(ownerless ? nullptr : m_owner.get());
    // Only the lowest dialog is held by a unique_ptr. The others are children of the dialog below
    // them and are deleted with it, so the vector owns nothing.
    std::vector<QDialog *> dialogs({lowest.get()});
    while (int(dialogs.size()) < depth)
        dialogs.push_back(new QDialog(dialogs.back()));

    // Counts the checks that ran to their end. A failed QVERIFY returns only from the lambda, and
    // the dialogs still close after it.
    int checks = 0;
    const auto checkInput = [&] {
        QVERIFY(QGuiApplication::modalWindow());
        wg::HelpViewer *w = wg::helpViewer();
        // True when the help was never opened, and again for a lower dialog, since the check
        // before it closed the help with Esc. With the help already open on its search tab no new
        // request is made, so that the window opened before the dialog is the one tested.
        if (!w || !w->isVisible() || !searchShown(*w))
            wg::helpPartialKey(); // F1 from the modal window
        w = wg::helpViewer();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWindow *window = w->windowHandle();

        // Sent by the same path as the keys for the help. The count staying 0 proves that this
        // path does drop input to a blocked window.
        QTest::keyClick(m_owner->windowHandle(), Qt::Key_A);
        QCOMPARE(ownerKeys.count, 0);

        QTest::keyClick(window, Qt::Key_F);
        QTest::keyClick(window, Qt::Key_1);
        QCOMPARE(searchField(*w)->text(), QStringLiteral("f1"));
        QCOMPARE(visibleKeywords(*w), QStringList({"F12"}));

        const QTabBar *tabs = control<QTabWidget>(*w, "tabs")->tabBar();
        // A click on a QWindow takes window coordinates, so the middle of the first tab, the
        // contents, is mapped from the tab bar to the viewer.
        QTest::mouseClick(window, Qt::LeftButton, {}, tabs->mapTo(w, tabs->tabRect(0).center()));
        QVERIFY(!searchShown(*w));

        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        ++checks;
    };

    // Opens modal window i over the ones below it; the check runs in the top
    // one, and again in each one below once the one above has closed.
    std::function<void(int)> openModal = [&](int i) {
        QDialog &dialog = *dialogs[i];
        // exec() returns only when its dialog closes, so the work is queued first and runs inside
        // the dialog's own event loop. At depth 2, dialog 0 opens dialog 1, which checks with both
        // open and closes; then dialog 0 checks alone and closes, giving two checks.
        QTimer::singleShot(0, &dialog, [&, i] {
            if (i + 1 < depth)
                openModal(i + 1);
            checkInput();
            dialog.reject();
        });
        dialog.exec();
    };
    openModal(0);
    QCOMPARE(checks, depth);
}

// A report raised while the help was the window in use is owned by it, and
// blocks it as it blocks every window: the help does not take it as an owner
// of its own (the two would own each other) and takes no keys under it.
void TestHelp::blockedByAModalWindowOverIt()
{
    wg::helpPartialKey();
    wg::HelpViewer *w = wg::helpViewer();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QWindow *window = w->windowHandle();
    QDialog report;
    // Asking for the id creates the native window; until then windowHandle() is null and could not
    // be given a transient parent.
    report.winId();
    report.windowHandle()->setTransientParent(window);
    bool checked = false;
    QTimer::singleShot(0, &report, [&] {
        QVERIFY(QGuiApplication::modalWindow() == report.windowHandle());
        // The report already has the help as its transient parent, so the opposite link would
        // close a circle.
        QCOMPARE(window->transientParent() == report.windowHandle(), false);
        QTest::keyClick(window, Qt::Key_F);
        QCOMPARE(searchField(*w)->text(), QString());
        checked = true;
        report.reject();
    });
    report.exec();
    // Set as the last of the queued checks, so true here means that they ran while the report was
    // open and none of them returned early.
    QVERIFY(checked);
    QTest::keyClick(window, Qt::Key_Escape);
}

// Creates the QApplication that the widgets need and runs the slots. The include after it brings
// in moc's output, which has to be compiled here because the Q_OBJECT class is defined in a source
// file.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
