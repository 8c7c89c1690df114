// The help file reader: any bytes give a document, and every lookup on it
// stays within it.

#include "help.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const wg::HelpDocument doc = wg::parseHelpDocument(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    for (int context : {10, 40, 50, 0, -1}) {
        const int topic = doc.topicForContext(context);
        if (topic < -1 || topic >= doc.topics.size())
            std::abort();
    }
    for (const wg::HelpIndexEntry &entry : doc.index()) {
        if (entry.topic < 0 || entry.topic >= doc.topics.size() || entry.keyword.isEmpty())
            std::abort();
        if (!wg::keywordMatches(entry.keyword, entry.keyword.left(2)))
            std::abort();
    }
    for (const wg::HelpTopic &topic : doc.topics) {
        if (!topic.id.isEmpty() && doc.topicForId(topic.id) < 0)
            std::abort();
    }
    return 0;
}
