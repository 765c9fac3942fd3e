// While ideas are dragged across a crowded generated map (ideas overlapping
// at fit zoom, long links crossing everywhere), the ideas a dragged idea's
// shape meets (what its hover-to-link gesture rests on) are exactly those
// the scene's own search finds by bounds and then by shape: in the order of
// the canvas's idea items while every other idea item stands on its own in
// the scene, and in the scene's stacking order once one is carried by
// another item, ignores transformations or is clipped to its shape. The
// hover index, which hands the ideas near the dragged one, never leaves out
// an idea whose bounds meet it, whole subtrees moving with every step.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasHoverIndex;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;
using Orbel::Test::sendMouse;

namespace {

bool standsOnItsOwn(const QGraphicsItem* item)
{
    return !item->parentItem()
        && !(item->flags() & (QGraphicsItem::ItemIgnoresTransformations | QGraphicsItem::ItemClipsToShape));
}

// The ideas the scene's search finds under the dragged idea's bounds whose
// shape the dragged one meets: topmost first, or in the canvas's order when
// every other idea item stands on its own.
QList<CanvasIdeaNode*> sceneTouching(const Canvas* canvas, const CanvasIdeaNode* dragged)
{
    const int layer = canvas->currentLayer();
    QList<CanvasIdeaNode*> found;
    const QList<QGraphicsItem*> near =
        canvas->items(dragged->sceneBoundingRect(), Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    for (QGraphicsItem* item : near) {
        if (item == dragged || item->type() != CanvasIdeaNode::Type)
            continue;
        auto* idea = static_cast<CanvasIdeaNode*>(item);
        if (idea->isShownOnLayer(layer) && dragged->collidesWithItem(idea, Qt::IntersectsItemShape))
            found.append(idea);
    }
    const QList<QPointer<CanvasIdeaNode>>& items = canvas->ideaItemSlots();
    const bool plain = std::all_of(items.cbegin(), items.cend(), [dragged](const QPointer<CanvasIdeaNode>& item) {
        return !item || item == dragged || standsOnItsOwn(item);
    });
    if (plain) {
        std::sort(found.begin(), found.end(), [&items](const CanvasIdeaNode* a, const CanvasIdeaNode* b) {
            return items.indexOf(a) < items.indexOf(b);
        });
    }
    return found;
}

QString described(const QList<CanvasIdeaNode*>& ideas)
{
    QStringList titles;
    for (const CanvasIdeaNode* idea : ideas)
        titles.append(idea->ideaNode() ? idea->ideaNode()->title() : QStringLiteral("?"));
    return titles.join(QStringLiteral(", "));
}

// The idea items whose bounds, as the scene's search tests them, meet the
// area and that the hover index left out of the ideas it handed near it;
// empty when it handed them all (or declined to answer).
QString missedByIndex(Canvas* canvas, const CanvasIdeaNode* dragged)
{
    CanvasHoverIndex* index = canvas->hoverIndex();
    if (!index)
        return {};
    const QRectF area = dragged->sceneBoundingRect();
    std::vector<QGraphicsItem*> near;
    if (!index->ideasMeeting(area, &near))
        return {};
    QStringList missed;
    for (const QPointer<CanvasIdeaNode>& item : canvas->ideaItemSlots()) {
        if (item && item->parentItem() == nullptr && CanvasHoverIndex::searchedBounds(item).intersects(area)
            && std::find(near.cbegin(), near.cend(), item.data()) == near.cend())
            missed.append(item->ideaNode()->title());
    }
    return missed.join(QStringLiteral(", "));
}

} // namespace

class TestIdeasTouching : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase()
    {
        Orbel::Test::flushDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void restsOnWhatTheSceneFinds_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("every idea on its own") << QString();
        QTest::newRow("an idea carried by another") << QStringLiteral("carried");
        QTest::newRow("an idea clipped to its shape") << QStringLiteral("clipped");
        QTest::newRow("an idea ignoring transformations") << QStringLiteral("untransformed");
        QTest::newRow("an idea clipped, then no longer") << QStringLiteral("clipped and back");
        QTest::newRow("the dragged idea clipped to its shape") << QStringLiteral("dragged clipped");
    }
    void restsOnWhatTheSceneFinds()
    {
        QFETCH(QString, change);
        GeneratedMap map(QStringLiteral("bushy"), 1000);
        QVERIFY(map.isComplete());
        auto* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        auto view = std::make_unique<CanvasView>(canvas, nullptr);
        view->setFitOnNextShow(false);
        view->resize(1280, 800);
        canvas->setDocumentNode(map.document()->documentNode());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->fitToView();
        QTRY_VERIFY(!canvas->isAnimating());
        QWidget* viewport = view->viewport();

        // Dragged: an idea with a subtree and two leaves, each along its own
        // line across the map.
        const QList<IdeaNode*> branches = map.ideasFromTheEnd(40, true);
        const auto branch = std::find_if(branches.cbegin(), branches.cend(), [](const IdeaNode* idea) {
            return idea->subtreeIdeaCount(0) >= 8 && idea->subtreeIdeaCount(0) <= 40;
        });
        QVERIFY(branch != branches.cend());
        const QList<IdeaNode*> leaves = map.ideasFromTheEnd(2, false);
        QCOMPARE(leaves.size(), 2);
        const QList<IdeaNode*> dragged = { *branch, leaves.at(0), leaves.at(1) };

        // The idea changed lies in the middle of the map, away from those
        // dragged.
        const auto apart = [&dragged](IdeaNode* idea) {
            return std::none_of(dragged.cbegin(), dragged.cend(),
                                [idea](IdeaNode* moved) { return moved->subtreeIdeas(0, false).contains(idea); });
        };
        CanvasIdeaNode* changed = nullptr;
        CanvasIdeaNode* carrier = nullptr;
        for (qsizetype k = qsizetype(map.ideas().size()) / 2; k < qsizetype(map.ideas().size()) && !carrier; ++k) {
            IdeaNode* idea = map.ideas().at(size_t(k));
            if (!apart(idea))
                continue;
            if (!changed)
                changed = canvas->canvasItemForId(idea);
            else
                carrier = canvas->canvasItemForId(idea);
        }
        QVERIFY(changed && carrier);
        if (change == QStringLiteral("carried"))
            changed->setParentItem(carrier);
        else if (change.startsWith(QStringLiteral("clipped")))
            changed->setFlag(QGraphicsItem::ItemClipsToShape);
        else if (change == QStringLiteral("untransformed"))
            changed->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        if (change == QStringLiteral("clipped and back"))
            changed->setFlag(QGraphicsItem::ItemClipsToShape, false);
        if (change == QStringLiteral("dragged clipped"))
            canvas->canvasItemForId(dragged.first())->setFlag(QGraphicsItem::ItemClipsToShape);

        const QRect box = viewport->rect().adjusted(40, 40, -40, -40);
        const QList<QPoint> ends = { box.bottomRight(), box.topLeft(), box.topRight() };
        int steps = 0;
        int onIdeas = 0;
        int onSeveral = 0;
        for (qsizetype d = 0; d < dragged.size(); ++d) {
            CanvasIdeaNode* item = canvas->canvasItemForId(dragged.at(d));
            QVERIFY(item);
            const QPoint from = view->mapFromScene(item->pos());
            sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            for (int i = 1; i <= 40; ++i) {
                const QPoint at = from + (ends.at(d) - from) * i / 40;
                sendMouse(viewport, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                const QString where = QStringLiteral("%1, step %2").arg(dragged.at(d)->title()).arg(i);
                const QString missed = missedByIndex(canvas, item);
                QVERIFY2(missed.isEmpty(), qPrintable(where + QStringLiteral(": the index left out ") + missed));
                const QList<CanvasIdeaNode*> expected = sceneTouching(canvas, item);
                const QList<CanvasIdeaNode*> found = item->ideasTouching();
                QVERIFY2(found == expected, qPrintable(where + QStringLiteral(": found ") + described(found)
                                                       + QStringLiteral("; the scene finds ") + described(expected)));
                ++steps;
                onIdeas += expected.isEmpty() ? 0 : 1;
                onSeveral += expected.size() > 1 ? 1 : 0;
            }
            sendMouse(viewport, QEvent::MouseButtonRelease, ends.at(d), Qt::LeftButton, Qt::NoButton);
            QTRY_VERIFY(!canvas->isAnimating());
        }
        // The drags rested on ideas often, on several at once too, so that
        // their order counted.
        QVERIFY2(onIdeas > 20 && onSeveral > 5, qPrintable(QStringLiteral("%1 steps on ideas, %2 on several, of %3")
                                                             .arg(onIdeas)
                                                             .arg(onSeveral)
                                                             .arg(steps)));

        view.reset();
        delete canvas;
        Orbel::Test::flushDeletes();
    }
};

ORBEL_TEST_MAIN(TestIdeasTouching)

#include "tst_ideastouching.moc"
