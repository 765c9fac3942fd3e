// Drawing a map on the canvas against drawing the same ideas without a
// scene, in the same run, over one generated "bushy" map:
// - first paint of 10,000 ideas: attaching the document (every idea item
//   and every link item made, the links given their ends and their paths),
//   the scene rectangle, and one full paint of the canvas view at fit zoom
//   into a 1920 x 1080 image; the baseline builds a shape client for every
//   idea and paints it, with its title, at its place at fit zoom, and draws
//   each link's straight line. The paint alone is set beside the paint of
//   the same scene with every title hidden (goal <= 1.5): a title too small
//   to read costs little more than none.
// - one frame with 5,000 visible ideas and their links: one paint of the
//   scene into a 4k image at zoom 1 and at zoom 0.25, against the same 5,000
//   shape clients painted directly with the links' straight lines.
#include "bench/mapview/mapbench.h"
#include "core/features/featuremanager.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/titleshadow.h"
#include "media/icons/markerdatabaseimpl.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "shapes/shape.h"
#include "shapes/shapeclient.h"
#include "shapes/shapesfactory.h"
#include "tests/support/generatedmap.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;

using Orbel::Bench::flushDeferredDeletes;
using Orbel::Bench::ideaCount;
using Orbel::Bench::median;

namespace {

// The zoom at which the flat rectangle fits the image, as the view fits.
double fitZoom(const QRectF& map, const QSize& image)
{
    const double ratio = std::max(map.height() / image.height(), map.width() / image.width());
    return std::clamp(1.0 / ratio, 0.05, 1.0);
}

QRectF mapRect(const GeneratedMap& map)
{
    QRectF area;
    for (const IdeaNode* idea : map.ideas()) {
        const Orbel::UIUtil::Vec2D at = idea->position(0);
        area |= QRectF(at.x - 60, at.y - 40, 120, 80);
    }
    return area;
}

// The shape each idea shows: the canvas binds it when it posts the idea;
// without it the baseline's clients would draw only their placeholder.
void bindShapes(const GeneratedMap& map)
{
    for (IdeaNode* idea : map.ideas()) {
        if (!idea->shape())
            idea->RestoreShapePtr();
    }
}

// The baseline's clients: one per idea, as the item makes its own.
std::vector<std::unique_ptr<Orbel::ShapeLib::ShapeClient>> clientsFor(const GeneratedMap& map, int count)
{
    std::vector<std::unique_ptr<Orbel::ShapeLib::ShapeClient>> clients;
    for (const IdeaNode* idea : map.ideas()) {
        if (int(clients.size()) >= count)
            break;
        auto client = std::make_unique<Orbel::ShapeLib::ShapeClient>(idea->shape(), idea->wMatrix(), 1.0,
                                                                     idea->title(), idea->font(),
                                                                     idea->titleLocation());
        client->applyZoom();
        clients.push_back(std::move(client));
    }
    return clients;
}

// The straight line of every link: from each idea's parent to the idea.
std::vector<QLineF> linkLines(const GeneratedMap& map, int count)
{
    std::vector<QLineF> lines;
    lines.reserve(size_t(count));
    for (const IdeaNode* idea : map.ideas()) {
        if (int(lines.size()) >= count)
            break;
        if (const IdeaNode* parent = idea->constParentIdea(0)) {
            const Orbel::UIUtil::Vec2D from = parent->position(0);
            const Orbel::UIUtil::Vec2D to = idea->position(0);
            lines.emplace_back(from.x, from.y, to.x, to.y);
        }
    }
    return lines;
}

// Every link's line, then every client painted with its title at its
// idea's place, the map scaled by zoom about the rectangle's top left.
void paintClients(QPainter& painter, const GeneratedMap& map,
                  const std::vector<std::unique_ptr<Orbel::ShapeLib::ShapeClient>>& clients,
                  const std::vector<QLineF>& lines, const QRectF& area, double zoom)
{
    painter.save();
    painter.scale(zoom, zoom);
    painter.translate(-area.topLeft());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (const QLineF& line : lines)
        painter.drawLine(line);
    painter.restore();
    for (size_t i = 0; i < clients.size(); ++i) {
        const Orbel::UIUtil::Vec2D at = map.ideas()[i]->position(0);
        Orbel::ShapeLib::ShapeClient* client = clients[i].get();
        painter.save();
        painter.translate(at.x, at.y);
        painter.setBrush(client->fillBrush());
        client->paint(&painter, false, Qt::blue, false, 1.0, false, 1.0);
        if (const Orbel::ShapeLib::Shape* shape = client->boundShape()) {
            const QSizeF size = client->size();
            QRectF used;
            painter.setPen(client->textColor());
            shape->layoutTitleText(client->text(), QRectF(-size.width() / 2, -size.height() / 2, size.width(),
                                                          size.height()),
                                   client, Qt::AlignCenter | Qt::TextWordWrap, client->font(), &painter, &used);
        }
        painter.restore();
    }
    painter.restore();
}

void report(const char* what, double view, double baseline, double goalRatio, const char* absolute)
{
    const double ratio = baseline > 0 ? view / baseline : 0.0;
    qInfo("%s: view %.1f ms, baseline %.1f ms, ratio %.2f (goal <= %.1f) %s; project figure %s", what, view, baseline,
          ratio, goalRatio, ratio <= goalRatio ? "met" : "MISSED", absolute);
}

} // namespace

class BenchFirstPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
    }
    void cleanupTestCase()
    {
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void firstPaintOf10000Ideas()
    {
        const int count = ideaCount(10000);
        QElapsedTimer building;
        building.start();
        GeneratedMap map(QStringLiteral("bushy"), count);
        qInfo("map of %d ideas built in %.1f ms", count, double(building.nsecsElapsed()) / 1e6);
        QVERIFY(map.isComplete());
        const QSize size(1920, 1080);
        const QRectF area = mapRect(map);
        const double zoom = fitZoom(area, size);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);

        bindShapes(map);
        std::vector<double> baseline;
        for (int run = 0; run < 3; ++run) {
            image.fill(Qt::white);
            QElapsedTimer timer;
            ORBEL_CALLGRIND_START();
            timer.start();
            auto clients = clientsFor(map, count);
            const std::vector<QLineF> lines = linkLines(map, count);
            QPainter painter(&image);
            paintClients(painter, map, clients, lines, area, zoom);
            painter.end();
            baseline.push_back(double(timer.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("first paint baseline");
        }

        std::vector<double> view;
        // The paint alone, with titles and with every title hidden.
        std::vector<double> paints;
        std::vector<double> hiddenPaints;
        for (int run = 0; run < 6; ++run) {
            // Alternately with titles and without.
            const bool titlesHidden = run % 2 == 1;
            image.fill(Qt::white);
            // Every run is a first paint: the title shadows' pictures, the
            // titles' recorded drawings and shaped texts are kept
            // program-wide, and a later run would find the first's.
            Orbel::MMView::TitleShadow::clearCache();
            Orbel::MMView::CanvasIdeaTitle::clearShapedTexts();
            QElapsedTimer timer;
            ORBEL_CALLGRIND_START();
            timer.start();
            auto* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
            CanvasView canvasView(canvas, nullptr);
            canvasView.resize(size);
            // Shown (off screen), so that its viewport takes the view's size
            // before it fits: a hidden view's viewport keeps its first small
            // size, and render() would paint only the part of the map it shows.
            canvasView.setAttribute(Qt::WA_DontShowOnScreen);
            canvasView.show();
            canvas->setDocumentNode(map.document()->documentNode());
            canvasView.fitToView();
            // At once (the canvas's own setter animates), fitting the ideas to
            // the viewport, which the scroll bars leave a little smaller (and
            // a hundredth less, as the view centres on whole pixels).
            canvas->CanvasStateRoot::setZoom(0.99 * fitZoom(area, canvasView.viewport()->size()));
            if (titlesHidden) {
                for (Orbel::MMView::CanvasIdeaNode* item : canvas->ideaItems()) {
                    if (Orbel::MMView::CanvasIdeaTitle* title = item ? item->titleItem() : nullptr)
                        title->setVisible(false);
                }
            }
            ORBEL_CALLGRIND_STOP(titlesHidden ? "attach, titles hidden" : "attach");
            ORBEL_CALLGRIND_START();
            QElapsedTimer painting;
            painting.start();
            QPainter painter(&image);
            canvasView.render(&painter);
            painter.end();
            (titlesHidden ? hiddenPaints : paints).push_back(double(painting.nsecsElapsed()) / 1e6);
            if (!titlesHidden)
                view.push_back(double(timer.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP(titlesHidden ? "first paint, titles hidden" : "first paint");
            // The paint showed every idea.
            const QRectF shown = canvasView.mapToScene(canvasView.viewport()->rect()).boundingRect();
            QVERIFY2(shown.contains(area),
                     qPrintable(QStringLiteral("the view shows %1,%2 %3x%4 of ideas at %5,%6 %7x%8")
                                    .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                    .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
            if (run == 0) {
                // Every link drawn between its two ideas, its path built
                // once when it got its ends.
                const QList<Orbel::MMView::CanvasLinkNode*> links = canvas->linkItems();
                QCOMPARE(links.size(), count - 1);
                qint64 builds = 0;
                for (const Orbel::MMView::CanvasLinkNode* link : links) {
                    QVERIFY(link->hasEndItems() && link->centreLine().size() >= 2);
                    builds += link->geometryBuildCount();
                }
                qInfo("%lld link items, %.2f path builds each", qint64(links.size()),
                      links.isEmpty() ? 0.0 : double(builds) / double(links.size()));
            }
            canvasView.setScene(nullptr);
            delete canvas;
            flushDeferredDeletes();
        }
        report(qPrintable(QStringLiteral("first paint, %1 ideas and their links").arg(count)), median(view), median(baseline), 2.0,
               "<= 300 ms");
        const double paint = median(paints);
        const double hidden = median(hiddenPaints);
        const double ratio = hidden > 0 ? paint / hidden : 0.0;
        qInfo("the paint of the fitted map: %.1f ms, with every title hidden %.1f ms, ratio %.2f (goal <= 1.5) %s",
              paint, hidden, ratio, ratio <= 1.5 ? "met" : "MISSED");
    }

    void frameWith5000VisibleIdeas_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("zoom 1") << 1.0;
        QTest::newRow("zoom 0.25") << 0.25;
    }
    void frameWith5000VisibleIdeas()
    {
        QFETCH(double, zoom);
        const int count = ideaCount(5000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());
        const QSize size(3840, 2160);
        // The map at this zoom, drawn whole: every idea is in the frame.
        const QRectF area = mapRect(map);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        const double scale = std::min(zoom, fitZoom(area, size));

        bindShapes(map);
        auto clients = clientsFor(map, count);
        const std::vector<QLineF> lines = linkLines(map, count);
        std::vector<double> baseline;
        for (int run = 0; run < 5; ++run) {
            image.fill(Qt::white);
            QElapsedTimer timer;
            ORBEL_CALLGRIND_START();
            timer.start();
            QPainter painter(&image);
            paintClients(painter, map, clients, lines, area, scale);
            painter.end();
            baseline.push_back(double(timer.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("frame baseline");
        }

        auto* canvas = new Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
        canvas->setDocumentNode(map.document()->documentNode());
        std::vector<double> view;
        for (int run = 0; run < 5; ++run) {
            image.fill(Qt::white);
            QElapsedTimer timer;
            ORBEL_CALLGRIND_START();
            timer.start();
            QPainter painter(&image);
            canvas->render(&painter, QRectF(QPointF(0, 0), QSizeF(area.size() * scale)), area);
            painter.end();
            view.push_back(double(timer.nsecsElapsed()) / 1e6);
            ORBEL_CALLGRIND_STOP("frame view");
        }
        delete canvas;
        flushDeferredDeletes();
        report(qPrintable(QStringLiteral("one frame, %1 ideas and their links, zoom %2").arg(count).arg(zoom)), median(view),
               median(baseline), 1.5, "<= 16 ms");
    }
};

ORBEL_TEST_MAIN(BenchFirstPaint)

#include "bench_firstpaint.moc"
