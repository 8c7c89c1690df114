#pragma once

// What the settings suites share: a settings folder of the test's own and
// whole-file reads and writes.

#include "datafiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace settings_fixture {

const auto PlainFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                       QFileDevice::ReadOther;
const auto PlainFolder = PlainFile | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                         QFileDevice::ExeOther | QFileDevice::ReadUser | QFileDevice::WriteUser |
                         QFileDevice::ExeUser;

// The settings file's bare name.
inline QString iniName()
{
    return wg::datafiles::settingsFile();
}

// The report of a write to the settings file that the system refuses.
inline QString writeRefused()
{
    return QStringLiteral("Unable to write to ") + iniName();
}

// "<missing>" when the file cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// XDG_CONFIG_HOME points at a new temporary folder while this lives. Tests
// may take the write bits from the folder and the settings file; both get
// them back before the folder is removed.
class SettingsFolder {
public:
    SettingsFolder()
    {
        if (m_dir.isValid())
            qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }
    ~SettingsFolder()
    {
        QFile::setPermissions(path(), PlainFolder);
        if (QFileInfo(iniPath()).isFile())
            QFile::setPermissions(iniPath(), PlainFile);
    }
    SettingsFolder(const SettingsFolder &) = delete;
    SettingsFolder &operator=(const SettingsFolder &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString iniPath() const { return filePath(iniName()); }

private:
    QTemporaryDir m_dir;
};

} // namespace settings_fixture
