// The read keeps the ids of a file in hashes while it maps them to the ids of
// the new nodes. Ids that count up (files written by other tools may hold
// them) must cost no more there than random ones: with Qt's own hash of an
// id they filled runs of neighbouring buckets, and each look-up walked them.
#include "core/util/uuidkey.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QList>
#include <QTest>
#include <QUuid>

#include <sys/resource.h>

#include <algorithm>

using Orbel::Util::UuidKey;

namespace {

double processorMilliseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) * 1e3 + double(usage.ru_utime.tv_usec) / 1e3;
}

// Ids numbered from first up, written as the test documents write them.
QList<QUuid> countingIds(qint64 first, int count)
{
    QList<QUuid> ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i)
        ids.append(QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(first + i, 12, 16, QLatin1Char('0'))));
    return ids;
}

// The quickest of three rounds of filling a hash with the ids and finding
// each again, and whether every one was found.
double quickestRound(const QList<QUuid>& ids, bool* allFound)
{
    double quickest = 0;
    for (int round = 0; round < 3; ++round) {
        const double start = processorMilliseconds();
        QHash<UuidKey, QUuid> hash;
        for (const QUuid& id : ids)
            hash.insert({ id }, id);
        qsizetype found = 0;
        for (const QUuid& id : ids)
            found += hash.value({ id }) == id ? 1 : 0;
        const double taken = processorMilliseconds() - start;
        quickest = round == 0 ? taken : std::min(quickest, taken);
        *allFound = found == ids.size() && hash.size() == ids.size();
    }
    return quickest;
}

} // namespace

class TestReadIdKeys : public QObject
{
    Q_OBJECT

private slots:
    void keysAreTheirIds();
    void countingIdsCostWhatRandomOnesCost();
};

void TestReadIdKeys::keysAreTheirIds()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    QVERIFY(UuidKey{ a } == UuidKey{ a });
    QVERIFY(!(UuidKey{ a } == UuidKey{ b }));
    QCOMPARE(qHash(UuidKey{ a }, 7), qHash(UuidKey{ QUuid(a.toString()) }, 7));
    QVERIFY(qHash(UuidKey{ a }, 1) != qHash(UuidKey{ a }, 2));
}

void TestReadIdKeys::countingIdsCostWhatRandomOnesCost()
{
    // The ideas' and the links' ids of a document of 50,000 ideas, each
    // kind counting up from its own start, as the generated test files
    // number them: with Qt's hash this took some hundred times as long as
    // random ids.
    QList<QUuid> counting = countingIds(1000, 50000);
    counting << countingIds(1000000 + 50000, 50000);
    QList<QUuid> random;
    random.reserve(counting.size());
    for (qsizetype i = 0; i < counting.size(); ++i)
        random.append(QUuid::createUuid());
    bool allCountingFound = false;
    bool allRandomFound = false;
    const double countingTime = quickestRound(counting, &allCountingFound);
    const double randomTime = quickestRound(random, &allRandomFound);
    QVERIFY(allCountingFound);
    QVERIFY(allRandomFound);
    qInfo("100,000 counting ids: %.1f ms, random ids: %.1f ms", countingTime, randomTime);
    // A ratio, with room for a loaded machine and the sanitizers.
    QVERIFY2(countingTime <= 4 * randomTime + 5,
             qPrintable(QStringLiteral("%1 ms against %2 ms").arg(countingTime).arg(randomTime)));
}

ORBEL_TEST_GUILESS_MAIN(TestReadIdKeys)

#include "tst_readidkeys.moc"
