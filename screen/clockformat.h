#pragma once

#include <QLocale>
#include <QString>

namespace wg {

// The long time format the game clock shows, built once from a locale:
// the hour as "h" or "hh", then ":mm:ss", each ':' being the locale's time
// separator, and on a 12-hour clock the locale's morning or afternoon text
// before or after the time, where the locale puts it.
struct ClockFormat {
    bool leadingZeroHour = false;
    bool twelveHour = false;
    bool dayPartFirst = false; // 12-hour only: "PM 1:00:00" rather than "1:00:00 PM"
    QString separator = QStringLiteral(":");
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");

    static ClockFormat fromLocale(const QLocale &locale);

    // The time-of-day part of `ms` (a span, or a moment counted from a
    // midnight): taken modulo 24 hours, so that a negative span wraps (-1 s
    // reads 23:59:59), with the seconds truncated.
    QString format(qint64 ms) const;
};

} // namespace wg
