// The program's date wording: how long ago something happened, the exact span
// between two times, and the repeat intervals of scheduled checks.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace Orbel::Util {

class DateIntervalUtils
{
public:
    // Repeat interval codes, as stored in settings by their names.
    enum Interval { Never = 0, Daily, Weekly, Monthly, Quarterly, HalfYearly, Yearly };

    // How long ago dateTime lies before now, as a person would say it.
    static QString relativeDateText(const QDateTime& dateTime);
    // The same, measured against the given current time.
    static QString relativeDateText(const QDateTime& dateTime, const QDateTime& now);

    // The span between event and reference as counted units, from years (0) down
    // to the finest unit (6 = milliseconds), at most maxParts of them, in the
    // form "in ..." (event after reference) or "... ago".
    static QString durationText(const QDateTime& event, const QDateTime& reference,
                                int finestUnit, int maxParts);

    static QString intervalToString(int interval);
    static int stringToInterval(const QString& text);
    static QString intervalDisplayName(int interval);
    static QList<int> intervalList();

    // dateTime one interval later; a null dateTime stands for now.
    static QDateTime addInterval(int interval, const QDateTime& dateTime);
};

} // namespace Orbel::Util
