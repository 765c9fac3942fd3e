/*
 * Tests the settings store from declared defaults through typed INI entries, change signals and
 * saving to the XML text that carries settings elsewhere. Each test starts with empty user
 * settings and a store from makeStore, which creates the services the store needs before the store
 * itself. A test then checks a value in the store, through the shared user settings or in the
 * bytes on disk, depending on the stage it is about. Where a value has to survive, the singletons
 * are destroyed, which saves, and a new store is built on the same file. SignalLog turns the
 * change signals into a list of texts, so their order can be compared too.
 */
#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QTest>

using Orbel::UIUtil::SettingsVariableContainerSingleton;
using Orbel::UIUtil::VariableDeclaration;
using Orbel::Util::Settings;
using Orbel::Util::Singleton;
using Orbel::Util::VariableDef;

namespace {

// A few declarations of the kinds modules make.
const VariableDef languageDef("language", 12, VariableDef::StringType, VariableDef::GlobalScope, false, true);
// After the name come the group, the type, the scope, the transient flag and the exported flag.
// The group, 7 here, is the number that the change signals report.
const VariableDef iconSizeDef("iconsize", 7, VariableDef::IntType, VariableDef::GlobalScope, false, true);
const VariableDef mapSizeDef("mapsize", 5, VariableDef::SizeType, VariableDef::GlobalScope, false, true);
const VariableDef offsetDef("dropshaddowoffset", 5, VariableDef::PointFType, VariableDef::GlobalScope, false, true);
const VariableDef foldersDef("recentfolders", 7, VariableDef::StringListType, VariableDef::GlobalScope, false,
                             true);
const VariableDef showRibbonDef("showribbon", 7, VariableDef::BoolType, VariableDef::GlobalScope, false, true);
const VariableDef zoomDef("maxzoomfactor", 5, VariableDef::RealType, VariableDef::GlobalScope, false, true);
// Not exported, yet still saved: the exported flag rules the settings text only, not the INI file.
const VariableDef canvasWidthDef("initialcanvaswidth", 7, VariableDef::IntType, VariableDef::GlobalScope, false,
                                 false);
// Declared for documents and not globally, so the store holds a value for it but does not save it.
const VariableDef documentOnlyDef("documentonly", 4, VariableDef::StringType, VariableDef::DocumentScope, false,
                                  true);
const VariableDef transientDef("transientthing", 7, VariableDef::StringType, VariableDef::GlobalScope, true, true);
// Declares a whole family: %1 takes the place of the member number, so member 12 is the variable
// customcolor12.
const VariableDef colorFamilyDef("customcolor%1", 7, VariableDef::ColorType, VariableDef::GlobalScope, false,
                                 true);
// Declared exported here on purpose: these never travel in a settings text.
const VariableDef passwordDef("password", 7, VariableDef::StringType, VariableDef::GlobalScope, false, true);
const VariableDef mainFolderDef("mainprogramfolder", 7, VariableDef::StringType, VariableDef::GlobalScope, false,
                                true);

// This object already stands in the version group, so the tests use keys that begin with Settings/
// and not with 1.0/.
QSettings* userStore()
{
    return Settings::userSettings();
}

QString iniFile()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"))
        .fileName();
}

// Reads the file itself, because another QSettings object in this process could answer from a
// shared cache before anything is on disk.
QByteArray iniBytes()
{
    QFile file(iniFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes an entry in the store's own layout, a group per setting with a Type and a Value, but
// without going through the store. No signal is sent and the modified mark does not change.
void storeRaw(const QString& name, const QString& type, const QString& value)
{
    userStore()->setValue(QStringLiteral("Settings/%1/Type").arg(name), type);
    userStore()->setValue(QStringLiteral("Settings/%1/Value").arg(name), value);
}

// Records every change signal of the store in emission order.
class SignalLog : public QObject
{
public:
    // Left open to the tests, which clear it between steps to see only what the next call sends.
    QStringList entries;

    explicit SignalLog(SettingsVariableContainerSingleton* store)
    {
        using Store = SettingsVariableContainerSingleton;
        // Using this as the context ends each connection together with the log. The store outlives
        // the log in these tests and still saves during cleanup, when the captured pointer would
        // be dangling.
        connect(store, qOverload<const QString&>(&Store::variableChanged), this,
                [this](const QString& name) { entries << QStringLiteral("changed ") + name; });
        connect(store, &Store::variableAdded, this,
                [this](const QString& name) { entries << QStringLiteral("added ") + name; });
        connect(store, &Store::variableRemoved, this,
                [this](const QString& name) { entries << QStringLiteral("removed ") + name; });
        connect(store, qOverload<int>(&Store::variableChanged), this,
                [this](int group) { entries << QStringLiteral("group %1").arg(group); });
        // The name goes in last: names such as customcolor%1 contain a marker themselves, and a
        // later arg call would replace it.
        connect(store, qOverload<int, const QString&>(&Store::variableChanged), this,
                [this](int group, const QString& name) { entries << QStringLiteral("group %1 %2").arg(group).arg(name); });
    }
};

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private:
    SettingsVariableContainerSingleton* m_store = nullptr;

    // A store as the application environment leaves it, after the services
    // it stands on: every declaration registered with its default.
    SettingsVariableContainerSingleton* makeStore()
    {
        Settings::create();
        Orbel::Util::VariableDefCatalogue::create();
        SettingsVariableContainerSingleton* store = SettingsVariableContainerSingleton::create();
        store->declare(languageDef, QStringLiteral("en"));
        store->declare(iconSizeDef, 32);
        store->declare(mapSizeDef, QSize(256, 144));
        store->declare(offsetDef, QPointF(2.5, -1));
        store->declare(foldersDef, QStringList());
        store->declare(showRibbonDef, true);
        store->declare(zoomDef, 4.0);
        store->declare(canvasWidthDef, 800);
        store->declare(documentOnlyDef, QStringLiteral("doc"));
        store->declare(transientDef, QStringLiteral("t"));
        // A family is registered under its base name, while its declaration keeps the %1. The
        // black default belongs to the family, and no member exists until one is set.
        store->declare(QStringLiteral("customcolor"), VariableDeclaration{ colorFamilyDef, QColor(Qt::black) });
        store->declare(passwordDef, QString());
        store->declare(mainFolderDef, QStringLiteral("/opt/orbel"));
        return store;
    }

    // Tears everything down (saving at shutdown) and makes a new store on
    // the same settings file.
    void restart()
    {
        // The object behind m_store dies here, so the pointer must not be used until makeStore has
        // replaced it. Declarations that a test added itself are lost as well.
        Singleton::destroyAll();
        m_store = makeStore();
    }

private slots:
    void init()
    {
        // Comes before the clearing, since a store that is still alive saves when it is destroyed
        // and would fill the file again.
        Singleton::destroyAll();
        // Only the user scope is emptied. A test that writes machine-wide values has to remove
        // them itself, as machineWideValueIsTheFallback does at its end.
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        raw.clear();
        raw.sync();
        m_store = makeStore();
    }

    void cleanup()
    {
        Singleton::destroyAll();
        m_store = nullptr;
    }

    void readsDefaultsAndCachesThem()
    {
        // Declaring puts no value into the store. A name appears in this list once its value has
        // been read or set.
        QVERIFY(m_store->variableNames().isEmpty());
        QCOMPARE(m_store->variable(languageDef).toString(), QStringLiteral("en"));
        QCOMPARE(m_store->variable(mapSizeDef).toSize(), QSize(256, 144));
        // The question reads the value as well, which is why iconsize is among the names below
        // without a call to variable.
        QVERIFY(m_store->hasVariable(iconSizeDef));
        QStringList names = m_store->variableNames();
        names.sort();
        QCOMPARE(names, (QStringList{ "iconsize", "language", "mapsize" }));
        QVERIFY(!m_store->variable(QStringLiteral("undeclared")).isValid());
        QVERIFY(!m_store->hasVariable(QStringLiteral("undeclared")));

        // The next save writes the defaults that were read.
        m_store->saveVariables();
        QCOMPARE(userStore()->value(QStringLiteral("Settings/language/Type")).toString(), QStringLiteral("String"));
        QCOMPARE(userStore()->value(QStringLiteral("Settings/language/Value")).toString(), QStringLiteral("en"));
    }

    void constantReadsDoNotCache()
    {
        // The const reference selects the const overloads, which answer without keeping what they
        // read.
        const SettingsVariableContainerSingleton& readOnly = *m_store;
        QCOMPARE(readOnly.variable(languageDef).toString(), QStringLiteral("en"));
        // A default without a text form comes back whole.
        QCOMPARE(readOnly.variable(mapSizeDef).toSize(), QSize(256, 144));
        // Nothing is stored under this name, so the declared default comes back here too.
        QCOMPARE(readOnly.readStoredVariable(QStringLiteral("dropshaddowoffset")).toPointF(), QPointF(2.5, -1));
        QVERIFY(readOnly.hasVariable(iconSizeDef));
        // Still empty after four reads. A later save would therefore write none of these defaults
        // to the user's file.
        QVERIFY(m_store->variableNames().isEmpty());
    }

    void readsStoredTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("Int") << "Int" << "12" << QVariant(12);
        QTest::newRow("Bool in capitals") << "Bool" << "TRUE" << QVariant(true);
        QTest::newRow("Bool as 1") << "Bool" << "1" << QVariant(true);
        // Text other than true, in any case, or 1 reads as false. It is not treated as an error.
        QTest::newRow("Bool other") << "Bool" << "yes" << QVariant(false);
        QTest::newRow("Double") << "Double" << "0.25" << QVariant(0.25);
        QTest::newRow("String") << "String" << "Grüße" << QVariant(QStringLiteral("Grüße"));
        QTest::newRow("Size") << "Size" << "640,480" << QVariant(QSize(640, 480));
        // With one number missing the whole size becomes 0 by 0. The 5 that could be read is not
        // kept as the width.
        QTest::newRow("Size with one number") << "Size" << "5" << QVariant(QSize(0, 0));
        QTest::newRow("SizeF") << "SizeF" << "1.5,2.5" << QVariant(QSizeF(1.5, 2.5));
        QTest::newRow("Point") << "Point" << "3,-4" << QVariant(QPoint(3, -4));
        QTest::newRow("PointF") << "PointF" << "1.5,2" << QVariant(QPointF(1.5, 2));
        QTest::newRow("Color") << "Color" << "#ff8000" << QVariant(QColor(255, 128, 0));
        QTest::newRow("StringList of one") << "StringList" << "a" << QVariant(QStringList{ "a" });
        QTest::newRow("Time") << "Time" << "01:02:03" << QVariant(QTime(1, 2, 3));
        // Types without a text form of their own are stored as a serialised QVariant, which brings
        // its own type along.
        QTest::newRow("ComplexVariant")
            << "ComplexVariant" << Orbel::UIUtil::variantToString(QRect(1, 2, 3, 4)) << QVariant(QRect(1, 2, 3, 4));
        QTest::newRow("type naming nothing") << "Nothing" << "x" << QVariant();
    }

    void readsStoredTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QVariant, expected);
        // The name probe is not declared, so the stored Type alone decides how the text is read.
        storeRaw(QStringLiteral("probe"), type, value);
        const QVariant read = m_store->readStoredVariable(QStringLiteral("probe"));
        QCOMPARE(read, expected);
        // QVariant can call an int and a double equal when their numbers match, so the type is
        // compared separately.
        QCOMPARE(read.metaType(), expected.metaType());
    }

    void storedValueWinsOverDefault()
    {
        // The declared default is 32, so 48 can only come from the settings file.
        storeRaw(QStringLiteral("iconsize"), QStringLiteral("Int"), QStringLiteral("48"));
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(48));
    }

    void typeWithoutValueIsNoValue()
    {
        userStore()->setValue(QStringLiteral("Settings/iconsize/Type"), QStringLiteral("Int"));
        // An entry with a type but no value does not fall back to the default of 32. The variable
        // counts as missing.
        QVERIFY(!m_store->variable(iconSizeDef).isValid());
        QVERIFY(!m_store->hasVariable(iconSizeDef));
    }

    void machineWideValueIsTheFallback()
    {
        {
            QSettings machine(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Orbel"),
                              QStringLiteral("Orbel"));
            // This object opens no group, so the version has to be part of the key.
            machine.setValue(QStringLiteral("1.0/Settings/language/Type"), QStringLiteral("String"));
            machine.setValue(QStringLiteral("1.0/Settings/language/Value"), QStringLiteral("fr"));
            machine.sync();
        }
        // The running settings were opened in init, before the machine-wide file had any values.
        // This store has read nothing yet, so the save at teardown adds no default language that
        // would hide the machine-wide one.
        restart();
        QCOMPARE(m_store->variable(languageDef).toString(), QStringLiteral("fr"));
        m_store->setVariable(languageDef, QStringLiteral("de"));
        restart();
        QCOMPARE(m_store->variable(languageDef).toString(), QStringLiteral("de"));
        QSettings machine(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        // The new language went into the user's file only, and the machine-wide entry keeps its
        // value.
        QCOMPARE(machine.value(QStringLiteral("1.0/Settings/language/Value")).toString(), QStringLiteral("fr"));
        machine.clear();
    }

    void writesEveryValueKind_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");

        QTest::newRow("text") << QVariant(QStringLiteral("Größe 東京")) << "String" << "Größe 東京";
        QTest::newRow("integer") << QVariant(-5) << "Int" << "-5";
        QTest::newRow("bool") << QVariant(true) << "Bool" << "true";
        // A real number is written in a short form that still reads back as the same value, which
        // the comparison after the restart checks.
        QTest::newRow("real") << QVariant(0.1) << "Double" << "0.1";
        QTest::newRow("colour") << QVariant(QColor(255, 128, 0)) << "Color" << "#ff8000";
        // An alpha value comes first and only when the colour is not opaque: 64 is hexadecimal 40,
        // which gives #40ff8000.
        QTest::newRow("colour with alpha") << QVariant(QColor(255, 128, 0, 64)) << "Color" << "#40ff8000";
        const QFont font(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
        QTest::newRow("font") << QVariant(font) << "Font" << font.toString();
        // Milliseconds are written even when they are zero, while readsStoredTexts shows that a
        // time without them is read as well.
        QTest::newRow("time") << QVariant(QTime(1, 2, 3)) << "Time" << "01:02:03.000";
        QTest::newRow("size") << QVariant(QSize(640, 480)) << "Size" << "640,480";
        QTest::newRow("real size") << QVariant(QSizeF(1.5, 2.5)) << "SizeF" << "1.5,2.5";
        QTest::newRow("point") << QVariant(QPoint(3, -4)) << "Point" << "3,-4";
        QTest::newRow("real point") << QVariant(QPointF(0.5, 2)) << "PointF" << "0.5,2";
        // A single entry without a comma can stand as plain text, so it keeps the readable
        // StringList type.
        QTest::newRow("list of one") << QVariant(QStringList{ "only" }) << "StringList" << "only";
        // A longer list has no text form that reads back, so it is kept whole.
        QTest::newRow("list") << QVariant(QStringList{ "a", "b,c", "" }) << "ComplexVariant"
                              << Orbel::UIUtil::variantToString(QStringList{ "a", "b,c", "" });
        // The empty list is kept whole too: only a list of exactly one entry uses the plain form.
        QTest::newRow("empty list") << QVariant(QStringList()) << "ComplexVariant"
                                    << Orbel::UIUtil::variantToString(QStringList());
        QTest::newRow("rectangle") << QVariant(QRect(1, 2, 3, 4)) << "ComplexVariant"
                                   << Orbel::UIUtil::variantToString(QRect(1, 2, 3, 4));
    }

    void writesEveryValueKind()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(QString, text);
        // Declared as a string for each row, although the values have many types. The stored Type
        // therefore has to follow the value and not the declaration.
        const VariableDef probeDef("probe", 7, VariableDef::StringType, VariableDef::GlobalScope, false, true);
        m_store->declare(probeDef, QString());
        m_store->setVariable(probeDef, value);
        m_store->saveVariables();
        QCOMPARE(userStore()->value(QStringLiteral("Settings/probe/Type")).toString(), type);
        QCOMPARE(userStore()->value(QStringLiteral("Settings/probe/Value")).toString(), text);

        restart();
        // makeStore does not know probe, so the new store needs the declaration again.
        m_store->declare(probeDef, QString());
        QCOMPARE(m_store->variable(probeDef), value);
    }

    void changeSignalsCarryTheGroup()
    {
        SignalLog log(m_store);
        // Starts with a clean mark, so that the check below shows that this change sets it.
        m_store->setModified(false);
        m_store->setVariable(mapSizeDef, QSize(10, 20));
        // One change sends three signals in this order: by name, by group, then by both. 5 is the
        // group of mapSizeDef.
        QCOMPARE(log.entries, (QStringList{ "changed mapsize", "group 5", "group 5 mapsize" }));
        QVERIFY(m_store->isModified());

        // The same value again: no signal, the mark left alone.
        log.entries.clear();
        m_store->setModified(false);
        m_store->setVariable(mapSizeDef, QSize(10, 20));
        QVERIFY(log.entries.isEmpty());
        QVERIFY(!m_store->isModified());

        // Setting the default value that was never read still counts as no change.
        m_store->setVariable(languageDef, QStringLiteral("en"));
        // en was never read in this test, so the comparison has to look up the default and cannot
        // rely on a value the store already holds.
        QVERIFY(log.entries.isEmpty());
    }

    void undeclaredNamesAreAdded()
    {
        SignalLog log(m_store);
        // The second argument is the name used in the signal, so the log shows freenotify while
        // the value is kept under free. A name without a declaration has no group, hence no group
        // signals.
        m_store->setVariable(QStringLiteral("free"), QStringLiteral("freenotify"), 1);
        QCOMPARE(log.entries, QStringList{ "added freenotify" });
        log.entries.clear();
        // Adding a name that already has a value replaces it, 1 by 2, and is reported as a change
        // and not as an addition.
        m_store->addVariable(QStringLiteral("free"), QStringLiteral("free"), 2);
        QCOMPARE(log.entries, QStringList{ "changed free" });
        QCOMPARE(m_store->variable(QStringLiteral("free")), QVariant(2));
    }

    void familyMembers()
    {
        SignalLog log(m_store);
        // The member number fills the %1, so the value is kept under customcolor12. The signal
        // names the family and not the member.
        m_store->setVariable(colorFamilyDef, 12, QColor(Qt::red));
        QCOMPARE(log.entries, QStringList{ "added customcolor%1" });
        QCOMPARE(m_store->variable(QStringLiteral("customcolor12")).value<QColor>(), QColor(Qt::red));
        QVERIFY(m_store->hasVariable(colorFamilyDef, 12));
        // The family's default does not bring members into being: 13 was never set, so it does not
        // exist.
        QVERIFY(!m_store->hasVariable(colorFamilyDef, 13));
        m_store->removeVariable(colorFamilyDef, 12);
        QVERIFY(!m_store->hasVariable(colorFamilyDef, 12));
    }

    void removingRestoresTheDefault()
    {
        m_store->setVariable(iconSizeDef, 64);
        // Saved first, so that the removal has an entry in the settings file to delete and not
        // just a value in memory.
        m_store->saveVariables();
        QVERIFY(userStore()->contains(QStringLiteral("Settings/iconsize/Value")));

        SignalLog log(m_store);
        m_store->setModified(false);
        m_store->removeVariable(iconSizeDef);
        // The value drops from 64 back to 32, yet no signal tells listeners about it. Only the
        // modified mark shows the change.
        QVERIFY(log.entries.isEmpty());
        QVERIFY(m_store->isModified());
        QVERIFY(!userStore()->contains(QStringLiteral("Settings/iconsize/Type")));
        // contains answers for single keys only, so the child groups show that no empty iconsize
        // group stays behind. The settings object is shared, and endGroup has to follow before
        // full keys are used on it again.
        userStore()->beginGroup(QStringLiteral("Settings"));
        QVERIFY(!userStore()->childGroups().contains(QStringLiteral("iconsize")));
        userStore()->endGroup();
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(32));
    }

    void onlyStorableValuesAreSaved()
    {
        // Three of the four values set here must stay out of the file: this one has no
        // declaration, the next belongs to documents and the third is transient.
        m_store->setVariable(QStringLiteral("undeclared"), QStringLiteral("undeclared"), 1);
        m_store->setVariable(documentOnlyDef, QStringLiteral("mine"));
        m_store->setVariable(transientDef, QStringLiteral("now"));
        m_store->setVariable(canvasWidthDef, 1024);
        m_store->saveVariables();
        userStore()->beginGroup(QStringLiteral("Settings"));
        // Every declared setting is written; only the exported flag is off here.
        QCOMPARE(userStore()->childGroups(), QStringList{ "initialcanvaswidth" });
        userStore()->endGroup();
    }

    void clearingRemovesEveryStoredValue()
    {
        m_store->setVariable(iconSizeDef, 64);
        m_store->setVariable(languageDef, QStringLiteral("de"));
        m_store->saveVariables();
        // An entry the store has never seen. Restoring the defaults must therefore empty the whole
        // Settings group and not just the names the store knows.
        storeRaw(QStringLiteral("leftover"), QStringLiteral("Int"), QStringLiteral("1"));
        QVERIFY(m_store->restoreDefaults());
        userStore()->beginGroup(QStringLiteral("Settings"));
        QVERIFY(userStore()->childGroups().isEmpty());
        userStore()->endGroup();
        QVERIFY(m_store->variableNames().isEmpty());
        // The value 64 is gone from memory as well as from the file, so this read reaches the
        // declared default.
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(32));
        QCOMPARE(m_store->variable(languageDef).toString(), QStringLiteral("en"));
    }

    void savedAtShutdownAndReadBack_data()
    {
        QTest::addColumn<bool>("autoSync");
        QTest::newRow("timed saving on") << true;
        QTest::newRow("timed saving off") << false;
    }

    void savedAtShutdownAndReadBack()
    {
        QFETCH(bool, autoSync);
        // The switch affects timed saving only. Both rows expect the same result, since the save
        // at shutdown happens either way.
        m_store->setAutoSync(autoSync);
        m_store->setVariable(languageDef, QStringLiteral("Čeština"));
        m_store->setVariable(mapSizeDef, QSize(800, 600));
        m_store->setVariable(foldersDef, QStringList{ "/maps", "/more maps" });
        m_store->setVariable(showRibbonDef, false);

        // No save is requested in this test, so the values can reach the file only through this
        // teardown. m_store is invalid until makeStore returns a new store.
        Singleton::destroyAll();
        // On disk, not only in a cache shared with this process.
        QVERIFY(iniBytes().contains("mapsize\\Value=\"800,600\""));

        m_store = makeStore();
        QCOMPARE(m_store->variable(languageDef).toString(), QStringLiteral("Čeština"));
        QCOMPARE(m_store->variable(mapSizeDef).toSize(), QSize(800, 600));
        QCOMPARE(m_store->variable(foldersDef).toStringList(), (QStringList{ "/maps", "/more maps" }));
        QCOMPARE(m_store->variable(showRibbonDef), QVariant(false));
    }

    void timedSaving()
    {
        m_store->setVariable(iconSizeDef, 20);
        // The macro keeps the event loop running while it waits, which the store's timer needs to
        // fire. In the INI file a nested key is written with a backslash, so
        // Settings/iconsize/Value shows up as iconsize\Value.
        QTRY_VERIFY_WITH_TIMEOUT(iniBytes().contains("iconsize\\Value=20"), 6000);
    }

    void noTimedSavingWhenSwitchedOff()
    {
        m_store->setAutoSync(false);
        m_store->setVariable(iconSizeDef, 20);
        QVERIFY(m_store->isModified());
        // With timed saving off, sync leaves the changed value unwritten. The same call writes it
        // once the switch is on again.
        m_store->sync();
        QVERIFY(!userStore()->contains(QStringLiteral("Settings/iconsize/Value")));
        m_store->setAutoSync(true);
        m_store->sync();
        QVERIFY(userStore()->contains(QStringLiteral("Settings/iconsize/Value")));
        // sync has written the value but does not reset the modified mark, so the mark does not
        // tell whether the file is up to date.
        QVERIFY(m_store->isModified());
    }

    void declarations()
    {
        // The first declaration of a name wins.
        m_store->declare(VariableDef("language", 4, VariableDef::IntType, 2, false, false), 5);
        // The second declaration named group 4 and an integer default. Neither replaces group 12
        // or the text en.
        QCOMPARE(m_store->declaration(QStringLiteral("language")).group(), 12);
        QCOMPARE(m_store->variable(languageDef).toString(), QStringLiteral("en"));
        QCOMPARE(m_store->declarations().size(), m_store->declarationTable()->size());

        // Typed containers register through the shared table.
        const VariableDef late("lateoption", 18, VariableDef::BoolType, 2, false, true);
        // A direct insert skips declare, yet the store finds the entry at once, because it looks
        // names up in this same table.
        m_store->declarationTable()->insert(late.name(), VariableDeclaration{ late, true });
        QCOMPARE(m_store->variable(late), QVariant(true));

        // Names only the catalogue knows.
        QVERIFY(m_store->declaration(QStringLiteral("catalogued")).isEmpty());
        // The catalogue is asked when the store's own table has no entry, so a registration made
        // after the store was created is still found.
        Orbel::Util::VariableDefCatalogue::registerVariableDef(
            VariableDef("catalogued", 17, VariableDef::IntType, 2, false, true));
        QCOMPARE(m_store->declaration(QStringLiteral("catalogued")).group(), 17);
        // The catalogue knows the declaration but no default, so there is no value to return.
        QVERIFY(!m_store->variable(QStringLiteral("catalogued")).isValid());
    }

    void exportForm()
    {
        m_store->setVariable(languageDef, QStringLiteral("de"));
        m_store->setVariable(QStringLiteral("undeclared"), QStringLiteral("undeclared"), 1);
        // The first item holds both the XML header and the opening tag. Declared settings that
        // were never read or set get no line, and neither does a value without a declaration.
        QCOMPARE(m_store->exportXml(),
                 (QStringList{ "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings>\n",
                               "<Variable name=\"language\" type=\"String\" value=\"de\" />\n",
                               "</Settings>\n" }));
    }

    void exportChoosesAndOrdersLines()
    {
        // Set in a different order from the one expected below: the lines come sorted by name, so
        // language stands before mapsize and maxzoomfactor.
        m_store->setVariable(zoomDef, 2.5);
        m_store->setVariable(languageDef, QStringLiteral("a \"b\" & <c>"));
        m_store->setVariable(mapSizeDef, QSize(3, 4));
        m_store->setVariable(canvasWidthDef, 1024);
        m_store->setVariable(passwordDef, QStringLiteral("secret"));
        m_store->setVariable(mainFolderDef, QStringLiteral("/home/tester/orbel"));
        m_store->setVariable(colorFamilyDef, 3, QColor(Qt::red));
        const QStringList lines = m_store->exportXml();
        // Seven values were set but only three travel, between the opening and the closing item.
        // The unexported width, the password, the program folder and the family member are left
        // out.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.at(1), QStringLiteral("<Variable name=\"language\" type=\"String\" "
                                             "value=\"a &quot;b&quot; &amp; &lt;c&gt;\" />\n"));
        // The settings text carries a size as a serialised value inside CDATA, although the INI
        // file stores the same size as plain 3,4.
        QCOMPARE(lines.at(2), QStringLiteral("<Variable name=\"mapsize\" type=\"ComplexVariant\"><![CDATA[")
                     + Orbel::UIUtil::variantToString(QSize(3, 4)) + QStringLiteral("]]></Variable>\n"));
        QCOMPARE(lines.at(3), QStringLiteral("<Variable name=\"maxzoomfactor\" type=\"Double\" value=\"2.5\" />\n"));
        const QString all = lines.join(QString());
        QVERIFY(!all.contains(QLatin1String("secret")));
        QVERIFY(!all.contains(QLatin1String("orbel")));
        QVERIFY(!all.contains(QLatin1String("1024")));
        QVERIFY(!all.contains(QLatin1String("customcolor")));
    }

    void exportThenImportIntoAFreshStore()
    {
        // Mixes what text handling tends to lose: characters beyond 16 bits, markup characters, a
        // line break and a tab. An XML reader turns a raw line break or tab in an attribute into a
        // space, so the export has to protect both.
        const QString text = QStringLiteral("Größe 東京 😀 \"q\" & 'a' <b>\nsecond line\tand tab");
        // The last entry contains a comma, so a list that was joined and split at commas would
        // come back with four entries.
        const QStringList folders{ "/maps", "/Ünïcode maps", "a,b" };
        m_store->setVariable(languageDef, text);
        m_store->setVariable(foldersDef, folders);
        m_store->setVariable(mapSizeDef, QSize(1920, 1080));
        m_store->setVariable(offsetDef, QPointF(-3.25, 4));
        m_store->setVariable(showRibbonDef, false);
        m_store->setVariable(zoomDef, 0.1);
        m_store->setVariable(iconSizeDef, 48);
        // A control character cannot stand in XML; such a text must not spoil the file.
        const QVariant control(QStringLiteral("bell\u0007"));
        const VariableDef noteDef("note", 7, VariableDef::StringType, 2, false, true);
        m_store->declare(noteDef, QString());
        m_store->setVariable(noteDef, control);
        // The first item ends with the opening tag and the last one starts with the closing tag.
        // When the items are joined, each added comma thus falls inside the root element, where
        // the import has to skip it.
        const QStringList exported = m_store->exportXml();

        Singleton::destroyAll();
        // The teardown has just saved all these values. Without emptying the file the checks below
        // would pass even if the import did nothing.
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        raw.clear();
        raw.sync();
        m_store = makeStore();
        // Import drops names that are not declared, so this has to come before it.
        m_store->declare(noteDef, QString());

        // As the cloud copy travels: the lines joined with ",", in UTF-8.
        QVERIFY(m_store->importXml(exported.join(QLatin1Char(',')).toUtf8()));
        QCOMPARE(m_store->variable(languageDef).toString(), text);
        QCOMPARE(m_store->variable(foldersDef).toStringList(), folders);
        QCOMPARE(m_store->variable(mapSizeDef).toSize(), QSize(1920, 1080));
        QCOMPARE(m_store->variable(offsetDef).toPointF(), QPointF(-3.25, 4));
        QCOMPARE(m_store->variable(showRibbonDef), QVariant(false));
        QCOMPARE(m_store->variable(zoomDef), QVariant(0.1));
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(48));
        QCOMPARE(m_store->variable(noteDef), control);
    }

    void importSetsFamilyMembersAndSignals()
    {
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral(
            "<Settings><Variable name=\"customcolor12\" type=\"Color\" value=\"#00ff00\" />"
            "<Variable name=\"iconsize\" type=\"Int\" value=\"64\" /></Settings>")));
        SignalLog log(m_store);
        QVERIFY(m_store->importXml(&document));
        QCOMPARE(m_store->variable(QStringLiteral("customcolor12")).value<QColor>(), QColor(0, 255, 0));
        // Signals follow the order of the elements. The family member is only reported as added,
        // under the family's name, while the declared icon size sends all three change signals.
        QCOMPARE(log.entries, (QStringList{ "added customcolor%1", "changed iconsize", "group 7",
                                            "group 7 iconsize" }));
        QVERIFY(m_store->isModified());

        // The same text again changes nothing.
        log.entries.clear();
        // Each value is compared before it is set, so importing the same settings twice does not
        // disturb listeners.
        QVERIFY(m_store->importXml(&document));
        QVERIFY(log.entries.isEmpty());
    }

    void importIgnores_data()
    {
        QTest::addColumn<QString>("element");
        QTest::newRow("undeclared") << R"(<Variable name="unknownkey" type="String" value="x" />)";
        // The exported flag counts in both directions: what the export leaves out, the import does
        // not accept either.
        QTest::newRow("not exported") << R"(<Variable name="initialcanvaswidth" type="Int" value="5" />)";
        QTest::newRow("password") << R"(<Variable name="password" type="String" value="x" />)";
        QTest::newRow("machine folder") << R"(<Variable name="mainprogramfolder" type="String" value="/tmp" />)";
        // Trailing digits name a member only when the declaration is a family. iconsize is none,
        // so its value must not change.
        QTest::newRow("digits on a plain setting") << R"(<Variable name="iconsize7" type="Int" value="5" />)";
        // Without a number there is no member to set, and the family's default must not be
        // replaced instead.
        QTest::newRow("family without a member") << R"(<Variable name="customcolor" type="Color" value="red" />)";
        QTest::newRow("type naming nothing") << R"(<Variable name="iconsize" type="Nothing" value="5" />)";
        // The serialised value is intact but holds a point where the declaration has a size. The
        // type has to match before the value is taken.
        QTest::newRow("complex value of another type")
            << QStringLiteral(R"(<Variable name="mapsize" type="ComplexVariant"><![CDATA[%1]]></Variable>)")
                   .arg(Orbel::UIUtil::variantToString(QPoint(1, 2)));
        // Keeps only the first seven of the comma-separated fields, so the serialised size breaks
        // off before its end.
        QTest::newRow("complex value cut short")
            << QStringLiteral(R"(<Variable name="mapsize" type="ComplexVariant"><![CDATA[%1]]></Variable>)")
                   .arg(Orbel::UIUtil::variantToString(QSize(1, 2)).section(QLatin1Char(','), 0, 6));
        // This row and the next turn hand-made bytes into the text form, where the other complex
        // rows serialise a real value. The import has to drop the element and leave the setting as
        // it was.
        QTest::newRow("complex value with a forged count")
            << QStringLiteral(R"(<Variable name="recentfolders" type="ComplexVariant"><![CDATA[%1]]></Variable>)")
                   .arg(Orbel::UIUtil::byteArrayToString(QByteArray::fromHex("0000000b007fffffff")));
        QTest::newRow("complex value holding a forged bit array")
            << QStringLiteral(R"(<Variable name="mapsize" type="ComplexVariant"><![CDATA[%1]]></Variable>)")
                   .arg(Orbel::UIUtil::byteArrayToString(QByteArray::fromHex("0000000d00800000000000000000")));
    }

    void importIgnores()
    {
        QFETCH(QString, element);
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<Settings>%1</Settings>").arg(element)));
        SignalLog log(m_store);
        // An element that is ignored does not make the import fail. The result is still true, so
        // the empty log and the unchanged defaults below are what show that nothing was taken
        // over.
        QVERIFY(m_store->importXml(&document));
        QVERIFY2(log.entries.isEmpty(), qPrintable(log.entries.join(QLatin1Char(';'))));
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(32));
        QCOMPARE(m_store->variable(mapSizeDef).toSize(), QSize(256, 144));
        QCOMPARE(m_store->variable(mainFolderDef).toString(), QStringLiteral("/opt/orbel"));
        QVERIFY(m_store->variable(passwordDef).toString().isEmpty());
    }

    void brokenTextIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not XML") << QByteArray("settings, but not as XML");
        QTest::newRow("cut short") << QByteArray("<Settings>\n,<Variable name=\"iconsize\" type=\"Int\"");
        // The bytes f6 and df followed by these letters do not form valid UTF-8, although the
        // header promises it. The literal is split before the e because that letter would
        // otherwise be read as part of the hexadecimal escape.
        QTest::newRow("Latin-1 bytes in a UTF-8 text")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings><Variable name=\"language\" "
                          "type=\"String\" value=\"Gr\xf6\xdf" "e\" /></Settings>");
        // Well-formed XML with a valid variable in it, rejected because the root element is not
        // Settings.
        QTest::newRow("another document") << QByteArray("<map><Variable name=\"iconsize\" type=\"Int\" value=\"5\"/></map>");
        QTest::newRow("empty") << QByteArray();
    }

    void brokenTextIsAFailure()
    {
        QFETCH(QByteArray, text);
        QVERIFY(!m_store->importXml(text));
        // A failed import must leave the values as they were, even when the text contained a
        // readable setting.
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(32));
    }

    void documentThatIsNoSettingsText()
    {
        // The overload that takes a parsed document follows the same rule as the one for text:
        // null, a document without content and a foreign root element are all failures.
        QVERIFY(!m_store->importXml(static_cast<const QDomDocument*>(nullptr)));
        QDomDocument empty;
        QVERIFY(!m_store->importXml(&empty));
        QDomDocument other;
        QVERIFY(other.setContent(QStringLiteral("<map><Variable name=\"iconsize\" type=\"Int\" value=\"5\"/></map>")));
        QVERIFY(!m_store->importXml(&other));
        QCOMPARE(m_store->variable(iconSizeDef), QVariant(32));
    }

    void importWithoutVariables()
    {
        // A Settings element without children is a valid text that changes nothing, unlike the
        // empty text in brokenTextIsAFailure.
        QDomDocument document;
        QVERIFY(document.setContent(QStringLiteral("<Settings/>")));
        SignalLog log(m_store);
        QVERIFY(m_store->importXml(&document));
        QVERIFY(log.entries.isEmpty());
    }
};

ORBEL_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
