#include "inifile.h"

#include "failure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <charconv>
#include <string_view>

namespace wg {

namespace {

using std::string_view;

constexpr string_view Blanks = " \t";
constexpr string_view LineBreaks = "\r\n";
constexpr string_view Utf8Signature = "\xEF\xBB\xBF";

string_view view(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

QByteArrayView bytes(string_view text)
{
    return {text.data(), qsizetype(text.size())};
}

string_view trimmed(string_view text)
{
    const size_t begin = text.find_first_not_of(Blanks);
    if (begin == string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(Blanks) + 1 - begin);
}

bool sameName(string_view a, string_view b)
{
    return bytes(a).compare(bytes(b), Qt::CaseInsensitive) == 0;
}

QString cutText(QString text)
{
    if (text.size() > ProfileTextLimit) {
        text.truncate(ProfileTextLimit);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

[[noreturn]] void refuse(const QString &fileName)
{
    throw Failure(QStringLiteral("Unable to write to %1").arg(fileName));
}

// Where one key stands in the text of a settings file, read line by line as
// the ProfileFile comment tells. Reads and writes both go by this, so a value
// written is the value the next read finds.
struct Entry {
    // The entry's value runs from its first non-blank after '=' to the end of
    // its line, blanks after it included; -1 when the key is not there.
    qsizetype valueBegin = -1;
    qsizetype lineEnd = -1;

    // When the key is not there: just past the last line of the section's
    // first block (its line break included), where a new entry goes; -1 when
    // the section is not there either.
    qsizetype sectionEnd = -1;
    // The file's last line: blank (or no line at all), and without a line break.
    bool lastLineBlank = true;
    bool lastLineOpen = false;

    bool found() const { return valueBegin >= 0; }
};

Entry findEntry(string_view text, string_view section, string_view key)
{
    Entry entry;
    bool inSection = false;
    bool inFirstBlock = false;
    size_t pos = text.starts_with(Utf8Signature) ? Utf8Signature.size() : 0;
    while (pos < text.size()) {
        const size_t lineBegin = pos;
        const size_t lineEnd = std::min(text.find_first_of(LineBreaks, pos), text.size());
        pos = lineEnd;
        if (pos < text.size() && text[pos] == '\r')
            ++pos;
        if (pos < text.size() && text[pos] == '\n')
            ++pos;
        const string_view line = text.substr(lineBegin, lineEnd - lineBegin);
        const string_view content = trimmed(line);
        entry.lastLineBlank = content.empty();
        entry.lastLineOpen = pos == lineEnd;

        // Blank lines and comments do not lengthen a section: a comment
        // before the next section belongs to that one.
        if (content.empty() || content.starts_with(';') || content.starts_with('#'))
            continue;
        if (content.starts_with('[')) {
            const size_t close = content.find(']');
            inSection = close != string_view::npos &&
                        sameName(trimmed(content.substr(1, close - 1)), section);
            inFirstBlock = inSection && entry.sectionEnd < 0;
            if (inFirstBlock)
                entry.sectionEnd = qsizetype(pos);
            continue;
        }
        if (!inSection)
            continue;
        if (inFirstBlock)
            entry.sectionEnd = qsizetype(pos);
        const size_t equals = line.find('=');
        if (equals == string_view::npos || !sameName(trimmed(line.substr(0, equals)), key))
            continue;
        const size_t valueBegin = std::min(line.find_first_not_of(Blanks, equals + 1), line.size());
        entry.valueBegin = qsizetype(lineBegin + valueBegin);
        entry.lineEnd = qsizetype(lineEnd);
        return entry;
    }
    return entry;
}

// The text of a settings file with `key` in `section` set to `value` (one line).
QByteArray withValue(const QByteArray &text, const QByteArray &section, const QByteArray &key,
                     const QByteArray &value)
{
    const Entry entry = findEntry(view(text), view(section), view(key));
    if (entry.found())
        return text.first(entry.valueBegin) + value + text.sliced(entry.lineEnd);

    const QByteArray eol = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray line = key + '=' + value + eol;
    if (entry.sectionEnd >= 0) {
        const bool endsOpen = entry.sectionEnd == text.size() && entry.lastLineOpen;
        return text.first(entry.sectionEnd) + (endsOpen ? eol : QByteArray()) + line +
               text.sliced(entry.sectionEnd);
    }
    QByteArray out = text;
    if (entry.lastLineOpen)
        out += eol;
    if (!entry.lastLineBlank)
        out += eol; // a blank line between the old text and the new section
    return out + '[' + section + ']' + eol + line;
}

} // namespace

std::optional<qint32> parseProfileInt(QStringView text)
{
    // Every character the rule accepts is ASCII; any other one turns into
    // '?' here, which the rule refuses as well.
    const QByteArray latin1 = text.toLatin1();
    string_view digits = view(latin1);
    digits.remove_prefix(std::min(digits.find_first_not_of(Blanks), digits.size()));

    const auto wholeNumber = [](string_view digits, quint32 &value, int base) {
        const char *end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
        return error == std::errc() && stop == end;
    };
    quint32 value = 0;
    for (const string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (digits.starts_with(prefix)) {
            if (!wholeNumber(digits.substr(prefix.size()), value, 16))
                return std::nullopt;
            return qint32(value);
        }
    }
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+'))
        digits.remove_prefix(1);
    // An unsigned number takes no sign of its own, so "+-1" is refused.
    if (!wholeNumber(digits, value, 10) || value > 2147483647u)
        return std::nullopt;
    return negative ? -qint32(value) : qint32(value);
}

QString ProfileFile::filePath() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(m_fileName);
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return cutText(defaultValue);
    const QByteArray text = file.readAll();
    file.close();

    const Entry entry = findEntry(view(text), view(section.toUtf8()), view(key.toUtf8()));
    if (!entry.found())
        return cutText(defaultValue);
    const string_view value =
        view(text).substr(size_t(entry.valueBegin), size_t(entry.lineEnd - entry.valueBegin));
    return cutText(QString::fromUtf8(bytes(trimmed(value))));
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return parseProfileInt(readString(section, key, QString())).value_or(defaultValue ? 1 : 0) != 0;
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString path = filePath();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        refuse(m_fileName);

    QByteArray old;
    if (info.exists()) {
        // A file marked read-only (no write bit for anybody) is refused for
        // every user, root included, like a read-only file on Windows.
        constexpr auto anyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!info.isFile() || !info.isWritable() || !(info.permissions() & anyWrite))
            refuse(m_fileName);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            refuse(m_fileName);
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            refuse(m_fileName);
    }

    // The value up to its first line break: one line of the file.
    const QByteArray utf8 = value.toUtf8();
    const string_view line = view(utf8).substr(0, view(utf8).find_first_of(LineBreaks));

    // Unbuffered, so a short write shows here: QSaveFile's commit does not
    // notice a failed flush and would put a cut-short file in place.
    const QByteArray text =
        withValue(old, section.toUtf8(), key.toUtf8(), bytes(line).toByteArray());
    // The same bytes again, as every start writes back what it has read: put
    // over the file in place. A crash cannot leave other bytes there, so the
    // copy and its sync to the disk that a change needs are spared (the
    // title window on screen 2.3 ms sooner here).
    if (info.exists() && text == old) {
        QFile same(path);
        if (!same.open(QIODevice::ReadWrite | QIODevice::Unbuffered) ||
            same.write(text) != text.size())
            refuse(m_fileName);
        return;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        refuse(m_fileName);
    if (out.write(text) != text.size())
        out.cancelWriting();
    if (!out.commit())
        refuse(m_fileName);
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace wg
