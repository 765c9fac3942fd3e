// The in-memory maps of the map view's benchmarks draw their pictures as the
// program's own saves draw them once opened: with the picture placeholder
// the program gives the image ideas it makes, one shape node for all, the
// title underneath; saved and opened again, each picture's item is shaped
// and drawn alike.
#include "core/util/singleton.h"
#include "core/uiutil/vec2d.h"
#include "format/xmlstreamdocexporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "shapes/shapeimagedummy.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/generatedmap.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"

#include <QByteArray>
#include <QGraphicsView>
#include <QImage>
#include <QList>
#include <QString>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::GeneratedMap;

namespace {

QByteArray savedMap(DocumentObj* doc)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    exporter.exportToBuffer(&bytes, QStringLiteral("generated.vlod"), doc);
    return bytes;
}

// A document's map on a canvas of its own.
struct Shown
{
    explicit Shown(DocumentObj* doc)
    {
        canvas = new Canvas(&view, doc->documentNode(), nullptr, QUuid::createUuid());
        view.setScene(canvas);
        view.resize(800, 600);
        canvas->setDocumentNode(layeredNodeCast(doc->documentNode()));
    }
    ~Shown()
    {
        view.setScene(nullptr);
        delete canvas;
    }
    Shown(const Shown&) = delete;
    Shown& operator=(const Shown&) = delete;

    QGraphicsView view;
    Canvas* canvas = nullptr;
};

} // namespace

class TestGeneratedMaps : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        Orbel::Test::flushDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void picturesAreAsAnOpenedSaveHasThem_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("content");
        QTest::newRow("bushy") << QStringLiteral("bushy") << 400 << int(GeneratedMap::Content::Realistic);
        QTest::newRow("wide") << QStringLiteral("wide") << 300 << int(GeneratedMap::Content::Realistic);
        QTest::newRow("comb, every body") << QStringLiteral("comb") << 300 << int(GeneratedMap::Content::EveryBody);
    }

    // Each image idea against the same idea of the map's save opened again
    // and against an image idea the program makes: the placeholder shape,
    // one shape node for all, the same title location and shape name; then
    // every picture's item shaped and drawn alike at 100 %.
    void picturesAreAsAnOpenedSaveHasThem()
    {
        QFETCH(QString, shape);
        QFETCH(int, count);
        QFETCH(int, content);
        GeneratedMap map(shape, count, GeneratedMap::Content(content));
        QVERIFY(map.isComplete());
        const QByteArray save = savedMap(map.document());
        auto opened = Orbel::Bench::openedNative(save);
        const QList<IdeaNode*> generated = Orbel::Bench::imageIdeasOf(map.document());
        const QList<IdeaNode*> reopened = Orbel::Bench::imageIdeasOf(opened.get());
        QVERIFY(generated.size() >= 3);
        QCOMPARE(reopened.size(), generated.size());
        for (qsizetype i = 0; i < generated.size(); ++i) {
            const IdeaNode* idea = generated.at(i);
            QVERIFY2(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(idea->shape()),
                     qPrintable(QStringLiteral("picture %1 has no placeholder").arg(i)));
            QVERIFY(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(reopened.at(i)->shape()));
            QCOMPARE(idea->shapeNodeId(), generated.first()->shapeNodeId());
            QCOMPARE(idea->titleLocation(), reopened.at(i)->titleLocation());
            QCOMPARE(idea->shapeName(), reopened.at(i)->shapeName());
            QCOMPARE(idea->title(), reopened.at(i)->title());
        }
        // The placeholder node holds the same shape as the opened one.
        const ShapeNode* node = resourceShapeNodeById(map.document()->documentNode(), generated.first()->shapeNodeId());
        const ShapeNode* openedNode = resourceShapeNodeById(opened->documentNode(), reopened.first()->shapeNodeId());
        QVERIFY(node && openedNode);
        QCOMPARE(node->shapeStringList(), openedNode->shapeStringList());

        // Shown, each picture's item is shaped and drawn alike (the area
        // around each item taken from its own place: a read places the map
        // anew).
        {
            const Shown shownMap(map.document());
            const Shown shownOpened(opened.get());
            for (qsizetype i = 0; i < generated.size(); ++i) {
                const CanvasIdeaNode* item = shownMap.canvas->canvasItemForId(generated.at(i));
                const CanvasIdeaNode* expected = shownOpened.canvas->canvasItemForId(reopened.at(i));
                QVERIFY(item && expected);
                QVERIFY(qobject_cast<const Orbel::ShapeLib::ShapeImageDummy*>(item->boundShape()));
                QCOMPARE(item->boundingRect(), expected->boundingRect());
                const QRectF own = item->boundingRect().adjusted(-8, -8, 8, 8);
                const QImage drawn = Orbel::Test::renderCanvasArea(shownMap.canvas, own.translated(item->pos()), false);
                const QImage wanted =
                    Orbel::Test::renderCanvasArea(shownOpened.canvas, own.translated(expected->pos()), false);
                QVERIFY2(Orbel::Test::differingPixels(drawn, wanted, drawn.rect()) == 0,
                         qPrintable(QStringLiteral("picture %1 is drawn otherwise").arg(i)));
            }
        }

        // An image idea the program makes finds the map's placeholder node
        // equal to its own shape, and takes its title location.
        IdeaNode* made = addImageIdeaWithImage(map.document()->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0),
                                               generated.first()->image(), QStringLiteral("made"));
        QVERIFY(made);
        QCOMPARE(made->shapeNodeId(), generated.first()->shapeNodeId());
        QCOMPARE(made->titleLocation(), generated.first()->titleLocation());
        QCOMPARE(made->shapeName(), generated.first()->shapeName());
        opened.reset();
    }
};

ORBEL_TEST_MAIN(TestGeneratedMaps)

#include "tst_generatedmaps.moc"
