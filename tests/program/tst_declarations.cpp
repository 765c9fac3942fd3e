// The program's declared settings, checked against the table the program's
// settings are specified by: key, group, type, whether the value travels with
// exported settings, default, and whether the start-up enters it in the
// declaration catalogue.
#include "app/appenv.h"
#include "app/commandline.h"
#include "core/uiutil/settingscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/util/settings.h"
#include "core/util/singleton.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

using Orbel::Util::VariableDef;

namespace {

// Defaults that are not a fixed text.
const char* const runTime = "@run";
// Declares that a setting must have no default at all: declaration() then expects an invalid
// value. Both markers are recognised by their text, so neither can serve as a real default in the
// table.
const char* const noDefault = "@none";

// One expected declaration. declaration_data() turns each row into a test row of its own, so a
// wrong field fails under that setting's key without hiding the results of the others.
struct DeclarationRow
{
    const char* key;
    // Must be 4, 5 or 7 for the check in both directions; nothingElseIsDeclaredTwice() looks for
    // unlisted keys in those groups alone.
    int group;
    // One of the constants below. It is compared with the declared type and also decides how
    // defaultText is parsed.
    int type;
    bool exported;
    // Either one of the two markers above or the default written as text. The text is converted by
    // type before the comparison, so "5.0" with R is compared as a value and not as a string.
    const char* defaultText;
    // False is a demand too: the key must then be absent from the catalogue, although it is still
    // declared in the settings store.
    bool registered;
};

// Short names for the type column, taken from VariableDef so that the table follows its values.
// They are ints to suit the "type" column, which is fetched as an int.
constexpr int S = VariableDef::StringType;
constexpr int I = VariableDef::IntType;
constexpr int B = VariableDef::BoolType;
constexpr int F = VariableDef::FontType;
constexpr int Z = VariableDef::SizeType;
constexpr int R = VariableDef::RealType;
constexpr int P = VariableDef::PointType;
constexpr int RP = VariableDef::PointFType;

// The settings of the groups this program declares today: document (4),
// idea-map view (5) and general (7). The general settings that belong to
// the clipart view and Zotero modules, and the groups of speech, spelling,
// text and table editor, home page and Zotero, join with their libraries.
const DeclarationRow declarations[] = {
    { "defaultideasize", 4, I, false, "100", true },
    { "iconpreviewfilesizelimit", 4, I, true, "64", true },

    { "animateopacityofselecteditems", 5, B, true, "true", true },
    { "autotransparencyideaicon", 5, B, true, "true", true },
    { "dropshadowblurradius", 5, R, true, "5.0", true },
    { "dropshaddowoffset", 5, RP, true, "1.0,1.0", true },
    { "highlightcentralidea", 5, B, true, "true", true },
    { "ideaiconbrightness", 5, R, true, "0.7", true },
    { "ideaiconinbackground", 5, B, true, "true", true },
    { "maxideaiconsize", 5, I, true, "512", true },
    { "linkhovertime", 5, I, true, "5", true },
    { "maxzoomfactor", 5, R, true, "4.0", true },
    { "minzoomfactor", 5, R, true, "0.05", true },
    { "minicanvasviewalwaysvisible", 5, B, true, "false", true },
    { "minicanvasviewcorner", 5, S, true, "bottomleft", true },
    { "minicanvasviewenabled", 5, B, true, "true", true },
    { "minicanvasviewrelativesize", 5, S, true, "medium", true },
    { "minicanvasviewvisibleseconds", 5, I, true, "10", true },
    { "restrictideaiconsize", 5, B, true, "false", true },
    { "usedropshadoweffect", 5, B, true, "true", true },

    { "initialcanvasheight", 7, I, false, "600", true },
    { "initialcanvaswidth", 7, I, false, "800", true },
    { "animateactionbuttons", 7, B, true, "true", true },
    { "animationsfolder", 7, S, false, "", true },
    { "appfont", 7, F, true, "Arial,12", true },
    { "autofitideamaptowindow", 7, B, true, "true", true },
    { "autosaveintervalsecs", 7, I, true, "30", true },
    { "autosavefiles", 7, B, true, "true", true },
    { "autosnapshotsaveintervalsecs", 7, I, true, "300", true },
    { "autosnapshotsave", 7, B, true, "false", true },
    { "backgroundimagesfolder", 7, S, true, runTime, true },
    { "desktopgeometry", 7, S, true, "", true },
    { "dictionariesfolder", 7, S, false, "", true },
    { "dockwindowsmovable", 7, B, true, "false", true },
    { "documentationfolder", 7, S, false, "", true },
    { "enablereferenceviewer", 7, B, true, noDefault, false },
    { "fontsfolder", 7, S, false, "", true },
    { "guistyle", 7, S, true, runTime, true },
    { "homepageiconsize", 7, S, true, runTime, true },
    { "iconsize", 7, S, true, "small", true },
    { "languagecode", 7, S, true, noDefault, true },
    { "lasttipviewed", 7, S, true, "", true },
    { "lastvisiteddocumentfolder", 7, S, true, "", true },
    { "loadstartupfile", 7, B, true, "true", true },
    { "mainprogramfolder", 7, S, false, "", true },
    { "mainwindowgeometry", 7, S, true, "", false },
    { "mainwindowpos", 7, P, true, "0,0", true },
    { "mainwindowsize", 7, Z, true, "0,0", true },
    // Kept as a salted digest that never leaves the machine: not exported.
    { "password", 7, S, false, "", true },
    { "programdatafolder", 7, S, false, "", true },
    { "programexamplesfolder", 7, S, true, runTime, true },
    { "phrasebankfolder", 7, S, true, noDefault, true },
    { "programstylesfolder", 7, S, false, runTime, true },
    { "programtemplatesfolder", 7, S, false, runTime, true },
    { "protecteditdocumentsettings", 7, B, true, "false", true },
    { "protectfileproperties", 7, B, true, "false", true },
    { "protecttoolsoptionsaccesscontrol", 7, B, true, "false", true },
    { "protecttoolsoptionsgeneral", 7, B, true, "false", true },
    { "protecttoolsoptionsuserprofiles", 7, B, true, "false", true },
    { "protecttoolsoptions", 7, B, true, "false", true },
    { "restrictclipartviewer", 7, B, true, "false", true },
    { "restrictfiledialog", 7, B, true, "false", true },
    { "seenstartuppageforversion", 7, S, true, "", true },
    { "shapesfolder", 7, S, false, "", true },
    { "showribbon", 7, B, true, "true", true },
    { "showstatusbar", 7, B, true, "true", true },
    { "showtipsatstartup", 7, B, true, "true", true },
    { "startmaximised", 7, B, true, "false", true },
    { "subjectdictionariesfolder", 7, S, false, "", true },
    { "tempfilesfolder", 7, S, true, runTime, true },
    { "textfieldfont", 7, F, true, "Arial,12", true },
    { "tipsfolder", 7, S, false, "", true },
    { "enablemovetoolbars", 7, B, true, "false", true },
    { "tooltipfont", 7, F, true, "Arial,12", true },
    { "useappfont", 7, B, true, "false", true },
    { "usedefaultprogramfolders", 7, B, false, "true", true },
    { "usedefaultuserfolders", 7, B, true, "true", true },
    { "userclipartfolder", 7, S, true, runTime, false },
    { "userdictionariesfolder", 7, S, true, runTime, true },
    { "userdocumentsfolder", 7, S, true, runTime, true },
    { "userphrasebankfolder", 7, S, true, runTime, true },
    { "userprofilesfolder", 7, S, false, "", true },
    { "userstylesfolder", 7, S, true, "", true },
    { "usersubjectdictionariesfolder", 7, S, true, noDefault, true },
    { "usertemplatesfolder", 7, S, true, runTime, true },
    { "usestextlabel", 7, B, true, "true", true },
};

// The general feature switches: bool, exported, "true", registered.
const char* const featureSwitches[] = {
    "enableaddhyperlinks", "enableautoarrange", "enableautorotate", "enablebatchconverter", "enableclipartviewer",
    "enablecreatelinkedideas", "enabledropdocuments", "enabledropimages", "enableembeddocuments", "enabletestwright",
    "enablefullscreen", "enablehelp", "enablehideideaintextview", "enablehidesubtree", "enablehidetitleintextview",
    "enablehidetoolbars", "enableideaandlinkstyle", "enablelaunchhyperlinks", "enablelockideas",
    "enableopenbookmarkdocument", "enableopencsvdocument", "enableopenhtmldocument", "enableopeninspirationdocument",
    "enableopenmsdocdocument", "enableopenmindgeniusdocument", "enableopenmindmanagerdocument",
    "enableopenmindviewdocument", "enableopenrtfdocument", "enableopentaboutlinedocument", "enablephrasebankviewer",
    "enablepresenter", "enableremotecontrol", "enablesaveastemplate", "enablescribble", "enableorbelsflying",
    "enablespellchecker", "enablestickyideas", "enabletexttospeech", "enablethreedeeview", "enableunlocktoolbars",
    "enableuserprofiles", "enablewebupload", "enablezoteroviewer",
};

} // namespace

// Checks the lists above against the settings store in both directions: declaration() goes from
// each listed key to the store, nothingElseIsDeclaredTwice() from the store back to the lists.
// Both only read what initTestCase() set up, so neither depends on the other having run.
class TstDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test pairs this with declaration() through the _data suffix; renaming one without the
    // other would leave the test without its rows.
    void declaration_data();
    void declaration();
    void nothingElseIsDeclaredTwice();
};

// Runs once before the tests and fills the store and catalogue they read. The startup object is
// needed only while it declares the settings; the tests reach the results through shared access
// points after it has been deleted.
void TstDeclarations::initTestCase()
{
    Orbel::OrbelApp::makeFirstServices();
    auto* startup = new Orbel::OrbelApp::MainStartup();
    startup->setupVariableDefs();
    Orbel::OrbelApp::MainStartup::initializeApplicationEnvironment();
    delete startup;
}

// Runs after the last test function. The tests fetch the store through its singleton, so the
// singletons may not be destroyed any earlier.
void TstDeclarations::cleanupTestCase()
{
    Orbel::Util::Singleton::destroyAll();
}

// Builds the rows from both lists. Values must be streamed in the order the columns are added, and
// with the same types.
void TstDeclarations::declaration_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<bool>("registered");

    for (const DeclarationRow& row : declarations) {
        // The key doubles as the row's tag, so a failure names the setting, and one setting can be
        // run alone, for example as declaration:maxzoomfactor.
        QTest::newRow(row.key) << QString::fromLatin1(row.key) << row.group << row.type << row.exported
                               << QString::fromLatin1(row.defaultText) << row.registered;
    }
    // The switches differ only in their key, so the other five columns are filled in here: group
    // 7, bool, exported, "true", registered.
    for (const char* key : featureSwitches)
        QTest::newRow(key) << QString::fromLatin1(key) << 7 << int(B) << true << QStringLiteral("true") << true;
}

void TstDeclarations::declaration()
{
    // Each fetched name and type must match a column added in declaration_data(); Qt looks them up
    // at run time, so the compiler does not notice a mismatch.
    QFETCH(QString, key);
    QFETCH(int, group);
    QFETCH(int, type);
    QFETCH(bool, exported);
    QFETCH(QString, defaultText);
    QFETCH(bool, registered);

    auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
    // constFind() tells a missing key from a present one and adds nothing to the table. A failed
    // check returns from the function, so the iterator is dereferenced below only when it points
    // at an entry.
    const auto declared = store->declarationTable()->constFind(key);
    QVERIFY2(declared != store->declarationTable()->constEnd(), "not declared");
    const VariableDef& definition = declared->definition;
    QCOMPARE(definition.name(), key);
    QCOMPARE(definition.group(), group);
    QCOMPARE(definition.type(), type);
    // Scope and transience have no column because the same is required of every row: global and
    // not transient.
    QCOMPARE(definition.scope(), int(VariableDef::GlobalScope));
    QVERIFY(!definition.isTransient());
    QCOMPARE(definition.isExported(), exported);

    // Three cases. "languagecode" is marked noDefault, so its value must be invalid; "guistyle" is
    // marked runTime, so its default is not checked; "minzoomfactor" has "0.05", which is parsed
    // as R and compared with the declared value.
    if (defaultText == QLatin1String(noDefault)) {
        QVERIFY2(!declared->defaultValue.isValid(), qPrintable(declared->defaultValue.toString()));
    } else if (defaultText != QLatin1String(runTime)) {
        QCOMPARE(declared->defaultValue, Orbel::UIUtil::defaultValueFromText(type, defaultText));
    }

    // Checks both ways: "userclipartfolder" must be missing from the catalogue, "iconsize" must be
    // in it. A mismatch ends the test here, so the lookup below is made only for a key the
    // catalogue holds.
    QCOMPARE(Orbel::Util::VariableDefCatalogue::contains(key), registered);
    if (registered)
        QCOMPARE(Orbel::Util::VariableDefCatalogue::variableDef(key).group(), group);
}

// Finds settings that were declared without being added to the lists. A listed key that is not
// declared is caught by declaration() instead.
void TstDeclarations::nothingElseIsDeclaredTwice()
{
    // Every declaration of these groups is in the table above: none was
    // added under a second name, none is missing from it.
    QStringList listed;
    for (const DeclarationRow& row : declarations)
        listed.append(QString::fromLatin1(row.key));
    for (const char* key : featureSwitches)
        listed.append(QString::fromLatin1(key));

    auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
    QStringList unlisted;
    // Iterators give both the key and its entry. Unlisted keys are gathered first and reported
    // together, so one run names them all.
    for (auto it = store->declarationTable()->constBegin(); it != store->declarationTable()->constEnd(); ++it) {
        const int group = it->definition.group();
        // Other groups are skipped, since the lists do not cover them: an unlisted key in group 5
        // fails the test, one in group 6 does not. When rows for a further group are added, its
        // number has to be added here as well.
        if ((group == 4 || group == 5 || group == 7) && !listed.contains(it.key()))
            unlisted.append(it.key());
    }
    QVERIFY2(unlisted.isEmpty(), qPrintable(unlisted.join(QStringLiteral(", "))));
}

// The test class is declared in a .cpp file with Q_OBJECT, so the moc output for it has to be
// included below, after the class.
ORBEL_TEST_MAIN(TstDeclarations)

#include "tst_declarations.moc"
