/*
 * Qt Test cases that check the undoable operations on an idea node from two sides: operations
 * built by the registry and read from XML, and the idea's own setters, which push steps on the
 * document's undo stack. Most tests are driven by data rows, and in several the row tag carries
 * the class name that the test body uses to create the operation. A small lookup turns a text key
 * into the matching getter, so one body can check many properties before a change, after it, after
 * undo and after redo. Each row starts from a new fixture with two ideas of two layers each, so
 * stack counts and stored values don't leak between rows.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/ideanodepriorityop.h"
#include "model/ops/ideanodewmatrixop.h"
#include "model/ops/ideanodexyop.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QPointF>
#include <QTransform>
#include <QUndoCommand>
#include <QUuid>
#include <QTest>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Lets vectors be compared by QCOMPARE and stored in a QVariant as a type Qt already knows.
// QPointF equality allows only a relative difference of about 1e-12, much finer than float
// rounding, so a float and a double version of 1234.5678 still count as different.
QPointF asPoint(const Vec2D& vector)
{
    return QPointF(vector.x, vector.y);
}

// The idea's value that a row changes, on layer 1 where it is per layer.
QVariant valueOf(const IdeaNode* idea, const QString& what)
{
    // Layer 1 is the layer init() prepares with central off and with level and priority 2. Rows
    // that use a per-layer key must therefore name layer="1" in their attributes.
    const int layer = 1;
    if (what == u"position")
        return asPoint(idea->position(layer));
    if (what == u"kind")
        return idea->ideaType();
    if (what == u"shapeNodeId")
        return idea->shapeNodeId();
    if (what == u"shapeName")
        return idea->shapeName();
    if (what == u"automaticFill")
        return idea->useAutomaticFillColor();
    if (what == u"automaticText")
        return idea->useAutomaticTextColor();
    if (what == u"automaticLine")
        return idea->useAutomaticLineColor();
    if (what == u"central")
        return idea->isCentral(layer);
    if (what == u"layout")
        return idea->subtreeLayout(layer);
    if (what == u"priority")
        return idea->priority(layer);
    if (what == u"examPoints")
        return idea->examPoints();
    if (what == u"wordCount")
        return idea->requiredWordCount(layer);
    if (what == u"orientation")
        return idea->orientation(layer);
    if (what == u"level")
        return idea->level(layer);
    if (what == u"titleLocation")
        return idea->titleLocation();
    if (what == u"showInTOC")
        return idea->showInTOC();
    if (what == u"titleInTextView")
        return idea->showTitleInTextView(layer);
    if (what == u"separateTitle")
        return idea->hasSeparateTitle();
    if (what == u"taskDone")
        return idea->taskDone();
    if (what == u"status")
        return idea->status();
    if (what == u"z")
        return idea->z(layer);
    if (what == u"matrix")
        return idea->wMatrix();
    if (what == u"fitTitle")
        return idea->fitTitle();
    if (what == u"circleCentre")
        return asPoint(idea->circleCentre(layer));
    // An unknown key gives an invalid QVariant. A mistyped key then fails the test instead of
    // passing unseen: readWriteApply() finds it unequal to the expected value after the push, and
    // setterStepTexts() finds it the same before and after undo.
    return QVariant();
}

// No node with this id is created here; the tests only store the id in an idea or an operation and
// read it back.
const QUuid shapeId("{0b5c3f7e-2d4a-4e51-9a7c-5d1e2f3a4b6c}");

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". init() and cleanup() run around every row, not just around every function, so a
// row may change the ideas freely.
class TestIdeaOps : public QObject
{
    Q_OBJECT

private:
    // Owns the document and gives access to its undo stack. The two idea pointers below are
    // borrowed: they are fetched again by init() and must not be used after cleanup() has reset
    // the fixture.
    std::unique_ptr<DocumentFixture> m_fixture;
    IdeaNode* m_idea = nullptr;
    // A second target, needed where steps on different ideas must be told apart, as in
    // transformChangesMerge().
    IdeaNode* m_other = nullptr;

    // Returns null if the new child is not an idea node; init() checks for that. Two layers means
    // that layers 0 and 1 exist, and the tests that check storedLayerCount() count from this 2.
    IdeaNode* addIdea()
    {
        LayeredNode* layers = m_fixture->document()->documentNode();
        IdeaNode* idea = ideaNodeCast(Orbel::Test::addTypedChild(layers, Node::TextIdeaType));
        if (idea)
            idea->ensureLayerCount(2);
        return idea;
    }
    // Builds the history element for an operation on m_idea. The attributes text is pasted in as
    // it is, so it must already be valid XML attributes. With withNode false the nodeid is left
    // out, which gives an element without a target.
    QString element(const QString& name, const QString& attributes, bool withNode = true) const
    {
        // Common ids are written without braces.
        const QString node =
            withNode ? QStringLiteral("nodeid=\"%1\"").arg(m_idea->id().toString(QUuid::WithoutBraces)) : QString();
        // All four texts go into one arg() call, so they are replaced in a single pass and a "%1"
        // inside an attribute value would not be taken for a placeholder.
        return QStringLiteral("<%1 docid=\"%2\" %3 %4/>")
            .arg(name, m_fixture->document()->uuid().toString(QUuid::WithoutBraces), node, attributes);
    }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        // The registry comes before the fixture that holds a document, and cleanup() takes them
        // down in the reverse order. Keep the two in step when either changes.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_fixture->document()->documentNode()->ensureLayerCount(2);
        m_idea = addIdea();
        m_other = addIdea();
        // A failed check here makes Qt Test skip the test body for the row, so the tests can use
        // both pointers without checking them again.
        QVERIFY(m_idea && m_other);
        // Not central on layer 1, so that level and priority read as stored.
        m_idea->setCentral_p(1, false, false);
        // The starting 2 has to differ from the values the rows of readWriteApply() set, 4 for the
        // level and 3 for the priority, because that test insists on a real change.
        m_idea->setLevel_p(1, 2);
        m_idea->setPriority_p(1, 2);
    }
    void cleanup()
    {
        // The document goes first, while the singletons still exist; destroyAll() then clears them
        // so that the next init() starts afresh.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Every class of the family, made blank by the registry under its id
    // and under its element name, with its menu text and kind of change.
    void familyIdentity_data()
    {
        // The row tag is the class name and is itself part of the check: familyIdentity() passes
        // it on as the element name. Ids run without a gap from 209 to 232. The menu texts are
        // matched as written, so a changed wording in an operation must be changed here too.
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<int>("kind");
        QTest::newRow("IdeaNodeXYOp") << 209 << "change position" << 0x2000;
        QTest::newRow("IdeaNodeConvertOp") << 210 << "modify idea type" << 0x1000;
        QTest::newRow("IdeaNodeShapeNodeIdOp") << 211 << "change image" << 0x2000;
        QTest::newRow("IdeaNodeShapeNameOp") << 212 << "change shape" << 0x2000;
        QTest::newRow("IdeaNodeUseAutomaticFillColorOp") << 213 << "toogle automatic fill color" << 0x4000;
        QTest::newRow("IdeaNodeUseAutomaticTextColorOp") << 214 << "toogle automatic text color" << 0x4000;
        QTest::newRow("IdeaNodeUseAutomaticLineColorOp") << 215 << "toogle automatic line color" << 0x4000;
        QTest::newRow("IdeaNodeCentralIdeaOp") << 216 << "set central" << 0x2000;
        QTest::newRow("IdeaNodeSubtreeLayoutOp") << 217 << "change subtree style" << 0x2000;
        QTest::newRow("IdeaNodePriorityOp") << 218 << "change priority" << 0x2000;
        QTest::newRow("IdeaNodeExamPointsOp") << 219 << "change number of points" << 0x4000;
        QTest::newRow("IdeaNodeRequiredWordCountOp") << 220 << "change required word count" << 0x4000;
        QTest::newRow("IdeaNodeOrientationOp") << 221 << "change orientation" << 0x4000;
        QTest::newRow("IdeaNodeLevelOp") << 222 << "change level" << 0x4000;
        QTest::newRow("IdeaNodeTitleLocationOp") << 223 << "change text location" << 0x4000;
        QTest::newRow("IdeaNodeShowInTOCOp") << 224 << "set show idea in toc" << 0x4000;
        QTest::newRow("IdeaNodeShowTitleInTextViewOp") << 225 << "set show title in text view" << 0x4000;
        QTest::newRow("IdeaNodeHasSeparateTitleOp") << 226 << "set has separate title" << 0x4000;
        QTest::newRow("IdeaNodeTaskDoneOp") << 227 << "set task done/undone" << 0x4000;
        QTest::newRow("IdeaNodeStatusOp") << 228 << "set status" << 0x4000;
        QTest::newRow("IdeaNodeZOp") << 229 << "change Z" << 0x4000;
        // Has the same menu text as IdeaNodeOrientationOp, so the text alone does not tell the
        // classes apart; the id and the name do.
        QTest::newRow("IdeaNodeWMatrixOp") << 230 << "change orientation" << 0x4000;
        QTest::newRow("IdeaNodeFitTitleToShapeOp") << 231 << "change fit title option" << 0x4000;
        QTest::newRow("IdeaNodeCircleCentreOp") << 232 << "change circle centre" << 0x4000;
    }
    void familyIdentity()
    {
        QFETCH(int, typeId);
        QFETCH(QString, menuText);
        QFETCH(int, kind);
        Orbel::Test::verifyOperationIdentity(typeId, QString::fromLatin1(QTest::currentDataTag()), menuText, kind);
    }

    // Each class read from its history element, written back with the same
    // attributes, applied by the push, put back by undo and again by redo.
    void readWriteApply_data()
    {
        // The tag's part before the colon is the class name, the rest only describes the row.
        // "attributes" goes into the element, "value" is a key of valueOf(), and "expected" is
        // what that getter must return once the operation is applied.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("expected");

        // The same numbers are expected in two precisions. A position comes back rounded to float,
        // so its row expects "single", while a circle centre keeps the full double and expects
        // "exact". Swapping the two would make both rows fail.
        const QPointF exact(1234.5678, -0.1);
        const QPointF single(double(float(1234.5678)), double(float(-0.1)));
        QTest::newRow("IdeaNodeXYOp: position")
            << "layer=\"1\" xy=\"1234.5678,-0.1\" movesubtree=\"false\" autoarrange=\"false\" issnaptogrid=\"false\""
            << "position" << QVariant(single);
        QTest::newRow("IdeaNodeConvertOp: kind by its key") << "val=\"bibref\""
            << "kind" << QVariant(int(IdeaNodeTypes::BibRef));
        // The id is given with braces because the written attribute is compared as text and the
        // operation writes braces. shapeIdReadsBothForms() covers the form without them.
        QTest::newRow("IdeaNodeShapeNodeIdOp: shape node id") << QStringLiteral("val=\"%1\"").arg(shapeId.toString())
            << "shapeNodeId" << QVariant(shapeId);
        QTest::newRow("IdeaNodeShapeNameOp: shape name") << "val=\"rectangle\""
            << "shapeName" << QVariant(QStringLiteral("rectangle"));
        QTest::newRow("IdeaNodeUseAutomaticFillColorOp: automatic fill") << "val=\"false\""
            << "automaticFill" << QVariant(false);
        QTest::newRow("IdeaNodeUseAutomaticTextColorOp: automatic text") << "val=\"false\""
            << "automaticText" << QVariant(false);
        QTest::newRow("IdeaNodeUseAutomaticLineColorOp: automatic line") << "val=\"false\""
            << "automaticLine" << QVariant(false);
        QTest::newRow("IdeaNodeCentralIdeaOp: central") << "val=\"true\" layer=\"1\""
            << "central" << QVariant(true);
        QTest::newRow("IdeaNodeSubtreeLayoutOp: subtree layout") << "val=\"topdown\" layer=\"1\""
            << "layout" << QVariant(int(Orbel::Global::Enums::TopDown));
        QTest::newRow("IdeaNodePriorityOp: priority") << "val=\"3\" layer=\"1\""
            << "priority" << QVariant(3);
        QTest::newRow("IdeaNodeExamPointsOp: exam points") << "val=\"7\""
            << "examPoints" << QVariant(7);
        QTest::newRow("IdeaNodeRequiredWordCountOp: required words") << "val=\"250\" layer=\"1\""
            << "wordCount" << QVariant(250);
        // Some properties are keywords in the XML but numbers in the idea: "counterclockwise" must
        // read as 2, and further down "left" as 3 and "adjustfont" as 2. The row checks the
        // keyword in both directions, since the same word must be written back.
        QTest::newRow("IdeaNodeOrientationOp: orientation") << "val=\"counterclockwise\" layer=\"1\""
            << "orientation" << QVariant(2);
        QTest::newRow("IdeaNodeLevelOp: level") << "val=\"4\" layer=\"1\""
            << "level" << QVariant(4);
        QTest::newRow("IdeaNodeTitleLocationOp: title location") << "val=\"left\""
            << "titleLocation" << QVariant(3);
        QTest::newRow("IdeaNodeShowInTOCOp: show in toc") << "val=\"false\""
            << "showInTOC" << QVariant(false);
        QTest::newRow("IdeaNodeShowTitleInTextViewOp: title in text view") << "val=\"false\" layer=\"1\""
            << "titleInTextView" << QVariant(false);
        QTest::newRow("IdeaNodeHasSeparateTitleOp: separate title") << "val=\"false\""
            << "separateTitle" << QVariant(false);
        QTest::newRow("IdeaNodeTaskDoneOp: task done") << "val=\"true\""
            << "taskDone" << QVariant(true);
        QTest::newRow("IdeaNodeStatusOp: status") << "val=\"5\""
            << "status" << QVariant(5);
        QTest::newRow("IdeaNodeZOp: z") << "val=\"2.5\" layer=\"1\""
            << "z" << QVariant(2.5);
        // The six numbers stand in the order of the QTransform constructor: m11, m12, m21, m22,
        // dx, dy. All non-zero entries differ, so a mixed-up order shows.
        QTest::newRow("IdeaNodeWMatrixOp: transform") << "val=\"20 0 0 30 5 -6\""
            << "matrix" << QVariant(QTransform(20, 0, 0, 30, 5, -6));
        QTest::newRow("IdeaNodeFitTitleToShapeOp: fit title") << "val=\"adjustfont\""
            << "fitTitle" << QVariant(2);
        QTest::newRow("IdeaNodeCircleCentreOp: circle centre, exact") << "val=\"1234.5678,-0.1\" layer=\"1\""
            << "circleCentre" << QVariant(exact);
    }
    void readWriteApply()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, value);
        QFETCH(QVariant, expected);

        // For "IdeaNodeZOp: z" this yields "IdeaNodeZOp". The registry is asked for the lower-case
        // form, while the element keeps the mixed case, which the written tag must match exactly.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
        std::unique_ptr<DocumentOp> op = createOpByName(name.toLower());
        QVERIFY(op);
        const QString xml = element(name, attributes);
        QVERIFY2(op->readXml(xml), qPrintable(xml));
        const QDomElement in = Orbel::Test::parsedElement(xml);
        // Writing is checked before the push, because release() below leaves the pointer empty.
        const QDomElement out = Orbel::Test::parsedElement(Orbel::Test::xmlOf(*op));
        QCOMPARE(out.tagName(), name);
        const QDomNamedNodeMap read = in.attributes();
        // Walks only the attributes that were read in, so the operation may write more than the
        // row gives. Values are compared as text: "2.5" must come back as "2.5", not as "2.50".
        for (int i = 0; i < read.count(); ++i) {
            const QDomAttr attribute = read.item(i).toAttr();
            QCOMPARE(out.attribute(attribute.name()), attribute.value());
        }

        const QVariant before = valueOf(m_idea, value);
        // Without this a row whose expected value equals the starting value would pass even if the
        // operation did nothing.
        QVERIFY(before != expected);
        // The stack takes ownership of the operation and runs its redo at once, so the new value
        // is there without a further call.
        stack()->push(op.release());
        QCOMPARE(valueOf(m_idea, value), expected);
        stack()->undo();
        QCOMPARE(valueOf(m_idea, value), before);
        stack()->redo();
        QCOMPARE(valueOf(m_idea, value), expected);
    }

    // A value operation needs "val" (and "layer" when per layer), the
    // position operation "layer"; every one needs the common part.
    void missingAttributeFailsReading_data()
    {
        QTest::addColumn<QString>("elementName");
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<bool>("withNode");
        // Each row leaves out one required piece and keeps the others, so that a failure to read
        // can only come from that piece. The last row has layer and xy and lacks just the nodeid.
        QTest::newRow("value without val") << "IdeaNodeStatusOp" << "" << true;
        QTest::newRow("per layer without layer") << "IdeaNodeLevelOp" << "val=\"2\"" << true;
        QTest::newRow("per layer without val") << "IdeaNodeZOp" << "layer=\"0\"" << true;
        QTest::newRow("central without layer") << "IdeaNodeCentralIdeaOp" << "val=\"true\"" << true;
        QTest::newRow("shape id without val") << "IdeaNodeShapeNodeIdOp" << "" << true;
        QTest::newRow("position without layer") << "IdeaNodeXYOp" << "xy=\"1,2\"" << true;
        QTest::newRow("position without node") << "IdeaNodeXYOp" << "layer=\"0\" xy=\"1,2\"" << false;
    }
    void missingAttributeFailsReading()
    {
        QFETCH(QString, elementName);
        QFETCH(QString, attributes);
        QFETCH(bool, withNode);
        std::unique_ptr<DocumentOp> op = createOpByName(elementName.toLower());
        // Checked on its own, so that an unknown class name is not mistaken for the expected
        // failure to read.
        QVERIFY(op);
        QVERIFY(!op->readXml(element(elementName, attributes, withNode)));
    }

    // Older histories leave out flags: those read as false.
    void historyPositionWithoutAutoArrange()
    {
        auto op = std::make_unique<IdeaNodeXYOp>();
        // A new operation starts at layer -1, so the 0 seen after reading really comes from the
        // attribute. The xy attribute is missing as well, and the position then reads as (0, 0).
        QCOMPARE(op->layer(), -1);
        QVERIFY(op->readXml(element(QStringLiteral("IdeaNodeXYOp"), "layer=\"0\" issnaptogrid=\"true\"")));
        QCOMPARE(op->layer(), 0);
        QCOMPARE(asPoint(op->position()), QPointF(0, 0));
        QVERIFY(!op->moveSubtree());
        QVERIFY(!op->autoArrange());
        QVERIFY(op->snapToGrid());
    }

    // A shape id without braces reads as the same id and is written with
    // them.
    void shapeIdReadsBothForms()
    {
        std::unique_ptr<DocumentOp> op = createOpById(211);
        const QString bare = shapeId.toString(QUuid::WithoutBraces);
        QVERIFY(op->readXml(element(QStringLiteral("IdeaNodeShapeNodeIdOp"), QStringLiteral("val=\"%1\"").arg(bare))));
        QCOMPARE(Orbel::Test::parsedElement(Orbel::Test::xmlOf(*op)).attribute(QStringLiteral("val")),
                 shapeId.toString());
    }

    // The old value is what the getter reads: 1 for the level and priority
    // of a layer where the idea is central, whatever is stored there.
    void centralLayerUndoesToOne()
    {
        // Stored level 4, then setLevel() to 3, then undo. Since the getter says 1 on a central
        // layer, undo writes 1 and the 4 is lost. Clearing central afterwards reveals the stored
        // number. This needs layer 0 to be central when setLevel() runs; init() clears that only
        // on layer 1.
        m_idea->setLevel_p(0, 4);
        m_idea->setLevel(0, 3);
        stack()->undo();
        m_idea->setCentral_p(0, false, false);
        QCOMPARE(m_idea->level(0), 1);

        m_idea->setCentral_p(0, true, false);
        // The index before the change is also the position the next step will take, which is how
        // command(at) finds it below. Setting priority 1 pushes nothing, because a central layer
        // already reads as 1.
        const int at = stack()->index();
        m_idea->setPriority(0, 1);
        QCOMPARE(stack()->index(), at);
        m_idea->setPriority(0, 3);
        QCOMPARE(stack()->index(), at + 1);
        // The step is the named operation holding the priority change.
        const QUndoCommand* step = stack()->command(at);
        QVERIFY(step);
        // A named step is a parent command with the operation as its child; an unnamed one is the
        // operation itself. Both forms are accepted.
        const auto* op = dynamic_cast<const IdeaNodePriorityOp*>(step->childCount() > 0 ? step->child(0) : step);
        QVERIFY(op);
        // The priority was set to 3, yet the applied operation holds 1: at this point it carries
        // the old value that undo will put back.
        QCOMPARE(op->value(), 1);
        QCOMPARE(op->layer(), 0);
    }

    // Undo puts back the stored table-of-contents flag, not its combination
    // with the separate title.
    void showInTOCUndoKeepsTheStoredFlag()
    {
        // The separate title is switched off first so that the stored flag and a combination of
        // both can differ. If undo brought back "flag and separate title", the last check would
        // read false.
        m_idea->setHasSeparateTitle_p(false);
        QVERIFY(m_idea->showInTOC());
        m_idea->setShowInTOC(false);
        QVERIFY(!m_idea->showInTOC());
        stack()->undo();
        QVERIFY(m_idea->showInTOC());
    }

    // A layer beyond the idea's lists grows them; undo puts the default of
    // the outside back there.
    void positionAndCentreBeyondTheLayers()
    {
        QCOMPARE(m_idea->storedLayerCount(), 2);
        m_idea->moveTo(4, Vec2D(3, 4), false, false, false);
        m_idea->setCircleCentre(5, Vec2D(-1, 2));
        QCOMPARE(asPoint(m_idea->position(4)), QPointF(3, 4));
        QCOMPARE(asPoint(m_idea->circleCentre(5)), QPointF(-1, 2));
        // Layer 4 needs five entries and layer 5 needs six, so the count goes from 2 to 6. After
        // the two undos only the values are checked, not whether the lists shrink again.
        QCOMPARE(m_idea->storedLayerCount(), 6);
        stack()->undo();
        stack()->undo();
        QCOMPARE(asPoint(m_idea->position(4)), QPointF(0, 0));
        QCOMPARE(asPoint(m_idea->circleCentre(5)), QPointF(0, 0));
    }

    // A negative layer, or one not below the cap, neither pushes nor grows;
    // nor does a stored operation that names one.
    void layerOutsideTheCapDoesNothing_data()
    {
        QTest::addColumn<int>("layer");
        QTest::newRow("negative") << -1;
        // MaxLayerCount itself is the first layer not allowed. The next row uses the largest int,
        // where a careless layer + 1 would overflow.
        QTest::newRow("the cap") << int(LayeredNode::MaxLayerCount);
        QTest::newRow("far beyond") << std::numeric_limits<int>::max();
    }
    void layerOutsideTheCapDoesNothing()
    {
        QFETCH(int, layer);
        const int count = stack()->count();
        m_idea->moveTo(layer, Vec2D(1, 1), false, false, false);
        m_idea->setZ(layer, 3);
        m_idea->setCircleCentre(layer, Vec2D(1, 1));
        m_idea->setCentral(layer, true);
        m_idea->setLevel(layer, 3);
        m_idea->setSubtreeLayout(layer, Orbel::Global::Enums::TopDown, false);
        QCOMPARE(stack()->count(), count);

        // Reading accepts the bad layer, so the operation itself has to ignore it when the push
        // applies it. The stack count is not checked from here on, only that the idea still has
        // its 2 layers.
        std::unique_ptr<DocumentOp> op = createOpById(232);
        QVERIFY(op->readXml(
            element(QStringLiteral("IdeaNodeCircleCentreOp"), QStringLiteral("val=\"1,1\" layer=\"%1\"").arg(layer))));
        stack()->push(op.release());
        std::unique_ptr<DocumentOp> move = createOpById(209);
        QVERIFY(move->readXml(
            element(QStringLiteral("IdeaNodeXYOp"), QStringLiteral("layer=\"%1\" xy=\"1,1\"").arg(layer))));
        stack()->push(move.release());
        QCOMPARE(m_idea->storedLayerCount(), 2);
    }

    // Transform changes of one idea, pushed one after another, are one step
    // that undoes to the transform from before the first; a change of
    // another idea in between keeps them apart. Moves never merge.
    void transformChangesMerge()
    {
        const QTransform original = m_idea->wMatrix();
        const int count = stack()->count();
        // setWMatrix() returns whether it pushed a step. Its axes here are all 10 or longer, so
        // none of them is stretched and the numbers can be compared as given.
        QVERIFY(m_idea->setWMatrix(QTransform(20, 0, 0, 20, 0, 0)));
        QVERIFY(m_idea->setWMatrix(QTransform(30, 0, 0, 30, 1, 1)));
        QVERIFY(m_idea->setWMatrix(QTransform(40, 0, 0, 40, 2, 2)));
        // Three changes, 20, 30 and 40, leave one step. One undo must return to the transform from
        // before the 20, and one redo must go straight to the 40.
        QCOMPARE(stack()->count(), count + 1);
        stack()->undo();
        QCOMPARE(m_idea->wMatrix(), original);
        stack()->redo();
        QCOMPARE(m_idea->wMatrix(), QTransform(40, 0, 0, 40, 2, 2));

        const int apart = stack()->count();
        m_other->setWMatrix(QTransform(50, 0, 0, 50, 0, 0));
        m_idea->setWMatrix(QTransform(60, 0, 0, 60, 0, 0));
        m_other->setWMatrix(QTransform(70, 0, 0, 70, 0, 0));
        // The order is other, own, other. Neighbouring steps never share an idea, so none merge,
        // and the two changes of m_other stay separate although they are of the same kind.
        QCOMPARE(stack()->count(), apart + 3);

        const int moves = stack()->count();
        m_idea->moveTo(0, Vec2D(1, 1), false, false, false);
        m_idea->moveTo(0, Vec2D(2, 2), false, false, false);
        QCOMPARE(stack()->count(), moves + 2);
    }

    // An axis shorter than 10 but not 0 is stretched to 10, keeping its
    // direction and the translation.
    void setWMatrixStretchesShortAxes_data()
    {
        QTest::addColumn<QTransform>("given");
        QTest::addColumn<QTransform>("stored");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("5 by 5") << QTransform(5, 0, 0, 5, 0, 0) << QTransform(10, 0, 0, 10, 0, 0) << true;
        // A zero axis has no direction to keep and no factor that would bring it to 10, so it is
        // stored unchanged.
        QTest::newRow("zero axis stays") << QTransform(0, 0, 0, 20, 0, 0) << QTransform(0, 0, 0, 20, 0, 0) << true;
        // An axis is the pair m11, m21 or m12, m22. Here (3, 4) has length 5 and is doubled to (6,
        // 8), which has length 10; (0, 20) is long enough, and the translation (7, -8) is not
        // scaled.
        QTest::newRow("turned short axis") << QTransform(3, 0, 4, 20, 7, -8) << QTransform(6, 0, 8, 20, 7, -8) << true;
        QTest::newRow("above 10 unchanged") << QTransform(12, 0, 0, 15, 7, 8) << QTransform(12, 0, 0, 15, 7, 8)
                                            << true;
        // A new idea starts at 100 by 100, so this is no change: setWMatrix() returns false and
        // pushes nothing.
        QTest::newRow("same as stored") << QTransform(100, 0, 0, 100, 0, 0) << QTransform(100, 0, 0, 100, 0, 0)
                                        << false;
        QTest::newRow("stretched to stored") << QTransform(1, 0, 0, 1, 0, 0) << QTransform(10, 0, 0, 10, 0, 0)
                                             << true;
    }
    void setWMatrixStretchesShortAxes()
    {
        QFETCH(QTransform, given);
        QFETCH(QTransform, stored);
        QFETCH(bool, pushed);
        const int count = stack()->count();
        QCOMPARE(m_idea->setWMatrix(given), pushed);
        QCOMPARE(stack()->count(), count + (pushed ? 1 : 0));
        QCOMPARE(m_idea->wMatrix(), stored);
    }

    // The pending turn is kept in [-pi, pi]; the expected values are those
    // of the same steps in Python's math.
    void circleCentreRotationWraps_data()
    {
        QTest::addColumn<QList<double>>("angles");
        QTest::addColumn<double>("pending");
        const double pi = 3.141592653589793;
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // 3 pi / 2 less a full turn of 2 pi gives -pi / 2. Both ends of the range are kept as they
        // are, so pi does not turn into -pi, and 5 pi less two full turns ends at pi.
        QTest::newRow("3 pi / 2") << QList<double>{ 4.71238898038469 } << -1.5707963267948966;
        QTest::newRow("pi stays") << QList<double>{ pi } << pi;
        QTest::newRow("minus pi stays") << QList<double>{ -pi } << -pi;
        QTest::newRow("5 pi") << QList<double>{ 15.707963267948966 } << pi;
        QTest::newRow("pi then pi / 2") << QList<double>{ pi, 1.5707963267948966 } << -1.5707963267948966;
        QTest::newRow("-7 pi / 4") << QList<double>{ -5.497787143782138 } << 0.7853981633974483;
        QTest::newRow("2 pi") << QList<double>{ 6.283185307179586 } << 0.0;
        // Doubles near 1e20 lie 16384 apart, so taking off 2 pi again and again would never change
        // the number and a loop would not end. The result has to come from a remainder.
        QTest::newRow("1e20 ends") << QList<double>{ 1e20 } << 1.8955899103166374;
        QTest::newRow("infinity ignored") << QList<double>{ 0.5, inf } << 0.5;
        QTest::newRow("nan ignored") << QList<double>{ 0.5, nan } << 0.5;
    }
    void circleCentreRotationWraps()
    {
        QFETCH(QList<double>, angles);
        QFETCH(double, pending);
        // The angles add up on the same idea: pi and then pi / 2 make 3 pi / 2, which wraps to -pi
        // / 2. An infinite or nan angle leaves the 0.5 added before it.
        for (double angle : angles)
            m_idea->addCircleCentreRotation(angle);
        QCOMPARE(m_idea->pendingCircleCentreRotation(), pending);
    }

    // Applying turns the layer's centre by the pending angle in one undo
    // step and clears the angle.
    void applyingTheRotationTurnsTheCentre()
    {
        m_idea->setCircleCentre_p(1, Vec2D(10, 0));
        m_idea->addCircleCentreRotation(3.141592653589793 / 2);
        // The expected centre is worked out with Vec2D's own rotate(), so the test fixes neither
        // the sense of rotation nor the rounding, only that the idea turns its centre the same
        // way.
        Vec2D turned(10, 0);
        turned.rotate(3.141592653589793 / 2);
        const int count = stack()->count();
        m_idea->applyCircleCentreRotation(1);
        QCOMPARE(stack()->count(), count + 1);
        QCOMPARE(asPoint(m_idea->circleCentre(1)), asPoint(turned));
        QCOMPARE(m_idea->pendingCircleCentreRotation(), 0.0);
        stack()->undo();
        QCOMPARE(asPoint(m_idea->circleCentre(1)), QPointF(10, 0));
    }

    // The setters that open a named step first, and those that do not.
    void setterStepTexts_data()
    {
        // The "setter" text picks the call in the chain below and is also a key of valueOf(), so a
        // new row needs a name known to both.
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("text");
        QTest::newRow("central") << "central" << "set as central";
        QTest::newRow("orientation") << "orientation" << "change orientation to Counterclockwise";
        QTest::newRow("word count") << "wordCount" << "set required word count to 300";
        QTest::newRow("exam points") << "examPoints" << "set exam points to 4";
        QTest::newRow("task done") << "taskDone" << "set task done";
        QTest::newRow("not in toc") << "showInTOC" << "dont show in table of contents";
        QTest::newRow("fit title") << "fitTitle" << "change fit title";
        // These last two show the operation's own menu text, the same as in familyIdentity_data().
        // The rows above have a step text of their own, in some cases with the new value in it,
        // such as 300.
        QTest::newRow("kind") << "kind" << "modify idea type";
        QTest::newRow("shape id") << "shapeNodeId" << "change image";
    }
    void setterStepTexts()
    {
        QFETCH(QString, setter);
        QFETCH(QString, text);
        if (setter == u"central")
            m_idea->setCentral(1, true);
        else if (setter == u"orientation")
            m_idea->setOrientation(1, Orbel::Global::Enums::CounterClockwise);
        else if (setter == u"wordCount")
            m_idea->setRequiredWordCount(1, 300);
        else if (setter == u"examPoints")
            m_idea->setExamPoints(4);
        else if (setter == u"taskDone")
            m_idea->setTaskDone(true);
        else if (setter == u"showInTOC")
            m_idea->setShowInTOC(false);
        else if (setter == u"fitTitle")
            m_idea->setFitTitle(Orbel::Global::Enums::AdjustFont);
        else if (setter == u"kind")
            m_idea->setIdeaType(IdeaNodeTypes::Image);
        else if (setter == u"shapeNodeId")
            m_idea->setShapeNodeId(shapeId);
        QCOMPARE(stack()->undoText(), text);
        const QVariant changed = valueOf(m_idea, setter);
        // A single undo must take back the whole named step. The check asks only that the value
        // has changed again, not that it equals the one from the start.
        stack()->undo();
        QVERIFY(valueOf(m_idea, setter) != changed);
    }
};

// The moc file included after this line is needed because the Q_OBJECT class is declared in a
// source file and not in a header.
ORBEL_TEST_GUILESS_MAIN(TestIdeaOps)

#include "tst_ideaops.moc"
