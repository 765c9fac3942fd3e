/*
 * These tests check what happens to ideas and the links between them when a layer is inserted,
 * copied from a template or removed. They flatten an idea's values on one layer into text, change
 * the layers, and compare the text at the index where the layer should now be. Undo and redo run
 * together with the stack's repair step, after which trees and link ends must be whole again. The
 * last test covers per-layer lists whose length does not match the document.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QList>
#include <QString>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Every per-layer value of the idea that a layer change must carry, as one
// text to compare.
QString ideaState(const IdeaNode* idea, int layer)
{
    const IdeaLayerPosition at = idea->xyz(layer);
    const Vec2D centre = idea->circleCentre(layer);
    // The letters stand for central, priority, level, orientation, subtree layout, title in the
    // text view, visible and shown in the text view; then come the position, the circle centre and
    // the number of neighbours. The expected texts below depend on this order.
    return QStringLiteral("c%1 p%2 l%3 o%4 s%5 t%6 v%7 x%8 (%9,%10,%11) cc(%12,%13) n%14")
        .arg(int(idea->isCentral(layer)))
        .arg(idea->priority(layer))
        .arg(idea->level(layer))
        .arg(idea->orientation(layer))
        .arg(idea->subtreeLayout(layer))
        .arg(int(idea->showTitleInTextView(layer)))
        .arg(int(idea->isVisible(layer)))
        .arg(int(idea->showInTextView(layer)))
        .arg(double(at.x))
        .arg(double(at.y))
        .arg(double(at.z))
        .arg(centre.x)
        .arg(centre.y)
        .arg(idea->neighbourCount(layer));
}

// Gives the idea values on the layer that differ from every default.
void giveValues(IdeaNode* idea, int layer, int seed)
{
    // Values grow with the seed, so ideas given different seeds can be told apart: seed 3 puts the
    // idea at (30,60) with z 3 and its circle centre at (3,-3).
    idea->moveTo_p(layer, Vec2D(10.0 * seed, 20.0 * seed), false, false, false);
    idea->setZ_p(layer, seed);
    idea->setOrientation_p(layer, 2);
    // Gives 1 to 4 and so avoids the default 0: seed 3 gives 4, seed 5 gives 2.
    idea->setSubtreeLayout_p(layer, seed % 4 + 1);
    idea->setShowTitleInTextView_p(layer, false);
    idea->setCircleCentre_p(layer, Vec2D(seed, -seed));
    idea->setShowInTextView_p(layer, false);
}

} // namespace

// Both insertion and removal are tested at two levels: the _p calls for the bare effect on links,
// the public calls for undo steps and their texts.
class TestLayerInsertion : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    // Borrowed from the fixture's document and valid until cleanup resets the fixture.
    LayeredNode* m_layers = nullptr;

    DocumentUndoStack* stack() const { return m_fixture->stack(); }
    // A tree link shown on the layer alone.
    LinkNode* linkOn(IdeaNode* from, IdeaNode* to, int layer)
    {
        // Sized to the current layers, so the layers must be set up before a link is made, and
        // layer must be a valid index.
        QList<bool> only(m_layers->layerCount(), false);
        only[layer] = true;
        LinkNode* link = addTreeLink(m_layers, from, to, layer);
        link->setVisibleList(only);
        return link;
    }
    // As the operation manager undoes and redoes: the step, then the repair.
    void undo()
    {
        stack()->undo();
        stack()->afterUndoRedo();
    }
    void redo()
    {
        stack()->redo();
        stack()->afterUndoRedo();
    }

private slots:
    void init()
    {
        // The registry has to exist before the fixture creates a document; cleanup goes the other
        // way round.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        QVERIFY(m_layers);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // A link lives on one layer: layers inserted or removed before it move
    // it, the others leave it, and it keeps its ends.
    void linkLayerFollowsTheLayers_data()
    {
        // The link starts on layer 2 of four, and "expected" is its layer afterwards.
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("expected");
        QTest::newRow("insert at 1") << true << 1 << 3;
        // Inserting at the link's own index puts the new layer before it, so the link moves from 2
        // to 3.
        QTest::newRow("insert at 2") << true << 2 << 3;
        QTest::newRow("insert at 3") << true << 3 << 2;
        QTest::newRow("append") << true << -1 << 2;
        QTest::newRow("remove 0") << false << 0 << 1;
        QTest::newRow("remove 1") << false << 1 << 1;
        QTest::newRow("remove 3") << false << 3 << 2;
        // With its layer gone the link remains as a node, but its layer is -1.
        QTest::newRow("remove its own layer") << false << 2 << -1;
    }
    void linkLayerFollowsTheLayers()
    {
        QFETCH(bool, insert);
        QFETCH(int, index);
        QFETCH(int, expected);
        m_layers->ensureLayerCount(4);
        IdeaNode* from = addTreeIdea(m_layers);
        IdeaNode* to = addTreeIdea(m_layers);
        LinkNode* link = linkOn(from, to, 2);
        QCOMPARE(link->linkLayer(), 2);

        if (insert)
            m_layers->insertLayer_p(index, -1);
        else
            m_layers->deleteLayer_p(index);
        QCOMPARE(link->linkLayer(), expected);
        QCOMPARE(link->storedLayerCount(), m_layers->layerCount());
        // A link without a layer has no place on which to check visibility or parent.
        if (expected >= 0) {
            QVERIFY(link->isVisible(expected));
            QCOMPARE(link->fromIdea(), from);
            QCOMPARE(link->toIdea(), to);
            // A tree link makes its start the parent of its end on the link's layer.
            QCOMPARE(to->parentIdea(expected), from);
        }
    }

    // The new layer is a copy of the template's arrangement without its
    // trees: every idea central and unlinked there.
    void insertFromTemplate_data()
    {
        QTest::addColumn<int>("templateLayer");
        QTest::addColumn<QString>("inserted");
        // Copied from the template are orientation, layout, title, visibility, text view, position
        // and circle centre. The tree is not: c0 l2 n1 on the template becomes c1 l1 n0.
        QTest::newRow("template layer 1")
            << 1 << QStringLiteral("c1 p1 l1 o2 s4 t0 v1 x0 (30,60,3) cc(3,-3) n0");
        // Without a template the idea gets the defaults and is hidden on the new layer, though
        // still marked as shown in the text view.
        QTest::newRow("no template") << -1 << QStringLiteral("c1 p1 l1 o1 s0 t1 v0 x1 (0,0,0) cc(0,0) n0");
    }
    void insertFromTemplate()
    {
        QFETCH(int, templateLayer);
        QFETCH(QString, inserted);
        m_layers->ensureLayerCount(2);
        IdeaNode* root = addTreeIdea(m_layers);
        IdeaNode* child = addTreeIdea(m_layers);
        linkOn(root, child, 1);
        giveValues(child, 1, 3);
        // Makes layer 0 differ from layer 1 in visibility too, so values taken from the wrong
        // layer are noticed.
        child->setVisible_p(0, false);
        const QString before0 = ideaState(child, 0);
        const QString before1 = ideaState(child, 1);
        // Level 2 because the child hangs one step below root, and n1 for that one link.
        QCOMPARE(before1, QStringLiteral("c0 p1 l2 o2 s4 t0 v1 x0 (30,60,3) cc(3,-3) n1"));

        m_layers->insertLayer(1, templateLayer);
        QCOMPARE(stack()->undoText(), QStringLiteral("insert layer before 1"));
        QCOMPARE(m_layers->layerCount(), 3);
        QCOMPARE(ideaState(child, 0), before0);
        QCOMPARE(ideaState(child, 1), inserted);
        // The old layer 1 is now layer 2, with all its values and its tree.
        QCOMPARE(ideaState(child, 2), before1);
        QCOMPARE(child->parentIdea(2), root);
        QVERIFY(root->isCentral(1));

        undo();
        QCOMPARE(m_layers->layerCount(), 2);
        QCOMPARE(ideaState(child, 1), before1);
        QCOMPARE(child->parentIdea(1), root);
    }

    // Deleting a layer is one undo step; undoing it brings back every idea's
    // values on the layer, its trees and links, however often.
    void deleteAndUndoRestoresTheLayer()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* root = addTreeIdea(m_layers);
        IdeaNode* first = addTreeIdea(m_layers);
        IdeaNode* second = addTreeIdea(m_layers);
        // Root has two children on layer 1 and one on layer 2, so removing layer 1 must not touch
        // the second tree.
        linkOn(root, first, 1);
        LinkNode* link = linkOn(root, second, 1);
        linkOn(root, second, 2);
        // Different seeds keep the ideas, and the two layers of "second", distinguishable after
        // the restore.
        giveValues(root, 1, 1);
        giveValues(first, 1, 2);
        giveValues(second, 1, 5);
        giveValues(second, 2, 7);
        // The trees as the document keeps them after every change.
        stack()->afterUndoRedo();
        const QList<IdeaNode*> ideas{ root, first, second };
        QStringList onOne;
        for (const IdeaNode* idea : ideas)
            onOne << ideaState(idea, 1);
        // Seed 5 gives position (50,100,5), layout 2 and centre (5,-5).
        QCOMPARE(onOne.last(), QStringLiteral("c0 p1 l2 o2 s2 t0 v1 x0 (50,100,5) cc(5,-5) n1"));
        // Two children of one parent have different priorities, so the undo has to restore their
        // order as well.
        QVERIFY(onOne.at(1).startsWith(QStringLiteral("c0 p2 l2 ")));
        const QString secondOnTwo = ideaState(second, 2);
        const int steps = stack()->count();

        m_layers->deleteLayer(1);
        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("delete layer 1"));
        QCOMPARE(m_layers->layerCount(), 2);
        // What was layer 2 has moved down to index 1 unchanged.
        QCOMPARE(ideaState(second, 1), secondOnTwo);
        QCOMPARE(link->linkLayer(), -1);

        for (int round = 0; round < 2; ++round) {
            undo();
            QCOMPARE(m_layers->layerCount(), 3);
            for (int i = 0; i < ideas.size(); ++i)
                QCOMPARE(ideaState(ideas.at(i), 1), onOne.at(i));
            QCOMPARE(ideaState(second, 2), secondOnTwo);
            // The same link object gets back its layer and both ends; no new link takes its place.
            QCOMPARE(link->linkLayer(), 1);
            QCOMPARE(link->fromIdea(), root);
            QCOMPARE(link->toIdea(), second);
            QCOMPARE(second->parentIdea(1), root);
            QCOMPARE(first->parentIdea(1), root);

            redo();
            QCOMPARE(m_layers->layerCount(), 2);
            QCOMPARE(ideaState(second, 1), secondOnTwo);
        }
    }

    // Lists read from a file: a short list is padded with the values of an
    // appended layer, a long one is cut to the layers the document has.
    void perLayerListsFromAFile()
    {
        m_layers->ensureLayerCount(3);
        IdeaNode* idea = addTreeIdea(m_layers);
        idea->setCentralList({ false, false, false });
        // Two values for three layers: the last layer gets priority 1.
        idea->setPriorityList({ 3, 4 });
        QCOMPARE(idea->priority(0), 3);
        QCOMPARE(idea->priority(1), 4);
        QCOMPARE(idea->priority(2), 1);

        // The x of each entry is its index, so the check on layer 2 shows that the first entries
        // were kept when the list was cut.
        QList<IdeaLayerPosition> huge(1000000);
        for (int i = 0; i < huge.size(); ++i)
            huge[i] = IdeaLayerPosition{ float(i), float(i), 0.0F };
        idea->setPositionList(huge);
        idea->setVisibleList(QList<bool>(1000000, true));
        QCOMPARE(idea->storedLayerCount(), 3);
        QCOMPARE(idea->position(2).x, 2.0);
        // An appended layer lands right after the document's layers.
        m_layers->insertLayer_p(-1, 0);
        // Had the surplus entries been kept, the new layer would have picked up entry 3 with x
        // 3.0.
        QCOMPARE(idea->position(3).x, 0.0);

        // Outside a document only the layer cap holds.
        IdeaNode scratch(IdeaNodeTypes::Text);
        // With no document to give a layer count, the list is cut at MaxLayerCount.
        scratch.setVisibleList(QList<bool>(100000, true));
        QCOMPARE(scratch.storedLayerCount(), int(LayeredNode::MaxLayerCount));
    }
};

QTEST_MAIN(TestLayerInsertion)
#include "tst_layerinsertion.moc"
