// The File commands of real windows: what is made and registered under
// which features, the Save Action menu, the settings-bound Save As
// Template, Ctrl+S acting on its own window only, the Open dialog's request,
// and which commands are enabled for which window and document state.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/options/generalvariables.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docimporter.h"
#include "model/document/documentobj.h"
#include "model/ops/documentundostack.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/testenvironment.h"
#include "widgets/actions/action.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <memory>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerActions;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::FeatureMan::FeatureManager;
using Orbel::FeatureMan::Features;
using Orbel::OrbelBase::UIWidgetRegistry;
using Orbel::Test::DocManagerServices;
using Orbel::Test::turnFeatureOff;

namespace {

// A missing or unreadable file gives the same empty array as an empty one, so comparing two
// results proves something only when the file is known to exist. The tests here create it first
// through namedWindow().
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null for a null window and for a window without a container, which lets commandOf() pass a bad
// lookup on as a null action instead of crashing.
UIWidgetRegistry* registryOf(DocWindow* window)
{
    return window && window->container() ? window->container()->uiWidgetRegistry() : nullptr;
}

// Gives null for an unknown key and also for a registered object that is not a QAction. A QMenu is
// a widget, so the recent files test has to ask the registry directly.
QAction* commandOf(DocWindow* window, const QString& key)
{
    UIWidgetRegistry* registry = registryOf(window);
    return registry ? qobject_cast<QAction*>(registry->widgetByKey(key)) : nullptr;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so every
// row gets services and a manager of its own. The tests make a window through that manager, find
// its commands by registry key, and then trigger or inspect them. Q_OBJECT in a .cpp file is why
// the .moc file is included at the end; without it the class would not link.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void recentFilesMenuNeedsItsFeature();
    void registrationFollowsTheTables();
    void saveActionMenu();
    void saveAsTemplateFollowsTheSetting();
    void ctrlSSavesItsOwnWindow();
    void fileOpenAsksTheDialog_data();
    void fileOpenAsksTheDialog();
    void saveAsOnANamedDocumentAsks();
    void enabling_data();
    void enabling();

private:
    // Only joins the folder and the name. The file need not exist, so the tests can also use it to
    // find again what namedWindow() wrote.
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    DocWindow* namedWindow(const QString& name, int ideas = 3);

    // Owns the environment of the running test. m_manager is borrowed from it and must not be used
    // once this is reset.
    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

void TestFileCommands::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    // Taken again for each row, because the previous manager pointer was cleared together with its
    // services.
    m_manager = m_services->manager();
}

void TestFileCommands::cleanup()
{
    // The chooser is set on the class, not on a dialog, so it would outlast the test. The one set
    // in fileOpenAsksTheDialog() holds references to local variables, which are gone by now.
    // Clearing it here also covers a test that returned early from a failed check.
    Orbel::UIUtil::FileDialog::setChooser(nullptr);
    m_manager = nullptr;
    m_services.reset();
}

// Writes a native file with the given number of ideas into the documents folder and then opens it,
// so the window's document has a path from the start. Returns null when the file cannot be
// written; callers verify the result before use.
DocWindow* TestFileCommands::namedWindow(const QString& name, int ideas)
{
    const QString path = documentPath(name);
    if (!Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(ideas)))
        return nullptr;
    return Orbel::Test::fileWindow(m_manager, path);
}

void TestFileCommands::commands_data()
{
    // The last two columns before the key work together: the feature is switched off between two
    // windows, and existsWithFeatureOff says whether the second window still has the command. With
    // -1 nothing is switched and that column is not read.
    QTest::addColumn<int>("feature"); // turned off for the second window; -1 none
    QTest::addColumn<bool>("existsWithFeatureOff");
    QTest::addColumn<QString>("key");
    // Compared twice in commands(): without ampersands against the action, and exactly as written
    // here against the registry record.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasIcon");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");

    // Shared by three rows: Save As and Save As Template use it as tool tip and description, the
    // Save Action menu as description only.
    const QString saveAs = QStringLiteral(
        "Save the currently active document using a different file name or file format.");
    QTest::newRow("filenew") << int(Features::NewFile) << false << "filenewdocman"
                             << "New Document" << true << "" << "New File" << "Create a new file";
    QTest::newRow("filenewtoolbarblank")
        << int(Features::NewFile) << false << "filenewtoolbarblankdocman"
        << "&New" << true << "" << "accessible name pFileNewToolBarAction"
        << "accessible description pFileNewToolBarAction";
    QTest::newRow("fileopen") << -1 << true << "fileopendocman"
                              << "&Open..." << true << "Open an existing file."
                              << "Open File" << "Open an existing file.";
    QTest::newRow("fileimport") << -1 << true << "fileimportdocman"
                                << "&Import..." << false
                                << "Import data from an existing file into the current document."
                                << "Import File" << "Import data from an existing file into the current document.";
    QTest::newRow("filesave") << -1 << true << "filesavedocman"
                              << "&Save" << true << "Save the currently active document."
                              << "Save File" << "Save the currently active document";
    QTest::newRow("filesavequicktoolbar") << -1 << true << "filesavequicktoolbardocman"
                                          << "&Save" << true << "Save the currently active document."
                                          << "Save File" << "Save the currently active document";
    QTest::newRow("fileautosavequicktoolbar")
        << -1 << true << "fileautosavequicktoolbardocman"
        << "Display Autosave Information in the Status Bar" << true << "Autosave Information"
        << "Autosave Information"
        << "Check whether autosave is enabled or disbaled, if it is enabled show how long away the next autosave is";
    QTest::newRow("filesaveas") << -1 << true << "filesaveasdocman"
                                << "Save &As..." << true << saveAs << "Save As" << saveAs;
    // Made whatever SaveFile says; its entry only names the feature.
    QTest::newRow("saveactionmenu")
        << int(Features::SaveFile) << true << "saveactionmenudocman"
        << "&Save" << true
        << "<html><body><p>Save Action</p><p>Save the currently active document using a different file name or "
           "file format.</p></body></html>"
        << "Save Action" << saveAs;
    QTest::newRow("filesaveastemplate") << int(Features::SaveAsTemplateFile) << false << "filesaveastemplatedocman"
                                        << "Save &As Template..." << false << saveAs << "Save as Template" << saveAs;
    QTest::newRow("savesettings")
        << int(Features::SaveSettings) << false << "savesettingsdocman"
        << "S&ave Settings\n as Blank Template..." << true
        << " Saves the default settings for future documents (in the blank template)."
        << "Save Settings" << "Saves the default settings for future documents (in the blank template).";
}

// Checks one command in a window made with the features as init() left them, then, if the row
// names a feature, in a second window made after that feature was turned off.
void TestFileCommands::commands()
{
    QFETCH(int, feature);
    QFETCH(bool, existsWithFeatureOff);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, hasIcon);
    QFETCH(QString, toolTip);
    QFETCH(QString, title);
    QFETCH(QString, description);

    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    auto* action = qobject_cast<Orbel::OrbelWidgets::Action*>(commandOf(window, key));
    QVERIFY2(action, qPrintable(key));
    // The quick tool bar shows some of them without their mnemonic.
    QCOMPARE(action->text().remove(QLatin1Char('&')), QString(text).remove(QLatin1Char('&')));
    // The comparison runs both ways: a command listed without an icon fails if it has one.
    QCOMPARE(!action->icon().isNull(), hasIcon);
    // A QAction without a tool tip of its own answers with one derived from its text, so an empty
    // column means "not checked" rather than "must be empty".
    if (!toolTip.isEmpty())
        QCOMPARE(action->toolTip(), toolTip);
    QCOMPARE(action->title(), title);
    QCOMPARE(action->description(), description);
    QVERIFY(!action->isCheckable());
    // The action carries no shortcut even for Save. Ctrl+S still works, as
    // ctrlSSavesItsOwnWindow() shows, so the key reaches the command by another way than
    // QAction::shortcut().
    QVERIFY(action->shortcut().isEmpty());
    const UIWidgetRegistry::Record* record = registryOf(window)->recordByKey(key);
    QVERIFY(record);
    QCOMPARE(record->group, QStringLiteral("docman"));
    QCOMPARE(record->text, text);
    // A row with -1 expects an empty list, any other row a list of exactly one feature. The Save
    // Action menu has such an entry too, although it is made with the feature off.
    QCOMPARE(record->requiredFeatures, feature < 0 ? QList<int>() : QList<int>{ feature });

    if (feature < 0)
        return;
    // Has to come before the second window is made, since the check is about what a new window
    // creates and registers. The first window is not looked at again.
    turnFeatureOff(feature);
    DocWindow* second = Orbel::Test::blankWindow(m_manager);
    QVERIFY(second);
    // Action and record are checked separately, so a command that is left out must not leave an
    // entry behind in the registry.
    QCOMPARE(commandOf(second, key) != nullptr, existsWithFeatureOff);
    QCOMPARE(registryOf(second)->recordByKey(key) != nullptr, existsWithFeatureOff);
}

// The recent files entry is a QMenu and not an action, so it cannot be a row of commands(). The
// steps are the same: one window with the feature on, a second one after it is turned off.
void TestFileCommands::recentFilesMenuNeedsItsFeature()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    UIWidgetRegistry* registry = registryOf(window);
    auto* menu = qobject_cast<QMenu*>(registry->widgetByKey(QStringLiteral("recentfilesmenudocman")));
    QVERIFY(menu);
    // The registry and the manager's action set must hold the same menu object, not two menus that
    // look alike.
    QCOMPARE(menu, Orbel::Test::documentManagerOf(window)->actions().recentFilesMenu.data());
    QVERIFY(menu->title().isEmpty());
    QVERIFY(!menu->icon().isNull());
    QCOMPARE(registry->recordByKey(QStringLiteral("recentfilesmenudocman"))->requiredFeatures,
             QList<int>{ Features::RecentFiles });

    turnFeatureOff(Features::RecentFiles);
    DocWindow* second = Orbel::Test::blankWindow(m_manager);
    QVERIFY(second);
    QVERIFY(!registryOf(second)->widgetByKey(QStringLiteral("recentfilesmenudocman")));
    // The manager's own pointer has to be null as well, so code that uses the action set must
    // allow for a missing menu.
    QVERIFY(!Orbel::Test::documentManagerOf(second)->actions().recentFilesMenu);
}

void TestFileCommands::registrationFollowsTheTables()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    UIWidgetRegistry* registry = registryOf(window);
    // The commands are the window's children in the order they were made.
    const QObjectList children = window->children();
    // Starts below every valid index, so the first command may be child 0. Each later one must
    // have a higher index than the one before, and other children may lie between them: 4, 5, 9
    // passes, while 4, 9, 5 fails at the third.
    int last = -1;
    for (const char* name :
         { "filenew", "filenewtoolbarblank", "fileopen", "fileimport", "recentfilesmenu", "filesave", "filesavesnapshot",
           "filesavequicktoolbar", "filesavesnapshotquicktoolbar", "fileautosavequicktoolbar", "filesaveas",
           "saveactionmenu", "filesaveastemplate", "batchconvert", "fileproperties", "savesettings", "importanyfile",
           "importideamapfile" }) {
        QObject* object = registry->widgetByKey(QString::fromLatin1(name) + QStringLiteral("docman"));
        QVERIFY2(object, name);
        // An object that is not a direct child of the window gives -1, which is never greater than
        // last, so a wrong parent fails the same check as a wrong order.
        const int index = int(children.indexOf(object));
        QVERIFY2(index > last, name);
        last = index;
    }
    // Commands without a slot or a writer yet are not offered.
    for (const char* name : { "filedownload", "filesaveastext", "filesaveasmap", "filesavetocloud", "fileprintmenu" })
        QVERIFY2(!registry->widgetByKey(QString::fromLatin1(name) + QStringLiteral("docman")), name);
}

void TestFileCommands::saveActionMenu()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    QAction* carrier = commandOf(window, QStringLiteral("saveactionmenudocman"));
    // Both parts are needed before the lines below: the command must exist and must carry a menu,
    // since carrier->menu() is used without another check.
    QVERIFY(carrier && carrier->menu());
    QCOMPARE(carrier->objectName(), QStringLiteral("MindMap::SaveAction"));
    QCOMPARE(carrier->menu()->title(), carrier->text());
    // The menu must hold the window's own registered actions, compared by pointer and in this
    // order. Copies with the same text would fail, and would also miss the enabling that is done
    // on the originals.
    const QList<QAction*> expected{ commandOf(window, QStringLiteral("filesavequicktoolbardocman")),
                                    commandOf(window, QStringLiteral("filesaveasdocman")) };
    QCOMPARE(carrier->menu()->actions(), expected);
    // A plain command serves as the counterpart: it has no menu, and its object name is its own.
    QVERIFY(!commandOf(window, QStringLiteral("fileopendocman"))->menu());
    QCOMPARE(commandOf(window, QStringLiteral("fileopendocman"))->objectName(), QStringLiteral("open"));
}

// Two windows are open when the setting changes, one with a blank and one with a named document,
// to show that the change reaches every open window and not just the latest.
void TestFileCommands::saveAsTemplateFollowsTheSetting()
{
    DocWindow* first = Orbel::Test::blankWindow(m_manager);
    DocWindow* second = namedWindow(QStringLiteral("second.vlod"));
    QVERIFY(first && second);
    QAction* a = commandOf(first, QStringLiteral("filesaveastemplatedocman"));
    QAction* b = commandOf(second, QStringLiteral("filesaveastemplatedocman"));
    // The actions must be different objects. If both windows shared one, the visibility checks on
    // a and b would test the same thing twice.
    QVERIFY(a && b && a != b);
    QVERIFY(a->isVisible() && b->isVisible());

    // No window is told anything by the test, and no event loop runs before the next check, so the
    // actions must follow the setting within this call.
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(Orbel::OptionsUI::GeneralVariables::enableSaveAsTemplate, 0, false);
    QVERIFY(!a->isVisible());
    QVERIFY(!b->isVisible());
    // A window made while the setting is off starts hidden.
    DocWindow* third = Orbel::Test::blankWindow(m_manager);
    QVERIFY(third);
    QVERIFY(!commandOf(third, QStringLiteral("filesaveastemplatedocman"))->isVisible());
    // Turning the setting on again must bring back the actions that it hid, without the windows
    // being made anew.
    Orbel::UIUtil::SettingsVariableContainerSingleton::Instance()->setVariable(Orbel::OptionsUI::GeneralVariables::enableSaveAsTemplate, 0, true);
    QVERIFY(a->isVisible() && b->isVisible());
}

// Two windows with unsaved changes are open, and the key goes to a child of the second. Only that
// window's document may be saved; the first must stay dirty and its file untouched.
void TestFileCommands::ctrlSSavesItsOwnWindow()
{
    DocWindow* a = namedWindow(QStringLiteral("a.vlod"));
    DocWindow* b = namedWindow(QStringLiteral("b.vlod"));
    QVERIFY(a && b);
    const QString pathA = documentPath(QStringLiteral("a.vlod"));
    const QString pathB = documentPath(QStringLiteral("b.vlod"));
    Orbel::Test::addIdeas(Orbel::Test::documentOf(a), { QStringLiteral("Only in A") });
    Orbel::Test::addIdeas(Orbel::Test::documentOf(b), { QStringLiteral("Only in B") });
    QVERIFY(Orbel::Test::documentOf(a)->isDirty());
    QVERIFY(Orbel::Test::documentOf(b)->isDirty());
    // Read after the edits and before the key, so any later difference on disk comes from the save
    // and not from the change in memory.
    const QByteArray beforeA = readFile(pathA);
    const QByteArray beforeB = readFile(pathB);

    // The key is sent to a line edit inside b, not to the window itself, so the shortcut has to
    // work from a focused child widget.
    auto* edit = new QLineEdit(b);
    edit->show();
    b->activateWindow();
    // Qt matches shortcuts against the active window, and activation is up to the window system.
    // Sending the key before it has happened could leave the shortcut unmatched.
    QVERIFY(QTest::qWaitForWindowActive(b));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);

    QVERIFY(!Orbel::Test::documentOf(b)->isDirty());
    QVERIFY(readFile(pathB) != beforeB);
    // The new idea's text can be searched for in the raw bytes because the file is saved as
    // uncompressed text.
    QVERIFY(readFile(pathB).contains("Only in B"));
    QCOMPARE(readFile(pathA), beforeA);
    QVERIFY(Orbel::Test::documentOf(a)->isDirty());
    // Clean now: Save is off and the key writes nothing.
    QVERIFY(!commandOf(b, QStringLiteral("filesavedocman"))->isEnabled());
    const QByteArray saved = readFile(pathB);
    // Equal content alone would not reveal a second save that wrote the same bytes; the
    // modification time is there to show it.
    const QDateTime modified = QFileInfo(pathB).lastModified();
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(pathB), saved);
    QCOMPARE(QFileInfo(pathB).lastModified(), modified);
}

void TestFileCommands::fileOpenAsksTheDialog_data()
{
    QTest::addColumn<bool>("lastVisitedSet");
    QTest::newRow("documents folder") << false;
    QTest::newRow("last visited folder") << true;
}

// Replaces the file dialog by a function that records the request and cancels, then triggers Open
// and Import and checks what each asked for. The row decides whether a last visited folder is set.
void TestFileCommands::fileOpenAsksTheDialog()
{
    QFETCH(bool, lastVisitedSet);
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    auto* env = Orbel::OrbelBase::AppEnv::Instance();
    const QString visited = m_services->root() + QStringLiteral("/visited");
    // An empty folder stands for "none visited yet"; the request must then start in the documents
    // folder.
    env->setLastVisitedDocumentFolder(lastVisitedSet ? visited : QString());

    Orbel::UIUtil::FileDialog::ChooserRequest asked;
    int count = 0;
    // Answers in place of a real dialog, so trigger() returns at once. It writes to asked and
    // count by reference and stays installed for the Import step further down; cleanup() removes
    // it.
    Orbel::UIUtil::FileDialog::setChooser(
        [&](const Orbel::UIUtil::FileDialog::ChooserRequest& request, QString*) {
            asked = request;
            ++count;
            return QString(); // cancelled
        });
    // Taken after the blank window was made, so that window's document is already in the number
    // and only a newly opened one would change it.
    const int documents = Orbel::Test::liveDocumentCount();
    commandOf(window, QStringLiteral("fileopendocman"))->trigger();
    QCOMPARE(count, 1);
    QCOMPARE(asked.caption, QStringLiteral("Select File"));
    QCOMPARE(asked.directory, lastVisitedSet ? visited : m_services->documentsFolder());
    // The expected string comes from the manager itself, for this list of types in this order. The
    // check is therefore about which types Open asks for, not about the wording of each filter.
    const QString filters = m_manager->openFileFilters(
        { Orbel::Persistence::DocImporter::AllSupported, Orbel::Persistence::DocImporter::XMLDoc,
          Orbel::Persistence::DocImporter::XMLDocX, Orbel::Persistence::DocImporter::XMLDocXTemplate,
          Orbel::Persistence::DocImporter::Inspiration, Orbel::Persistence::DocImporter::HTML,
          Orbel::Persistence::DocImporter::TabOutline, Orbel::Persistence::DocImporter::MindGenius,
          Orbel::Persistence::DocImporter::MindView, Orbel::Persistence::DocImporter::MindManager },
        true, true);
    // The request holds a list while the manager gives one string, so the list is joined with
    // ";;", Qt's separator between filters. A different order would fail too.
    QCOMPARE(asked.filters.join(QStringLiteral(";;")), filters);
    QVERIFY(!asked.filters.contains(QStringLiteral("All Files (*.*)")));
    // A cancel is no failure: nothing opens and nothing is said.
    QCOMPARE(Orbel::Test::liveDocumentCount(), documents);
    QVERIFY(!Orbel::Test::shownMessageBox());

    // Import opens the same dialog over every type, All Files last.
    commandOf(window, QStringLiteral("fileimportdocman"))->trigger();
    // The count runs on from the Open step: one request before, two now.
    QCOMPARE(count, 2);
    QCOMPARE(asked.filters.last(), QStringLiteral("All Files (*.*)"));
}

void TestFileCommands::saveAsOnANamedDocumentAsks()
{
    DocWindow* window = namedWindow(QStringLiteral("named.vlod"));
    QVERIFY(window);
    // Answers the save dialog with empty strings for as long as it lives, and counts how often it
    // was asked.
    Orbel::Test::SaveDialogAnswer answer { QString(), QString() };
    commandOf(window, QStringLiteral("filesaveasdocman"))->trigger();
    QCOMPARE(answer.asked(), 1);
    // The quick tool bar's menu entry is the same command.
    commandOf(window, QStringLiteral("saveactionmenudocman"))->menu()->actions().at(1)->trigger();
    // asked() adds up over both triggers, so 2 means one more question. Entry 1 of the menu is
    // Save As and entry 0 is Save, in the order saveActionMenu() checks.
    QCOMPARE(answer.asked(), 2);
}

// Each state name selects a path through enabling(); the two flags are the expected results at its
// end.
void TestFileCommands::enabling_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("save");
    // Used for Save As and for Save As Template, which must be enabled and disabled together.
    QTest::addColumn<bool>("saveAs");

    QTest::newRow("no window") << "nowindow" << false << false;
    QTest::newRow("window without a document") << "nodocument" << true << true;
    QTest::newRow("clean right after a save") << "saved" << false << true;
    QTest::newRow("first change") << "changed" << true << true;
    QTest::newRow("undo back to the saved state") << "undone" << false << true;
}

// Brings a manager into the state the row names and then compares its actions. Every path ends
// with manager set, so the checks at the end are shared.
void TestFileCommands::enabling()
{
    QFETCH(QString, state);
    QFETCH(bool, save);
    QFETCH(bool, saveAs);

    // Declared before lone and so destroyed after it: the manager goes first, while the window it
    // made its actions for still exists.
    std::unique_ptr<QMainWindow> bare;
    std::unique_ptr<DocumentManager> lone;
    DocumentManager* manager = nullptr;
    if (state == QLatin1String("nowindow")) {
        // A manager without a container has no window.
        bare = std::make_unique<QMainWindow>();
        lone = std::make_unique<DocumentManager>(nullptr);
        lone->createActions(0, bare.get());
        manager = lone.get();
        // There is no document window here to cause an update, so it is asked for by hand after
        // the actions exist.
        manager->updateButtons();
    } else {
        DocWindow* window = namedWindow(QStringLiteral("state.vlod"));
        QVERIFY(window);
        manager = Orbel::Test::documentManagerOf(window);
        auto* doc = Orbel::Test::documentOf(window);
        if (state == QLatin1String("nodocument")) {
            window->setDoc(nullptr);
        } else {
            // All three document states start with an edit and a save. "saved" stops there,
            // "changed" adds a second edit, and "undone" adds the same edit and takes it back,
            // which must return the document to its saved state.
            Orbel::Test::addIdeas(doc, { QStringLiteral("Changed") });
            // Save has to be on at this point, or the trigger below would do nothing and the saved
            // state would never be reached.
            QVERIFY(manager->actions().save->isEnabled());
            manager->actions().save->trigger();
            QVERIFY(!doc->isDirty());
            if (state != QLatin1String("saved"))
                Orbel::Test::addIdeas(doc, { QStringLiteral("Again") });
            if (state == QLatin1String("undone"))
                doc->undoStack()->undo();
        }
    }
    DocumentManagerActions& actions = manager->actions();
    QVERIFY(actions.save && actions.saveAs && actions.saveAsTemplate);
    QCOMPARE(actions.save->isEnabled(), save);
    QCOMPARE(actions.saveAs->isEnabled(), saveAs);
    QCOMPARE(actions.saveAsTemplate->isEnabled(), saveAs);
    // Not switched: they stay as they were made.
    QVERIFY(actions.saveQuickToolBar->isEnabled());
    QVERIFY(actions.saveActionMenu->isEnabled());
    // No focused view and no import command yet: nothing to switch.
    QVERIFY(!manager->currentDocView());
    // Set only in the state without a window. Its actions were created by hand and are taken down
    // by hand, before the manager and the bare window go.
    if (lone)
        lone->destroyActions();
}

ORBEL_TEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
