// Idea styles and style items through the map view's command interface:
// shapes found by id or definition, the style's shape made once, widths,
// style ideas and links, defaults taken from an item, idea text, scaling
// and the style pop-up.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/shapenode.h"
#include "model/ops/documentundostack.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QAction>
#include <QApplication>
#include <QDomDocument>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamWriter>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::ShapeLib::Shape;
using Orbel::ShapeLib::ShapesFactory;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The view does not hand out the message boxes it opens, so they are looked for among the
// application's top-level widgets. Boxes that are closed but not yet deleted don't count, because
// only visible ones are taken.
QList<QMessageBox*> shownBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// Walks the direct children of the resources node one by one and keeps those that shapeNodeCast()
// accepts. For a child of another kind the cast gives null.
QList<ShapeNode*> shapeNodes(const Node* resources)
{
    QList<ShapeNode*> nodes;
    for (NodeVectorIterator it = resources->childIterator(); !it.atEnd(); it.next(1)) {
        if (ShapeNode* node = shapeNodeCast(it.currentNode()))
            nodes.append(node);
    }
    return nodes;
}

// A library shape that no shape node of the document holds and no idea
// has yet.
const Shape* unusedShape(const Node* resources, const QString& besides)
{
    // Names are compared in lower case, so the caller has to pass the extra name in lower case as
    // well. An empty string means there is no further name to avoid.
    QStringList held{ besides };
    for (const ShapeNode* node : shapeNodes(resources))
        held.append(node->shapeName().toLower());
    for (const Shape* shape : ShapesFactory::Instance()->selectableShapes()) {
        if (shape && !held.contains(shape->name().toLower()))
            return shape;
    }
    // Null when the document already holds every selectable shape. The callers check for that
    // before they go on.
    return nullptr;
}

} // namespace

// Each test builds a ViewFixture of its own as a local, so view and document are gone before
// cleanup() destroys the singletons, even when a check fails halfway. Most tests then follow one
// pattern: prepare items, select them, empty the history, give the view a command, and look at the
// items, the style and the undo stack.
class TestMapStyle : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        // A test that fails while a message box is open leaves it on the screen. Closed here, it
        // can't be counted by the next test that looks for boxes.
        for (QMessageBox* box : shownBoxes())
            box->close();
        Orbel::Util::Singleton::destroyAll();
    }

    void shapeLookups_data();
    void shapeLookups();
    void defaultShapeMadeOnce();
    void lineWidths();
    void styleIdeas();
    void styleLinksNeedATitle();
    void defaultsFromItems();
    void ideaText();
    void scaling();
    void stylePopupShowsPlainTitles();
    void transparentOutlineDefault();
    void defaultsSurviveASave_data();
    void defaultsSurviveASave();
};

// The first column picks one of the ways to name a shape in shapeLookups(). The last row names
// none that exists.
void TestMapStyle::shapeLookups_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("found");
    QTest::newRow("library by id") << "library id" << true;
    QTest::newRow("document by id") << "resource id" << true;
    QTest::newRow("library by definition") << "definition" << true;
    QTest::newRow("unknown") << "unknown" << false;
}

void TestMapStyle::shapeLookups()
{
    QFETCH(QString, how);
    QFETCH(bool, found);
    ViewFixture fixture;
    IdeaNode* idea = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    const Node* resources = fixture.view()->resourcesNode();
    QVERIFY(resources);
    // A shape that differs from the idea's present one and has no node in the document yet.
    // Otherwise setting it might change nothing, and the test could not tell success from failure.
    const Shape* shape = unusedShape(resources, idea->shape() ? idea->shape()->name().toLower() : QString());
    QVERIFY(shape);
    const QUuid before = idea->shapeNodeId();
    fixture.select({ idea });
    fixture.clearHistory();
    if (how == QLatin1String("library id")) {
        fixture.view()->setShape(shape->id());
    } else if (how == QLatin1String("resource id")) {
        // Puts the shape into the document first and then asks for it by the id of the node's own
        // shape. Making the node may leave an undo step, so the history is emptied once more
        // before the command.
        ShapeNode* node = createShapeNode(fixture.view()->resourcesNode(), shape->name());
        QVERIFY(node && node->shape());
        fixture.clearHistory();
        fixture.view()->setShape(node->shape()->id());
    } else if (how == QLatin1String("definition")) {
        // The id is a new random one that can't match, so only the attribute list can lead to the
        // shape. The branch below passes an empty list as well, which leaves nothing to find it
        // by.
        fixture.view()->setShape(QUuid::createUuid(), shape->attributeList());
    } else {
        fixture.view()->setShape(QUuid::createUuid(), QStringList());
    }
    // A shape that can't be found must leave the idea with its old shape node and the undo stack
    // empty.
    if (!found) {
        QCOMPARE(idea->shapeNodeId(), before);
        QCOMPARE(fixture.stack()->count(), 0);
        return;
    }
    QVERIFY(idea->shape());
    // Compared by content, as the shape the idea ends up with need not be the library's own
    // object.
    QVERIFY(idea->shape()->isEqual(shape));
    // One step, whether or not the document had a node for the shape before. Undoing it gives the
    // idea back its old node id.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("change idea shape"));
    fixture.stack()->undo();
    QCOMPARE(idea->shapeNodeId(), before);
}

void TestMapStyle::defaultShapeMadeOnce()
{
    ViewFixture fixture;
    const Node* resources = fixture.view()->resourcesNode();
    const Shape* shape = unusedShape(resources, QString());
    QVERIFY(shape);
    // Taken before the first command. The test is about the difference, not about how many shapes
    // a new document starts with.
    const qsizetype count = shapeNodes(resources).size();
    // Nothing selected: the shape command falls back on the default.
    fixture.view()->setShape(shape->id());
    QCOMPARE(shapeNodes(resources).size(), count + 1);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    QCOMPARE(style->defaultIdeaShapeName().toLower(), shape->name().toLower());
    const QUuid shapeNodeId = style->defaultIdeaShapeUuid();
    // The default is kept as an id, so that id has to lead to a node which really is in the
    // resources.
    QVERIFY(resourceShapeNodeById(resources, shapeNodeId));
    // The same shape a second time: the node made above is used again, so both the count and the
    // default's id stay as they are.
    fixture.view()->setDefaultShape(shape->id());
    QCOMPARE(shapeNodes(resources).size(), count + 1);
    QCOMPARE(style->defaultIdeaShapeUuid(), shapeNodeId);
    // An unknown shape changes nothing.
    fixture.view()->setDefaultShape(QUuid::createUuid());
    QCOMPARE(style->defaultIdeaShapeUuid(), shapeNodeId);
}

void TestMapStyle::lineWidths()
{
    ViewFixture fixture;
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    LinkNode* link = fixture.link(a, b);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    // Remembered because the test should not depend on the idea's own default width.
    const int ideaWidth = a->lineWidth();

    // Ideas only: the links' default changes, the ideas keep theirs.
    fixture.select({ a });
    fixture.view()->setItemLineWidth(3);
    QCOMPARE(style->defaultLinkLineWidth(), 3);
    QCOMPARE(a->lineWidth(), ideaWidth);

    // With a link in the selection the command works on the selected items: idea and link both get
    // 5, and the links' default stays at the 3 set before.
    fixture.select({ a, link });
    fixture.view()->setItemLineWidth(5);
    QCOMPARE(a->lineWidth(), 5);
    QCOMPARE(link->lineWidth(), 5);
    QCOMPARE(style->defaultLinkLineWidth(), 3);
}

void TestMapStyle::styleIdeas()
{
    ViewFixture fixture;
    IdeaNode* alone = fixture.addIdea(QStringLiteral("Alone"), Vec2D(0, 0));
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(300, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(600, 0));
    // Links A and B, so "Alone" is the one idea without a link. That difference decides below
    // which of the marked ideas leaves the text.
    fixture.link(a, b);
    b->setLocked(true);
    fixture.select({ alone, b });
    // The history is emptied and the spy made after the selection, so neither the setup nor the
    // select() call is counted.
    fixture.clearHistory();
    QSignalSpy notices(fixture.view(), &MindmapViewImpl::selectionChanged);

    fixture.view()->setIsStyleIdeas(true);
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("define as style"));
    // One notice for the whole command, not one for each of the two ideas.
    QCOMPARE(notices.count(), 1);
    // Locked ideas are marked too; only the stand-alone one leaves the
    // text.
    QVERIFY(alone->isStyle());
    QVERIFY(b->isStyle());
    QVERIFY(!alone->showInTOC());
    QVERIFY(!alone->showInTextView(0));
    // B is a style now as well, but it is linked to A and so stays in the contents.
    QVERIFY(b->showInTOC());

    // Taking the mark away has to bring the idea back into the contents and the text, and must
    // work on the locked idea too, as the last check finds no style idea left.
    fixture.view()->setIsStyleIdeas(false);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("undefine as style"));
    QVERIFY(!alone->isStyle());
    QVERIFY(alone->showInTOC());
    QVERIFY(alone->showInTextView(0));
    QVERIFY(fixture.view()->hasStyleIdeas() == false);
}

void TestMapStyle::styleLinksNeedATitle()
{
    ViewFixture fixture;
    QList<IdeaNode*> ideas;
    // Four ideas 300 apart, joined in a chain by three links. Two of the links get a title and the
    // third is left without.
    for (int i = 0; i < 4; ++i)
        ideas.append(fixture.addIdea(QStringLiteral("I%1").arg(i), Vec2D(300.0 * i, 0)));
    LinkNode* first = fixture.link(ideas[0], ideas[1]);
    LinkNode* second = fixture.link(ideas[1], ideas[2]);
    LinkNode* untitled = fixture.link(ideas[2], ideas[3]);
    first->setTitle(QStringLiteral("one"));
    second->setTitle(QStringLiteral("two"));
    fixture.select({ first, second, untitled });

    // The command does what it can: the two links with a title become styles, and the one without
    // is counted in the message. It does not make the whole selection fail.
    fixture.view()->setIsStyleLinks(true);
    QVERIFY(first->isStyle());
    QVERIFY(second->isStyle());
    QVERIFY(!untitled->isStyle());
    // The box may appear only after the call has returned, so the check waits for it.
    QTRY_COMPARE(shownBoxes().size(), 1);
    QCOMPARE(shownBoxes().first()->windowTitle(), QStringLiteral("Failed to define link style"));
    QCOMPARE(shownBoxes().first()->text(),
             QStringLiteral("Failed to define link style for 1 links.<br>Style links must have a title."));
    // Closed here so that the check at the end sees only a box opened by the second command.
    shownBoxes().first()->close();

    // Taking the style away asks for no title. The untitled link is still selected, and no message
    // may appear.
    fixture.view()->setIsStyleLinks(false);
    QVERIFY(!first->isStyle());
    QVERIFY(shownBoxes().isEmpty());
}

void TestMapStyle::defaultsFromItems()
{
    ViewFixture fixture;
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    LinkNode* link = fixture.link(a, b);
    // Fill colour, width and direction are set on the items first, so that the style can have them
    // only by taking them over.
    a->setFillColor(Qt::darkCyan);
    link->setLineWidth(9);
    link->setDirection(2);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();

    // Two ideas selected: nothing.
    fixture.select({ a, b });
    fixture.view()->setDefaultIdeaStyleFromIdea();
    // The first entry of the fill palette stands for the default here. It must not have become the
    // colour of the first of the two selected ideas.
    QVERIFY(style->ideaFillColorPalette().value(0) != QColor(Qt::darkCyan));

    fixture.select({ a });
    fixture.view()->setDefaultIdeaStyleFromIdea();
    QCOMPARE(style->ideaFillColorPalette().value(0), QColor(Qt::darkCyan));
    // The command takes over more than the colour: the default shape is now the idea's shape node
    // too.
    QCOMPARE(style->defaultIdeaShapeUuid(), a->shapeNodeId());

    fixture.select({ link });
    fixture.view()->setDefaultLinkStyleFromLink();
    QCOMPARE(style->defaultLinkLineWidth(), 9);
    QCOMPARE(int(style->defaultLinkDirection()), 2);
}

void TestMapStyle::ideaText()
{
    ViewFixture fixture;
    // "Empty" is only its title. The idea has no text of its own, which is what the command looks
    // at.
    IdeaNode* empty = fixture.addIdea(QStringLiteral("Empty"), Vec2D(0, 0));
    IdeaNode* full = fixture.addIdea(QStringLiteral("Full"), Vec2D(300, 0));
    IdeaNode* locked = fixture.addIdea(QStringLiteral("Locked"), Vec2D(600, 0));
    full->setText(QStringLiteral("Kept"));
    locked->setLocked(true);
    fixture.select({ empty, full, locked });
    fixture.clearHistory();
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);

    fixture.view()->setText(QStringLiteral("Note"));
    // One step for the whole selection, although one idea had text before and another was locked.
    QCOMPARE(fixture.stack()->count(), 1);
    QCOMPARE(fixture.stack()->undoText(), QStringLiteral("set idea text"));
    QVERIFY(empty->plainText().contains(QStringLiteral("Note")));
    // Text that was there before must survive the command.
    QVERIFY(full->plainText().contains(QStringLiteral("Kept")));
    // The locked idea must not even get an empty body. It is named once in the log instead, by its
    // title.
    QVERIFY(!locked->hasBody());
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.first().at(1).toString(),
             QStringLiteral("Could not set idea text for Locked because the item is locked"));
}

void TestMapStyle::scaling()
{
    ViewFixture fixture;
    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(600, 0));
    LinkNode* thin = fixture.link(a, b);
    LinkNode* locked = fixture.link(b, c);
    // The widths are chosen for the steps below: 1 is the smallest width the test expects, and the
    // locked link's 4 has to differ from anything scaling would give it.
    thin->setLineWidth(1);
    locked->setLineWidth(4);
    locked->setLocked(true);
    locked->setTitle(QStringLiteral("fixed"));
    fixture.select({ a, thin, locked });
    // A copy of the idea's matrix before scaling, to compare with after each step.
    const QTransform matrix = a->wMatrix();
    QSignalSpy log(fixture.view(), &Orbel::DocWindowMan::DocViewFrame::logMessage);

    // A factor this close to 1 does nothing: neither the matrix nor the width may change.
    fixture.view()->scale(1.01);
    QCOMPARE(a->wMatrix(), matrix);
    QCOMPARE(thin->lineWidth(), 1);
    // Half of 1 would be 0.5, but the width stays at 1. The idea's matrix does change, so the step
    // itself was carried out.
    fixture.view()->scale(0.5);
    QCOMPARE(thin->lineWidth(), 1);
    QVERIFY(a->wMatrix() != matrix);
    // Doubling starts from the width the link has now, so 1 becomes 2. Had the 0.5 of the step
    // before been remembered, the result would be 1 again.
    fixture.view()->scale(2.0);
    QCOMPARE(thin->lineWidth(), 2);
    // The locked link keeps its width and is named once per pinch.
    QCOMPARE(locked->lineWidth(), 4);
    QCOMPARE(log.last().at(1).toString(), QStringLiteral("Could not scale for fixed because the item is locked"));
}

void TestMapStyle::stylePopupShowsPlainTitles()
{
    ViewFixture fixture;
    QMenu popup;
    // Without any style item in the document the menu holds the "default" entry alone.
    fixture.view()->fillStylePopup(&popup);
    QCOMPARE(popup.actions().size(), 1);
    QCOMPARE(popup.actions().first()->text(), QStringLiteral("default"));

    IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
    IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
    LinkNode* link = fixture.link(a, b);
    link->setTitle(QStringLiteral("<b>Salt & pepper</b>"));
    // A link marked as a style gets an entry of its own. The ideas it joins are not styles and add
    // none.
    link->setIsStyle(true);
    // A new menu, so that the entries of the first one are not counted again.
    QMenu second;
    fixture.view()->fillStylePopup(&second);
    QCOMPARE(second.actions().size(), 2);
    // Menus read a single & as the mark of a shortcut key, so it has to be doubled to be shown.
    // The tags stay in the text as they were typed.
    QCOMPARE(second.actions().at(1)->text(), QStringLiteral("<b>Salt && pepper</b>"));
    // The entry carries the link's id as its data, so the chosen style can be found without
    // relying on the title.
    QCOMPARE(second.actions().at(1)->data().toString(), link->id().toString());
}

void TestMapStyle::transparentOutlineDefault()
{
    ViewFixture fixture;
    // Nothing is selected in this test, so the command has to change the style's default outline.
    // The spy sees that as one signal with the new colour as its first argument.
    QSignalSpy outline(fixture.view()->ideaMapStyle(), &IdeaMapStyle::defaultIdeaLineColorChanged);
    fixture.view()->setLineColorToTransparent();
    QCOMPARE(outline.count(), 1);
    QCOMPARE(outline.first().first().value<QColor>(), QColor(Qt::transparent));
}

void TestMapStyle::defaultsSurviveASave_data()
{
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("location");
    QTest::newRow("fit -1, location -1") << -1 << -1;
    QTest::newRow("fit 2, location 1") << 2 << 1;
}

// With nothing selected the fit option -1 is no choice at all, while the
// title location's -1 is the style's own "the shape decides": both read
// back as they were.
void TestMapStyle::defaultsSurviveASave()
{
    QFETCH(int, fit);
    QFETCH(int, location);
    ViewFixture fixture;
    // With an empty selection the commands below set the style's defaults and not those of an
    // item.
    fixture.select({});
    // Sets another location first, so that the -1 of the first row is a real change from 3 and not
    // just what was there already.
    fixture.view()->setTitleLocation(3);
    fixture.view()->setFitTitle(fit);
    fixture.view()->setTitleLocation(location);
    const IdeaMapStyle* style = fixture.view()->ideaMapStyle();
    QCOMPARE(int(style->defaultIdeaTitleAlignment()), location);
    QByteArray xml;
    {
        // The inner block ends the writer before the bytes are read, so the document is complete
        // by then.
        QXmlStreamWriter writer(&xml);
        writer.writeStartDocument();
        style->writeXml(&writer);
        writer.writeEndDocument();
    }
    QDomDocument dom;
    QVERIFY(dom.setContent(xml));
    // A new style that has seen none of the commands, so what it holds after reading comes from
    // the XML or from its own defaults.
    IdeaMapStyle reopened;
    reopened.readFromDom(dom.documentElement());
    // Compared with the style that was written and not with the row's number, because a fit of -1
    // is no choice and leaves the style's option at another value.
    QCOMPARE(int(reopened.defaultIdeaFitTitleOption()), int(style->defaultIdeaFitTitleOption()));
    QCOMPARE(int(reopened.defaultIdeaTitleAlignment()), int(style->defaultIdeaTitleAlignment()));
}

ORBEL_TEST_MAIN(TestMapStyle)
#include "tst_mapstyle.moc"
