#include "core/util/uuidkey.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <unordered_set>

using Orbel::Util::UuidHash;
using Orbel::Util::UuidKey;
using Orbel::Util::UuidSet;

namespace {

// Version 4 ids whose fields cancel under Qt's folding hash: the first word
// and the next four bytes carry the same running number.
QUuid collidingId(uint n)
{
    return QUuid(n, 0x1234, 0x4000, 0x80, uchar(n >> 16), uchar(n >> 8), uchar(n), 0x55, 0x66, 0x77, 0x88);
}

// Ids numbered in sequence, as generated documents and some other programs
// write them.
QUuid numberedId(uint n)
{
    return QUuid(0, 0, 0x4000, 0x80, 0, 0, 0, uchar(n >> 24), uchar(n >> 16), uchar(n >> 8), uchar(n));
}

} // namespace

class TestUuidKey : public QObject
{
    Q_OBJECT

private slots:
    void keysOfCrowdedIdsSpread_data()
    {
        QTest::addColumn<bool>("colliding");
        QTest::addColumn<size_t>("seed");
        QTest::newRow("fields that cancel, seed 0") << true << size_t(0);
        QTest::newRow("fields that cancel, seeded") << true << size_t(0x9e3779b97f4a7c15ULL);
        QTest::newRow("numbered, seed 0") << false << size_t(0);
        QTest::newRow("numbered, seeded") << false << size_t(0x9e3779b97f4a7c15ULL);
    }
    void keysOfCrowdedIdsSpread()
    {
        QFETCH(bool, colliding);
        QFETCH(size_t, seed);
        constexpr uint count = 20000;
        std::unordered_set<size_t> folded;
        std::unordered_set<size_t> spread;
        std::unordered_set<size_t> lowBits;
        for (uint n = 1; n <= count; ++n) {
            const QUuid id = colliding ? collidingId(n) : numberedId(n);
            folded.insert(qHash(id, seed));
            const size_t hash = qHash(UuidKey(id), seed);
            spread.insert(hash);
            // A table of 32k buckets picks by the low bits.
            lowBits.insert(hash & 0x7fff);
        }
        if (colliding)
            QCOMPARE(folded.size(), size_t(1)); // what the key is for
        QCOMPARE(spread.size(), size_t(count));
        // Spread like random values: about 14,000 of the 32,768 buckets would
        // be taken; crowding would take far fewer.
        QVERIFY2(lowBits.size() > 12000, qPrintable(QString::number(lowBits.size())));
    }

    void tablesTakeAndGivePlainIds()
    {
        const QUuid first = collidingId(1);
        const QUuid second = collidingId(2);
        UuidSet set{ first };
        set.insert(second);
        set.insert(first);
        QCOMPARE(set.size(), 2);
        QVERIFY(set.contains(first));
        QVERIFY(!set.contains(collidingId(3)));
        QList<QUuid> listed;
        for (const QUuid& id : std::as_const(set))
            listed << id;
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, (QList<QUuid>{ first, second }));

        UuidHash<int> hash;
        hash.insert(first, 1);
        hash[second] = 2;
        QCOMPARE(hash.value(first), 1);
        QCOMPARE(hash.value(second), 2);
        QCOMPARE(hash.value(QUuid()), 0);
        QCOMPARE(hash.constFind(second).key().id(), second);
        QVERIFY(UuidKey(first) == UuidKey(first));
        QVERIFY(UuidKey(first) != UuidKey(second));
        QCOMPARE(UuidKey().id(), QUuid());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestUuidKey)

#include "tst_uuidkey.moc"
