// The settings file: the flag rule, reads afresh with defaults, names without
// case, writes that keep the rest of the file and never leave it half done.

#include "failure.h"
#include "inifile.h"
#include "settingsfolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace settings_fixture;

// Every test gets its own settings folder, built in init() and destroyed in cleanup(), while the
// ProfileFile object under test lives on from one test to the next. A slot named like another plus
// "_data" supplies that test's rows, and QtTest runs init() and cleanup() around each row, so no
// row may count on what an earlier one wrote.
class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void flagRule_data();
    void flagRule();
    void readFlag_data();
    void readFlag();
    void readsWithoutFile();
    void readsAfreshAndIgnoresCase();
    void emptyTextIsNotDefault();
    void valuesCutAt1023();
    void write_data();
    void write();
    void writeCreatesFolder();
    void writeKeepsPermissions();
    void sameBytesWrittenInPlace();
    void refusedWrite_data();
    void refusedWrite();
    void fullDiskLeavesOldFile();

private:
    // Dereferences the optional, so it may be called only between init() and cleanup().
    QString iniPath() const { return m_config->iniPath(); }

    // Optional so that a fresh folder can be built for each test and dropped after it, although
    // the test object itself is built once.
    std::optional<settings_fixture::SettingsFolder> m_config;
    // Built once, before the first folder exists, and given only a file name. It must therefore
    // work out the folder at each call; writeCreatesFolder() moves the folder under it and expects
    // it to follow.
    wg::ProfileFile m_ini{iniName()};
};

void TestIniFile::init()
{
    m_config.emplace();
    QVERIFY(m_config->isValid());
}

void TestIniFile::cleanup()
{
    // Destroys the fixture after each row; rows such as "new file" need to start without a
    // settings file.
    m_config.reset();
}

// The rows spell out the whole grammar: a decimal number may have blanks before it and one sign, a
// hexadecimal one starts with "$", "x", "X", "0x" or "0X" and takes no sign. Where valid is false,
// the value column is a filler that flagRule() does not look at.
void TestIniFile::flagRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("one") << "1" << true << 1;
    QTest::newRow("two") << "2" << true << 2;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("leading zeros") << "0012" << true << 12;
    QTest::newRow("leading blanks") << "  \t 3" << true << 3;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483647" << true << -2147483647;
    QTest::newRow("beyond largest") << "2147483648" << false << 0;
    // The decimal range is symmetric: -2147483648 would fit in a qint32 and is refused all the
    // same.
    QTest::newRow("beyond smallest") << "-2147483648" << false << 0;
    QTest::newRow("far beyond") << "99999999999999999999999" << false << 0;
    QTest::newRow("0x") << "0x10" << true << 16;
    QTest::newRow("0X, mixed case digits") << "0XaF" << true << 175;
    QTest::newRow("dollar") << "$10" << true << 16;
    QTest::newRow("x") << "x1f" << true << 31;
    QTest::newRow("X") << "X1F" << true << 31;
    QTest::newRow("hex, blanks before") << "  $1" << true << 1;
    // Hexadecimal digits fill the 32 bits directly, sign bit included, so $FFFFFFFF is -1 and not
    // an overflow.
    QTest::newRow("hex, all 32 bits") << "$FFFFFFFF" << true << -1;
    // The limit counts bits, not digits: ten digits with leading zeros give 255, while the nine
    // digits of $100000000 in the next row need a 33rd bit and fail.
    QTest::newRow("hex, leading zeros") << "0x00000000ff" << true << 255;
    QTest::newRow("hex, 33 bits") << "$100000000" << false << 0;
    QTest::newRow("hex prefix alone") << "$" << false << 0;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("sign before hex") << "-$10" << false << 0;
    QTest::newRow("hex with sign") << "0x-1" << false << 0;
    QTest::newRow("hex digit out of range") << "$1G" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("sign alone") << "+" << false << 0;
    QTest::newRow("word") << "yes" << false << 0;
    // Blanks are allowed only before the number. A value in the file may still have blanks after
    // it, as the row "blanks around" of readFlag_data() shows, so they have to be dropped before
    // the text gets to this rule.
    QTest::newRow("blank after digits") << "1 " << false << 0;
    QTest::newRow("letter after digits") << "1a" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    // U+0663 is a digit to Unicode-aware tests such as QChar::isDigit(), so the parser has to
    // compare with '0' to '9' itself.
    QTest::newRow("non-ASCII digit") << QStringLiteral("\u0663") << false << 0;
}

void TestIniFile::flagRule()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const std::optional<qint32> parsed = wg::parseProfileInt(text);
    // A failed QCOMPARE returns from the test, so once this line has passed, a valid row is known
    // to hold a number and the dereference below is defined.
    QCOMPARE(parsed.has_value(), valid);
    if (valid)
        QCOMPARE(*parsed, value);
}

// In the rows with a readable number the default is the opposite of the expected result, so a
// reader that merely handed back the default would fail them.
void TestIniFile::readFlag_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("0 is off") << QByteArray("[Audio]\nMusic=0\n") << true << false;
    QTest::newRow("1 is on") << QByteArray("[Audio]\nMusic=1\n") << false << true;
    QTest::newRow("2 is on") << QByteArray("[Audio]\nMusic=2\n") << false << true;
    QTest::newRow("-1 is on") << QByteArray("[Audio]\nMusic=-1\n") << false << true;
    QTest::newRow("0x10 is on") << QByteArray("[Audio]\nMusic=0x10\n") << false << true;
    QTest::newRow("$10 is on") << QByteArray("[Audio]\nMusic=$10\n") << false << true;
    QTest::newRow("$0 is off") << QByteArray("[Audio]\nMusic=$0\n") << true << false;
    QTest::newRow("yes: default on") << QByteArray("[Audio]\nMusic=yes\n") << true << true;
    QTest::newRow("yes: default off") << QByteArray("[Audio]\nMusic=yes\n") << false << false;
    // For a flag, empty text is not a number and gives the default; readString() treats the same
    // line differently, see emptyTextIsNotDefault().
    QTest::newRow("empty: default") << QByteArray("[Audio]\nMusic=\n") << true << true;
    QTest::newRow("missing key: default") << QByteArray("[Audio]\nSound=0\n") << true << true;
    QTest::newRow("other section: default") << QByteArray("[Graphics]\nMusic=0\n") << true << true;
    QTest::newRow("blanks around") << QByteArray("[Audio]\nMusic =  0  \n") << true << false;
    // The first key wins: the result is off from Music=0, and the later Music=1 is not looked at.
    QTest::newRow("first of two keys")
        << QByteArray("[Audio]\nMusic=0\nMusic=1\n") << true << false;
    QTest::newRow("CRLF lines") << QByteArray("[Audio]\r\nMusic=0\r\n") << true << false;
    // The three signature bytes stand directly before "[Audio]". Taken as part of the header line,
    // they would hide the section and the default, on, would come back.
    QTest::newRow("UTF-8 signature")
        << QByteArray("\xEF\xBB\xBF[Audio]\nMusic=0\n") << true << false;
}

void TestIniFile::readFlag()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    writeAll(iniPath(), file);
    QCOMPARE(m_ini.readBool("Audio", "Music", defaultValue), expected);
}

void TestIniFile::readsWithoutFile()
{
    QCOMPARE(m_ini.readString("Graphics", "Set", "1"), QString("1"));
    QCOMPARE(m_ini.readBool("Audio", "Music", true), true);
    QCOMPARE(m_ini.readBool("Audio", "Sound", false), false);
    QVERIFY2(!QFile::exists(iniPath()), "reading must not create the file");

    // A directory where the file should be reads like no file at all.
    QVERIFY(QDir(m_config->path()).mkdir(iniName()));
    QCOMPARE(m_ini.readString("Graphics", "Set", "1"), QString("1"));
}

void TestIniFile::readsAfreshAndIgnoresCase()
{
    writeAll(iniPath(), "[graphics]\nSET=2\n[AUDIO]\nmusic=0\n");
    QCOMPARE(m_ini.readString("Graphics", "Set", "1"), QString("2"));
    QCOMPARE(m_ini.readBool("Audio", "Music", true), false);

    // Another program changes the file: the next read sees it.
    writeAll(iniPath(), "[Graphics]\nSet=3\n");
    // The same object read "2" a moment ago; getting "3" now shows that no value is kept between
    // calls.
    QCOMPARE(m_ini.readString("graphics", "set", "1"), QString("3"));

    // A write under other spelling changes the existing key, not a new one.
    m_ini.writeString("GRAPHICS", "sEt", "2");
    // The spelling in the file wins over the caller's: the line stays "Set=", under "[Graphics]",
    // and only the value is replaced.
    QCOMPARE(readAll(iniPath()), QByteArray("[Graphics]\nSet=2\n"));
}

void TestIniFile::emptyTextIsNotDefault()
{
    writeAll(iniPath(), "[Graphics]\nSet=\n");
    // A key that is there with nothing after "=" counts as found, so "1" is not used. QCOMPARE
    // takes a null and an empty QString as equal, so this does not tell the two apart.
    QCOMPARE(m_ini.readString("Graphics", "Set", "1"), QString(""));
}

// The limit belongs to reading, not writing: the file holds the full value and readString()
// returns its first ProfileTextLimit characters.
void TestIniFile::valuesCutAt1023()
{
    const QString exact(wg::ProfileTextLimit, QLatin1Char('a'));
    const QString longer = exact + QStringLiteral("bcd");

    // A value of exactly the limit must come back whole, which catches a cut that is one character
    // too early.
    m_ini.writeString("Graphics", "Set", exact);
    QCOMPARE(m_ini.readString("Graphics", "Set", ""), exact);

    m_ini.writeString("Graphics", "Set", longer);
    // The text "abcd" arises only where the last 'a' meets the added "bcd", so finding it proves
    // that characters beyond the limit reached the file.
    QVERIFY2(readAll(iniPath()).contains("abcd"), "the file keeps the whole value");
    QCOMPARE(m_ini.readString("Graphics", "Set", ""), exact);

    // A default handed back for a missing key is cut to the same length as a stored value.
    QCOMPARE(m_ini.readString("Graphics", "Missing", longer), exact);
}

// Each row gives the exact bytes of the file before and after one writeString() call, so a change
// to a comment, blank line, line break or neighbouring entry makes it fail. A null "before" stands
// for no file, and write() relies on that.
void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray() << "Graphics"
                              << "Set"
                              << "1" << QByteArray("[Graphics]\nSet=1\n");

    const QByteArray commented = "; Win Gruzon settings\n"
                                 "\n"
                                 "[Graphics]\n"
                                 "# tile set\n"
                                 "Set = 2\n"
                                 "Settings=9\n"
                                 "\n"
                                 "; sound and music\n"
                                 "[Audio]\n"
                                 "Music=1\n"
                                 "not an entry\n"
                                 "; last words\n";
    QTest::newRow("change a value, keep its spacing")
        << commented << "Graphics"
        << "Set"
        << "3" << QByteArray(commented).replace("Set = 2", "Set = 3");
    // A new key goes after the section's last line that is neither blank nor a comment. "not an
    // entry" has no "=", yet it counts as such a line, so Sound=0 lands below it and above "; last
    // words".
    QTest::newRow("add a key after the section's entries")
        << commented << "Audio"
        << "Sound"
        << "0" << QByteArray(commented).replace("not an entry\n", "not an entry\nSound=0\n");
    // Going by the same rule, Extra=x follows Settings=9, so the blank line and "; sound and
    // music" stay attached to [Audio].
    QTest::newRow("add a key before the next section's comment")
        << commented << "Graphics"
        << "Extra"
        << "x" << QByteArray(commented).replace("Settings=9\n", "Settings=9\nExtra=x\n");
    // A new section is set off from the text before it by one blank line; the "new file" row shows
    // that none is put at the top of an empty file.
    QTest::newRow("add a section at the end") << commented << "Other"
                                              << "Key"
                                              << "v" << commented + "\n[Other]\nKey=v\n";

    QTest::newRow("a section name that only starts alike")
        << QByteArray("[Graphics2]\nSet=5\n") << "Graphics"
        << "Set"
        << "1" << QByteArray("[Graphics2]\nSet=5\n\n[Graphics]\nSet=1\n");
    // Reading takes the first of equal keys too, so changing that one is what makes the new value
    // visible to readString().
    QTest::newRow("the first of two equal keys")
        << QByteArray("[Audio]\nMusic=1\nMusic=1\n") << "Audio"
        << "Music"
        << "0" << QByteArray("[Audio]\nMusic=0\nMusic=1\n");
    QTest::newRow("a section given twice: its first block")
        << QByteArray("[Audio]\nMusic=1\n[Graphics]\nSet=1\n[Audio]\nSound=1\n") << "audio"
        << "Extra"
        << "0" << QByteArray("[Audio]\nMusic=1\nExtra=0\n[Graphics]\nSet=1\n[Audio]\nSound=1\n");
    // All blocks of a section are searched for the key before one is added. Stopping at the first
    // block would add a second Sound there instead of changing the one below.
    QTest::newRow("a key in the second block of a section")
        << QByteArray("[Audio]\nMusic=1\n[Graphics]\nSet=1\n[Audio]\nSound=1\n") << "Audio"
        << "Sound"
        << "0" << QByteArray("[Audio]\nMusic=1\n[Graphics]\nSet=1\n[Audio]\nSound=0\n");
    QTest::newRow("CRLF file keeps CRLF") << QByteArray("[Audio]\r\nMusic=1\r\n") << "Audio"
                                          << "Sound"
                                          << "0" << QByteArray("[Audio]\r\nMusic=1\r\nSound=0\r\n");
    // The last line has to be given its line break first, or the two entries would run together as
    // "Music=1Sound=0".
    QTest::newRow("no line break at the end") << QByteArray("[Audio]\nMusic=1") << "Audio"
                                              << "Sound"
                                              << "0" << QByteArray("[Audio]\nMusic=1\nSound=0\n");
    // Only the text before the first line break is written, here "1", so a value cannot bring in a
    // section or key of its own.
    QTest::newRow("value cut at a line break")
        << QByteArray() << "Audio"
        << "Music"
        << "1\n[Evil]\r\nx=1" << QByteArray("[Audio]\nMusic=1\n");
    QTest::newRow("the same value again") << QByteArray("[Graphics]\nSet=1\n") << "graphics"
                                          << "SET"
                                          << "1" << QByteArray("[Graphics]\nSet=1\n");
    QTest::newRow("UTF-8 text") << QByteArray("\xEF\xBB\xBF[Audio]\nMusic=1\n") << "Audio"
                                << "Music" << QStringLiteral("Звуки")
                                << QByteArray("\xEF\xBB\xBF[Audio]\nMusic=") +
                                       QStringLiteral("Звуки").toUtf8() + "\n";
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // isNull(), not isEmpty(): a default-built QByteArray means that no file is made at all.
    if (!before.isNull())
        writeAll(iniPath(), before);
    m_ini.writeString(section, key, value);
    QCOMPARE(readAll(iniPath()), after);

    // The expected read-back is the value up to its first line break: "1\n[Evil]\r\nx=1" gives
    // "1", and a value without a break is taken whole.
    const QString firstLine = value.section(QLatin1Char('\n'), 0, 0);
    QCOMPARE(m_ini.readString(section, key, "<default>"), firstLine);
    QCOMPARE(QDir(m_config->path()).entryList(QDir::Files), QStringList{iniName()});
}

void TestIniFile::writeCreatesFolder()
{
    const QString nested = m_config->filePath("not/yet/there");
    // m_ini already exists when the variable changes, so both writes and filePath() must look at
    // the environment anew. None of the three nested folders exists yet; the first write has to
    // create them all.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(nested));
    m_ini.writeBool("Audio", "Music", false);
    m_ini.writeBool("Audio", "Sound", true);
    QCOMPARE(readAll(nested + '/' + iniName()), QByteArray("[Audio]\nMusic=0\nSound=1\n"));
    QCOMPARE(m_ini.filePath(), nested + '/' + iniName());
}

void TestIniFile::writeKeepsPermissions()
{
    writeAll(iniPath(), "[Audio]\nMusic=1\n");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(iniPath(), mode));
    m_ini.writeBool("Audio", "Music", false);
    // QFile::permissions() also reports what the current user may do, in the User bits. They are
    // masked out so that the comparison covers just the owner, group and other bits set above.
    const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QCOMPARE(QFile::permissions(iniPath()) & ~userBits, mode);
}

void TestIniFile::sameBytesWrittenInPlace()
{
    // Every start writes back what it has read: the file is written all the
    // same (its time changes), over itself, with nothing left beside it.
    const QByteArray old = "; mine\n[Audio]\nMusic=0\n";
    writeAll(iniPath(), old);
    // A date far in the past lets the test see a new write time without waiting for the clock to
    // move on.
    const QDateTime longAgo(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    {
        // Setting a file time needs an open file, and ReadWrite opens it without emptying it. The
        // block closes it again before stat() and the write.
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    struct stat before {};
    QCOMPARE(stat(QFile::encodeName(iniPath()).constData(), &before), 0);

    m_ini.writeBool("Audio", "Music", false);

    struct stat after {};
    QCOMPARE(stat(QFile::encodeName(iniPath()).constData(), &after), 0);
    // The same inode number means the old file was written over; a new file renamed into its place
    // would have another number.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(readAll(iniPath()), old);
    QVERIFY(QFileInfo(iniPath()).lastModified() > longAgo);
    // Hidden is included so that a temporary file whose name starts with a dot would be noticed.
    QCOMPARE(QDir(m_config->path()).entryList(QDir::Files | QDir::Hidden), QStringList{iniName()});
}

// "how" picks the obstacle that refusedWrite() sets up, and "old" is the content that must outlive
// the refused write.
void TestIniFile::refusedWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("old");
    const QByteArray musicOn = "; keep me\n[Audio]\nMusic=1\n";
    QTest::newRow("a directory where the file should be") << "directory" << musicOn;
    QTest::newRow("configuration folder below a regular file") << "below file" << musicOn;
    QTest::newRow("read-only file") << "read-only file" << musicOn;
    // The test writes Music=0, which this file already holds, so the bytes would not change.
    // Writing them in place must be refused like any other write.
    QTest::newRow("read-only file, the same value again")
        << "read-only file" << QByteArray("; keep me\n[Audio]\nMusic=0\n");
    QTest::newRow("read-only folder") << "read-only folder" << musicOn;
}

void TestIniFile::refusedWrite()
{
    QFETCH(QString, how);
    QFETCH(QByteArray, old);

    // The file that must still hold the old bytes at the end. An empty path means there is none
    // and that the directory itself is checked instead.
    QString checkPath = iniPath();
    if (how == "directory") {
        QVERIFY(QDir(m_config->path()).mkdir(iniName()));
        checkPath.clear();
    } else if (how == "below file") {
        const QString file = m_config->filePath("plain");
        writeAll(file, old);
        // No folder can be created below a regular file, so the write fails before there is a
        // settings file; the blocking file "plain" is the one to check.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(file + "/config"));
        checkPath = file;
    } else if (how == "read-only file") {
        // Refused for root as well: the file's read-only mark is honoured.
        writeAll(iniPath(), old);
        QVERIFY(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                                     QFileDevice::ReadGroup |
                                                     QFileDevice::ReadOther));
    } else {
        // Root is not held back by folder permissions, so the write would succeed and the row
        // would fail for no fault of the code.
        if (geteuid() == 0)
            QSKIP("root writes into a folder without write bits; covered by the other rows");
        writeAll(iniPath(), old);
        // The old file stays writable itself; what is taken away is the right to create another
        // name beside it. Read and search rights remain, so the content can still be compared
        // afterwards.
        QVERIFY(QFile::setPermissions(m_config->path(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    try {
        m_ini.writeBool("Audio", "Music", false);
        QFAIL("the write was not refused");
    } catch (const wg::Failure &failure) {
        // The text is the same for each obstacle, so callers can show it without knowing the
        // cause.
        QCOMPARE(failure.text(), writeRefused());
    }
    if (!checkPath.isEmpty())
        QCOMPARE(readAll(checkPath), old);
    else
        QVERIFY(QFileInfo(iniPath()).isDir());
}

void TestIniFile::fullDiskLeavesOldFile()
{
    // A file size limit refuses writes even to root, the way a full disk does:
    // the new text cannot be written whole, so the old file must stay.
    const QByteArray old = "[Graphics]\nSet=2\n";
    writeAll(iniPath(), old);

    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which by default ends the process. Ignored, it turns
    // into an ordinary failed write, so this has to come before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The old text of 17 bytes fits into 64, the new one with its 4000 digits does not. Only the
    // soft limit is lowered, so it can be raised again without special rights.
    small.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);

    // The message is kept for later instead of being compared in the catch block: a failed
    // QCOMPARE returns at once and would leave the limit in force for the tests that follow.
    QString error;
    try {
        m_ini.writeString("Graphics", "Set", QString(4000, QLatin1Char('9')));
    } catch (const wg::Failure &failure) {
        error = failure.text();
    }
    // The limit goes back first and the signal handler second, so no write can meet the small
    // limit while the signal is deadly again.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    // Stays empty if nothing was thrown, so a write that wrongly succeeded fails here as well.
    QCOMPARE(error, writeRefused());
    QCOMPARE(readAll(iniPath()), old);
    QCOMPARE(QDir(m_config->path()).entryList(QDir::Files | QDir::Hidden), QStringList{iniName()});
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
