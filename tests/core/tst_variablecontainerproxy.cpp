/*
 * Checks that calls on a variable container reach the container behind it with the right names,
 * and that a proxy stays harmless when nothing is behind it. A recording container logs the name
 * calls it receives, so the tests compare whole logs to see how definition and index overloads are
 * turned into names. Further tests put a proxy in front of the real settings store, which reads
 * and writes through Settings, so init() creates Settings first and the store second. The last
 * tests destroy the store under a living proxy or give the proxy none at all.
 */
#include "core/uiutil/settingsvariablecontainerproxy.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variablecontainerproxy.h"
#include "core/util/variabledef.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QSignalSpy>
#include <QTest>

using Orbel::UIUtil::SettingsVariableContainerProxy;
using Orbel::UIUtil::SettingsVariableContainerSingleton;
using Orbel::Util::Singleton;
using Orbel::Util::VariableContainer;
using Orbel::Util::VariableContainerProxy;
using Orbel::Util::VariableDef;

namespace {

// The two trailing flags are transient and exported. Group 12 is read back through the proxy in
// settingsProxyForwards().
const VariableDef languageDef("language", 12, VariableDef::StringType, VariableDef::GlobalScope, false, true);
// The %1 is replaced by the index a caller passes, so index 2 addresses customcolor2.
const VariableDef colorFamilyDef("customcolor%1", 7, VariableDef::ColorType, VariableDef::GlobalScope, false,
                                 true);

// Implements only the name overloads and records what reaches them, so the
// shared routing of the other overloads shows in the log.
class RecordingContainer : public VariableContainer
{
public:
    // Holds one entry per logged call, in call order. Tests compare the full list, so an extra,
    // missing or reordered call fails them.
    QStringList log;

    using VariableContainer::addVariable;
    using VariableContainer::hasVariable;
    using VariableContainer::removeVariable;
    using VariableContainer::setVariable;
    using VariableContainer::variable;

    // Overriding one overload hides the inherited ones of the same name. The using lines above
    // bring them back, so that tests can also call with a VariableDef and an index.
    QVariant variable(const QString& name) const override
    {
        // The log is not mutable, so the constness is cast away. This is well defined only because
        // the tests create their RecordingContainer objects as non-const.
        const_cast<RecordingContainer*>(this)->log << QStringLiteral("const variable ") + name;
        return name;
    }
    // The name comes back as the value, so a test can tell from the result which name arrived. The
    // missing "const" in the entry tells this overload from the one above.
    QVariant variable(const QString& name) override
    {
        log << QStringLiteral("variable ") + name;
        return name;
    }
    bool hasVariable(const QString& name) const override
    {
        const_cast<RecordingContainer*>(this)->log << QStringLiteral("const has ") + name;
        return true;
    }
    bool hasVariable(const QString& name) override
    {
        log << QStringLiteral("has ") + name;
        return true;
    }
    void addVariable(const QString& name, const QString& notifyName, const QVariant& value) override
    {
        // All three texts go into one arg() call because it substitutes in a single pass. With
        // chained calls, the %1 inside a notify name such as customcolor%1 would itself be filled
        // by the next value, giving customcolorred.
        log << QStringLiteral("add %1 %2 %3").arg(name, notifyName, value.toString());
    }
    void setVariable(const QString& name, const QString& notifyName, const QVariant& value) override
    {
        log << QStringLiteral("set %1 %2 %3").arg(name, notifyName, value.toString());
    }
    void removeVariable(const QString& name, const QString& notifyName) override
    {
        log << QStringLiteral("remove %1 %2").arg(name, notifyName);
    }
    // Leaves no log entry. The fixed answer is enough to show that a proxy's list came from here.
    QStringList variableNames() const override { return { QStringLiteral("names") }; }
};

// What the idea-map scene is: a proxy whose owner chooses the target.
class SceneLikeProxy : public VariableContainerProxy
{
public:
    // Keeps ownership with the caller: the targets used here are a local object and the store
    // singleton, and both have to outlive their use through the proxy.
    void forwardTo(VariableContainer* target) { setTarget(target); }
};

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, so no test depends on singletons
// left by another.
class TestVariableContainerProxy : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Removes leftover singletons before the settings file is emptied, so none of them lives
        // across the clearing.
        Singleton::destroyAll();
        QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        store.clear();
        // Writes the clearing out to the file now, before Settings is created below.
        store.sync();
        Orbel::Util::Settings::create();
        SettingsVariableContainerSingleton::create();
    }

    // Also runs when a check has failed and left its test early. It may follow a destroyAll() made
    // by the test itself, so a second call has to be harmless.
    void cleanup() { Singleton::destroyAll(); }

    // Calls the overloads taking a definition, with and without an index, and checks which name
    // and notify name reach the overrides. Without an index the definition's name serves as both,
    // as in "set language language de".
    void sharedOverloadRouting()
    {
        RecordingContainer container;
        container.setVariable(colorFamilyDef, 2, QStringLiteral("red"));
        container.addVariable(colorFamilyDef, 3, QStringLiteral("blue"));
        container.removeVariable(colorFamilyDef, 2);
        container.variable(colorFamilyDef, 4);
        container.hasVariable(colorFamilyDef, 5);
        container.setVariable(languageDef, QStringLiteral("de"));
        container.removeVariable(languageDef);
        // The container itself is not const, so as_const is needed to select the const overloads.
        // The plain calls above select the others.
        std::as_const(container).variable(languageDef);
        std::as_const(container).hasVariable(colorFamilyDef, 6);
        QCOMPARE(container.log, (QStringList{
                                    // A family member changes under the family's pattern name ...
                                    "set customcolor2 customcolor%1 red",
                                    "add customcolor3 customcolor%1 blue",
                                    // ... but is removed under its own name.
                                    "remove customcolor2 customcolor2",
                                    "variable customcolor4",
                                    "has customcolor5",
                                    "set language language de",
                                    "remove language language",
                                    "const variable language",
                                    "const has customcolor6",
                                }));
    }

    // A const read on the proxy must reach the target's non-const overload, so the log is expected
    // to say "variable a" and not "const variable a". The store test below relies on this, since a
    // const read there has to fill a cache.
    void proxyForwardsConstantReadsAsNonConstant()
    {
        // Declared before the proxy and therefore destroyed after it, so the proxy never points to
        // a dead target.
        RecordingContainer target;
        SceneLikeProxy proxy;
        proxy.forwardTo(&target);
        const VariableContainer& readOnly = proxy;
        QCOMPARE(readOnly.variable(QStringLiteral("a")).toString(), QStringLiteral("a"));
        QVERIFY(readOnly.hasVariable(languageDef));
        // Index 1 is resolved on the way, so the target sees only the finished name customcolor1.
        readOnly.variable(colorFamilyDef, 1);
        proxy.setVariable(QStringLiteral("b"), QStringLiteral("notify"), 1);
        proxy.addVariable(languageDef, QStringLiteral("x"));
        proxy.removeVariable(QStringLiteral("c"), QStringLiteral("c"));
        QCOMPARE(proxy.variableNames(), QStringList{ "names" });
        QCOMPARE(target.log, (QStringList{ "variable a", "has language", "variable customcolor1",
                                           "set b notify 1", "add language language x", "remove c c" }));
    }

    // With no target set, reads give an invalid value, false or an empty list.
    void proxyWithoutTargetIsEmpty()
    {
        SceneLikeProxy proxy;
        QVERIFY(!proxy.variable(QStringLiteral("a")).isValid());
        QVERIFY(!proxy.hasVariable(languageDef));
        QVERIFY(proxy.variableNames().isEmpty());
        // Writes have no result to compare here; the check is that they return without a target to
        // act on.
        proxy.setVariable(languageDef, QStringLiteral("de"));
        proxy.removeVariable(colorFamilyDef, 1);
    }

    void proxyReadsFillTheStoreCache()
    {
        SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::Instance();
        store->declare(languageDef, QStringLiteral("en"));
        SceneLikeProxy proxy;
        proxy.forwardTo(store);
        const VariableContainer& readOnly = proxy;
        // Nothing has been set, so the answer is the declared default. Reading it must also enter
        // the name in the store, which the next check sees.
        QCOMPARE(readOnly.variable(languageDef).toString(), QStringLiteral("en"));
        QCOMPARE(store->variableNames(), QStringList{ "language" });
    }

    void settingsProxyForwards()
    {
        SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::Instance();
        SettingsVariableContainerProxy proxy(store);
        proxy.declare(languageDef, QStringLiteral("en"));
        QCOMPARE(proxy.declarationTable(), store->declarationTable());
        QCOMPARE(proxy.declaration(QStringLiteral("language")).group(), 12);

        // The signal is overloaded, so qOverload picks the variant with an int and a name. The spy
        // watches the store, which proves that the change happened there.
        QSignalSpy changed(store, qOverload<int, const QString&>(&SettingsVariableContainerSingleton::variableChanged));
        proxy.setVariable(languageDef, QStringLiteral("de"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store->variable(QStringLiteral("language")).toString(), QStringLiteral("de"));

        // A constant read of a stored value through the proxy caches it in the store.
        store->saveVariables();
        // Empties the cache so that the next read has to go to the settings. The value written
        // there is "fr", unlike both the "de" set before and the default "en", so the result shows
        // where it came from.
        store->clearVariables();
        Orbel::Util::Settings::userSettings()->setValue(QStringLiteral("Settings/language/Type"),
                                                        QStringLiteral("String"));
        Orbel::Util::Settings::userSettings()->setValue(QStringLiteral("Settings/language/Value"),
                                                        QStringLiteral("fr"));
        // A value that is only stored is not listed; its name appears once it has been read.
        QVERIFY(store->variableNames().isEmpty());
        const SettingsVariableContainerProxy& readOnly = proxy;
        QCOMPARE(readOnly.variable(languageDef).toString(), QStringLiteral("fr"));
        QCOMPARE(store->variableNames(), QStringList{ "language" });

        proxy.setAutoSync(false);
        proxy.setModified(true);
        QVERIFY(proxy.isModified());
        // The cached "fr" must give way to the declared "en".
        QVERIFY(proxy.restoreDefaults());
        QCOMPARE(proxy.variable(QStringLiteral("language")).toString(), QStringLiteral("en"));
    }

    void settingsProxyAfterTheStoreIsGone()
    {
        SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::Instance();
        store->declare(languageDef, QStringLiteral("en"));
        SettingsVariableContainerProxy proxy(store);
        // True while the store lives, so the false further down can only come from its
        // destruction.
        QVERIFY(proxy.hasVariable(languageDef));

        // The proxy still exists here and must notice that its store is gone instead of using the
        // old pointer.
        Singleton::destroyAll();

        QVERIFY(!proxy.variable(languageDef).isValid());
        QVERIFY(!std::as_const(proxy).variable(QStringLiteral("language")).isValid());
        QVERIFY(!proxy.hasVariable(languageDef));
        QVERIFY(!proxy.readStoredVariable(QStringLiteral("language")).isValid());
        QVERIFY(proxy.variableNames().isEmpty());
        QVERIFY(proxy.declarations().isEmpty());
        QVERIFY(proxy.declaration(QStringLiteral("language")).isEmpty());
        QVERIFY(!proxy.declarationTable());
        QVERIFY(proxy.exportXml().isEmpty());
        QDomDocument document;
        // A well-formed document, so the refusal below is not caused by failed parsing.
        QVERIFY(document.setContent(QStringLiteral("<Settings/>")));
        QVERIFY(!proxy.importXml(&document));
        QVERIFY(!proxy.restoreDefaults());
        QVERIFY(!proxy.isModified());
        proxy.setVariable(languageDef, QStringLiteral("de"));
        proxy.addVariable(QStringLiteral("x"), QStringLiteral("x"), 1);
        proxy.removeVariable(languageDef);
        proxy.saveVariables();
        proxy.clearVariables();
        proxy.declare(languageDef, QStringLiteral("en"));
        proxy.setAutoSync(true);
        // Nothing made a new store behind the proxy's back.
        QVERIFY(!proxy.variable(languageDef).isValid());
    }

    void settingsProxyWithoutStore()
    {
        // Must come before the constructor, which prints the warning. Qt Test also fails the test
        // if this exact text never appears.
        QTest::ignoreMessage(QtWarningMsg, "Fatal error, must supply container");
        SettingsVariableContainerProxy proxy(nullptr);
        QVERIFY(!proxy.variable(languageDef).isValid());
        QVERIFY(!proxy.hasVariable(QStringLiteral("language")));
    }
};

// The test class is declared in a source file, so the generated moc code has to be included after
// it.
ORBEL_TEST_MAIN(TestVariableContainerProxy)
#include "tst_variablecontainerproxy.moc"
