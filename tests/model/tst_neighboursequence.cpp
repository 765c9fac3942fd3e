#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/headingid.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::addTreeLink;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

class TestNeighbourSequence : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;

    IdeaNode* ideaAt(double x, double y)
    {
        IdeaNode* made = addTreeIdea(m_layers, IdeaNodeTypes::Text);
        made->moveTo_p(0, Vec2D(x, y), false, false, false);
        return made;
    }
    // A tree link that stays one, whatever the link's own checks decided.
    LinkNode* treeLink(IdeaNode* from, IdeaNode* to)
    {
        LinkNode* link = addTreeLink(m_layers, from, to);
        link->setReference_p(false);
        return link;
    }

    // A central top-down idea with children at x = 3, 1 and 2 below it,
    // linked in that order: their keys are 3, 1 and 2.
    struct Family
    {
        IdeaNode* central;
        QList<IdeaNode*> children;
        QList<LinkNode*> links;
    };
    Family family()
    {
        Family made{ ideaAt(0, 0), {}, {} };
        made.central->setSubtreeLayout_p(0, Orbel::Global::Enums::TopDown);
        for (const double x : { 3.0, 1.0, 2.0 }) {
            made.children << ideaAt(x, 100);
            made.links << treeLink(made.central, made.children.last());
            made.links.last()->checkSubtreeLayout();
        }
        return made;
    }

    // Three ideas joined in a circle of tree links, the first central.
    QList<IdeaNode*> ring()
    {
        QList<IdeaNode*> ideas{ ideaAt(0, 0), ideaAt(100, 0), ideaAt(50, 100) };
        treeLink(ideas.at(0), ideas.at(1));
        treeLink(ideas.at(1), ideas.at(2));
        treeLink(ideas.at(2), ideas.at(0));
        ideas.first()->setCentral_p(0, true, false);
        return ideas;
    }

    static int referenceCount(const QList<IdeaNode*>& ideas)
    {
        QSet<const LinkNode*> references;
        for (const IdeaNode* idea : ideas) {
            for (const LinkNode* link : idea->links(0)) {
                if (link->isReference())
                    references.insert(link);
            }
        }
        return int(references.size());
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void childrenEndInKeyOrder()
    {
        const Family tree = family();

        // From a child: the update climbs to the central idea first.
        const int result = tree.children.first()->updateNeighbourSequence(0, false, false);
        QCOMPARE(result & 1, 1);
        QCOMPARE(tree.central->links(0), (QList<LinkNode*>{ tree.links.at(1), tree.links.at(2), tree.links.at(0) }));
        QCOMPARE(tree.children.at(1)->priority(0), 1);
        QCOMPARE(tree.children.at(2)->priority(0), 2);
        QCOMPARE(tree.children.at(0)->priority(0), 3);
        for (const IdeaNode* child : tree.children)
            QCOMPARE(child->level(0), 2);
        QVERIFY(!tree.children.at(0)->headingId(0).levelsDiffer(Orbel::Util::HeadingId(QList<int>{ 3 })));

        // Nothing left to do: no flag and no undo step.
        const int steps = m_fixture->stack()->count();
        QCOMPARE(tree.central->updateNeighbourSequence(0, false, false), 0);
        QCOMPARE(m_fixture->stack()->count(), steps);
        QCOMPARE(tree.central->links(0).first(), tree.links.at(1));
    }

    void forcedRunReportsEverything()
    {
        const Family tree = family();
        tree.central->updateNeighbourSequence(0, false, false);
        tree.children.first()->updateHeadingId(0);
        QCOMPARE(tree.central->updateNeighbourSequence(0, true, false), 255);
        // The heading numbers below the central idea are recomputed on
        // demand.
        for (const IdeaNode* child : tree.children)
            QVERIFY(child->isHeadingIdStale(0));
    }

    // Equal keys keep the order the links had.
    void equalKeysKeepTheirOrder()
    {
        IdeaNode* central = ideaAt(0, 0);
        central->setSubtreeLayout_p(0, Orbel::Global::Enums::TopDown);
        QList<LinkNode*> links;
        for (const double y : { 300.0, 100.0, 200.0 }) {
            links << treeLink(central, ideaAt(5, y));
            links.last()->checkSubtreeLayout();
        }
        QCOMPARE(central->updateNeighbourSequence(0, false, false), 0);
        QCOMPARE(central->links(0), links);
    }

    void linkTowardsCentreIsTurned()
    {
        IdeaNode* central = ideaAt(0, 0);
        IdeaNode* child = ideaAt(0, 100);
        LinkNode* link = treeLink(child, central);
        central->setCentral_p(0, true, false);
        child->setCentral_p(0, false, false);
        QCOMPARE(link->fromIdea(), child);

        QCOMPARE(central->updateNeighbourSequence(0, false, false) & 1, 1);
        QCOMPARE(link->fromIdea(), central);
        QCOMPARE(link->toIdea(), child);
        QCOMPARE(child->level(0), 2);
        QCOMPARE(child->priority(0), 1);
    }

    // Turning a link round keeps its drawn route: the bend points are
    // mirrored into the reversed link's frame.
    void turnedLinkKeepsItsRoute()
    {
        IdeaNode* central = ideaAt(0, 0);
        IdeaNode* child = ideaAt(40, 100);
        LinkNode* link = treeLink(child, central);
        central->setCentral_p(0, true, false);
        child->setCentral_p(0, false, false);
        link->setPoints_p(Orbel::UIUtil::Vec2DList(QStringLiteral("0,0 0.3,0.25 -0.1,0.75 0,1")));
        link->setUseDefaultShape_p(false);
        const Orbel::UIUtil::Vec2DList route = link->absolutePoints();
        QCOMPARE(route.count(), 4);

        central->updateNeighbourSequence(0, false, false);
        QCOMPARE(link->fromIdea(), central);
        const Orbel::UIUtil::Vec2DList turned = link->absolutePoints();
        QCOMPARE(turned.count(), 4);
        for (int i = 0; i < route.count(); ++i) {
            const Vec2D expected = route.at(route.count() - 1 - i);
            QVERIFY2(qAbs(turned.at(i).x - expected.x) < 1e-6 && qAbs(turned.at(i).y - expected.y) < 1e-6,
                     qPrintable(QStringLiteral("point %1: %2 against %3")
                                    .arg(i)
                                    .arg(turned.toString(), route.toString())));
        }
    }

    // A damaged file: tree links that go round in a circle, below a central
    // idea or with no central idea to climb to. The update logs and gives up.
    void loopOfTreeLinksIsReported_data()
    {
        QTest::addColumn<bool>("withCentral");
        QTest::newRow("loop below the central idea") << true;
        QTest::newRow("up-links in a circle") << false;
    }
    void loopOfTreeLinksIsReported()
    {
        QFETCH(bool, withCentral);
        const QList<IdeaNode*> ideas = ring();
        if (!withCentral)
            ideas.first()->setCentral_p(0, false, false);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Document corrupt\\. "
                                                                             "updateNeighbourSequenceRecursive aborted\\.")));
        QCOMPARE(ideas.at(1)->updateNeighbourSequence(0, true, false), 0);
    }

    // After reading, the link that closes the loop becomes a reference link
    // and the tree is usable again.
    void loadedLoopBecomesReference()
    {
        const QList<IdeaNode*> ideas = ring();
        QCOMPARE(referenceCount(ideas), 0);
        ideas.first()->orientTreeLinksAfterLoad(0);
        QCOMPARE(referenceCount(ideas), 1);
        QCOMPARE(ideas.first()->updateNeighbourSequence(0, true, false), 255);
        for (const IdeaNode* idea : ideas)
            QCOMPARE(idea->constCentralIdea(0), ideas.first());
    }

    // A link added between two ideas of the same tree: the loop is broken
    // by one reference link and every idea stays in the tree.
    void orientTreeLinksBreaksLoop()
    {
        const Family tree = family();
        LinkNode* cross = treeLink(tree.children.at(0), tree.children.at(1));
        QVERIFY(!cross->isReference());
        tree.central->orientTreeLinks(0);
        QList<IdeaNode*> ideas = tree.children;
        ideas << tree.central;
        QCOMPARE(referenceCount(ideas), 1);
        for (const IdeaNode* idea : std::as_const(ideas))
            QCOMPARE(idea->constCentralIdea(0), tree.central);
    }

    // The stored last item of a list row is put back at the end of the row
    // after reading; a row whose parent is not a list is left alone.
    void lastItemIsRestored_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("moved");
        QTest::newRow("list") << int(Orbel::Global::Enums::SimpleListLeft) << true;
        QTest::newRow("chain") << int(Orbel::Global::Enums::ChainRight) << true;
        QTest::newRow("star") << int(Orbel::Global::Enums::Star) << false;
    }
    void lastItemIsRestored()
    {
        QFETCH(int, layout);
        QFETCH(bool, moved);
        const Family tree = family();
        tree.central->setSubtreeLayout_p(0, layout);
        tree.links.at(0)->setIsLastDownLink_p(true);
        tree.central->setState(Node::Restoring);
        tree.central->restoreLastDownLinks(0);
        QCOMPARE(tree.central->lastDownLink(0) == tree.links.at(0), moved);
        QCOMPARE(tree.links.at(0)->isLastDownLink(), true);
    }

    // A crafted file with one very long chain must not exhaust the stack:
    // the walks keep their own stacks. Making ideas is what costs here, so
    // the chain is as long as a test can afford.
    void deepChainIsWalked()
    {
        const int depth = 2000;
        IdeaNode* central = ideaAt(0, 0);
        IdeaNode* last = central;
        for (int i = 0; i < depth; ++i) {
            IdeaNode* next = ideaAt(0, 0);
            treeLink(last, next);
            last = next;
        }
        central->orientTreeLinksAfterLoad(0);
        QCOMPARE(central->normalizeLinkEnds(0, nullptr), 0);
        QCOMPARE(last->parentIdea(0)->upLink(0)->toIdea(), last->parentIdea(0));
    }

    // Figures and tables are numbered per set in depth-first pre-order,
    // children in the order of their places, and again when the places
    // change:
    //   central (top down)
    //     A image 0 (x 1)      - A1 image 0, T1 table 0
    //     B text (x 2)         - B1 image 1, B2 image 0, T2 table 0, H image (huge set)
    //     C table 1 (x 3)
    void figuresAndTablesAreNumberedPerSet()
    {
        IdeaNode* central = ideaAt(0, 0);
        central->setSubtreeLayout_p(0, Orbel::Global::Enums::TopDown);
        const auto child = [this](IdeaNode* parent, int kind, int set, double x) {
            IdeaNode* made = addTreeIdea(m_layers, kind);
            made->moveTo_p(0, Vec2D(x, parent->position(0).y + 100), false, false, false);
            made->setImageSet_p(set);
            made->setTableSet_p(set);
            treeLink(parent, made)->checkSubtreeLayout();
            return made;
        };
        IdeaNode* a = child(central, IdeaNodeTypes::Image, 0, 1);
        IdeaNode* b = child(central, IdeaNodeTypes::Text, 0, 2);
        IdeaNode* c = child(central, IdeaNodeTypes::Table, 1, 3);
        a->setSubtreeLayout_p(0, Orbel::Global::Enums::TopDown);
        b->setSubtreeLayout_p(0, Orbel::Global::Enums::TopDown);
        IdeaNode* a1 = child(a, IdeaNodeTypes::Image, 0, 1);
        IdeaNode* t1 = child(a, IdeaNodeTypes::Table, 0, 2);
        IdeaNode* b1 = child(b, IdeaNodeTypes::Image, 1, 1);
        IdeaNode* b2 = child(b, IdeaNodeTypes::Image, 0, 2);
        IdeaNode* t2 = child(b, IdeaNodeTypes::Table, 0, 3);
        // A set number from a damaged file counts like any other, without
        // a counter list as long as the number.
        IdeaNode* h = child(b, IdeaNodeTypes::Image, 2000000000, 4);

        const auto numbers = [&] {
            return QList<int>{ a->imageNo(0), a1->imageNo(0), b1->imageNo(0), b2->imageNo(0), h->imageNo(0),
                               t1->tableNo(0), t2->tableNo(0), c->tableNo(0) };
        };
        int result = central->updateNeighbourSequence(0, false, false);
        QCOMPARE(result & 6, 6);
        QCOMPARE(numbers(), (QList<int>{ 1, 2, 1, 3, 1, 1, 2, 1 }));
        QCOMPARE(central->updateNeighbourSequence(0, false, false), 0);

        // B moves left of A.
        b->moveTo_p(0, Vec2D(0, 100), false, false, false);
        result = central->updateNeighbourSequence(0, false, false);
        QCOMPARE(result & 7, 7);
        QCOMPARE(numbers(), (QList<int>{ 2, 3, 1, 1, 1, 2, 1, 1 }));

        // The counters handed in go on from where they stand.
        QList<int> images{ 10 };
        QList<int> tables;
        central->renumberChildrenRecursive(0, images, tables, false, -1, nullptr);
        QCOMPARE(a->imageNo(0), 12);
        QCOMPARE(images, (QList<int>{ 13, 1 }));
        QCOMPARE(tables, (QList<int>{ 2, 1 }));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestNeighbourSequence)
#include "tst_neighboursequence.moc"
