// The settings file: any file content, then one write of one key.
//
// The first input byte picks the key written and its value; the rest is the
// file as it stood. Reads never fail; after the write the key reads back as
// written, every other key reads as it did before, and every other byte of
// the file is still there: the write changed a value within its line, or put
// in the entry (with its section header, when new) and nothing else.

#include "check.h"
#include "datafiles.h"
#include "failure.h"
#include "inifile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const Sections[] = {"Graphics", "graphics", "x"};
const char *const Keys[] = {"Set", "Music", "k"};

// No value read from the file holds a line break.
const QString Missing = QStringLiteral("\n");

QString readAll(const wg::ProfileFile &ini, int s, int k)
{
    return ini.readString(QLatin1String(Sections[s]), QLatin1String(Keys[k]), Missing);
}

bool hasLineBreak(const QByteArray &text)
{
    return text.contains('\n') || text.contains('\r');
}

// Whether `after` is `before` with `inserted` put in at one place.
bool insertedOnce(const QByteArray &before, const QByteArray &after, const QByteArray &inserted)
{
    const qsizetype size = inserted.size();
    if (after.size() != before.size() + size)
        return false;
    const qsizetype head =
        std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
        before.begin();
    // Where an insertion works, so does one a copy of it further on: trying
    // the last `size` places up to the common start is enough.
    for (qsizetype at = std::max<qsizetype>(0, head - size); at <= head; ++at) {
        if (after.sliced(at, size) == inserted && after.sliced(at + size) == before.sliced(at))
            return true;
    }
    return false;
}

// Whether `after` is `before` with only its entry for `key` changed: when the
// key `existed`, its value within its line; otherwise the entry put in, with
// a line break before it when the line before had none, and when new, its
// section header and perhaps a blank line before that.
bool changedOnlyEntry(const QByteArray &before, const QByteArray &after, bool existed,
                      const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    if (existed) {
        const qsizetype head =
            std::mismatch(before.begin(), before.end(), after.begin(), after.end()).first -
            before.begin();
        const qsizetype common = std::min(before.size(), after.size()) - head;
        const qsizetype tail =
            std::mismatch(before.rbegin(), before.rbegin() + common, after.rbegin()).first -
            before.rbegin();
        return !hasLineBreak(before.sliced(head, before.size() - head - tail)) &&
               !hasLineBreak(after.sliced(head, after.size() - head - tail));
    }
    const QByteArray eol = before.contains("\r\n") ? "\r\n" : "\n";
    const QByteArray entry = key + '=' + value + eol;
    const QByteArray header = '[' + section + ']' + eol;
    for (const QByteArray &inserted :
         {entry, eol + entry, header + entry, eol + header + entry, eol + eol + header + entry}) {
        if (insertedOnce(before, after, inserted))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The settings file lives in a folder of our own for the whole run.
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    setenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()).constData(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    wg::ProfileFile ini(wg::datafiles::settingsFile());
    const QByteArray old(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QFile file(ini.filePath());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(file.write(old) == old.size());
    file.close();

    QString before[3][3];
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 3; ++k) {
            before[s][k] = readAll(ini, s, k);
            check(before[s][k].size() <= wg::ProfileTextLimit);
            const std::optional<qint32> number = wg::parseProfileInt(before[s][k]);
            if (number)
                check(ini.readBool(QLatin1String(Sections[s]), QLatin1String(Keys[k]), false) ==
                      (*number != 0));
        }
    }

    const int ws = data[0] % 3, wk = (data[0] / 3) % 3;
    const QString value = QString::number(data[0] / 9);
    try {
        ini.writeString(QLatin1String(Sections[ws]), QLatin1String(Keys[wk]), value);
    } catch (const wg::Failure &) {
        check(false); // the folder is ours and writable
    }
    for (int s = 0; s < 3; ++s) {
        for (int k = 0; k < 3; ++k) {
            // Section names match without case, so "graphics" is "Graphics".
            const bool written = k == wk && (s == ws || (s < 2 && ws < 2));
            check(readAll(ini, s, k) == (written ? value : before[s][k]));
        }
    }
    check(file.open(QIODevice::ReadOnly));
    check(changedOnlyEntry(old, file.readAll(), before[ws][wk] != Missing, Sections[ws], Keys[wk],
                           value.toLatin1()));
    return 0;
}
