/*
 * Qt Test cases that pin down the exact texts and date arithmetic of DateIntervalUtils: phrases
 * relative to a moment, durations split into units, and repeat intervals coded 0 to 6.
 * Table-driven cases come in pairs: a slot ending in _data fills rows, and the slot of the same
 * name runs once per row and fetches the columns by name. Two cases read the system clock and
 * leave room for the time that passes; the others work on fixed input. The tests share no state,
 * so each can run alone.
 */
#include "core/util/dateintervalutils.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using Orbel::Util::DateIntervalUtils;

class TestDateIntervalUtils : public QObject
{
    Q_OBJECT

private slots:
    // Streamed values must match the columns in order and in exact type, which is why the int
    // expressions are wrapped in qint64(). Qt Test turns the string literals into QString itself.
    void relativeShortSpans_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");

        QTest::newRow("future") << qint64(-10) << "-10 seconds ago";
        QTest::newRow("now") << qint64(0) << "0 seconds ago";
        QTest::newRow("29 s") << qint64(29) << "29 seconds ago";
        // Seconds are counted out up to 29 and replaced by a phrase from 30 on.
        QTest::newRow("30 s") << qint64(30) << "less than a minute ago";
        QTest::newRow("59 s") << qint64(59) << "less than a minute ago";
        QTest::newRow("60 s") << qint64(60) << "about 1 minutes ago";
        // Minutes are cut off, not rounded: 24 min 59 s still reads 24.
        QTest::newRow("24 min 59 s") << qint64(24 * 60 + 59) << "about 24 minutes ago";
        // The half-hour phrase includes its lower limit and excludes its upper one: 1500 s is
        // inside, 2099 s is the last second inside, and 2100 s already gives the next phrase.
        QTest::newRow("25 min") << qint64(25 * 60) << "about half an hour ago";
        QTest::newRow("34 min 59 s") << qint64(35 * 60 - 1) << "about half an hour ago";
        QTest::newRow("35 min") << qint64(35 * 60) << "less than an hour ago";
        QTest::newRow("59 min") << qint64(59 * 60) << "less than an hour ago";
        QTest::newRow("60 min") << qint64(60 * 60) << "about an hour ago";
        QTest::newRow("64 min") << qint64(64 * 60 + 59) << "about an hour ago";
        // From 65 minutes on, hours are rounded to the nearest one and padded to three characters,
        // hence the extra spaces. 89 min gives 1, 90 min gives 2, and 570 min (9.5 h) gives 10.
        QTest::newRow("65 min") << qint64(65 * 60) << "about   1 hours ago";
        QTest::newRow("1 h 29 min") << qint64(89 * 60) << "about   1 hours ago";
        QTest::newRow("1 h 30 min") << qint64(90 * 60) << "about   2 hours ago";
        QTest::newRow("9 h 30 min") << qint64(570 * 60) << "about  10 hours ago";
        QTest::newRow("11 h 59 min") << qint64(719 * 60) << "about  12 hours ago";
    }

    void relativeShortSpans()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        // Late in the day, so that spans below twelve hours stay on the same day.
        const QDateTime now(QDate(2024, 5, 15), QTime(23, 59, 0));
        // A positive secondsAgo moves the first argument into the past. The longest row, 719 min,
        // lands on 12:00 of the same date; the row with -10 lands ten seconds after now.
        QCOMPARE(DateIntervalUtils::relativeDateText(now.addSecs(-secondsAgo), now), expected);
    }

    void relativeDaysAndWeeks_data()
    {
        QTest::addColumn<QDateTime>("then");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");

        const QDate may14(2024, 5, 14); // a Tuesday
        // Between 12 and 24 hours after each of the yesterday times below.
        const QDateTime may15Morning(QDate(2024, 5, 15), QTime(6, 0));
        const QDateTime may15Evening(QDate(2024, 5, 15), QTime(20, 0));
        // The part of the day follows the clock time of the earlier moment. The rows sit on the
        // changes at 9:00, 12:00 and 18:00, with 8:59 and 17:59 as the last minutes before a
        // change.
        QTest::newRow("yesterday 8:59") << QDateTime(may14, QTime(8, 59)) << may15Morning
                                        << "yesterday early morning";
        QTest::newRow("yesterday 9:00") << QDateTime(may14, QTime(9, 0)) << may15Morning
                                        << "yesterday morning";
        QTest::newRow("yesterday 12:00") << QDateTime(may14, QTime(12, 0)) << may15Morning
                                         << "yesterday early afternoon";
        QTest::newRow("yesterday 17:59") << QDateTime(may14, QTime(17, 59)) << may15Morning
                                         << "yesterday late afternoon";
        // The trailing space belongs to the expected text, since the comparison is exact. The span
        // is exactly 12 hours, so that limit is included.
        QTest::newRow("yesterday 18:00") << QDateTime(may14, QTime(18, 0)) << may15Morning
                                         << "yesterday evening ";
        // From 07:00 to 20:00 is 13 hours, but within one date, so the weekday is expected instead
        // of a yesterday phrase.
        QTest::newRow("12 h on the same day")
            << QDateTime(QDate(2024, 5, 15), QTime(7, 0)) << may15Evening << "Wednesday";
        QTest::newRow("across a month end")
            << QDateTime(QDate(2024, 4, 30), QTime(18, 0)) << QDateTime(QDate(2024, 5, 1), QTime(8, 0))
            << "Tuesday";
        // Exactly 24 hours ends the yesterday wording, even though the date is the day before.
        QTest::newRow("24 h ago") << QDateTime(may14, QTime(20, 0)) << may15Evening << "Tuesday";
        // At 20:01 the span is one minute short of six full days; the weekday alone still
        // identifies the day.
        QTest::newRow("6 days") << QDateTime(QDate(2024, 5, 9), QTime(20, 1)) << may15Evening
                                << "Thursday";
        QTest::newRow("7 days") << QDateTime(QDate(2024, 5, 8), QTime(20, 0)) << may15Evening
                                << "Wednesday a week ago";
        QTest::newRow("8 days") << QDateTime(QDate(2024, 5, 7), QTime(20, 0)) << may15Evening
                                << "Tuesday a week ago";
        // From 14 days on the text is a date: short weekday, full month name (see April in the
        // next row), day, and two-digit year.
        QTest::newRow("14 days") << QDateTime(QDate(2024, 5, 1), QTime(20, 0)) << may15Evening
                                 << "on Wed May 1 24";
        QTest::newRow("15 days") << QDateTime(QDate(2024, 4, 30), QTime(20, 0)) << may15Evening
                                 << "on Tue April 30 24";
    }

    void relativeDaysAndWeeks()
    {
        QFETCH(QDateTime, then);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QCOMPARE(DateIntervalUtils::relativeDateText(then, now), expected);
    }

    // Covers the call without a second argument, which measures from the current time. 40 s lies
    // inside the 30 to 59 s phrase, so the result holds even if many seconds pass between the two
    // clock readings.
    void relativeToCurrentTime()
    {
        QCOMPARE(DateIntervalUtils::relativeDateText(QDateTime::currentDateTime().addSecs(-40)),
                 QStringLiteral("less than a minute ago"));
    }

    void duration_data()
    {
        QTest::addColumn<qint64>("eventOffsetMs"); // event time minus reference time
        // Units are numbered from coarse to fine: in the rows below, 2 still lets days through, 4
        // drops seconds and 6 lets milliseconds through.
        QTest::addColumn<int>("finestUnit");
        QTest::addColumn<int>("maxParts");
        QTest::addColumn<QString>("expected");

        const qint64 second = 1000;
        const qint64 hour = 3600 * second;
        const qint64 day = 24 * hour;
        QTest::newRow("year and days") << -(365 * day + 3 * hour) << 6 << 2 << "1 year, 5 days ago";
        QTest::newRow("364 days") << -(364 * day) << 6 << 2 << "4 days ago";
        QTest::newRow("future day") << day << 2 << 3 << "in 1 day";
        // A zero difference counts as past and yields no parts, so only the suffix with its
        // leading space remains.
        QTest::newRow("equal") << qint64(0) << 6 << 3 << " ago";
        // Units with a zero value do not use up maxParts: hours and minutes are skipped, and the
        // limit of 3 still leaves room for milliseconds.
        QTest::newRow("zeros skipped") << -(2 * day + 5 * second + 7) << 6 << 3
                                       << "2 days, 5 seconds, 7 milliseconds ago";
        QTest::newRow("finest unit cuts") << -(2 * day + 5 * second) << 4 << 3 << "2 days ago";
        // The offset is 62 days, 2 hours and 2 minutes; with months of 30 days that makes 2 months
        // and 2 days. A maxParts larger than the number of units does no harm.
        QTest::newRow("plurals") << 2 * (31 * day + hour + 60 * second) << 6 << 9
                                 << "in 2 months, 2 days, 2 hours, 2 minutes";
        QTest::newRow("no part fits") << -(5 * second) << 3 << 2 << " ago";
    }

    void duration()
    {
        QFETCH(qint64, eventOffsetMs);
        QFETCH(int, finestUnit);
        QFETCH(int, maxParts);
        QFETCH(QString, expected);
        // A fixed UTC reference keeps daylight-saving changes of the local zone out of the
        // differences.
        const QDateTime reference(QDate(2023, 3, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(DateIntervalUtils::durationText(reference.addMSecs(eventOffsetMs), reference,
                                                 finestUnit, maxParts),
                 expected);
    }

    void intervalNames()
    {
        QCOMPARE(DateIntervalUtils::intervalList(), (QList<int>{ 0, 1, 2, 3, 4, 5, 6 }));
        const QStringList names{ "never", "daily", "weekly", "monthly", "quarterly", "halfyearly", "yearly" };
        const QStringList display{ "Never", "Daily", "Weekly", "Monthly", "Quarterly", "Half Yearly",
                                   "Yearly" };
        // The position in both lists is the interval code, so the order of the names matters.
        for (int code = 0; code < 7; ++code) {
            QCOMPARE(DateIntervalUtils::intervalToString(code), names.at(code));
            QCOMPARE(DateIntervalUtils::stringToInterval(names.at(code)), code);
            QCOMPARE(DateIntervalUtils::intervalDisplayName(code), display.at(code));
        }
        // Reading a name is case-sensitive, and -1 stands for an unknown or empty name. The
        // display name is therefore no valid input.
        QCOMPARE(DateIntervalUtils::stringToInterval(QStringLiteral("Daily")), -1);
        QCOMPARE(DateIntervalUtils::stringToInterval(QString()), -1);
        QCOMPARE(DateIntervalUtils::intervalToString(7), QString());
        QCOMPARE(DateIntervalUtils::intervalToString(-1), QString());
        QCOMPARE(DateIntervalUtils::intervalDisplayName(7), QString());
    }

    void addInterval_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("expected");

        const QTime t(10, 30);
        QTest::newRow("never") << 0 << QDateTime(QDate(2024, 1, 31), t) << QDateTime(QDate(2024, 1, 31), t);
        // A code outside 0 to 6 leaves the date unchanged, just as 0 does.
        QTest::newRow("unknown code") << 9 << QDateTime(QDate(2024, 1, 31), t) << QDateTime(QDate(2024, 1, 31), t);
        QTest::newRow("daily at month end") << 1 << QDateTime(QDate(2024, 1, 31), t)
                                            << QDateTime(QDate(2024, 2, 1), t);
        QTest::newRow("weekly over year end") << 2 << QDateTime(QDate(2023, 12, 28), t)
                                              << QDateTime(QDate(2024, 1, 4), t);
        // When the target month is too short, the day is clamped to its last day: January 31 plus
        // one month becomes February 29 in 2024 and February 28 in 2023. The time of day is kept.
        QTest::newRow("monthly from Jan 31, leap year") << 3 << QDateTime(QDate(2024, 1, 31), t)
                                                        << QDateTime(QDate(2024, 2, 29), t);
        QTest::newRow("monthly from Jan 31") << 3 << QDateTime(QDate(2023, 1, 31), t)
                                             << QDateTime(QDate(2023, 2, 28), t);
        QTest::newRow("quarterly from Nov 30") << 4 << QDateTime(QDate(2023, 11, 30), t)
                                               << QDateTime(QDate(2024, 2, 29), t);
        QTest::newRow("half-yearly from Aug 31") << 5 << QDateTime(QDate(2023, 8, 31), t)
                                                 << QDateTime(QDate(2024, 2, 29), t);
        QTest::newRow("yearly from Feb 29") << 6 << QDateTime(QDate(2024, 2, 29), t)
                                            << QDateTime(QDate(2025, 2, 28), t);
    }

    void addInterval()
    {
        QFETCH(int, interval);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, expected);
        QCOMPARE(DateIntervalUtils::addInterval(interval, start), expected);
    }

    void addIntervalToNullIsFromNow()
    {
        // The call reads the clock itself, so its result is bracketed by readings taken before and
        // after it. The limits are inclusive because the clock may not advance between them.
        const QDateTime before = QDateTime::currentDateTime();
        const QDateTime result = DateIntervalUtils::addInterval(1, QDateTime());
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(result >= before.addDays(1));
        QVERIFY(result <= after.addDays(1));
    }
};

// The moc include after this macro must stay, because the Q_OBJECT class is defined in a .cpp file
// and its meta-object code has to be compiled here.
ORBEL_TEST_GUILESS_MAIN(TestDateIntervalUtils)
#include "tst_dateintervalutils.moc"
