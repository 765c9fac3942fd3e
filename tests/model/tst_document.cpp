#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodedeletechildop.h"
#include "model/ops/nodenameop.h"
#include "tests/model/helper_historyfuzz.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::DocLib::DocRegistrySingleton;
using Orbel::Test::addChild;
using Orbel::Test::DocumentFixture;
using Orbel::Util::VersionId;

namespace {

// A document that notes how its node tree was asked to be repaired.
class RepairRecorder : public DocumentObj
{
public:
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

        a.reset();
        auto c = std::make_unique<DocumentObj>();

        QCOMPARE(c->registryIndex(), 0);
        QCOMPARE(b->registryIndex(), 1);
        QCOMPARE(registered.count(), 3);
        QCOMPARE(registered.at(2).at(0).toUuid(), c->uuid());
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
        doc.setVersion(VersionId("5.0.0"));
        QCOMPARE(versions.count(), 1);
        QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("5.0.0"));
        QCOMPARE(dirty.count(), 1);
        QCOMPARE(dirty.at(0).at(0).toBool(), true);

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
            const Orbel::OrbelUtil::OperationHandle operation = parent->startOperation(QStringLiteral("rename"));
            child->setTitle(QStringLiteral("renamed"));
        }
        fixture.root()->deleteChild(parent);
        const QUuid newId = QUuid::createUuid();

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
        const VersionId version = doc->version();
        stack->undo();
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
            connect(node, &Node::getMyValuesFromClients, this, [&asked, node] { asked << node->title(); });
        }

        fixture.document()->setSafe();

        QCOMPARE(asked, (QStringList{ "root", "parent", "child" }));
    }

    void operationManagerStepsAreFollowedByAForcedRepair()
    {
        RepairRecorder doc;
        doc.undoStack()->afterUndoRedo();
        QCOMPARE(doc.repairs, QList<bool>{ true });
    }

    void fuzzEntryReplaysAStoredHistory_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString ids = QStringLiteral("docid=\"%1\" nodeid=\"%2\"")
                                .arg(Orbel::Test::historyFuzzDocumentId.toString(QUuid::WithoutBraces),
                                     Orbel::Test::historyFuzzNodeA.toString(QUuid::WithoutBraces));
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
        QCOMPARE(Orbel::Test::readHistoryFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                   std::size_t(bytes.size())),
                 0);
        QVERIFY(DocRegistrySingleton::hasInstance());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestDocument)

#include "tst_document.moc"
