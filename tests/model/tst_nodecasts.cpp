/*
 * Checks that the node casts agree with Qt's own qobject_cast, both for nodes the document creates
 * from a type code and for free-standing nodes that merely report such a code. Each data row gives
 * a code, the way to make the node and the casts that must succeed; the test then builds the node
 * and compares the casts in const and non-const form. A second test passes null. Singletons are
 * set up before each test function or row and destroyed after it.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::FixedTypeNode;

// The node casts answer from the node itself what qobject_cast answers:
// a node is an idea, a link or drawable by its class, never by the type
// code alone.
class TestNodeCasts : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    void cleanup()
    {
        // Pending deferred deletions run first, so those objects are gone before the singletons
        // are destroyed.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // The same code can have two outcomes: with LinkNodeType the "link" row expects the link and
    // drawable casts to succeed, while "claims link" sets fixed and expects all three to give
    // null.
    void castsAnswerAsQObjectCast_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("drawable");
        QTest::addColumn<bool>("idea");
        QTest::addColumn<bool>("link");
        QTest::newRow("plain") << int(Node::PlainNodeType) << false << false << false << false;
        QTest::newRow("canvas") << int(Node::CanvasNodeType) << false << false << false << false;
        QTest::newRow("text idea") << int(Node::TextIdeaType) << false << true << true << false;
        QTest::newRow("table idea") << int(Node::TableIdeaType) << false << true << true << false;
        QTest::newRow("image idea") << int(Node::ImageIdeaType) << false << true << true << false;
        QTest::newRow("link") << int(Node::LinkNodeType) << false << true << false << true;
        // Nodes that only claim the codes.
        QTest::newRow("claims drawable") << int(Node::DrawableNodeType) << true << false << false << false;
        QTest::newRow("claims idea") << int(Node::IdeaNodeType) << true << false << false << false;
        QTest::newRow("claims text idea") << int(Node::TextIdeaType) << true << false << false << false;
        QTest::newRow("claims link") << int(Node::LinkNodeType) << true << false << false << false;
    }

    void castsAnswerAsQObjectCast()
    {
        QFETCH(int, type);
        QFETCH(bool, fixed);
        QFETCH(bool, drawable);
        QFETCH(bool, idea);
        QFETCH(bool, link);
        DocumentFixture fixture;
        // Owns only the free-standing node; it stays empty when the document creates the node.
        std::unique_ptr<FixedTypeNode> claiming;
        Node* node = nullptr;
        if (fixed) {
            claiming = std::make_unique<FixedTypeNode>(type);
            node = claiming.get();
        } else {
            const QUuid id = QUuid::createUuid();
            Node* parent = fixture.document()->documentNode();
            parent->createChild_p(type, id);
            node = parent->childById(id);
        }
        QVERIFY(node);
        // Makes sure a claiming node really reports the code, as its rows would otherwise pass
        // without testing anything.
        QCOMPARE(node->type(), type);
        const Node* constNode = node;

        // drawableNodeCast has one name for const and non-const nodes, so constNode picks the
        // const form; the idea and link casts use separate names.
        QCOMPARE(drawableNodeCast(node), qobject_cast<DrawableNode*>(node));
        QCOMPARE(drawableNodeCast(constNode), qobject_cast<const DrawableNode*>(constNode));
        QCOMPARE(ideaNodeCast(node), qobject_cast<IdeaNode*>(node));
        QCOMPARE(constIdeaNodeCast(constNode), qobject_cast<const IdeaNode*>(constNode));
        QCOMPARE(linkNodeCast(node), qobject_cast<LinkNode*>(node));
        QCOMPARE(constLinkNodeCast(constNode), qobject_cast<const LinkNode*>(constNode));

        QCOMPARE(drawableNodeCast(node) != nullptr, drawable);
        QCOMPARE(ideaNodeCast(node) != nullptr, idea);
        QCOMPARE(linkNodeCast(node) != nullptr, link);
        // Converted back to Node, the result must be the very same node, not just non-null.
        if (idea)
            QCOMPARE(static_cast<Node*>(ideaNodeCast(node)), node);
        if (link)
            QCOMPARE(static_cast<Node*>(linkNodeCast(node)), node);
    }

    void noNodeCastsToNone()
    {
        // A bare nullptr would not tell the const form from the non-const one, hence the typed
        // nulls.
        QVERIFY(!drawableNodeCast(static_cast<Node*>(nullptr)));
        QVERIFY(!drawableNodeCast(static_cast<const Node*>(nullptr)));
        QVERIFY(!ideaNodeCast(nullptr));
        QVERIFY(!constIdeaNodeCast(nullptr));
        QVERIFY(!linkNodeCast(nullptr));
        QVERIFY(!constLinkNodeCast(nullptr));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNodeCasts)
#include "tst_nodecasts.moc"
