/*
 * Tests how a canvas node keeps its values per layer, such as rect, colour, picture, grid and
 * rotation centre, through setters, undo, XML reading, layer changes, cloning and deletion. The
 * plain setters are followed on the undo stack, the _p setters through the values and signals they
 * leave. LayerValues compares whole layers, and CanvasSignalLog keeps the order in which different
 * signals arrive, which separate QSignalSpy objects cannot show. The layered node and the canvas
 * each have a layer count, so tests that need several layers grow both first. Flags such as 0x100
 * are what nodeChanged reports for a group of values.
 */
#include "core/global/enums.h"
#include "core/util/imagealignment.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/nodeactor.h"
#include "model/node/rootnode.h"
#include "model/ops/canvasnodecolorop.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeop.h"
#include "model/style/ideamapstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomElement>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::documentCanvas;
using Orbel::Test::DocumentFixture;
using Orbel::Test::modelFixtureText;
using Orbel::Test::parsedElement;
namespace Enums = Orbel::Global::Enums;

namespace {

// The document's layers, and the canvas's lists grown to them (the layered
// node passes a new count on to its layered nodes only).
void setLayerCount(const DocumentFixture& fixture, int count)
{
    fixture.document()->documentNode()->ensureLayerCount(count);
    documentCanvas(fixture)->ensureLayerCount(count);
}

// Reads the element into the document's canvas the way the tree reader
// does: restoring, then the class's own part.
void readInto(CanvasNode* canvas, const QDomElement& element, bool allLayers)
{
    canvas->setState(Node::Restoring);
    QMap<QUuid, QUuid> ids;
    // allLayers decides whether the per-layer attributes and the layer pictures are read. Without
    // it the single attributes alone count, and they set layer 0.
    canvas->readDom(element, &ids, false, allLayers, false, false, nullptr);
}

// Two calls with the same colour give separate images with equal content, which
// privateSettersAnnounceOnlyWhenActive needs to tell comparing by content from comparing by
// object.
QImage filledImage(const QColor& color)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The canvas's signals in the order they come, as "name layer".
class CanvasSignalLog : public QObject
{
public:
    // titleChanged has no layer and gets its own handler, while the others share one signature and
    // go through record. Using this as the context object ends the connections when the log is
    // destroyed. The class needs no Q_OBJECT, as it declares no signals or slots.
    explicit CanvasSignalLog(CanvasNode* canvas)
    {
        connect(canvas, &Node::titleChanged, this, [this] { entries << QStringLiteral("title"); });
        record(canvas, &CanvasNode::rectChanged, QStringLiteral("rect"));
        record(canvas, &CanvasNode::colorChanged, QStringLiteral("color"));
        record(canvas, &CanvasNode::imageAlignmentChanged, QStringLiteral("alignment"));
        record(canvas, &CanvasNode::imageChanged, QStringLiteral("image"));
        record(canvas, &CanvasNode::gridVisibilityChanged, QStringLiteral("gridvisibility"));
        record(canvas, &CanvasNode::gridColorChanged, QStringLiteral("gridcolor"));
        record(canvas, &CanvasNode::gridLineDistanceChanged, QStringLiteral("distance"));
        record(canvas, &CanvasNode::gridLineWidthChanged, QStringLiteral("width"));
        record(canvas, &CanvasNode::snapToGridChanged, QStringLiteral("snap"));
        record(canvas, &CanvasNode::rotationCenterIdeaIdChanged, QStringLiteral("center"));
    }

    QStringList entries;

private:
    // Value is deduced from each signal, so one function serves colours, pictures, numbers and
    // ids. The handler drops the node id and the value and keeps the name and layer, for example
    // "gridcolor 1". It copies name because it runs long after record has returned.
    template <typename Value>
    void record(CanvasNode* canvas, void (CanvasNode::*signal)(const QUuid&, int, Value), const QString& name)
    {
        connect(canvas, signal, this,
                [this, name](const QUuid&, int layer) { entries << name + QLatin1Char(' ') + QString::number(layer); });
    }
};

class ActorLog : public NodeActor
{
public:
    void preLayered(Node*) override { entries << QStringLiteral("preLayered"); }
    void postLayered(Node*) override { entries << QStringLiteral("postLayered"); }
    QStringList entries;
};

// One layer's ten values, for comparing layers.
struct LayerValues
{
    QRectF rect;
    QColor color;
    int alignment;
    QImage image;
    int gridVisibility;
    QColor gridColor;
    int distance;
    int width;
    bool snap;
    QUuid center;

    // The values are matched to the fields by position, so this order must follow the declarations
    // above. Swapping two neighbours of the same type, such as distance and width, would still
    // compile. Going through the getters means that a layer outside the lists gives their fallback
    // values.
    static LayerValues of(const CanvasNode* canvas, int layer)
    {
        return { canvas->canvasRect(layer),      canvas->backgroundColor(layer), canvas->imageAlignment(layer),
                 canvas->image(layer),           canvas->gridVisibility(layer),  canvas->gridColor(layer),
                 canvas->gridLineDistance(layer), canvas->gridLineWidth(layer),  canvas->snapToGrid(layer),
                 canvas->rotationCenterIdeaId(layer) };
    }

    // Pictures are compared by content, so a copied layer equals its source. A value added to the
    // struct has to be added here and in of() too, or the layer comparisons below would pass
    // without looking at it.
    bool operator==(const LayerValues& other) const
    {
        return rect == other.rect && color == other.color && alignment == other.alignment && image == other.image
               && gridVisibility == other.gridVisibility && gridColor == other.gridColor
               && distance == other.distance && width == other.width && snap == other.snap
               && center == other.center;
    }
};

} // namespace

class TestCanvasNode : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    // The program's default canvas colour is shared by all canvases and outlives a fixture, so a
    // colour set by one test would reach the next without this reset. Deferred deletes are flushed
    // while the singletons still exist.
    void cleanup()
    {
        IdeaMapStyle::setProgramDefaultCanvasColor(Qt::white);
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void createdCanvasIsAnUndoableChild()
    {
        DocumentFixture fixture;
        LayeredNode* layers = fixture.document()->documentNode();
        // Growing the layered node comes first so that the new canvas has three layers to take
        // over. The growth itself is no undo step: the count of 1 checked below belongs to the
        // creation.
        layers->ensureLayerCount(3);

        CanvasNode* canvas = Node::createCanvasNode(layers);

        QVERIFY(canvas);
        QCOMPARE(canvas->type(), 41);
        QCOMPARE(canvas->typeName(), QStringLiteral("Canvas"));
        QCOMPARE(canvas->parentNode(), layers);
        QCOMPARE(canvas->layeredNode(), layers);
        // It follows the layers of its layered node from the start.
        QCOMPARE(canvas->storedLayerCount(), 3);
        QCOMPARE(fixture.stack()->count(), 1);
        const QUuid id = canvas->id();
        fixture.stack()->undo();
        QVERIFY(!layers->childById(id));

        // Without a parent no canvas is made. The cast in the next line gives null for a layered
        // node that is not a canvas, so it can serve as a type test.
        QVERIFY(!Node::createCanvasNode(nullptr));
        QVERIFY(!canvasNodeCast(layers));
    }

    // A fresh canvas stores layer 0 alone. Layers 5 and -1 lie outside its lists on either side,
    // and both get the same fixed answers, which differ from the stored layer in five values, for
    // example a grid line width of 5 instead of 2.
    void defaultsOfAStoredAndAMissingLayer_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("gridVisibility");
        QTest::addColumn<QColor>("gridColor");
        QTest::addColumn<int>("width");
        // The program's default canvas colour is set to show where it is used.
        QTest::newRow("layer 0") << 0 << QColor(Qt::yellow) << 2 << 2 << QColor(Qt::lightGray) << 2;
        QTest::newRow("layer 5") << 5 << QColor(Qt::white) << 1 << 1 << QColor(Qt::blue) << 5;
        QTest::newRow("layer -1") << -1 << QColor(Qt::white) << 1 << 1 << QColor(Qt::blue) << 5;
    }

    void defaultsOfAStoredAndAMissingLayer()
    {
        QFETCH(int, layer);
        QFETCH(QColor, color);
        QFETCH(int, alignment);
        QFETCH(int, gridVisibility);
        QFETCH(QColor, gridColor);
        QFETCH(int, width);
        IdeaMapStyle::setProgramDefaultCanvasColor(Qt::yellow);
        const CanvasNode canvas;

        QCOMPARE(canvas.storedLayerCount(), 1);
        QCOMPARE(canvas.backgroundColor(layer), color);
        QCOMPARE(canvas.imageAlignment(layer), alignment);
        QVERIFY(canvas.image(layer).isNull());
        QCOMPARE(canvas.gridVisibility(layer), gridVisibility);
        QCOMPARE(canvas.gridColor(layer), gridColor);
        // Distance, snapping, rotation centre, picture and rect answer alike for a stored and a
        // missing layer, so they are checked without a column.
        QCOMPARE(canvas.gridLineDistance(layer), 100);
        QCOMPARE(canvas.gridLineWidth(layer), width);
        QCOMPARE(canvas.snapToGrid(layer), false);
        QVERIFY(canvas.rotationCenterIdeaId(layer).isNull());
        QCOMPARE(canvas.canvasRect(layer), QRectF(0, 0, 0, 0));
    }

    // Layers added by growing have values of their own, different from those of layer 0 and of a
    // missing layer. The image alignment shows all three: 2 on a fresh layer 0, 0 on a grown
    // layer, and 1 where there is no layer.
    void grownLayersTakeTheFillValues()
    {
        CanvasNode canvas;
        canvas.ensureLayerCount(3);
        // A smaller count is no request to shrink: the three layers stay.
        canvas.ensureLayerCount(2);

        QCOMPARE(canvas.storedLayerCount(), 3);
        QCOMPARE(canvas.imageAlignment(2), 0);
        QCOMPARE(canvas.gridLineWidth(2), 2);
        QCOMPARE(canvas.gridVisibility(2), 2);
        QCOMPARE(canvas.backgroundColor(2), QColor(Qt::white));
        QCOMPARE(canvas.gridColor(2), QColor(Qt::lightGray));
        QCOMPARE(canvas.visibleLayers(), (QList<int>{ 0, 1, 2 }));

        // Never beyond the model's layer cap.
        canvas.ensureLayerCount(100000);
        QCOMPARE(canvas.storedLayerCount(), LayeredNode::MaxLayerCount);
    }

    // A setter compares with what the getter answers before it touches the lists. Setting 5 on
    // layer 7 therefore pushes no step and does not grow the canvas to eight layers, and
    // setBackgroundColor returns false to say that nothing changed.
    void equalValuesPushNothing()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);

        canvas->setGridLineWidth(0, 2);
        // A missing layer already answers 5.
        canvas->setGridLineWidth(7, 5);
        canvas->setGridColor(0, Qt::lightGray);
        QVERIFY(!canvas->setBackgroundColor(0, canvas->backgroundColor(0)));

        QCOMPARE(fixture.stack()->count(), 0);
        QCOMPARE(canvas->storedLayerCount(), 1);
    }

    void aSetterBeyondTheLayersGrowsEveryList()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        QSignalSpy colors(canvas, &CanvasNode::colorChanged);
        QSignalSpy changes(canvas, &Node::nodeChanged);

        // Layer 4 is the fifth, so the lists grow from one entry to five. The growth belongs to
        // the same single step, and the true result tells the caller that the colour was changed.
        QVERIFY(canvas->setBackgroundColor(4, Qt::red));

        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("change canvas color"));
        QCOMPARE(canvas->storedLayerCount(), 5);
        QCOMPARE(canvas->backgroundColor(4), QColor(Qt::red));
        // The layers in between took the fill values.
        QCOMPARE(canvas->imageAlignment(3), 0);
        QCOMPARE(colors.count(), 1);
        QCOMPARE(colors.at(0).at(0).toUuid(), canvas->id());
        QCOMPARE(colors.at(0).at(1).toInt(), 4);
        QCOMPARE(colors.at(0).at(2).value<QColor>(), QColor(Qt::red));
        // The layers that were filled in are not announced: there is one colorChanged, for layer
        // 4, and one nodeChanged with 0x100.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 0x100);
    }

    // Valid layers run from 0 to MaxLayerCount - 1, and the two rows are the nearest values
    // outside that range.
    void layersOutsideTheCapAreNeverStored_data()
    {
        QTest::addColumn<int>("layer");
        QTest::newRow("negative") << -1;
        QTest::newRow("at the cap") << int(LayeredNode::MaxLayerCount);
    }

    // Each way to write a layer has to check the range itself: the plain setters, the _p setters,
    // the visibility, the saving of a layer's state and the operation. A gap in one of them would
    // show as a grown list, an undo step or a signal.
    void layersOutsideTheCapAreNeverStored()
    {
        QFETCH(int, layer);
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        QSignalSpy changes(canvas, &Node::nodeChanged);

        QVERIFY(!canvas->setBackgroundColor(layer, Qt::red));
        canvas->setGridLineWidth(layer, 9);
        canvas->setRotationCenterIdeaId(layer, QUuid::createUuid());
        canvas->setGridColor_p(layer, Qt::red);
        canvas->setCanvasRect_p(layer, QRectF(1, 2, 3, 4));
        canvas->setVisibleOnLayer(layer, true);
        canvas->pushLayerStateOps(layer);
        // Run directly and not through the stack, because an operation can also be carried out
        // without the setter that would have checked the layer.
        CanvasNodeColorOp op(canvas, layer, Qt::green);
        op.redo();

        QCOMPARE(fixture.stack()->count(), 0);
        QCOMPARE(canvas->storedLayerCount(), 1);
        QCOMPARE(changes.count(), 0);
    }

    void listsFromFilesAreCapped()
    {
        CanvasNode canvas;
        // This replaces a single list, cut from 1000 entries to the cap. The lists can then differ
        // in length, so a getter has to check a layer against its own list: the last allowed layer
        // gives 7, the one after it the fallback 5.
        canvas.setGridLineWidths(QList<int>(1000, 7));
        QCOMPARE(canvas.gridLineWidth(LayeredNode::MaxLayerCount - 1), 7);
        QCOMPARE(canvas.gridLineWidth(LayeredNode::MaxLayerCount), 5);
        // The other lists grew to the layer count only.
        QCOMPARE(canvas.storedLayerCount(), 1);
    }

    // Choosing the same centre again still sends rotationCenterIdeaIdChanged, unlike the equal
    // values in equalValuesPushNothing. As the stored id stays the same, there is no undo step and
    // no nodeChanged.
    void rotationCentreAgainIsAnnouncedAgain()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        const QUuid idea = QUuid::createUuid();
        canvas->setRotationCenterIdeaId(0, idea);
        QCOMPARE(fixture.stack()->count(), 1);
        // The spies are attached after the first choice, so they count the repeated ones only.
        QSignalSpy centers(canvas, &CanvasNode::rotationCenterIdeaIdChanged);
        QSignalSpy changes(canvas, &Node::nodeChanged);

        canvas->setRotationCenterIdeaId(0, idea);

        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(centers.count(), 1);
        QCOMPARE(centers.at(0).at(2).toUuid(), idea);
        QCOMPARE(changes.count(), 0);

        // Not while the node is inactive.
        canvas->setState(Node::Restoring);
        canvas->setRotationCenterIdeaId(0, idea);
        QCOMPARE(centers.count(), 1);
    }

    void privateSettersAnnounceOnlyWhenActive_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QList<int>>("changes");
        QTest::newRow("restoring") << int(Node::Restoring) << QList<int>();
        // The rect reports no change flag of its own.
        QTest::newRow("active") << int(Node::Active) << QList<int>{ 0x100, 0x100, 0x80 };
    }

    void privateSettersAnnounceOnlyWhenActive()
    {
        QFETCH(int, state);
        QFETCH(QList<int>, changes);
        CanvasNode canvas;
        canvas.setState(state);
        CanvasSignalLog log(&canvas);
        QSignalSpy flags(&canvas, &Node::nodeChanged);

        // Traced for the active state: snapping reports 0x100, the first picture 0x100, the equal
        // second picture nothing, the rotation centre 0x80 and the rects nothing, which gives the
        // expected list 0x100, 0x100, 0x80.
        canvas.setSnapToGrid_p(1, true);
        canvas.setImage_p(0, filledImage(Qt::red));
        canvas.setImage_p(0, filledImage(Qt::red));
        canvas.setRotationCenterIdeaId_p(0, QUuid::createUuid());
        canvas.setCanvasRect_p(0, QRectF(0, 0, 10, 10));
        // The height differs by 1e-13, which QRectF's comparison takes as equal, so this is the
        // same rect and no second change.
        canvas.setCanvasRect_p(0, QRectF(0, 0, 10, 10 + 1e-13));

        QList<int> reported;
        for (const QList<QVariant>& call : flags)
            reported << call.at(0).toInt();
        QCOMPARE(reported, changes);
        QCOMPARE(log.entries.isEmpty(), state != Node::Active);
        // The value is stored in both states; the state decides only whether it is announced.
        // Layer 1 did not exist before the call, so the _p setter has grown the lists as well.
        QVERIFY(canvas.snapToGrid(1));
        QCOMPARE(canvas.canvasRect(0), QRectF(0, 0, 10, 10));
    }

    void insertedLayerCopiesTheTemplate()
    {
        CanvasNode canvas;
        // Each of the ten values is moved away from what a new layer would hold, so a list that
        // insertLayer left out shows up in the comparison.
        canvas.setCanvasRect_p(0, QRectF(-5, -5, 10, 10));
        canvas.setBackgroundColor_p(0, Qt::red);
        canvas.setImageAlignment_p(0, 3);
        canvas.setImage_p(0, filledImage(Qt::green));
        canvas.setGridVisibility_p(0, 3);
        canvas.setGridColor_p(0, Qt::darkBlue);
        canvas.setGridLineDistance_p(0, 40);
        canvas.setGridLineWidth_p(0, 7);
        canvas.setSnapToGrid_p(0, true);
        canvas.setRotationCenterIdeaId_p(0, QUuid::createUuid());
        const LayerValues first = LayerValues::of(&canvas, 0);

        // The arguments are the place of the new layer and the layer to copy. Copy and template
        // hold the same values afterwards, so layer 1 has to match first whichever of the two it
        // is.
        canvas.insertLayer(-1, 0);

        QCOMPARE(canvas.storedLayerCount(), 2);
        QVERIFY(LayerValues::of(&canvas, 1) == first);

        // A different colour tells the two equal layers apart, so the check after removeLayer(0)
        // proves that layer 1 has moved down to place 0.
        canvas.setBackgroundColor_p(1, Qt::cyan);
        const LayerValues second = LayerValues::of(&canvas, 1);
        canvas.removeLayer(0);
        QCOMPARE(canvas.storedLayerCount(), 1);
        QVERIFY(LayerValues::of(&canvas, 0) == second);

        // A template beyond the lists gives the values of a missing layer.
        canvas.insertLayer(0, 9);
        // The new layer took place 0 with the fallback values, a width of 5 and a blue grid, and
        // pushed the cyan one from 0 to 1.
        QCOMPARE(canvas.gridLineWidth(0), 5);
        QCOMPARE(canvas.gridColor(0), QColor(Qt::blue));
        QCOMPARE(canvas.backgroundColor(1), QColor(Qt::cyan));
        // Removing a layer that does not exist changes nothing.
        canvas.removeLayer(7);
        QCOMPARE(canvas.storedLayerCount(), 2);
    }

    void layerChangesOfTheDocumentReachTheCanvas()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        canvas->setGridLineWidth(0, 9);
        LayeredNode* layers = fixture.document()->documentNode();

        // The layered node passes an added layer on to the canvas by itself, copied values
        // included: layer 1 starts with the width 9 of layer 0. Its ensureLayerCount does not
        // reach the canvas, which is why setLayerCount calls both.
        layers->addLayer(0);
        QCOMPARE(canvas->storedLayerCount(), 2);
        QCOMPARE(canvas->gridLineWidth(1), 9);
        canvas->setGridLineWidth(1, 4);

        // Width 4 exists on layer 1 only. One undo has to bring back the layer and this width, so
        // the deletion must save the canvas's values for the layer before they are dropped.
        layers->deleteLayer(1);
        QCOMPARE(canvas->storedLayerCount(), 1);
        fixture.stack()->undo();
        QCOMPARE(canvas->storedLayerCount(), 2);
        QCOMPARE(canvas->gridLineWidth(1), 4);
    }

    void creationOperationsOfEveryLayer()
    {
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);
        QList<NodeOp*> ops;
        canvas->appendCreationOps(ops);
        // appendCreationOps hands over plain pointers that the caller has to delete. The vector
        // takes them over at once, so a failing check, which returns early, does not leak them;
        // ops is still used for reading.
        std::vector<std::unique_ptr<NodeOp>> owned(ops.begin(), ops.end());

        QList<NodeOp*> base;
        // Naming the base class calls Node's own version, which shows how many operations at the
        // front are not about layers. These are wanted for their count alone and are deleted right
        // away.
        canvas->Node::appendCreationOps(base);
        const qsizetype nodeOps = base.size();
        qDeleteAll(base);
        QCOMPARE(ops.size(), nodeOps + 18);
        // Each layer gives nine operations with the type ids 145 to 153, and one layer is finished
        // before the next begins. Two layers therefore add 18 after the node's own.
        const QList<int> order{ 145, 146, 147, 148, 149, 150, 151, 152, 153 };
        QList<int> typeIds;
        for (qsizetype i = nodeOps; i < ops.size(); ++i)
            typeIds << ops.at(i)->typeId();
        QCOMPARE(typeIds, order + order);
        for (qsizetype i = nodeOps; i < ops.size(); ++i)
            QCOMPARE(ops.at(i)->nodeId(), canvas->id());
    }

    void deletionIsOneStepThatUndoes()
    {
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);
        // The edits are spread over both layers and include a picture, so a deletion that saved
        // only one layer or only the plain values could not restore an equal canvas.
        canvas->setBackgroundColor(1, Qt::red);
        canvas->setImage(0, filledImage(Qt::blue));
        canvas->setGridLineDistance(1, 33);
        const QUuid id = canvas->id();
        const LayerValues first = LayerValues::of(canvas, 0);
        const LayerValues second = LayerValues::of(canvas, 1);
        LayeredNode* layers = fixture.document()->documentNode();

        layers->deleteChild(canvas);

        QVERIFY(!layers->childById(id));
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("delete canvas"));
        fixture.stack()->undo();
        CanvasNode* restored = canvasNodeCast(layers->childById(id));
        QVERIFY(restored);
        QCOMPARE(restored->title(), QStringLiteral("canvas"));
        QVERIFY(LayerValues::of(restored, 0) == first);
        QVERIFY(LayerValues::of(restored, 1) == second);

        const int steps = fixture.stack()->count();
        // Neither a null pointer nor a canvas without a parent has anything to be removed from, so
        // no step is pushed in either case.
        deleteCanvasNode(nullptr);
        CanvasNode loose;
        deleteCanvasNode(&loose);
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void cloneCopiesEveryLayer()
    {
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);
        // Layer 1 gets values that layer 0 does not have, so a clone that repeated layer 0 or left
        // out the second layer would not compare equal.
        canvas->setSnapToGrid(1, true);
        canvas->setCanvasRect_p(1, QRectF(1, 2, 3, 4));
        const int steps = fixture.stack()->count();

        const std::unique_ptr<Node> copy = canvas->clone();

        const CanvasNode* canvasCopy = canvasNodeCast(copy.get());
        QVERIFY(canvasCopy);
        QVERIFY(canvasCopy->id() != canvas->id());
        QCOMPARE(canvasCopy->title(), QStringLiteral("canvas"));
        QVERIFY(LayerValues::of(canvasCopy, 0) == LayerValues::of(canvas, 0));
        QVERIFY(LayerValues::of(canvasCopy, 1) == LayerValues::of(canvas, 1));
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void perLayerFormsWinOverSingleAttributes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("allLayers");
        QTest::addColumn<QList<QColor>>("colors");
        QTest::addColumn<QList<int>>("alignments");
        const QString colors = QStringLiteral("colorv=\"#ff0000;;#00ff00\" color=\"#0000ff\"");
        // The empty middle part is dropped, so the second colour found, green, goes to layer 1 and
        // not to layer 2, which keeps its white fill. The blue single attribute is ignored because
        // the per-layer form is present.
        QTest::newRow("per-layer form, empty part skipped")
            << colors << true << QList<QColor>{ Qt::red, Qt::green, Qt::white } << QList<int>{ 2, 0, 0 };
        // The same attributes with the flag off: the per-layer form is passed over, blue goes to
        // layer 0, and the other layers keep their white fill.
        QTest::newRow("without the reader flag")
            << colors << false << QList<QColor>{ Qt::blue, Qt::white, Qt::white } << QList<int>{ 2, 0, 0 };
        // Alignments treat an empty part differently from colours: it holds its place and becomes
        // -1, like an unknown key. "centered;;tiled" thus gives 1, -1, 3, and "stretched" is not
        // used.
        QTest::newRow("alignment keys, empty part kept")
            << QStringLiteral("alignmentv=\"centered;;tiled\" alignment=\"stretched\"") << true
            << QList<QColor>{ Qt::white, Qt::white, Qt::white } << QList<int>{ 1, -1, 3 };
        QTest::newRow("unknown alignment key")
            << QStringLiteral("alignment=\"diagonal\"") << false << QList<QColor>{ Qt::white, Qt::white, Qt::white }
            << QList<int>{ -1, 0, 0 };
        // An empty single attribute counts as absent, so layer 0 keeps its default of 2 instead of
        // getting the -1 of an unknown key.
        QTest::newRow("empty alignment ignored")
            << QStringLiteral("alignment=\"\"") << true << QList<QColor>{ Qt::white, Qt::white, Qt::white }
            << QList<int>{ 2, 0, 0 };
        QTest::newRow("bad colour text is black")
            << QStringLiteral("color=\"no colour\"") << false << QList<QColor>{ Qt::black, Qt::white, Qt::white }
            << QList<int>{ 2, 0, 0 };
    }

    void perLayerFormsWinOverSingleAttributes()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, allLayers);
        QFETCH(QList<QColor>, colors);
        QFETCH(QList<int>, alignments);
        // Layer 0 takes the program's default colour, so it is fixed here before the fixture
        // builds the canvas. The rows that read no colour expect white.
        IdeaMapStyle::setProgramDefaultCanvasColor(Qt::white);
        DocumentFixture fixture;
        setLayerCount(fixture, 3);
        CanvasNode* canvas = documentCanvas(fixture);
        const QDomElement element = parsedElement(QStringLiteral("<Canvas %1/>").arg(attributes));
        QVERIFY(!element.isNull());

        readInto(canvas, element, allLayers);

        QList<QColor> readColors;
        QList<int> readAlignments;
        for (int layer = 0; layer < 3; ++layer) {
            readColors << canvas->backgroundColor(layer);
            readAlignments << canvas->imageAlignment(layer);
        }
        QCOMPARE(readColors, colors);
        QCOMPARE(readAlignments, alignments);
        // The canvas is in the restoring state while it is read, so filling it must leave nothing
        // to undo.
        QCOMPARE(fixture.stack()->count(), 0);
    }

    void everyValueIsRead_data()
    {
        // The id is made here once and goes both into the attribute text and into the expected
        // column, so that the two agree within a row.
        const QUuid idea = QUuid::createUuid();
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("allLayers");
        QTest::addColumn<QUuid>("idea");
        // With the flag off these attributes reach layer 0 only, so the test checks nothing on
        // layer 1 for this row. TRUE in capitals has to count as true.
        QTest::newRow("single attributes set layer 0")
            << QStringLiteral("gridvisibility=\"visiblealways\" gridcolor=\"#800000\" gridlinedistance=\"40\" "
                              "gridlinewidth=\"7\" snaptogrid=\"TRUE\" rotationcenterideaid=\"%1\"")
                   .arg(idea.toString())
            << false << idea;
        // "40;;50" drops the empty part, so layer 1 gets 50, while the id list ending in ";;" has
        // to leave layer 1 without a centre. The single gridlinewidth of 99 must lose to "7;8".
        QTest::newRow("per-layer forms")
            << QStringLiteral("gridvisibilityv=\"visiblealways;visiblein2d\" gridcolorv=\"#800000;#ff0000\" "
                              "gridlinedistancev=\"40;;50\" gridlinewidthv=\"7;8\" snaptogridv=\"1;false\" "
                              "rotationcenterideaidv=\"%1;;\" gridlinewidth=\"99\"")
                   .arg(idea.toString())
            << true << idea;
    }

    void everyValueIsRead()
    {
        QFETCH(QString, attributes);
        QFETCH(bool, allLayers);
        QFETCH(QUuid, idea);
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);

        readInto(canvas, parsedElement(QStringLiteral("<Canvas %1/>").arg(attributes)), allLayers);

        QCOMPARE(canvas->gridVisibility(0), int(Enums::GridVisibleAlways));
        QCOMPARE(canvas->gridColor(0), QColor(0x80, 0, 0));
        QCOMPARE(canvas->gridLineDistance(0), 40);
        QCOMPARE(canvas->gridLineWidth(0), 7);
        QVERIFY(canvas->snapToGrid(0));
        QCOMPARE(canvas->rotationCenterIdeaId(0), idea);
        if (allLayers) {
            QCOMPARE(canvas->gridColor(1), QColor(Qt::red));
            QCOMPARE(canvas->gridLineDistance(1), 50);
            QCOMPARE(canvas->gridLineWidth(1), 8);
            QVERIFY(!canvas->snapToGrid(1));
            QVERIFY(canvas->rotationCenterIdeaId(1).isNull());
        }
    }

    void layerImagesAreReadFromTheirElements()
    {
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);
        const QDomElement element = parsedElement(modelFixtureText(QStringLiteral("canvas-images.xml")));
        QVERIFY(!element.isNull());
        // The damaged picture of layer 0 is reported and skipped, and reading goes on: the picture
        // of layer 1 still has to arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("layer 0 is damaged or too large"));

        readInto(canvas, element, true);

        // Layer 1 holds the picture with the pixels the fixture's writer
        // drew; layer 0 declared 4 GiB and was refused; layer 3 is beyond the
        // document's layers and the element without a layer is skipped.
        const QImage picture = canvas->image(1);
        QCOMPARE(picture.size(), QSize(4, 2));
        // The alpha changes with the row, 255 in row 0 and 155 in row 1, so transparency has to
        // survive as well. The pixel at x = 3, y = 1 is red 180, green 120, blue 75, alpha 155.
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 4; ++x)
                QCOMPARE(picture.pixel(x, y), qRgba(60 * x, 120 * y, 255 - 60 * x, 255 - 100 * y));
        }
        QVERIFY(canvas->image(0).isNull());
        QCOMPARE(canvas->storedLayerCount(), 2);
        QVERIFY(canvas->image(3).isNull());

        // Without the reader flag no picture is read.
        DocumentFixture other;
        setLayerCount(other, 2);
        readInto(documentCanvas(other), element, false);
        QVERIFY(documentCanvas(other)->image(1).isNull());
    }

    void rotationCentresFollowRenewedIds()
    {
        CanvasNode canvas;
        const QUuid stored = QUuid::createUuid();
        const QUuid renewed = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        // Layer 0 refers to an id that the map renews, layer 1 to one that the map does not
        // mention. An unknown id has to be kept as it is and not cleared.
        canvas.setRotationCenterIdeaIds({ stored, other });

        canvas.resolveIdsAfterLoad({ { stored, renewed } });

        QCOMPARE(canvas.rotationCenterIdeaId(0), renewed);
        QCOMPARE(canvas.rotationCenterIdeaId(1), other);
    }

    void currentLayerChangeAnnouncesWhatDiffers_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("differ");
        QTest::addColumn<QStringList>("entries");
        // The rotation centre is announced on each switch, even between equal layers, while a
        // value such as the grid colour is announced only when the two layers differ in it.
        QTest::newRow("equal layers") << 0 << false << QStringList{ "center 1" };
        QTest::newRow("grid colour differs") << 0 << true << QStringList{ "gridcolor 1", "center 1" };
        // Layer 7 does not exist, so there is no stored layer to compare with and the full list
        // goes out. The order is part of the check; snapping has no entry in it.
        QTest::newRow("from beyond the layers")
            << 7 << false
            << QStringList{ "rect 1",  "color 1",    "alignment 1", "image 1", "gridvisibility 1",
                            "distance 1", "width 1", "gridcolor 1", "center 1" };
    }

    void currentLayerChangeAnnouncesWhatDiffers()
    {
        QFETCH(int, from);
        QFETCH(bool, differ);
        QFETCH(QStringList, entries);
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);
        // Makes the two layers equal: a copy of layer 0 goes in at place 1, which pushes the old
        // layer 1 to place 2, where it is removed. Growing alone would not do, as filled layers
        // differ from layer 0, for example in alignment.
        canvas->insertLayer(1, 0);
        canvas->removeLayer(2);
        if (differ)
            canvas->setGridColor_p(1, Qt::red);
        CanvasSignalLog log(canvas);
        QSignalSpy changes(canvas, &Node::nodeChanged);

        canvas->onCurrentLayerChanged(from, 1);

        QCOMPARE(log.entries, entries);
        // Switching layers alters no stored value, so nodeChanged must stay silent although the
        // signals of single values go out.
        QCOMPARE(changes.count(), 0);
    }

    void becomingActiveAnnouncesEveryLayer()
    {
        DocumentFixture fixture;
        setLayerCount(fixture, 2);
        CanvasNode* canvas = documentCanvas(fixture);
        CanvasSignalLog log(canvas);

        // The argument holds flags that are already set. The result adds 0x800 and 0x40 to 0x180,
        // which makes 0x9c0, the changes that this round of signals has covered.
        const int covered = canvas->emitChangeSignals(0x180);

        QStringList expected{ "title" };
        // The layer is the outer loop: all ten signals of layer 0 come before the first one of
        // layer 1, with the title once ahead of them.
        for (const char* layer : { "0", "1" }) {
            for (const char* name : { "color", "alignment", "image", "gridvisibility", "gridcolor", "distance",
                                      "width", "snap", "rect", "center" })
                expected << QString::fromLatin1(name) + QLatin1Char(' ') + QString::fromLatin1(layer);
        }
        QCOMPARE(log.entries, expected);
        QCOMPARE(covered, 0x800 | 0x40 | 0x180);
    }

    void theDocumentNodeReachesItsCanvas()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        LayeredNode* layers = fixture.document()->documentNode();
        QSignalSpy rects(canvas, &CanvasNode::rectChanged);

        // The rect is given to the layered node, which passes it to its canvas and later answers
        // canvasRect from there. The root has no canvas below it that counts as its own, so it
        // answers with an empty rect.
        layers->setAllCoords(0, {}, QRectF(-50, -40, 100, 80));

        QCOMPARE(canvas->canvasRect(0), QRectF(-50, -40, 100, 80));
        QCOMPARE(layers->canvasRect(0), QRectF(-50, -40, 100, 80));
        QCOMPARE(rects.count(), 1);
        QCOMPARE(fixture.root()->canvasRect(0), QRectF());
    }

    void actorVisitsCanvasesAsLayeredNodes()
    {
        CanvasNode canvas;
        ActorLog log;
        canvas.acceptPre(&log);
        canvas.acceptPost(&log);
        // A null actor is accepted and adds nothing to the log, so the expected list holds just
        // the two entries of the real one.
        canvas.acceptPre(nullptr);
        QCOMPARE(log.entries, (QStringList{ "preLayered", "postLayered" }));
        QVERIFY(!canvas.isLinkNode());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCanvasNode)

#include "tst_canvasnode.moc"
