/*
 * Checks the undo operations that change one property of a link: their numbers and names, their
 * XML form, and their effect when pushed, undone and redone. Most tests read an operation from an
 * element that names the document and the node, then push it on the document's undo stack and look
 * at the link. The later tests go through the link's setters instead, to see how steps merge and
 * how a change raises the document's version. As in the link tests, init() builds two tree ideas
 * joined by one link and leaves the undo stack empty.
 */
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/versionid.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/linknodedirectionop.h"
#include "model/ops/linknodepointsop.h"
#include "model/ops/nodenopop.h"
#include "model/ops/opregistry.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QTest>
#include <QUuid>

#include <iterator>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;
using Orbel::Util::VersionId;

namespace {

// The link's value that a row changes, as text for comparison.
QString valueOf(const LinkNode* link, const QString& what)
{
    if (what == u"direction")
        return QString::number(link->direction());
    if (what == u"arrowStyle")
        return QString::number(link->arrowStyle());
    if (what == u"lineStyle")
        return QString::number(link->lineStyle());
    if (what == u"lineColorAlgorithm")
        return QString::number(link->lineColorAlgorithm());
    if (what == u"lineWidthStyle")
        return QString::number(link->lineWidthStyle());
    // QVariant turns a bool into "true" or "false", the same words that the elements carry in val.
    if (what == u"reference")
        return QVariant(link->isReference()).toString();
    if (what == u"points")
        return link->storedPoints().toString();
    if (what == u"lastDownLink")
        return QVariant(link->isLastDownLink()).toString();
    if (what == u"titleLocation")
        return QString::number(link->titleLocation());
    if (what == u"titleFill")
        return QString::number(link->titleFillColorAlgorithm());
    if (what == u"titleText")
        return QString::number(link->titleTextColorAlgorithm());
    if (what == u"defaultShape")
        return QVariant(link->useDefaultShape()).toString();
    if (what == u"firstDownLink")
        return QVariant(link->isFirstDownLink()).toString();
    if (what == u"fromIdea")
        return link->fromIdeaId().toString();
    // An unknown name gives an empty text. This can't pass unnoticed, because the value expected
    // after the push is not empty.
    return QString();
}

// A point list from its text form, "x,y" pairs.
Vec2DList listOf(const char* text)
{
    return Vec2DList(QString::fromLatin1(text));
}

} // namespace

// The names of the data rows are themselves input here: they are the class names of the
// operations, used both to create them and as their element names.
class TestLinkOps : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    IdeaNode* m_from = nullptr;
    IdeaNode* m_to = nullptr;
    LinkNode* m_link = nullptr;

    // Builds the history element of an operation. The docid and nodeid attributes say which node
    // it acts on, and both ids are written without braces.
    QString element(const QString& name, const QString& attributes, const QUuid& node) const
    {
        // Passing all the texts to one arg() call fills the places in a single pass, so a percent
        // sign inside the attributes is not taken for another place.
        return QStringLiteral("<%1 docid=\"%2\" nodeid=\"%3\" %4/>")
            .arg(name, m_fixture->document()->uuid().toString(QUuid::WithoutBraces),
                 node.toString(QUuid::WithoutBraces), attributes);
    }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        LayeredNode* layers = m_fixture->document()->documentNode();
        m_from = Orbel::Test::addTreeIdea(layers);
        m_to = Orbel::Test::addTreeIdea(layers);
        QVERIFY(m_from && m_to);
        m_link = Orbel::Test::addTreeLink(layers, m_from, m_to);
        QVERIFY(m_link);
        // The setup steps are dropped, so undo in a test can't take away the link itself.
        m_fixture->document()->clearUndoStack();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Every class of the family, made blank by the registry under its id
    // and under its element name, with its menu text and kind of change.
    void familyIdentity_data()
    {
        // The kind is 0x2000 for the operations on the reference, the first and last down link and
        // the from-idea, and 0x4000 for the others. versionRaisedByKind() shows the effect: the
        // first raises the minor number, the second the patch number.
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<int>("kind");
        QTest::newRow("LinkNodeDirectionOp") << 273 << "change direction" << 0x4000;
        QTest::newRow("LinkNodeArrowStyleOp") << 274 << "change arrow style" << 0x4000;
        QTest::newRow("LinkNodeLineStyleOp") << 275 << "change line style" << 0x4000;
        QTest::newRow("LinkNodeLineColorAlgorithmOp") << 276 << "change line color algorithm" << 0x4000;
        QTest::newRow("LinkNodeLineWidthStyleOp") << 277 << "change line width style" << 0x4000;
        QTest::newRow("LinkNodeReferenceOp") << 278 << "change link to reference" << 0x2000;
        QTest::newRow("LinkNodePointsOp") << 279 << "change points" << 0x4000;
        QTest::newRow("LinkNodeLastDownLinkOp") << 280 << "change link downlink" << 0x2000;
        QTest::newRow("LinkNodeTitleLocationOp") << 281 << "change title location" << 0x4000;
        QTest::newRow("LinkNodeTitleFillColorAlgorithmOp") << 282 << "change title fill color algorithm" << 0x4000;
        QTest::newRow("LinkNodeTitleTextColorAlgorithmOp") << 283 << "change title text color algorithm" << 0x4000;
        QTest::newRow("LinkNodeDefaultShapeOp") << 284 << "change use default shape" << 0x4000;
        QTest::newRow("LinkNodeFirstDownLinkOp") << 285 << "change link uplink" << 0x2000;
        QTest::newRow("LinkNodeFromIdeaOp") << 286 << "change link start" << 0x2000;
    }
    void familyIdentity()
    {
        QFETCH(int, typeId);
        QFETCH(QString, menuText);
        QFETCH(int, kind);
        Orbel::Test::verifyOperationIdentity(typeId, QString::fromLatin1(QTest::currentDataTag()), menuText, kind);
    }

    // Each class read from its history element, written back with the same
    // value, applied by the push, put back by undo and again by redo.
    void readWriteApply_data()
    {
        // The val column is the text in the element, value names the property for valueOf(), and
        // expected is what the link then holds, for example "bothways" and 3.
        QTest::addColumn<QString>("val");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LinkNodeDirectionOp") << "bothways" << "direction" << "3";
        QTest::newRow("LinkNodeArrowStyleOp") << "triangle" << "arrowStyle" << "3";
        QTest::newRow("LinkNodeLineStyleOp") << "organic" << "lineStyle" << "3";
        QTest::newRow("LinkNodeLineColorAlgorithmOp") << "downideacolor" << "lineColorAlgorithm" << "3";
        QTest::newRow("LinkNodeLineWidthStyleOp") << "graduated" << "lineWidthStyle" << "1";
        QTest::newRow("LinkNodeReferenceOp") << "true" << "reference" << "true";
        QTest::newRow("LinkNodePointsOp") << "0,0 0.25,-0.5 0,1 " << "points" << "0,0 0.25,-0.5 0,1 ";
        QTest::newRow("LinkNodeLastDownLinkOp") << "true" << "lastDownLink" << "true";
        QTest::newRow("LinkNodeTitleLocationOp") << "moveable" << "titleLocation" << "4";
        QTest::newRow("LinkNodeTitleFillColorAlgorithmOp") << "linkcolor" << "titleFill" << "1";
        QTest::newRow("LinkNodeTitleTextColorAlgorithmOp") << "oppositefillcolor" << "titleText" << "2";
        QTest::newRow("LinkNodeDefaultShapeOp") << "false" << "defaultShape" << "false";
        QTest::newRow("LinkNodeFirstDownLinkOp") << "true" << "firstDownLink" << "true";
        // "{to}" stands for the to-idea's id.
        QTest::newRow("LinkNodeFromIdeaOp") << "{to}" << "fromIdea" << "{to}";
    }
    void readWriteApply()
    {
        QFETCH(QString, val);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // The ids exist only after init(), which runs later than the data function, so the table
        // holds a placeholder that is filled in here.
        val.replace(QStringLiteral("{to}"), m_to->id().toString());
        expected.replace(QStringLiteral("{to}"), m_to->id().toString());

        const QString name = QString::fromLatin1(QTest::currentDataTag());
        // The registry is asked with the name in lower case, while the element that is written
        // back must carry the mixed-case name.
        std::unique_ptr<DocumentOp> op = createOpByName(name.toLower());
        QVERIFY(op);
        const QString xml = element(name, QStringLiteral("val=\"%1\"").arg(val), m_link->id());
        QVERIFY2(op->readXml(xml), qPrintable(xml));
        // Written out before the push, because applying an operation can change the value it
        // holds, as unknownKeyReadsMinusOne() shows.
        const QDomElement out = Orbel::Test::parsedElement(Orbel::Test::xmlOf(*op));
        QCOMPARE(out.tagName(), name);
        QCOMPARE(out.attribute(QStringLiteral("val")), val);

        const QString before = valueOf(m_link, value);
        // Makes sure that the row changes something; otherwise the checks after the push would
        // prove nothing.
        QVERIFY(before != expected);
        // Fetched now, because after release() the operation belongs to the stack and op is null.
        const QString text = op->text();
        stack()->push(op.release());
        QCOMPARE(valueOf(m_link, value), expected);
        QCOMPARE(stack()->undoText(), text);
        stack()->undo();
        QCOMPARE(valueOf(m_link, value), before);
        stack()->redo();
        QCOMPARE(valueOf(m_link, value), expected);
    }

    // Keys are compared exactly; anything else is -1, which the direction
    // never stores: the link keeps its direction and the operation takes it.
    void unknownKeyReadsMinusOne_data()
    {
        QTest::addColumn<QString>("val");
        QTest::newRow("unknown") << "sideways";
        QTest::newRow("letter case") << "BothWays";
        QTest::newRow("empty") << "";
    }
    void unknownKeyReadsMinusOne()
    {
        QFETCH(QString, val);
        // Direction 2 is neither the default 0 nor the -1 that was read, so the checks below can
        // tell which value won.
        m_link->setDirection_p(2);
        auto op = std::make_unique<LinkNodeDirectionOp>();
        QVERIFY(op->readXml(element(QStringLiteral("LinkNodeDirectionOp"), QStringLiteral("val=\"%1\"").arg(val),
                                    m_link->id())));
        QCOMPARE(op->value(), -1);
        // Keeps a plain pointer for the last check. It is valid while the operation stays on the
        // stack, which owns it after the push.
        LinkNodeDirectionOp* pushed = op.get();
        stack()->push(op.release());
        QCOMPARE(m_link->direction(), 2);
        // The operation has swapped its -1 for the direction that the link kept.
        QCOMPARE(pushed->value(), 2);
    }

    // The element has its document and node ids but no val, so the refusal is due to val alone. A
    // val that is there but empty is accepted, as the test above shows for the direction.
    void readingNeedsVal()
    {
        // The ids of the family run from 273 to 286 without a gap, so a plain loop reaches all of
        // them.
        for (int typeId = 273; typeId <= 286; ++typeId) {
            std::unique_ptr<DocumentOp> op = createOpById(typeId);
            QVERIFY(op);
            QVERIFY2(!op->readXml(element(op->elementName(), QString(), m_link->id())), qPrintable(op->elementName()));
        }
    }

    // An operation that names an idea finds no link there and changes
    // nothing, in redo and in undo.
    void operationOnAnIdeaDoesNothing()
    {
        std::unique_ptr<DocumentOp> op = createOpById(275);
        // Reading succeeds although the id belongs to an idea; the mismatch matters only when the
        // operation is applied.
        QVERIFY(op->readXml(element(QStringLiteral("LinkNodeLineStyleOp"), QStringLiteral("val=\"spline\""),
                                    m_from->id())));
        stack()->push(op.release());
        stack()->undo();
        stack()->redo();
        QCOMPARE(m_link->lineStyle(), 0);
    }

    // Moving bend points one after another is one step that undoes to the
    // points from before the first move; adding a point starts another,
    // and a marker pushed after a points operation stays on the stack.
    void pointMovesMergeIntoOneStep()
    {
        const Vec2DList original = listOf("0,0 0.1,0.5 0,1");
        // The starting points are stored before the count is taken, so that the steps counted
        // below are those of the moves.
        m_link->setPoints_p(original);
        const int count = stack()->count();
        m_link->setPoints(listOf("0,0 0.2,0.5 0,1"));
        m_link->setPoints(listOf("0,0 0.3,0.5 0,1"));
        m_link->setPoints(listOf("0,0 0.4,0.5 0,1"));
        // All three lists have three points, so they count as moves of the same bend and leave one
        // step.
        QCOMPARE(stack()->count(), count + 1);

        const Vec2DList four = listOf("0,0 0.4,0.5 0.2,0.7 0,1");
        m_link->setPoints(four);
        QCOMPARE(stack()->count(), count + 2);
        // The first undo takes back the added point and gives the end of the moves, 0.4; the
        // second jumps over 0.3 and 0.2 to the original 0.1.
        stack()->undo();
        QCOMPARE(m_link->storedPoints(), listOf("0,0 0.4,0.5 0,1"));
        stack()->undo();
        QCOMPARE(m_link->storedPoints(), original);
        stack()->redo();
        stack()->redo();
        QCOMPARE(m_link->storedPoints(), four);

        // A move after a marker is a step of its own.
        const int before = stack()->count();
        m_link->pushOp(new NodeNopOp(m_link), true);
        // This list again has four points and could have merged with the step before. The marker
        // in between prevents it, so the count grows by two: the marker and the move.
        m_link->setPoints(listOf("0,0 0.5,0.5 0.2,0.7 0,1"));
        QCOMPARE(stack()->count(), before + 2);
    }

    // The kind of change picks the version number that redo raises.
    void versionRaisedByKind_data()
    {
        QTest::addColumn<int>("which");
        // Starting from 1.2.3, a minor change gives 1.3.0 and sets the patch number back to zero.
        // A second one gives 1.4.0, and a patch change gives 1.2.4.
        QTest::addColumn<QString>("raised");
        // The idea the reference link cuts off becomes central: a second
        // minor change in the same step.
        QTest::newRow("reference: minor, twice") << 0 << "1.4.0";
        QTest::newRow("line style: patch") << 1 << "1.2.4";
        QTest::newRow("first down link: minor") << 2 << "1.3.0";
    }
    void versionRaisedByKind()
    {
        QFETCH(int, which);
        QFETCH(QString, raised);
        // Set before the change, so that the result depends on nothing the setup did to the
        // version.
        m_fixture->document()->setVersion(VersionId("1.2.3"));
        if (which == 0)
            m_link->setReference(true);
        else if (which == 1)
            m_link->setLineStyle(2);
        else
            m_link->setIsFirstDownLink(true);
        QCOMPARE(m_fixture->document()->version(), VersionId(raised));
    }
};

QTEST_MAIN(TestLinkOps)
#include "tst_linkops.moc"
