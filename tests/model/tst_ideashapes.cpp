#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using namespace Orbel::Global::Enums;
using Orbel::ShapeLib::Shape;
using Orbel::ShapeLib::ShapesFactory;
using Orbel::Test::addTreeIdea;
using Orbel::Test::DocumentFixture;

class TestIdeaShapes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    IdeaNode* m_idea = nullptr;

    Node* resources() const { return m_fixture->document()->resourcesNode(); }
    QList<Node*> shapeNodes() const { return resources()->childNodesOfType(Node::ShapeNodeType); }
    static Shape* factoryShape(const QString& name) { return ShapesFactory::Instance()->findShape(name); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::IconDB::SVGIconDatabase::create(2);
        ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_idea = addTreeIdea(m_fixture->document()->documentNode());
        QVERIFY(m_idea && resources());
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The first idea given a shape makes the shape node that holds it, in
    // one step; every later idea given an equal shape shares that node.
    void equalShapesShareOneNode()
    {
        QSignalSpy ready(resources(), &Node::childReady);
        const int steps = stack()->count();

        m_idea->setShape(factoryShape(QStringLiteral("square")), true);

        QCOMPARE(stack()->count(), steps + 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("set shape"));
        QCOMPARE(shapeNodes().size(), 1);
        ShapeNode* node = shapeNodeCast(shapeNodes().first());
        // Announced again once it holds its shape.
        QVERIFY(!ready.isEmpty());
        QCOMPARE(ready.last().at(0).toUuid(), node->id());
        QCOMPARE(m_idea->shapeNodeId(), node->id());
        QVERIFY(m_idea->shape());
        QCOMPARE(m_idea->shape(), node->shape());
        QVERIFY(m_idea->shape() != factoryShape(QStringLiteral("square")));

        IdeaNode* other = addTreeIdea(m_fixture->document()->documentNode());
        other->setShapeById(factoryShape(QStringLiteral("square"))->id(), true);
        m_idea->setShape(factoryShape(QStringLiteral("square")), true);
        QCOMPARE(shapeNodes().size(), 1);
        QCOMPARE(other->shapeNodeId(), node->id());
        QCOMPARE(other->shape(), node->shape());

        // Undone, the idea is drawn as a circle again, restored without a
        // step of its own.
        const QUuid square = node->id();
        stack()->undo();
        stack()->undo();
        QVERIFY(!resourceShapeNodeById(m_idea, square));
        QVERIFY(m_idea->shapeNodeId() != square);
        QVERIFY(m_idea->shape());
        QCOMPARE(m_idea->shape()->name(), QStringLiteral("circle"));
    }

    // A shape of the document's own nodes is found by its id; an id that
    // names no shape changes nothing.
    void shapeByIdFromTheFactoryOrTheDocument()
    {
        ShapeNode* held = createShapeNode(resources(), QStringLiteral("ellipse"));
        QVERIFY(held && held->shape());
        const int steps = stack()->count();

        m_idea->setShapeById(QUuid::createUuid(), true);
        QCOMPARE(stack()->count(), steps);
        QCOMPARE(m_idea->shapeNodeId(), QUuid());

        m_idea->setShapeById(held->shape()->id(), true);
        QCOMPARE(m_idea->shapeNodeId(), held->id());
        QCOMPARE(shapeNodes().size(), 1);
        QCOMPARE(m_idea->shape(), held->shape());
    }

    // Switching shapes and undoing re-attaches the shape of the node the
    // restored id names.
    void undoReattachesTheFormerShape()
    {
        m_idea->setShape(factoryShape(QStringLiteral("ellipse")), true);
        const QUuid ellipseNode = m_idea->shapeNodeId();
        Shape* ellipse = m_idea->shape();
        m_idea->setShape(factoryShape(QStringLiteral("rectangle")), true);
        QVERIFY(m_idea->shape() != ellipse);
        stack()->undo();
        QCOMPARE(m_idea->shapeNodeId(), ellipseNode);
        QCOMPARE(m_idea->shape(), ellipse);
    }

    void lockedIdeaKeepsItsShape()
    {
        m_idea->setIsLocked_p(true);
        const int steps = stack()->count();
        m_idea->setShape(factoryShape(QStringLiteral("square")), false);
        m_idea->setShape(nullptr, false);
        QCOMPARE(stack()->count(), steps);
        QVERIFY(shapeNodes().isEmpty());
    }

    // The title takes the shape's location unless both the idea's and the
    // shape's are underneath or above.
    void titleFollowsTheShape_data()
    {
        QTest::addColumn<int>("ideaLocation");
        QTest::addColumn<int>("shapeLocation");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("result");
        QTest::newRow("on top takes underneath") << int(TitleOnTop) << int(TitleUnderneath) << false
                                                 << int(TitleUnderneath);
        QTest::newRow("underneath takes on top") << int(TitleUnderneath) << int(TitleOnTop) << false
                                                 << int(TitleOnTop);
        QTest::newRow("underneath keeps before above") << int(TitleUnderneath) << int(TitleAbove) << false
                                                       << int(TitleUnderneath);
        QTest::newRow("above keeps before underneath") << int(TitleAbove) << int(TitleUnderneath) << false
                                                       << int(TitleAbove);
        QTest::newRow("left takes above") << int(TitleLeft) << int(TitleAbove) << false << int(TitleAbove);
        QTest::newRow("kept on request") << int(TitleOnTop) << int(TitleUnderneath) << true << int(TitleOnTop);
    }
    void titleFollowsTheShape()
    {
        QFETCH(int, ideaLocation);
        QFETCH(int, shapeLocation);
        QFETCH(bool, keep);
        QFETCH(int, result);
        m_idea->setTitleLocation_p(ideaLocation);
        const std::unique_ptr<Shape> shape(ShapesFactory::Instance()->createShape(QStringLiteral("square")));
        shape->setTitleLocation(shapeLocation);

        m_idea->setShape(shape.get(), keep);

        QCOMPARE(m_idea->titleLocation(), result);
        stack()->undo();
        QCOMPARE(m_idea->titleLocation(), ideaLocation);
    }

    // Restoring finds the shape node by id, then by the shape's name in
    // any letter case, and makes one (with the factory's shape of the name,
    // else a circle) when neither is there, storing its id and name
    // without announcing them.
    void restoreFindsOrMakesTheShapeNode_data()
    {
        QTest::addColumn<bool>("byId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("made");
        QTest::addColumn<QString>("shapeName");
        QTest::newRow("by id") << true << "square" << false << "ellipse";
        QTest::newRow("by name") << false << "Ellipse" << false << "ellipse";
        QTest::newRow("no name means circle") << false << "" << true << "circle";
        QTest::newRow("made from the factory") << false << "square" << true << "square";
        QTest::newRow("unknown name falls back") << false << "no such shape" << true << "circle";
    }
    void restoreFindsOrMakesTheShapeNode()
    {
        QFETCH(bool, byId);
        QFETCH(QString, name);
        QFETCH(bool, made);
        QFETCH(QString, shapeName);
        ShapeNode* ellipse = createShapeNode(resources(), QStringLiteral("ellipse"));
        m_idea->setShapeName_p(name);
        if (byId)
            m_idea->setShapeNodeId_p(ellipse->id(), false);
        QSignalSpy idChanged(m_idea, &IdeaNode::shapeIdChanged);
        QSignalSpy nameChanged(m_idea, &IdeaNode::shapeNameChanged);

        m_idea->RestoreShapePtr();

        QCOMPARE(shapeNodes().size(), made ? 2 : 1);
        ShapeNode* node = made ? resourceShapeNodeById(m_idea, m_idea->shapeNodeId()) : ellipse;
        QVERIFY(node && node != (made ? ellipse : nullptr));
        QCOMPARE(node->shapeName(), shapeName);
        QCOMPARE(m_idea->shape(), node->shape());
        if (made)
            QCOMPARE(m_idea->shapeName(), shapeName);
        QCOMPARE(idChanged.count() + nameChanged.count(), 0);
    }

    // Initialising the children re-attaches the shape, as after reading.
    // An idea drawn with its kind's default shape, given another shape and
    // undone, is drawn with the default shape again (not the stand-in
    // circle); redo brings the other shape back.
    void undoRestoresTheKindsDefaultShape_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("read");
        QTest::newRow("text") << 1 << false;
        QTest::newRow("hyperlink") << 2 << false;
        QTest::newRow("reference") << 16 << false;
        QTest::newRow("text as read") << 1 << true;
        QTest::newRow("hyperlink as read") << 2 << true;
    }
    void undoRestoresTheKindsDefaultShape()
    {
        QFETCH(int, kind);
        QFETCH(bool, read);
        IdeaNode* idea = nullptr;
        if (read) {
            // A read idea names its kind's shape; the node holding it is
            // found by that name.
            idea = addTreeIdea(m_fixture->document()->documentNode(), kind);
            QVERIFY(idea);
            idea->setShapeNodeId_p(QUuid(), false);
            idea->setShapeName_p(IdeaNodeTypes::defaultShapeName(kind));
            m_fixture->document()->documentNode()->initChildren();
        } else {
            idea = createIdeaUndoable(kind, m_fixture->document()->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0));
        }
        QVERIFY(idea && idea->shape());
        m_fixture->document()->clearUndoStack();
        const QString before = idea->shape()->name();
        const QString other = before == QLatin1String("ellipse") ? QStringLiteral("square") : QStringLiteral("ellipse");
        idea->setShapeById(factoryShape(other)->id(), true);
        QCOMPARE(idea->shape()->name(), other);
        stack()->undo();
        QVERIFY(idea->shape());
        QCOMPARE(idea->shape()->name(), before);
        stack()->redo();
        QCOMPARE(idea->shape()->name(), other);
    }

    void initialisingReattachesTheShape()
    {
        ShapeNode* node = createShapeNode(resources(), QStringLiteral("square"));
        m_idea->setShapeNodeId_p(node->id(), false);
        QVERIFY(!m_idea->shape());
        m_fixture->document()->documentNode()->initChildren();
        QCOMPARE(m_idea->shape(), node->shape());
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaShapes)

#include "tst_ideashapes.moc"
