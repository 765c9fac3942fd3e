/*
 * Runs the undoable node operations against small documents and checks what they leave behind.
 * Operations are pushed through a node onto the document's undo stack, or redone and undone by
 * hand where no stack is wanted; the tests then compare titles, ids, child lists, signals, and the
 * document's version and date after each step. Another group writes operations as XML, reads them
 * into blank ones made by the registry, and compares the two texts. The registry's lookups by id
 * and by lower-case name are tested on their own. Singletons are created and destroyed around each
 * test, and nodes taken out of the tree live on until the deferred deletes are flushed, which
 * several tests rely on.
 */
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeblocksignalsop.h"
#include "model/ops/nodeconnecttoop.h"
#include "model/ops/nodecreatechildop.h"
#include "model/ops/nodedeletechildop.h"
#include "model/ops/nodedisconnectfromop.h"
#include "model/ops/nodeidop.h"
#include "model/ops/nodenameop.h"
#include "model/ops/nodenopop.h"
#include "model/ops/nodeorphanchildop.h"
#include "model/ops/nodesetallcoordsop.h"
#include "model/ops/nodestateop.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QTest>

using namespace Orbel::Document;
using Orbel::Test::addChild;
using Orbel::Test::CountingOp;
using Orbel::Test::DocumentFixture;
using Orbel::Util::VersionId;

namespace {

// Gives the bare element, without an XML declaration, so the text can be handed straight to
// readXml or compared with another operation's. Two operations with equal text count as equal in
// these tests, which spares a comparison of fields for each class.
QString xmlOf(const DocumentOp& op)
{
    QString text;
    QXmlStreamWriter writer(&text);
    op.writeXml(&writer);
    return text;
}

// One operation of each class, made for node (child: a child of node).
std::unique_ptr<DocumentOp> makeOp(const QString& name, Node* node, Node* child)
{
    // The second id belongs to no node. That is enough here, because the operations from makeOp
    // are written and read but not run.
    QMap<QUuid, QPointF> positions;
    positions.insert(child->id(), QPointF(1234.5678, -0.1));
    positions.insert(QUuid::createUuid(), QPointF(3, 4));
    // The leading 2 and 1 are what Qt's SIGNAL() and SLOT() macros put in front of a signature.
    // Written by hand, the strings must carry them too.
    const QString signal = QStringLiteral("2nodeChanged(int)");
    const QString slot = QStringLiteral("1handleParentNodeChanged(int)");
    if (name == QLatin1String("NodeNopOp"))
        return std::make_unique<NodeNopOp>(node);
    if (name == QLatin1String("NodeIdOp"))
        return std::make_unique<NodeIdOp>(node, QUuid::createUuid());
    if (name == QLatin1String("NodeNameOp"))
        return std::make_unique<NodeNameOp>(node, QStringLiteral("a \"quoted\" <title> & more"));
    if (name == QLatin1String("NodeStateOp"))
        return std::make_unique<NodeStateOp>(node, Node::Restoring);
    if (name == QLatin1String("NodeBlockSignalsOp"))
        return std::make_unique<NodeBlockSignalsOp>(node, true, 0x140);
    if (name == QLatin1String("NodeCreateChildOp"))
        return std::make_unique<NodeCreateChildOp>(node, Node::RootNodeType, child->id());
    if (name == QLatin1String("NodeDeleteChildOp"))
        return std::make_unique<NodeDeleteChildOp>(node, child->id());
    if (name == QLatin1String("NodeOrphanChildOp"))
        return std::make_unique<NodeOrphanChildOp>(node, child->id());
    if (name == QLatin1String("NodeSetAllCoordsOp"))
        return std::make_unique<NodeSetAllCoordsOp>(node, 3, positions, QRectF(-1.5, 2, 1e-7, 640));
    if (name == QLatin1String("NodeConnectToOp"))
        return std::make_unique<NodeConnectToOp>(node, node->id(), signal, child->id(), slot);
    if (name == QLatin1String("NodeDisconnectFromOp"))
        return std::make_unique<NodeDisconnectFromOp>(node, node->id(), signal, child->id(), slot);
    // A name without a branch gives null. The XML round trip checks for that, but
    // writtenHistoryIsWellFormed dereferences the result directly, so each name in
    // nodeOperationNames needs a branch above.
    return nullptr;
}

// Drives the XML round trip, the written history and the registry check together. A name added
// here needs a branch in makeOp and a class registered under the same name in lower case; the
// count expected from the Python script follows the list's size by itself.
const QStringList nodeOperationNames = {
    "NodeNopOp", "NodeIdOp", "NodeNameOp", "NodeStateOp", "NodeBlockSignalsOp", "NodeCreateChildOp",
    "NodeDeleteChildOp", "NodeOrphanChildOp", "NodeSetAllCoordsOp", "NodeConnectToOp", "NodeDisconnectFromOp",
};

} // namespace

// Each test builds its own DocumentFixture, and addChild puts nothing on that fixture's stack.
// Stack counts and undo steps in the tests therefore start with the first operation a test makes
// itself.
class TestOperations : public QObject
{
    Q_OBJECT

private slots:
    // CountingOp keeps its counts in static members that outlast a test, so they are reset here;
    // otherwise a check such as redone being 1 would depend on which tests ran before.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        CountingOp::resetCounts();
    }
    // The order matters: nodes waiting for deletion go first, while the singletons still exist,
    // and the singletons after them.
    void cleanup()
    {
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // The kind picks the version part to raise, and the parts behind it fall to zero: 1.4.7
    // becomes 2.0.0 for major and 1.5.0 for minor. A missing third part counts as zero, so a patch
    // on 3.2 gives 3.2.1. Kind 0 leaves the version alone.
    void redoRaisesVersionByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("raised");
        QTest::newRow("major") << 0x1000 << "1.4.7" << "2.0.0";
        QTest::newRow("minor") << 0x2000 << "1.4.7" << "1.5.0";
        QTest::newRow("patch") << 0x4000 << "1.4.7" << "1.4.8";
        QTest::newRow("none") << 0 << "1.4.7" << "1.4.7";
        QTest::newRow("major from zero") << 0x1000 << "0.0.0" << "1.0.0";
        QTest::newRow("patch from a two-part version") << 0x4000 << "3.2" << "3.2.1";
    }

    // Pushing runs the operation once and stamps the document with a raised version and the
    // current time. Undo must bring back both old values exactly, not merely lower the version,
    // since 1.4.7 cannot be worked out from 2.0.0.
    void redoRaisesVersionByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, raised);
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        const QDateTime earlier(QDate(2020, 5, 17), QTime(9, 30));
        doc->setVersion(VersionId(start));
        doc->setModificationDateTime(earlier);
        // Taken before the push, so the stamped time can be equal or later but not earlier. The
        // old date lies years back, which keeps an unstamped document from passing.
        const QDateTime beforePush = QDateTime::currentDateTime();

        node->pushOp(new CountingOp(node, kind), true);

        QCOMPARE(CountingOp::redone, 1);
        QCOMPARE(doc->version(), VersionId(raised));
        QVERIFY(doc->modificationDateTime() >= beforePush);

        fixture.stack()->undo();
        QCOMPARE(CountingOp::undone, 1);
        QCOMPARE(doc->version(), VersionId(start));
        QCOMPARE(doc->modificationDateTime(), earlier);

        // A redo after the undo starts again from the restored version.
        fixture.stack()->redo();
        QCOMPARE(doc->version(), VersionId(raised));
    }

    // An operation whose effect is already in place is pushed with true as its last argument. The
    // push skips redo, so redone stays 0, yet the version still goes from 1.4.7 to 1.4.8 and the
    // document becomes dirty. Undo runs as usual, and the redo after it must do the work for real,
    // which brings redone to 1.
    void alreadyAppliedPushOnlyStampsTheDocument()
    {
        DocumentFixture fixture;
        DocumentObj* doc = fixture.document();
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        doc->setVersion(VersionId("1.4.7"));
        doc->setClean();
        // Attached after setClean, so it sees just two changes: dirty on the push, and clean again
        // on the undo.
        QSignalSpy dirty(doc, &DocumentObj::dirtyChanged);

        node->pushOp(new CountingOp(node, 0x4000, true), true);

        QCOMPARE(CountingOp::redone, 0);
        QCOMPARE(doc->version(), VersionId("1.4.8"));
        QVERIFY(doc->isDirty());
        fixture.stack()->undo();
        QCOMPARE(CountingOp::undone, 1);
        QVERIFY(!doc->isDirty());
        QCOMPARE(dirty.count(), 2);
        QCOMPARE(dirty.at(1).at(0).toBool(), false);
        fixture.stack()->redo();
        QCOMPARE(CountingOp::redone, 1);
    }

    // Runs the operation by hand on a node that has no document or stack. The title goes old, new,
    // old, new, and after the last redo the node also reports the old one as its previous title.
    void valueOperationSwaps()
    {
        Node node;
        node.setTitle_p(QStringLiteral("old"));
        NodeNameOp op(&node, QStringLiteral("new"));

        op.redo();
        QCOMPARE(node.title(), QStringLiteral("new"));
        op.undo();
        QCOMPARE(node.title(), QStringLiteral("old"));
        op.redo();
        QCOMPARE(node.title(), QStringLiteral("new"));
        QCOMPARE(node.previousTitle(), QStringLiteral("old"));
    }

    // Deleting a node with two children must be one step that undo can reverse completely: ids,
    // titles, states, child order and the earlier rename all come back, though the nodes
    // themselves are new objects. It is undone twice, first with the deleted nodes still in memory
    // and then after they are gone.
    void undoingADeletionRestoresTheSubtree()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        Node* parent = addChild(root, QStringLiteral("parent"));
        Node* first = addChild(parent, QStringLiteral("first"));
        Node* second = addChild(parent, QStringLiteral("second"), Node::Restoring);
        const QUuid parentId = parent->id();
        const QUuid firstId = first->id();
        const QUuid secondId = second->id();
        // An operation further down the stack must find the re-created node.
        first->setTitle(QStringLiteral("first renamed"));
        Orbel::Test::SignalLog log;
        // Watching starts after the tree is built and the rename is done, so the log holds the
        // deletion's signals alone.
        log.watch(root, QStringLiteral("root"));

        root->deleteChild(parent);

        QCOMPARE(log.entries, (QStringList{ "root nodeChanged 0x4", "root childDeleted", "root nodeChanged 0x4" }));
        QVERIFY(!root->findDescendantById(parentId));
        QVERIFY(!root->findDescendantById(firstId));
        // The command just run sits one below the stack's index. The pointer stays good through
        // the undos and redos below because nothing new is pushed; a push after an undo would
        // destroy the commands waiting to be redone.
        auto* deletion = static_cast<NodeDeleteChildOp*>(fixture.stack()->command(fixture.stack()->index() - 1));
        // Four recorded operations for each deleted node: parent, first and second make 12. The
        // two-node subtree in recordedOperationsSurviveTheXml gives 8 by the same count.
        QCOMPARE(deletion->operations().size(), 12);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("delete node"));
        log.entries.clear();

        // Undone at once: the zombies are still around.
        fixture.stack()->undo();

        QCOMPARE(log.entries, (QStringList{
                                  "root childReady", "root childRegistered", "root nodeChanged 0x2",
                                  "root nodeChanged 0x840", "root nodeChanged 0x840", // parent's state, title
                                  "root nodeChanged 0x2", "root nodeChanged 0x840", "root nodeChanged 0x840",
                                  "root nodeChanged 0x2", // second stays restoring: nothing more
                              }));
        Node* restored = root->childById(parentId);
        QVERIFY(restored);
        // The deleted node still occupies its memory until the deferred deletes run, so a
        // different address proves that undo made a new node and did not bring the old one back.
        QVERIFY(restored != parent);
        QCOMPARE(restored->title(), QStringLiteral("parent"));
        QCOMPARE(restored->state(), int(Node::Active));
        const QList<Node*> children = restored->childNodes();
        QCOMPARE(children.size(), 2);
        QCOMPARE(children.at(0)->id(), firstId);
        QCOMPARE(children.at(0)->title(), QStringLiteral("first renamed"));
        QCOMPARE(children.at(0)->state(), int(Node::Active));
        QCOMPARE(children.at(1)->id(), secondId);
        QCOMPARE(children.at(1)->title(), QStringLiteral("second"));
        QCOMPARE(children.at(1)->state(), int(Node::Restoring));

        // This undoes the rename, which was recorded on the node that has since been deleted. It
        // has to reach the re-created one, and children still points at those nodes because this
        // step makes no new ones.
        fixture.stack()->undo();
        QCOMPARE(children.at(0)->title(), QStringLiteral("first"));

        // The first redo repeats the rename, the second the deletion.
        fixture.stack()->redo();
        fixture.stack()->redo();
        QVERIFY(!root->findDescendantById(parentId));
        // A second run of the deletion records the subtree afresh in place of the first recording.
        // If it added to the old list, there would be 24.
        QCOMPARE(deletion->operations().size(), 12);
        // With the old nodes really destroyed, the undo has nothing to lean on but the recorded
        // operations.
        Orbel::Test::flushDeferredDeletes();
        fixture.stack()->undo();
        QCOMPARE(root->findDescendantById(firstId)->title(), QStringLiteral("first renamed"));
    }

    // Here the child is itself of the root node type. createChild_p leaves no trace on the stack,
    // so the count of 1 is the deletion by itself, and a single undo has to restore the child with
    // its id and type.
    void rootChildIsDeletedInANamedStep()
    {
        DocumentFixture fixture;
        const QUuid id = QUuid::createUuid();
        fixture.root()->createChild_p(Node::RootNodeType, id);
        Node* inner = fixture.root()->childById(id);
        QVERIFY(inner);

        fixture.root()->deleteChild(inner);

        QVERIFY(!fixture.root()->childById(id));
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("delete root node"));
        fixture.stack()->undo();
        QVERIFY(fixture.root()->childById(id));
        QCOMPARE(fixture.root()->childById(id)->type(), int(Node::RootNodeType));
    }

    // Creating and naming are two steps, hence two undos. The child leaves the root's list at
    // once, but the object lives until the flush, when the QPointer turns null. The naming can
    // then only succeed on redo by finding the new node through its id.
    void recreatedChildIsFoundByLaterOperations()
    {
        DocumentFixture fixture;
        RootNode* root = fixture.root();
        const QUuid id = QUuid::createUuid();
        root->createChild(Node::PlainNodeType, id);
        QPointer<Node> child = root->childById(id);
        child->setTitle(QStringLiteral("named"));

        fixture.stack()->undo();
        fixture.stack()->undo();
        QVERIFY(!root->childById(id));
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(!child);

        // Redoing the creation alone gives a node with the same id and an empty title; the title
        // belongs to the next step.
        fixture.stack()->redo();
        QVERIFY(root->childById(id));
        QVERIFY(root->childById(id)->title().isEmpty());
        fixture.stack()->redo();
        QCOMPARE(root->childById(id)->title(), QStringLiteral("named"));
    }

    void idChangeIsUndoable()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        Node* named = addChild(node, QStringLiteral("below"));
        named->setTitle(QStringLiteral("renamed below"));
        const QUuid before = node->id();
        const QUuid after = QUuid::createUuid();

        // The same node must be found under its new id straight away, so the lookup in the parent
        // has to follow the change, on undo and redo as well.
        node->setId(after);
        QCOMPARE(node->id(), after);
        QCOMPARE(fixture.root()->childById(after), node);

        fixture.stack()->undo();
        QCOMPARE(node->id(), before);
        QCOMPARE(fixture.root()->childById(before), node);
        fixture.stack()->redo();
        QCOMPARE(node->id(), after);
        // The first undo restores the node's id, the second reverses the rename made one level
        // below it before the id changed.
        fixture.stack()->undo();
        fixture.stack()->undo();
        QCOMPARE(named->title(), QStringLiteral("below"));
    }

    void everyOperationSurvivesItsXml_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : nodeOperationNames)
            QTest::newRow(qPrintable(name)) << name;
    }

    // Writes an operation, reads the text into a blank one of the same class, and writes that
    // again. The two texts must match, and the ids, type and version must have survived.
    void everyOperationSurvivesItsXml()
    {
        QFETCH(QString, name);
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        Node* child = addChild(node, QStringLiteral("child"));
        // Set before the operation is made, since it carries the document's version along; 4.5.6
        // is expected back from the blank one at the end.
        fixture.document()->setVersion(VersionId("4.5.6"));
        fixture.document()->setModificationDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
        const std::unique_ptr<DocumentOp> op = makeOp(name, node, child);
        QVERIFY(op);
        const QString written = xmlOf(*op);

        // The registry knows names in lower case only, so the class name is lowered first. The
        // operation it makes is empty, and whatever is found in it later came from the XML.
        const std::unique_ptr<DocumentOp> blank = createOpByName(name.toLower());
        QVERIFY(blank);
        QVERIFY(blank->readXml(written));

        QCOMPARE(xmlOf(*blank), written);
        QCOMPARE(blank->typeId(), op->typeId());
        QCOMPARE(blank->documentId(), fixture.document()->uuid());
        QCOMPARE(static_cast<NodeOp*>(blank.get())->nodeId(), node->id());
        QCOMPARE(blank->versionId(), VersionId("4.5.6"));
    }

    void recordedOperationsSurviveTheXml()
    {
        DocumentFixture fixture;
        Node* parent = addChild(fixture.root(), QStringLiteral("parent"));
        addChild(parent, QStringLiteral("child"));
        // Run without the stack, so the test owns both operations and can undo the one that was
        // read instead of the one that did the deleting.
        NodeDeleteChildOp deletion(fixture.root(), parent->id());
        deletion.redo();
        QCOMPARE(deletion.operations().size(), 8);

        NodeDeleteChildOp read;
        QVERIFY(read.readXml(xmlOf(deletion)));

        QCOMPARE(read.operations().size(), 8);
        QCOMPARE(xmlOf(read), xmlOf(deletion));
        // Read back, the recorded operations re-create the subtree.
        read.undo();
        // parent is out of the tree but not yet destroyed, as no deferred deletes have been
        // flushed. A flush before this line would leave the pointer dangling.
        Node* restored = fixture.root()->childById(parent->id());
        QVERIFY(restored);
        QCOMPARE(restored->childNodes().size(), 1);
        QCOMPARE(restored->childNodes().at(0)->title(), QStringLiteral("child"));
    }

    // Orphaning takes the child off its parent's list, but the child goes on naming that parent.
    // Undo does not list it again. The node lasts as long as the operation: clearing the stack
    // destroys the operation, and the orphan follows with the next flush.
    void orphanIsDeletedWithItsOperation()
    {
        DocumentFixture fixture;
        Node* parent = addChild(fixture.root(), QStringLiteral("parent"));
        QPointer<Node> child = addChild(parent, QStringLiteral("child"));

        parent->pushOp(new NodeOrphanChildOp(parent, child->id()), true);
        QVERIFY(!parent->childById(child->id()));
        QVERIFY(parent->childNodes().isEmpty());
        QCOMPARE(child->parentNode(), parent);
        fixture.stack()->undo();
        QCOMPARE(child->parentNode(), parent);
        QVERIFY(parent->childNodes().isEmpty());

        fixture.stack()->clear();
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(!child);
    }

    // Reads hand-written attributes with gaps and odd entries. The word without commas adds no
    // position, and the last two entries name the same id and point, so two positions remain. A
    // missing layer reads as -1, and a rect of three numbers as a null rect.
    void coordinatesAndRectAreRead()
    {
        const QUuid first = QUuid::createUuid();
        const QUuid second = QUuid::createUuid();
        const QString text = QStringLiteral("<NodeSetAllCoordsOp docid=\"%1\" nodeid=\"%2\" "
                                            "coords=\"%3,1.5,2;broken;%4,1234.5678,-3,9;%5,1234.5678,-3\" "
                                            "rect=\"1,2,3\"/>")
                                 .arg(Orbel::UIUtil::toString(QUuid::createUuid()), Orbel::UIUtil::toString(QUuid::createUuid()),
                                      Orbel::UIUtil::uuidToString(first), Orbel::UIUtil::toString(second),
                                      Orbel::UIUtil::toString(second));
        NodeSetAllCoordsOp op;

        QVERIFY(op.readXml(text));

        QCOMPARE(op.layer(), -1);
        QCOMPARE(op.positions().size(), 2);
        QCOMPARE(op.positions().value(first), QPointF(1.5, 2));
        QCOMPARE(op.positions().value(second), QPointF(1234.5678, -3));
        QVERIFY(op.rect().isNull());
        QVERIFY(xmlOf(op).contains(QStringLiteral(",1234.5678,-3")));
    }

    // A state name the operation does not know is no reason for the read to fail: it becomes state
    // 5, whose own name is "unknown", and that value reaches the node.
    void unknownStateTextReadsAsFive()
    {
        Node node;
        const QString text = QStringLiteral("<NodeStateOp docid=\"\" nodeid=\"%1\" val=\"sleeping\"/>")
                                 .arg(Orbel::UIUtil::toString(node.id()));
        NodeStateOp op;
        QVERIFY(op.readXml(text));
        QCOMPARE(NodeStateOp::stateName(5), QStringLiteral("unknown"));

        // Without a document the operation finds no node: apply it directly.
        op.redoOnNode(&node);
        QCOMPARE(node.state(), 5);
    }

    // The docid may come from an element further down, but the nodeid must stand on the outer one.
    // The wrapper that has its own nodeid therefore reads, while the wrapper whose nodeid is only
    // on the inner element fails.
    void missingAttributesFailTheRead_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("read");
        const QString ids = QStringLiteral("docid=\"{00000000-0000-0000-0000-000000000001}\" "
                                           "nodeid=\"00000000-0000-0000-0000-000000000002\"");
        QTest::newRow("complete") << "<NodeNameOp " + ids + " val=\"t\"/>" << true;
        QTest::newRow("no val") << "<NodeNameOp " + ids + "/>" << false;
        QTest::newRow("no nodeid") << "<NodeNameOp docid=\"{00000000-0000-0000-0000-000000000001}\" val=\"t\"/>"
                                   << false;
        QTest::newRow("docid only below, outer complete")
            << "<wrapper nodeid=\"00000000-0000-0000-0000-000000000002\" val=\"t\"><x/><inner " + ids
                   + " val=\"inner\"/></wrapper>"
            << true;
        QTest::newRow("docid only below, outer lacks nodeid") << "<wrapper><inner " + ids + " val=\"t\"/></wrapper>"
                                                              << false;
        QTest::newRow("no docid anywhere") << "<wrapper nodeid=\"x\" val=\"t\"><inner/></wrapper>" << false;
    }

    void missingAttributesFailTheRead()
    {
        QFETCH(QString, xml);
        QFETCH(bool, read);
        NodeNameOp op;
        QCOMPARE(op.readXml(xml), read);
        // The docid is kept even when the read fails for want of another attribute, as in the rows
        // without val or nodeid. The row with no docid anywhere is left out by this condition.
        if (xml.contains(QStringLiteral("{00000000-0000-0000-0000-000000000001}")))
            QCOMPARE(op.documentId(), QUuid(QStringLiteral("{00000000-0000-0000-0000-000000000001}")));
    }

    // Two markers in a row on a node become one step, and so do two coordinate operations on the
    // same node, even with different rects: the count goes 1, then 2. The same kind on another
    // node starts a new step, 3. The title makes 4, and the marker after it is 5, as its neighbour
    // is now of another kind.
    void consecutiveMarkersAndCoordinatesMerge()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        Node* other = addChild(fixture.root(), QStringLiteral("other"));
        DocumentUndoStack* stack = fixture.stack();

        node->pushOp(new NodeNopOp(node), true);
        node->pushOp(new NodeNopOp(node), true);
        QCOMPARE(stack->count(), 1);
        node->pushOp(new NodeSetAllCoordsOp(node, 0, {}, QRectF()), true);
        node->pushOp(new NodeSetAllCoordsOp(node, 0, {}, QRectF(0, 0, 5, 5)), true);
        QCOMPARE(stack->count(), 2);
        other->pushOp(new NodeSetAllCoordsOp(other, 0, {}, QRectF()), true);
        QCOMPARE(stack->count(), 3);
        node->setTitle(QStringLiteral("t"));
        node->pushOp(new NodeNopOp(node), true);
        QCOMPARE(stack->count(), 5);
    }

    // A null name tells the test to look up by id, and -1 merely fills the id column in the rows
    // that go by name. The name has to be null and not just empty, since the test asks isNull.
    void registryFindsLowerCaseNamesAndIds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("found");
        QTest::newRow("lower-case name") << "nodenameop" << -1 << true;
        QTest::newRow("mixed-case name") << "NodeNameOp" << -1 << false;
        QTest::newRow("id 0") << QString() << 0 << true;
        QTest::newRow("id 11") << QString() << 11 << false;
        QTest::newRow("unknown name") << "nosuchop" << -1 << false;
    }

    void registryFindsLowerCaseNamesAndIds()
    {
        QFETCH(QString, name);
        QFETCH(int, id);
        QFETCH(bool, found);
        const std::unique_ptr<DocumentOp> op = name.isNull() ? createOpById(id) : createOpByName(name);
        QCOMPARE(bool(op), found);
        if (op) {
            auto* nodeOp = dynamic_cast<NodeOp*>(op.get());
            QVERIFY(nodeOp);
            QVERIFY(nodeOp->nodeId().isNull());
            QVERIFY(op->documentId().isNull());
        }
    }

    // Tries the ids below 1024 and skips the gaps, so a class registered with a higher id would go
    // unchecked. Each operation found must report the id it was made from and be found again under
    // its lower-case name. Classes beyond those in nodeOperationNames are welcome.
    void everyRegisteredClassIsMadeByIdAndName()
    {
        QStringList names;
        for (int id = 0; id < 1024; ++id) {
            const std::unique_ptr<DocumentOp> byId = createOpById(id);
            if (!byId)
                continue;
            QCOMPARE(byId->typeId(), id);
            QCOMPARE(byId->id(), id);
            const std::unique_ptr<DocumentOp> byName = createOpByName(byId->elementName().toLower());
            QVERIFY(byName);
            QCOMPARE(byName->typeId(), id);
            QCOMPARE(byName->elementName(), byId->elementName());
            names << byId->elementName();
        }
        for (const QString& name : nodeOperationNames)
            QVERIFY2(names.contains(name), qPrintable(name));
        QCOMPARE(createOpById(0)->text(), QStringLiteral("nop"));
        QCOMPARE(createOpById(3)->text(), QStringLiteral("change state"));
        QVERIFY(createOpById(5)->text().isEmpty());
        QVERIFY(createOpById(10)->text().isEmpty());
    }

    // Registering a taken id and name still returns true, with one warning for each. The expected
    // messages have to be announced before the call, and QTest fails the test if either does not
    // come. The creator makes the same class as before, so id 0 gives a NodeNopOp whichever of the
    // two is used.
    void secondRegistrationWarnsTwice()
    {
        QTest::ignoreMessage(QtWarningMsg, "registerOpCreator already have operation for id 0");
        QTest::ignoreMessage(QtWarningMsg, "registerOpCreator already have operation for name nodenopop");

        QVERIFY(registerOpCreator(QStringLiteral("NodeNopOp"), 0,
                                  [] { return std::unique_ptr<DocumentOp>(new NodeNopOp()); }));

        const std::unique_ptr<DocumentOp> op = createOpById(0);
        QVERIFY(dynamic_cast<NodeNopOp*>(op.get()));
    }

    // Follows four notifications through connect, disconnect and two undos. 0x40 arrives over the
    // new connection, 0x80 is lost after the disconnect, 0x100 arrives because the first undo
    // connects again, and 0x200 is lost because the second undo takes the connection away.
    void programConnectionsAreRecordedAndUndone()
    {
        // Must come before createChild_p is asked for this type code; the static_cast below relies
        // on the child really being a ProbeNode.
        Orbel::Test::ProbeNode::registerClass();
        DocumentFixture fixture;
        Node* parent = addChild(fixture.root(), QStringLiteral("parent"));
        const QUuid probeId = QUuid::createUuid();
        parent->createChild_p(Orbel::Test::ProbeNode::TypeCode, probeId);
        auto* probe = static_cast<Orbel::Test::ProbeNode*>(parent->childById(probeId));
        QVERIFY(probe);

        probe->connectTo(parent, SIGNAL(nodeChanged(int)), probe, SLOT(handleParentNodeChanged(int)));
        parent->notifyNodeChanged(0x40);
        QCOMPARE(probe->parentChanges, QList<int>{ 0x40 });
        // The relays to the parents are calls that keep no record: the new
        // connection alone.
        QCOMPARE(parent->connectionRecords().size(), 1);

        probe->disconnectFrom(parent, SIGNAL(nodeChanged(int)), probe, SLOT(handleParentNodeChanged(int)));
        parent->notifyNodeChanged(0x80);
        QCOMPARE(probe->parentChanges, QList<int>{ 0x40 });

        fixture.stack()->undo();
        parent->notifyNodeChanged(0x100);
        QCOMPARE(probe->parentChanges, (QList<int>{ 0x40, 0x100 }));
        QCOMPARE(probe->connectionRecords().size(), 1);
        fixture.stack()->undo();
        parent->notifyNodeChanged(0x200);
        QCOMPARE(probe->parentChanges, (QList<int>{ 0x40, 0x100 }));
    }

    // The history names a connection that would delete the victim once the node is destroyed, and
    // a disconnection that would cut the node's changes off from its parent. Both entries stay on
    // the stack, giving a count of 2, but each is refused with a warning and leaves the wiring as
    // it was.
    void storedHistoryCannotWireOtherSlots()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        QPointer<Node> victim = addChild(fixture.root(), QStringLiteral("victim"));
        const QString history = QStringLiteral(
                                    "<history><NodeConnectToOp docid=\"%1\" nodeid=\"%2\" source=\"%2\" "
                                    "signal=\"2destroyed()\" target=\"%3\" slot=\"1deleteLater()\"/>"
                                    "<NodeDisconnectFromOp docid=\"%1\" nodeid=\"%2\" source=\"%2\" "
                                    "signal=\"2nodeChanged(int)\" target=\"%4\" slot=\"1handleNodeChanged(int)\"/>"
                                    "</history>")
                                    .arg(Orbel::UIUtil::toString(fixture.document()->uuid()), Orbel::UIUtil::toString(node->id()),
                                         Orbel::UIUtil::toString(victim->id()), Orbel::UIUtil::toString(fixture.root()->id()));
        QDomDocument dom;
        QVERIFY(dom.setContent(history));
        QSignalSpy rootChanges(fixture.root(), &Node::nodeChanged);
        QTest::ignoreMessage(QtWarningMsg, "NodeConnectToOp: refused to connect 2destroyed() to 1deleteLater()");
        QTest::ignoreMessage(
            QtWarningMsg,
            "NodeDisconnectFromOp: refused to disconnect 2nodeChanged(int) from 1handleNodeChanged(int)");

        fixture.stack()->readHistory(dom.documentElement());

        QCOMPARE(fixture.stack()->count(), 2);
        QVERIFY(node->connectionRecords().isEmpty());
        // The node's changes still reach its parent.
        node->notifyNodeChanged(0x40);
        QCOMPARE(rootChanges.count(), 1);
        // Destroying the node takes nothing else with it.
        fixture.root()->deleteChild_p(node);
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(victim);
    }

    // Writes one operation of each listed class into a file and lets two programs outside Qt judge
    // it: xmllint for well-formed XML, Python for the form of the attributes.
    void writtenHistoryIsWellFormed()
    {
        DocumentFixture fixture;
        Node* node = addChild(fixture.root(), QStringLiteral("node"));
        Node* child = addChild(node, QStringLiteral("child"));
        QTemporaryDir folder;
        // The block closes the file before the other programs open it, so that nothing is left in
        // a write buffer.
        const QString path = folder.filePath(QStringLiteral("history.xml"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QXmlStreamWriter writer(&file);
            writer.writeStartDocument();
            writer.writeStartElement(QStringLiteral("history"));
            for (const QString& name : nodeOperationNames)
                makeOp(name, node, child)->writeXml(&writer);
            writer.writeEndElement();
            writer.writeEndDocument();
        }
        const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (xmllint.isEmpty() || python.isEmpty())
            QSKIP("xmllint or python3 is not installed");

        QProcess lint;
        lint.start(xmllint, { QStringLiteral("--noout"), path });
        QVERIFY(lint.waitForFinished());
        QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());

        // Each operation must have ids without braces that parse as UUIDs, an ISO date and a
        // version of three parts. A failed assertion ends Python with a nonzero exit code and its
        // message on standard error. The printed count shows that no operation was lost.
        const QString script = QStringLiteral(
            "import sys, uuid, datetime, xml.etree.ElementTree as ET\n"
            "count = 0\n"
            "for op in ET.parse(sys.argv[1]).getroot():\n"
            "    assert '{' not in op.get('docid') and '{' not in op.get('nodeid')\n"
            "    uuid.UUID(op.get('docid')); uuid.UUID(op.get('nodeid'))\n"
            "    datetime.datetime.fromisoformat(op.get('docdatetime'))\n"
            "    assert len(op.get('docversion').split('.')) == 3\n"
            "    count += 1\n"
            "print(count)\n");
        QProcess check;
        check.start(python, { QStringLiteral("-c"), script, path });
        QVERIFY(check.waitForFinished());
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray::number(nodeOperationNames.size()));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestOperations)

#include "tst_operations.moc"
