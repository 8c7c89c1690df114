// The help file reader: any bytes give a document, every lookup on it stays
// within it, and what it keeps of a topic is itself well-formed.

#include "helpdocument.h"

#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const wg::HelpDocument doc = wg::HelpDocument::fromXhtml(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (doc.hasError() && (doc.errorLine() < 1 || doc.errorColumn() < 0))
        std::abort();
    for (int context : {10, 40, 50, 0, -1}) {
        const int topic = doc.topicForContext(context);
        if (topic < -1 || topic >= doc.topics().size())
            std::abort();
    }
    for (const wg::HelpIndexEntry &entry : doc.keywordIndex()) {
        if (entry.topic < 0 || entry.topic >= doc.topics().size() || entry.keyword.isEmpty())
            std::abort();
        if (!wg::keywordMatches(entry.keyword, entry.keyword.left(2)))
            std::abort();
    }
    for (const wg::HelpTopic &topic : doc.topics()) {
        if (topic.title.isEmpty() || (!topic.id.isEmpty() && doc.topicForId(topic.id) < 0))
            std::abort();
        // Only complete sections become topics, so their text reads back whole.
        QXmlStreamReader fragment(QStringLiteral("<t>%1</t>").arg(topic.html));
        fragment.setNamespaceProcessing(false); // prefixes are kept, their declarations not
        while (!fragment.atEnd())
            fragment.readNext();
        if (fragment.hasError())
            std::abort();
    }
    return 0;
}
