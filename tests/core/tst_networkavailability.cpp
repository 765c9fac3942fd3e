/*
 * Checks the rule for a usable network interface against a table of flags and address counts, then
 * checks that the machine-wide answer is true exactly when one of the machine's interfaces passes
 * that same rule.
 */
#include "core/util/networkavailability.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using namespace Orbel::Util;

using Flags = QNetworkInterface::InterfaceFlags;

class TestNetworkAvailability : public QObject
{
    Q_OBJECT

private slots:
    void interfaceTest_data()
    {
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<int>("addresses");
        QTest::addColumn<bool>("usable");

        const Flags upRunning = Flags(QNetworkInterface::IsUp) | QNetworkInterface::IsRunning;
        QTest::newRow("up with an address") << upRunning << 1 << true;
        // IsRunning is not required: IsUp and at least one address are enough, unless the
        // interface is loopback.
        QTest::newRow("up, not running, with addresses") << Flags(QNetworkInterface::IsUp) << 2 << true;
        QTest::newRow("loopback") << (upRunning | QNetworkInterface::IsLoopBack) << 2 << false;
        QTest::newRow("up without address") << upRunning << 0 << false;
        // An address does not make up for the missing IsUp flag.
        QTest::newRow("down with addresses") << Flags(QNetworkInterface::CanBroadcast) << 1 << false;
        QTest::newRow("no flags") << Flags() << 0 << false;
    }

    void interfaceTest()
    {
        QFETCH(Flags, flags);
        QFETCH(int, addresses);
        QFETCH(bool, usable);
        QCOMPARE(isUsableNetworkInterface(flags, addresses), usable);
    }

    // The machine's own answer agrees with its interface list.
    void machineAnswer()
    {
        // Stays false for an empty interface list, so a machine without interfaces must report no
        // network.
        bool expected = false;
        for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
            expected = expected || isUsableNetworkInterface(iface.flags(), iface.addressEntries().size());
        QCOMPARE(isNetworkAvailable(), expected);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNetworkAvailability)
#include "tst_networkavailability.moc"
