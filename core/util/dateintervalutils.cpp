/*
 * Turns times into wording and steps dates forward by a repeat interval. The relative text tests
 * ever larger ages and answers at the first limit that fits, so the order of the tests is part of
 * their meaning. The span text splits a millisecond count into units and keeps the leading
 * non-zero ones. Interval codes are positions in one table of stored names and display texts.
 */
#include "core/util/dateintervalutils.h"

#include <QCoreApplication>

namespace Orbel::Util {

namespace {

const char* const context = "Orbel::Util::DateIntervalUtils";

QString tr(const char* text)
{
    return QCoreApplication::translate(context, text);
}

struct IntervalRow
{
    const char* name;
    const char* displayText;
};

// Row order must follow the Interval enum, since the code is the index: 2 is both Weekly and the
// row "weekly". stringToInterval compares the names, so a renamed row no longer matches settings
// stored before. The texts are only marked here and get translated at lookup.
constexpr IntervalRow intervalTable[] = {
    { "never", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Never") },
    { "daily", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Daily") },
    { "weekly", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Weekly") },
    { "monthly", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Monthly") },
    { "quarterly", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Quarterly") },
    { "halfyearly", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Half Yearly") },
    { "yearly", QT_TRANSLATE_NOOP("Orbel::Util::DateIntervalUtils", "Yearly") },
};
constexpr int intervalCount = int(std::size(intervalTable));

bool isInterval(int interval)
{
    return interval >= 0 && interval < intervalCount;
}

QString yesterdayText(int hour)
{
    if (hour < 9)
        return tr("yesterday early morning");
    if (hour < 12)
        return tr("yesterday morning");
    if (hour < 15)
        return tr("yesterday early afternoon");
    if (hour < 18)
        return tr("yesterday late afternoon");
    return tr("yesterday evening ");
}

QString unitText(int unit, qint64 amount)
{
    // Amounts that reach this point are above zero, so below 2 means exactly one.
    const bool one = amount < 2;
    switch (unit) {
    case 0: return one ? tr("year") : tr("years");
    case 1: return one ? tr("month") : tr("months");
    case 2: return one ? tr("day") : tr("days");
    case 3: return one ? tr("hour") : tr("hours");
    case 4: return one ? tr("minute") : tr("minutes");
    case 5: return one ? tr("second") : tr("seconds");
    default: return one ? tr("millisecond") : tr("milliseconds");
    }
}

} // namespace

QString DateIntervalUtils::relativeDateText(const QDateTime& dateTime)
{
    return relativeDateText(dateTime, QDateTime::currentDateTime());
}

QString DateIntervalUtils::relativeDateText(const QDateTime& dateTime, const QDateTime& now)
{
    const QDateTime then = dateTime.toLocalTime();
    const QDateTime current = now.toLocalTime();

    const qint64 seconds = then.secsTo(current);
    if (seconds < 30)
        return tr("%1 seconds ago").arg(seconds);
    if (seconds < 60)
        return tr("less than a minute ago");

    // Whole minutes, rounded down: 1499 seconds give 24 and read "about 24 minutes ago", while
    // 1500 give 25 and read "about half an hour ago".
    const qint64 minutes = seconds / 60;
    if (minutes < 25)
        return tr("about %1 minutes ago").arg(minutes);
    if (minutes < 35)
        return tr("about half an hour ago");
    if (minutes < 60)
        return tr("less than an hour ago");
    if (minutes < 65)
        return tr("about an hour ago");

    const double hours = double(minutes) / 60.0;
    if (hours < 12) {
        // Whole hours; one significant digit in general notation would print 10 as 1e+01.
        return tr("about %1 hours ago").arg(qRound(hours), 3);
    }

    if (hours < 24 && current.date().day() - then.date().day() == 1)
        return yesterdayText(then.time().hour());

    // Kept fractional so that the limits are not rounded: 6.9 days give the bare day name, 7.5
    // days add "a week ago".
    const double days = hours / 24.0;
    // Format strings use the C locale, so day and month names stay untranslated.
    const QString dayName = then.date().toString(QStringLiteral("dddd"));
    if (days < 7)
        return dayName;
    if (days < 14)
        return tr("%1 a week ago").arg(dayName);
    return tr("on %1").arg(then.date().toString(QStringLiteral("ddd MMMM d yy")));
}

QString DateIntervalUtils::durationText(const QDateTime& event, const QDateTime& reference,
                                        int finestUnit, int maxParts)
{
    const bool future = reference < event;
    // The sign can go because the future flag already holds the direction.
    const qint64 ms = qAbs(event.msecsTo(reference));

    // Largest unit first, so the index is the unit number that finestUnit and unitText use. A year
    // counts as 365 days and a month as 30. A span of 90061000 ms gives 1 day, 1 hour, 1 minute
    // and 1 second.
    const qint64 amounts[] = {
        ms / 31'536'000'000LL,
        (ms / 2'592'000'000LL) % 12,
        (ms / 86'400'000LL) % 30,
        (ms / 3'600'000LL) % 24,
        (ms / 60'000LL) % 60,
        (ms / 1000LL) % 60,
        ms % 1000,
    };

    QStringList parts;
    for (int unit = 0; unit < int(std::size(amounts)); ++unit) {
        // Zero amounts are not added and so use up none of maxParts: with finest unit 5 and two
        // parts, the span above reads "1 day, 1 hour".
        if (finestUnit < unit || parts.size() >= maxParts)
            break;
        if (amounts[unit] > 0)
            parts << tr("%1 %2").arg(amounts[unit]).arg(unitText(unit, amounts[unit]));
    }

    const QString joined = parts.join(QStringLiteral(", "));
    return future ? tr("in %1").arg(joined) : tr("%1 ago").arg(joined);
}

QString DateIntervalUtils::intervalToString(int interval)
{
    return isInterval(interval) ? QString::fromLatin1(intervalTable[interval].name) : QString();
}

int DateIntervalUtils::stringToInterval(const QString& text)
{
    for (int i = 0; i < intervalCount; ++i) {
        // Exact and case-sensitive: "daily" gives 1, "Daily" gives -1.
        if (text == QLatin1String(intervalTable[i].name))
            return i;
    }
    return -1;
}

QString DateIntervalUtils::intervalDisplayName(int interval)
{
    return isInterval(interval) ? tr(intervalTable[interval].displayText) : QString();
}

QList<int> DateIntervalUtils::intervalList()
{
    QList<int> result;
    for (int i = 0; i < intervalCount; ++i)
        result << i;
    return result;
}

QDateTime DateIntervalUtils::addInterval(int interval, const QDateTime& dateTime)
{
    const QDateTime start = dateTime.isNull() ? QDateTime::currentDateTime() : dateTime;
    // Month and year steps follow the calendar and fall back to the last valid day, so 31 January
    // plus one month ends in February. Never and unknown codes return the start unchanged.
    switch (interval) {
    case Daily: return start.addDays(1);
    case Weekly: return start.addDays(7);
    case Monthly: return start.addMonths(1);
    case Quarterly: return start.addMonths(3);
    case HalfYearly: return start.addMonths(6);
    case Yearly: return start.addYears(1);
    default: return start;
    }
}

} // namespace Orbel::Util
