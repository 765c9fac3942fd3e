// Saving through a window's document manager as a user saves: Save and
// Save As with the dialog answered, writes that fail on a full disk or a
// read-only file, templates and the blank template of Save Settings, and
// the main round trip: a map made in a window, saved, reopened by the open
// queue in a new window.
#include "app/appenv.h"
#include "app/handovermessage.h"
#include "core/util/versionid.h"
#include "docmanager/documentmanager.h"
#include "docmanager/documentmanagersingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "tests/docmanager/helper_services.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointF>
#include <QTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <memory>

#include <unistd.h>

using Orbel::DocMan::DocumentManager;
using Orbel::DocMan::DocumentManagerSingleton;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::Test::DocManagerServices;
using Orbel::Test::SaveDialogAnswer;
using Orbel::Util::VersionId;

namespace {

// The chosen filter, not the typed name, decides the format: the row that answers "notes.TXT" with
// this filter expects a file of exactly that name, not zipped.
const QString vlodFilter = QStringLiteral("Conflora Document (*.vlod)");
const QString vlodxFilter = QStringLiteral("Conflora Document (*.vlodx)");

// Gives the same empty array for a file that cannot be opened as for an empty one, so a test that
// needs content first checks that the result is not empty or compares it with known bytes.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Walks the node tree breadth first: nodes leave the front of the list and their children join its
// end. The titles are sorted, so a comparison does not depend on where ideas stand in the tree.
// Repeated titles stay repeated.
QStringList titlesOf(DocumentObj* doc)
{
    QStringList titles;
    QList<Orbel::Document::Node*> pending { doc->rootNode() };
    while (!pending.isEmpty()) {
        Orbel::Document::Node* node = pending.takeFirst();
        // Also covers a document without a root node, which then yields an empty result.
        if (!node)
            continue;
        if (auto* idea = qobject_cast<IdeaNode*>(node))
            titles.append(idea->title());
        pending.append(node->childNodes());
    }
    titles.sort();
    return titles;
}

// Title to position on layer 0 from the idea "Centre", for the ideas
// visible there.
QMap<QString, QPointF> positionsOf(DocumentObj* doc)
{
    // Keyed by title, so two visible ideas of the same title would share one entry. The round trip
    // therefore checks for three entries before it relies on the map.
    QMap<QString, QPointF> positions;
    QList<Orbel::Document::Node*> pending { doc->rootNode() };
    while (!pending.isEmpty()) {
        Orbel::Document::Node* node = pending.takeFirst();
        if (!node)
            continue;
        if (auto* idea = qobject_cast<IdeaNode*>(node); idea && idea->isVisible(0))
            positions.insert(idea->title(), QPointF(idea->position(0).x, idea->position(0).y));
        pending.append(node->childNodes());
    }
    // Reading centres a map on the canvas: what stays is where the ideas
    // stand to one another.
    const QPointF origin = positions.value(QStringLiteral("Centre"));
    // The origin was copied beforehand, because this loop also changes the entry of "Centre", to
    // (0, 0). With Centre at (10, 20), an idea at (110, 70) becomes (100, 50). Without a "Centre"
    // the origin is (0, 0) and the positions stay as they were.
    for (QPointF& position : positions)
        position -= origin;
    return positions;
}

// Counts link nodes anywhere in the tree by casting each node, so it does not matter which parent
// holds a link.
int linkCount(DocumentObj* doc)
{
    int count = 0;
    QList<Orbel::Document::Node*> pending { doc->rootNode() };
    while (!pending.isEmpty()) {
        Orbel::Document::Node* node = pending.takeFirst();
        if (!node)
            continue;
        if (qobject_cast<Orbel::Document::LinkNode*>(node))
            ++count;
        pending.append(node->childNodes());
    }
    return count;
}

} // namespace

// Each test opens a window, adds ideas so that the document is dirty, prepares the answers to the
// dialogs, and only then runs the save command. Afterwards it compares three things: the bytes on
// disk, the state of the document (name, version, dirty mark) and what the user was shown or the
// log received. The prepared answers must come first, since the command itself raises the
// questions.
class TestSaving : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savePaths_data();
    void savePaths();
    void failedWriteKeepsFileAndDocument_data();
    void failedWriteKeepsFileAndDocument();
    void readOnlyTargetRetriesThenCancels();
    void existingTargetAsksBeforeOverwriting();
    void typeWithoutWriterAsksNothing();
    void templateSaveOffersOnlyTemplates();
    void saveSettingsMakesTheBlankTemplate();
    void roundTripAsAUserWould();

private:
    // Only builds the path; the file need not exist.
    QString documentPath(const QString& name) const { return QDir(m_services->documentsFolder()).filePath(name); }
    // A window showing a named native file with three ideas.
    DocWindow* namedWindow(const QString& name);

    // Declared with the borrowed m_manager below it: the manager comes from these services and is
    // not deleted by the test.
    std::unique_ptr<DocManagerServices> m_services;
    DocumentManagerSingleton* m_manager = nullptr;
};

// Qt Test runs this before each test function and before each data row, so no row sees files or
// windows of the row before.
void TestSaving::init()
{
    m_services = std::make_unique<DocManagerServices>(true, true);
    m_manager = m_services->manager();
    // The setting lives in the global AppEnv instance, so it is set anew here and does not depend
    // on what ran earlier.
    Orbel::OrbelBase::AppEnv::Instance()->setAutoSaveFiles(true);
}

void TestSaving::cleanup()
{
    // Cleared before the services go, so that the pointer does not outlive what supplied it.
    m_manager = nullptr;
    m_services.reset();
}

// Writes the file and opens it through the manager. Returns null when the file cannot be written;
// QVERIFY returns without a value and so cannot be used here, which is why callers check the
// window themselves.
DocWindow* TestSaving::namedWindow(const QString& name)
{
    const QString path = documentPath(name);
    if (!Orbel::Test::writeFile(path, Orbel::Test::nativeBytes(3)))
        return nullptr;
    return Orbel::Test::fileWindow(m_manager, path);
}

// The columns give the starting state, the command, the answer to the dialog and the expected
// outcome. "answer" and "written" differ where an extension is added: "notes" becomes
// "notes.vlod", while "notes.TXT" already has one and is kept.
void TestSaving::savePaths_data()
{
    QTest::addColumn<QString>("state"); // named, unnamed, example
    QTest::addColumn<QString>("command"); // save, saveAs
    QTest::addColumn<QString>("answer"); // the name typed into the dialog
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("adopted"); // the document bears the written name
    QTest::addColumn<bool>("zipped");

    // The one row in which no dialog may appear: the document has a name and is no example.
    QTest::newRow("named, Save") << "named" << "save" << QString() << QString() << false << "named.vlod" << true
                                 << false;
    QTest::newRow("unnamed, Save") << "unnamed" << "save" << "notes" << vlodFilter << true << "notes.vlod" << true
                                   << false;
    // An example has a file name too, but Save must ask for a new one instead of writing over the
    // example.
    QTest::newRow("example, Save") << "example" << "save" << "mine" << vlodFilter << true << "mine.vlod" << true
                                   << false;
    QTest::newRow("Save As notes") << "named" << "saveAs" << "notes" << vlodFilter << true << "notes.vlod" << true
                                   << false;
    QTest::newRow("Save As notes.TXT natively") << "named" << "saveAs" << "notes.TXT" << vlodFilter << true
                                                << "notes.TXT" << true << false;
    // The one row that is not adopted: the zipped file is a copy, and the document keeps its name,
    // its version and its unsaved state.
    QTest::newRow("Save As x.vlodx") << "named" << "saveAs" << "x.vlodx" << vlodxFilter << true << "x.vlodx" << false
                                     << true;
}

void TestSaving::savePaths()
{
    QFETCH(QString, state);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    QFETCH(bool, asked);
    QFETCH(QString, written);
    QFETCH(bool, adopted);
    QFETCH(bool, zipped);

    // The "example" state also starts from named.vlod and is only flagged as an example further
    // down, so its name alone would have let Save proceed without asking.
    DocWindow* window = state == QLatin1String("unnamed") ? Orbel::Test::blankWindow(m_manager)
                                                          : namedWindow(QStringLiteral("named.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    DocumentManager* manager = Orbel::Test::documentManagerOf(window);
    QVERIFY(doc && manager);
    if (state == QLatin1String("example"))
        doc->setIsExample(true);
    // Makes the document dirty, and its title serves as the marker looked for in the written
    // bytes.
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Fresh idea") }).isEmpty());
    QVERIFY(doc->isDirty());

    // An autosave copy from before the save.
    const QString autoSave = m_manager->autoSavePathFor(doc);
    // The file must exist and the document must know its name: an adopted save has to remove the
    // first and clear the second, while a zipped copy must leave the file in place.
    QVERIFY(Orbel::Test::writeFile(autoSave, "older"));
    doc->setAutoSaveFileName(autoSave);

    // Taken before the command, since an adopted save replaces the name and may raise the version.
    const QString oldName = doc->fileName();
    const VersionId oldVersion = doc->version();
    const QStringList recentBefore = Orbel::OrbelBase::AppEnv::Instance()->recentFiles();
    // An empty answer stays an empty path; joined to the folder it would name the documents folder
    // itself.
    const QString answerPath = answer.isEmpty() ? QString() : documentPath(answer);
    SaveDialogAnswer dialog(answerPath, filter);
    if (command == QLatin1String("save"))
        manager->save();
    else
        manager->saveAs();

    // An exact count, so a second dialog for the same command fails the test as well.
    QCOMPARE(dialog.asked(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(dialog.caption(), QStringLiteral("Save File As"));
    const QString target = documentPath(written);
    const QByteArray bytes = readFile(target);
    QVERIFY2(!bytes.isEmpty(), qPrintable(target));
    // Zip archives begin with the letters PK. Comparing with the flag checks both ways: the zipped
    // row must have them and the native rows must not.
    QCOMPARE(bytes.startsWith("PK"), zipped);
    // Only the native form is searched for the title, as text inside an archive may be compressed.
    if (!zipped)
        QVERIFY(bytes.contains("Fresh idea"));
    QVERIFY(!Orbel::Test::shownMessageBox());

    if (adopted) {
        QCOMPARE(doc->fileName(), target);
        QCOMPARE(doc->caption(), target);
        QVERIFY(!doc->isDirty());
        QVERIFY(!QFileInfo::exists(autoSave));
        QVERIFY(doc->autoSaveFileName().isEmpty());
        QVERIFY(!doc->isExample());
        // Saving to the same name leaves the version and the recent files alone. A new name raises
        // the major number and resets the minor one, so 1.3 would become 2.0, and puts the file
        // first in the recent list.
        if (target == oldName) {
            QCOMPARE(doc->version(), oldVersion);
            QCOMPARE(Orbel::OrbelBase::AppEnv::Instance()->recentFiles(), recentBefore);
        } else {
            QCOMPARE(doc->version().major(), oldVersion.major() + 1);
            QCOMPARE(doc->version().minor(), 0);
            // The separators are normalised because the list may hold the path in its native form,
            // while the target uses forward slashes.
            QCOMPARE(QDir::fromNativeSeparators(Orbel::OrbelBase::AppEnv::Instance()->recentFiles().value(0)),
                     target);
        }
    } else {
        QCOMPARE(doc->fileName(), oldName);
        QCOMPARE(doc->version(), oldVersion);
        QVERIFY(doc->isDirty());
        QVERIFY(QFileInfo::exists(autoSave));
    }
}

// Both rows write to the same existing file. They differ in the way there: Save As also passes the
// dialog and the question about overwriting.
void TestSaving::failedWriteKeepsFileAndDocument_data()
{
    QTest::addColumn<QString>("command");

    QTest::newRow("Save") << "save";
    QTest::newRow("Save As the same name") << "saveAs";
}

void TestSaving::failedWriteKeepsFileAndDocument()
{
    QFETCH(QString, command);

    DocWindow* window = namedWindow(QStringLiteral("full.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Lost on a full disk") }).isEmpty());
    const QString path = doc->fileName();
    // The old content is the yardstick: a failed write must leave exactly these bytes, not a
    // shortened or empty file.
    const QByteArray before = readFile(path);
    const VersionId version = doc->version();
    const QString caption = doc->caption();
    QVERIFY(doc->isDirty());

    SaveDialogAnswer dialog(documentPath(QStringLiteral("full.vlod")), vlodFilter);
    // Plain Save raises no such question, so no answer is arranged for that row.
    if (command == QLatin1String("saveAs"))
        Orbel::Test::answerNextMessageBox(QMessageBox::Yes); // overwrite the existing file
    {
        // The braces end the limit before the checks begin, so it applies to the save alone.
        Orbel::Test::FileSizeLimit limit(256);
        if (command == QLatin1String("save"))
            Orbel::Test::documentManagerOf(window)->save();
        else
            Orbel::Test::documentManagerOf(window)->saveAs();
    }

    QCOMPARE(readFile(path), before);
    QCOMPARE(doc->fileName(), path);
    QCOMPARE(doc->version(), version);
    QCOMPARE(doc->caption(), caption);
    QVERIFY(doc->isDirty());
    // Polled, because the message may appear only after the save call has returned and events have
    // been processed.
    QTRY_VERIFY(Orbel::Test::shownMessageBox());
    const QString text = Orbel::Test::shownMessageBox()->text();
    // The text must open with the path and also carry the cause, so the two parts are checked
    // separately.
    QVERIFY2(text.startsWith(QStringLiteral("Failed to save document to '%1'.").arg(path)), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Failed to write file")), qPrintable(text));
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogError,
                               QStringLiteral("Failed to save document to '%1'").arg(path)));
    // The pattern covers every base name: a failed save may not leave a half-written neighbour of
    // the document behind.
    QVERIFY(QDir(m_services->documentsFolder()).entryList({ QStringLiteral("*.vlod~") }, QDir::Files).isEmpty());
}

void TestSaving::readOnlyTargetRetriesThenCancels()
{
    // For the superuser the write would succeed despite the permissions, and the question under
    // test would not come up.
    if (geteuid() == 0)
        QSKIP("file permissions do not bind the superuser");
    DocWindow* window = namedWindow(QStringLiteral("locked.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Kept out") }).isEmpty());
    const QString path = doc->fileName();
    const QByteArray before = readFile(path);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));

    Orbel::Test::answerNextMessageBox(QMessageBox::Retry);
    // A zero timer fires once an event loop runs, so Cancel is arranged later than the Retry above
    // and not at the same time. The file is still read-only after Retry, so the question comes a
    // second time and Cancel ends the save.
    QTimer::singleShot(0, [] { Orbel::Test::answerNextMessageBox(QMessageBox::Cancel); });
    QVERIFY(!m_manager->saveWindowDocument(window));
    // Write permission returns before the comparisons, since a comparison that fails leaves the
    // test at once.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(Orbel::Test::lastAnsweredMessageBoxText(),
             QStringLiteral("The file %1 already exists and is read-only.").arg(path));
    QCOMPARE(readFile(path), before);
    QVERIFY(doc->isDirty());
}

// Saves the same unnamed document twice to a file that exists, answering first No and then Yes.
void TestSaving::existingTargetAsksBeforeOverwriting()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("New") }).isEmpty());
    const QString path = documentPath(QStringLiteral("taken.vlod"));
    // The content is no document, so it is plain to see whether the file was replaced.
    QVERIFY(Orbel::Test::writeFile(path, "someone else's"));

    // One prepared answer serves both saves: after No the document still has no name, so the
    // second save has to ask for one again.
    SaveDialogAnswer dialog(path, vlodFilter);
    Orbel::Test::answerNextMessageBox(QMessageBox::No);
    QVERIFY(!m_manager->saveWindowDocument(window));
    QCOMPARE(Orbel::Test::lastAnsweredMessageBoxText(),
             QStringLiteral("The file %1 already exists. Do you want to overwrite it?").arg(path));
    QCOMPARE(readFile(path), QByteArray("someone else's"));
    QVERIFY(doc->fileName().isEmpty());
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogInfo, QStringLiteral("Save file %1 aborted").arg(path)));

    Orbel::Test::answerNextMessageBox(QMessageBox::Yes);
    QVERIFY(m_manager->saveWindowDocument(window));
    QVERIFY(readFile(path).contains("New"));
    QCOMPARE(doc->fileName(), path);
}

// The three commands share one dialog answer, and its count must still be 0 after the last. The
// log check shows that an abort was recorded, not which of the commands recorded it.
void TestSaving::typeWithoutWriterAsksNothing()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    SaveDialogAnswer dialog(documentPath(QStringLiteral("map.png")), QStringLiteral("PNG Graphics File (*.png)"));
    Orbel::Test::documentManagerOf(window)->saveAsMap();
    Orbel::Test::documentManagerOf(window)->saveAsText();
    Orbel::Test::documentManagerOf(window)->saveAs(2, 10);
    QCOMPARE(dialog.asked(), 0);
    QVERIFY(m_services->logHas(DocumentManagerSingleton::LogInfo, QStringLiteral("Saving aborted")));
    QVERIFY(!QFileInfo::exists(documentPath(QStringLiteral("map.png"))));
}

void TestSaving::templateSaveOffersOnlyTemplates()
{
    DocWindow* window = namedWindow(QStringLiteral("source.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    QVERIFY(!Orbel::Test::addIdeas(doc, { QStringLiteral("Not in a blank template") }).isEmpty());
    const QString name = doc->fileName();
    const VersionId version = doc->version();

    // Given without an extension; the file is expected under the name "plain.vlot".
    const QString target = QDir(m_services->userTemplatesFolder()).filePath(QStringLiteral("plain"));
    SaveDialogAnswer dialog(target, QStringLiteral("Conflora Blank Template (*.vlot)"));
    Orbel::Test::documentManagerOf(window)->saveAsTemplate();

    QCOMPARE(dialog.asked(), 1);
    // Both filters have the same pattern, so only their wording tells a blank template from a full
    // one. The comparison also fixes their order.
    QCOMPARE(dialog.filters(),
             QStringList({ "Conflora Template (*.vlot)", "Conflora Blank Template (*.vlot)" }));
    QCOMPARE(dialog.directory(), m_services->userTemplatesFolder());
    const QByteArray bytes = readFile(target + QStringLiteral(".vlot"));
    QVERIFY(!bytes.isEmpty());
    // The blank form: the structure and settings, none of the ideas.
    const auto read = m_manager->makeDocumentObjFromTemplateFileThrow(target + QStringLiteral(".vlot"));
    QVERIFY(read);
    // The source held the ideas of its file and the one added above; the template read back must
    // hold none.
    QCOMPARE(titlesOf(read.get()), QStringList());
    // Saving a template is like saving a copy: the document keeps its name and version and still
    // counts as changed.
    QCOMPARE(doc->fileName(), name);
    QCOMPARE(doc->version(), version);
    QVERIFY(doc->isDirty());
}

void TestSaving::saveSettingsMakesTheBlankTemplate()
{
    DocWindow* window = namedWindow(QStringLiteral("styled.vlod"));
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // The description is the marker to be found again in the new document. Its accented letters
    // also show that the text survives being written and read.
    doc->documentSettings()->setDescription(QStringLiteral("House style \u00e9t\u00e9"));
    Orbel::Test::documentManagerOf(window)->saveSettings();

    const QString blank = m_manager->blankTemplateFileName();
    QVERIFY2(QFileInfo::exists(blank), qPrintable(blank));
    QVERIFY(!Orbel::Test::shownMessageBox());

    // The new document has to take its settings from the file just written, as nothing else in
    // this test carries the description over.
    const QUuid id = m_manager->newBlankDocument();
    QVERIFY(!id.isNull());
    auto* made = qobject_cast<DocumentObj*>(m_manager->findDocument(id));
    QVERIFY(made);
    QCOMPARE(made->documentSettings()->description(), QStringLiteral("House style \u00e9t\u00e9"));
    QCOMPARE(titlesOf(made), QStringList());
}

void TestSaving::roundTripAsAUserWould()
{
    DocWindow* window = Orbel::Test::blankWindow(m_manager);
    QVERIFY(window);
    DocumentObj* doc = Orbel::Test::documentOf(window);
    // The titles matter later: positionsOf measures from "Centre", and the expected positions name
    // the other two.
    const QList<IdeaNode*> ideas =
        Orbel::Test::addIdeas(doc, { QStringLiteral("Centre"), QStringLiteral("Left"), QStringLiteral("Right") });
    QCOMPARE(ideas.size(), 3);
    {
        // The block ends this operation before the move begins one of its own.
        const auto operation = doc->documentNode()->startOperation(QStringLiteral("Link"));
        QVERIFY(Orbel::Document::addLinkBetween(doc->documentNode(), 0, ideas.at(0)->id(), ideas.at(1)->id(),
                                                 Orbel::UIUtil::Vec2DList(), ideas.at(0)->id()));
    }
    const Orbel::UIUtil::Vec2D moved(321.0, -123.0);
    {
        const auto operation = doc->documentNode()->startOperation(QStringLiteral("Move Ideas"));
        ideas.at(2)->moveTo(0, moved, true, false, false);
    }
    // The map is saved in a state that has passed through undo and redo, not just through the
    // first edit.
    doc->undoStack()->undo();
    doc->undoStack()->redo();
    QCOMPARE(QPointF(ideas.at(2)->position(0).x, ideas.at(2)->position(0).y), QPointF(moved.x, moved.y));

    const QString path = documentPath(QStringLiteral("map.vlod"));
    {
        SaveDialogAnswer dialog(QDir(m_services->documentsFolder()).filePath(QStringLiteral("map")), vlodFilter);
        Orbel::Test::documentManagerOf(window)->saveAs();
        QCOMPARE(dialog.asked(), 1);
    }
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!doc->isDirty());

    // Read while the document is alive; closing its window below lets it go.
    const QMap<QString, QPointF> positions = positionsOf(doc);
    QCOMPARE(positions.size(), 3);

    // Clean: the window closes without a question.
    QVERIFY(window->close());
    QVERIFY(!Orbel::Test::shownMessageBox());
    Orbel::Test::flushDeferredDeletes();
    // The old document must be gone first. Otherwise the wait after reopening would be met at once
    // by the document already open, and nothing would have been read from disk.
    QTRY_VERIFY(!m_manager->isFileOpen(path));

    m_manager->handleFilesMessage(Orbel::OrbelApp::encodeHandOverMessage({ path }));
    // The message only starts the opening, so the test polls, here for up to ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(m_manager->isFileOpen(path), 10000);
    auto* reopened = qobject_cast<DocumentObj*>(m_manager->findDocumentByFileName(path));
    QVERIFY(reopened);
    QVERIFY(DocWindowManagerSingleton::Instance()->findWindowByDocument(reopened));
    QCOMPARE(titlesOf(reopened), QStringList({ "Centre", "Left", "Right" }));
    QCOMPARE(linkCount(reopened), 1);
    QCOMPARE(reopened->caption(), path);
    QVERIFY(!reopened->isDirty());
    const QMap<QString, QPointF> positionsRead = positionsOf(reopened);
    QCOMPARE(positionsRead, positions);
    // Right was moved to (321, -123) in absolute terms, and the same numbers are expected relative
    // to Centre, so Centre has to have stood at (0, 0) when the map was made.
    QCOMPARE(positionsRead.value(QStringLiteral("Right")), QPointF(moved.x, moved.y));
    QCOMPARE(positionsRead.value(QStringLiteral("Left")), QPointF(100, 50));

    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The tool is optional: without it just this check is left out. Exit code 0 means that the
    // native file is well-formed XML.
    if (!xmllint.isEmpty())
        QCOMPARE(QProcess::execute(xmllint, { QStringLiteral("--noout"), path }), 0);
    QVERIFY(!QFileInfo::exists(path + QLatin1Char('~')));
}

ORBEL_TEST_MAIN(TestSaving)
#include "tst_saving.moc"
