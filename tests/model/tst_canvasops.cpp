/*
 * Checks the operations that each change one value on one canvas layer, along two paths. In the
 * first, operations are written to XML, read back into blank ones made by type id, then visited,
 * applied and undone by hand. In the second, canvas setters and pushOp go through the fixture's
 * undo stack, where the tests count steps, undo them and check the values that come back. Type ids
 * 145 to 153 tie the tests together: they pick the class to read and show the order in which layer
 * state is pushed. The registry singleton must exist before a fixture is built, so it is made anew
 * for each run.
 */
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/canvasnodecolorop.h"
#include "model/ops/canvasnodegridcolorop.h"
#include "model/ops/canvasnodegridlinedistanceop.h"
#include "model/ops/canvasnodegridlinewidthop.h"
#include "model/ops/canvasnodegridvisibilityop.h"
#include "model/ops/canvasnodeimagealignmentop.h"
#include "model/ops/canvasnodeimageop.h"
#include "model/ops/canvasnoderotationcenterideaidop.h"
#include "model/ops/canvasnodesnaptogridop.h"
#include "model/ops/documentopactor.h"
#include "model/ops/documentundostack.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QColor>
#include <QDomDocument>
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::documentCanvas;
using Orbel::Test::DocumentFixture;
using Orbel::Test::xmlOf;

namespace {

// Reads an attribute of the root element only. The two markers keep unparseable XML and an absent
// attribute apart from an attribute that is present but empty, which some data rows expect as "".
QString attributeOf(const QString& xml, const QString& name)
{
    QDomDocument document;
    if (!document.setContent(xml))
        return QStringLiteral("<unreadable>");
    return document.documentElement().attribute(name, QStringLiteral("<missing>"));
}

// Gives equal pixels on each call, which the image row relies on: the expected bytes, the
// operation and the reader each call it separately. The half-transparent pixel in the last corner
// makes a lost alpha channel or a swapped row or column show.
QImage picture()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    image.setPixelColor(2, 1, QColor(250, 0, 90, 128));
    return image;
}

// Which handler an operation's accept reaches.
class OpActorLog : public DocumentOpActor
{
public:
    void handleCanvasNodeColorOp(CanvasNodeColorOp*) override { handled << QStringLiteral("color"); }
    void handleCanvasNodeImageAlignmentOp(CanvasNodeImageAlignmentOp*) override
    {
        handled << QStringLiteral("alignment");
    }
    void handleCanvasNodeImageOp(CanvasNodeImageOp*) override { handled << QStringLiteral("image"); }
    void handleCanvasNodeGridVisibilityOp(CanvasNodeGridVisibilityOp*) override
    {
        handled << QStringLiteral("gridvisibility");
    }
    void handleCanvasNodeGridColorOp(CanvasNodeGridColorOp*) override { handled << QStringLiteral("gridcolor"); }
    void handleCanvasNodeGridLineDistanceOp(CanvasNodeGridLineDistanceOp*) override
    {
        handled << QStringLiteral("distance");
    }
    void handleCanvasNodeGridLineWidthOp(CanvasNodeGridLineWidthOp*) override { handled << QStringLiteral("width"); }
    void handleCanvasNodeSnapToGridOp(CanvasNodeSnapToGridOp*) override { handled << QStringLiteral("snap"); }
    void handleCanvasNodeRotationCenterIdeaIdOp(CanvasNodeRotationCenterIdeaIdOp*) override
    {
        handled << QStringLiteral("center");
    }
    // Grows by one name per call, so comparing it with a one-element list also catches a second
    // handler being reached.
    QStringList handled;
};

using OpMaker = std::function<NodeOp*(CanvasNode*)>;
// Reads the canvas's value of the operation's class on layer 1 as text.
using ValueReader = std::function<QString(const CanvasNode*)>;

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace that holds the aliases.
Q_DECLARE_METATYPE(OpMaker)
Q_DECLARE_METATYPE(ValueReader)

class TestCanvasOps : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so no
    // registered document carries over from one row to the next.
    void init() { Orbel::DocLib::DocRegistrySingleton::create(); }
    void cleanup()
    {
        // Pending deletions run first, while the singletons still exist; after destroyAll a late
        // destructor would find no registry.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row pairs an operation with its type id, element name, undo text, written value,
    // handler and a reader. The value must differ from what a fresh canvas answers for layer 1,
    // because the test requires applying it to change the reading. A line width of 2, for example,
    // would fail.
    void operationsSurviveTheirXml_data()
    {
        QTest::addColumn<OpMaker>("make");
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("val");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<ValueReader>("read");
        // One id serves both the operation and the expected text. The lambda in the last row
        // captures it by value because it runs after this function has returned.
        const QUuid idea = QUuid::createUuid();
        // Builds the expected image text: the PNG bytes as base 36 numbers joined by commas. A PNG
        // file starts with the bytes 137, 80, 78, 71, so the text starts with "3t,28,26,1z" (137 =
        // 3 * 36 + 29, and digit 29 is t).
        const QString bytes = [] {
            QImage image = picture();
            QByteArray data;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            QStringList numbers;
            // The cast to quint8 matters where char is signed: byte 137 would otherwise be
            // formatted as -119.
            for (const char byte : std::as_const(data))
                numbers << QString::number(quint8(byte), 36);
            return numbers.join(QLatin1Char(','));
        }();

        QTest::newRow("colour") << OpMaker([](CanvasNode* c) { return new CanvasNodeColorOp(c, 1, QColor(Qt::red)); })
                                << 145 << "CanvasNodeColorOp" << "change canvas color" << "#ff0000" << "color"
                                << ValueReader([](const CanvasNode* c) { return c->backgroundColor(1).name(); });
        // The code is written as a word, not a number: 3 becomes "tiled". Grid visibility does the
        // same, with 3 becoming "visiblealways".
        QTest::newRow("alignment")
            << OpMaker([](CanvasNode* c) { return new CanvasNodeImageAlignmentOp(c, 1, 3); }) << 146
            << "CanvasNodeImageAlignmentOp" << "change canvas background image alignment" << "tiled" << "alignment"
            << ValueReader([](const CanvasNode* c) { return QString::number(c->imageAlignment(1)); });
        QTest::newRow("image") << OpMaker([](CanvasNode* c) { return new CanvasNodeImageOp(c, 1, picture()); })
                               << 147 << "CanvasNodeImageOp" << "change canvas background image" << bytes
                               << "image" << ValueReader([](const CanvasNode* c) {
                                      const QImage image = c->image(1);
                                      if (image.isNull())
                                          return QStringLiteral("no image");
                                      // QImage's comparison also takes the pixel format into
                                      // account, so the reference is first converted to the format
                                      // the canvas image came back in.
                                      return image == picture().convertToFormat(image.format())
                                                 ? QStringLiteral("same pixels")
                                                 : QStringLiteral("other pixels");
                                  });
        QTest::newRow("grid visibility")
            << OpMaker([](CanvasNode* c) { return new CanvasNodeGridVisibilityOp(c, 1, 3); }) << 148
            << "CanvasNodeGridVisibilityOp" << "grid visibility" << "visiblealways" << "gridvisibility"
            << ValueReader([](const CanvasNode* c) { return QString::number(c->gridVisibility(1)); });
        // Three different channel values, so that swapped channels would show in the text.
        QTest::newRow("grid colour")
            << OpMaker([](CanvasNode* c) { return new CanvasNodeGridColorOp(c, 1, QColor(0x12, 0x34, 0x56)); })
            << 149 << "CanvasNodeGridColorOp" << "change grid color" << "#123456" << "gridcolor"
            << ValueReader([](const CanvasNode* c) { return c->gridColor(1).name(); });
        QTest::newRow("grid line distance")
            << OpMaker([](CanvasNode* c) { return new CanvasNodeGridLineDistanceOp(c, 1, -25); }) << 150
            << "CanvasNodeGridLineDistanceOp" << "change grid line distance" << "-25" << "distance"
            << ValueReader([](const CanvasNode* c) { return QString::number(c->gridLineDistance(1)); });
        QTest::newRow("grid line width")
            << OpMaker([](CanvasNode* c) { return new CanvasNodeGridLineWidthOp(c, 1, 3); }) << 151
            << "CanvasNodeGridLineWidthOp" << "change grid line width" << "3" << "width"
            << ValueReader([](const CanvasNode* c) { return QString::number(c->gridLineWidth(1)); });
        QTest::newRow("snap to grid")
            << OpMaker([](CanvasNode* c) { return new CanvasNodeSnapToGridOp(c, 1, true); }) << 152
            << "CanvasNodeSnapToGridOp" << "change snap to grid" << "true" << "snap"
            << ValueReader([](const CanvasNode* c) { return QVariant(c->snapToGrid(1)).toString(); });
        QTest::newRow("rotation centre")
            << OpMaker([idea](CanvasNode* c) { return new CanvasNodeRotationCenterIdeaIdOp(c, 1, idea); }) << 153
            << "CanvasNodeRotationCenterIdeaIdOp" << "change rotation centre" << idea.toString() << "center"
            << ValueReader([](const CanvasNode* c) { return c->rotationCenterIdeaId(1).toString(); });
    }

    // Follows one operation through its whole life: write, read into a blank one, write again,
    // visit, apply, undo. The original and the copy read from XML must have the same effect on the
    // canvas.
    void operationsSurviveTheirXml()
    {
        QFETCH(OpMaker, make);
        QFETCH(int, typeId);
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, val);
        QFETCH(QString, handler);
        QFETCH(ValueReader, read);
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        // This operation is never pushed on the undo stack, so the test owns it and calls redo and
        // undo itself.
        const std::unique_ptr<NodeOp> op(make(canvas));
        QCOMPARE(op->text(), text);
        const QString written = xmlOf(*op);
        // The byte list of the image breaks its lines; the breaks are the
        // byte list's business.
        QCOMPARE(attributeOf(written, QStringLiteral("val")).remove(QLatin1Char('\n')), val);
        QCOMPARE(attributeOf(written, QStringLiteral("layer")), QStringLiteral("1"));

        // The blank operation knows no canvas; it gets its document, node, layer and value from
        // the XML alone. The fixture must therefore stay alive until the redo and undo below are
        // done.
        const std::unique_ptr<DocumentOp> blank = createOpById(typeId);
        QVERIFY(blank);
        QCOMPARE(blank->elementName(), element);
        QCOMPARE(blank->text(), text);
        QCOMPARE(blank->kindFlags(), 0x4000);
        // The name lookup has to accept the element name in lower case too.
        QVERIFY(createOpByName(element.toLower()));
        QVERIFY(blank->readXml(written));
        QCOMPARE(xmlOf(*blank), written);
        OpActorLog actor;
        blank->accept(&actor);
        QCOMPARE(actor.handled, QStringList{ handler });

        // The read operation, applied, gives layer 1 the written value; the
        // lists grew to it.
        const QString before = read(canvas);
        blank->redo();
        QCOMPARE(canvas->storedLayerCount(), 2);
        const QString after = read(canvas);
        QVERIFY(after != before);
        // Applying the original over the copy's result must leave the reading as it is, which
        // shows that both carry the same value.
        op->redo();
        QCOMPARE(read(canvas), after);
        // Undoes the copy, not the original: the copy was applied to the untouched canvas, so its
        // undo leads back to the first reading.
        blank->undo();
        QCOMPARE(read(canvas), before);

        // "val" and "layer" are both required.
        for (const char* attribute : { " val=", " layer=" }) {
            QString missing = written;
            // Renaming the attribute keeps the XML well formed, so only the absent name can make
            // reading fail. The leading space ties the match to a whole attribute name.
            missing.replace(QString::fromLatin1(attribute), QStringLiteral(" other="));
            QVERIFY2(!createOpById(typeId)->readXml(missing), attribute);
        }
    }

    void unreadableValuesTakeTheirFallbacks_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("val");
        QTest::addColumn<QString>("rewritten");
        // Both unknown keys are written back as an empty value, although the codes behind them
        // differ, as readCodesOfUnknownKeys shows.
        QTest::newRow("unknown alignment key") << 146 << "diagonal" << "";
        QTest::newRow("unknown grid visibility") << 148 << "sometimes" << "";
        QTest::newRow("distance that is no number") << 150 << "far" << "0";
        QTest::newRow("snap in capitals") << 152 << "TRUE" << "true";
        QTest::newRow("null id") << 153 << "{00000000-0000-0000-0000-000000000000}"
                                 << "{00000000-0000-0000-0000-000000000000}";
        // Braces are optional on reading but are present in what is written.
        QTest::newRow("id without braces") << 153 << "6f9619ff-8b86-d011-b42d-00c04fc964ff"
                                           << "{6f9619ff-8b86-d011-b42d-00c04fc964ff}";
        QTest::newRow("empty image") << 147 << "" << "";
        // Eight hex digits without a number sign are still read as a colour; the leading pair does
        // not appear in the text written back, so "ff00ff00" becomes "#00ff00".
        QTest::newRow("colour of another form") << 145 << "ff00ff00" << "#00ff00";
    }

    // A value that cannot be understood still counts as read, unlike an absent attribute, which
    // makes readXml fail. What the operation made of it shows in the XML it writes next.
    void unreadableValuesTakeTheirFallbacks()
    {
        QFETCH(int, typeId);
        QFETCH(QString, val);
        QFETCH(QString, rewritten);
        const std::unique_ptr<DocumentOp> op = createOpById(typeId);
        QVERIFY(op);
        // No fixture exists here, so the two ids name no open document or node: reading and
        // writing must work without finding the target.
        const QString xml =
            QStringLiteral("<%1 docid=\"{11111111-1111-1111-1111-111111111111}\" "
                           "nodeid=\"{22222222-2222-2222-2222-222222222222}\" val=\"%2\" layer=\"1\"/>")
                .arg(op->elementName(), val);

        QVERIFY(op->readXml(xml));

        QCOMPARE(attributeOf(xmlOf(*op), QStringLiteral("val")), rewritten);
    }

    void readCodesOfUnknownKeys()
    {
        CanvasNodeImageAlignmentOp alignment;
        CanvasNodeGridVisibilityOp visibility;
        // The element is named plainly "Op" and nodeid comes before docid, yet two different
        // classes read it: neither the element name nor the attribute order decides whether
        // reading succeeds.
        const QString xml = QStringLiteral("<Op nodeid=\"{22222222-2222-2222-2222-222222222222}\" "
                                           "docid=\"{11111111-1111-1111-1111-111111111111}\" val=\"diagonal\" "
                                           "layer=\"1\"/>");
        QVERIFY(alignment.readXml(xml));
        QVERIFY(visibility.readXml(xml));
        // The fallbacks differ by class: an unknown alignment gives -1, an unknown visibility
        // gives 0.
        QCOMPARE(alignment.value(), -1);
        QCOMPARE(visibility.value(), 0);
        QCOMPARE(alignment.layer(), 1);
    }

    void runsOfOneValueOnOneLayerAreOneStep()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);

        canvas->setGridLineWidth(0, 3);
        canvas->setGridLineWidth(0, 4);
        canvas->setGridLineWidth(0, 6);

        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(canvas->gridLineWidth(0), 6);
        fixture.stack()->undo();
        // The merged step keeps the value from before the first change and the value of the last
        // one: undo goes from 6 straight to 2, not to 4 or 3.
        QCOMPARE(canvas->gridLineWidth(0), 2);
        fixture.stack()->redo();
        QCOMPARE(canvas->gridLineWidth(0), 6);
    }

    void otherChangesAreStepsOfTheirOwn_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("steps");
        QTest::newRow("other layer") << QStringList{ "width 0 3", "width 1 4" } << 2;
        QTest::newRow("other class") << QStringList{ "width 0 3", "distance 0 50" } << 2;
        // The grid colour between them keeps the two background colours on layer 0 from merging,
        // hence three steps. In the next row nothing comes between, and three changes make one.
        QTest::newRow("colours not adjacent") << QStringList{ "color 0 1", "gridcolor 0 2", "color 0 3" } << 3;
        QTest::newRow("adjacent colours") << QStringList{ "color 1 1", "color 1 2", "color 1 3" } << 1;
    }

    void otherChangesAreStepsOfTheirOwn()
    {
        QFETCH(QStringList, changes);
        QFETCH(int, steps);
        DocumentFixture fixture;
        // Document node and canvas both get two layers up front, so changes to layer 1 meet a
        // layer that is already there.
        fixture.document()->documentNode()->ensureLayerCount(2);
        CanvasNode* canvas = documentCanvas(fixture);
        canvas->ensureLayerCount(2);
        const QList<QColor> colors{ Qt::black, Qt::red, Qt::green, Qt::blue };
        const QColor firstColor = canvas->backgroundColor(0);

        // A change is a word, a layer and a value: "width 1 4" sets the line width of layer 1 to
        // 4. For colours the value is an index into the list above, so "color 0 3" makes layer 0
        // blue. A word that matches none of the three tests is taken as a grid colour.
        for (const QString& change : std::as_const(changes)) {
            const QStringList parts = change.split(QLatin1Char(' '));
            const int layer = parts.at(1).toInt();
            const int value = parts.at(2).toInt();
            if (parts.at(0) == QLatin1String("width"))
                canvas->setGridLineWidth(layer, value);
            else if (parts.at(0) == QLatin1String("distance"))
                canvas->setGridLineDistance(layer, value);
            else if (parts.at(0) == QLatin1String("color"))
                canvas->setBackgroundColor(layer, colors.at(value));
            else
                canvas->setGridColor(layer, colors.at(value));
        }

        QCOMPARE(fixture.stack()->count(), steps);
        // Taking back the whole stack shows that splitting or merging steps loses no earlier
        // value; the line widths return to 2 on both layers.
        while (fixture.stack()->canUndo())
            fixture.stack()->undo();
        QCOMPARE(canvas->gridLineWidth(0), 2);
        QCOMPARE(canvas->gridLineWidth(1), 2);
        QCOMPARE(canvas->backgroundColor(0), firstColor);
        QCOMPARE(canvas->backgroundColor(1), QColor(Qt::white));
    }

    void applyingBeyondTheLayersGrowsEveryList()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        QCOMPARE(canvas->storedLayerCount(), 1);
        QSignalSpy colors(canvas, &CanvasNode::colorChanged);

        // The canvas stores one layer, so writing to index 3 needs four.
        canvas->pushOp(new CanvasNodeColorOp(canvas, 3, Qt::red), true);

        QCOMPARE(canvas->storedLayerCount(), 4);
        QCOMPARE(canvas->backgroundColor(3), QColor(Qt::red));
        QCOMPARE(canvas->gridLineWidth(3), 2);
        fixture.stack()->undo();
        // White: what the getter answered for the missing layer.
        QCOMPARE(canvas->backgroundColor(3), QColor(Qt::white));
        // Undo restores the value but does not shrink the lists again.
        QCOMPARE(canvas->storedLayerCount(), 4);
        // One signal for applying and one for undoing; filling in the layers between announces no
        // colour of its own.
        QCOMPARE(colors.count(), 2);
    }

    void layerStateOperationsChangeNothingUntilUndone()
    {
        DocumentFixture fixture;
        CanvasNode* canvas = documentCanvas(fixture);
        // A width other than the default shows that the pushed operations record the layer's
        // current state instead of resetting it. This change may leave a step of its own, so the
        // count is taken after it.
        canvas->setGridLineWidth(0, 7);
        const int steps = fixture.stack()->count();
        QSignalSpy changes(canvas, &Node::nodeChanged);

        canvas->pushLayerStateOps(0);

        QCOMPARE(fixture.stack()->count(), steps + 9);
        QList<int> typeIds;
        // Starts at the earlier count, so only the commands pushed by pushLayerStateOps are
        // listed.
        for (int i = steps; i < fixture.stack()->count(); ++i)
            typeIds << fixture.stack()->command(i)->id();
        // Width before distance, unlike the creation operations.
        QCOMPARE(typeIds, (QList<int>{ 145, 146, 147, 148, 149, 151, 150, 152, 153 }));
        QCOMPARE(changes.count(), 0);
        QCOMPARE(canvas->gridLineWidth(0), 7);
    }

    void onlyCanvasesAreChanged()
    {
        DocumentFixture fixture;
        Node* plain = Orbel::Test::addChild(fixture.root(), QStringLiteral("plain"));
        QSignalSpy changes(plain, &Node::nodeChanged);
        CanvasNodeGridLineWidthOp op;
        // The ids name a real document and a real node in it, so the target can be found but is no
        // canvas. Redo and undo must then leave the node alone, and the operation keeps the value
        // 9 it read.
        QVERIFY(op.readXml(QStringLiteral("<CanvasNodeGridLineWidthOp docid=\"%1\" nodeid=\"%2\" val=\"9\" "
                                          "layer=\"0\"/>")
                               .arg(fixture.document()->uuid().toString(), plain->id().toString())));

        op.redo();
        op.undo();

        QCOMPARE(changes.count(), 0);
        QCOMPARE(op.value(), 9);
    }
};

// Supplies the program's main function. The test class with its Q_OBJECT macro is defined in this
// source file, so the moc output has to be included after it.
ORBEL_TEST_GUILESS_MAIN(TestCanvasOps)

#include "tst_canvasops.moc"
