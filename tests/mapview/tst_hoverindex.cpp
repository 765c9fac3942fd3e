// The canvas's hover search through its own index finds, at every pixel of
// a small map, the item the scene's own search finds first among those that
// take hover, after the changes whose news reaches the index by other roads
// than a drag: a handle an idea carries moved, a drag point moved on its
// own, an idea resized, a title editor open, a zoom that moves every item, a
// link's title made longer, an idea's item made again (it comes last among
// items of its stacking value). Items the canvas does not own never take
// hover from it.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitleedit.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/mapview/helper_hovercompare.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QTest>

#include <cmath>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasDragPoint;
using Orbel::MMView::CanvasHover;
using Orbel::MMView::CanvasHoverIndex;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Document::IdeaNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

class TestHoverIndex : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase()
    {
        Orbel::Test::flushDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void followsWhatTheCanvasShows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("as made") << QString();
        QTest::newRow("a handle on an idea moved") << QStringLiteral("handle");
        QTest::newRow("a drag point moved on its own") << QStringLiteral("drag point");
        QTest::newRow("an idea resized") << QStringLiteral("resize");
        QTest::newRow("a title editor open") << QStringLiteral("edit");
        QTest::newRow("zoomed out") << QStringLiteral("zoom");
        QTest::newRow("a link's title made longer") << QStringLiteral("retitle");
        QTest::newRow("an idea's item made again") << QStringLiteral("again");
        // Selecting keeps an idea's bounds; letting an idea go closes its
        // open editor within the same change.
        QTest::newRow("ideas selected") << QStringLiteral("select");
        QTest::newRow("an idea let go while a longer title is typed") << QStringLiteral("let go");
    }
    void followsWhatTheCanvasShows()
    {
        QFETCH(QString, change);
        InputFixture f(QSize(640, 480));
        Canvas* canvas = f.canvas();
        IdeaNode* hub = f.addIdea(QStringLiteral("hub"), Vec2D(0, 0));
        QList<IdeaNode*> around;
        for (int k = 0; k < 6; ++k) {
            const double angle = k * 3.14159265358979 / 3 + 0.2;
            around.append(f.addIdea(QStringLiteral("idea %1").arg(k), Vec2D(260 * std::cos(angle), 180 * std::sin(angle))));
            f.link(hub, around.last());
        }
        f.link(around.at(0), around.at(3));
        // A titled link whose middle is clear of the ideas.
        Orbel::Document::LinkNode* crossing = f.link(around.at(0), around.at(2));
        crossing->setTitle(QStringLiteral("across"));
        // Two ideas of one stacking value on one spot.
        IdeaNode* twin = f.addIdea(QStringLiteral("twin"), around.at(1)->position(0));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        QTRY_VERIFY(!canvas->isAnimating());
        QTRY_VERIFY(f.itemOf(twin));
        QGraphicsView* view = f.view();
        // The index is filed by a first search, before the change.
        int before = 0;
        QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 5, 4, &before), QString());

        CanvasDragPoint* point = nullptr;
        if (change == QStringLiteral("handle")) {
            // Carried by an idea, as size handles are, then moved off it.
            point = new CanvasDragPoint(f.itemOf(hub), 9.0, QPointF(10, 5), Qt::red);
            QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 5, 4, &before), QString());
            point->setPos(QPointF(120, -60));
        } else if (change == QStringLiteral("drag point")) {
            point = new CanvasDragPoint(nullptr, 9.0, QPointF(40, 40), Qt::red);
            canvas->addItem(point);
            QCOMPARE(Orbel::Test::compareHoverSearch(canvas, view, 5, 4, &before), QString());
            point->setPos(f.itemOf(around.at(2))->pos());
        } else if (change == QStringLiteral("resize")) {
            CanvasIdeaNode* item = f.itemOf(around.at(4));
            item->setSize(item->itemSize() * 2.5);
        } else if (change == QStringLiteral("edit")) {
            f.itemOf(around.at(5))->showTitleEdit();
            QTRY_VERIFY(f.itemOf(around.at(5))->isTitleEditOpen());
        } else if (change == QStringLiteral("retitle")) {
            const Orbel::MMView::CanvasLinkNode* link = nullptr;
            for (const Orbel::MMView::CanvasLinkNode* item : canvas->linkItems())
                link = item->linkNode() == crossing ? item : link;
            QVERIFY(link && link->titleItem());
            const QRectF before = link->titleItem()->sceneBoundingRect();
            crossing->setTitle(QStringLiteral("a title that reaches well beyond the middle of the link"));
            QVERIFY(link->titleItem()->sceneBoundingRect().width() > 2 * before.width());
            QVERIFY(link->titleItem()->isVisible());
        } else if (change == QStringLiteral("zoom")) {
            canvas->setZoom(0.5);
            QTRY_VERIFY(!canvas->isAnimating());
        } else if (change == QStringLiteral("select")) {
            hub->setSelected(true, false);
            around.at(2)->setSelected(true, false);
            QVERIFY(f.itemOf(around.at(2))->isSelected());
        } else if (change == QStringLiteral("let go")) {
            IdeaNode* typed = around.at(4);
            typed->setSelected(true, false);
            CanvasIdeaNode* item = f.itemOf(typed);
            item->showTitleEdit();
            QTRY_VERIFY(item->isTitleEditOpen());
            auto* editor = qobject_cast<Orbel::MMView::CanvasIdeaTitleEdit*>(item->titleEdit());
            QVERIFY(editor && editor->textEdit());
            editor->textEdit()->setPlainText(QStringLiteral("a title far longer than the one the idea had before"));
            typed->setSelected(false, false);
            QVERIFY(!item->isTitleEditOpen());
            QCOMPARE(typed->title(), QStringLiteral("a title far longer than the one the idea had before"));
        } else if (change == QStringLiteral("again")) {
            // Out of the scene and back: now last among its equals.
            CanvasIdeaNode* item = f.itemOf(around.at(1));
            canvas->removeItem(item);
            canvas->addItem(item);
        }
        QCoreApplication::processEvents();

        int onItems = 0;
        const QString failure = Orbel::Test::compareHoverSearch(canvas, view, 5, 4, &onItems);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(onItems > 100, qPrintable(QString::number(onItems)));
        // The canvas's items are filed, not asked at every search, but for
        // an open editor's idea.
        CanvasHoverIndex* index = canvas->hoverIndex();
        QVERIFY(index);
        // It answered itself, not the scene for it.
        const QRectF middle(view->mapToScene(view->viewport()->rect().center()), QSizeF(1, 1));
        QVERIFY(index->familiesAt(middle, [](QGraphicsItem*) { return false; }));
        QVERIFY(index->familyCount() >= 17);
        // An editor once made stays with its idea, hidden, and is asked too.
        QCOMPARE(index->askedAlwaysCount(),
                 change == QStringLiteral("edit") || change == QStringLiteral("let go") ? 1 : 0);
        delete point;
    }

    void foreignItemsTakeNoHover()
    {
        QGraphicsTextItem text(QStringLiteral("text"));
        QGraphicsProxyWidget proxy;
        proxy.setWidget(new QLabel(QStringLiteral("label")));
        QVERIFY(!CanvasHover::takesHover(&text));
        QVERIFY(!CanvasHover::takesHover(&proxy));
        CanvasDragPoint point(nullptr, 5.0, QPointF(), Qt::red);
        QVERIFY(CanvasHover::takesHover(&point));
    }
};

ORBEL_TEST_MAIN(TestHoverIndex)

#include "tst_hoverindex.moc"
