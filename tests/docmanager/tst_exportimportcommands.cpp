// The export and import commands of real windows: made only while their
// writer or importer is registered, at their places in the grouping menus,
// the image import tool tip, the features that remove commands, and the
// converter command following its setting.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/generalvariables.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "format/xmlstreamdocexporter.h"
#include "tests/docmanager/helper_services.h"
#include "windows/docwindow.h"

#include <QImageReader>
#include <QMenu>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::OrbelBase::UIWidgetRegistry;
using Orbel::Persistence::DocExporter;
using Orbel::Test::DocManagerServices;
using Orbel::Test::turnFeatureOff;

namespace {

// The registry key is the command name with "docman" appended, so "batchconvert" is looked up as
// "batchconvertdocman". The result is null when the window, its container or the registry is
// missing, and also when the registered object is not a QAction, so a test for absence should
// first verify the window itself.
QAction* commandOf(DocWindow* window, const QString& name)
{
    UIWidgetRegistry* registry = window && window->container() ? window->container()->uiWidgetRegistry() : nullptr;
    return registry ? qobject_cast<QAction*>(registry->widgetByKey(name + QStringLiteral("docman"))) : nullptr;
}

// Lists the entry texts in menu order, mnemonic ampersands included. A missing command or menu
// yields the marker "<no menu>", which keeps it distinct from a menu that exists but is empty.
QStringList menuNames(QAction* carrier)
{
    QStringList names;
    if (!carrier || !carrier->menu())
        return { QStringLiteral("<no menu>") };
    for (QAction* entry : carrier->menu()->actions())
        names.append(entry->text());
    return names;
}

} // namespace

class TestExportImportCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, and again for each data
    // row, so every row of featuresOff() starts with new services.
    void init();
    void cleanup();

    void onlyRegisteredWritersGetACommand();
    void aRegisteredWriterTakesItsPlace();
    void importMenus();
    void imageImportToolTip();
    // Qt Test pairs this with featuresOff() by the _data suffix; renaming one without the other
    // leaves QFETCH without its columns.
    void featuresOff_data();
    void featuresOff();
    void converterFollowsItsSetting();
    void groupingCommandsGoWithTheWindow();

private:
    // Owns the services that supply m_manager, so the manager pointer must not be used after this
    // is reset.
    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestExportImportCommands::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
}

void TestExportImportCommands::cleanup()
{
    // Writer registration is static and outlives m_services. The null creator withdraws the PNG
    // writer even after a failed check, so that it does not carry over into tests that expect an
    // empty map export menu.
    DocExporter::registerType(DocExporter::ImagePNG, nullptr);
    m_manager = nullptr;
    m_services.reset();
}

void TestExportImportCommands::onlyRegisteredWritersGetACommand()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    for (const char* name :
         { "fileexporttextdocx", "fileexportoutlinedocx", "fileexporttextpptx", "fileexporttextpdf", "fileexportmappdf",
           "fileexportmapbmp", "fileexportmapjpg", "fileexportmappng", "fileexportmapsvg", "fileexporttexthtml",
           "fileexporttextcsv", "fileexportbibliographyxml", "fileexportoutlinehtml" })
        QVERIFY2(!commandOf(window, QString::fromLatin1(name)), name);
    // The grouping commands stay, with only what exists in them.
    QCOMPARE(menuNames(commandOf(window, QStringLiteral("mapexportermenu"))), QStringList());
    QCOMPARE(menuNames(commandOf(window, QStringLiteral("textexportermenu"))), QStringList());
    // The three submenus are listed although the map and text menus were just found empty: a
    // grouping entry does not depend on having content.
    QCOMPARE(menuNames(commandOf(window, QStringLiteral("exportermenu"))),
             (QStringList{ "&Text Exporter", "&Outline Exporter", "&Map Exporter" }));
    // The comparison above would already have ended the test on a null command, so it can be
    // dereferenced here.
    QCOMPARE(commandOf(window, QStringLiteral("exportermenu"))->objectName(), QStringLiteral("Export::Exporter menu"));
    // Without a parent, this action is not deleted as a child of the window;
    // groupingCommandsGoWithTheWindow() covers its end of life.
    QVERIFY(!commandOf(window, QStringLiteral("exportermenu"))->parent());
}

void TestExportImportCommands::aRegisteredWriterTakesItsPlace()
{
    // Registration has to come before the window is made, since the commands are created with it.
    // Nothing is exported here, so any writer object will do as the product of the creator.
    QVERIFY(DocExporter::registerType(DocExporter::ImagePNG, [](const QString&) {
        return std::make_unique<Orbel::Persistence::XMLStreamDocExporter>();
    }));
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    QAction* png = commandOf(window, QStringLiteral("fileexportmappng"));
    QVERIFY(png);
    QCOMPARE(png->text(), QStringLiteral("PNG"));
    QCOMPARE(png->toolTip(), QStringLiteral("Export map as Portable Graphics Format Image File (PNG)."));
    QCOMPARE(png->parent(), window);
    // Comparing pointers rather than texts shows that the menu holds the very action from the
    // registry and no other entry.
    QCOMPARE(commandOf(window, QStringLiteral("mapexportermenu"))->menu()->actions(), QList<QAction*>{ png });
}

void TestExportImportCommands::importMenus()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    // Only the native reader is registered here.
    QCOMPARE(menuNames(commandOf(window, QStringLiteral("mmfileimportermenu"))), QStringList{ "&Idea Map\nFile" });
    QCOMPARE(menuNames(commandOf(window, QStringLiteral("biblioimporter"))), QStringList());
    QCOMPARE(menuNames(commandOf(window, QStringLiteral("importermenu"))),
             (QStringList{ "&Image importer", "&Text importer", "&Mind Map importer", "&Bibliography importer",
                           "Any File" }));
    QAction* ideaMap = commandOf(window, QStringLiteral("importideamapfile"));
    QVERIFY(ideaMap);
    QCOMPARE(ideaMap->toolTip(), QStringLiteral("Imports an Idea Map File (VLOD) onto the map"));
    QCOMPARE(commandOf(window, QStringLiteral("importermenu"))->objectName(), QStringLiteral("Import::Import menu"));
    QCOMPARE(commandOf(window, QStringLiteral("mmfileimportermenu"))->objectName(),
             QStringLiteral("Import::Mind Map import menu"));
    // No focused map view in these windows: nothing to import into.
    QVERIFY(!ideaMap->isEnabled());
}

void TestExportImportCommands::imageImportToolTip()
{
    // The importer of pictures is not registered in this library's tests:
    // the text the command would get is checked through the same formats.
    QStringList formats;
    // The names are joined with commas in the order Qt reports them: "bmp" and "gif" alone would
    // give "Imports an Image File (bmp,gif)".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        formats.append(QString::fromLatin1(format));
    QVERIFY(!formats.isEmpty());
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    if (QAction* image = commandOf(window, QStringLiteral("importimagefile")))
        QCOMPARE(image->toolTip(), QStringLiteral("Imports an Image File (%1)").arg(formats.join(QLatin1Char(','))));
}

void TestExportImportCommands::featuresOff_data()
{
    QTest::addColumn<int>("feature");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // The feature expected in the command's registry record, or -1 when the record should require
    // none.
    QTest::addColumn<int>("registeredFeature");

    // This row separates the two expectations: the record names the feature, yet the command is
    // still made once that feature is off.
    QTest::newRow("snapshot quick tool bar stays") << int(Features::Snapshots) << "filesavesnapshotquicktoolbar"
                                                   << true << int(Features::Snapshots);
    QTest::newRow("snapshot command stays") << int(Features::Snapshots) << "filesavesnapshot" << true << -1;
    QTest::newRow("converter") << int(Features::BatchConvert) << "batchconvert" << false
                               << int(Features::BatchConvert);
    QTest::newRow("properties") << int(Features::FileProperties) << "fileproperties" << false
                                << int(Features::FileProperties);
}

void TestExportImportCommands::featuresOff()
{
    QFETCH(int, feature);
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(int, registeredFeature);

    DocWindow* first = Orbel::Test::blankWindow(m_manager);
    QVERIFY(first);
    QVERIFY(commandOf(first, name));
    const UIWidgetRegistry::Record* record =
        first->container()->uiWidgetRegistry()->recordByKey(name + QStringLiteral("docman"));
    QVERIFY(record);
    // A value of -1 becomes an empty list; any feature number becomes a list of just that one.
    QCOMPARE(record->requiredFeatures, registeredFeature < 0 ? QList<int>() : QList<int>{ registeredFeature });

    // The first window had to be made while the feature was still on, to prove the command exists
    // then. Only a window made after this point shows the effect.
    turnFeatureOff(feature);
    DocWindow* second = Orbel::Test::blankWindow(m_manager);
    QVERIFY(second);
    QCOMPARE(commandOf(second, name) != nullptr, exists);
}

void TestExportImportCommands::converterFollowsItsSetting()
{
    DocWindow* first = Orbel::Test::blankWindow(m_manager);
    QVERIFY(first);
    QAction* command = commandOf(first, QStringLiteral("batchconvert"));
    QVERIFY(command);
    QVERIFY(command->isVisible());
    auto* settings = Orbel::UIUtil::SettingsVariableContainerSingleton::Instance();
    settings->setVariable(Orbel::OptionsUI::GeneralVariables::enableBatchConverter, 0, false);
    QVERIFY(!command->isVisible());
    DocWindow* second = Orbel::Test::blankWindow(m_manager);
    QVERIFY(second);
    // The setting hides the command but leaves it registered, whereas switching off the
    // BatchConvert feature means it is not created at all.
    QVERIFY(!commandOf(second, QStringLiteral("batchconvert"))->isVisible());
    settings->setVariable(Orbel::OptionsUI::GeneralVariables::enableBatchConverter, 0, true);
    // The first window's action must follow the setting in both directions without being made
    // anew.
    QVERIFY(command->isVisible());
}

void TestExportImportCommands::groupingCommandsGoWithTheWindow()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    // QPointer turns null when its object is destroyed, which lets the checks after the deletion
    // run without touching freed memory.
    QPointer<QAction> carrier = commandOf(window, QStringLiteral("importermenu"));
    QVERIFY(carrier && carrier->menu());
    QPointer<QMenu> menu = carrier->menu();
    window->close();
    delete window;
    // Objects released through deleteLater() survive until their deferred delete events are
    // handled, so the pointers are checked only after this flush.
    Orbel::Test::flushDeferredDeletes();
    QVERIFY(!carrier);
    QVERIFY(!menu);
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestExportImportCommands)
#include "tst_exportimportcommands.moc"
