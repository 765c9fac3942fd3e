// The link item on a real canvas: its hit area, its ends arriving late,
// following its ideas, and showing a map without writing to it.
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "format/xmlstreamdocexporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/linkpath.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasStateRoot;
using Orbel::MMView::LinkPath;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

QByteArray saved(DocumentObj* document)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.writePreviews = false;
    QByteArray bytes;
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("saved.vlod"), document))
        qWarning("the document was not written");
    return bytes;
}

std::unique_ptr<DocumentObj> openFixture(const QString& name)
{
    QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/mapview/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return Orbel::Bench::openedNative(file.readAll());
}

} // namespace

class TestCanvasLinkItem : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void hitArea_data()
    {
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("hit");
        // Constant links are drawn twice their line width wide; the hit
        // area reaches that far to either side of the centre line.
        QTest::newRow("width 1, on the line") << 1 << 0.0 << true;
        QTest::newRow("width 1, inside") << 1 << 1.0 << true;
        QTest::newRow("width 1, just outside") << 1 << 3.5 << false;
        QTest::newRow("width 4, inside") << 4 << 7.0 << true;
        QTest::newRow("width 4, just outside") << 4 << 9.5 << false;
    }

    // A press within half the hit width of the centre line selects the
    // link; a press just beyond it does not.
    void hitArea()
    {
        QFETCH(int, lineWidth);
        QFETCH(double, offset);
        QFETCH(bool, hit);
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(600, 0));
        LinkNode* link = fixture.link(a, b);
        link->setLineWidth(lineWidth);
        fixture.attach();
        QGraphicsView* view = fixture.view();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        CanvasLinkNode* item = fixture.itemOf(link);
        QCOMPARE(item->effectiveLineWidth(), 2.0 * lineWidth);
        QCOMPARE(item->shape().contains(item->mapFromScene(QPointF(300, offset))), hit);
        view->centerOn(300, 0);
        const QPoint at = view->mapFromScene(QPointF(300, offset));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(item->isSelected(), hit);
        QCOMPARE(link->isSelected(), hit);
    }

    // The hit area kept between queries is the one of the link as it stands:
    // after an end moves, and after the line width changes.
    void hitAreaFollowsTheLink()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(600, 0));
        LinkNode* link = fixture.link(a, b);
        link->setLineWidth(1);
        fixture.attach();
        CanvasLinkNode* item = fixture.itemOf(link);
        const auto hits = [item](const QPointF& scenePoint) {
            return item->shape().contains(item->mapFromScene(scenePoint));
        };
        QVERIFY(hits(QPointF(300, 0)));
        QVERIFY(!hits(QPointF(300, 150)));

        // B goes down: the middle of the line now runs through (300, 150).
        QVERIFY(fixture.itemOf(b)->localMoveBy(Vec2D(0, 300), false, false));
        QVERIFY(hits(QPointF(300, 150)));
        QVERIFY(!hits(QPointF(300, 0)));
        QCOMPARE(item->shape(), item->shape());

        // Wider: a point 7 beside the line is inside now, not before.
        const QPointF beside = QPointF(300, 150) + QPointF(-7 / std::sqrt(5.0), 14 / std::sqrt(5.0));
        QVERIFY(!hits(beside));
        link->setLineWidth(4);
        QCOMPARE(item->effectiveLineWidth(), 8.0);
        QVERIFY(hits(beside));
    }

    // A link made before its ideas shows nothing and is not hit; once its
    // ends arrive it has its path and shows.
    void endsArrivingLate()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 100));
        LinkNode* link = fixture.link(a, b);
        fixture.attach();
        CanvasLinkNode lonely(fixture.canvas(), link);
        QVERIFY(lonely.boundingRect().isEmpty());
        QVERIFY(lonely.shape().isEmpty());
        QVERIFY(!lonely.contains(QPointF(200, 50)));
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        lonely.paint(&painter, nullptr, nullptr);

        lonely.setEndItems(fixture.itemOf(a), fixture.itemOf(b), true);
        QVERIFY(lonely.centreLine().size() >= 2);
        QVERIFY(!lonely.boundingRect().isEmpty());
        QVERIFY(lonely.contains(QPointF(200, 50)));
        QVERIFY(lonely.isVisible());
        lonely.paint(&painter, nullptr, nullptr);
    }

    // Stored links listed before their ideas get their ends and their paths.
    void storedLinksBeforeIdeasShow()
    {
        std::unique_ptr<DocumentObj> document = openFixture(QStringLiteral("linksbeforeideas.vlod"));
        QVERIFY(document && document->documentNode());
        QGraphicsView view;
        auto* canvas = new Canvas(&view, document->documentNode(), nullptr, QUuid());
        view.setScene(canvas);
        canvas->setDocumentNode(document->documentNode());
        QCOMPARE(canvas->linkItemCount(), 2);
        for (const CanvasLinkNode* item : canvas->linkItems()) {
            QVERIFY(item->hasEndItems());
            QVERIFY(item->isVisible());
            QVERIFY(item->centreLine().size() >= 2);
            QVERIFY(!item->boundingRect().isEmpty());
            const QPointF middle = (item->fromEnd() + item->toEnd()) / 2;
            QVERIFY(item->contains(item->mapFromScene(middle)));
        }
        view.setScene(nullptr);
        delete canvas;
        document.reset();
        Orbel::Test::flushDeletes();
    }

    // Showing, repainting and turning the view of a map whose list links
    // keep fewer than two bend points (and a cross link with its own shape
    // of one point) changes neither the document nor what it saves.
    void showingWritesNothing()
    {
        std::unique_ptr<DocumentObj> document = openFixture(QStringLiteral("linklistfewpoints.vlod"));
        QVERIFY(document && document->documentNode());
        const QByteArray before = saved(document.get());
        QVERIFY(!before.isEmpty());
        const bool dirtyBefore = document->isDirty();
        const int steps = document->undoStack()->count();
        {
            QGraphicsView view;
            auto* canvas = new Canvas(&view, document->documentNode(), nullptr, QUuid());
            view.setScene(canvas);
            view.resize(600, 700);
            canvas->setDocumentNode(document->documentNode());
            QCOMPARE(canvas->linkItemCount(), 5);
            for (const CanvasLinkNode* item : canvas->linkItems()) {
                QVERIFY(item->hasEndItems());
                QVERIFY(item->centreLine().size() >= 2);
            }
            view.grab();
            canvas->setTiltAndRotation(1500, 3000);
            canvas->setTiltAndRotation(0, 0);
            for (CanvasLinkNode* item : canvas->linkItems())
                item->refreshGeometry();
            view.grab();
            QCoreApplication::processEvents();
            view.setScene(nullptr);
            delete canvas;
        }
        QCOMPARE(document->isDirty(), dirtyBefore);
        QCOMPARE(document->undoStack()->count(), steps);
        QCOMPARE(saved(document.get()), before);
        document.reset();
        Orbel::Test::flushDeletes();
    }

    // Moving an idea on screen only moves its links with it and writes
    // nothing; the document's move moves them too.
    void followsItsIdeas()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 0));
        IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(0, 300));
        LinkNode* ab = fixture.link(a, b);
        LinkNode* ac = fixture.link(a, c);
        Orbel::UIUtil::Vec2DList points;
        points.append(Vec2D(0, 0));
        points.append(Vec2D(0.3, 0.5));
        points.append(Vec2D(0, 1));
        ac->setUseDefaultShape(false);
        ac->setPoints(points);
        fixture.attach();
        fixture.clearHistory();
        CanvasLinkNode* abItem = fixture.itemOf(ab);
        CanvasLinkNode* acItem = fixture.itemOf(ac);
        CanvasIdeaNode* aItem = fixture.itemOf(a);
        const int builds = abItem->geometryBuildCount();

        for (int step = 1; step <= 20; ++step)
            QVERIFY(aItem->localMoveBy(Vec2D(5, 10), false, false));
        QCOMPARE(aItem->pos(), QPointF(100, 200));
        QCOMPARE(abItem->centreLine().first(), QPointF(100, 200));
        QCOMPARE(acItem->controlPoints().at(0).x, 100.0);
        QVERIFY(abItem->geometryBuildCount() > builds);
        // Nothing written while the idea moves on screen.
        QCOMPARE(fixture.stack()->count(), 0);
        QCOMPARE(ac->storedPoints(), points);
        QCOMPARE(a->position(0).x, 0.0);

        aItem->setLocalMoveActive(false);
        QCOMPARE(a->position(0).x, 100.0);
        QCOMPARE(ac->storedPoints(), points);
        QVERIFY(std::hypot(abItem->centreLine().first().x() - 100, abItem->centreLine().first().y() - 200) < 1e-9);
    }

    // Only what moves the items on screen rebuilds the path: not the zoom
    // or the mode.
    void rebuildsOnlyWhenTheViewMoves()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 200));
        LinkNode* link = fixture.link(a, b);
        fixture.attach();
        CanvasLinkNode* item = fixture.itemOf(link);
        Canvas* canvas = fixture.canvas();
        // Built once when it got its ends, however often attaching moved
        // the view state or placed the ideas where they already stood.
        QCOMPARE(item->geometryBuildCount(), 1);
        const int builds = item->geometryBuildCount();
        canvas->CanvasStateRoot::setZoom(1.5);
        canvas->setMode(CanvasStateRoot::BrainstormMode);
        canvas->setMode(CanvasStateRoot::NormalMode);
        QCOMPARE(item->geometryBuildCount(), builds);
        canvas->setTiltAndRotation(2000, 1000);
        QVERIFY(item->geometryBuildCount() > builds);
        // Tilted, the path still runs between the two items.
        QVERIFY(std::hypot(item->centreLine().first().x() - fixture.itemOf(a)->pos().x(),
                           item->centreLine().first().y() - fixture.itemOf(a)->pos().y())
                < 1e-6);
        QVERIFY(std::hypot(item->centreLine().last().x() - fixture.itemOf(b)->pos().x(),
                           item->centreLine().last().y() - fixture.itemOf(b)->pos().y())
                < 1e-6);
    }

    // A change of the link's style rebuilds the drawing from the new value;
    // a change on another layer is ignored.
    void followsTheLinksStyle()
    {
        CanvasFixture fixture(false);
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 300));
        LinkNode* link = fixture.link(a, b);
        fixture.attach();
        CanvasLinkNode* item = fixture.itemOf(link);
        link->setLineWidthStyle(Enums::LineWidthGraduated);
        QVERIFY(item->isGraduated());
        QVERIFY(item->vertexWidths().first() > item->vertexWidths().last());
        link->setDirection(Enums::DirectionLeftToRight);
        link->setArrowStyle(Enums::ArrowTriangle);
        QCOMPARE(item->direction(), int(Enums::DirectionLeftToRight));
        QVERIFY(item->toEndClip() != fixture.itemOf(b)->outlinePolygon());
        link->setPenStyle(Qt::DashLine);
        QVERIFY(!item->dashHoles().isEmpty());
        link->setLineStyle(Enums::LinePolygon);
        item->handleLineStyleChanged(link->id(), 5, Enums::LineSpline);
        QCOMPARE(item->lineStyle(), int(Enums::LinePolygon));
        link->setLineStyle(Enums::LineSpline);
        QCOMPARE(item->lineStyle(), int(Enums::LineSpline));

        // The ends trade places with the link's.
        link->makeFromIdea(b);
        QCOMPARE(item->fromItem(), fixture.itemOf(b));
        QCOMPARE(item->toItem(), fixture.itemOf(a));
        QCOMPARE(item->centreLine().first(), fixture.itemOf(b)->pos());
    }

    // A map of links in every line style, width style and arrow style, shown
    // in a canvas view: every link drawn, with a picture of the view left in
    // ORBEL_SCREENSHOT_DIR when it is set, for a person to look at.
    void viewOfEveryStyle()
    {
        CanvasFixture fixture(false);
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        const int styles[] = { Enums::LinePolygon, Enums::LineSpline, Enums::LineFlowchart, Enums::LineOrganic };
        QList<LinkNode*> links;
        for (int i = 0; i < 8; ++i) {
            const double angle = i * M_PI / 4.0;
            IdeaNode* idea = fixture.addIdea(QStringLiteral("Style %1").arg(i),
                                             Vec2D(450 * std::cos(angle), 300 * std::sin(angle)));
            LinkNode* link = fixture.link(centre, idea);
            link->setLineStyle(styles[i % 4]);
            link->setLineWidthStyle(i < 4 ? Enums::LineWidthGraduated : Enums::LineWidthConstant);
            link->setArrowStyle(1 + i % 3);
            link->setDirection(i % 2 ? Enums::DirectionBothWays : Enums::DirectionLeftToRight);
            if (i == 5)
                link->setPenStyle(Qt::DashLine);
            links.append(link);
            if (i == 0 || i == 4) {
                // A small tree below, bending its links in the link's style.
                for (int k = 0; k < 3; ++k)
                    links.append(fixture.link(idea, fixture.addIdea(QStringLiteral("Leaf %1").arg(k),
                                                                    Vec2D(idea->position(0).x + 150 * (k - 1),
                                                                          idea->position(0).y + 200))));
                idea->changeSubtreeLayout(0, i == 0 ? Enums::TopDown : Enums::CircularChainClockwise, false);
            }
        }
        auto* canvas = fixture.canvas();
        Orbel::MMView::CanvasView view(canvas, nullptr);
        view.resize(1200, 900);
        fixture.attach();
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.fitToView();
        QCoreApplication::processEvents();
        for (const LinkNode* link : std::as_const(links)) {
            const CanvasLinkNode* item = fixture.itemOf(link);
            QVERIFY(item && item->hasEndItems() && item->isVisible());
            QVERIFY(item->centreLine().size() >= 2);
        }
        const QImage picture = view.grab().toImage();
        QVERIFY(!picture.isNull());
        const QString folder = qEnvironmentVariable("ORBEL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("linkstyles.png"))));
        view.setScene(nullptr);
    }
};

ORBEL_TEST_MAIN(TestCanvasLinkItem)

#include "tst_canvaslinkitem.moc"
