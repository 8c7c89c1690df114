// The settings object: start-up reads and write-backs, changes written at once
// and announced once, refused writes.

#include "datafiles.h"
#include "failure.h"
#include "settings.h"
#include "settingsfolder.h"

#include <QSignalSpy>
#include <QtTest>
#include <optional>

using namespace settings_fixture;

// Runs wg::Settings against a real settings file and compares both the object's values and the
// exact bytes on disk. Each test or data row gets a configuration folder of its own, so no row
// sees a file left by another. A start takes two steps in a fixed order, readAtStart() and then
// writeBackTileSet(), and several tests check the file between or after them. Later changes go
// through the property setters, with signal spies counting the announcements. For refused writes
// the file is made read-only, and the thrown wg::Failure is compared with the expected text.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void startUpRefused();
    void storedFlagsKept_data();
    void storedFlagsKept();
    void tileSetRows_data();
    void tileSetRows();
    void change_data();
    void change();
    void refusedChange_data();
    void refusedChange();
    void settingsFileName();

private:
    QString iniPath() const { return m_config->iniPath(); }
    void makeReadOnly(const QByteArray &text);

    // Optional because Qt Test uses one TestSettings object for the whole run, while the folder
    // has to be built and destroyed around each row.
    std::optional<SettingsFolder> m_config;
};

void TestSettings::init()
{
    // Comes before any wg::Settings is made, as the tests expect the object to find its file in
    // this folder.
    m_config.emplace();
    QVERIFY(m_config->isValid());
}

void TestSettings::cleanup()
{
    m_config.reset();
}

void TestSettings::makeReadOnly(const QByteArray &text)
{
    // No write bit for anybody: refused for root as well.
    writeAll(iniPath(), text);
    QVERIFY(QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
}

void TestSettings::startUp_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("tileSet"); // after both steps
    QTest::addColumn<bool>("music");
    QTest::addColumn<bool>("sounds");
    QTest::addColumn<QByteArray>("afterReading");
    QTest::addColumn<QByteArray>("afterWriteBack");

    // A null QByteArray, unlike an empty one, tells startUp() to write no file at all; "<missing>"
    // is the text expected from readAll() when there is none.
    QTest::newRow("no file") << QByteArray() << "1" << true << true << QByteArray("<missing>")
                             << QByteArray("[Graphics]\nSet=1\n");
    const QByteArray set3 = "[graphics]\nSET = 3\n";
    QTest::newRow("set 3, names in other case") << set3 << "3" << true << true << set3 << set3;
    // Both forms read as zero, so off. The flags are rewritten as "0" by the reading step already;
    // the missing set is added as "1" only by the second step.
    const QByteArray offFlags = "[Audio]\nMusic=$0\nSound=-0\n";
    QTest::newRow("flags off are written back as 0")
        << offFlags << "1" << false << false << QByteArray("[Audio]\nMusic=0\nSound=0\n")
        << QByteArray("[Audio]\nMusic=0\nSound=0\n\n[Graphics]\nSet=1\n");
    // Any non-zero number counts as on, and a word that is no number falls back to the default,
    // on. Neither entry is rewritten.
    const QByteArray negative = "[Graphics]\nSet=2\n[Audio]\nMusic=-1\nSound=yes\n";
    QTest::newRow("Music=-1 is on, Sound=yes the default")
        << negative << "2" << true << true << negative << negative;
    // An entry that is present but empty differs from a missing one, which would become "1".
    const QByteArray emptySet = "[Graphics]\nSet=\n";
    QTest::newRow("an empty set stays empty and is not written")
        << emptySet << "" << true << true << emptySet << emptySet;
    const QByteArray oddSet = "[Graphics]\nSet=7\n";
    QTest::newRow("a set of no row is not written")
        << oddSet << "7" << true << true << oddSet << oddSet;
    // "02" equals 2 as a number and so finds the row spelled "2". The file keeps "02" after
    // reading and changes only in the write-back.
    QTest::newRow("a set read as a number is written as its row's")
        << QByteArray("[Graphics]\nSet=02\n") << "2" << true << true
        << QByteArray("[Graphics]\nSet=02\n") << QByteArray("[Graphics]\nSet=2\n");
}

void TestSettings::startUp()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, tileSet);
    QFETCH(bool, music);
    QFETCH(bool, sounds);
    QFETCH(QByteArray, afterReading);
    QFETCH(QByteArray, afterWriteBack);

    if (!before.isNull())
        writeAll(iniPath(), before);
    wg::Settings settings;
    // Before readAtStart() the object holds only its defaults, an empty set and both flags on, and
    // constructing it has neither created nor altered the file.
    QCOMPARE(settings.tileSet(), QString());
    QVERIFY(settings.isMusicOn() && settings.areSoundsOn());
    QVERIFY(!QFile::exists(iniPath()) || readAll(iniPath()) == before);

    QSignalSpy tileSetSpy(&settings, &wg::Settings::tileSetChanged);
    QSignalSpy musicSpy(&settings, &wg::Settings::musicChanged);
    QSignalSpy soundsSpy(&settings, &wg::Settings::soundsChanged);
    settings.readAtStart();
    QCOMPARE(settings.isMusicOn(), music);
    QCOMPARE(settings.areSoundsOn(), sounds);
    QCOMPARE(readAll(iniPath()), afterReading);
    settings.writeBackTileSet();
    // Compared only now, since the write-back may still change the value, as with "02" becoming
    // "2". The flags are final after the reading step.
    QCOMPARE(settings.tileSet(), tileSet);
    QCOMPARE(readAll(iniPath()), afterWriteBack);
    // Start-up is silent. Counts cannot be negative, so a sum of 0 means that none of the three
    // signals was sent.
    QCOMPARE(tileSetSpy.count() + musicSpy.count() + soundsSpy.count(), 0);
}

void TestSettings::startUpRefused()
{
    // Music stored as off cannot be written back: the write-back stops there,
    // with every value read (music and sounds off).
    const QByteArray old = "[Graphics]\nSet=3\n[Audio]\nMusic=0\nSound=0\n";
    makeReadOnly(old);
    wg::Settings settings;
    QString error;
    try {
        settings.readAtStart();
    } catch (const wg::Failure &failure) {
        error = failure.text();
    }
    QCOMPARE(error, writeRefused());
    QCOMPARE(settings.tileSet(), QStringLiteral("3"));
    QCOMPARE(settings.isMusicOn(), false);
    QCOMPARE(settings.areSoundsOn(), false);
    QCOMPARE(readAll(iniPath()), old);
}

void TestSettings::storedFlagsKept_data()
{
    QTest::addColumn<bool>("music");
    QTest::addColumn<bool>("sounds");

    QTest::newRow("music on, sounds on") << true << true;
    QTest::newRow("music on, sounds off") << true << false;
    QTest::newRow("music off, sounds on") << false << true;
    QTest::newRow("music off, sounds off") << false << false;
}

void TestSettings::storedFlagsKept()
{
    // Each flag stored in a form of its own, so a write-back shows: "0x0"
    // becomes "0", "2" stays as it is; the next start finds what the player
    // chose.
    QFETCH(bool, music);
    QFETCH(bool, sounds);
    const auto stored = [](bool on) { return QByteArray(on ? "2" : "0x0"); };
    const auto written = [](bool on) { return QByteArray(on ? "2" : "0"); };
    writeAll(iniPath(), "[Audio]\nMusic=" + stored(music) + "\nSound=" + stored(sounds) + "\n");

    // The second pass reads what the first one left, through a new object, so nothing carries over
    // in memory. With music on and sounds off, "2" and "0x0" become "2" and "0" in the first pass,
    // and the second must leave the file as it is.
    for (int start = 1; start <= 2; ++start) {
        wg::Settings settings;
        settings.readAtStart();
        settings.writeBackTileSet();
        QCOMPARE(settings.isMusicOn(), music);
        QCOMPARE(settings.areSoundsOn(), sounds);
        QCOMPARE(readAll(iniPath()), "[Audio]\nMusic=" + written(music) +
                                         "\nSound=" + written(sounds) + "\n\n[Graphics]\nSet=1\n");
    }
}

void TestSettings::tileSetRows_data()
{
    QTest::addColumn<QString>("tileSet");
    QTest::addColumn<int>("row");

    QTest::newRow("first") << "1" << 0;
    QTest::newRow("last") << "3" << int(wg::TileSets.size()) - 1;
    QTest::newRow("leading zero") << "02" << 1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("zero") << "0" << -1;
    // Taken from the table's size so that it stays one past the end: three rows would give "4".
    QTest::newRow("past the last row") << QString::number(wg::TileSets.size() + 1) << -1;
    QTest::newRow("not a number") << "two" << -1;
}

void TestSettings::tileSetRows()
{
    QFETCH(QString, tileSet);
    QFETCH(int, row);

    QCOMPARE(wg::tileSetRow(tileSet), row);
    // A row of -1 means not found and must not be used as an index. The entries are compared as
    // numbers because "02" finds "2".
    if (row >= 0) {
        QCOMPARE(wg::TileSets[size_t(row)].toInt(), tileSet.toInt());
    }
}

void TestSettings::change_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("file"); // after the change, from "[Graphics]\nSet=1\n"

    QTest::newRow("tile set") << QByteArray("tileSet") << QVariant(QStringLiteral("3"))
                              << QByteArray("[Graphics]\nSet=3\n");
    // The setter does not check the text against the rows: the leading space reaches the file
    // unchanged.
    QTest::newRow("an odd tile set, as it stands")
        << QByteArray("tileSet") << QVariant(QStringLiteral(" x"))
        << QByteArray("[Graphics]\nSet= x\n");
    QTest::newRow("music off") << QByteArray("musicOn") << QVariant(false)
                               << QByteArray("[Graphics]\nSet=1\n\n[Audio]\nMusic=0\n");
    QTest::newRow("sounds off") << QByteArray("soundsOn") << QVariant(false)
                                << QByteArray("[Graphics]\nSet=1\n\n[Audio]\nSound=0\n");
}

void TestSettings::change()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, file);

    wg::Settings settings;
    // No file exists yet, so this start writes "[Graphics]\nSet=1\n", the text from which the
    // expected files in the rows are built.
    settings.readAtStart();
    settings.writeBackTileSet();
    const QVariant old = settings.property(property);
    // Finds the notify signal from the property's name, so one test body serves all three
    // properties. Each of them needs a NOTIFY signal for this.
    const QMetaProperty meta =
        settings.metaObject()->property(settings.metaObject()->indexOfProperty(property));
    QSignalSpy changed(&settings, meta.notifySignal());

    // The same value again: nothing happens.
    QVERIFY(settings.setProperty(property, old));
    QCOMPARE(changed.count(), 0);

    // A new value: written at once, announced once with the value.
    QVERIFY(settings.setProperty(property, value));
    QCOMPARE(settings.property(property), value);
    QCOMPARE(readAll(iniPath()), file);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0), value);
    QVERIFY(settings.setProperty(property, value));
    QCOMPARE(changed.count(), 1);

    // Back again: the entry changes in place.
    QVERIFY(settings.setProperty(property, old));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0), old);
    // A second object has only the file to read from, which shows that the old value was stored
    // and not merely kept in memory.
    wg::Settings fresh;
    fresh.readAtStart();
    QCOMPARE(fresh.property(property), old);
}

void TestSettings::refusedChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("announced"); // the tile set is announced only once written

    QTest::newRow("tile set") << QByteArray("tileSet") << QVariant(QStringLiteral("2")) << 0;
    // A set chosen is written even when it is the stored one.
    QTest::newRow("tile set, the stored one")
        << QByteArray("tileSet") << QVariant(QStringLiteral("1")) << 0;
    // A flag is announced even though its write is then refused, hence 1 here against 0 for the
    // tile set.
    QTest::newRow("music") << QByteArray("musicOn") << QVariant(false) << 1;
    QTest::newRow("sounds") << QByteArray("soundsOn") << QVariant(false) << 1;
}

void TestSettings::refusedChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, announced);

    const QByteArray old = "[Graphics]\nSet=1\n";
    makeReadOnly(old);
    wg::Settings settings;
    // Stands outside the try block, so it must not write: the file holds no flag stored as off,
    // which would be rewritten and refused. writeBackTileSet() is not called.
    settings.readAtStart();
    const QMetaProperty meta =
        settings.metaObject()->property(settings.metaObject()->indexOfProperty(property));
    QSignalSpy changed(&settings, meta.notifySignal());

    // Through the setter itself: its failure must not cross the property system.
    QString error;
    try {
        if (property == "tileSet")
            settings.setTileSet(value.toString());
        else if (property == "musicOn")
            settings.setMusicOn(value.toBool());
        else
            settings.setSoundsOn(value.toBool());
    } catch (const wg::Failure &failure) {
        error = failure.text();
    }
    QCOMPARE(error, writeRefused());
    // The new value stays in the object after the refusal, even for the tile set, which was not
    // announced, while the file keeps its old bytes.
    QCOMPARE(settings.property(property), value);
    QCOMPARE(changed.count(), announced);
    QCOMPARE(readAll(iniPath()), old);
}

void TestSettings::settingsFileName()
{
    // The file a player finds in the configuration folder ($XDG_CONFIG_HOME).
    const wg::Settings settings;
    // The path is known from construction on; no start-up read is needed first.
    QCOMPARE(settings.file().filePath(), m_config->path() + QStringLiteral("/Gruzbox.ini"));
}

// Runs with a QCoreApplication and so needs no display. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
