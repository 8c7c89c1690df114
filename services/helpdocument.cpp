/*
 * Turns the bytes of a help file into a HelpDocument and answers lookups on it. fromXhtml runs a
 * HelpDocumentReader once: its token loop passes start tags, end tags and text to handlers, which
 * act on whether a topic, the intro or neither is open. Those two are never open together, because
 * a section closes the intro before it starts a topic. Markup inside either is written back out
 * through an HtmlFragment, while element counters tell which end tag closes it. The lookups then
 * scan the finished topic list, and keywordIndex builds its sorted rows afresh on each call.
 */
#include "helpdocument.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <memory>
#include <optional>

namespace wg {

namespace {

bool isHeading(QStringView name)
{
    // Lower case only: "h2" passes, while "hr", "h7" and "H2" do not.
    return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// A piece of the file written back out as HTML: namespaces dropped,
// comments and processing instructions left out.
class HtmlFragment {
public:
    // The writer keeps a pointer to m_html, so a fragment must stay where it was built; the reader
    // holds it by unique_ptr.
    HtmlFragment() : m_writer(&m_html) {}

    void copy(const QXmlStreamReader &xml)
    {
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            // name() is the local name without a prefix, whereas attributes below keep theirs.
            m_writer.writeStartElement(xml.name().toString());
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                m_writer.writeAttribute(attribute.qualifiedName().toString(),
                                        attribute.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            // The writer closes its innermost open element, so each end tag passed here needs its
            // start tag passed before. The callers keep this balance by copying neither tag of the
            // enclosing body or topic section.
            m_writer.writeEndElement(); // an empty one as "<td/>", which rich text reads right
            break;
        case QXmlStreamReader::Characters:
            // The reader has already decoded entities, and the writer escapes them again: "&lt;"
            // in the file stays "&lt;" in the fragment instead of becoming markup.
            m_writer.writeCharacters(xml.text().toString());
            break;
        default:
            break;
        }
    }

    QString html() const { return m_html; }

private:
    QString m_html;
    QXmlStreamWriter m_writer;
};

} // namespace

// One pass over the file's tokens, collecting the title, the intro and the
// topics as it goes.
class HelpDocumentReader {
public:
    explicit HelpDocumentReader(QByteArrayView data) : m_xml(data.toByteArray()) {}

    HelpDocument read()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                startElement();
                break;
            case QXmlStreamReader::EndElement:
                endElement();
                break;
            case QXmlStreamReader::Characters:
                characters();
                break;
            default:
                break;
            }
        }
        // A syntax error also ends the loop. A topic still open then is dropped, since only
        // finishTopic appends it, but an open intro is kept by the finishIntro call below.
        if (m_xml.hasError()) {
            m_doc.m_errorString = m_xml.errorString();
            m_doc.m_errorLine = m_xml.lineNumber();
            m_doc.m_errorColumn = m_xml.columnNumber();
        }
        finishIntro();
        // Moves the result out, so a reader serves for one read() only.
        return std::move(m_doc);
    }

private:
    void startElement()
    {
        const QStringView name = m_xml.name();
        if (m_topic) {
            // A section nested in a topic comes through here too and merely adds to the depth, so
            // its end tag does not finish the topic.
            ++m_topicDepth;
            if (m_topic->title.isEmpty() && m_headingDepth == 0 && isHeading(name))
                m_headingDepth = m_topicDepth;
            m_topicHtml->copy(m_xml);
        } else if (name == u"section") {
            // Must come before startTopic: it ends the intro even when elements in it are still
            // open, and text between later sections is then ignored.
            finishIntro();
            startTopic();
        } else if (m_intro) {
            ++m_introOpen;
            m_intro->copy(m_xml);
        } else if (name == u"body" && !m_introDone) {
            m_intro = std::make_unique<HtmlFragment>();
        } else if (name == u"title" && m_doc.m_title.isEmpty()) {
            // Reads on past </title>, so the main loop never sees the title's text or end tag.
            m_doc.m_title =
                m_xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        }
    }

    void endElement()
    {
        if (m_topic) {
            // Compared before the depth is lowered. In <section><h2>A <b>B</b></h2> the heading
            // depth is 2: </b> arrives at depth 3 and is passed over, </h2> at depth 2 sets the
            // title "A B".
            if (m_topicDepth == m_headingDepth) {
                m_topic->title = m_heading.simplified();
                // Set even if the heading held no text; a later heading is then not tried and
                // finishTopic supplies the title.
                m_headingDepth = -1; // the first heading only
            }
            if (--m_topicDepth == 0)
                finishTopic();
            else
                m_topicHtml->copy(m_xml);
        } else if (m_intro) {
            if (m_introOpen-- == 0) { // </body>
                finishIntro();
            } else {
                m_intro->copy(m_xml);
            }
        }
    }

    void characters()
    {
        if (m_topic) {
            if (m_headingDepth > 0)
                m_heading += m_xml.text();
            m_topicHtml->copy(m_xml);
        } else if (m_intro) {
            m_intro->copy(m_xml);
        }
    }

    void startTopic()
    {
        const QXmlStreamAttributes attributes = m_xml.attributes();
        m_topic.emplace();
        m_topic->id = attributes.value(QLatin1String("id")).trimmed().toString();
        bool ok = false;
        const int context = attributes.value(QLatin1String("data-context")).trimmed().toInt(&ok);
        // A missing, non-numeric, zero, negative or overflowing value becomes 0, which
        // topicForContext never matches.
        m_topic->context = ok && context > 0 ? context : 0;
        for (const QStringView word :
             attributes.value(QLatin1String("data-keywords")).tokenize(u';')) {
            const QString keyword = word.toString().simplified();
            // "ход; Ход ;;F12" gives "ход" and "F12": the first spelling is kept.
            if (!keyword.isEmpty() && !m_topic->keywords.contains(keyword, Qt::CaseInsensitive))
                m_topic->keywords << keyword;
        }
        m_topicHtml = std::make_unique<HtmlFragment>();
        m_topicDepth = 1;
        m_headingDepth = 0;
        m_heading.clear();
    }

    void finishTopic()
    {
        m_topic->html = m_topicHtml->html();
        // N is the topic's position counted from 1 over all topics, titled or not: an untitled
        // third topic is "Раздел 3".
        if (m_topic->title.isEmpty())
            m_topic->title = QStringLiteral("Раздел %1").arg(m_doc.m_topics.size() + 1);
        m_doc.m_topics.append(std::move(*m_topic));
        m_topic.reset();
        m_topicHtml.reset();
    }

    // Safe to repeat: it runs at each topic's start, at </body> and at the end of the read, but
    // only a call that finds an open intro stores text. m_introDone then keeps another <body> from
    // starting one.
    void finishIntro()
    {
        if (m_intro)
            m_doc.m_introHtml = m_intro->html().trimmed();
        m_intro.reset();
        m_introDone = true;
    }

    QXmlStreamReader m_xml;
    HelpDocument m_doc;

    std::unique_ptr<HtmlFragment> m_intro;
    int m_introOpen = 0; // elements open inside <body>
    bool m_introDone = false;

    std::optional<HelpTopic> m_topic; // the topic being read
    std::unique_ptr<HtmlFragment> m_topicHtml;
    int m_topicDepth = 0;   // elements open in the topic, its section counted
    int m_headingDepth = 0; // depth of its first heading while inside it; -1 after
    QString m_heading;
};

HelpDocument HelpDocument::fromXhtml(QByteArrayView data)
{
    return HelpDocumentReader(data).read();
}

int HelpDocument::topicForContext(int context) const
{
    // 0 marks topics without a number, so searching for it would find one of those.
    if (context <= 0)
        return -1;
    const auto it = std::find_if(m_topics.cbegin(), m_topics.cend(),
                                 [context](const HelpTopic &t) { return t.context == context; });
    return it == m_topics.cend() ? -1 : int(it - m_topics.cbegin());
}

int HelpDocument::topicForId(const QString &id) const
{
    // Topics without an id store an empty one, which must not count as a match.
    if (id.isEmpty())
        return -1;
    const auto it = std::find_if(m_topics.cbegin(), m_topics.cend(),
                                 [&id](const HelpTopic &t) { return t.id == id; });
    return it == m_topics.cend() ? -1 : int(it - m_topics.cbegin());
}

QList<HelpIndexEntry> HelpDocument::keywordIndex() const
{
    QList<HelpIndexEntry> entries;
    for (int t = 0; t < m_topics.size(); ++t)
        for (const QString &keyword : m_topics[t].keywords)
            entries.append({keyword, t});
    // Spellings that differ only in case are ordered by code unit, so identical ones stand
    // together, and the stable sort leaves those in topic order. "Ход" in topics 0 and 2 and "ход"
    // in topic 1 come out as topics 0, 2, 1.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HelpIndexEntry &a, const HelpIndexEntry &b) {
                         const int c = a.keyword.compare(b.keyword, Qt::CaseInsensitive);
                         return c != 0 ? c < 0 : a.keyword < b.keyword;
                     });
    return entries;
}

bool keywordMatches(const QString &keyword, const QString &typed)
{
    // Folds white space just as startTopic does for stored keywords, so extra blanks between typed
    // words do not prevent a match.
    const QString t = typed.simplified();
    return t.isEmpty() || keyword.contains(t, Qt::CaseInsensitive);
}

} // namespace wg
