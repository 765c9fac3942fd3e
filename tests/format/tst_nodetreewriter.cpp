/*
 * Checks the XML that XMLStreamNodeTreeWriter makes of nodes and document trees, and that
 * NodeTreeReader gets the values back from it. Tests build nodes in memory under fixed ids, send
 * them through written() or a writer of their own, and look at the raw text or at the element
 * parsed() makes of it. The round-trip tests then read that element into a second newDocument()
 * and compare the two models. The singletons made in initTestCase() are shared by the whole run,
 * while nodes queued for deletion are destroyed after each row, before the next one builds nodes
 * with the same ids.
 */
#include "core/global/ideanodetypes.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "core/uiutil/valuetext.h"
#include "core/util/settings.h"
#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"
#include "format/xmlstreamnodetreewriter.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/blobnode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/nodetreereader.h"
#include "model/node/rootnode.h"
#include "model/node/shapenode.h"
#include "model/tableinterface.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/format/helper_xmltext.h"
#include "tests/support/testenvironment.h"
#include "tests/support/testtable.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDomElement>
#include <QFont>
#include <QImage>
#include <QSettings>
#include <QSize>
#include <QPointF>
#include <QTest>
#include <QTransform>
#include <QUrl>
#include <QVariant>
#include <QXmlStreamWriter>

#include <functional>
#include <memory>

using namespace Orbel::Document;
using Orbel::Persistence::XMLStreamNodeTreeWriter;
using Orbel::Test::parsed;

namespace {

// The number fills the last twelve places in decimal, padded with zeros, so fixedId(3) ends in
// 000000000003. Decimal digits are valid hex digits too, which keeps the result a well-formed id.
QUuid fixedId(int n)
{
    return QUuid(QStringLiteral("{20000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

// The form ids have in the written attributes. Joined with commas or semicolons it gives the
// expected text of neighbour lists.
QString idText(int n)
{
    return fixedId(n).toString(QUuid::WithoutBraces);
}

// Tests fill this by position, as in { 1, true, false }, so the order of the fields is part of its
// use: a new field belongs at the end.
struct Options
{
    // The layer whose values fill the single attributes, even when allLayers adds the lists for
    // every layer.
    int layer = 0;
    // Adds the attributes whose names end in v, which hold one entry per layer.
    bool allLayers = false;
    // Leaves out ideas, links, blobs and shapes, so that the skeleton remains with its variables
    // and canvas.
    bool skipContentNodes = false;
};

// Each call makes its own stream and writer, so no setting carries over from one call to the next.
// No document start is written: the text begins with the node's own tag and has no XML
// declaration, which is why goldenElements() can compare from the first character. A null node
// gives an empty text.
QString written(Node* node, const Options& options = Options())
{
    // Declared before the stream, which writes into it through a pointer and so must not outlive
    // it.
    QString text;
    QXmlStreamWriter stream(&text);
    XMLStreamNodeTreeWriter writer(&stream);
    writer.setLayer(options.layer);
    writer.setAllLayers(options.allLayers);
    writer.skipContentNodes = options.skipContentNodes;
    writer.writeNode(node);
    return text;
}

// Destroys the nodes whose deletion was deferred.
void flushDeletes()
{
    // A deferred delete otherwise waits for an event loop to deliver it. The null receiver stands
    // for every object that has such an event pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A registered, active document with its skeleton: root, "document" (with
// the canvas), "resources".
std::unique_ptr<DocumentObj> newDocument()
{
    auto document = std::make_unique<DocumentObj>();
    document->createDefaultNodes();
    document->setState(Node::Active);
    return document;
}

// The node is made through its parent and then found again by its id, so the id must not be in use
// among the parent's children. The cast gives null when the type number makes something other than
// a T, so the two have to agree.
template <typename T>
T* addChild(Node* parent, int type, const QUuid& id)
{
    parent->createChild_p(type, id);
    return qobject_cast<T*>(parent->childById(id));
}

// The link shown on the layer alone, from-idea first.
LinkNode* addLink(Node* parent, const QUuid& id, IdeaNode* from, IdeaNode* to, int layer = 0)
{
    auto* link = addChild<LinkNode>(parent, Node::LinkNodeType, id);
    link->setVisible_p(layer, true);
    // Layer 0 is switched off explicitly for a link meant for another layer, which would otherwise
    // rest on the visibility a new link starts with.
    if (layer != 0)
        link->setVisible_p(0, false);
    // The order of these two calls is the order of the ids in the neighbours attribute, and it
    // decides which end linkdir is seen from.
    link->addNeighbour_p(layer, from);
    link->addNeighbour_p(layer, to);
    return link;
}

using NodeMaker = std::function<std::unique_ptr<Node>()>;
using IdeaSetter = std::function<void(IdeaNode*)>;

} // namespace

// Test columns are stored by meta type, so both function types are made known to it. The macro
// specialises a Qt template and therefore stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(NodeMaker)
Q_DECLARE_METATYPE(IdeaSetter)

class TestNodeTreeWriter : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. What it creates stays until cleanupTestCase().
    void initTestCase()
    {
        // The stored settings are emptied and synced before the singletons below exist, so that
        // values left by an earlier run are gone by the time anything could pick them up.
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Orbel"), QStringLiteral("Orbel"));
        raw.clear();
        raw.sync();
        Orbel::Util::Settings::create();
        Orbel::Util::VariableDefCatalogue::create();
        using Orbel::Util::VariableDef;
        auto* store = Orbel::UIUtil::SettingsVariableContainerSingleton::create();
        store->setAutoSync(false);
        // The default here is blue and the one of test.docsize is 1 by 1, while
        // rootWritesVariablesThenChildren() sets red and 3 by 4. A default written in place of the
        // set value would therefore show.
        store->declare(VariableDef("test.doccolor", 7, VariableDef::ColorType, VariableDef::DocumentScope, false, false),
                       QColor(Qt::blue));
        store->declare(VariableDef("test.docsize", 7, VariableDef::SizeType, VariableDef::DocumentScope, false, false),
                       QSize(1, 1));
        store->declare(VariableDef("test.doctext", 7, VariableDef::StringType, VariableDef::DocumentScope, false, false),
                       QString());
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
    }
    // Runs after every row of every test, also after one that failed, so queued nodes do not pile
    // up until the end of the run.
    void cleanup() { flushDeletes(); }
    // Runs after the last cleanup(), so the nodes queued for deletion are destroyed while the
    // singletons still exist.
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    // One element per node class with the model's defaults: only what a
    // reader cannot assume is written.
    void goldenElements_data()
    {
        // The column holds a function that makes the node, not the node: the whole table is filled
        // before the first row runs, and a unique_ptr cannot be copied into a test column.
        QTest::addColumn<NodeMaker>("make");
        // Compared as the beginning of the written text. A row that ends in "/>" thereby fixes the
        // complete element, and a new attribute anywhere in it breaks the row.
        QTest::addColumn<QString>("expected");
        // Every element opens with these two attributes. The title is the "t" that
        // goldenElements() gives each node before writing.
        const QString idTitle = QStringLiteral("id=\"%1\" title=\"t\"").arg(idText(1));
        // Plain, root and layered nodes share the tag Node, so the tag alone does not tell a
        // reader which of the three classes was written.
        QTest::newRow("plain") << NodeMaker([] { return std::make_unique<Node>(fixedId(1)); })
                               << QStringLiteral("<Node %1/>").arg(idTitle);
        QTest::newRow("root") << NodeMaker([] { return std::make_unique<RootNode>(fixedId(1)); })
                              << QStringLiteral("<Node %1/>").arg(idTitle);
        QTest::newRow("layered") << NodeMaker([] { return std::make_unique<LayeredNode>(fixedId(1)); })
                                 << QStringLiteral("<Node %1/>").arg(idTitle);
        QTest::newRow("blob") << NodeMaker([] { return std::make_unique<BlobNode>(fixedId(1)); })
                              << QStringLiteral("<Blob %1/>").arg(idTitle);
        QTest::newRow("canvas")
            << NodeMaker([] { return std::make_unique<CanvasNode>(fixedId(1)); })
            << QStringLiteral("<Canvas %1 size=\"0,0\" origin=\"0,0\" color=\"#ffffff\" alignment=\"stretched\" "
                              "gridvisibility=\"visiblein2d\" gridcolor=\"#c0c0c0\" gridlinedistance=\"100\" "
                              "gridlinewidth=\"2\" snaptogrid=\"false\" "
                              "rotationcenterideaid=\"00000000-0000-0000-0000-000000000000\"/>")
                   .arg(idTitle);
        // A new shape node already holds a circle. The expected text stops inside the circle's
        // tag, so the attributes after its name are free to change.
        QTest::newRow("shape")
            << NodeMaker([] { return std::make_unique<ShapeNode>(fixedId(1)); })
            << QStringLiteral("<Shape %1><ShapeCircle name=\"circle\"").arg(idTitle);
        // An idea that nobody touched is central and has the reference type article. Both are
        // written, since these are not the values a reader assumes for a missing attribute.
        QTest::newRow("idea")
            << NodeMaker([] { return std::make_unique<IdeaNode>(fixedId(1), 1); })
            << QStringLiteral("<Text %1 linecolor=\"transparent\" iscentralidea=\"true\" "
                              "shapenodeid=\"00000000-0000-0000-0000-000000000000\" x=\"0\" y=\"0\" z=\"0\" "
                              "matrix=\"100 0 0 100\" circlecentrex=\"0\" circlecentrey=\"0\" "
                              "fittitle=\"adjustshape\" reftype=\"article\"/>")
                   .arg(idTitle);
        // A link without ends has no neighbours attribute and the direction 0. With two ends the
        // direction is 1 or -1, as the rows of linkDirection() show.
        QTest::newRow("link")
            << NodeMaker([] { return std::make_unique<LinkNode>(fixedId(1)); })
            << QStringLiteral("<Link %1 titlelocation=\"center\" points=\"\" linecoloralgorithm=\"none\" "
                              "linewidthstyle=\"constant\" titlefillcoloralgorithm=\"canvascolor\" "
                              "titletextcoloralgorithm=\"none\" usedefaultshape=\"true\" linkdir=\"0\"/>")
                   .arg(idTitle);
    }
    void goldenElements()
    {
        QFETCH(NodeMaker, make);
        QFETCH(QString, expected);
        // The node has no parent and no document, so what is written comes from the node alone. It
        // is destroyed at the end of the row.
        const std::unique_ptr<Node> node = make();
        node->setTitle_p(QStringLiteral("t"));
        // New drawables are stamped with the time they were made.
        if (DrawableNode* drawable = drawableNodeCast(node.get())) {
            // A null date is left out of the element, whereas the time of making would put a
            // different text into it on every run.
            drawable->setDateAdded_p(QDateTime());
            drawable->setDateModified_p(QDateTime());
            drawable->setDateVisited_p(QDateTime());
        }
        const QString text = written(node.get());
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        // Covers what the prefix does not reach, such as the end of the shape element: the whole
        // text has to be well formed.
        QVERIFY2(!parsed(text).isNull(), qPrintable(text));
    }

    // Attributes written only when their value differs from what a reader
    // assumes; a null expected text means the attribute is absent.
    void conditionalAttributes_data()
    {
        // Each row applies one setter to a fresh idea and looks at one attribute. A row with an
        // empty setter pins what an untouched idea does.
        QTest::addColumn<IdeaSetter>("set");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("expected");
        using namespace Orbel::Global::Enums;
        QTest::newRow("fill style") << IdeaSetter([](IdeaNode* i) { i->setFillStyle_p(16); }) << "fillstyle" << "nofill";
        QTest::newRow("solid fill") << IdeaSetter([](IdeaNode*) {}) << "fillstyle" << QString();
        QTest::newRow("pen style") << IdeaSetter([](IdeaNode* i) { i->setPenStyle_p(Qt::DashLine); }) << "penstyle"
                                   << "dash";
        QTest::newRow("line width") << IdeaSetter([](IdeaNode* i) { i->setLineWidth_p(4); }) << "linewidth" << "4";
        QTest::newRow("text colour") << IdeaSetter([](IdeaNode* i) { i->setTextColor_p(QColor(1, 2, 3)); })
                                     << "textcolor" << "#010203";
        QTest::newRow("locked") << IdeaSetter([](IdeaNode* i) { i->setIsLocked_p(true); }) << "islocked" << "true";
        QTest::newRow("not in text view") << IdeaSetter([](IdeaNode* i) { i->setShowInTextView_p(0, false); })
                                          << "showtext" << "false";
        // The time is given in UTC, so the expected text with its Z does not depend on the time
        // zone of the machine.
        QTest::newRow("date added") << IdeaSetter([](IdeaNode* i) {
            i->setDateAdded_p(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7), Qt::UTC));
        }) << "dateadded" << "2024-02-29T13:05:07Z";
        // The priority is set to 3 and still left out, because the idea is central. The next row
        // sets the same 3 on a demoted idea and expects it.
        QTest::newRow("central has no priority") << IdeaSetter([](IdeaNode* i) {
            i->setCentral_p(0, true, false);
            i->setPriority_p(0, 3);
        }) << "priority" << QString();
        QTest::newRow("priority") << IdeaSetter([](IdeaNode* i) {
            // A new idea starts as central, so it is demoted first. The priority comes after that
            // because demoting clears it.
            i->setCentral_p(0, false, false);
            i->setPriority_p(0, 3);
        }) << "priority" << "3";
        QTest::newRow("level") << IdeaSetter([](IdeaNode* i) {
            i->setCentral_p(0, false, false);
            i->setLevel_p(0, 2);
        }) << "level" << "2";
        QTest::newRow("separate title shown in contents") << IdeaSetter([](IdeaNode*) {}) << "showintoc" << QString();
        // One flag governs two attributes: without a separate title both showintoc and
        // hasseparatetitle are written as false. The next row makes the same change and checks the
        // other one.
        QTest::newRow("no separate title: contents") << IdeaSetter([](IdeaNode* i) { i->setHasSeparateTitle_p(false); })
                                                     << "showintoc" << "false";
        QTest::newRow("no separate title") << IdeaSetter([](IdeaNode* i) { i->setHasSeparateTitle_p(false); })
                                           << "hasseparatetitle" << "false";
        QTest::newRow("title location") << IdeaSetter([](IdeaNode* i) { i->setTitleLocation_p(TitleUnderneath); })
                                        << "titlelocation" << "underneath";
        // The writer escapes the name itself and the stream escapes it again: a&b becomes a&amp;b
        // and lies in the file as a&amp;amp;b. Parsing undoes one of the two steps, which leaves
        // the expected a&amp;b.
        QTest::newRow("shape name escaped once more")
            << IdeaSetter([](IdeaNode* i) { i->setShapeName_p(QStringLiteral("a&b")); }) << "shapeid" << "a&amp;b";
        // The identity has a short form of its own in place of its numbers.
        QTest::newRow("identity matrix") << IdeaSetter([](IdeaNode* i) { i->setWMatrix_p(QTransform()); }) << "matrix"
                                         << "id";
        // The first four numbers are the linear part of the matrix and the last two the offset,
        // here 5 and -2.5. The default matrix in goldenElements() has just the first four.
        QTest::newRow("translation only") << IdeaSetter([](IdeaNode* i) {
            i->setWMatrix_p(QTransform::fromTranslate(5, -2.5));
        }) << "matrix" << "1 0 0 1 5 -2.5";
        QTest::newRow("required words") << IdeaSetter([](IdeaNode* i) { i->setRequiredWordCount_p(0, 250); })
                                        << "requiredwordcount" << "250";
        QTest::newRow("status") << IdeaSetter([](IdeaNode* i) { i->setStatus_p(2); }) << "status" << "2";
        QTest::newRow("exam points") << IdeaSetter([](IdeaNode* i) { i->setExamPoints_p(7); }) << "exampoints" << "7";
        QTest::newRow("phrase path") << IdeaSetter([](IdeaNode* i) { i->setPhrasePath_p(QStringLiteral("a/b")); })
                                     << "phrasecontext" << "a/b";
        // Escaped once, by the stream alone, so the parsed value has the plain & again. The
        // caption row below behaves the same way, unlike the shape name above.
        QTest::newRow("url") << IdeaSetter([](IdeaNode* i) {
            i->setURL_p(QUrl(QStringLiteral("https://example.org/x?a=1&b=2")));
        }) << "url" << "https://example.org/x?a=1&b=2";
        QTest::newRow("no url") << IdeaSetter([](IdeaNode*) {}) << "url" << QString();
        QTest::newRow("contained") << IdeaSetter([](IdeaNode* i) { i->setFileContained_p(true); }) << "contained"
                                   << "true";
        QTest::newRow("reference type") << IdeaSetter([](IdeaNode* i) { i->setRefType_p(2); }) << "reftype" << "book";
        // An untouched idea writes article, so a missing reftype stands for the type 0 of the next
        // row and not for the default of a new idea.
        QTest::newRow("new idea's reference type") << IdeaSetter([](IdeaNode*) {}) << "reftype" << "article";
        QTest::newRow("no reference type") << IdeaSetter([](IdeaNode* i) { i->setRefType_p(0); }) << "reftype"
                                           << QString();
        QTest::newRow("caption") << IdeaSetter([](IdeaNode* i) { i->setCaption_p(QStringLiteral("c & d")); })
                                 << "caption" << "c & d";
        QTest::newRow("image set") << IdeaSetter([](IdeaNode* i) { i->setImageSet_p(2); }) << "imageset" << "2";
        QTest::newRow("table set") << IdeaSetter([](IdeaNode* i) { i->setTableSet_p(3); }) << "tableset" << "3";
        QTest::newRow("print size never set") << IdeaSetter([](IdeaNode*) {}) << "printsize" << QString();
        // A size that was set to 0 by 0 is written, one that was never set is not. The two states
        // stay distinct in the file.
        QTest::newRow("print size 0 by 0") << IdeaSetter([](IdeaNode* i) { i->setPrintSize_p(QSize(0, 0)); })
                                           << "printsize" << "0,0";
        QTest::newRow("print size") << IdeaSetter([](IdeaNode* i) { i->setPrintSize_p(QSize(640, 480)); })
                                    << "printsize" << "640,480";
        QTest::newRow("frame width") << IdeaSetter([](IdeaNode* i) { i->setFrameWidth_p(4); }) << "framewidth" << "4";
    }
    void conditionalAttributes()
    {
        QFETCH(IdeaSetter, set);
        QFETCH(QString, attribute);
        QFETCH(QString, expected);
        // A fresh idea per row, with no document around it, so no setter can affect another row.
        IdeaNode idea(fixedId(1), 1);
        set(&idea);
        const QDomElement element = parsed(written(&idea));
        // Asks for null and not for empty: an expected text that is empty but not null would
        // demand an attribute that is present with an empty value.
        QCOMPARE(element.hasAttribute(attribute), !expected.isNull());
        if (!expected.isNull())
            QCOMPARE(element.attribute(attribute), expected);
    }

    // The side of the to-idea as seen from the from-idea.
    void linkDirection_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("expected");
        // While the x values differ, they alone decide: 10 is right of 0, so the result is 1
        // although the to-idea lies 50 higher.
        QTest::newRow("right") << QPointF(0, 0) << QPointF(10, -50) << "1";
        QTest::newRow("left") << QPointF(0, 0) << QPointF(-10, 50) << "-1";
        // With equal x the y values decide, and y grows downwards: 20 is below 0 and counts as the
        // right side, while -20 in the next row gives -1.
        QTest::newRow("straight below") << QPointF(5, 0) << QPointF(5, 20) << "1";
        QTest::newRow("straight above") << QPointF(5, 0) << QPointF(5, -20) << "-1";
        // Neither x nor y is greater, and the result is -1. A link between two ideas therefore
        // never gets the 0 that a link without ends has.
        QTest::newRow("same point") << QPointF(5, 5) << QPointF(5, 5) << "-1";
    }
    void linkDirection()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, expected);
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        auto* fromIdea = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        auto* toIdea = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(2));
        // Both ideas get their places before the link is written, since linkdir is worked out from
        // the positions on the written layer.
        fromIdea->moveTo_p(0, Orbel::UIUtil::Vec2D(from.x(), from.y()), false, false, false);
        toIdea->moveTo_p(0, Orbel::UIUtil::Vec2D(to.x(), to.y()), false, false, false);
        LinkNode* link = addLink(layers, fixedId(3), fromIdea, toIdea);
        const QDomElement element = parsed(written(link));
        QCOMPARE(element.attribute(QStringLiteral("linkdir")), expected);
        // The from-idea comes first, so a reader can tell the two ends apart by their order in the
        // list.
        QCOMPARE(element.attribute(QStringLiteral("neighbours")), idText(1) + QLatin1Char(',') + idText(2));
        // A link's line colour is written only when it is not black.
        QVERIFY(!element.hasAttribute(QStringLiteral("linecolor")));
    }

    // No element at all comes out, not even an empty one, and the writer does not need the caller
    // to check for null.
    void nullNodeWritesNothing() { QCOMPARE(written(nullptr), QString()); }

    // A negative layer is written as layer 0; the setter keeps what it got.
    void negativeLayerWritesTheFirst()
    {
        IdeaNode idea(fixedId(1), 1);
        // The idea has to be shown on both layers: one that is hidden on the written layer is
        // reduced to its id and would have no x or y to check.
        idea.setVisible_p(1, true);
        idea.setVisible_p(0, true);
        // The places differ between the layers, so an x of 10 can come from layer 0 alone and an x
        // of 30 would give layer 1 away.
        idea.moveTo_p(0, Orbel::UIUtil::Vec2D(10, 20), false, false, false);
        idea.moveTo_p(1, Orbel::UIUtil::Vec2D(30, 40), false, false, false);
        QString text;
        QXmlStreamWriter stream(&text);
        // Made here and not through written(), because the test also asks the writer for its layer
        // afterwards.
        XMLStreamNodeTreeWriter writer(&stream);
        writer.setLayer(-3);
        QCOMPARE(writer.layer(), -3);
        writer.writeNode(&idea);
        const QDomElement element = parsed(text);
        QCOMPARE(element.attribute(QStringLiteral("x")), QStringLiteral("10"));
        QCOMPARE(element.attribute(QStringLiteral("y")), QStringLiteral("20"));
    }

    // The root's variables come first, sorted, then the children in list
    // order; a value without a text form goes as serialised bytes.
    void rootWritesVariablesThenChildren()
    {
        auto document = newDocument();
        RootNode* root = document->rootNode();
        // Added in the reverse of the alphabetical order, so that the order expected below can
        // come only from sorting.
        root->addVariable_p(QStringLiteral("test.docsize"), QStringLiteral("test.docsize"), QSize(3, 4));
        root->addVariable_p(QStringLiteral("test.doccolor"), QStringLiteral("test.doccolor"), QColor(Qt::red));
        // Every layer, without content nodes: the children that remain are the variables and the
        // two nodes of the skeleton.
        const QDomElement element = parsed(written(root, { 0, true, true }));
        QStringList order;
        // Nodes are told apart by their title and variables by their name, so the name steps in
        // where an element has no title.
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            order << child.tagName() + QLatin1Char(':') + child.attribute(QStringLiteral("title"), child.attribute(QStringLiteral("name")));
        QCOMPARE(order, QStringList({ "Variable:test.doccolor", "Variable:test.docsize", "Node:document", "Node:resources" }));
        const QDomElement color = element.firstChildElement();
        QCOMPARE(color.attribute(QStringLiteral("type")), QStringLiteral("Color"));
        // A colour has a text form and sits in the value attribute. The size after it has none, so
        // its bytes are the text of the element.
        QCOMPARE(color.attribute(QStringLiteral("value")), QStringLiteral("#ff0000"));
        const QDomElement size = color.nextSiblingElement();
        QCOMPARE(size.attribute(QStringLiteral("type")), QStringLiteral("ComplexVariant"));
        // The bytes are turned back into a size and compared as a value, which keeps their
        // encoding out of the test.
        QCOMPARE(Orbel::UIUtil::stringToVariant(size.text(), QMetaType::fromType<QSize>()), QVariant(QSize(3, 4)));
    }

    // Without ideas, links, shapes and blobs only the skeleton remains, with
    // its attributes and content.
    void structureOnly()
    {
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        auto* idea = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        auto* other = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(2));
        addLink(layers, fixedId(3), idea, other);
        addChild<BlobNode>(document->resourcesNode(), Node::BlobNodeType, fixedId(4))->setBlob_p("bytes");
        addChild<ShapeNode>(document->resourcesNode(), Node::ShapeNodeType, fixedId(5));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // The picture belongs to the canvas and not to a content node, so it has to survive when
        // content is skipped.
        document->canvasNode()->setImage_p(0, picture);

        // Written in full first, to show that all four kinds are there to be left out. Otherwise
        // the check below could pass on a document that never held them.
        const QString full = written(document->rootNode(), { 0, true, false });
        for (const char* tag : { "Text", "Link", "Blob", "Shape" })
            QVERIFY2(full.contains(QStringLiteral("<%1 ").arg(QLatin1String(tag))), tag);

        const QString text = written(document->rootNode(), { 0, true, true });
        const QDomElement root = parsed(text);
        QStringList tags;
        // Notes each tag before going into its children, so the list is in document order. It is a
        // std::function because a lambda cannot name itself to recurse.
        const std::function<void(const QDomElement&)> collect = [&](const QDomElement& parent) {
            for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
                tags << child.tagName();
                collect(child);
            }
        };
        collect(root);
        // The root itself is not in the list. The first Node is "document" with the canvas and its
        // picture inside, the second is "resources".
        QCOMPARE(tags, QStringList({ "Node", "Canvas", "PNGImageZ64", "Node" }));
        // Skipping content must not strip attributes: the "document" node still carries the names
        // of its layers.
        QVERIFY(root.firstChildElement().hasAttribute(QStringLiteral("layernames")));
    }

    void deletedChildrenAreLeftOut()
    {
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        auto* kept = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        auto* gone = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(2));
        // flushDeletes() has not run when the text is written below, so a node that still awaits
        // its deletion must be left out as well.
        layers->deleteChild_p(gone);
        const QString text = written(layers);
        QVERIFY(text.contains(idText(1)));
        QVERIFY(!text.contains(idText(2)));
        Q_UNUSED(kept)
    }

    // Every per-layer value of layer 1 fills the single attributes; the
    // neighbours always come from layer 0.
    void layerChoosesTheValues()
    {
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        // A new document has one layer, so this makes the second, which the next line confirms
        // before values are set on layer 1.
        layers->addLayer(0, false, false);
        QCOMPARE(layers->layerCount(), 2);
        auto* from = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        auto* to = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(2));
        for (IdeaNode* idea : { from, to }) {
            // Shown on both layers, since on a layer where an idea is hidden the single-layer form
            // holds no position or layout.
            idea->setVisible_p(0, true);
            idea->setVisible_p(1, true);
        }
        // The link is on layer 0 alone. This is what lets the checks tell where the neighbours
        // come from.
        addLink(layers, fixedId(3), from, to, 0);
        from->moveTo_p(0, Orbel::UIUtil::Vec2D(1, 2), false, false, false);
        from->moveTo_p(1, Orbel::UIUtil::Vec2D(3.5, -4.25), false, false, false);
        from->setCollapsed_p(1, true);
        from->setSubtreeLayout_p(1, Orbel::Global::Enums::TopDown);

        const QDomElement element = parsed(written(from, { 1, false, false }));
        QCOMPARE(element.attribute(QStringLiteral("x")), QStringLiteral("3.5"));
        QCOMPARE(element.attribute(QStringLiteral("y")), QStringLiteral("-4.25"));
        // This attribute tells whether the idea is expanded, not whether it is shown: the idea is
        // collapsed on layer 1, hence false, although setVisible_p(1, true) shows it there. Being
        // shown is written as visibleonlayer.
        QCOMPARE(element.attribute(QStringLiteral("visible")), QStringLiteral("false"));
        QCOMPARE(element.attribute(QStringLiteral("subtreestyle")), QStringLiteral("topdown"));
        // Layer 1 has no link, and the id is written all the same, because the single neighbours
        // attribute is taken from layer 0.
        QCOMPARE(element.attribute(QStringLiteral("neighbours")), idText(3));
        // The lists per layer appear only when all layers are asked for.
        QVERIFY(!element.hasAttribute(QStringLiteral("xyzv")));

        const QDomElement all = parsed(written(from, { 1, true, false }));
        // Asking for all layers adds the lists but does not change the single attributes, which
        // still follow layer 1.
        QCOMPARE(all.attribute(QStringLiteral("x")), QStringLiteral("3.5"));
        // Semicolons part the layers in ascending order and commas part x, y and z: 1,2,0 is layer
        // 0 and 3.5,-4.25,0 is layer 1.
        QCOMPARE(all.attribute(QStringLiteral("xyzv")), QStringLiteral("1,2,0;3.5,-4.25,0"));
        QCOMPARE(all.attribute(QStringLiteral("visiblev")), QStringLiteral("true;false"));
        // Only layer 1 was given a layout, so star is what layer 0 has by default.
        QCOMPARE(all.attribute(QStringLiteral("subtreestylev")), QStringLiteral("star;topdown"));
        // The list keeps a place for each layer: nothing follows the semicolon because layer 1 has
        // no neighbours.
        QCOMPARE(all.attribute(QStringLiteral("neighboursv")), idText(3) + QLatin1Char(';'));
    }

    // Saved with one layer, an idea hidden there keeps its id, so the links
    // that end at it can find it when the file is read.
    void hiddenNodesKeepTheirIds()
    {
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        layers->addLayer(0, false, false);
        auto* shown = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        auto* hidden = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(2));
        shown->setVisible_p(1, true);
        hidden->setVisible_p(0, true);
        // Shown on layer 0 and hidden on layer 1, the layer that is written first below.
        hidden->setVisible_p(1, false);
        hidden->setTitle_p(QStringLiteral("hidden"));

        const QDomElement element = parsed(written(hidden, { 1, false, false }));
        // The count makes sure that nothing else is written, for example the title that was set
        // above.
        QCOMPARE(element.attributes().count(), 2);
        QCOMPARE(element.attribute(QStringLiteral("id")), idText(2));
        QCOMPARE(element.attribute(QStringLiteral("visibleonlayer")), QStringLiteral("false"));

        // With every layer written, the hidden idea is written whole.
        const QDomElement all = parsed(written(hidden, { 1, true, false }));
        QCOMPARE(all.attribute(QStringLiteral("title")), QStringLiteral("hidden"));
        QCOMPARE(all.attribute(QStringLiteral("visibleonlayerv")), QStringLiteral("true;false"));

        // The first layer's neighbours of the shown idea name a link hidden
        // on the written layer; read with new ids (as a paste reads), the id
        // map still leads from every written id to its new node.
        shown->setVisible_p(0, true);
        // The link is shown on layer 0 alone, so in the text written from layer 1 it too is no
        // more than an id.
        addLink(layers, fixedId(3), shown, hidden, 0);
        const QString text = written(layers, { 1, false, false });
        auto copy = newDocument();
        copy->documentNode()->addLayer(0, false, false);
        QMap<QUuid, QUuid> idMap;
        // The map is filled with the written id as key and the id of the new node as value. The
        // nodes read here are found through it and no longer under their fixed ids.
        NodeTreeReader::readNode(copy->documentNode(), parsed(text), &idMap, false, false, false, true, nullptr);
        for (int n : { 1, 2, 3 }) {
            QVERIFY2(idMap.contains(fixedId(n)), qPrintable(text));
            const auto* read = drawableNodeCast(copy->documentNode()->childById(idMap.value(fixedId(n))));
            QVERIFY(read);
            // The text holds the values of layer 1, and they are read into layer 0. Idea 1 is
            // therefore shown there and idea 2 hidden, although layer 0 of the source showed both.
            // The link, number 3, is only checked for being there.
            if (n != 3)
                QCOMPARE(read->isVisible(0), n == 1);
        }
        auto* readShown = drawableNodeCast(copy->documentNode()->childById(idMap.value(fixedId(1))));
        // Replaces the written ids among the pending neighbours by the new ones from the map, so
        // it has to come after the read that filled the map.
        readShown->resolveIdsAfterLoad(idMap);
        QCOMPARE(readShown->pendingNeighbourIds(0), QList<QUuid>({ idMap.value(fixedId(3)) }));
    }

    // Names with the separator, a comma or a leading "=" come back whole.
    void layerNamesReadBackWhole()
    {
        // Each name holds a character that could be taken for part of the list format or of the
        // XML around it, the last one the quotes that delimit an attribute.
        const QStringList names = { "a;b", "c,d", "=e", "say \"hi\"" };
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        while (layers->layerCount() < names.size())
            layers->addLayer(0, false, false);
        // The names are given once all four layers exist, so adding a layer cannot shift a name
        // that is already set.
        for (int i = 0; i < names.size(); ++i)
            layers->setLayerName_p(i, names.at(i));
        layers->setLayerType_p(1, Orbel::Global::Enums::PresentationLayer);
        const QString text = written(document->rootNode(), { 0, true, true });
        // The first child of the root is the "document" node, which carries the attributes of the
        // layers.
        const QDomElement layersElement = parsed(text).firstChildElement();
        QCOMPARE(layersElement.attribute(QStringLiteral("layertype")),
                 QStringLiteral("normal;presentation;normal;normal"));

        // The copy starts with a single layer. The four names can only match if reading also adds
        // the three that are missing.
        auto copy = newDocument();
        NodeTreeReader::readNode(copy->rootNode(), parsed(text), nullptr, false, true, false, true, nullptr);
        QCOMPARE(copy->documentNode()->layerNames(), names);
        QCOMPARE(copy->documentNode()->layerType(1), int(Orbel::Global::Enums::PresentationLayer));
    }

    // Every canvas picture carries its layer, once per layer.
    void canvasPicturesCarryTheirLayer_data()
    {
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("allLayers");
        QTest::addColumn<QStringList>("layersWritten");
        QTest::newRow("layer 0") << 0 << false << QStringList({ "0" });
        QTest::newRow("layer 1") << 1 << false << QStringList({ "1" });
        // The chosen layer 1 does not limit the pictures once all layers are asked for: both are
        // written, in ascending order.
        QTest::newRow("all layers") << 1 << true << QStringList({ "0", "1" });
    }
    void canvasPicturesCarryTheirLayer()
    {
        QFETCH(int, layer);
        QFETCH(bool, allLayers);
        QFETCH(QStringList, layersWritten);
        auto document = newDocument();
        document->documentNode()->addLayer(0, false, false);
        CanvasNode* canvas = document->canvasNode();
        QImage picture(4, 3, QImage::Format_ARGB32);
        // Green on layer 0 and red on layer 1, so a picture written under the wrong layer fails
        // the comparison of colours below.
        picture.fill(Qt::green);
        canvas->setImage_p(0, picture);
        picture.fill(Qt::red);
        canvas->setImage_p(1, picture);

        const QDomElement element = parsed(written(canvas, { layer, allLayers, false }));
        QStringList layers;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            QCOMPARE(child.tagName(), QStringLiteral("PNGImageZ64"));
            layers << child.attribute(QStringLiteral("layer"));
            const QImage read = Orbel::UIUtil::imageFromCompressedBase64(child.text(), QStringLiteral("PNG"));
            // Each picture has one colour throughout, so a single pixel is enough to tell which
            // layer it came from.
            QCOMPARE(read.pixelColor(0, 0), canvas->image(child.attribute(QStringLiteral("layer")).toInt()).pixelColor(0, 0));
        }
        // Comparing the whole list also catches a picture that is written twice or in another
        // order.
        QCOMPARE(layers, layersWritten);
    }

    // A character XML 1.0 forbids never makes a file that does not open.
    void forbiddenCharactersAreDropped()
    {
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        auto* idea = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        // U+0001 and U+FFFE lie outside the characters XML 1.0 allows. Just these two are dropped
        // and the letters around them close up to "abc".
        idea->setTitle_p(QString::fromUtf16(u"a\u0001b\uFFFEc"));
        // The sequence ]]> may not stand unescaped in element text and would end a CDATA section
        // early, yet it is allowed content and has to come back whole.
        idea->setTip_p(QString::fromUtf16(u"<p>x\u0002y]]>z</p>"));
        const QString text = written(layers);
        const QDomElement element = parsed(text);
        QVERIFY2(!element.isNull(), qPrintable(text));
        const QDomElement ideaElement = element.firstChildElement(QStringLiteral("Text"));
        QCOMPARE(ideaElement.attribute(QStringLiteral("title")), QStringLiteral("abc"));
        QCOMPARE(ideaElement.firstChildElement(QStringLiteral("RTFTip")).text(), QStringLiteral("<p>xy]]>z</p>"));
    }

    // Fonts and shape names are escaped once more on writing and unescaped
    // once on reading: three save and read cycles change nothing.
    void escapedTextsSurviveRepeatedSaves()
    {
        // The four characters that the check of the raw text below expects to find escaped twice.
        // They go into both the font family and the shape name.
        const QString tricky = QStringLiteral("&<>\"");
        QFont font(QStringLiteral("Fam ") + tricky);
        font.setPointSize(13);

        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        auto* idea = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        idea->setFont_p(font);
        auto* shapeNode = addChild<ShapeNode>(document->resourcesNode(), Node::ShapeNodeType, fixedId(2));
        shapeNode->makeShapeFromTypeName_p(QStringLiteral("circle"));
        QVERIFY(shapeNode->shape());
        shapeNode->shape()->setName(QStringLiteral("shape ") + tricky);

        QString text = written(document->rootNode(), { 0, true, false });
        // The & turns into &amp; in the first step and into &amp;amp; in the second. In the same
        // way < ends as &amp;lt; in the file.
        QVERIFY2(text.contains(QStringLiteral("&amp;amp;&amp;lt;&amp;gt;&amp;quot;")), qPrintable(text));
        for (int cycle = 0; cycle < 3; ++cycle) {
            auto copy = newDocument();
            NodeTreeReader::readNode(copy->rootNode(), parsed(text), nullptr, false, true, false, false, nullptr);
            // This read keeps the written ids, so the nodes are found in the copy under the same
            // fixed ids as in the source.
            auto* readIdea = ideaNodeCast(copy->documentNode()->childById(fixedId(1)));
            QVERIFY(readIdea);
            QCOMPARE(readIdea->font().family(), font.family());
            auto* readShape = shapeNodeCast(copy->resourcesNode()->childById(fixedId(2)));
            QVERIFY(readShape && readShape->shape());
            QCOMPARE(readShape->shape()->name(), shapeNode->shape()->name());
            const QString again = written(copy->rootNode(), { 0, true, false });
            // Counting shows a drift that a single comparison of names could miss: one escape too
            // many would turn &amp;amp; into &amp;amp;amp; and raise the count with every cycle.
            QCOMPARE(again.count(QStringLiteral("amp;")), text.count(QStringLiteral("amp;")));
            // The next cycle reads what this one wrote, so a small change per cycle would add up.
            text = again;
            flushDeletes();
        }
    }

    // The content elements of every idea kind, in their order, after the
    // tip; an idea without content has none.
    void ideaContentElements()
    {
        // The type decides the tag of the idea, but without any content no child element is
        // written.
        IdeaNode empty(fixedId(1), IdeaNodeTypes::Text);
        QVERIFY(parsed(written(&empty)).firstChildElement().isNull());

        // One idea gets every sort of content at once, so that the order of the elements shows in
        // a single parent.
        IdeaNode idea(fixedId(2), IdeaNodeTypes::Image);
        idea.setTip_p(QStringLiteral("<p>tip</p>"));
        idea.setText_p(QStringLiteral("<p>body ]]> end</p>"));
        // The length is given because the bytes contain a zero: 4 + 1 + 4 makes 9. Without it the
        // array would end after "held", and the test would not show that binary data comes through
        // whole.
        idea.setFileBlob_p(QByteArray("held\0file", 9));
        QImage preview(3, 2, QImage::Format_RGB32);
        preview.fill(Qt::red);
        idea.setPreview_p(preview);
        QImage picture(2, 5, QImage::Format_ARGB32);
        picture.fill(QColor(0, 0, 255, 128));
        idea.setImage_p(picture);
        // A still picture as the animation: its first frame is the picture.
        QByteArray movie;
        QBuffer buffer(&movie);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&buffer, "PNG"));
        idea.setMovie_p(movie);
        using namespace Orbel::BibRefLib::BibUtils;
        // The fields are set in another order than the one expected below, so that the ascending
        // order has to come from the model or the writer.
        idea.setRefFieldValue_p(FieldUrl, QUrl(QStringLiteral("https://example.org/a")));
        idea.setRefFieldValue_p(FieldAuthor, QStringLiteral("Lind, A."));
        idea.setRefFieldValue_p(FieldAccessDate, QDate(2024, 2, 29));
        // Has no text form: written as its stream bytes.
        idea.setRefFieldValue_p(FieldTitle, QSize(3, 4));

        const QDomElement element = parsed(written(&idea));
        QStringList tags;
        for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
            tags << child.tagName();
        // The tip precedes the content. The four RefField elements come last, one for each field
        // that was set.
        QCOMPARE(tags, QStringList({ "RTFTip", "RTFText", "BlobZ64", "PreviewPNGImageZ64", "ImagePNGImageZ64",
                                     "MovieZ64", "RefField", "RefField", "RefField", "RefField" }));
        // The body contains ]]> as well, so the comparison shows that it survives in this element
        // too.
        QCOMPARE(element.firstChildElement(QStringLiteral("RTFText")).text(), idea.text());
        QCOMPARE(Orbel::UIUtil::compressedBase64ToByteArray(element.firstChildElement(QStringLiteral("BlobZ64")).text()),
                 idea.fileBlob());
        QCOMPARE(Orbel::UIUtil::compressedBase64ToByteArray(element.firstChildElement(QStringLiteral("MovieZ64")).text()),
                 idea.movie());
        const QImage readPreview = Orbel::UIUtil::imageFromCompressedBase64(
            element.firstChildElement(QStringLiteral("PreviewPNGImageZ64")).text(), QStringLiteral("PNG"));
        QCOMPARE(readPreview.size(), preview.size());

        // Ascending field ids; the value's type name and text.
        QStringList fields;
        for (QDomElement field = element.firstChildElement(QStringLiteral("RefField")); !field.isNull();
             field = field.nextSiblingElement(QStringLiteral("RefField"))) {
            // A value with a text form is in the value attribute. Where that is missing, as with
            // ComplexVariant, the text of the element is taken instead.
            fields << QStringLiteral("%1 %2 %3")
                          .arg(field.attribute(QStringLiteral("name")), field.attribute(QStringLiteral("type")),
                               field.attribute(QStringLiteral("value"), field.text()));
        }
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(0), QStringLiteral("author String Lind, A."));
        // Only the beginning is compared, since the rest is the encoded stream form of the size.
        QVERIFY2(fields.at(1).startsWith(QStringLiteral("title ComplexVariant ")), qPrintable(fields.at(1)));
        QCOMPARE(fields.at(2), QStringLiteral("url Url https://example.org/a"));
        QCOMPARE(fields.at(3), QStringLiteral("accessdate Date 2024-02-29"));
    }

    // A reference field's text that XML cannot carry is kept whole as its
    // bytes rather than making a file that does not open.
    void refFieldWithForbiddenCharacters()
    {
        IdeaNode idea(fixedId(1), IdeaNodeTypes::BibRef);
        // U+0001 is not allowed in XML 1.0. In an idea's title it is dropped, but a reference
        // field has a second form to fall back on and loses nothing.
        const QString title = QString::fromUtf16(u"a\u0001b");
        idea.setRefFieldValue_p(Orbel::BibRefLib::BibUtils::FieldTitle, title);
        const QString text = written(&idea);
        const QDomElement field = parsed(text).firstChildElement(QStringLiteral("RefField"));
        QVERIFY2(!field.isNull(), qPrintable(text));
        // The value is a plain string, yet it is written under the type used for values without a
        // text form.
        QCOMPARE(field.attribute(QStringLiteral("type")), QStringLiteral("ComplexVariant"));
        // Decoding gives back the string with U+0001 still in it, so both length and content are
        // kept.
        QCOMPARE(Orbel::BibRefLib::refFieldValueFromComplexText(field.text()), QVariant(title));
    }

    // A table idea's table lands in the stream as its own element, from the
    // live table or the stored text; a text that is no XML writes nothing
    // and leaves the file whole.
    void tableElement_data()
    {
        QTest::addColumn<bool>("live");
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        // Holds an escaped & and an empty cell, two places where copying XML from one stream to
        // another could change the text.
        const QString table = QStringLiteral("<SpreadSheet rows=\"2\"><Cell>a &amp; b</Cell><Cell/></SpreadSheet>");
        QTest::newRow("stored text") << false << table << table;
        QTest::newRow("live table") << true << table << table;
        // A declaration may stand only at the very start of a document, so it must not be copied
        // into the middle of one. The table after it is expected unchanged.
        QTest::newRow("with a declaration")
            << false << QStringLiteral("<?xml version=\"1.0\"?>\n") + table << table;
        // The elements are never closed. If the text were copied as far as it goes, it would leave
        // open tags behind in the surrounding file.
        QTest::newRow("no XML") << false << QStringLiteral("<SpreadSheet><Cell>") << QString();
        QTest::newRow("empty") << false << QString() << QString();
    }
    void tableElement()
    {
        QFETCH(bool, live);
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        // Only the live row registers a factory, which ensureTable() needs to make a table object.
        // The other rows leave the idea with its stored text.
        if (live)
            Orbel::Test::TestTable::registerFactory();
        IdeaNode idea(fixedId(1), IdeaNodeTypes::Table);
        idea.setTableXML_p(xml);
        if (live)
            QVERIFY(idea.ensureTable());
        // Cleared before writing, so the writer has to work with the table made above or with the
        // stored text. It also keeps the factory from reaching the next row.
        Orbel::Document::setTableFactory({});

        QString text;
        QXmlStreamWriter stream(&text);
        // The idea is written into the middle of a larger document, which shows in what state the
        // writer leaves a stream that others go on using.
        stream.writeStartDocument();
        stream.writeStartElement(QStringLiteral("Outer"));
        XMLStreamNodeTreeWriter writer(&stream);
        writer.writeNode(&idea);
        // Should the writer leave an element open, this one would land inside it, and the search
        // among the direct children of Outer would not find it.
        stream.writeEmptyElement(QStringLiteral("After"));
        stream.writeEndElement();
        stream.writeEndDocument();

        const QDomElement outer = parsed(text);
        QVERIFY2(!outer.isNull(), qPrintable(text));
        QVERIFY2(!outer.firstChildElement(QStringLiteral("After")).isNull(), qPrintable(text));
        const QDomElement sheet = outer.firstChildElement(QStringLiteral("Table")).firstChildElement();
        if (expected.isEmpty()) {
            // A text that cannot be used leaves no child element in the idea, while the document
            // around it has already been found well formed.
            QVERIFY2(sheet.isNull(), qPrintable(text));
            return;
        }
        QCOMPARE(sheet.tagName(), QStringLiteral("SpreadSheet"));
        // Compared in the raw text, because the parsed form would hide whether & is escaped
        // exactly once and whether the empty cell keeps its short form.
        QVERIFY2(text.contains(QStringLiteral("<SpreadSheet rows=\"2\"><Cell>a &amp; b</Cell><Cell/></SpreadSheet>")),
                 qPrintable(text));
    }

    // Demoting a central idea clears its priority, and the file leaves out
    // priority 1: a non-central idea of priority 1 read back from the
    // single-layer form still has 1, and any other priority its own.
    void priorityOfANonCentralIdeaReadsBack_data()
    {
        QTest::addColumn<int>("priority");
        // This value is not in the file, so the reader has to supply the 1 by itself.
        QTest::newRow("default 1") << 1;
        // Has to be written, or the missing attribute would be read as 1.
        QTest::newRow("0") << 0;
        QTest::newRow("4") << 4;
    }
    void priorityOfANonCentralIdeaReadsBack()
    {
        QFETCH(int, priority);
        auto document = newDocument();
        LayeredNode* layers = document->documentNode();
        auto* idea = addChild<IdeaNode>(layers, Node::TextIdeaType, fixedId(1));
        idea->setCentral_p(0, false, false);
        idea->setPriority_p(0, priority);
        // Makes sure that the model took the value, so that a mismatch at the end is due to
        // writing or reading.
        QCOMPARE(idea->priority(0), priority);
        const QString text = written(document->rootNode());

        auto copy = newDocument();
        NodeTreeReader::readNode(copy->rootNode(), parsed(text), nullptr, false, false, false, false, nullptr);
        auto* read = ideaNodeCast(copy->documentNode()->childById(fixedId(1)));
        QVERIFY(read);
        // The priority is left out for central ideas, so the comparison after this line means
        // something only if the idea was read back as not central.
        QVERIFY(!read->isCentral(0));
        QCOMPARE(read->priority(0), priority);
        flushDeletes();
    }
};

ORBEL_TEST_MAIN(TestNodeTreeWriter)
#include "tst_nodetreewriter.moc"
