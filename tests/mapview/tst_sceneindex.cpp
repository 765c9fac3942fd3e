// The canvas's item searches after ideas moved, came and went: what the
// scene finds in an area is what a walk over every item finds, in the same
// stacking order; and an idea held over another idea or over a link links
// to it or goes into it, which the drag finds through those searches.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsItem>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::Test::InputFixture;
using Orbel::Test::walkedItems;
using Orbel::UIUtil::Vec2D;

namespace {

QPointF at(const IdeaNode* idea)
{
    const Vec2D p = idea->position(0);
    return { p.x, p.y };
}

// Whether the items come topmost first: what lies on a higher level, by
// the stacking values of the items at the top of their families, first.
bool topmostFirst(const QList<QGraphicsItem*>& items)
{
    for (qsizetype k = 1; k < items.size(); ++k) {
        if (items.at(k - 1)->topLevelItem()->zValue() < items.at(k)->topLevelItem()->zValue())
            return false;
    }
    return true;
}

// Whether a link item of the canvas joins the two ideas, either way round.
bool linked(const Canvas* canvas, const IdeaNode* one, const IdeaNode* other)
{
    for (const Orbel::MMView::CanvasLinkNode* item : canvas->linkItems()) {
        const LinkNode* link = item->linkNode();
        if (link
            && ((link->fromIdea() == one && link->toIdea() == other)
                || (link->fromIdea() == other && link->toIdea() == one)))
            return true;
    }
    return false;
}

} // namespace

class TestSceneIndex : public QObject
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

    // A star of ideas with links; then a drag across the map, an idea added
    // where the dragged one was, one deleted and one raised above the
    // others: every area, point and mode gives what the walk gives.
    void searchesMatchAWalkOverEveryItem_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("bounds") << int(Qt::IntersectsItemBoundingRect);
        QTest::newRow("shapes") << int(Qt::IntersectsItemShape);
    }
    void searchesMatchAWalkOverEveryItem()
    {
        QFETCH(int, mode);
        const auto selection = Qt::ItemSelectionMode(mode);
        InputFixture& f = *m_fixture;
        IdeaNode* root = f.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        QList<IdeaNode*> ideas;
        for (int k = 0; k < 12; ++k) {
            const double x = (k % 4) * 220.0 - 330.0;
            const double y = (k / 4) * 160.0 - 160.0;
            ideas.append(f.addIdea(QStringLiteral("idea %1").arg(k), Vec2D(x, y + (x == 0 ? 40 : 0))));
            f.link(k < 4 ? root : ideas.at(k - 4), ideas.last());
        }
        f.clearHistory();
        IdeaNode* dragged = ideas.at(5);
        const QPointF start = at(dragged);
        f.centreOn(QPointF(0, 0));
        f.drag(f.viewPoint(dragged), f.viewPoint(dragged) + QPoint(260, 150), 8);
        QVERIFY(at(dragged) != start);
        // The dragged idea is selected, so on top; back to its depth.
        f.canvas()->clearSelection();
        QCOMPARE(f.itemOf(dragged)->zValue() < Orbel::MMView::CanvasIdeaNode::MaxZ, true);
        f.addIdea(QStringLiteral("newcomer"), Vec2D(start.x(), start.y()));
        deleteIdea(ideas.at(2));
        Orbel::MMView::CanvasIdeaNode* raised = f.itemOf(ideas.at(9));
        QVERIFY(raised);
        raised->setZValue(raised->zValue() + 1000);

        Canvas* canvas = f.canvas();
        QRectF map;
        for (const Orbel::MMView::CanvasIdeaNode* item : canvas->ideaItems())
            map |= item->sceneBoundingRect();
        QVERIFY(!map.isEmpty());
        int nonEmpty = 0;
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 7; ++column) {
                const QRectF area(map.left() + column * map.width() / 7, map.top() + row * map.height() / 5,
                    map.width() / 5, map.height() / 4);
                const QList<QGraphicsItem*> expected = walkedItems(canvas, area, selection);
                nonEmpty += expected.isEmpty() ? 0 : 1;
                const QList<QGraphicsItem*> found = canvas->items(area, selection, Qt::DescendingOrder);
                QCOMPARE(QSet<QGraphicsItem*>(found.cbegin(), found.cend()),
                    QSet<QGraphicsItem*>(expected.cbegin(), expected.cend()));
                QCOMPARE(found.size(), expected.size());
                QVERIFY(topmostFirst(found));
                if (found.contains(raised))
                    QCOMPARE(found.first()->topLevelItem(), raised);
            }
        }
        QVERIFY(nonEmpty > 10);
        // A point on each idea finds it, as the walk does.
        for (const IdeaNode* idea : std::as_const(ideas)) {
            if (idea == ideas.at(2))
                continue;
            const QRectF point(at(idea), QSizeF(0.5, 0.5));
            const QList<QGraphicsItem*> found = canvas->items(point, selection, Qt::DescendingOrder);
            const QList<QGraphicsItem*> walked = walkedItems(canvas, point, selection);
            QCOMPARE(QSet<QGraphicsItem*>(found.cbegin(), found.cend()),
                QSet<QGraphicsItem*>(walked.cbegin(), walked.cend()));
            QVERIFY(topmostFirst(found));
            QVERIFY(found.contains(f.itemOf(idea)));
        }
        // Bottom first is the same list the other way round.
        QList<QGraphicsItem*> bottomFirst = canvas->items(canvas->sceneRect(), selection, Qt::AscendingOrder);
        std::reverse(bottomFirst.begin(), bottomFirst.end());
        QCOMPARE(bottomFirst, canvas->items(canvas->sceneRect(), selection, Qt::DescendingOrder));
    }

    // An idea dragged over another idea, or a lone idea over a link, and
    // held there: once the countdown ends the ideas are linked, or the held
    // idea sits in the link between its two ends.
    void holdingAnIdeaOverAnother_data()
    {
        QTest::addColumn<bool>("overLink");
        QTest::newRow("over an idea") << false;
        QTest::newRow("over a link") << true;
    }
    void holdingAnIdeaOverAnother()
    {
        QFETCH(bool, overLink);
        InputFixture& f = *m_fixture;
        IdeaNode* from = f.addIdea(QStringLiteral("from"), Vec2D(-300, 0));
        IdeaNode* to = f.addIdea(QStringLiteral("to"), Vec2D(300, 0));
        LinkNode* link = f.link(from, to);
        IdeaNode* held = f.addIdea(QStringLiteral("held"), Vec2D(0, 220));
        // Other ideas near, linked to nothing of the three.
        f.addIdea(QStringLiteral("far left"), Vec2D(-300, 220));
        f.addIdea(QStringLiteral("far right"), Vec2D(300, 220));
        f.clearHistory();
        f.centreOn(QPointF(0, 100));
        QVERIFY(link);

        const QPoint start = f.viewPoint(held);
        const QPoint target = overLink ? f.viewPoint(QPointF(0, 0)) : f.viewPoint(to) + QPoint(4, 3);
        f.press(start);
        for (int i = 1; i <= 8; ++i)
            f.move(start + (target - start) * i / 8);
        // Held still over the target until the countdown has run out.
        Canvas* canvas = f.canvas();
        QTRY_VERIFY_WITH_TIMEOUT(overLink ? linked(canvas, held, from) && linked(canvas, held, to)
                                          : linked(canvas, held, to),
                                 10000);
        f.release(target);
        QCOMPARE(linked(canvas, from, to), !overLink);
        QCOMPARE(linked(canvas, held, from), overLink);
    }
};

ORBEL_TEST_MAIN(TestSceneIndex)

#include "tst_sceneindex.moc"
