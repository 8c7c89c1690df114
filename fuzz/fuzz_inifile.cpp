// The settings file: any file content, then one write of one key.
//
// The first input byte picks the key written and its value; the rest is the
// file as it stood. Reads never fail; after the write the key reads back as
// written, and every other key reads as it did before.

#include "check.h"
#include "failure.h"
#include "inifile.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const char *const Sections[] = {"Graphics", "graphics", "x"};
const char *const Keys[] = {"Set", "Music", "k"};

QString readAll(const wg::ProfileFile &ini, int s, int k)
{
    return ini.readString(QLatin1String(Sections[s]), QLatin1String(Keys[k]),
                          QStringLiteral("<none>"));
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
    wg::ProfileFile ini(QStringLiteral("Gruzbox.ini"));
    {
        QFile file(ini.filePath());
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }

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
    return 0;
}
