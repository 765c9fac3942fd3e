/*
 * Checks the value type that describes a variable and the catalogue that finds such descriptions
 * by name. The first tests build definitions directly and look at their fields, their copies and
 * the members derived from a pattern name. The later ones register definitions and look them up
 * through static calls on a catalogue singleton, which is created before and destroyed after each
 * test. A failed lookup yields the same kind of empty definition that the default constructor
 * makes.
 */
#include "core/util/singleton.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "tests/support/testenvironment.h"

#include <QTest>

using Orbel::Util::Singleton;
using Orbel::Util::VariableDef;
using Orbel::Util::VariableDefCatalogue;

namespace {

// Declared the way modules declare theirs: static, before main() runs.
const VariableDef languageDef("language", 12, VariableDef::StringType, VariableDef::GlobalScope, false, true);
// A pattern is registered under its literal name, so the catalogue is asked for customcolor%1 and
// not for a member such as customcolor3.
const VariableDef customColorDef("customcolor%1", 7, VariableDef::ColorType, VariableDef::GlobalScope, false,
                                 true);

} // namespace

class TestVariableDef : public QObject
{
    Q_OBJECT

private slots:
    // Gives each test an empty catalogue, so registrations do not carry over.
    void init() { VariableDefCatalogue::create(); }
    void cleanup() { Singleton::destroyAll(); }

    void staticDeclaration()
    {
        QCOMPARE(languageDef.name(), QStringLiteral("language"));
        QCOMPARE(languageDef.group(), 12);
        // Type and scope are compared with bare numbers on purpose of the check: StringType must
        // stay 1 and GlobalScope must stay 2, so reordering the enumerators fails here.
        QCOMPARE(languageDef.type(), 1);
        QCOMPARE(languageDef.scope(), 2);
        QVERIFY(!languageDef.isTransient());
        QVERIFY(languageDef.isExported());
        QVERIFY(!languageDef.isEmpty());
    }

    // Fixes the defaults of a definition without arguments: group -1, type 0 and scope 1, which
    // differs from the 2 of GlobalScope.
    void emptyDeclaration()
    {
        const VariableDef empty;
        QVERIFY(empty.name().isNull());
        QVERIFY(!empty.hasName());
        QCOMPARE(empty.group(), -1);
        QCOMPARE(empty.type(), 0);
        QCOMPARE(empty.scope(), 1);
        QVERIFY(!empty.isTransient());
        QVERIFY(!empty.isExported());
        QVERIFY(empty.isEmpty());
    }

    void missingAndEmptyNames()
    {
        // The cast selects the constructor taking const char*. A null pointer and an empty literal
        // both lead to a null name, while an empty QString leads to a name that is empty but not
        // null.
        const VariableDef fromNull(static_cast<const char*>(nullptr), 7, 2, 2, false, true);
        const VariableDef fromEmptyBytes("", 7, 2, 2, false, true);
        const VariableDef fromEmptyText(QString(), 7, 2, 2, false, true);
        QVERIFY(fromNull.name().isNull());
        QVERIFY(fromEmptyBytes.name().isNull());
        QVERIFY(!fromEmptyText.name().isNull());
        QVERIFY(fromEmptyText.name().isEmpty());
        // hasName() depends on the name being non-null, not on its length, so an empty text still
        // counts as a name.
        QVERIFY(fromEmptyText.hasName());
    }

    void textNamesAreLatin1()
    {
        // Both ö and ß exist in Latin-1, so the name survives the round trip. The flags are the
        // reverse of those in languageDef, which shows that they are not mixed up.
        const VariableDef def(QString::fromUtf8("größe"), 5, 2, 2, true, false);
        QCOMPARE(def.name(), QString::fromUtf8("größe"));
        QVERIFY(def.isTransient());
        QVERIFY(!def.isExported());
    }

    void copiesAreIndependent()
    {
        VariableDef copy(languageDef);
        VariableDef assigned;
        assigned = copy;
        // Replaces the source after it was assigned; the assigned object must still hold language
        // and group 12.
        copy = VariableDef("other", 5, 3, 2, false, false);
        // Assigned to itself, through a reference so that no compiler flags it.
        const auto& self = assigned;
        // Self-assignment must leave the name intact, which the checks below confirm.
        assigned = self;
        QCOMPARE(assigned.name(), QStringLiteral("language"));
        QCOMPARE(assigned.group(), 12);
        QCOMPARE(copy.name(), QStringLiteral("other"));
    }

    // The index replaces %1 wherever it stands, so 12 turns recent%1file into recent12file. A name
    // without a placeholder comes back unchanged, and so the index has no effect on it.
    void indexedMembers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        QTest::newRow("placeholder at the end") << "customcolor%1" << 3 << "customcolor3";
        QTest::newRow("placeholder inside") << "recent%1file" << 12 << "recent12file";
        QTest::newRow("negative index") << "slot%1" << -2 << "slot-2";
        QTest::newRow("no placeholder") << "language" << 3 << "language";
    }

    void indexedMembers()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, expected);
        // Both flags start as true so that the difference shows: a member keeps transient but
        // loses exported, while group, type and scope carry over.
        const VariableDef family(name, 7, VariableDef::ColorType, VariableDef::GlobalScope, true, true);
        const VariableDef member = family.indexed(index);
        QCOMPARE(member.name(), expected);
        QCOMPARE(member.group(), 7);
        QCOMPARE(member.type(), int(VariableDef::ColorType));
        QCOMPARE(member.scope(), int(VariableDef::GlobalScope));
        QVERIFY(member.isTransient());
        QVERIFY(!member.isExported());
        // Deriving a member must not alter the pattern, which can then be used for further
        // indexes.
        QCOMPARE(family.name(), name);
    }

    // The catalogue exists but is empty, so a lookup must report nothing found instead of failing.
    void catalogueBeforeAnyRegistration()
    {
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("language")));
        QVERIFY(VariableDefCatalogue::variableDef(QStringLiteral("language")).isEmpty());
    }

    void catalogueRegistersCopies()
    {
        VariableDefCatalogue::registerVariableDef(languageDef);
        VariableDefCatalogue::registerVariableDef(customColorDef);
        QVERIFY(VariableDefCatalogue::contains(QStringLiteral("language")));
        QVERIFY(VariableDefCatalogue::contains(QStringLiteral("customcolor%1")));
        // Lookup is case-sensitive.
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("Language")));
        const VariableDef found = VariableDefCatalogue::variableDef(QStringLiteral("language"));
        QCOMPARE(found.name(), QStringLiteral("language"));
        QCOMPARE(found.group(), 12);

        // An unknown name gives a definition with a null name and type 0, so callers can test it
        // with isEmpty().
        const VariableDef unknown = VariableDefCatalogue::variableDef(QStringLiteral("unknown"));
        QVERIFY(unknown.name().isNull());
        QCOMPARE(unknown.type(), 0);
    }

    // The name is the key. Registering language again changes the result from group 12 and
    // StringType to group 4 and IntType.
    void laterRegistrationReplaces()
    {
        VariableDefCatalogue::registerVariableDef(languageDef);
        VariableDefCatalogue::registerVariableDef(
            VariableDef("language", 4, VariableDef::IntType, VariableDef::GlobalScope, false, false));
        const VariableDef found = VariableDefCatalogue::variableDef(QStringLiteral("language"));
        QCOMPARE(found.group(), 4);
        QCOMPARE(found.type(), int(VariableDef::IntType));
    }

    void catalogueIsASingleton()
    {
        VariableDefCatalogue::registerVariableDef(languageDef);
        QVERIFY(VariableDefCatalogue::contains(QStringLiteral("language")));
        Singleton::destroyAll();
        // Without a catalogue nothing is registered; made again, it is empty.
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("language")));
        // The static lookups have to cope with a destroyed catalogue and give the same answers as
        // for an unknown name.
        QVERIFY(VariableDefCatalogue::variableDef(QStringLiteral("language")).isEmpty());
        VariableDefCatalogue::create();
        QVERIFY(!VariableDefCatalogue::contains(QStringLiteral("language")));
    }
};

// The moc output is included after the class because the class is declared in this source file.
ORBEL_TEST_GUILESS_MAIN(TestVariableDef)
#include "tst_variabledef.moc"
