#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/idealayerposition.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QRectF>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::Test::nearPoint;
using Orbel::Test::pointText;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

Vec2D minus(const Vec2D& a, const Vec2D& b)
{
    return Vec2D(a.x - b.x, a.y - b.y);
}

} // namespace

Q_DECLARE_METATYPE(Vec2D)

class TestTreeLayouts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LayoutFixture> m_fixture;


    // A random tree of about count ideas, every idea of the layout.
    IdeaNode* randomTree(std::mt19937& random, int count, int layout, QList<IdeaNode*>& ideas)
    {
        std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
        IdeaNode* root = m_fixture->ideaAt(Vec2D(0, 0), layout);
        ideas = { root };
        while (ideas.size() < count) {
            std::uniform_int_distribution<qsizetype> pick(0, ideas.size() - 1);
            IdeaNode* parent = ideas.at(pick(random));
            ideas.append(m_fixture->childOf(parent, Vec2D(coordinate(random), coordinate(random)), layout));
        }
        return root;
    }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // A central parent of 100 x 100 with three children: one level gap
    // between the boxes, the children a box and a sibling gap apart, the
    // first on the clockwise side; the organic first link widens both gaps.
    void threeChildren_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("organic");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<Vec2D>("along");
        QTest::addColumn<Vec2D>("across");

        QTest::newRow("top-down") << int(Enums::TopDown) << false << 1 << Vec2D(0, 150) << Vec2D(110, 0);
        QTest::newRow("top-down organic") << int(Enums::TopDown) << true << 1 << Vec2D(0, 200) << Vec2D(150, 0);
        QTest::newRow("top-down counterclockwise") << int(Enums::TopDown) << false << 2 << Vec2D(0, 150)
                                                   << Vec2D(-110, 0);
        QTest::newRow("bottom-up") << int(Enums::BottomUp) << false << 1 << Vec2D(0, -150) << Vec2D(110, 0);
        QTest::newRow("left-to-right") << int(Enums::LeftToRight) << false << 1 << Vec2D(150, 0) << Vec2D(0, 110);
        QTest::newRow("right-to-left") << int(Enums::RightToLeft) << false << 1 << Vec2D(-150, 0)
                                       << Vec2D(0, 110);
    }
    void threeChildren()
    {
        QFETCH(int, layout);
        QFETCH(bool, organic);
        QFETCH(int, orientation);
        QFETCH(Vec2D, along);
        QFETCH(Vec2D, across);

        const Vec2D origin(300, 200);
        IdeaNode* parent = m_fixture->ideaAt(origin, layout);
        parent->setOrientation_p(0, orientation);
        QList<IdeaNode*> children;
        for (int i = 0; i < 3; ++i)
            children << m_fixture->childOf(parent, Vec2D(40.0 * i, -70.0 * i), layout);
        if (organic)
            parent->firstDownLink(0)->setLineStyle_p(Enums::LineOrganic);

        parent->autoArrange(0, -1, true, 0.0, false);

        QVERIFY(nearPoint(parent->position(0), origin));
        for (int i = 0; i < 3; ++i) {
            const Vec2D expected(origin.x + along.x + (i - 1) * across.x, origin.y + along.y + (i - 1) * across.y);
            QVERIFY2(nearPoint(children.at(i)->position(0), expected),
                     qPrintable(QStringLiteral("child %1 at %2, expected %3")
                                    .arg(i)
                                    .arg(pointText(children.at(i)->position(0)), pointText(expected))));
        }
    }

    // Children follow heading order, not the order of their links; the
    // subtree of a child placed out of link order goes with it.
    void headingOrder()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* a = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* b = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* belowA = m_fixture->childOf(a, Vec2D(0, 0), Enums::TopDown);
        a->setPriority_p(0, 2);
        b->setPriority_p(0, 1);
        parent->autoArrange(0, -1, true, 0.0, false);
        QVERIFY(b->position(0).x < a->position(0).x);
        QVERIFY2(belowA->position(0).y > a->position(0).y && std::abs(belowA->position(0).x - a->position(0).x) < 1e-6,
                 qPrintable(pointText(belowA->position(0))));
    }

    // A titled link moves every child of that parent one spacer further:
    // the title's extent along the link plus one more level gap.
    void titledLinkAddsSpacer()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* first = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* second = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        LinkNode* link = second->upLink(0);
        link->setTitle_p(QStringLiteral("because"));
        link->updateTitleSize();
        const double titleHeight = link->titleSize().height();
        QVERIFY(titleHeight > 0);

        parent->autoArrange(0, -1, true, 0.0, false);

        const double expected = 50 + 50 + titleHeight + 50 + 50;
        QCOMPARE(first->position(0).y, float(expected));
        QCOMPARE(second->position(0).y, float(expected));
    }

    // A collapsed child takes no place in the row; what lies below a
    // collapsed idea is carried along with its placed ancestor.
    void collapsedIdeasAreCarried()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* first = m_fixture->childOf(parent, Vec2D(500, 500), Enums::TopDown);
        IdeaNode* hidden = m_fixture->childOf(parent, Vec2D(700, 700), Enums::TopDown);
        IdeaNode* last = m_fixture->childOf(parent, Vec2D(900, 900), Enums::TopDown);
        IdeaNode* below = m_fixture->childOf(first, Vec2D(530, 720), Enums::TopDown);
        hidden->setCollapsed_p(0, true);
        below->setCollapsed_p(0, true);

        parent->autoArrange(0, -1, true, 0.0, false);

        QVERIFY(nearPoint(first->position(0), Vec2D(-55, 150)));
        QVERIFY(nearPoint(last->position(0), Vec2D(55, 150)));
        QVERIFY(nearPoint(hidden->position(0), Vec2D(700, 700)));
        QVERIFY2(nearPoint(minus(below->position(0), first->position(0)), Vec2D(30, 220)),
                 qPrintable(pointText(below->position(0))));
    }

    // A child of another layout is arranged on its own and placed as one
    // box in the row; its subtree moves with it.
    void otherLayoutBecomesBox()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* left = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* boxed = m_fixture->childOf(parent, Vec2D(0, 0), Enums::LeftToRight);
        IdeaNode* right = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        QList<IdeaNode*> column;
        for (int i = 0; i < 3; ++i)
            column << m_fixture->childOf(boxed, Vec2D(0, 0), Enums::LeftToRight);

        parent->autoArrange(0, -1, true, 0.0, false);

        // The boxed subtree is a column to the right of its root.
        const Vec2D root = boxed->position(0);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(nearPoint(minus(column.at(i)->position(0), root), Vec2D(150, (i - 1) * 110.0)),
                     qPrintable(pointText(minus(column.at(i)->position(0), root))));
        // Its box (250 x 320) stands in the row between the siblings.
        const QRectF box = QRectF(root.x - 50, root.y - 160, 250, 320);
        const QRectF leftRect = left->rect(0, false);
        const QRectF rightRect = right->rect(0, false);
        QVERIFY(leftRect.right() + 10 <= box.left() + 1e-3);
        QVERIFY(box.right() + 10 <= rightRect.left() + 1e-3);
        QVERIFY(box.top() >= 50 + 50 - 1e-3);
    }

    // The collapsed ideas of a boxed subtree stay with that subtree when the
    // outer layout moves the box.
    void collapsedInsideBoxStaysWithItsSubtree()
    {
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        IdeaNode* boxed = m_fixture->childOf(parent, Vec2D(1000, 1000), Enums::LeftToRight);
        IdeaNode* shown = m_fixture->childOf(boxed, Vec2D(0, 0), Enums::LeftToRight);
        IdeaNode* hidden = m_fixture->childOf(boxed, Vec2D(1040, 1300), Enums::LeftToRight);
        hidden->setCollapsed_p(0, true);

        parent->autoArrange(0, -1, true, 0.0, false);

        QVERIFY(nearPoint(minus(shown->position(0), boxed->position(0)), Vec2D(150, 0)));
        QVERIFY2(nearPoint(minus(hidden->position(0), boxed->position(0)), Vec2D(40, 300)),
                 qPrintable(pointText(minus(hidden->position(0), boxed->position(0)))));
    }

    // Random trees: no two ideas overlap, and each child stands beyond its
    // parent in the direction of growth.
    void randomTrees_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<unsigned>("seed");
        for (const int layout : { int(Enums::TopDown), int(Enums::BottomUp), int(Enums::LeftToRight),
                                  int(Enums::RightToLeft) }) {
            for (const unsigned seed : { 7u, 1234u, 20261214u }) {
                QTest::addRow("%s %u", qPrintable(Enums::subtreeLayoutToString(layout)), seed) << layout << seed;
            }
        }
    }
    void randomTrees()
    {
        QFETCH(int, layout);
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        QList<IdeaNode*> ideas;
        IdeaNode* root = randomTree(random, 40, layout, ideas);

        root->autoArrange(0, -1, true, 0.0, false);

        const Vec2D growth(-Vec2D(Enums::SubtreeLayout(layout)).x, -Vec2D(Enums::SubtreeLayout(layout)).y);
        for (qsizetype i = 0; i < ideas.size(); ++i) {
            const QRectF a = ideas.at(i)->rect(0, false).adjusted(1e-3, 1e-3, -1e-3, -1e-3);
            for (qsizetype j = i + 1; j < ideas.size(); ++j)
                QVERIFY2(!a.intersects(ideas.at(j)->rect(0, false)), qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            if (IdeaNode* parent = ideas.at(i)->parentIdea(0)) {
                const Vec2D step = minus(ideas.at(i)->position(0), parent->position(0));
                QVERIFY(step.x * growth.x + step.y * growth.y >= 150 - 1e-3);
            }
        }
    }

    // A deep chain read from a file arranges without exhausting the stack
    // (quietly, as an importer does).
    void deepChain()
    {
        const int chainLength = qEnvironmentVariableIntValue("ORBEL_DEEP_CHAIN") > 0
                                    ? qEnvironmentVariableIntValue("ORBEL_DEEP_CHAIN")
                                    : 3000;
        // Not yet active, as while a file is read, so that building the
        // chain does not refit the canvas for every idea.
        const auto readIdea = [this] {
            auto* idea = ideaNodeCast(Orbel::Test::addTypedChild(
                m_fixture->layers(), Orbel::Document::IdeaNodeTypes::nodeTypeOfIdeaType(1), Node::Created));
            idea->setSubtreeLayout_p(0, Enums::TopDown);
            return idea;
        };
        IdeaNode* root = readIdea();
        IdeaNode* last = root;
        for (int i = 0; i < chainLength; ++i) {
            IdeaNode* child = readIdea();
            Orbel::Test::addTreeLink(m_fixture->layers(), last, child);
            last = child;
        }
        root->autoArrange(0, -1, true, 0.0, true);
        QCOMPARE(last->position(0).y, float(chainLength * 150.0));
    }

    // Positions that are no number are kept, and nothing that was a number
    // becomes none.
    void nonFinitePositionsAreKept()
    {
        // As an old file may hold them.
        const auto storeRaw = [](IdeaNode* idea, double x) {
            IdeaLayerPosition position;
            position.x = float(x);
            idea->setPositionList({ position });
        };
        IdeaNode* parent = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        IdeaNode* lost = m_fixture->childOf(parent, Vec2D(0, 0), Enums::TopDown);
        storeRaw(lost, std::numeric_limits<double>::infinity());
        IdeaNode* child = m_fixture->childOf(lost, Vec2D(3, 4), Enums::TopDown);
        IdeaNode* sibling = m_fixture->childOf(parent, Vec2D(3, 4), Enums::TopDown);

        parent->autoArrange(0, -1, true, 0.0, false);

        for (const IdeaNode* idea : { parent, lost, child, sibling }) {
            const Vec2D at = idea->position(0);
            QVERIFY2(std::isfinite(at.x) && std::isfinite(at.y), qPrintable(pointText(at)));
        }
        QVERIFY(nearPoint(sibling->position(0), Vec2D(55, 150)));

        // A root without a place of its own moves nothing.
        IdeaNode* nowhere = m_fixture->ideaAt(Vec2D(0, 0), Enums::TopDown);
        storeRaw(nowhere, std::numeric_limits<double>::quiet_NaN());
        IdeaNode* below = m_fixture->childOf(nowhere, Vec2D(7, 8), Enums::TopDown);
        nowhere->autoArrange(0, -1, true, 0.0, false);
        QVERIFY(nearPoint(below->position(0), Vec2D(7, 8)));
    }
};

ORBEL_TEST_MAIN(TestTreeLayouts)

#include "tst_treelayouts.moc"
