/*
 * Turns a locale's long time pattern into a few flags and texts once, then builds clock strings
 * from those alone. Parsing looks at where the hour, minute and day-part letters stand in the
 * pattern; what it does not find keeps its default.
 */
#include "clockformat.h"

#include <QDateTime>
#include <QRegularExpression>

namespace wg {

ClockFormat ClockFormat::fromLocale(const QLocale &locale)
{
    ClockFormat f;
    const QString pattern = locale.timeFormat(QLocale::LongFormat);
    const qsizetype hour = pattern.indexOf(QRegularExpression(QStringLiteral("[hH]")));
    f.leadingZeroHour =
        hour >= 0 && hour + 1 < pattern.size() && pattern[hour + 1].toLower() == QLatin1Char('h');
    const qsizetype dayPart = pattern.indexOf(QRegularExpression(QStringLiteral("[aA][pP]?")));
    f.twelveHour = dayPart >= 0;
    f.dayPartFirst = f.twelveHour && dayPart < hour;

    // The separator is whatever stands between the hour and the minutes.
    if (const qsizetype minutes = pattern.indexOf(QLatin1Char('m')); hour >= 0 && minutes > hour) {
        // Skips one or two hour letters: in "HH:mm:ss" the separator starts at 2 and the minutes
        // at 3, giving ":". Quotes around literal text are dropped.
        qsizetype sepStart = hour + (f.leadingZeroHour ? 2 : 1);
        const QString sep = pattern.mid(sepStart, minutes - sepStart).remove(QLatin1Char('\''));
        if (!sep.isEmpty())
            f.separator = sep;
    }
    f.amText = locale.amText();
    f.pmText = locale.pmText();
    return f;
}

QString ClockFormat::format(qint64 ms) const
{
    constexpr qint64 day = 24 * 60 * 60 * 1000;
    ms %= day;
    // The remainder keeps the sign of a negative span, so a day is added to bring it into range.
    if (ms < 0)
        ms += day;
    const qint64 seconds = ms / 1000;
    int h = int(seconds / 3600);
    const int m = int(seconds / 60 % 60);
    const int s = int(seconds % 60);

    QString dayText;
    if (twelveHour) {
        // Chosen before the hour is reduced, since 13 becomes 1. Hours 0 and 12 both reduce to 0
        // and show as 12.
        dayText = h < 12 ? amText : pmText;
        h %= 12;
        if (h == 0)
            h = 12;
    }
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    const QString time =
        (leadingZeroHour ? two(h) : QString::number(h)) + separator + two(m) + separator + two(s);
    if (!twelveHour || dayText.isEmpty())
        return time;
    return dayPartFirst ? dayText + QLatin1Char(' ') + time : time + QLatin1Char(' ') + dayText;
}

} // namespace wg
