#include "core/util/exception.h"
#include "core/util/singleton.h"
#include "tests/support/testenvironment.h"

#include <QtTest>

#include <functional>

using Orbel::Util::Exception;
using Orbel::Util::Singleton;

namespace {

QStringList events;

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
        events << QStringLiteral("shutdown ") + m_name;
        if (m_onShutdown)
            m_onShutdown();
    }

private:
    QString m_name;
    std::function<void()> m_onShutdown;
};

} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT

private slots:
    void init() { events.clear(); }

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
        events.clear();
        Singleton::destroyAll();
        QCOMPARE(events, (QStringList{ "shutdown A", "delete A" }));
    }

    void shutdownThatDeletesAnotherSingleton()
    {
        auto* a = new Probe(QStringLiteral("A"));
        new Probe(QStringLiteral("B"), [a] { delete a; });
        Singleton::destroyAll();
        QCOMPARE(events, (QStringList{ "shutdown B", "delete A", "delete B" }));
    }

    void exceptionConstructors()
    {
        const Exception plain(QStringLiteral("disk full"));
        QCOMPARE(plain.message(), QStringLiteral("disk full"));
        QCOMPARE(plain.code, Exception::NoCode);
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
