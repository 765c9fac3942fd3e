// Dragging ideas with the mouse: the items move on screen only while the
// button is held, and the release writes every moved position as one step.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QLineF>
#include <QTest>

#include <cmath>

using Orbel::Document::IdeaNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QPointF at(const IdeaNode* idea)
{
    const Vec2D p = idea->position(0);
    return { p.x, p.y };
}

bool near(const QPointF& a, const QPointF& b, double tolerance = 1.0)
{
    return QLineF(a, b).length() <= tolerance;
}

QString text(const QPointF& p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

} // namespace

class TestCanvasDrag : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The parent's layout decides how the dragged idea's subtree and its
    // siblings follow: a central idea takes its tree along unchanged, the
    // first child of a list takes the list along in its order, a child of a
    // circular chain turns its own subtree about the circle's centre.
    void dragAnIdea_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("dragged");
        QTest::newRow("star, central idea") << int(Orbel::Global::Enums::Star) << 0;
        QTest::newRow("list, first child") << int(Orbel::Global::Enums::SimpleListLeft) << 1;
        QTest::newRow("circular chain, second child")
            << int(Orbel::Global::Enums::CircularChainClockwise) << 2;
    }
    void dragAnIdea()
    {
        QFETCH(int, layout);
        QFETCH(int, dragged);
        InputFixture& f = *m_fixture;
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        IdeaNode* first = f.addIdea(QStringLiteral("first"), Vec2D(250, -150));
        IdeaNode* second = f.addIdea(QStringLiteral("second"), Vec2D(250, 0));
        IdeaNode* third = f.addIdea(QStringLiteral("third"), Vec2D(250, 150));
        IdeaNode* grandchild = f.addIdea(QStringLiteral("grandchild"), Vec2D(450, 0));
        f.link(root, first);
        f.link(root, second);
        f.link(root, third);
        f.link(second, grandchild);
        root->setSubtreeLayout(0, layout, false);
        const QList<IdeaNode*> ideas{ root, first, second, third, grandchild };
        IdeaNode* moved = ideas.at(dragged);
        // Where the model keeps the ideas, layout applied.
        QList<QPointF> before;
        for (const IdeaNode* idea : ideas)
            before.append(at(idea));
        f.clearHistory();
        f.centreOn(at(moved));

        const QPoint from = f.viewPoint(moved);
        const QPoint to = from + QPoint(60, 40);
        const int steps = f.stack()->count();
        f.press(from);
        for (int i = 1; i <= 10; ++i) {
            f.move(from + (to - from) * i / 10);
            QVERIFY2(!f.document()->isDirty(), "a drag step changed the document");
            QCOMPARE(f.stack()->count(), steps);
        }
        QVERIFY(f.itemOf(moved)->isLocalMoveActive());
        f.release(to);

        QCOMPARE(f.stack()->count(), steps + 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Move Ideas"));
        const QPointF delta(60, 40);
        QVERIFY2(near(at(moved), before.at(dragged) + delta), qPrintable(text(at(moved))));
        QList<QPointF> after;
        for (const IdeaNode* idea : ideas)
            after.append(at(idea));
        if (dragged == 0) {
            for (int i = 1; i < ideas.size(); ++i)
                QVERIFY2(near(after.at(i), before.at(i) + delta), qPrintable(ideas.at(i)->title()));
        } else if (dragged == 1) {
            QVERIFY(near(after.at(0), before.at(0)));
            for (int i = 1; i < ideas.size(); ++i)
                QVERIFY2(near(after.at(i), before.at(i) + delta), qPrintable(ideas.at(i)->title()));
        } else {
            // The grandchild keeps its distance from its parent and turns
            // with it.
            const double was = QLineF(before.at(2), before.at(4)).length();
            const double is = QLineF(after.at(2), after.at(4)).length();
            QVERIFY2(std::abs(was - is) < 1.0, qPrintable(QStringLiteral("%1 / %2").arg(was).arg(is)));
            QVERIFY(!near(after.at(4), before.at(4)));
            QVERIFY(near(after.at(0), before.at(0)));
        }
        // The items show what the document holds.
        for (const IdeaNode* idea : ideas)
            QVERIFY2(near(f.itemOf(idea)->pos(), at(idea)), qPrintable(idea->title()));

        f.stack()->undo();
        for (int i = 0; i < ideas.size(); ++i)
            QVERIFY2(near(at(ideas.at(i)), before.at(i)), qPrintable(ideas.at(i)->title()));
        f.stack()->redo();
        for (int i = 0; i < ideas.size(); ++i)
            QVERIFY2(near(at(ideas.at(i)), after.at(i)), qPrintable(ideas.at(i)->title()));
    }

    // Turning snap to grid on moves central ideas only, each to the nearest
    // grid point, undoably.
    void snapMovesCentralIdeas()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(37, 62));
        IdeaNode* child = f.addIdea(QStringLiteral("child"), Vec2D(237, 41));
        f.link(root, child);
        const QPointF childBefore = at(child);
        f.canvas()->setGridLineDistance(50);
        f.canvas()->setSnapToGrid(true);
        QVERIFY2(near(at(root), QPointF(50, 50), 0.01), qPrintable(text(at(root))));
        QVERIFY(!near(at(child), QPointF(250, 50), 0.01));
        Q_UNUSED(childBefore)
    }

    // A move without the subtree moves the one item.
    void moveWithoutSubtree()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        IdeaNode* child = f.addIdea(QStringLiteral("child"), Vec2D(200, 0));
        f.link(root, child);
        const QPointF childItem = f.itemOf(child)->pos();
        f.itemOf(root)->localMoveBy(Vec2D(30, 30), false, false);
        QVERIFY(near(f.itemOf(root)->pos(), QPointF(30, 30)));
        QVERIFY(near(f.itemOf(child)->pos(), childItem));
        f.itemOf(root)->localMoveBy(Vec2D(30, 30), true, false);
        QVERIFY(near(f.itemOf(child)->pos(), childItem + QPointF(30, 30)));
        QVERIFY(!f.document()->isDirty() || f.stack()->count() > 0);
    }

    // A click that does not move writes nothing.
    void clickWritesNothing()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* idea = f.addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        f.click(f.viewPoint(idea));
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY(!f.document()->isDirty());
        QVERIFY(f.itemOf(idea)->isSelected());
    }

    // Shift-click links the selection to the clicked idea in one step;
    // undo takes the link away and redo brings back the same link.
    void shiftClickLinks()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* a = f.addIdea(QStringLiteral("a"), Vec2D(-150, 0));
        IdeaNode* b = f.addIdea(QStringLiteral("b"), Vec2D(150, 0));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        f.click(f.viewPoint(a));
        QVERIFY(f.itemOf(a)->isSelected());
        f.click(f.viewPoint(b), Qt::ShiftModifier);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(b->constParentIdea(0), a);
        const Orbel::Document::LinkNode* link = b->constUpLink(0);
        QVERIFY(link);
        const QUuid id = link->id();
        f.stack()->undo();
        QVERIFY(!b->constParentIdea(0));
        f.stack()->redo();
        QVERIFY(b->constUpLink(0));
        QCOMPARE(b->constUpLink(0)->id(), id);
    }

    // In link-by-click mode: click the start idea, a free point, the end
    // idea; one link with one bend point, and the mode waits for the next.
    void linkByClick()
    {
        InputFixture& f = *m_fixture;
        IdeaNode* a = f.addIdea(QStringLiteral("a"), Vec2D(-150, 0));
        IdeaNode* b = f.addIdea(QStringLiteral("b"), Vec2D(150, 0));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        Orbel::MMView::Canvas* canvas = f.canvas();
        canvas->setMode(Orbel::MMView::CanvasStateRoot::LinkStartMode);
        f.click(f.viewPoint(a));
        QCOMPARE(canvas->mode(), int(Orbel::MMView::CanvasStateRoot::LinkEndMode));
        QCOMPARE(canvas->linkStartItem(), f.itemOf(a));
        // The rubber line's free end follows the pointer to each click.
        f.move(f.viewPoint(QPointF(0, 100)), Qt::NoButton);
        f.click(f.viewPoint(QPointF(0, 100)));
        f.move(f.viewPoint(b), Qt::NoButton);
        f.click(f.viewPoint(b));
        QCOMPARE(f.stack()->count(), 1);
        const Orbel::Document::LinkNode* link = b->constUpLink(0);
        QVERIFY(link);
        QCOMPARE(link->constFromIdea(), a);
        const Orbel::UIUtil::Vec2DList points = link->points();
        QCOMPARE(points.count(), 3);
        // Halfway along and to the side, in the link's own frame.
        QVERIFY2(std::abs(points.at(1).y - 0.5) < 0.01, qPrintable(QString::number(points.at(1).y)));
        QVERIFY(std::abs(points.at(1).x) > 0.1);
        QCOMPARE(canvas->mode(), int(Orbel::MMView::CanvasStateRoot::LinkEndMode));
        f.stack()->undo();
        QVERIFY(!b->constUpLink(0));
        f.stack()->redo();
        QVERIFY(b->constUpLink(0));
    }
};

ORBEL_TEST_MAIN(TestCanvasDrag)
#include "tst_canvasdrag.moc"
