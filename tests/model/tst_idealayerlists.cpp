// Ideas share the values of layers nobody has written yet; an idea that
// grows to more layers holds every layer's entry, and what one idea writes
// on a layer stays its own.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <memory>

using namespace Orbel::Document;
namespace Enums = Orbel::Global::Enums;
using Orbel::Test::DocumentFixture;

namespace {

// What the getters answer on every layer, one line per layer.
QStringList layerValues(const IdeaNode* idea, int layers)
{
    QStringList lines;
    for (int layer = 0; layer < layers; ++layer) {
        // Each arg() fills the lowest-numbered marker still left, so the calls must keep the order
        // of the numbers. Qt reads %10 as one two-digit marker, not as %1 followed by a zero.
        lines << QStringLiteral("central %1 level %2 priority %3 orientation %4 layout %5 title %6 words %7 "
                                "required %8 table %9 image %10")
                     .arg(idea->isCentral(layer))
                     .arg(idea->level(layer))
                     .arg(idea->priority(layer))
                     .arg(idea->orientation(layer))
                     .arg(idea->subtreeLayout(layer))
                     .arg(idea->showTitleInTextView(layer))
                     .arg(idea->subtreeWordCount(layer))
                     .arg(idea->requiredWordCount(layer))
                     .arg(idea->tableNo(layer))
                     .arg(idea->imageNo(layer));
    }
    // Entry n belongs to layer n, so a test can compare the lower layers alone by cutting the list
    // with mid().
    return lines;
}

// What every drawable node holds on each layer, one line per layer, with
// an idea's place and circle centre.
QStringList drawableValues(const DrawableNode* node, int layers)
{
    QStringList lines;
    for (int layer = 0; layer < layers; ++layer) {
        // Neighbours go in as a count, not as ids, so two nodes with different random ids can
        // still give equal lines.
        QString line = QStringLiteral("visible %1 collapsed %2 text view %3 neighbours %4")
                           .arg(node->isVisible(layer))
                           .arg(node->isCollapsed(layer))
                           .arg(node->showInTextView(layer))
                           .arg(node->neighbourIds(layer).size());
        if (const IdeaNode* idea = constIdeaNodeCast(node)) {
            // A layer without a stored place prints "none", which keeps a missing entry distinct
            // from one stored at 0,0,0.
            const IdeaLayerPosition* place = idea->storedPlace(layer);
            line += QStringLiteral(" place %1 centre %2,%3")
                        .arg(place ? QStringLiteral("%1,%2,%3").arg(place->x).arg(place->y).arg(place->z)
                                   : QStringLiteral("none"))
                        .arg(idea->circleCentre(layer).x)
                        .arg(idea->circleCentre(layer).y);
        }
        lines << line;
    }
    // This closing line makes the list one longer than the layer count. Two nodes that agree on
    // the layers asked for still differ here if one stores more of them.
    lines << QStringLiteral("stored layers %1").arg(node->storedLayerCount());
    return lines;
}

} // namespace

// Qt Test runs init and cleanup around every data row, so each row gets its own document and no
// written layer value carries over to the next.
class TestIdeaLayerLists : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
    }
    void cleanup()
    {
        // The order matters: the document goes first, then the deletions it left waiting for the
        // event loop are carried out, and only then are the singletons destroyed that init created
        // ahead of the fixture.
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void grownLayersAreEachIdeasOwn_data()
    {
        QTest::addColumn<bool>("inTree");
        QTest::addColumn<int>("layers");
        QTest::newRow("in a tree, two layers") << true << 2;
        QTest::newRow("in a tree, three layers") << true << 3;
        QTest::newRow("on its own, two layers") << false << 2;
        QTest::newRow("on its own, four layers") << false << 4;
    }
    void grownLayersAreEachIdeasOwn()
    {
        QFETCH(bool, inTree);
        QFETCH(int, layers);
        // These own the ideas only in the rows without a tree and stay null otherwise; a and b
        // merely borrow the pointers in both cases.
        std::unique_ptr<IdeaNode> ownA;
        std::unique_ptr<IdeaNode> ownB;
        IdeaNode* a = nullptr;
        IdeaNode* b = nullptr;
        if (inTree) {
            LayeredNode* document = m_fixture->document()->documentNode();
            a = Orbel::Test::addTreeIdea(document);
            b = Orbel::Test::addTreeIdea(document);
        } else {
            ownA = std::make_unique<IdeaNode>(int(IdeaNodeTypes::Text));
            ownB = std::make_unique<IdeaNode>(int(IdeaNodeTypes::Text));
            a = ownA.get();
            b = ownB.get();
        }
        QVERIFY(a && b);
        // Taken before either idea grows, to show further down that growing leaves the values of
        // layer 0 as they were.
        const QStringList untouched = layerValues(b, 1);
        a->ensureLayerCount(layers);
        b->ensureLayerCount(layers);
        // Every list holds every layer: the layouts write the circle
        // centre in place only then.
        QVERIFY(a->circleCentrePlace(layers - 1));
        QVERIFY(b->circleCentrePlace(layers - 1));
        QCOMPARE(layerValues(b, 1), untouched);
        QCOMPARE(layerValues(a, layers), layerValues(b, layers));
        // The baseline for both ideas: the check above has just shown a and b equal on every
        // layer, so b's lines also stand for a's state before the writes.
        const QStringList before = layerValues(b, layers);

        // Only the highest layer is written. With four layers that is layer 3, which leaves layers
        // 0 to 2 to show any value that spilled over.
        const int last = layers - 1;
        a->setCentral_p(last, false, false);
        a->setLevel_p(last, 7);
        a->setPriority_p(last, 5);
        a->setOrientation_p(last, int(Enums::CounterClockwise));
        a->setSubtreeLayout_p(last, int(Enums::CircularChainClockwise));
        a->setShowTitleInTextView_p(last, false);
        a->setRequiredWordCount_p(last, 40);
        QCOMPARE(a->level(last), 7);
        QCOMPARE(a->priority(last), 5);
        QCOMPARE(a->orientation(last), int(Enums::CounterClockwise));
        QCOMPARE(a->subtreeLayout(last), int(Enums::CircularChainClockwise));
        QCOMPARE(a->showTitleInTextView(last), false);
        QCOMPARE(a->requiredWordCount(last), 40);
        // Covers the layers below the written one: with three layers, last is 2 and the first two
        // lines are compared. The next check takes in b's written layer too, where a shared list
        // would show a's values.
        QCOMPARE(layerValues(a, last), before.mid(0, last));
        QCOMPARE(layerValues(b, layers), before);

        // A third idea made afterwards starts from the untouched values.
        std::unique_ptr<IdeaNode> third = std::make_unique<IdeaNode>(int(IdeaNodeTypes::Text));
        third->ensureLayerCount(layers);
        // The third idea has no parent, so its values are held against the baseline only where
        // that came from ideas without a tree as well.
        if (!inTree)
            QCOMPARE(layerValues(third.get(), layers), before);
    }

    // An idea or link made for a map of several layers starts with every
    // layer's lists; it holds what one made alone and then grown to the
    // map's layers holds, and what it writes stays its own.
    void madeForTheMapsLayersIsAsGrown_data()
    {
        QTest::addColumn<int>("nodeType");
        QTest::addColumn<int>("layers");
        // The column holds node types, since that is what addTypedChild takes and what lets one
        // test cover ideas and links; the idea type is therefore converted first.
        const int idea = IdeaNodeTypes::nodeTypeOfIdeaType(IdeaNodeTypes::Text);
        QTest::newRow("idea, one layer") << idea << 1;
        QTest::newRow("idea, two layers") << idea << 2;
        QTest::newRow("idea, eight layers") << idea << 8;
        QTest::newRow("idea, more layers than are shared") << idea << 11;
        QTest::newRow("link, two layers") << int(Node::LinkNodeType) << 2;
        QTest::newRow("link, more layers than are shared") << int(Node::LinkNodeType) << 11;
    }
    void madeForTheMapsLayersIsAsGrown()
    {
        QFETCH(int, nodeType);
        QFETCH(int, layers);
        LayeredNode* document = m_fixture->document()->documentNode();
        // The layers must exist before the nodes are made, because the test is about what a node
        // gets at its creation. A document that already has enough skips the loop, and the check
        // below it fails if it has too many.
        while (document->layerCount() < layers)
            document->insertLayer_p(-1, 0);
        QCOMPARE(document->layerCount(), layers);
        auto* made = drawableNodeCast(Orbel::Test::addTypedChild(document, nodeType, Node::Created));
        auto* other = drawableNodeCast(Orbel::Test::addTypedChild(document, nodeType, Node::Created));
        QVERIFY(made && other);
        // Nothing here has called ensureLayerCount on this node, so the full count must come from
        // its creation in the document.
        QCOMPARE(made->storedLayerCount(), layers);
        const bool isIdea = nodeType != int(Node::LinkNodeType);
        // The counterpart for comparison: made without a parent, owned here, and brought to the
        // same number of layers only afterwards.
        std::unique_ptr<DrawableNode> grown;
        if (isIdea)
            grown = std::make_unique<IdeaNode>(QUuid::createUuid(), int(IdeaNodeTypes::Text));
        else
            grown = std::make_unique<LinkNode>(QUuid::createUuid());
        grown->ensureLayerCount(layers);
        QCOMPARE(drawableValues(made, layers), drawableValues(grown.get(), layers));
        // layerValues reads getters of IdeaNode, so links are compared by their drawable values
        // alone.
        if (isIdea) {
            auto* idea = ideaNodeCast(made);
            QCOMPARE(layerValues(idea, layers), layerValues(ideaNodeCast(grown.get()), layers));
            QVERIFY(idea->circleCentrePlace(layers - 1));
        }

        // Read from the node that is never written, after both were made and before the first
        // write to the other one.
        const QStringList before = drawableValues(other, layers);
        const int last = layers - 1;
        made->setVisible_p(last, false);
        made->setCollapsed_p(last, true);
        made->setShowInTextView_p(last, false);
        made->setNeighbourIds_p(last, { QUuid::createUuid() });
        // A link takes just the four writes above; level, height and circle centre are written for
        // ideas only.
        if (auto* idea = ideaNodeCast(made)) {
            idea->setLevel_p(last, 6);
            idea->setZ_p(last, 5);
            idea->setCircleCentre_p(last, Orbel::UIUtil::Vec2D(3, 4));
        }
        // Shows that the writes do appear in these lines. Without it, the next check could pass
        // simply because the lines miss what was changed.
        QVERIFY(drawableValues(made, layers) != before);
        QCOMPARE(drawableValues(other, layers), before);
    }

private:
    // Held by pointer so that cleanup can destroy the document at a chosen moment, before the
    // singletons, and init can build a new one.
    std::unique_ptr<DocumentFixture> m_fixture;
};

// The Q_OBJECT class is declared in a source file, so its moc output has to be included here,
// after the complete class.
ORBEL_TEST_GUILESS_MAIN(TestIdeaLayerLists)

#include "tst_idealayerlists.moc"
