/*
 * Tests how a settings container turns text defaults into typed declarations, and how its reads
 * and writes then reach the store. Adding a variable parses the text by the declared type and
 * enters the result in a declaration table under the variable's name. Registration needs only that
 * table, so most tests pass a null store and look at the table directly. The last test builds a
 * container on the real store and the store's own table, which is how the store comes to know the
 * defaults it answers with.
 */
#include "core/uiutil/settingscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledef.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

using Orbel::UIUtil::SettingsContainer;
using Orbel::UIUtil::SettingsVariableContainerSingleton;
using Orbel::UIUtil::VariableDeclarationTable;
using Orbel::UIUtil::VariableDefault;
using Orbel::Util::VariableDef;

namespace {

// Everything declared here belongs to group 5, which storeAnswersDeclaredDefaults expects back in
// the change signal. The last argument marks the setting as exported.
VariableDef declaration(const char* name, int type, bool transient = false)
{
    return VariableDef(name, 5, type, VariableDef::GlobalScope, transient, true);
}

const VariableDef zoomDef = declaration("maxzoomfactor", VariableDef::RealType);
const VariableDef cornerDef = declaration("minicanvasviewcorner", VariableDef::StringType);
const VariableDef enabledDef = declaration("minicanvasviewenabled", VariableDef::BoolType);
const VariableDef secondsDef = declaration("minicanvasviewvisibleseconds", VariableDef::IntType, true);
// A default-constructed declaration is empty, and an empty one ends a default table just as a null
// pointer does.
const VariableDef emptyDef;

// A module container the way every module makes one: a static default
// table, added when constructed.
class MapViewContainer : public SettingsContainer
{
public:
    static const VariableDefault defaults[];

    MapViewContainer(Orbel::Util::VariableContainer* store, VariableDeclarationTable* declarations)
        : SettingsContainer(store, declarations)
    {
        // The array has no known bound inside the class, so no length can be passed along. The end
        // has to be marked by a row of the table itself.
        addVariables(defaults);
    }

    double maxZoomFactor() const { return value(zoomDef).toDouble(); }
    QString corner() const { return stringValue(cornerDef); }
    void setCorner(const QString& corner) { setStringValue(cornerDef, corner); }
};

// The fourth row ends the table, so the fifth is never registered.
const VariableDefault MapViewContainer::defaults[] = {
    { &zoomDef, "4.0" },
    { &cornerDef, "bottomleft" },
    { &secondsDef, "10" },
    { &emptyDef, "ignored" },
    { &enabledDef, "true" },
    { nullptr, nullptr },
};

} // namespace

class TestSettingsContainer : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void defaultText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("text") << int(VariableDef::StringType) << "bottomleft" << QVariant(QStringLiteral("bottomleft"));
        QTest::newRow("integer") << int(VariableDef::IntType) << "512" << QVariant(512);
        // Text that is no number gives 0 of the right type, not an invalid value.
        QTest::newRow("not a number") << int(VariableDef::IntType) << "many" << QVariant(0);
        QTest::newRow("bool true") << int(VariableDef::BoolType) << "true" << QVariant(true);
        // Defaults are stricter than stored texts: only lowercase true counts here, while
        // tst_settingsstore reads a stored TRUE or 1 as true.
        QTest::newRow("bool True") << int(VariableDef::BoolType) << "True" << QVariant(false);
        QTest::newRow("bool 1") << int(VariableDef::BoolType) << "1" << QVariant(false);
        QTest::newRow("time") << int(VariableDef::TimeType) << "1,2,3" << QVariant(QTime(1, 2, 3));
        QTest::newRow("colour") << int(VariableDef::ColorType) << "#ff8000" << QVariant(QColor(255, 128, 0));
        QTest::newRow("size") << int(VariableDef::SizeType) << "256,144" << QVariant(QSize(256, 144));
        QTest::newRow("real") << int(VariableDef::RealType) << "0.05" << QVariant(0.05);
        // The comma does not split the text: the whole of it becomes the single entry of the list.
        QTest::newRow("text list") << int(VariableDef::StringListType) << "a,b"
                                   << QVariant(QStringList{ QStringLiteral("a,b") });
        QTest::newRow("point") << int(VariableDef::PointType) << "0,0" << QVariant(QPoint(0, 0));
        QTest::newRow("offset") << int(VariableDef::PointFType) << "1.5,-2" << QVariant(QPointF(1.5, -2.0));
        // Empty parts are skipped before the numbers are assigned, so 3 is the width and 4 the
        // height.
        QTest::newRow("empty parts dropped") << int(VariableDef::SizeType) << ",,3,,4" << QVariant(QSize(3, 4));
        // 12 matches no type, so the declaration is entered with an invalid default.
        QTest::newRow("unknown type") << 12 << "1" << QVariant();
    }

    void defaultText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);

        VariableDeclarationTable table;
        {
            // The container is gone before the checks, so what they find comes from the table
            // alone. The name probe is not in the container's own defaults, where the earlier
            // entry would win.
            MapViewContainer container(nullptr, &table);
            container.addVariable(VariableDef("probe", 5, type, VariableDef::GlobalScope, false, true), text);
        }
        QVERIFY(table.contains(QStringLiteral("probe")));
        QCOMPARE(table.value(QStringLiteral("probe")).defaultValue, expected);
    }

    void fontDefaultIsParsed()
    {
        VariableDeclarationTable table;
        MapViewContainer container(nullptr, &table);
        container.addVariable(declaration("probefont", VariableDef::FontType), QStringLiteral("DejaVu Sans,17"));
        const QFont font = table.value(QStringLiteral("probefont")).defaultValue.value<QFont>();
        // The number after the comma is the point size. The family is not compared, so the test
        // does not depend on that font being installed.
        QCOMPARE(font.pointSize(), 17);
    }

    void tableRegistration()
    {
        VariableDeclarationTable table;
        MapViewContainer container(nullptr, &table);

        // The first default of a name wins.
        container.addVariable(zoomDef, QStringLiteral("8.0"));
        QCOMPARE(table.value(zoomDef.name()).defaultValue, QVariant(4.0));
        // The table ends at its first empty declaration.
        QCOMPARE(table.size(), 3);
        QVERIFY(!table.contains(enabledDef.name()));

        // Sorted because the test relies on no order of the table. The expected list is
        // alphabetical already.
        QStringList names = container.declaredNames(false);
        names.sort();
        QCOMPARE(names, (QStringList{ zoomDef.name(), cornerDef.name(), secondsDef.name() }));
        // With true only transient declarations are listed, and secondsDef is the one made with
        // that flag.
        QCOMPARE(container.declaredNames(true), QStringList{ secondsDef.name() });
    }

    void sharedTableOutlivesContainer()
    {
        VariableDeclarationTable table;
        {
            MapViewContainer container(nullptr, &table);
        }
        QCOMPARE(table.size(), 3);
        // One made without a table keeps its declarations to itself.
        MapViewContainer own(nullptr, nullptr);
        QCOMPARE(own.declaredNames(false).size(), 3);
    }

    void storeAnswersDeclaredDefaults()
    {
        // Settings has to exist before the store, which reads and saves its values through it.
        Orbel::Util::Settings::create();
        SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::create();
        // A stored value would win over a declared default, so the checks below need a store that
        // holds none.
        store->clearVariables();
        MapViewContainer container(store, store->declarationTable());

        QCOMPARE(container.maxZoomFactor(), 4.0);
        QCOMPARE(container.corner(), QStringLiteral("bottomleft"));

        // variableChanged has several overloads, so the one that carries both group and name has
        // to be picked explicitly.
        QSignalSpy changes(store, qOverload<int, const QString&>(&SettingsVariableContainerSingleton::variableChanged));
        // Sets the value that is already in force, which must not be reported. Only the real
        // change to topright sends a signal.
        container.setCorner(QStringLiteral("bottomleft"));
        QCOMPARE(changes.size(), 0);
        container.setCorner(QStringLiteral("topright"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 5);
        QCOMPARE(changes.at(0).at(1).toString(), cornerDef.name());
        QCOMPARE(container.corner(), QStringLiteral("topright"));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestSettingsContainer)

#include "tst_settingscontainer.moc"
