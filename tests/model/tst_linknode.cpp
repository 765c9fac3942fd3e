/*
 * Exercises a link between two ideas from four sides: its undoable setters, its direct store
 * routines (the methods ending in _p), its reading from XML, and the values it derives, such as
 * colours, layers and title size. Before a test runs, init() builds a fresh document holding two
 * tree ideas joined by one tree link, and empties the undo stack. Tests of undo, signals and
 * colours work on that shared link, while tests of reading and of layers use links outside any
 * document. Many tests are data-driven: a _data function fills a table, and the function of the
 * same name runs once for a row.
 */
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeop.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QColor>
#include <QDomElement>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;
using Orbel::UIUtil::Vec2DList;
namespace Enums = Orbel::Global::Enums;

namespace {

// A point list from its text form, "x,y" pairs.
Vec2DList listOf(const char* text)
{
    // The text goes through the list's own parser. Input may leave out the trailing space that
    // toString() puts after the last pair.
    return Vec2DList(QString::fromLatin1(text));
}

// One property of a link: its getter as text and its undoable setter.
struct Property
{
    // Reads the value as text, so that one string column can hold the expected result for numbers,
    // flags and point lists alike.
    std::function<QString(const LinkNode*)> get;
    // Takes an int for flags too, where zero is false and anything else is true.
    std::function<void(LinkNode*, int)> set;
};

// Gives the same words that the expected column of the setter table uses.
QString flag(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Picks the getter and setter pair by name. A name that matches no branch falls through to the
// points property at the end, so a new property needs its own branch before that.
Property linkProperty(const QString& name)
{
    if (name == u"direction")
        return { [](const LinkNode* l) { return QString::number(l->direction()); },
                 [](LinkNode* l, int v) { l->setDirection(v); } };
    if (name == u"arrowStyle")
        return { [](const LinkNode* l) { return QString::number(l->arrowStyle()); },
                 [](LinkNode* l, int v) { l->setArrowStyle(v); } };
    if (name == u"lineStyle")
        return { [](const LinkNode* l) { return QString::number(l->lineStyle()); },
                 [](LinkNode* l, int v) { l->setLineStyle(v); } };
    if (name == u"lineColorAlgorithm")
        return { [](const LinkNode* l) { return QString::number(l->lineColorAlgorithm()); },
                 [](LinkNode* l, int v) { l->setLineColorAlgorithm(v); } };
    if (name == u"lineWidthStyle")
        return { [](const LinkNode* l) { return QString::number(l->lineWidthStyle()); },
                 [](LinkNode* l, int v) { l->setLineWidthStyle(v); } };
    if (name == u"titleFill")
        return { [](const LinkNode* l) { return QString::number(l->titleFillColorAlgorithm()); },
                 [](LinkNode* l, int v) { l->setTitleFillColorAlgorithm(v); } };
    if (name == u"titleText")
        return { [](const LinkNode* l) { return QString::number(l->titleTextColorAlgorithm()); },
                 [](LinkNode* l, int v) { l->setTitleTextColorAlgorithm(v); } };
    if (name == u"titleLocation")
        return { [](const LinkNode* l) { return QString::number(l->titleLocation()); },
                 [](LinkNode* l, int v) { l->setTitleLocation(v); } };
    // From here on the properties are flags, so the table's number is turned into a bool before
    // the setter sees it.
    if (name == u"reference")
        return { [](const LinkNode* l) { return flag(l->isReference()); },
                 [](LinkNode* l, int v) { l->setReference(v != 0); } };
    if (name == u"first")
        return { [](const LinkNode* l) { return flag(l->isFirstDownLink()); },
                 [](LinkNode* l, int v) { l->setIsFirstDownLink(v != 0); } };
    if (name == u"last")
        return { [](const LinkNode* l) { return flag(l->isLastDownLink()); },
                 [](LinkNode* l, int v) { l->setIsLastDownLink(v != 0); } };
    if (name == u"defaultShape")
        return { [](const LinkNode* l) { return flag(l->useDefaultShape()); },
                 [](LinkNode* l, int v) { l->setUseDefaultShape(v != 0); } };
    // The number of points of a list bent in the middle.
    return { [](const LinkNode* l) { return l->storedPoints().toString(); },
             [](LinkNode* l, int v) {
                 // Starts with just the two ends of the link. Bend points go between them, so the
                 // first and last points stay as they are.
                 Vec2DList points = listOf("0,0 0,1");
                 // Inserting at index 1 puts the newest point right after the start. With v = 1
                 // the list is "0,0 0.1,0.5 0,1"; with v = 2 it is "0,0 0.2,0.5 0.1,0.5 0,1".
                 for (int i = 0; i < v; ++i)
                     points.insert(1, Vec2D(0.1 * (i + 1), 0.5));
                 l->setPoints(points);
             } };
}

} // namespace

// Qt Test calls init() before and cleanup() after a test function, and does so for every row of a
// data-driven one. A row therefore starts from a link with default values and can't see what an
// earlier row changed.
class TestLinkNode : public QObject
{
    Q_OBJECT

private:
    // Owns the document that the tests work on. The plain pointers below are not deleted here;
    // init() sets them anew, so none of them may be kept from one row to the next.
    std::unique_ptr<DocumentFixture> m_fixture;
    IdeaNode* m_from = nullptr;
    IdeaNode* m_to = nullptr;
    LinkNode* m_link = nullptr;

    // The document node is the parent that the helpers add ideas and links to, and the place where
    // the canvas is looked up.
    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

    // A link read from the attributes, outside any document.
    static std::unique_ptr<LinkNode> readLink(const QString& attributes)
    {
        // There is no parent and no document, so what the getters return afterwards comes from the
        // constructor's defaults and the given attributes alone.
        auto link = std::make_unique<LinkNode>();
        const QDomElement element = Orbel::Test::parsedElement(QStringLiteral("<link %1/>").arg(attributes));
        link->readDom(element, nullptr, false, true, false, false, nullptr);
        return link;
    }

private slots:
    void init()
    {
        // The registry is created before the document and destroyed after it, so it exists for the
        // document's whole life.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_from = Orbel::Test::addTreeIdea(layers());
        m_to = Orbel::Test::addTreeIdea(layers());
        // A failed check in init() makes Qt Test skip the test function, so the tests can use both
        // ideas and the link without testing for null.
        QVERIFY(m_from && m_to);
        m_link = Orbel::Test::addTreeLink(layers(), m_from, m_to);
        QVERIFY(m_link);
        // Leaves nothing of the setup to undo, so the undo calls in a test reach the test's own
        // operations.
        m_fixture->document()->clearUndoStack();
    }
    void cleanup()
    {
        // The document has to go first, while the singletons are still there; destroying them
        // first would pull the registry from under it.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Checks a bare link for its starting values and the fixture's link for its two ends. The
    // setter rows and the reading rows below build on these defaults.
    void newLinkDefaults()
    {
        const LinkNode link;
        QCOMPARE(link.type(), 1289);
        // The title fill is the one algorithm here that doesn't start at 0. This is why its row in
        // the setter table uses 0 as the changed value.
        QCOMPARE(link.titleFillColorAlgorithm(), int(Enums::LinkTitleFillCanvasColor));
        QVERIFY(link.useDefaultShape());
        // Reads all the zero defaults through one loop; a failure reports the wrong value but not
        // which getter gave it.
        for (const int value : { link.titleTextColorAlgorithm(), link.titleLocation(), link.direction(),
                                 link.arrowStyle(), link.lineStyle(), link.lineColorAlgorithm(),
                                 link.lineWidthStyle(), link.subtreeLayout() })
            QCOMPARE(value, 0);
        QVERIFY(!link.isReference() && !link.isFirstDownLink() && !link.isLastDownLink());
        QCOMPARE(link.points().count(), 0);
        QCOMPARE(link.titleSize(), QSizeF(0, 0));
        QCOMPARE(m_link->fromIdea(), m_from);
        QCOMPARE(m_link->toIdea(), m_to);
        // Started with the from-idea's id, the iterator yields the idea at the other end and then
        // stops, so the starting idea itself is not visited.
        IdeaNodeVectorIterator ends = m_link->ideaIterator(0, m_from->id());
        QCOMPARE(ends.currentIdea(), m_to);
        ends.next();
        QVERIFY(ends.atEnd());
    }

    // Each setter pushes one operation holding the new value, which undo
    // takes back and redo puts again; an equal value pushes nothing.
    void settersPushOneStep_data()
    {
        // The value is what the setter gets, expected is what the getter then gives as text, and
        // undoText is the menu text of the pushed operation.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("undoText");
        // The value in a row has to differ from the link's default. An equal one pushes nothing,
        // and the first count check would fail.
        QTest::newRow("direction") << "direction" << 1 << "1" << "change direction";
        QTest::newRow("arrow style") << "arrowStyle" << 3 << "3" << "change arrow style";
        QTest::newRow("line style") << "lineStyle" << 1 << "1" << "change line style";
        QTest::newRow("line colour algorithm") << "lineColorAlgorithm" << 4 << "4" << "change line color algorithm";
        QTest::newRow("line width style") << "lineWidthStyle" << 1 << "1" << "change line width style";
        QTest::newRow("title fill") << "titleFill" << 0 << "0" << "change title fill color algorithm";
        QTest::newRow("title text") << "titleText" << 2 << "2" << "change title text color algorithm";
        QTest::newRow("title location") << "titleLocation" << 5 << "5" << "change title location";
        // Making the link a reference also turns the to-idea into a central one, yet both changes
        // have to arrive as a single step on the stack.
        QTest::newRow("reference") << "reference" << 1 << "true" << "change link to reference";
        QTest::newRow("first down link") << "first" << 1 << "true" << "change link uplink";
        QTest::newRow("last down link") << "last" << 1 << "true" << "change link downlink";
        // The default shape is on at first, so here 0 is the value that changes something.
        QTest::newRow("default shape") << "defaultShape" << 0 << "false" << "change use default shape";
        // The expected text ends in a space because toString() writes one after every pair.
        QTest::newRow("points") << "points" << 1 << "0,0 0.1,0.5 0,1 " << "change points";
        // The line style takes -1 and gives it back. Direction and title location treat the same
        // number differently, as minusOne() shows.
        QTest::newRow("unknown line style is stored") << "lineStyle" << -1 << "-1" << "change line style";
    }
    void settersPushOneStep()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QFETCH(QString, expected);
        QFETCH(QString, undoText);
        const Property p = linkProperty(name);
        // Undo is compared with the value read here rather than with a written default, so rows
        // with different defaults can share the code.
        const QString before = p.get(m_link);
        const int count = stack()->count();

        p.set(m_link, value);
        QCOMPARE(stack()->count(), count + 1);
        QCOMPARE(stack()->undoText(), undoText);
        QCOMPARE(p.get(m_link), expected);
        // Setting the same value again must leave the count alone; otherwise the user would have
        // to undo a step that changed nothing.
        p.set(m_link, value);
        QCOMPARE(stack()->count(), count + 1);

        stack()->undo();
        QCOMPARE(p.get(m_link), before);
        stack()->redo();
        QCOMPARE(p.get(m_link), expected);
    }

    // A reference link becomes a tree link only between two trees; the
    // to-idea then takes the from-idea's layout.
    void referenceBecomesTreeLinkBetweenTrees()
    {
        // This link runs backwards between two ideas that the fixture's link already joins. As a
        // tree link it would close a ring inside one tree, so the call is refused: the link stays
        // a reference and the stack doesn't grow.
        LinkNode* loop = Orbel::Test::addTreeLink(layers(), m_to, m_from, 0, true);
        QVERIFY(loop);
        const int count = stack()->count();
        loop->setReference(false);
        QVERIFY(loop->isReference());
        QCOMPARE(stack()->count(), count);

        // The new idea has no tree link to the others, so it is a tree of its own and joining it
        // makes no ring.
        IdeaNode* other = Orbel::Test::addTreeIdea(layers());
        LinkNode* across = Orbel::Test::addTreeLink(layers(), m_from, other, 0, true);
        QVERIFY(other && across);
        // The layout has to be in place before the link changes, because the to-idea takes it over
        // as part of that change.
        m_from->setSubtreeLayout_p(0, Enums::TopDown);
        across->setReference(false);
        QVERIFY(!across->isReference());
        QCOMPARE(other->subtreeLayout(0), int(Enums::TopDown));
    }

    // -1 is no direction or title location: nothing is pushed. The arrow
    // style pushes it all the same, and applying it changes nothing.
    void minusOne()
    {
        const int count = stack()->count();
        m_link->setDirection(-1);
        m_link->setTitleLocation(-1);
        QCOMPARE(stack()->count(), count);
        // A real style goes in first, so there is something to keep. The value 2 and the -1 after
        // it make two steps, and the style still reads 2 at the end.
        m_link->setArrowStyle(2);
        m_link->setArrowStyle(-1);
        QCOMPARE(stack()->count(), count + 2);
        QCOMPARE(m_link->arrowStyle(), 2);
    }

    // The store routines announce a change, with the link's layer, only
    // while the link is active.
    void storeRoutinesAnnounceWhileActive()
    {
        // The spies are attached before the first store call, because a QSignalSpy records just
        // the signals sent after it was made.
        QSignalSpy direction(m_link, &LinkNode::directionChanged);
        QSignalSpy changed(m_link, &Node::nodeChanged);
        QSignalSpy shape(m_link, &LinkNode::defaultShapeChanged);
        m_link->setDirection_p(2);
        QCOMPARE(direction.count(), 1);
        // In the recorded signal, argument 1 is the link's layer and argument 2 the new value.
        QCOMPARE(direction.at(0).at(1).toInt(), m_link->linkLayer());
        QCOMPARE(direction.at(0).at(2).toInt(), 2);
        QCOMPARE(changed.count(), 1);
        // The argument is a set of bits, so the appearance bit is masked out and other bits may be
        // set beside it.
        QCOMPARE(changed.at(0).at(0).toInt() & Node::ChangeAppearance, int(Node::ChangeAppearance));
        // The default shape has a signal of its own and sends no general change: the count of
        // nodeChanged stays at the 1 that the direction caused.
        m_link->setUseDefaultShape_p(false);
        QCOMPARE(shape.count(), 1);
        QCOMPARE(changed.count(), 1);

        // In a state other than active the values are still stored, but without a signal. The
        // direction reads 3 while its spy stays at 1.
        m_link->setState(Node::Restoring);
        m_link->setDirection_p(3);
        m_link->setIsFirstDownLink_p(true);
        QCOMPARE(direction.count(), 1);
        QCOMPARE(m_link->direction(), 3);
    }

    // Reading a link element: the organic rule, the straight two-point
    // list, unknown keys and the boolean forms.
    void readElement_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("lineStyle");
        QTest::addColumn<int>("lineColorAlgorithm");
        QTest::addColumn<int>("lineWidth");
        QTest::addColumn<QString>("points");
        QTest::addColumn<bool>("reference");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("arrowStyle");
        // Organic with neither a colour algorithm nor a graduated width reads as the gradient with
        // width 1, even though the element says 5.
        QTest::newRow("organic alone") << "linestyle=\"organic\" linewidth=\"5\"" << 3 << 1 << 1 << "" << false << 0
                                       << 0;
        // Naming a colour algorithm switches that rule off, so the width of 5 is kept and the
        // named algorithm is used.
        QTest::newRow("organic with colour algorithm")
            << "linestyle=\"organic\" linewidth=\"5\" linecoloralgorithm=\"upideacolor\"" << 3 << 2 << 5 << ""
            << false << 0 << 0;
        // The graduated width attribute has the same effect: width 5 stays, and the colour
        // algorithm stays at its default of 0.
        QTest::newRow("organic with graduated width")
            << "usegraduatedlinewidth=\"true\" linewidth=\"5\" linestyle=\"organic\"" << 3 << 0 << 5 << "" << false
            << 0 << 0;
        // Exactly two points are replaced by the plain ends "0,0 0,1", whatever their coordinates.
        // Lists of one or three points, as in the next rows, keep theirs.
        QTest::newRow("two points are the straight link")
            << "points=\"3,4 -5,6 \"" << 0 << 0 << 2 << "0,0 0,1 " << false << 0 << 0;
        QTest::newRow("three points stay") << "points=\"3,4 1,1 -5,6\"" << 0 << 0 << 2 << "3,4 1,1 -5,6 "
                                           << false << 0 << 0;
        QTest::newRow("one point stays") << "points=\"3,4\"" << 0 << 0 << 2 << "3,4 " << false << 0 << 0;
        QTest::newRow("later points win") << "points=\"1,1\" usedefaultshape=\"false\"" << 0 << 0 << 2 << "1,1 "
                                          << false << 0 << 0;
        // An unknown key reads as none: the defaults, as the next read of
        // what is saved would give.
        QTest::newRow("unknown keys") << "linestyle=\"Spline\" linecoloralgorithm=\"rainbow\" direction=\"up\""
                                      << 0 << 0 << 2 << "" << false << 0 << 0;
        // An empty value leaves the default in place. The width of 2 in these rows is likewise the
        // default, as they give no linewidth.
        QTest::newRow("empty keys are skipped") << "linestyle=\"\" direction=\"\" arrowstyle=\"\"" << 0 << 0 << 2
                                                << "" << false << 0 << 0;
        // Booleans are read without regard to letter case, and "1" counts as true. Other words,
        // such as "yes" below, are false.
        QTest::newRow("isref TRUE") << "isref=\"TRUE\" direction=\"righttoleft\" arrowstyle=\"filled\"" << 0 << 0
                                    << 2 << "" << true << 2 << 2;
        QTest::newRow("isref 1") << "isref=\"1\"" << 0 << 0 << 2 << "" << true << 0 << 0;
        QTest::newRow("isref yes") << "isref=\"yes\"" << 0 << 0 << 2 << "" << false << 0 << 0;
    }
    void readElement()
    {
        QFETCH(QString, attributes);
        const std::unique_ptr<LinkNode> link = readLink(attributes);
        // QTEST compares with the column of the given name, so the names here must match those
        // added in the data function.
        QTEST(link->lineStyle(), "lineStyle");
        QTEST(link->lineColorAlgorithm(), "lineColorAlgorithm");
        QTEST(link->lineWidth(), "lineWidth");
        QTEST(link->storedPoints().toString(), "points");
        QTEST(link->isReference(), "reference");
        QTEST(link->direction(), "direction");
        QTEST(link->arrowStyle(), "arrowStyle");
        // Reading ends with the link active, which means that store calls made afterwards announce
        // their changes.
        QCOMPARE(link->state(), int(Node::Active));
    }

    // A link's tip is read as an idea's: the first child's text when it is
    // a CDATA section.
    void readTip_data()
    {
        // The content is the XML placed inside the link element, and the tip is the text expected
        // from it.
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("tip");
        QTest::newRow("CDATA") << "<RTFTip><![CDATA[<p>Tip &amp; <b>more</b></p>]]></RTFTip>"
                               << "<p>Tip &amp; <b>more</b></p>";
        QTest::newRow("lower-case tag") << "<rtftip><![CDATA[tip]]></rtftip>"
                                        << "tip";
        // The tip is found by its tag name and not by its place among the children, so the body
        // text before it isn't taken.
        QTest::newRow("among other elements") << "<RTFText><![CDATA[body]]></RTFText><RTFTip><![CDATA[tip]]></RTFTip>"
                                              << "tip";
        QTest::newRow("plain text is no tip") << "<RTFTip>tip</RTFTip>"
                                              << "";
        QTest::newRow("no tip") << "" << "";
    }
    void readTip()
    {
        QFETCH(QString, content);
        QFETCH(QString, tip);
        auto link = std::make_unique<LinkNode>();
        const QDomElement element =
            Orbel::Test::parsedElement(QStringLiteral("<link linewidth=\"3\">%1</link>").arg(content));
        // Broken XML has to fail here. Without this check, a row that expects an empty tip could
        // look right for the wrong reason.
        QVERIFY(!element.isNull());
        link->readDom(element, nullptr, false, true, false, false, nullptr);
        QCOMPARE(link->tip(), tip);
        // Shows that the attributes are still read when the element has children.
        QCOMPARE(link->lineWidth(), 3);
    }

    // Covers the remaining attributes in one element. The flags are given as "true" in one place
    // and "1" in another, and the text keys must come out as their numbers, for example "along" as
    // 3.
    void readFlagsAndSide()
    {
        const std::unique_ptr<LinkNode> link =
            readLink(QStringLiteral("islastitem=\"true\" isfirstitem=\"1\" usedefaultshape=\"false\" linkdir=\"-1\" "
                                    "titlelocation=\"along\" titlefillcoloralgorithm=\"none\" "
                                    "titletextcoloralgorithm=\"linkcolor\" linewidthstyle=\"graduated\""));
        QVERIFY(link->isLastDownLink());
        QVERIFY(link->isFirstDownLink());
        QVERIFY(!link->useDefaultShape());
        QCOMPARE(link->linkDir(), -1);
        QCOMPARE(link->titleLocation(), 3);
        // The default is the canvas colour, so 0 here proves that the key "none" was really read.
        QCOMPARE(link->titleFillColorAlgorithm(), 0);
        QCOMPARE(link->titleTextColorAlgorithm(), 1);
        QCOMPARE(link->lineWidthStyle(), 1);
    }

    // Line colour by algorithm, between ends filled red and blue.
    void lineColourAlgorithms_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("none: stored") << 0 << QColor(10, 20, 30);
        // The gradient's single colour is the mean of the two ends with the fraction dropped: (255
        // + 0) / 2 gives 127 for red and for blue.
        QTest::newRow("gradient") << 1 << QColor(127, 0, 127);
        QTest::newRow("up idea") << 2 << QColor(255, 0, 0);
        QTest::newRow("down idea") << 3 << QColor(0, 0, 255);
        // Algorithm 4 takes the canvas colour. With no canvas to ask, the link falls back to its
        // stored colour, as it does for an unknown algorithm.
        QTest::newRow("canvas without a canvas: stored") << 4 << QColor(10, 20, 30);
        QTest::newRow("unknown: stored") << 9 << QColor(10, 20, 30);
    }
    void lineColourAlgorithms()
    {
        QFETCH(int, algorithm);
        QFETCH(QColor, expected);
        for (auto [idea, color] : { std::pair(m_from, QColor(255, 0, 0)), std::pair(m_to, QColor(0, 0, 255)) }) {
            // The automatic fill is switched off first, so that the colour set next is the one the
            // link finds on the idea.
            idea->setUseAutomaticFillColor_p(false);
            idea->setFillColor_p(color);
        }
        m_link->setLineColor_p(QColor(10, 20, 30));
        m_link->setLineColorAlgorithm_p(algorithm);
        // Takes the canvas away for every row. With one present, algorithm 4 would give its
        // background colour, as titleColours() shows.
        layers()->deleteChild_p(Orbel::Test::documentCanvas(*m_fixture));
        QVERIFY(!layers()->childByTitle(QStringLiteral("canvas"), Node::CanvasNodeType, true));
        QCOMPARE(m_link->effectiveLineColor(0), expected);
    }

    // The canvas colours and the inverted title text colour.
    void titleColours()
    {
        // The stored colours differ from all the colours derived later, so it is clear which
        // source an effective colour came from.
        m_link->setFillColor_p(QColor(1, 2, 3));
        m_link->setTextColor_p(QColor(4, 5, 6));
        m_link->setTitleFillColorAlgorithm_p(Enums::LinkTitleFillNone);
        QCOMPARE(m_link->effectiveFillColor(0), QColor(1, 2, 3));
        m_link->setTitleTextColorAlgorithm_p(Enums::LinkTitleTextOppositeFillColor);
        // The opposite colour is 255 minus each part: 1, 2, 3 becomes 254, 253, 252.
        QCOMPARE(m_link->effectiveTextColor(0), QColor(254, 253, 252));

        CanvasNode* canvas = Orbel::Test::documentCanvas(*m_fixture);
        QVERIFY(canvas);
        canvas->setBackgroundColor_p(0, QColor(200, 100, 50));
        m_link->setTitleFillColorAlgorithm_p(Enums::LinkTitleFillCanvasColor);
        QCOMPARE(m_link->effectiveFillColor(0), QColor(200, 100, 50));
        // The text is the opposite of the effective fill, here the canvas colour, and not of the
        // stored one: 255 - 200 = 55, 255 - 100 = 155, 255 - 50 = 205.
        QCOMPARE(m_link->effectiveTextColor(0), QColor(55, 155, 205));
        m_link->setLineColorAlgorithm_p(4);
        QCOMPARE(m_link->effectiveLineColor(0), QColor(200, 100, 50));

        m_link->setLineColor_p(QColor(9, 9, 9));
        // The line colour algorithm goes back to none, so that the line shows its stored colour
        // again and the title can take that colour over.
        m_link->setLineColorAlgorithm_p(0);
        m_link->setTitleFillColorAlgorithm_p(Enums::LinkTitleFillLinkColor);
        m_link->setTitleTextColorAlgorithm_p(Enums::LinkTitleTextLinkColor);
        QCOMPARE(m_link->effectiveFillColor(0), QColor(9, 9, 9));
        QCOMPARE(m_link->effectiveTextColor(0), QColor(9, 9, 9));
        m_link->setTitleTextColorAlgorithm_p(Enums::LinkTitleTextNone);
        // The stored text colour is still there after all the algorithms, which means that they
        // derive a colour without overwriting it.
        QCOMPARE(m_link->effectiveTextColor(0), QColor(4, 5, 6));
    }

    // The link's layer follows the layers inserted and removed before it.
    void layerFollowsInsertAndRemove_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<int>("layer");
        // All cases run twice, with the link shown on its layer and with it hidden there, because
        // the layer number has to move in the same way for both.
        for (const bool hidden : { false, true }) {
            const char* how = hidden ? ", hidden" : "";
            // The link sits on layer 2 of 4. A layer inserted at 1 or 2 pushes it to 3; one
            // inserted at 3, or appended with -1, leaves it at 2. Removing layer 0 or 1 pulls it
            // down to 1, and removing 3 changes nothing.
            QTest::addRow("insert at 1%s", how) << true << 1 << hidden << 3;
            QTest::addRow("insert at 2%s", how) << true << 2 << hidden << 3;
            QTest::addRow("insert at 3%s", how) << true << 3 << hidden << 2;
            QTest::addRow("append%s", how) << true << -1 << hidden << 2;
            QTest::addRow("remove 0%s", how) << false << 0 << hidden << 1;
            QTest::addRow("remove 1%s", how) << false << 1 << hidden << 1;
            QTest::addRow("remove 3%s", how) << false << 3 << hidden << 2;
        }
    }
    void layerFollowsInsertAndRemove()
    {
        QFETCH(bool, insert);
        QFETCH(int, index);
        QFETCH(bool, hidden);
        LinkNode link;
        link.ensureLayerCount(4);
        // The single true entry decides the link's layer, here index 2.
        link.setVisibleList({ false, false, true, false });
        QCOMPARE(link.linkLayer(), 2);
        // Hiding the link must not lose its layer, so the layer can't be worked out from the
        // visible list alone.
        if (hidden)
            link.setVisible_p(2, false);
        QCOMPARE(link.linkLayer(), 2);
        if (insert)
            link.insertLayer(index, 2);
        else
            link.removeLayer(index);
        QTEST(link.linkLayer(), "layer");
        // Visible on its own layer only when it was before; never on the
        // inserted one unless that is its layer.
        QCOMPARE(link.visibleLayers(), hidden ? QList<int>() : QList<int>{ link.linkLayer() });
    }

    // A link without a layer takes the inserted one and shows there.
    void linkWithoutLayerTakesTheInsertedOne()
    {
        LinkNode link;
        link.ensureLayerCount(2);
        link.setVisibleList({ true, true });
        // Here -1 stands for no layer at all, and linkLayer() reports it as such.
        link.showOnlyOnLayer(-1);
        QCOMPARE(link.linkLayer(), -1);
        link.insertLayer(1, -1);
        QCOMPARE(link.linkLayer(), 1);
        QVERIFY(link.isVisible(1));
    }

    // A new link takes its look from the document's idea map style, one
    // undoable change per differing value.
    void fetchSettingsTakesTheStyle()
    {
        // The style is changed through the document's own settings, where fetchSettings() looks
        // for it when it is given the document's node.
        IdeaMapStyle* style = m_fixture->document()->documentSettings()->ideaMapStyle();
        QVERIFY(style);
        style->setDefaultLinkLineColor(QColor(1, 2, 3));
        style->setDefaultLinkDirection(Enums::DirectionBothWays);
        style->setDefaultLinkArrowStyle(Enums::ArrowFilled);
        style->setDefaultLinkLineStyle(Enums::LineSpline);
        style->setDefaultLinkTitleLocation(Enums::LinkTitleHidden);
        m_link->fetchSettings(layers());
        QCOMPARE(m_link->lineColor(), QColor(1, 2, 3));
        // The enum values set above appear as plain numbers: both ways is 3, filled is 2, spline
        // is 1 and a hidden title is 5.
        QCOMPARE(m_link->direction(), 3);
        QCOMPARE(m_link->arrowStyle(), 2);
        QCOMPARE(m_link->lineStyle(), 1);
        QCOMPARE(m_link->titleLocation(), 5);

        LinkNode loose;
        // With no node to lead to a style, the call has to return quietly and leave the default
        // direction.
        loose.fetchSettings(nullptr);
        QCOMPARE(loose.direction(), 0);
    }

    // A clone carries the link's properties, and the creation operations
    // re-create them in their fixed order after the drawable node's.
    void cloneAndCreationOps()
    {
        // All these values differ from the defaults, so a property that the clone left out would
        // show up below.
        m_link->setArrowStyle_p(3);
        m_link->setLineStyle_p(2);
        m_link->setReference_p(true);
        m_link->setPoints_p(listOf("0,0 0.3,0.4 0,1"));
        m_link->setUseDefaultShape_p(false);
        const std::unique_ptr<Node> copy = m_link->clone();
        // The clone arrives as a plain node, and the cast proves that it is a link. The pointer is
        // borrowed from copy and is valid for as long as copy lives.
        const LinkNode* link = qobject_cast<const LinkNode*>(copy.get());
        QVERIFY(link);
        // The clone gets an id of its own; with the same id, the two nodes could not be told
        // apart.
        QVERIFY(link->id() != m_link->id());
        QCOMPARE(link->arrowStyle(), 3);
        QCOMPARE(link->lineStyle(), 2);
        QVERIFY(link->isReference());
        QCOMPARE(link->storedPoints(), m_link->storedPoints());
        QVERIFY(!link->useDefaultShape());

        QList<NodeOp*> ops;
        m_link->appendCreationOps(ops);
        QVERIFY(ops.size() >= 13);
        QList<int> ids;
        // The link's own operations are the last 13. Those before them come from the base node,
        // and their number is left open.
        for (qsizetype i = ops.size() - 13; i < ops.size(); ++i)
            ids << ops.at(i)->typeId();
        // The list holds plain pointers that belong to the caller, and the ids have been copied
        // out by now.
        qDeleteAll(ops);
        // The order is not numeric: title location (281) comes first, the reference (278) stands
        // before the line colour algorithm (276), and the default shape (284) comes last.
        QCOMPARE(ids, (QList<int>{ 281, 273, 274, 275, 278, 276, 282, 283, 277, 279, 280, 285, 284 }));
    }

    // Text gives a size above zero in both directions, and an empty title measures exactly 0 by 0
    // instead of the height of an empty line.
    void titleSize()
    {
        m_link->setTitle_p(QStringLiteral("a title"));
        QVERIFY(m_link->titleSize().width() > 0);
        QVERIFY(m_link->titleSize().height() > 0);
        m_link->setTitle_p(QString());
        QCOMPARE(m_link->titleSize(), QSizeF(0, 0));
    }

    // A title read from a file may name a picture; measuring it reads no
    // file (a device or a huge file would stall the map).
    void titleSizeLoadsNoPicture()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The picture is 300 pixels high, far more than a line of text, so a title that loaded it
        // would give itself away by its height.
        QImage picture(300, 300, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = folder.filePath(QStringLiteral("big.png"));
        QVERIFY(picture.save(path));
        const QString title = QStringLiteral("<img src=\"%1\">").arg(path);
        // A plain rich-text document would read it.
        QTextDocument plain;
        // This is the control: it proves that the path and the markup work. Without it, the test
        // would also pass for a picture that nobody could read.
        plain.setHtml(title);
        plain.adjustSize();
        QVERIFY(plain.size().height() >= 300);

        m_link->setTitle_p(title);
        const QSizeF named = m_link->titleSize();
        m_link->setTitle_p(QStringLiteral("<img src=\"%1\">").arg(folder.filePath(QStringLiteral("none.png"))));
        // A picture that exists and one that doesn't must measure the same, so the file has no
        // influence on the size.
        QCOMPARE(named, m_link->titleSize());
        QVERIFY(named.height() < 300);
    }
};

// The class is defined in a source file, so the output of moc for it has to be included here,
// after the class.
QTEST_MAIN(TestLinkNode)
#include "tst_linknode.moc"
