// Importing a file into the map of a real window from the Import commands:
// the ideas arrive with ids of their own, the map counts as changed and
// closing asks; a cancel, a damaged file and a view without an import target
// leave the map as it was.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/docview/docview.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "format/docexporter.h"
#include "format/xmlstreamdocexporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Document::DocumentObj;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Persistence::DocExporter;
using Orbel::Test::MapWindowFixture;

namespace {

// Looks the manager up by its id in the window's container; qobject_cast turns an object of
// another type into null, so a wrong registration shows up as a null pointer.
DocumentManager* documentManagerOf(const DocWindow* window)
{
    return qobject_cast<DocumentManager*>(window->container()->manager(DocumentManager::managerId));
}

// The registry key is the command's name with "docman" appended: "importideamapfile" is looked up
// as "importideamapfiledocman". The result is null when the widget under that key is not a
// QAction.
QAction* commandOf(const DocWindow* window, const QString& name)
{
    return qobject_cast<QAction*>(
        window->container()->uiWidgetRegistry()->widgetByKey(name + QStringLiteral("docman")));
}

// The top-level ideas of the map.
QList<Orbel::Document::IdeaNode*> ideasOf(const DocumentObj* document)
{
    QList<Orbel::Document::IdeaNode*> ideas;
    for (Orbel::Document::NodeVectorIterator it = document->documentNode()->childIterator(); !it.atEnd(); it.next(1)) {
        // Children that are not ideas cast to null and are left out.
        if (Orbel::Document::IdeaNode* idea = Orbel::Document::ideaNodeCast(it.currentNode()))
            ideas.append(idea);
    }
    return ideas;
}

// As a set, ids that occur twice count once. A size equal to the number of ideas therefore proves
// that each has an id of its own.
QSet<QUuid> ideaIds(const DocumentObj* document)
{
    QSet<QUuid> ids;
    for (Orbel::Document::IdeaNode* idea : ideasOf(document))
        ids.insert(idea->id());
    return ids;
}

// Every open dialog answers with the location while it lives.
class ChooseFile
{
public:
    explicit ChooseFile(const QString& location)
    {
        // The chooser is static, so it answers for the whole process. The lambda holds its own
        // copy of the location and does not depend on the caller's string.
        Orbel::UIUtil::FileDialog::setChooser(
            [location](const Orbel::UIUtil::FileDialog::ChooserRequest&, QString*) { return location; });
    }
    // Removes the chooser without putting an earlier one back, so two of these objects must not be
    // nested.
    ~ChooseFile() { Orbel::UIUtil::FileDialog::setChooser(nullptr); }
    // A copy's destructor would clear the chooser while the first object still relies on it.
    ChooseFile(const ChooseFile&) = delete;
    ChooseFile& operator=(const ChooseFile&) = delete;
};

// A view of the window that has no document to import into.
class UrlOnlyView : public Orbel::DocMan::DocView
{
public:
    UrlOnlyView()
        : DocView(nullptr)
    {
    }
    // Accepts every URL and records it, so a test can read afterwards what the view was handed.
    bool insertUrl(const QUrl& url) override
    {
        urls.append(url);
        return true;
    }
    QList<QUrl> urls;
};

} // namespace

// The tests with a window share one order: write the file, open a clean map, wait until the
// document manager has a current view, then trigger the command while a ChooseFile stands in for
// the dialog.
class TestMapImport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importIntoTheFocusedMap_data();
    void importIntoTheFocusedMap();
    void theWindowHearsAnImportOnce();
    void cancelChangesNothing();
    void damagedFileLeavesTheMap();
    void viewWithoutTargetGetsTheUrl();

private:
    // A shown window with the map focused, holding the ideas.
    DocWindow* focusedMap(const QStringList& titles);
    bool writeMap(const QString& path, int exporterType, const QStringList& titles);

    std::unique_ptr<MapWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestMapImport::init()
{
    m_fixture = std::make_unique<MapWindowFixture>();
    // create() comes first, and the next line reaches the manager through Instance().
    DocumentManagerSingleton::create()->setDocumentExtension(QStringLiteral("vlod"));
    DocumentManagerSingleton::Instance()->setTemplateExtension(QStringLiteral("vlot"));
    m_folder = std::make_unique<QTemporaryDir>();
}

void TestMapImport::cleanup()
{
    // topLevelWidgets() returns a list by value, so deleting a box does not disturb the loop. The
    // damaged file test leaves its message open, and it is removed here before the next test looks
    // for a box.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget))
            delete widget;
    }
    m_fixture.reset();
    m_folder.reset();
}

// Returns null when the window has no map view, which callers check. Focus may take effect only
// once events are handled, hence their wait for currentDocView().
DocWindow* TestMapImport::focusedMap(const QStringList& titles)
{
    DocumentObj* document = MapWindowFixture::newDocument();
    double x = 0;
    for (const QString& title : titles)
        MapWindowFixture::addIdea(document, title, x += 120, 0);
    // Adding the ideas must not count as a change, or isDirty() after an import would prove
    // nothing.
    document->setClean();
    DocWindow* window = MapWindowFixture::openWindow(document);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    if (!view)
        return nullptr;
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    view->canvasView()->setFocus(Qt::OtherFocusReason);
    return window;
}

// Builds a separate document just for the file and frees it on return. False means that there was
// no exporter for the type or that the export failed.
bool TestMapImport::writeMap(const QString& path, int exporterType, const QStringList& titles)
{
    std::unique_ptr<DocumentObj> document(MapWindowFixture::newDocument());
    double x = 0;
    // x grows before it is used: two titles land at 120 and 240.
    for (const QString& title : titles)
        MapWindowFixture::addIdea(document.get(), title, x += 120, 40);
    std::unique_ptr<DocExporter> writer = DocExporter::create(exporterType, QFileInfo(path).absolutePath());
    return writer && writer->exportToFile(path, document.get());
}

void TestMapImport::importIntoTheFocusedMap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("writer");
    // The column is declared as int and QtTest checks the type of each cell, so the enum value is
    // cast.
    QTest::newRow("native") << "other.vlod" << int(DocExporter::NativeXML);
    QTest::newRow("zipped") << "other.vlodx" << int(DocExporter::ZippedNative);
}

void TestMapImport::importIntoTheFocusedMap()
{
    QFETCH(QString, name);
    QFETCH(int, writer);
    const QString path = m_folder->filePath(name);
    QVERIFY(writeMap(path, writer, { QStringLiteral("Imported one"), QStringLiteral("Imported two") }));
    // Kept to show at the end that neither the import nor Discard wrote to the source file.
    const QByteArray fileBefore = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    DocWindow* window = focusedMap({ QStringLiteral("Mine") });
    QVERIFY(window);
    DocumentObj* document = qobject_cast<DocumentObj*>(window->doc());
    QTRY_VERIFY(documentManagerOf(window)->currentDocView());
    QAction* command = commandOf(window, QStringLiteral("importideamapfile"));
    QVERIFY(command);
    QTRY_VERIFY(command->isEnabled());
    const QSet<QUuid> before = ideaIds(document);
    QCOMPARE(before.size(), 1);

    {
        const ChooseFile chooser(path);
        command->trigger();
    }

    const QSet<QUuid> after = ideaIds(document);
    // The one idea already there plus two from the file; an imported id equal to another would
    // make this less than 3.
    QCOMPARE(after.size(), 3);
    // A subset test: the id of "Mine" must survive the import.
    QVERIFY(after.contains(before));
    QStringList titles;
    for (Orbel::Document::IdeaNode* idea : ideasOf(document))
        titles.append(idea->title());
    // Sorted because the order in which the ideas arrive is not part of the check.
    titles.sort();
    QCOMPARE(titles, (QStringList{ "Imported one", "Imported two", "Mine" }));
    // An import is a change: closing asks, and Discard leaves the file.
    QVERIFY(document->isDirty());
    // queryClose() answers false and returns while its question is still open, so the box can be
    // found and clicked below.
    QVERIFY(!documentManagerOf(window)->queryClose(window));
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("Save Document?"));
    box->button(QMessageBox::Discard)->click();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), fileBefore);
}

// Each idea merged moves and is numbered, each a raise of the map's
// version: the window's title and every other listener hear the import as
// one change, however many ideas it brings.
void TestMapImport::theWindowHearsAnImportOnce()
{
    QList<qsizetype> heard;
    for (int count : { 2, 40 }) {
        QStringList titles;
        for (int i = 0; i < count; ++i)
            titles.append(QStringLiteral("Imported %1").arg(i));
        const QString path = m_folder->filePath(QStringLiteral("other%1.vlod").arg(count));
        QVERIFY(writeMap(path, DocExporter::NativeXML, titles));
        DocWindow* window = focusedMap({ QStringLiteral("Mine") });
        QVERIFY(window);
        DocumentObj* document = qobject_cast<DocumentObj*>(window->doc());
        QTRY_VERIFY(documentManagerOf(window)->currentDocView());
        // Created after the map is set up and marked clean, so it counts only what the import
        // sends.
        const QSignalSpy dirty(document, &DocumentObj::dirtyChanged);
        {
            const ChooseFile chooser(path);
            commandOf(window, QStringLiteral("importideamapfile"))->trigger();
        }
        QCOMPARE(ideaIds(document).size(), count + 1);
        QVERIFY(document->isDirty());
        QVERIFY2(window->windowTitle().endsWith(QStringLiteral(" *")), qPrintable(window->windowTitle()));
        QVERIFY(!dirty.isEmpty());
        QVERIFY(dirty.constLast().at(0).toBool());
        // Taken before setClean(), whose own signal must not be counted.
        heard.append(dirty.size());
        document->setClean();
        delete window;
    }
    // Compares the two counts instead of asking for a fixed number: a signal for each idea would
    // make the import of 40 louder than that of 2.
    QCOMPARE(heard.constFirst(), heard.constLast());
}

void TestMapImport::cancelChangesNothing()
{
    DocWindow* window = focusedMap({ QStringLiteral("Mine") });
    QVERIFY(window);
    DocumentObj* document = qobject_cast<DocumentObj*>(window->doc());
    QTRY_VERIFY(documentManagerOf(window)->currentDocView());
    {
        // Braces are needed: with parentheses the line would declare a function. The empty
        // location stands for a cancelled dialog.
        const ChooseFile chooser { QString() };
        commandOf(window, QStringLiteral("importideamapfile"))->trigger();
    }
    QCOMPARE(ideaIds(document).size(), 1);
    QVERIFY(!document->isDirty());
    QVERIFY(!Orbel::Test::shownMessageBox());
}

void TestMapImport::damagedFileLeavesTheMap()
{
    const QString path = m_folder->filePath(QStringLiteral("damaged.vlod"));
    QVERIFY(writeMap(path, DocExporter::NativeXML, { QStringLiteral("Lost one"), QStringLiteral("Lost two") }));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Cut in the middle of the node tree.
    bytes.truncate(bytes.indexOf("Lost two"));
    // Shrinking the file also moves the position back to the start, so the shortened bytes are
    // written from offset 0.
    QVERIFY(file.resize(0));
    QVERIFY(file.write(bytes) == bytes.size());
    // Closing flushes the bytes, so the import reads the cut file.
    file.close();

    DocWindow* window = focusedMap({ QStringLiteral("Mine") });
    QVERIFY(window);
    DocumentObj* document = qobject_cast<DocumentObj*>(window->doc());
    QTRY_VERIFY(documentManagerOf(window)->currentDocView());
    const QSet<QUuid> before = ideaIds(document);
    {
        const ChooseFile chooser(path);
        commandOf(window, QStringLiteral("importideamapfile"))->trigger();
    }
    QMessageBox* box = Orbel::Test::shownMessageBox();
    QVERIFY(box);
    QVERIFY2(box->text().contains(QStringLiteral("Failed to load file")), qPrintable(box->text()));
    // Equal sets mean that "Mine" kept its id and that no idea read ahead of the cut stayed
    // behind.
    QCOMPARE(ideaIds(document), before);
}

void TestMapImport::viewWithoutTargetGetsTheUrl()
{
    const QString path = m_folder->filePath(QStringLiteral("other.vlod"));
    QVERIFY(writeMap(path, DocExporter::NativeXML, { QStringLiteral("Imported") }));
    UrlOnlyView view;
    // Called directly, without a window. The result is false although the view accepts the URL,
    // since nothing was imported into a document.
    QVERIFY(!DocumentManagerSingleton::Instance()->importFileIntoDocument(nullptr, &view, path, {}));
    QCOMPARE(view.urls, QList<QUrl>{ QUrl::fromLocalFile(path) });
}

// Creates the QApplication the windows need and runs init() and cleanup() around every test and
// every data row.
QTEST_MAIN(TestMapImport)
#include "tst_mapimport.moc"
