/*
 * Exercises singleton teardown and the exception type through recorded side effects. Probes append
 * their shutdown and delete steps to a shared list, so a test builds singletons in a known order,
 * calls destroyAll() and compares the whole list. Service covers the other half: creation on
 * demand, lookup and reset of its holder. Both the event list and the counter of made services
 * outlive a test, so init() resets them, while cleanup() tears down whatever a test left alive.
 */
#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <functional>

using Orbel::Util::Exception;
using Orbel::Util::Singleton;

namespace {

QStringList events;

// Probes are created with a bare new and no owner: constructing the base is enough for
// destroyAll() to find and delete them.
class Probe : public Singleton
{
public:
    explicit Probe(QString name, std::function<void()> onShutdown = {})
        : m_name(std::move(name))
        , m_onShutdown(std::move(onShutdown))
    {
    }
    ~Probe() override { events << QStringLiteral("delete ") + m_name; }
    void shutdown() override
    {
        // Logged before the callback, so whatever the callback triggers appears after this entry
        // and before this probe's own delete.
        events << QStringLiteral("shutdown ") + m_name;
        if (m_onShutdown)
            m_onShutdown();
    }

private:
    QString m_name;
    std::function<void()> m_onShutdown;
};

// A service written the way singleton.h describes.
class Service : public Singleton
{
public:
    // Asks hasInstance() first, so Instance() is called only when there is something to return and
    // the two functions do not call each other in a loop.
    static Service* create() { return hasInstance() ? Instance() : new Service(); }
    static Service* Instance();
    static bool hasInstance();

    // Whether Instance() found this object while its constructor ran.
    bool foundWhileMade = false;
    static int made;

private:
    Service();
};

// Shared by the constructor, Instance() and hasInstance(); it must be the same holder in all
// three, or a made service would not be found.
Orbel::Util::SingletonInstance<Service> serviceInstance("Service");
int Service::made = 0;

Service::Service()
    : Singleton(serviceInstance)
{
    ++made;
    // Holds only if the base constructor has already entered this object in serviceInstance before
    // this body runs.
    foundWhileMade = Instance() == this;
}

Service* Service::Instance()
{
    // create is passed as the fallback for a call made while no service exists.
    return serviceInstance.get(&create);
}

bool Service::hasInstance()
{
    return serviceInstance.exists();
}

} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        events.clear();
        Service::made = 0;
        // Turns an unexpected soft assert into a failure. Qt drops this setting after each test
        // function, so it is set again here.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("SOFT ASSERT")));
    }

    // Runs after failed tests too, so the next one starts with no service registered.
    void cleanup() { Singleton::destroyAll(); }

    void serviceIsMadeOnceByCreate()
    {
        QVERIFY(!Service::hasInstance());
        Service* service = Service::create();
        QVERIFY(Service::hasInstance());
        QCOMPARE(Service::Instance(), service);
        QCOMPARE(Service::create(), service);
        QCOMPARE(Service::made, 1);
        // A service that reaches itself from its own constructor finds itself.
        QVERIFY(service->foundWhileMade);
    }

    void serviceIsGoneAfterDestroyAllAndMadeAgain()
    {
        new Probe(QStringLiteral("A"));
        Service::create();
        Singleton::destroyAll();
        QVERIFY(!Service::hasInstance());
        // Service records no events, so only the probe's two entries appear.
        QCOMPARE(events, (QStringList{ "shutdown A", "delete A" }));

        Service::create();
        QVERIFY(Service::hasInstance());
        QCOMPARE(Service::made, 2);
    }

    void serviceDeletedByHandIsGone()
    {
        delete Service::create();
        QVERIFY(!Service::hasInstance());
        // The entry of the deleted service must be skipped here, since deleting it again would be
        // a double delete.
        Singleton::destroyAll();
        QCOMPARE(Service::made, 1);
    }

    // A programming error that a release build survives: logged, and the
    // caller gets a service that the teardown destroys like the others.
    void instanceBeforeCreateIsLoggedAndMakesOne()
    {
        // Must come before the call that warns. It covers one message, so a second warning from
        // the later Instance() call would still fail the test.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^SOFT ASSERT: Service::Instance\\(\\) called")));
        Service* service = Service::Instance();
        QVERIFY(service);
        QCOMPARE(Service::made, 1);
        QCOMPARE(Service::Instance(), service);
        Singleton::destroyAll();
        QVERIFY(!Service::hasInstance());
    }

    void destroyAllWithNothingRegistered()
    {
        // Also covers a second call after a teardown: only empty entries remain.
        Singleton::destroyAll();
        QVERIFY(events.isEmpty());
    }

    void destroysNewestFirst()
    {
        new Probe(QStringLiteral("A"));
        new Probe(QStringLiteral("B"));
        new Probe(QStringLiteral("C"));
        Singleton::destroyAll();
        // Each singleton is shut down and deleted before the next older one is touched.
        QCOMPARE(events, (QStringList{ "shutdown C", "delete C", "shutdown B", "delete B",
                                      "shutdown A", "delete A" }));
        events.clear();
        Singleton::destroyAll();
        QVERIFY(events.isEmpty());
    }

    void singletonMadeDuringTeardownGoesNext()
    {
        new Probe(QStringLiteral("A"));
        new Probe(QStringLiteral("B"));
        // D registers while C is shutting down, with A and B still waiting. C is finished first,
        // then D goes ahead of B because it is now the newest.
        new Probe(QStringLiteral("C"), [] { new Probe(QStringLiteral("D")); });
        Singleton::destroyAll();
        QCOMPARE(events, (QStringList{ "shutdown C", "delete C", "shutdown D", "delete D",
                                      "shutdown B", "delete B", "shutdown A", "delete A" }));
    }

    void deletedByHandIsSkipped()
    {
        new Probe(QStringLiteral("A"));
        auto* b = new Probe(QStringLiteral("B"));
        delete b;
        // Drops the "delete B" entry logged by the manual delete.
        events.clear();
        Singleton::destroyAll();
        QCOMPARE(events, (QStringList{ "shutdown A", "delete A" }));
    }

    void shutdownThatDeletesAnotherSingleton()
    {
        auto* a = new Probe(QStringLiteral("A"));
        // A disappears in the middle of the teardown, so it logs a delete but no shutdown, and the
        // loop must not reach for it afterwards.
        new Probe(QStringLiteral("B"), [a] { delete a; });
        Singleton::destroyAll();
        QCOMPARE(events, (QStringList{ "shutdown B", "delete A", "delete B" }));
    }

    void exceptionConstructors()
    {
        const Exception plain(QStringLiteral("disk full"));
        QCOMPARE(plain.message(), QStringLiteral("disk full"));
        QCOMPARE(plain.code, Exception::NoCode);
        // The lowest 32-bit int, written as a subtraction because 2147483648 itself does not fit
        // in an int.
        QCOMPARE(Exception::NoCode, -2147483647 - 1);

        const Exception utf8("Größe", 7);
        QCOMPARE(utf8.message(), QStringLiteral("Größe"));
        QCOMPARE(utf8.code, 7);
    }

    void wrappingKeepsCodeAndAddsContext()
    {
        const Exception inner(QStringLiteral("truncated"), 5);
        const Exception outer(inner, QStringLiteral("Cannot read map.vlod"));
        QCOMPARE(outer.message(), QStringLiteral("Cannot read map.vlod\ntruncated"));
        QCOMPARE(outer.code, 5);

        // As a 32-bit int this is -2147483647, one above NoCode, so a code next to the sentinel
        // must survive wrapping. The inner message is empty, yet the newline is still added.
        const Exception codeOnly(static_cast<int>(0x80000001u));
        const Exception wrapped(codeOnly, QStringLiteral("Table"));
        QCOMPARE(wrapped.message(), QStringLiteral("Table\n"));
        QCOMPARE(wrapped.code, static_cast<int>(0x80000001u));

        try {
            throw outer;
        } catch (const Exception& caught) {
            QCOMPARE(caught.code, 5);
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
