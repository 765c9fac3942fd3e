/*
 * Checks how ideas are turned into creation operations, restored by undo, copied between
 * documents, created and looked up. Before each test a new document is built on new singletons and
 * its layered node kept as the parent for the test's ideas; afterwards both are torn down, so no
 * test sees another's nodes or undo steps. The per-layer tests set the number of layers before
 * adding an idea, then walk the layers by zero-based index. The copy test needs a second document
 * as its source.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeop.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QPointF>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The operation ids of the values an idea keeps per layer, in the order a
// re-created idea gets them on each layer.
const QList<int> perLayerOps{
    216, // central
    221, // orientation
    217, // subtree layout
    225, // show title in text view
    209, // position
    229, // z
    232, // circle centre
    220, // required word count
};
constexpr int levelOp = 222;
constexpr int priorityOp = 218;
constexpr int dateModifiedOp = 79;

// Lets QCOMPARE compare and print both coordinates as one QPointF, whose equality tolerates tiny
// rounding differences.
QPointF asPoint(const Vec2D& vector)
{
    return QPointF(vector.x, vector.y);
}

// Distinct values on each layer of the idea.
void giveLayerValues(IdeaNode* idea)
{
    for (int layer = 0; layer < idea->layerCount(); ++layer) {
        idea->moveTo(layer, Vec2D(10 + layer, 20 + layer), false, false, false);
        idea->setZ(layer, 2 + layer);
        idea->setSubtreeLayout(layer, 1 + layer, false);
        idea->setRequiredWordCount(layer, 50 + layer);
        // A flag has only two values, so it alternates: false on layer 0, true on layer 1, false
        // on layer 2. The numeric values differ on every layer, for example z 2, 3 and 4.
        idea->setShowTitleInTextView(layer, layer % 2 == 1);
        idea->setCircleCentre(layer, Vec2D(layer, -layer));
    }
}

} // namespace

class TestIdeaReplication : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Points into the fixture's document and is not owned here; init() sets it again for each
    // test, since the former document is gone by then.
    LayeredNode* m_layers = nullptr;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        // The singletons come before the document and outlive it; cleanup() runs in the reverse
        // order.
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        // A failure here makes Qt Test skip the test function, so the tests use m_layers without
        // checking it again.
        QVERIFY(m_layers);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Every layer gets its group of eight values; level and priority are
    // left to the renumbering of the tree, and the modified date comes last
    // so that the replay cannot stamp over it.
    void creationOperationsOfAThreeLayerIdea()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Image);
        QList<NodeOp*> ops;
        idea->appendCreationOps(ops);

        // Keeps the matching ids in the order they were appended, so the comparison below covers
        // order as well as number: three layers times eight ids, 24 in all, grouped by layer and
        // not by kind of value.
        QList<int> perLayer;
        int levelsAndPriorities = 0;
        for (const NodeOp* op : std::as_const(ops)) {
            if (perLayerOps.contains(op->typeId()))
                perLayer << op->typeId();
            if (op->typeId() == levelOp || op->typeId() == priorityOp)
                ++levelsAndPriorities;
        }
        QCOMPARE(perLayer, perLayerOps + perLayerOps + perLayerOps);
        QCOMPARE(levelsAndPriorities, 0);
        QVERIFY(!ops.isEmpty());
        QCOMPARE(ops.last()->typeId(), dateModifiedOp);
        // The appended operations belong to the caller, which has to delete them.
        qDeleteAll(ops);
    }

    // Deleting an idea and undoing the deletion gives back its content and
    // the date it was last changed, not the time of the undo.
    void undoneDeletionKeepsTheModifiedDate()
    {
        IdeaNode* idea = addTreeIdea(m_layers, IdeaNodeTypes::Text);
        idea->setText(QStringLiteral("<p>A body</p>"));
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        idea->setImage(picture);
        const QString table = QStringLiteral("<table rows=\"1\" cols=\"1\"/>");
        idea->setTableXML(table);
        // A date far in the past cannot be mistaken for the time of the deletion or of the undo.
        // It is set after the content, so that none of the setters above can replace it.
        const QDateTime fixed(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
        idea->setDateModified(fixed);
        QCOMPARE(idea->dateModified(), fixed);
        // The idea is looked up by id from here on, because its pointer need not stay valid once
        // it is deleted.
        const QUuid id = idea->id();

        deleteIdea(idea);
        // A deleted idea may be gone from the lookup or still be found as a zombie; both count as
        // deleted.
        QVERIFY(!findIdeaById(m_layers, id) || findIdeaById(m_layers, id)->state() == Node::Zombie);
        // One undo has to bring back text, image, table and date together.
        stack()->undo();

        IdeaNode* restored = findIdeaById(m_layers, id);
        QVERIFY(restored);
        QCOMPARE(restored->plainText(), QStringLiteral("A body"));
        // Compares only the size, 8 by 6, not the pixels.
        QCOMPARE(restored->image().size(), picture.size());
        QCOMPARE(restored->tableXML(), table);
        QCOMPARE(restored->dateModified().toUTC(), fixed);
    }

    // An importer fills an idea from a prepared one: with as many layers
    // each layer takes its own values, otherwise every layer the first.
    void copyBetweenLayerCounts_data()
    {
        QTest::addColumn<int>("sourceLayers");
        QTest::addColumn<int>("targetLayers");
        QTest::newRow("two onto three") << 2 << 3;
        QTest::newRow("three onto three") << 3 << 3;
        QTest::newRow("three onto two") << 3 << 2;
    }
    void copyBetweenLayerCounts()
    {
        QFETCH(int, sourceLayers);
        QFETCH(int, targetLayers);
        // Being local, the source document is destroyed when the test returns, before cleanup()
        // destroys the singletons.
        DocumentFixture sourceDocument;
        LayeredNode* sourceNode = sourceDocument.document()->documentNode();
        sourceNode->ensureLayerCount(sourceLayers);
        m_layers->ensureLayerCount(targetLayers);
        IdeaNode* source = addTreeIdea(sourceNode, IdeaNodeTypes::Hyperlink);
        giveLayerValues(source);
        source->setTitle(QStringLiteral("Prepared"));
        source->setURL(QUrl(QStringLiteral("https://example.org/")));
        source->setStatus(3);
        // Starts as a different kind from the source, so the type check below passes only if the
        // copy changes the kind.
        IdeaNode* target = addTreeIdea(m_layers, IdeaNodeTypes::Text);

        IdeaNode::copyIdeaFrom(target, source);

        QCOMPARE(target->ideaType(), int(IdeaNodeTypes::Hyperlink));
        QCOMPARE(target->title(), QStringLiteral("Prepared"));
        QCOMPARE(target->url(), QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(target->status(), 3);
        for (int layer = 0; layer < targetLayers; ++layer) {
            // With two layers onto three, target layers 0, 1 and 2 are all compared with source
            // layer 0, which was given z 2. With three onto three, layer 2 is compared with source
            // layer 2, which was given z 4.
            const int from = sourceLayers == targetLayers ? layer : 0;
            QCOMPARE(asPoint(target->position(layer)), asPoint(source->position(from)));
            QCOMPARE(target->z(layer), source->z(from));
            QCOMPARE(target->subtreeLayout(layer), source->subtreeLayout(from));
            QCOMPARE(target->requiredWordCount(layer), source->requiredWordCount(from));
            QCOMPARE(target->showTitleInTextView(layer), source->showTitleInTextView(from));
            QCOMPARE(asPoint(target->circleCentre(layer)), asPoint(source->circleCentre(from)));
        }
    }

    void creationByKind()
    {
        IdeaNode* contents = createIdea(m_layers, IdeaNodeTypes::TOC);
        QVERIFY(contents);
        QCOMPARE(contents->type(), 0x2309);
        // A kind of 3 still yields an idea, of the text type, whereas a null parent below yields
        // null.
        IdeaNode* odd = createIdea(m_layers, 3);
        QVERIFY(odd);
        QCOMPARE(odd->type(), int(Node::TextIdeaType));
        QVERIFY(!createIdea(nullptr, IdeaNodeTypes::Text));
        QVERIFY(!createTextIdeaAt(nullptr, 0, Vec2D()));
    }

    void createdOnOneLayer()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* idea = createIdeaOnLayer(m_layers, 1, IdeaNodeTypes::Text);
        QVERIFY(idea);
        QVERIFY(!idea->isVisible(0));
        QVERIFY(idea->isVisible(1));
        QVERIFY(!idea->isVisible(2));
    }

    // Lookups: a title search over every kind stops at the first child
    // with the title even when it is a link; a missing id is logged.
    void lookups()
    {
        IdeaNode* a = addTreeIdea(m_layers);
        IdeaNode* b = addTreeIdea(m_layers);
        // Added before the idea that shares its title, so a search over every kind meets the link
        // first.
        LinkNode* link = addTreeLink(m_layers, a, b);
        link->setTitle_p(QStringLiteral("Same"));
        IdeaNode* named = addTreeIdea(m_layers);
        named->setTitle(QStringLiteral("Same"));

        // Kind 0 searches every kind; the link matches first and is no idea, so the result is null
        // although a later idea has the title.
        QVERIFY(!findIdeaByTitle(m_layers, QStringLiteral("Same"), 0));
        QCOMPARE(findIdeaByTitle(m_layers, QStringLiteral("Same"), IdeaNodeTypes::Text), named);
        // Titles are matched with letter case.
        QVERIFY(!findIdeaByTitle(m_layers, QStringLiteral("same"), IdeaNodeTypes::Text));
        QVERIFY(!findIdeaByTitle(nullptr, QStringLiteral("Same"), IdeaNodeTypes::Text));

        QCOMPARE(findIdeaById(m_layers, named->id()), named);
        QVERIFY(!findIdeaById(m_layers, link->id()));
        const QUuid missing = QUuid::createUuid();
        // Has to be registered before the lookup, and the test fails if the warning never comes.
        // The id is inserted without braces because the pattern supplies its own escaped ones.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("failed to find node by id \\{%1\\}")
                                                    .arg(missing.toString(QUuid::WithoutBraces))));
        QVERIFY(!findIdeaById(m_layers, missing));

        // The link and the null entry are dropped, and the ideas keep the order of the list, b
        // before a.
        const QList<Node*> nodes{ link, nullptr, b, a };
        QCOMPARE(ideasOfNodes(nodes), (QList<IdeaNode*>{ b, a }));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaReplication)

#include "tst_ideareplication.moc"
