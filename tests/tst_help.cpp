// The help document parser and the help viewer's four requests.

#include "help.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// One line per topic: "context|id|title|keyword,keyword".
QString summary(const wg::HelpDocument &doc)
{
    QStringList lines;
    for (const wg::HelpTopic &t : doc.topics)
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(t.context)
                     .arg(t.id, t.title, t.keywords.join(QLatin1Char(',')));
    return lines.join(QLatin1Char('\n'));
}

const char *const ViewerDoc = R"(<html><head><title>Тест</title></head><body>
<h1>Вступление</h1>
<section id="title" data-context="10" data-keywords="выбор уровня;меню"><h2>Титул</h2><p>титульный текст</p></section>
<section id="game" data-context="40" data-keywords="стрелки;F12;меню"><h2>Игра</h2><p>Смотрите <a href="#opts">опции</a>.</p></section>
<section id="opts" data-context="50" data-keywords="музыка;звуки"><h2>Опции</h2><p>текст опций</p></section>
<section id="rules" data-keywords="правила;стрелки"><h2>Правила</h2></section>
</body></html>)";

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void parse_data();
    void parse();
    void titleAndIntro_data();
    void titleAndIntro();
    void lookups();
    void keywordFilter_data();
    void keywordFilter();
    void everyCutParses();

    void context_data();
    void context();
    void contents();
    void partialKey();
    void helpOnHelp();
    void missingFile_data();
    void missingFile();
    void fileReadAtEachRequest();
    void linksAndEsc();
    void usableUnderModalWindow();

private:
    void writeHelp(const QByteArray &text);

    QTemporaryDir m_dir;
    std::unique_ptr<QWidget> m_owner;
};

void TestHelp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Help")));
    QVERIFY(QDir::setCurrent(m_dir.path()));
    wg::setHelpFile(QStringLiteral(".\\Help\\Gruzbox.hlp"));
}

void TestHelp::cleanupTestCase()
{
    m_owner.reset();
}

void TestHelp::init()
{
    // A fresh owner for each case; the viewer goes with it.
    m_owner = std::make_unique<QWidget>();
    wg::setHelpOwner(m_owner.get());
    QVERIFY(!wg::helpWindow());
    wg::setHelpFile(QStringLiteral(".\\Help\\Gruzbox.hlp"));
    writeHelp(ViewerDoc);
}

void TestHelp::writeHelp(const QByteArray &text)
{
    QFile f(m_dir.filePath(QStringLiteral("Help/Gruzbox.hlp")));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

void TestHelp::parse_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("context, id, heading, keywords trimmed and unique")
        << QByteArray(
               R"(<section id="g" data-context="40" data-keywords=" ход ; стрелки;;F12 ;Ход">)"
               R"(<h2>Игра</h2><p>x</p></section>)")
        << "40|g|Игра|ход,стрелки,F12";
    QTest::newRow("upper case names, single quotes, bare value")
        << QByteArray("<SECTION Data-Context=10 DATA-KEYWORDS='a;b'><H1>T</H1></SECTION>")
        << "10||T|a,b";
    QTest::newRow("context not a positive number")
        << QByteArray(R"(<section data-context="x1"><h2>A</h2></section>)"
                      R"(<section data-context="-5"><h2>B</h2></section>)"
                      R"(<section data-context="0"><h2>C</h2></section>)")
        << "0||A|\n0||B|\n0||C|";
    QTest::newRow("entities and inner tags in heading and keywords")
        << QByteArray(R"(<section data-keywords="a&amp;b;&#1093;&#x43E;&#1076;">)"
                      R"(<h2>Rock &amp; <b>Roll</b>&#33;</h2></section>)")
        << "0||Rock & Roll!|a&b,ход";
    QTest::newRow("nested section belongs to its topic")
        << QByteArray(R"(<section data-context="1"><h2>A</h2><section data-context="7"><h3>in</h3>)"
                      R"(</section>tail</section><section data-context="2"><h2>B</h2></section>)")
        << "1||A|\n2||B|";
    QTest::newRow("a section left open runs to the end")
        << QByteArray(R"(<section data-context="3"><h2>C</h2><p>text)") << "3||C|";
    QTest::newRow("no heading: numbered title")
        << QByteArray("<section></section><section><p>x</p></section>")
        << "0||Раздел 1|\n0||Раздел 2|";
    QTest::newRow("sections in comments are not topics")
        << QByteArray(R"(<!-- <section data-context="9"><h2>Z</h2></section> -->)"
                      R"(<section data-context="8"><h1>H</h1></section>)")
        << "8||H|";
    QTest::newRow("'>' inside a quoted value")
        << QByteArray(R"(<section data-keywords="a>b" data-context="6"><h2>Q</h2></section>)")
        << "6||Q|a>b";
    QTest::newRow("an unterminated tag ends the scan")
        << QByteArray(R"(<section data-context="4"><h2>D</h2></section><section data-context="5" )")
        << "4||D|";
    QTest::newRow("stray '<' is text")
        << QByteArray(R"(<section data-context="4"><h2>1 < 2</h2></section>)") << "4||1 < 2|";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("not HTML at all") << QByteArray("\xff\xfe\x00<<<>>>&&&;", 14) << "";
}

void TestHelp::parse()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, expected);
    QCOMPARE(summary(wg::parseHelpDocument(html)), expected);
}

void TestHelp::titleAndIntro_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("intro");

    QTest::newRow("head and body")
        << QByteArray("<html><head><title>T &amp; U</title></head><body>\n<h1>Hi</h1>\n"
                      "<section><h2>A</h2></section></body></html>")
        << "T & U"
        << "<h1>Hi</h1>";
    QTest::newRow("no body: the intro starts after the head")
        << QByteArray("<title>X</title><p>lead</p><section><h2>A</h2></section>") << "X"
        << "<p>lead</p>";
    QTest::newRow("no sections: the whole body") << QByteArray("<body><p>only</p></body>") << ""
                                                 << "<p>only</p>";
}

void TestHelp::titleAndIntro()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, title);
    QFETCH(QString, intro);
    const wg::HelpDocument doc = wg::parseHelpDocument(html);
    QCOMPARE(doc.title, title);
    QCOMPARE(doc.intro, intro);
}

void TestHelp::lookups()
{
    const wg::HelpDocument doc = wg::parseHelpDocument(
        R"(<section id="a" data-context="40" data-keywords="b;A"><h2>first</h2></section>)"
        R"(<section id="b" data-context="40" data-keywords="a"><h2>second</h2></section>)");
    QCOMPARE(doc.topicForContext(40), 0); // the first of two with one number
    QCOMPARE(doc.topicForContext(41), -1);
    QCOMPARE(doc.topicForContext(0), -1);
    QCOMPARE(doc.topicForId(QStringLiteral("b")), 1);
    QCOMPARE(doc.topicForId(QString()), -1);

    QStringList index;
    for (const wg::HelpIndexEntry &e : doc.index())
        index << QStringLiteral("%1:%2").arg(e.keyword).arg(e.topic);
    QCOMPARE(index, QStringList({"A:0", "a:1", "b:0"}));
}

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
    QTest::newRow("nothing typed") << "ход"
                                   << "" << true;
    QTest::newRow("only blanks typed") << "ход"
                                       << "   " << true;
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
    // still parses, into no more topics than the whole file has.
    const QByteArray whole(ViewerDoc);
    const qsizetype full = wg::parseHelpDocument(whole).topics.size();
    QCOMPARE(full, 4);
    for (qsizetype n = 0; n <= whole.size(); ++n)
        QVERIFY(wg::parseHelpDocument(whole.first(n)).topics.size() <= full);
}

void TestHelp::context_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<int>("topic"); // -1: the contents with a notice
    QTest::addColumn<QString>("shows");

    QTest::newRow("title window") << 10 << 0 << "титульный текст";
    QTest::newRow("game window") << 40 << 1 << "Смотрите опции";
    QTest::newRow("options window") << 50 << 2 << "текст опций";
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
    wg::HelpWindow *w = wg::helpWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), m_owner.get());
    QCOMPARE(w->shownTopic(), topic);
    QVERIFY2(w->pageText().contains(shows), qPrintable(w->pageText()));
    if (topic >= 0) {
        QVERIFY(w->noticeText().isEmpty());
    } else {
        QVERIFY(w->noticeText().contains(QString::number(context)));
        QVERIFY(w->pageText().contains(QStringLiteral("Правила")));
    }
}

void TestHelp::contents()
{
    wg::helpContext(77); // leaves a notice that the next request must clear
    wg::helpContents();
    wg::HelpWindow *w = wg::helpWindow();
    QVERIFY(w->noticeText().isEmpty());
    QCOMPARE(w->shownTopic(), -1);
    QVERIFY(!w->searchShown());
    const QString page = w->pageText();
    QVERIFY(page.startsWith(QStringLiteral("Вступление")));
    QCOMPARE(w->windowTitle(), QStringLiteral("Тест"));
    for (const char *title : {"Титул", "Игра", "Опции", "Правила"})
        QVERIFY2(page.contains(QString::fromUtf8(title)), title);
}

void TestHelp::partialKey()
{
    wg::helpPartialKey();
    wg::HelpWindow *w = wg::helpWindow();
    QVERIFY(w->searchShown());
    QVERIFY(w->searchText().isEmpty());
    // Every keyword; one found in two topics names the topic on each row.
    QCOMPARE(w->visibleKeywords(),
             QStringList({"F12", "выбор уровня", "звуки", "меню — Титул", "меню — Игра", "музыка",
                          "правила", "стрелки — Игра", "стрелки — Правила"}));

    w->setSearchText(QStringLiteral("ЗВ"));
    QCOMPARE(w->visibleKeywords(), QStringList({"звуки"}));
    w->setSearchText(QStringLiteral("ме"));
    QCOMPARE(w->visibleKeywords(), QStringList({"меню — Титул", "меню — Игра"}));
    w->openKeywordRow(1);
    QCOMPARE(w->shownTopic(), 1);
    w->setSearchText(QStringLiteral("нет такого"));
    QVERIFY(w->visibleKeywords().isEmpty());

    // A new search request starts without a keyword.
    wg::helpPartialKey();
    QVERIFY(w->searchText().isEmpty());
    QCOMPARE(w->visibleKeywords().size(), 9);
}

void TestHelp::helpOnHelp()
{
    wg::helpOnHelp();
    wg::HelpWindow *w = wg::helpWindow();
    QVERIFY(w->isVisible());
    QVERIFY(w->pageText().contains(QStringLiteral("Как пользоваться справкой")));
    QVERIFY(w->noticeText().isEmpty());

    // It is built in: it shows without a help file too.
    QFile::remove(m_dir.filePath(QStringLiteral("Help/Gruzbox.hlp")));
    wg::helpOnHelp();
    QVERIFY(w->pageText().contains(QStringLiteral("Как пользоваться справкой")));
}

void TestHelp::missingFile_data()
{
    QTest::addColumn<int>("request");        // 0 contents, 1 search, 2 context 40
    QTest::addColumn<QByteArray>("content"); // empty: no file at all

    QTest::newRow("contents, no file") << 0 << QByteArray();
    QTest::newRow("search, no file") << 1 << QByteArray();
    QTest::newRow("context, no file") << 2 << QByteArray();
    QTest::newRow("context, file without topics") << 2 << QByteArray("<p>just text</p>");
}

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
    wg::HelpWindow *w = wg::helpWindow();
    QVERIFY(w && w->isVisible());
    QVERIFY(!w->fileLoaded());
    QCOMPARE(w->shownTopic(), -1);
    QVERIFY2(w->pageText().contains(QStringLiteral("Справка недоступна")),
             qPrintable(w->pageText()));
    QVERIFY(w->pageText().contains(QStringLiteral(".\\Help\\Gruzbox.hlp")));
    QVERIFY(w->visibleKeywords().isEmpty());
}

void TestHelp::fileReadAtEachRequest()
{
    wg::helpContext(40);
    QCOMPARE(wg::helpWindow()->pageText().contains(QStringLiteral("Смотрите")), true);
    writeHelp(R"(<section data-context="40"><h2>Новая игра</h2><p>другой текст</p></section>)");
    wg::helpContext(40);
    QVERIFY(wg::helpWindow()->pageText().contains(QStringLiteral("другой текст")));
}

void TestHelp::linksAndEsc()
{
    wg::helpContext(40);
    wg::HelpWindow *w = wg::helpWindow();
    auto *page = w->findChild<QTextBrowser *>();
    QVERIFY(page);
    emit page->anchorClicked(QUrl(QStringLiteral("#opts")));
    QCOMPARE(w->shownTopic(), 2);
    emit page->anchorClicked(QUrl(QStringLiteral("#contents")));
    QCOMPARE(w->shownTopic(), -1);
    emit page->anchorClicked(QUrl(QStringLiteral("https://example.org/#game")));
    QCOMPARE(w->shownTopic(), -1); // the viewer never leaves the file

    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    wg::helpContents(); // and comes back on the next request
    QVERIFY(w->isVisible());
}

void TestHelp::usableUnderModalWindow()
{
    // F1 in a modal window (the game window is one): the viewer must not be
    // blocked by it, so it goes above that window for the time being.
    QDialog dialog(m_owner.get());
    QWidget *parentDuringModal = nullptr;
    bool blocked = true;
    QTimer::singleShot(0, &dialog, [&] {
        wg::helpContext(40);
        wg::HelpWindow *w = wg::helpWindow();
        parentDuringModal = w->parentWidget();
        QWidget *modal = QApplication::activeModalWidget();
        // Input reaches a window only if the modal window is one of its parents.
        blocked = true;
        for (QWidget *p = w; p; p = p->parentWidget())
            if (p == modal)
                blocked = false;
        dialog.accept();
    });
    dialog.exec();
    QCOMPARE(parentDuringModal, static_cast<QWidget *>(&dialog));
    QVERIFY(!blocked);

    // With no modal window the viewer belongs to the main window again.
    wg::helpContents();
    QCOMPARE(wg::helpWindow()->parentWidget(), m_owner.get());
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
