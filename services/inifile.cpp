#include "inifile.h"

#include "failure.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStandardPaths>

// Header-only use of SimpleIni, bytes in and out: the file is UTF-8 text and
// names are compared with ASCII case folding.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

wg::ProfileFile IniFile(QStringLiteral("Gruzbox.ini"));

namespace wg {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

// One line of the file: [begin, end) is its text, [end, next) its line break.
struct Line {
    qsizetype begin;
    qsizetype end;
    qsizetype next;
};

QList<Line> splitLines(const QByteArray &data)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype end = pos;
        while (end < data.size() && data[end] != '\n' && data[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < data.size() && data[next] == '\r')
            ++next;
        if (next < data.size() && data[next] == '\n')
            ++next;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

// Sets one key in the text of a settings file, reading the lines the way
// SimpleIni does (comments start with ';' or '#', "[name]" opens a section,
// "key=value" with blanks trimmed), so that the value written is the value the
// next read finds. Only the value of the first matching key changes; a new
// key goes after the last entry of the section's first block, a new section
// at the end. Every other byte stays as it was.
QByteArray withValue(const QByteArray &data, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value)
{
    const QByteArray eol = data.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QList<Line> lines = splitLines(data);

    bool inSection = false;
    qsizetype sectionTail = -1; // the last entry (or header) of the section's first block
    bool firstBlock = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        qsizetype textBegin = line.begin;
        if (i == 0 && data.startsWith("\xEF\xBB\xBF"))
            textBegin += 3; // a UTF-8 signature
        const QByteArrayView text = QByteArrayView(data).sliced(textBegin, line.end - textBegin);
        const QByteArray content = trimmed(text);
        if (content.isEmpty())
            continue;
        if (content.startsWith(';') || content.startsWith('#'))
            continue; // a comment before the next section belongs to that one
        if (content.startsWith('[')) {
            const qsizetype close = content.indexOf(']');
            if (close < 0) {
                // SimpleIni puts the entries after a header that is never
                // closed in a section no name matches; so must a write.
                inSection = false;
                firstBlock = false;
                continue;
            }
            const bool match =
                sameName(trimmed(QByteArrayView(content).sliced(1, close - 1)), section);
            firstBlock = match && sectionTail < 0;
            if (firstBlock)
                sectionTail = i;
            inSection = match;
            continue;
        }
        if (!inSection)
            continue;
        if (firstBlock)
            sectionTail = i;
        const qsizetype equals = text.indexOf('=');
        if (equals < 0 || !sameName(trimmed(text.first(equals)), key))
            continue;
        // Keep the key as spelled and any blanks around '='.
        qsizetype valueStart = textBegin + equals + 1;
        while (valueStart < line.end && isBlank(data[valueStart]))
            ++valueStart;
        return data.first(valueStart) + value.toByteArray() + data.sliced(line.end);
    }

    const QByteArray entry = key.toByteArray() + '=' + value.toByteArray() + eol;
    if (sectionTail >= 0) {
        const Line &tail = lines[sectionTail];
        if (tail.next == tail.end) // the last line of the file, with no line break
            return data + eol + entry;
        return data.first(tail.next) + entry + data.sliced(tail.next);
    }
    QByteArray out = data;
    if (!lines.isEmpty()) {
        const Line &last = lines.last();
        if (last.next == last.end)
            out += eol;
        // A blank line between the old text and the new section.
        if (!trimmed(QByteArrayView(data).sliced(last.begin, last.end - last.begin)).isEmpty())
            out += eol;
    }
    return out + '[' + section.toByteArray() + ']' + eol + entry;
}

// The file's text for SimpleIni, so that a read finds what a write would
// change: the lines exactly as withValue splits them, each ended by one LF; a
// NUL as an ordinary character (SimpleIni would stop there, a write does
// not); a section header never closed as one that no name matches (SimpleIni
// would read on past its line break for the name).
QByteArray readableText(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + 16);
    const QList<Line> lines = splitLines(data);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        qsizetype textBegin = line.begin;
        if (i == 0 && data.startsWith("\xEF\xBB\xBF"))
            textBegin += 3;
        const QByteArrayView text = QByteArrayView(data).sliced(textBegin, line.end - textBegin);
        const QByteArray content = trimmed(text);
        if (content.startsWith('[') && !content.contains(']'))
            out += "[\x01]";
        else
            out += text;
        out += '\n';
    }
    out.replace('\0', '\x01');
    return out;
}

} // namespace

std::optional<qint32> parseProfileInt(QStringView text)
{
    const auto hexDigit = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            return u - '0';
        if (u >= 'a' && u <= 'f')
            return u - 'a' + 10;
        if (u >= 'A' && u <= 'F')
            return u - 'A' + 10;
        return -1;
    };

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i == n)
        return std::nullopt;

    qsizetype hexStart = -1;
    if (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')
        hexStart = i + 1;
    else if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        hexStart = i + 2;

    if (hexStart >= 0) {
        if (hexStart == n)
            return std::nullopt;
        quint64 value = 0;
        for (i = hexStart; i < n; ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + quint64(digit);
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        return qint32(quint32(value));
    }

    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < '0' || u > '9')
            return std::nullopt;
        value = value * 10 + (u - '0');
        if (value > 2147483647)
            return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

QString ProfileFile::filePath() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(m_fileName);
}

QString ProfileFile::ReadString(const QString &section, const QString &key,
                                const QString &defaultValue) const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return cutText(defaultValue);
    const QByteArray data = readableText(file.readAll());
    file.close();

    // Several equal keys: the first one counts, as it is the one a write changes.
    CSimpleIniA ini(false, /*multiKey=*/true, /*multiLine=*/false);
    if (ini.LoadData(data.constData(), size_t(data.size())) < 0)
        return cutText(defaultValue);
    const char *value =
        ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return cutText(value ? QString::fromUtf8(value) : defaultValue);
}

bool ProfileFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return parseProfileInt(ReadString(section, key, QString())).value_or(defaultValue ? 1 : 0) != 0;
}

void ProfileFile::WriteString(const QString &section, const QString &key, const QString &value)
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

    QString line = value;
    const qsizetype lineBreak = line.indexOf(QLatin1Char('\n'));
    if (lineBreak >= 0)
        line.truncate(lineBreak);
    const qsizetype carriageReturn = line.indexOf(QLatin1Char('\r'));
    if (carriageReturn >= 0)
        line.truncate(carriageReturn);

    // Unbuffered, so a short write shows here: QSaveFile's commit does not
    // notice a failed flush and would put a cut-short file in place.
    const QByteArray text = withValue(old, section.toUtf8(), key.toUtf8(), line.toUtf8());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        refuse(m_fileName);
    if (out.write(text) != text.size())
        out.cancelWriting();
    if (!out.commit())
        refuse(m_fileName);
}

void ProfileFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace wg
