/*
 * Checks a document node that owns a shape, from creation and replacement through undo, reading,
 * cloning and deletion to the operations that carry its shape as XML. The tests build a fresh
 * document fixture, mostly put shape nodes under its resources node, act on them and then compare
 * the shape, the undo stack and the emitted signals. Shapes are compared in two ways: by pointer
 * to see whether the object was replaced, and by string list to see whether the content is equal.
 * The singletons that init creates are shared by everything a test does, so they must exist before
 * the first node is made and outlive the last one.
 */
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/nodeactor.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeop.h"
#include "model/ops/opregistry.h"
#include "model/ops/shapenodemakeshapefromstringlistop.h"
#include "model/ops/shapenodemakeshapefromtypenameop.h"
#include "shapes/shape.h"
#include "shapes/shapepicture.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::ShapeLib::Shape;
using Orbel::ShapeLib::ShapesFactory;
using Orbel::Test::addChild;
using Orbel::Test::DocumentFixture;
using Orbel::Test::parsedElement;
using Orbel::Test::xmlOf;

namespace {

// A one-colour picture whose text holds quotes, ";" and line feeds, which
// the operation's list form has to carry through XML.
const char pictureSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">\n"
    "<rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" style=\"fill:#ff0000;stroke:#ff0000\"/>\n"
    "</svg>\n";

Node* resourcesOf(const DocumentFixture& fixture)
{
    return fixture.document()->resourcesNode();
}

// Records the class visits of the node actor.
class ActorLog : public NodeActor
{
public:
    void preShape(ShapeNode* node) override
    {
        // The entry is added before the base call, so whatever the base call leads to is logged
        // after it. The expected order of preShape and then preNode depends on this.
        entries << QStringLiteral("preShape");
        NodeActor::preShape(node);
    }
    void preNode(Node*) override { entries << QStringLiteral("preNode"); }
    // Does not pass the visit on to the base class, so a post visit leaves this single entry.
    void postShape(ShapeNode*) override { entries << QStringLiteral("postShape"); }
    QStringList entries;
};

} // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the slots ending in _data.
// Those last ones supply the rows for the test of the same name, which reads them back by column
// name with QFETCH.
class TestShapeNode : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and again before each data row, so no row sees singletons that an
    // earlier one used.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::IconDB::SVGIconDatabase::create(2);
        ShapesFactory::create();
    }
    void cleanup()
    {
        // Objects waiting for a deferred delete go first, while the singletons still exist. In the
        // opposite order their destructors would run after the singletons were gone.
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void createdNodeHoldsTheNamedShape()
    {
        DocumentFixture fixture;
        // The capital letter is deliberate: the factory is asked for "ellipse" further down, so
        // creating by name has to ignore letter case.
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("Ellipse"));
        QVERIFY(node);
        QCOMPARE(node->type(), 129);
        QCOMPARE(node->parentNode(), resourcesOf(fixture));
        QVERIFY(node->shape());
        QCOMPARE(node->shape()->className(), QStringLiteral("ShapeEllipse"));
        // Never the factory's own object, which the node would delete.
        QVERIFY(node->shape() != ShapesFactory::Instance()->findShape(QStringLiteral("ellipse")));
        QCOMPARE(shapeNodeCast(static_cast<Node*>(node)), node);
        QVERIFY(!shapeNodeCast(resourcesOf(fixture)));
        // Without a parent there is no place for the node, and the result is null.
        QVERIFY(!createShapeNode(nullptr, QStringLiteral("circle")));
    }

    void typeNameComparesExactly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("same name") << "circle" << false;
        // "Circle" finds the same kind of shape as "circle", yet it counts as a change because the
        // names are compared with letter case. The node gets a new shape object and the stack one
        // more step, while shapeName() still reads "circle".
        QTest::newRow("same name in capitals") << "Circle" << true;
        QTest::newRow("other shape") << "rectangle" << true;
    }

    void typeNameComparesExactly()
    {
        QFETCH(QString, name);
        QFETCH(bool, replaced);
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("circle"));
        QVERIFY(node);
        // A QPointer turns null if the old shape is destroyed. With a plain pointer, a new shape
        // allocated at the same address could pass for the old one.
        const QPointer<Shape> before = node->shape();
        const int steps = fixture.stack()->count();

        node->setShapeTypeName(name);

        // Counted relative to the earlier value, so steps already on the stack from the setup do
        // not matter.
        QCOMPARE(fixture.stack()->count(), steps + (replaced ? 1 : 0));
        QCOMPARE(node->shape() != before.data(), replaced);
        QCOMPARE(node->shapeName(), name.toLower());
        if (replaced)
            QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set shape type name"));
    }

    void unusableNamesAndListsLeaveTheShape_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("list");
        QTest::newRow("unknown name") << "no such shape" << QStringList();
        QTest::newRow("empty name") << "" << QStringList();
        // The first entry of a list is the class name; attribute names and values follow in turn.
        // Here the class is the part that cannot be resolved.
        QTest::newRow("unknown class") << "" << QStringList{"ShapeMystery", "type", "mystery"};
    }

    void unusableNamesAndListsLeaveTheShape()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, list);
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("square"));
        QVERIFY(node);
        // The node is made active before its signals are counted. In the same state a real
        // replacement is reported once, which gives the zero below its meaning.
        node->setState(Node::Active);
        const QPointer<Shape> before = node->shape();
        QSignalSpy changes(node, &Node::nodeChanged);

        // An empty list selects the route by name, so the row with both columns empty tests an
        // empty name and not an empty list.
        if (list.isEmpty())
            node->setShapeTypeName(name);
        else
            node->setShapeFromStringList(list);

        QCOMPARE(node->shape(), before.data());
        QCOMPARE(node->shapeName(), QStringLiteral("square"));
        QCOMPARE(changes.count(), 0);
    }

    void stringListCarriesAnUnregisteredShapeAndUndoes()
    {
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("circle"));
        QVERIFY(node);
        node->setState(Node::Active);
        // The content is kept rather than the pointer, because undo may bring the circle back as a
        // new object.
        const QStringList circle = node->shapeStringList();
        std::unique_ptr<Orbel::ShapeLib::ShapePicture> picture(
            ShapesFactory::createPictureShape(QByteArray(pictureSvg), QStringLiteral("red box")));
        const QStringList pictureList = ShapesFactory::shapeToStringList(picture.get());
        QSignalSpy changes(node, &Node::nodeChanged);

        node->setShape(picture.get());
        QCOMPARE(node->shape()->className(), QStringLiteral("ShapePicture"));
        QCOMPARE(node->shapeStringList(), pictureList);
        // The node holds its own copy, so the caller keeps ownership of the shape it passed and
        // the unique_ptr may delete it.
        QVERIFY(node->shape() != picture.get());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toInt(), 0x40);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set shape"));

        // The same shape again is no step.
        const int steps = fixture.stack()->count();
        // The node's copy is a different object from the picture, so recognising it as the same
        // shape cannot rest on comparing those two pointers. The null shape on the next line is
        // ignored too, and neither call adds a step.
        node->setShape(picture.get());
        node->setShape(nullptr);
        QCOMPARE(fixture.stack()->count(), steps);

        fixture.stack()->undo();
        QCOMPARE(node->shapeStringList(), circle);
        fixture.stack()->redo();
        QCOMPARE(node->shapeStringList(), pictureList);
    }

    void undoingTheFirstShapeLeavesIt()
    {
        DocumentFixture fixture;
        // A null name still gives a node, but one without a shape. The operation that later sets
        // the first shape therefore has nothing but an empty list to remember as the old value.
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QString());
        QVERIFY(node);
        QVERIFY(!node->shape());
        const std::unique_ptr<Shape> square(ShapesFactory::Instance()->createShape(QStringLiteral("square")));
        QVERIFY(square);
        const QStringList list = ShapesFactory::shapeToStringList(square.get());

        node->setShapeFromStringList(list);
        const QPointer<Shape> made = node->shape();
        QVERIFY(made);

        // The empty list the operation kept makes no shape: the node keeps
        // the one it has, and redoing finds it in place.
        fixture.stack()->undo();
        QCOMPARE(node->shape(), made.data());
        fixture.stack()->redo();
        QCOMPARE(node->shape(), made.data());
        // The pointer comparisons would also hold if the shape had been destroyed and both sides
        // read null. Comparing the list shows that the square is really there.
        QCOMPARE(node->shapeStringList(), list);
    }

    void shapeElementChoosesTheClass_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("name");
        QTest::newRow("ellipse, any letter case")
            << "<ShapeEllipse name=\"oval\"/>" << "ShapeEllipse" << "oval";
        // The tag is all in lower case and still gives ShapeRoundedRectangle, so tags are matched
        // without regard to letter case.
        QTest::newRow("rounded rectangle") << "<shaperoundedrectangle name=\"soft\"/>"
                                           << "ShapeRoundedRectangle" << "soft";
        QTest::newRow("unknown tag gives a circle with its attributes")
            << "<ShapeFromTheFuture name=\"blob\" longname=\"future blob\"/>" << "ShapeCircle" << "blob";
        QTest::newRow("the last element decides")
            << "<ShapeSquare name=\"first\"/><ShapeEllipse name=\"second\"/>" << "ShapeEllipse" << "second";
        // With nothing inside the outer element the node stays without a shape, and both its class
        // and its name are expected to be empty.
        QTest::newRow("no element, no shape") << "" << "" << "";
    }

    void shapeElementChoosesTheClass()
    {
        QFETCH(QString, content);
        QFETCH(QString, className);
        QFETCH(QString, name);
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QString());
        QVERIFY(node);
        QVERIFY(!node->shape());
        const QDomElement element = parsedElement(QStringLiteral("<Shape>%1</Shape>").arg(content));
        // Catches content that failed to parse, which would otherwise look like the row without an
        // element.
        QVERIFY(!element.isNull());
        QMap<QUuid, QUuid> ids;

        node->readDom(element, &ids, false, true, false, false, nullptr);

        // The node may have no shape, so className() is called only on a real one. A null QString
        // compares equal to the empty string in the row.
        QCOMPARE(node->shape() ? node->shape()->className() : QString(), className);
        QCOMPARE(node->shapeName(), name);
    }

    void lookupsSearchTheResourcesNode()
    {
        DocumentFixture fixture;
        Node* resources = resourcesOf(fixture);
        ShapeNode* circle = createShapeNode(resources, QStringLiteral("circle"));
        ShapeNode* square = createShapeNode(resources, QStringLiteral("square"));
        ShapeNode* empty = createShapeNode(resources, QString());
        QVERIFY(circle && square && empty);
        // An idea in the document looks up its shapes from below.
        Node* documentPart = addChild(fixture.root(), QStringLiteral("document"));
        Node* idea = addChild(documentPart, QStringLiteral("idea"));

        QCOMPARE(findResourceShape(idea, square->shape()->id()), square->shape());
        // A fresh id belongs to no shape, so the lookup returns null and does not fall back to
        // another shape.
        QVERIFY(!findResourceShape(idea, QUuid::createUuid()));
        QCOMPARE(findResourceShapeByAttributes(idea, square->shape()->attributeList()), square->shape());
        QVERIFY(!findResourceShapeByAttributes(idea, QStringList{"type", "nothing"}));
        QCOMPARE(findResourceShapeNodeByName(idea, QStringLiteral("CIRCLE")), circle);
        QCOMPARE(findResourceShapeNodeByName(idea, QStringLiteral("sQuArE")), square);
        // Names compare as their lower-case forms: a dotted capital I lowers
        // to two letters, and a near miss is no match.
        QVERIFY(!findResourceShapeNodeByName(idea, QStringLiteral("c\u0130rcle")));
        QVERIFY(!findResourceShapeNodeByName(idea, QStringLiteral("circl")));
        QVERIFY(!findResourceShapeNodeByName(idea, QStringLiteral("circle ")));
        // A node without a shape has an empty name, so an empty search name matches it. Callers
        // cannot count on an empty name finding nothing.
        QCOMPARE(findResourceShapeNodeByName(idea, QString()), empty);
        QCOMPARE(resourceShapeNodeById(idea, square->id()), square);
        // Both ids belong to existing nodes of this document, but neither is a shape node among
        // the resources, so the lookup must not return them.
        QVERIFY(!resourceShapeNodeById(idea, documentPart->id()));
        QVERIFY(!resourceShapeNodeById(idea, idea->id()));

        // A node of another class titled "resources" nearer the idea is not
        // the resources node.
        Orbel::Test::ProbeNode::registerClass();
        // The id is chosen here so that the new child can be fetched by it afterwards. The class
        // has to be registered before a child can be created from its type code.
        const QUuid impostorId = QUuid::createUuid();
        documentPart->createChild_p(Orbel::Test::ProbeNode::TypeCode, impostorId);
        Node* impostor = documentPart->childById(impostorId);
        QVERIFY(impostor);
        impostor->setTitle_p(QStringLiteral("resources"));
        QCOMPARE(findResourceShapeNodeByName(idea, QStringLiteral("circle")), circle);

        // Without a resources node above there is nothing to find.
        Node detached;
        QVERIFY(!findResourceShapeNodeByName(&detached, QStringLiteral("circle")));
        // Starting at the root finds nothing although the circle is in this document, because the
        // root has no node above it to search.
        QVERIFY(!findResourceShape(fixture.root(), circle->shape()->id()));
    }

    void shapeChangesReachTheDocument()
    {
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("circle"));
        QVERIFY(node);
        node->setState(Node::Active);
        QSignalSpy changes(node, &Node::nodeChanged);

        emit node->shape()->changed();

        QCOMPARE(changes.count(), 1);
        // 0x8040 is 0x8000 plus 0x40. The 0x40 bit is also what replacing a shape reports; the
        // 0x8000 bit comes in addition when the held shape itself changes.
        QCOMPARE(changes.at(0).at(0).toInt(), 0x8040);

        // The replaced shape is no longer heard.
        QPointer<Shape> old = node->shape();
        node->setShapeTypeName(QStringLiteral("square"));
        // Drops what the replacement itself reported, so that only a signal from the old shape
        // could be counted below.
        changes.clear();
        // The old shape can still emit here because its deletion is deferred. It goes only with
        // the flush below, after which the QPointer reads null.
        emit old->changed();
        QCOMPARE(changes.count(), 0);
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(old.isNull());
    }

    void cloneHoldsADistinctEqualShape()
    {
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("star"));
        QVERIFY(node);
        node->setTitle(QStringLiteral("six sides"));
        const int steps = fixture.stack()->count();

        const std::unique_ptr<Node> copy = node->clone();

        ShapeNode* shapeCopy = shapeNodeCast(copy.get());
        QVERIFY(shapeCopy);
        QVERIFY(shapeCopy->id() != node->id());
        QCOMPARE(shapeCopy->title(), QStringLiteral("six sides"));
        QVERIFY(shapeCopy->shape());
        // A node deletes its shape, so two nodes sharing one object would delete it twice.
        QVERIFY(shapeCopy->shape() != node->shape());
        QCOMPARE(shapeCopy->shapeStringList(), node->shapeStringList());
        // The copy is in no document: nothing went on the stack.
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void deletionIsOneNamedStep()
    {
        DocumentFixture fixture;
        Node* resources = resourcesOf(fixture);
        ShapeNode* node = createShapeNode(resources, QStringLiteral("circle"));
        QVERIFY(node);
        // Id and content are noted before the deletion. After undo the node is looked up by its
        // id, since the old pointer need not be the restored object.
        const QUuid id = node->id();
        const QStringList list = node->shapeStringList();

        resources->deleteChild(node);

        QVERIFY(!resources->childById(id));
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("delete shape"));
        fixture.stack()->undo();
        auto* restored = shapeNodeCast(resources->childById(id));
        QVERIFY(restored);
        QCOMPARE(restored->shapeStringList(), list);

        // A node without a parent is not deleted.
        ShapeNode loose;
        const int steps = fixture.stack()->count();
        // Neither the parentless node nor null may reach the stack. The loose node lives on the
        // call stack, so deleting it would be an error.
        deleteShapeNode(&loose);
        deleteShapeNode(nullptr);
        QCOMPARE(fixture.stack()->count(), steps);
    }

    void creationOperationsRebuildTheNode()
    {
        DocumentFixture fixture;
        Node* resources = resourcesOf(fixture);
        ShapeNode* node = createShapeNode(resources, QStringLiteral("rectangle"));
        QVERIFY(node);
        const QUuid id = node->id();
        const QStringList list = node->shapeStringList();
        QList<NodeOp*> ops;
        node->appendCreationOps(ops);
        // The list holds bare pointers that the caller has to free. This vector takes them over,
        // while the list keeps the order for the checks and the redo loop.
        std::vector<std::unique_ptr<NodeOp>> owned(ops.begin(), ops.end());
        QCOMPARE(ops.size(), 6);
        // The type name comes before the string list, so the list, which also describes shapes the
        // factory has no name for, has the last word.
        QVERIFY(dynamic_cast<ShapeNodeMakeShapeFromTypeNameOp*>(ops.at(4)));
        QVERIFY(dynamic_cast<ShapeNodeMakeShapeFromStringListOp*>(ops.at(5)));

        resources->deleteChild_p(node);
        // The old node is cleared away completely before the operations run, so they cannot lean
        // on it. From here on the node pointer must not be used.
        Orbel::Test::flushDeferredDeletes();
        QVERIFY(!resources->childById(id));
        for (NodeOp* op : ops)
            op->redo();

        auto* rebuilt = shapeNodeCast(resources->childById(id));
        QVERIFY(rebuilt);
        QCOMPARE(rebuilt->shapeStringList(), list);
    }

    void actorVisitsShapeNodes()
    {
        ShapeNode node;
        ActorLog log;
        node.acceptPre(&log);
        node.acceptPost(&log);
        // A null actor is accepted and ignored; the log stays at three entries.
        node.acceptPre(nullptr);
        QCOMPARE(log.entries, (QStringList{"preShape", "preNode", "postShape"}));
    }

    void operationsSurviveTheirXml_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("typeId");
        QTest::newRow("type name") << "ShapeNodeMakeShapeFromTypeNameOp" << 305;
        QTest::newRow("string list") << "ShapeNodeMakeShapeFromStringListOp" << 306;
    }

    void operationsSurviveTheirXml()
    {
        QFETCH(QString, element);
        QFETCH(int, typeId);
        DocumentFixture fixture;
        ShapeNode* node = createShapeNode(resourcesOf(fixture), QStringLiteral("circle"));
        QVERIFY(node);
        // The title brings quotes and a semicolon into the list in addition to those in the
        // picture's text, so two different entries need to survive.
        std::unique_ptr<Orbel::ShapeLib::ShapePicture> picture(
            ShapesFactory::createPictureShape(QByteArray(pictureSvg), QStringLiteral("red; \"box\"")));
        const QStringList pictureList = ShapesFactory::shapeToStringList(picture.get());
        std::unique_ptr<DocumentOp> op;
        if (typeId == 305)
            op = std::make_unique<ShapeNodeMakeShapeFromTypeNameOp>(node, QStringLiteral("Ellipse"));
        else
            op = std::make_unique<ShapeNodeMakeShapeFromStringListOp>(node, pictureList);
        const QString written = xmlOf(*op);

        // The operation made from the id knows neither node nor value. Everything it does below
        // comes from the XML it reads.
        const std::unique_ptr<DocumentOp> blank = createOpById(typeId);
        QVERIFY(blank);
        QCOMPARE(blank->elementName(), element);
        QVERIFY(!blank->text().isEmpty());
        // Lookup by element name must also succeed with the name in lower case.
        QVERIFY(createOpByName(element.toLower()));
        QVERIFY(blank->readXml(written));
        // Writing the operation again and comparing the text covers everything that was written,
        // not just the fields checked singly.
        QCOMPARE(xmlOf(*blank), written);
        QCOMPARE(static_cast<NodeOp*>(blank.get())->nodeId(), node->id());

        // Applied, the read operation gives the node the written value.
        blank->redo();
        if (typeId == 305)
            QCOMPARE(node->shape()->className(), QStringLiteral("ShapeEllipse"));
        else
            QCOMPARE(node->shapeStringList(), pictureList);

        // Without "val" the element is refused.
        QString missing = written;
        // The leading space and the equals sign limit the match to an attribute called val. Its
        // value stays in place under another name, so only the missing attribute can cause the
        // refusal.
        missing.replace(QStringLiteral(" val="), QStringLiteral(" other="));
        QVERIFY(!createOpById(typeId)->readXml(missing));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestShapeNode)

#include "tst_shapenode.moc"
