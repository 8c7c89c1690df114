// The game clock's long time format.

#include "clockformat.h"

#include <QtTest>

// Lets format_data() keep whole wg::ClockFormat values in a table column and format() fetch them
// back by type.
Q_DECLARE_METATYPE(wg::ClockFormat)

namespace {

// In milliseconds. Being qint64, it makes products such as 65 * Second match the qint64 "ms"
// column; QTest checks the type of every value streamed into a row.
constexpr qint64 Second = 1000;

// Callers that leave out the last two arguments get the AM/PM text after the time and colons
// between the fields.
wg::ClockFormat makeFormat(bool zero, bool twelve, bool dayFirst = false, QString sep = ":")
{
    wg::ClockFormat f;
    f.leadingZeroHour = zero;
    f.twelveHour = twelve;
    f.dayPartFirst = dayFirst;
    f.separator = sep;
    return f;
}

} // namespace

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void fromLocale_data();
    void fromLocale();
};

void TestClock::format_data()
{
    QTest::addColumn<wg::ClockFormat>("fmt");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("shown");

    const auto h24 = makeFormat(false, false);
    const auto hh24 = makeFormat(true, false);
    const auto h12 = makeFormat(false, true);
    // The cast is needed: a plain 0 is an int and would fail the column's type check.
    QTest::newRow("start") << h24 << qint64(0) << "0:00:00";
    QTest::newRow("one minute five") << h24 << 65 * Second << "0:01:05";
    // 90,000,000 ms less one day of 86,400,000 leaves 3,600,000, one hour.
    QTest::newRow("25 hours wrap") << h24 << 25 * 3600 * Second << "1:00:00";
    QTest::newRow("seconds truncated") << h24 << 59 * Second + 999 << "0:00:59";
    // The system clock set back after the start: the span wraps within the day.
    QTest::newRow("negative span wraps") << hh24 << -Second << "23:59:59";
    // The wrap must come before the cut to whole seconds: -1 ms becomes 86,399,999, shown as
    // 23:59:59, while cutting first would give 0:00:00.
    QTest::newRow("negative, seconds truncated") << h24 << qint64(-1) << "23:59:59";
    QTest::newRow("leading zero") << hh24 << 65 * Second << "00:01:05";
    QTest::newRow("long game") << hh24 << (13 * 3600 + 7 * 60 + 9) * Second << "13:07:09";
    // Hours 0 and 12 both show as 12; only the day part tells them apart.
    QTest::newRow("12h midnight") << h12 << qint64(0) << "12:00:00 AM";
    QTest::newRow("12h afternoon") << h12 << 13 * 3600 * Second << "1:00:00 PM";
    QTest::newRow("12h noon") << h12 << 12 * 3600 * Second << "12:00:00 PM";
    QTest::newRow("day part first")
        << makeFormat(false, true, true) << 3 * 3600 * Second << "AM 3:00:00";
    QTest::newRow("dot separator")
        << makeFormat(false, false, false, ".") << 65 * Second << "0.01.05";
    // 46000 whole days drop out and 12 hours remain. The cast comes before the multiplication by
    // 3600, since 1,104,012 * 3600 does not fit in a 32-bit int.
    QTest::newRow("a moment, not a span")
        << hh24 << qint64(46000 * 24 + 12) * 3600 * Second << "12:00:00";
}

void TestClock::format()
{
    QFETCH(wg::ClockFormat, fmt);
    QFETCH(qint64, ms);
    QFETCH(QString, shown);
    QCOMPARE(fmt.format(ms), shown);
}

void TestClock::fromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("shown");

    const qint64 t = (13 * 3600 + 5 * 60 + 7) * Second;
    QTest::newRow("English (US): 12-hour, after") << "en_US" << t << "1:05:07 PM";
    QTest::newRow("Russian: 24-hour, leading zero") << "ru_RU" << 65 * Second << "00:01:05";
    QTest::newRow("German") << "de_DE" << t << "13:05:07";
}

void TestClock::fromLocale()
{
    QFETCH(QString, locale);
    QFETCH(qint64, ms);
    QFETCH(QString, shown);
    QCOMPARE(wg::ClockFormat::fromLocale(QLocale(locale)).format(ms), shown);
}

// No application object is created, so tests added here must not rely on one.
QTEST_APPLESS_MAIN(TestClock)
#include "tst_clock.moc"
