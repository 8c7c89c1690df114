// The settings file as another program, a full disk or a crash may leave it:
// reads give the defaults or the values present, refused writes say so and
// change nothing, and no write loses or mixes anything.

#include "failure.h"
#include "inifile.h"
#include "settingsfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace settings_fixture;

namespace {

// Where `after` differs from `before`: the bytes of each between their
// common start and common end.
std::pair<QByteArray, QByteArray> difference(const QByteArray &before, const QByteArray &after)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    return {before.sliced(head, before.size() - head - tail),
            after.sliced(head, after.size() - head - tail)};
}

QByteArray withoutBreaks(QByteArray text)
{
    return text.replace('\r', "").replace('\n', "");
}

} // namespace

class TestSettingsFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void strangeFile_data();
    void strangeFile();
    void unclosedHeader();
    void refusedAsPlayer_data();
    void refusedAsPlayer();
    void writeCutAtEveryByte();
    void writeKilledAtAnyMoment();

private:
    QString iniPath() const { return m_config->iniPath(); }

    std::optional<settings_fixture::SettingsFolder> m_config;
    wg::ProfileFile m_ini{iniName()};
};

void TestSettingsFaults::init()
{
    m_config.emplace();
    QVERIFY(m_config->isValid());
}

void TestSettingsFaults::cleanup()
{
    m_config.reset();
}

void TestSettingsFaults::strangeFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("set"); // "Set" under "Graphics", default "1"
    QTest::addColumn<bool>("music");  // "Music" under "Audio", default on

    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 256));
    garbage.replace('[', '{').replace('=', '-'); // no section, no entry by chance

    QTest::newRow("empty") << QByteArray() << "1" << true;
    QTest::newRow("binary garbage") << garbage << "1" << true;
    QTest::newRow("garbage, then the settings")
        << garbage + "\n[Graphics]\nSet=3\n[Audio]\nMusic=0\n"
        << "3" << false;
    QTest::newRow("a NUL before the settings")
        << QByteArray("; \0 written by another program\n[Graphics]\nSet=2\n", 48) << "2" << true;
    QTest::newRow("a NUL inside a value")
        << QByteArray("[Graphics]\nSet=2\0junk\n[Audio]\nMusic=0\n", 38)
        << QString::fromLatin1("2\0junk", 6) << false;
    QTest::newRow("a line of 1 MB before the settings")
        << QByteArray(1024 * 1024, 'x') + "\n[Audio]\nMusic=0\n"
        << "1" << false;
    QTest::newRow("a value of 5000 characters") << "[Graphics]\nSet=" + QByteArray(5000, '7') + "\n"
                                                << QString(1023, QLatin1Char('7')) << true;
    QTest::newRow("CR line breaks only")
        << QByteArray("[Graphics]\rSet=2\r[Audio]\rMusic=0\r") << "2" << false;
    QTest::newRow("a section header never closed")
        << QByteArray("[Graphics\nSet=2\n[Audio]\nMusic=0\n") << "1" << false;
    QTest::newRow("UTF-16 text") << QByteArray("\xff\xfe[\0A\0u\0d\0i\0o\0]\0\n\0", 18) << "1"
                                 << true;
}

void TestSettingsFaults::strangeFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, set);
    QFETCH(bool, music);

    writeAll(iniPath(), file);
    QCOMPARE(m_ini.readString("Graphics", "Set", "1"), set);
    QCOMPARE(m_ini.readBool("Audio", "Music", true), music);
    QCOMPARE(m_ini.readBool("Audio", "Sound", true), true);

    // One write: it reads back, the other values read as before, and the
    // file differs from the old one only by the entry written.
    m_ini.writeBool("Audio", "Sound", false);
    QCOMPARE(m_ini.readBool("Audio", "Sound", true), false);
    QCOMPARE(m_ini.readString("Graphics", "Set", "1"), set);
    QCOMPARE(m_ini.readBool("Audio", "Music", true), music);
    const auto [removed, added] = difference(file, readAll(iniPath()));
    QCOMPARE(removed, QByteArray());
    QVERIFY2(withoutBreaks(added) == "Sound=0" || withoutBreaks(added) == "[Audio]Sound=0",
             added.constData());

    // A second write changes that entry in place.
    const QByteArray once = readAll(iniPath());
    m_ini.writeBool("Audio", "Sound", true);
    QCOMPARE(difference(once, readAll(iniPath())),
             std::make_pair(QByteArray("0"), QByteArray("1")));
}

void TestSettingsFaults::unclosedHeader()
{
    // A line break inside a section's brackets: the entries after it belong
    // to no section a read can name, so a write must not change them.
    const QByteArray old = "[Graphics]\r\nSet=2\r\n\r\n[Audio\r]\nMusic=0\r\nSound=1\r\n";
    writeAll(iniPath(), old);
    QCOMPARE(m_ini.readString("Graphics", "Music", "none"), QStringLiteral("none"));
    QCOMPARE(m_ini.readString("Audio", "Music", "none"), QStringLiteral("none"));

    m_ini.writeString("Graphics", "Music", "2");
    QCOMPARE(m_ini.readString("Graphics", "Music", "none"), QStringLiteral("2"));
    QCOMPARE(readAll(iniPath()), QByteArray(old).replace("Set=2\r\n", "Set=2\r\nMusic=2\r\n"));

    // A lone '[' at the end: a section added after it is read as written.
    writeAll(iniPath(), "; ours\n[Other\nk=v\n[\n");
    m_ini.writeString("x", "Set", "4");
    QCOMPARE(m_ini.readString("x", "Set", "none"), QStringLiteral("4"));
    QCOMPARE(m_ini.readString("Other", "k", "none"), QStringLiteral("none"));
}

void TestSettingsFaults::refusedAsPlayer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file") << "file";
    QTest::newRow("file in a read-only folder") << "folder";
}

void TestSettingsFaults::refusedAsPlayer()
{
    QFETCH(QString, how);

    // Root writes wherever it likes; the player does not. As root the reads
    // and the write run in a child that has become an ordinary user.
    const QByteArray old = "; mine\n[Graphics]\nSet=2\n[Audio]\nMusic=0\n";
    writeAll(iniPath(), old);
    QVERIFY(QFile::setPermissions(m_config->path(), PlainFolder));
    if (how == "file")
        QVERIFY(QFile::setPermissions(iniPath(), PlainFile & ~QFileDevice::WriteOwner));
    else
        QVERIFY(QFile::setPermissions(m_config->path(), PlainFolder & ~QFileDevice::WriteOwner &
                                                            ~QFileDevice::WriteUser));
    // In a read-only folder the file itself is the player's to write.
    if (how == "folder" && geteuid() == 0)
        QCOMPARE(chown(QFile::encodeName(iniPath()).constData(), 65534, 65534), 0);

    const auto attempt = [this]() -> QString {
        QString out = m_ini.readString("Graphics", "Set", "1") +
                      (m_ini.readBool("Audio", "Music", true) ? "on" : "off");
        try {
            m_ini.writeBool("Audio", "Sound", false);
            out += " written";
        } catch (const wg::Failure &failure) {
            out += QLatin1Char(' ') + failure.text();
        }
        return out;
    };
    const QString expected = QStringLiteral("2off ") + writeRefused();

    if (geteuid() != 0) {
        QCOMPARE(attempt(), expected);
    } else {
        int pipeFds[2];
        QCOMPARE(pipe(pipeFds), 0);
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            close(pipeFds[0]);
            const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
            const QByteArray result = dropped ? attempt().toUtf8() : QByteArray("setuid failed");
            const ssize_t n = write(pipeFds[1], result.constData(), size_t(result.size()));
            _exit(n == result.size() ? 0 : 1);
        }
        close(pipeFds[1]);
        QByteArray result;
        char buffer[256];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            result.append(buffer, n);
        close(pipeFds[0]);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(QString::fromUtf8(result), expected);
    }
    QCOMPARE(readAll(iniPath()), old);
    QCOMPARE(QDir(m_config->path()).entryList(QDir::Files | QDir::Hidden), QStringList{iniName()});
}

void TestSettingsFaults::writeCutAtEveryByte()
{
    // A file size limit stops the new text after any number of bytes, the
    // way a full disk does, root included: the old file must stay whole.
    const QByteArray old = "; mine\r\n[Graphics]\r\nSet=2\r\n\r\n[Audio]\r\nMusic=0\r\n";
    writeAll(iniPath(), old);
    const QByteArray longer = QByteArray(old).replace("Set=2", "Set=2" + QByteArray(40, '3'));

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QStringList wrong;
    for (qsizetype limit = 0; limit < longer.size(); ++limit) {
        rlimit small = saved;
        small.rlim_cur = rlim_t(limit);
        setrlimit(RLIMIT_FSIZE, &small);
        QString error;
        try {
            m_ini.writeString("Graphics", "Set", "2" + QString(40, QLatin1Char('3')));
        } catch (const wg::Failure &failure) {
            error = failure.text();
        }
        setrlimit(RLIMIT_FSIZE, &saved);
        if (error != writeRefused() || readAll(iniPath()) != old)
            wrong << QString::number(limit);
    }
    std::signal(SIGXFSZ, previousHandler);
    QVERIFY2(wrong.isEmpty(), qPrintable("cut after bytes " + wrong.join(", ")));
    QCOMPARE(QDir(m_config->path()).entryList(QDir::Files | QDir::Hidden), QStringList{iniName()});

    // With room again the write goes through.
    m_ini.writeString("Graphics", "Set", "2" + QString(40, QLatin1Char('3')));
    QCOMPARE(readAll(iniPath()), longer);
}

void TestSettingsFaults::writeKilledAtAnyMoment()
{
    // A child writes two settings files in turn as fast as it can and is
    // killed at a different moment each round: whatever it left is one of
    // the two files, whole.
    const QByteArray a = "; mine\n[Graphics]\nSet=1\n[Audio]\nMusic=1\n";
    const QByteArray b =
        "; mine\n[Graphics]\nSet=3" + QByteArray(300, '3') + "\n[Audio]\nMusic=1\n";
    writeAll(iniPath(), a);
    for (int round = 0; round < 40; ++round) {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                m_ini.writeString("Graphics", "Set",
                                  i % 2 ? QStringLiteral("1")
                                        : "3" + QString(300, QLatin1Char('3')));
        }
        usleep(useconds_t(500 + round * 373 % 5000));
        kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        const QByteArray left = readAll(iniPath());
        QVERIFY2(left == a || left == b,
                 qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(left.size())));
        QCOMPARE(m_ini.readString("Audio", "Music", ""), QStringLiteral("1"));
    }
}

QTEST_GUILESS_MAIN(TestSettingsFaults)
#include "tst_settingsfaults.moc"
