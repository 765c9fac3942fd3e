/*
 * Tests the document as a whole: its place in the registry, version and dirty state, the skeleton
 * of default nodes, undo steps, reading from XML, stored data and the file name. Tests of a bare
 * document call createDefaultNodes() themselves where they need a tree, while those that use the
 * fixture start with one. Changes made through the usual setters land on the undo stack, and
 * several tests then inspect the recorded operations directly. The registry has to exist first,
 * because documents register there and the recorded operations find their document by its id.
 */
#include "core/util/exception.h"
#include "core/util/pathutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodedeletechildop.h"
#include "model/ops/nodenameop.h"
#include "tests/model/helper_historyfuzz.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QDomDocument>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::DocLib::DocRegistrySingleton;
using Orbel::Test::addChild;
using Orbel::Test::DocumentFixture;
using Orbel::Test::flushDeferredDeletes;
using Orbel::Util::VersionId;

namespace {

// A node that notes the folders its links were made relative to.
class PathNode : public Node
{
    Q_OBJECT

public:
    // registerClass() ties this code to the class, so that the tree can make such a node from the
    // number alone.
    static constexpr int TypeCode = 0x401;
    explicit PathNode(const QUuid& id = QUuid())
        : Node(id)
    {
    }
    int type() const override { return TypeCode; }
    void makePathsRelative(const QString& folder) override { folders << folder; }
    static void registerClass()
    {
        // The factory passes on the id it is given, so a node made by type code keeps the id its
        // caller asked for. It has to be registered before the first such node is made.
        Node::registerNodeClass(TypeCode, [](const QUuid& id) -> std::unique_ptr<Node> {
            return std::make_unique<PathNode>(id);
        });
    }
    QStringList folders;
};

QDomDocument parsedDocument(const QString& text)
{
    QDomDocument document;
    document.setContent(text);
    return document;
}

// A native document's frame around the skeleton's two node elements.
QString nativeText(const QString& rootTag, const QString& attributes, const QString& content = QString())
{
    // The root tag fills both the start and the end tag. The three texts go in with one arg()
    // call, so a percent sign inside the attributes or the content is not taken for a marker.
    return QStringLiteral("<%1 version=\"1.19\" %2><node title=\"root\"><node title=\"document\">%3</node>"
                          "</node><node title=\"resources\"/></%1>")
        .arg(rootTag, attributes, content);
}

// A document that notes how its node tree was asked to be repaired.
class RepairRecorder : public DocumentObj
{
public:
    // Only notes the request and repairs nothing, so the list shows how often a repair was asked
    // for and whether it was forced.
    void repairNodeTree(bool force) override { repairs << force; }
    QList<bool> repairs;
};

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void init() { DocRegistrySingleton::create(); }
    void cleanup()
    {
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void registryReusesTheEntriesOfClosedDocuments()
    {
        QSignalSpy registered(DocRegistrySingleton::Instance(), &DocRegistrySingleton::docRegistered);
        auto a = std::make_unique<DocumentObj>();
        auto b = std::make_unique<DocumentObj>();
        const QUuid aId = a->uuid();
        QCOMPARE(a->registryIndex(), 0);
        QCOMPARE(b->registryIndex(), 1);

        // Closing the first document frees index 0, and the next one takes it instead of index 2.
        // Open documents never move, so b stays at 1.
        a.reset();
        auto c = std::make_unique<DocumentObj>();

        QCOMPARE(c->registryIndex(), 0);
        QCOMPARE(b->registryIndex(), 1);
        QCOMPARE(registered.count(), 3);
        QCOMPARE(registered.at(2).at(0).toUuid(), c->uuid());
        // The entry is in use again, but the closed document's id must not lead to its new owner.
        QVERIFY(!DocRegistrySingleton::Instance()->findDoc(aId));
        QCOMPARE(DocRegistrySingleton::Instance()->findDoc(b->uuid()), b.get());
        QCOMPARE(DocumentObj::toDocumentObj(DocRegistrySingleton::Instance()->findDoc(c->uuid())), c.get());
    }

    void closingAnnouncesTheAutosaveFileThenTheId()
    {
        auto doc = std::make_unique<DocumentObj>();
        doc->setAutoSaveFileName(QStringLiteral("/tmp/copy.vlod"));
        const QUuid id = doc->uuid();
        QStringList heard;
        DocRegistrySingleton* registry = DocRegistrySingleton::Instance();
        // Both overloads of the signal write into one list, so the list also shows their order:
        // the autosave file while its name is still known, then the id.
        connect(registry, qOverload<const QString&>(&DocRegistrySingleton::docUnregistered), this,
                [&heard](const QString& file) { heard << file; });
        connect(registry, qOverload<const QUuid&>(&DocRegistrySingleton::docUnregistered), this,
                [&heard](const QUuid& uuid) { heard << uuid.toString(); });

        doc.reset();

        QCOMPARE(heard, (QStringList{ "/tmp/copy.vlod", id.toString() }));
    }

    void versionChangesAnnounceTheDirtyState()
    {
        DocumentObj doc;
        QSignalSpy versions(&doc, &DocumentObj::versionChanged);
        QSignalSpy dirty(&doc, &DocumentObj::dirtyChanged);

        doc.setVersion(VersionId("5"));
        // "5" and "5.0.0" are the same version, so the second call changes nothing and sends no
        // signal.
        doc.setVersion(VersionId("5.0.0"));
        QCOMPARE(versions.count(), 1);
        QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("5.0.0"));
        QCOMPARE(dirty.count(), 1);
        QCOMPARE(dirty.at(0).at(0).toBool(), true);

        // Cleaning takes the current version as the clean one, so the document is dirty again as
        // soon as the two differ.
        doc.setClean();
        QVERIFY(!doc.isDirty());
        QCOMPARE(doc.cleanVersion(), VersionId("5.0.0"));
        QCOMPARE(dirty.last().at(0).toBool(), false);
    }

    void defaultNodesCannotBeUndone()
    {
        DocumentObj doc;
        doc.createDefaultNodes();
        RootNode* root = doc.rootNode();

        QVERIFY(root);
        QCOMPARE(root->title(), QStringLiteral("root"));
        QCOMPARE(root->document(), &doc);
        QVERIFY(root->childByTitle(QStringLiteral("resources"), Node::PlainNodeType, true));
        QCOMPARE(doc.undoStack()->count(), 0);

        QVERIFY(doc.documentNode());

        // A second call adds nothing: the layers and the resources stay one each.
        doc.createDefaultNodes();
        QCOMPARE(doc.rootNode(), root);
        // The two children are the layers node and the resources node.
        QCOMPARE(root->childNodes().size(), 2);
    }

    void documentIdChangeRetargetsEveryOperation()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        Node* parent = addChild(fixture.root(), QStringLiteral("parent"));
        Node* child = addChild(parent, QStringLiteral("child"));
        const QUuid childId = child->id();
        {
            // The handle closes with the block and wraps the rename in a group, so the stack holds
            // a group as command 0 and the deletion as command 1. The casts below rely on that
            // order.
            const Orbel::OrbelUtil::OperationHandle operation = parent->startOperation(QStringLiteral("rename"));
            child->setTitle(QStringLiteral("renamed"));
        }
        fixture.root()->deleteChild(parent);
        const QUuid newId = QUuid::createUuid();

        // Operations store the document's id and not a pointer, so a new id has to reach those
        // inside groups and those nested in a deletion too.
        doc->setUuid(newId);

        DocumentUndoStack* stack = fixture.stack();
        const auto* macro = stack->command(0);
        QCOMPARE(static_cast<const DocumentOp*>(macro->child(0))->documentId(), newId);
        const auto* deletion = static_cast<const NodeDeleteChildOp*>(stack->command(1));
        QCOMPARE(deletion->documentId(), newId);
        for (const NodeOp* op : deletion->operations())
            QCOMPARE(op->documentId(), newId);
        // The recorded operations find the document under its new id.
        Orbel::Test::flushDeferredDeletes();
        // Undoing also takes the version back, so it is noted first to compare with.
        const VersionId version = doc->version();
        stack->undo();
        // Deleting the parent took the child along, and the undo has to bring it back under its
        // old id.
        QVERIFY(fixture.root()->findDescendantById(childId));
        QVERIFY(doc->version() < version);
    }

    void nodeIdChangeRetargetsOperationsInGroups()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        {
            const Orbel::OrbelUtil::OperationHandle operation = node->startOperation(QStringLiteral("rename"));
            node->setTitle(QStringLiteral("renamed"));
        }
        const QUuid newId = QUuid::createUuid();

        // The rename sits inside a group, so the new id has to reach operations below the top
        // level of the stack. The undo then proves that the operation still finds its node.
        node->setId_p(newId);

        const auto* rename = static_cast<const NodeOp*>(fixture.stack()->command(0)->child(0));
        QCOMPARE(rename->nodeId(), newId);
        fixture.stack()->undo();
        QCOMPARE(node->title(), QStringLiteral("node"));
    }

    void undoIsIdleOnlyWhenNothingRuns()
    {
        DocumentObj doc;
        QVERIFY(doc.isUndoIdle());
        // A busy stack is enough to make the undo not idle, even with no step on it.
        doc.undoStack()->setBusy(true);
        QVERIFY(!doc.isUndoIdle());
        doc.undoStack()->setBusy(false);
        QVERIFY(doc.isUndoIdle());
    }

    void valuesAreCollectedParentsFirst()
    {
        DocumentFixture fixture;
        Node* parent = addChild(fixture.root(), QStringLiteral("parent"));
        Node* child = addChild(parent, QStringLiteral("child"));
        QStringList asked;
        for (Node* node : { static_cast<Node*>(fixture.root()), parent, child }) {
            // Only these three nodes are listened to, so the list shows their order and leaves out
            // the rest of the skeleton.
            connect(node, &Node::getMyValuesFromClients, this, [&asked, node] { asked << node->title(); });
        }

        fixture.document()->setSafe();

        QCOMPARE(asked, (QStringList{ "root", "parent", "child" }));
    }

    void operationManagerStepsAreFollowedByAForcedRepair()
    {
        RepairRecorder doc;
        // Called directly, with no step on the stack, so the repair can come only from this hook;
        // the list must hold one entry, and it must be forced.
        doc.undoStack()->afterUndoRedo();
        QCOMPARE(doc.repairs, QList<bool>{ true });
    }

    void aNewDocumentHasTheWholeSkeletonAndNothingToUndo()
    {
        DocumentObj doc;
        QVERIFY(!doc.hasDefaultNodes());
        // Without the skeleton there is no layer, so even index 0 is refused.
        QVERIFY(!doc.isValidLayerIndex(0));
        QVERIFY(doc.isEmpty());

        doc.createDefaultNodes();

        QVERIFY(doc.hasDefaultNodes());
        QCOMPARE(doc.canvasNode()->title(), QStringLiteral("canvas"));
        QCOMPARE(doc.canvasNode()->parentNode(), doc.documentNode());
        QCOMPARE(doc.resourcesNode()->title(), QStringLiteral("resources"));
        QCOMPARE(doc.undoStack()->count(), 0);
        // The skeleton's own nodes do not count as content; an idea does, as the file name test
        // below shows.
        QVERIFY(doc.isEmpty());
        QVERIFY(doc.isValidLayerIndex(0));
        QVERIFY(!doc.isValidLayerIndex(-1));
        // Valid layer indexes run from 0 to layerCount() - 1.
        QVERIFY(!doc.isValidLayerIndex(doc.documentNode()->layerCount()));
    }

    void aLostCanvasIsMadeAgainAndTheDocumentStaysClean()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        // Removes the canvas without recording a step, and the flush makes sure it is gone before
        // the document is asked about it.
        doc->documentNode()->deleteChild_p(doc->canvasNode());
        flushDeferredDeletes();
        QVERIFY(!doc->hasCanvasNode());

        doc->ensureCanvasNode();

        QVERIFY(doc->hasCanvasNode());
        // Making the canvas again is a repair and not an edit, so it leaves neither a dirty state
        // nor a step to undo.
        QVERIFY(!doc->isDirty());
        QCOMPARE(fixture.stack()->count(), 0);
    }

    void changesAreAnnouncedOncePerBatchOnlyWhileActive()
    {
        // Starts with a document that is not active; a change reported in that state is dropped
        // and not kept for later.
        DocumentFixture fixture(false);
        DocumentObj* doc = fixture.document();
        QSignalSpy changed(doc, &DocumentObj::documentChanged);
        doc->handleNodeChanged(Node::ChangeContent);
        QCOMPARE(changed.count(), 0);

        doc->setState(Node::Active);
        // Becoming active may itself be announced, so the spy is emptied before counting.
        changed.clear();
        // The whole sequence gives one signal, in which 0x40, 0x100 and 0x8 are combined to 0x148.
        // The first 0x20000 does not end the batch, because two 0x10000 came before it. The title
        // change comes after the batch and is announced by itself.
        for (const int flags : { 0x10000, 0x40, 0x10000, 0x100, 0x20000, 0x8, 0x20000 })
            doc->handleNodeChanged(flags);
        doc->handleNodeChanged(Node::ChangeTitle);

        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toInt(), 0x148);
        QCOMPARE(changed.at(1).at(0).toInt(), int(Node::ChangeTitle));
    }

    void readingTakesTheMetadataThroughTheDocumentsSetters()
    {
        DocumentObj doc;
        doc.createDefaultNodes();
        const QUuid stored = QUuid::createUuid();
        const QDomDocument file = parsedDocument(nativeText(
            QStringLiteral("Orbel"),
            QStringLiteral("contentver=\"2.3.4\" title=\"Plan\" tags=\"a;;b;\" categories=\";c\" priority=\"x\" "
                           "accessible=\"TRUE\" autosave=\"false\" locked=\"1\" author=\"Ann\" id=\"%1\"")
                .arg(stored.toString())));

        // Going by the calls in these tests, a true fourth argument skips the metadata and a true
        // fifth one takes the stored id.
        doc.readDom(file, false, true, false, false, nullptr);

        QCOMPARE(doc.title(), QStringLiteral("Plan"));
        QCOMPARE(doc.author(), QStringLiteral("Ann"));
        // Empty parts are dropped here, so "a;;b;" gives two tags, unlike the quick read of a
        // file, which keeps them.
        QCOMPARE(doc.tags(), (QStringList{ "a", "b" }));
        QCOMPARE(doc.categories(), QStringList{ "c" });
        // "x" is not a number and reads as 0, while the flags accept "TRUE" in capitals as well as
        // "1".
        QCOMPARE(doc.priority(), 0);
        QVERIFY(doc.isAccessible());
        QVERIFY(!doc.autoSaveEnabled());
        QVERIFY(doc.isUserLocked());
        QCOMPARE(doc.snapshotVersion(), VersionId("2.3.4"));
        // The stored id is taken only when asked, and the tree is restoring.
        QVERIFY(doc.uuid() != stored);
        QCOMPARE(doc.rootNode()->state(), int(Node::Restoring));
        QVERIFY(doc.hasDefaultNodes());
    }

    void readingWithIdsTakesTheStoredDocumentId()
    {
        DocumentObj doc;
        doc.createDefaultNodes();
        const QUuid stored = QUuid::createUuid();
        doc.readDom(parsedDocument(nativeText(QStringLiteral("Orbel"), QStringLiteral("id=\"%1\"").arg(stored.toString()))),
                    false, true, false, true, nullptr);
        // The document already had an id when it was made, so this shows that the stored one
        // replaces it.
        QCOMPARE(doc.uuid(), stored);
    }

    void skippedMetadataLeavesTheDocumentsValues()
    {
        DocumentObj doc;
        doc.createDefaultNodes();
        doc.readDom(parsedDocument(nativeText(QStringLiteral("Orbel"), QStringLiteral("title=\"Plan\""))), false,
                    true, true, false, nullptr);
        QCOMPARE(doc.title(), QString());
        // Only the metadata is skipped; the node tree is still read and left in the restoring
        // state.
        QCOMPARE(doc.rootNode()->state(), int(Node::Restoring));
    }

    void readingFailsWithoutTheOrbelElement_data()
    {
        QTest::addColumn<QString>("text");
        // Here the root name has to match in letter case too, although the quick read of the
        // metadata accepts other spellings.
        QTest::newRow("lower case") << nativeText(QStringLiteral("orbel"), QString());
        QTest::newRow("other root") << nativeText(QStringLiteral("Map"), QString());
    }

    void readingFailsWithoutTheOrbelElement()
    {
        QFETCH(QString, text);
        DocumentObj doc;
        doc.createDefaultNodes();
        try {
            doc.readDom(parsedDocument(text), false, true, false, false, nullptr);
            // Reached only if the read returns normally, which would mean that a wrong root was
            // accepted.
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Failed to find 'Orbel' node when parsing XML"));
        }
    }

    void readingWithoutATreeDoesNothing()
    {
        DocumentObj doc;
        doc.readDom(parsedDocument(nativeText(QStringLiteral("Orbel"), QStringLiteral("title=\"Plan\""))), false,
                    true, false, false, nullptr);
        // The document has no default nodes, so reading ends before the metadata: no root is made
        // and the title in the text is not taken.
        QVERIFY(!doc.rootNode());
        QCOMPARE(doc.title(), QString());
    }

    void blobsCountAsImagesByTheirSuffix()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        const QByteArray bytes(100, 'x');
        // The suffix keeps its case in the stored name, and "PNG" in capitals still counts as an
        // image.
        QCOMPARE(addBlobToResources(doc->resourcesNode(), QStringLiteral("photo"), QStringLiteral("PNG"), bytes),
                 QStringLiteral("photo.PNG"));
        // One byte longer than the image, so the total of 100 shows which of the two was counted.
        addBlobToResources(doc->resourcesNode(), QStringLiteral("notes"), QStringLiteral("txt"), bytes + "y");
        QCOMPARE(doc->embeddedImageCount(), 1);
        QCOMPARE(doc->embeddedImageBytes(), 100);
    }

    void storedDataGetsAUniqueBlobName()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        QCOMPARE(doc->addData(QStringLiteral("clip.avi"), QByteArray("one")), QStringLiteral("clip.avi"));
        // A taken name gets a number before its suffix, starting at 0. Callers have to go on with
        // the returned name, since the one they asked for still belongs to the first data.
        QCOMPARE(doc->addData(QStringLiteral("clip.avi"), QByteArray("two")), QStringLiteral("clip_0.avi"));
        QCOMPARE(doc->data(QStringLiteral("clip_0.avi")), QByteArray("two"));
        // A null image is not stored, and the empty name tells the caller so.
        QCOMPARE(doc->addImage(QStringLiteral("none.png"), QImage()), QString());

        DocumentObj bare;
        // A document without default nodes has no place for the data and answers with an empty
        // name as well.
        QCOMPARE(bare.addData(QStringLiteral("clip.avi"), QByteArray("one")), QString());
    }

    void theFileNameComesFromTheFirstCentralIdea()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        doc->setCaption(QStringLiteral("Caption"));
        // The caption serves as long as there is no idea.
        QCOMPARE(doc->suggestedFileName(), QStringLiteral("Caption"));

        IdeaNode* idea = Orbel::Test::addTreeIdea(doc->documentNode());
        idea->setTitle_p(QStringLiteral("a/b: c"));

        // The title holds a slash and a colon, so it passes through the safe file name helper, and
        // the result has to be free of slashes.
        QCOMPARE(doc->suggestedFileName(), Orbel::Util::safeFileBaseName(QStringLiteral("a/b: c"), false));
        QVERIFY(!doc->suggestedFileName().contains(QLatin1Char('/')));
        QCOMPARE(doc->ideaCount(), 1);
        QVERIFY(!doc->isEmpty());
    }

    void theNeighbourSequenceWaitsWhileSwitchedOff()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        IdeaNode* central = Orbel::Test::addTreeIdea(doc->documentNode());
        QVERIFY(central->updateNeighbourSequence(0, true, false) != 0);

        doc->setNeighbourSequenceUpdatesEnabled(false, 0);
        // Switched off twice but on only once below: the switch is a plain state and does not
        // count its calls.
        doc->setNeighbourSequenceUpdatesEnabled(false, 0);
        QVERIFY(!doc->neighbourSequenceUpdatesEnabled());
        // While switched off, the update returns 0 and does nothing; otherwise this call gives a
        // value other than 0.
        QCOMPARE(central->updateNeighbourSequence(0, true, false), 0);

        doc->setNeighbourSequenceUpdatesEnabled(true, 0);
        QVERIFY(doc->neighbourSequenceUpdatesEnabled());
        QVERIFY(central->updateNeighbourSequence(0, true, false) != 0);
    }

    void aFileNameMakesTheIdeasLinksRelative()
    {
        // Has to come before addTypedChild(), which asks for the node by its type code.
        PathNode::registerClass();
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        Node* probe = Orbel::Test::addTypedChild(doc->documentNode(), PathNode::TypeCode);
        auto* paths = qobject_cast<PathNode*>(probe);
        QVERIFY(paths);

        doc->setFileName(QStringLiteral("/maps/plans/a.vlod"));
        // Giving the same name again makes the links relative once more, while the empty name that
        // follows does not; hence two entries.
        doc->setFileName(QStringLiteral("/maps/plans/a.vlod"));
        doc->setFileName(QString());

        // The folder arrives in native form and with a separator at its end.
        const QString folder = QDir::toNativeSeparators(QStringLiteral("/maps/plans")) + QDir::separator();
        QCOMPARE(paths->folders, (QStringList{ folder, folder }));
    }

    void fuzzEntryReplaysAStoredHistory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString ids = QStringLiteral("docid=\"%1\" nodeid=\"%2\"")
                                .arg(Orbel::Test::historyFuzzDocumentId.toString(QUuid::WithoutBraces),
                                     Orbel::Test::historyFuzzNodeA.toString(QUuid::WithoutBraces));
        // The ids go in for each %1, and all texts are placed by a single arg() call. The history
        // has a group with a rename and a deletion, followed by a state change and an id change
        // outside it.
        QTest::newRow("history") << QStringLiteral("<h><undocommand name=\"g\"><NodeNameOp %1 val=\"x\"/>"
                                                   "<NodeDeleteChildOp %1 childid=\"%2\"/></undocommand>"
                                                   "<NodeStateOp %1 val=\"restoring\"/><NodeIdOp %1 val=\"%3\"/></h>")
                                        .arg(ids, Orbel::Test::historyFuzzNodeC.toString(),
                                             QUuid::createUuid().toString())
                                        .toUtf8();
        QTest::newRow("not xml") << QByteArray("<h><unclosed");
        QTest::newRow("empty") << QByteArray();
    }

    void fuzzEntryReplaysAStoredHistory()
    {
        QFETCH(QByteArray, bytes);
        // Broken and empty input must end with 0 just like a valid history, so the entry point may
        // not let an error escape.
        QCOMPARE(Orbel::Test::readHistoryFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                   std::size_t(bytes.size())),
                 0);
        // The registry made by init() must still be there after the replay, which therefore may
        // not tear down singletons it did not create.
        QVERIFY(DocRegistrySingleton::hasInstance());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocument)

#include "tst_document.moc"
