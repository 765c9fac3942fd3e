// Linking ideas: the canvas's linking check as the map's link commands meet
// it, and the canvas look-ups those commands use.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPolygonF>
#include <QSignalSpy>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::CanvasFixture;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Kind = Orbel::Document::IdeaNodeTypes;

namespace {

// Finds the message boxes that are on screen by going through the application's top-level widgets.
// Hidden boxes are skipped, so one that was closed but not yet deleted is not counted. Tests can
// look after the command returns because the box does not block it.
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

// A link whose point list holds its two ends, as drawn links have.
LinkNode* straightLink(ViewFixture& fixture, IdeaNode* from, IdeaNode* to)
{
    // The link goes straight onto layer 0 with exactly two points, its ends. The point tests rely
    // on this: adding gives a third point, and removing must stop at two.
    return addLinkBetween(fixture.layers(), 0, from->id(), to->id(),
                          Orbel::UIUtil::Vec2DList(QPolygonF({ QPointF(0, 0), QPointF(0, 1) })), from->id());
}

void closeBoxes()
{
    // The loop runs over a list of its own, so closing a box does not disturb it.
    for (QMessageBox* box : shownBoxes())
        box->close();
}

} // namespace

class TestMapLink : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup()
    {
        // Boxes go first, while the services still exist. One left open would also be counted by
        // the next test.
        closeBoxes();
        Orbel::Util::Singleton::destroyAll();
    }

    // Kinds that the kind table refuses are collected, every refused pair
    // named in one warning; kinds it allows pass silently. Free ideas only:
    // the reference rules by parent state have their own table with the
    // canvas's linking rules.
    void kindPairs_data()
    {
        // An empty message marks the rows in which nothing may be shown or logged.
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("message");
        QTest::newRow("text to reference list") << int(Kind::Text) << QList<int>{ int(Kind::Bib) } << true << QString();
        QTest::newRow("text to image") << int(Kind::Text) << QList<int>{ int(Kind::Image) } << true << QString();
        QTest::newRow("image to list of images")
            << int(Kind::Image) << QList<int>{ int(Kind::LOI) } << true << QString();
        QTest::newRow("hyperlink to table") << int(Kind::Hyperlink) << QList<int>{ int(Kind::Table) } << false
                                            << QStringLiteral("Linking of Hyperlink and Table not allowed.");
        QTest::newRow("table of contents to hyperlink")
            << int(Kind::TOC) << QList<int>{ int(Kind::Hyperlink) } << false
            << QStringLiteral("Linking of Table of Contents and Hyperlink not allowed.");
        // Text is the one allowed target of the three, so the message names the Table and Image
        // pairs and leaves it out. The pairs are joined by a comma without a space, and one
        // refusal makes the whole answer false.
        QTest::newRow("two refused targets, one allowed")
            << int(Kind::Hyperlink) << QList<int>{ int(Kind::Table), int(Kind::Text), int(Kind::Image) } << false
            << QStringLiteral("Linking of Hyperlink and Table,Hyperlink and Image not allowed.");
    }
    void kindPairs()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, targets);
        QFETCH(bool, allowed);
        QFETCH(QString, message);
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* fromIdea = fixture.addIdea(QStringLiteral("from"), Vec2D(0, 0), from);
        QList<CanvasIdeaNode*> targetItems;
        double x = 300;
        // Targets are set 300 apart, at 300, 600 and so on, clear of the start idea at 0. They
        // keep the order of the row, which is also the order of the pairs in the message.
        for (int kind : std::as_const(targets)) {
            targetItems.append(fixture.itemOf(fixture.addIdea(QStringLiteral("to"), Vec2D(x, 0), kind)));
            x += 300;
        }
        // The spy has to be in place before the check runs, since the message is sent during the
        // call.
        QSignalSpy logged(canvas, &Canvas::logMessage);
        QCOMPARE(canvas->canLinkIdeas(fixture.itemOf(fromIdea), targetItems), allowed);
        const QList<QMessageBox*> boxes = shownBoxes();
        if (message.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            QCOMPARE(logged.count(), 0);
            return;
        }
        // One box even when several pairs are refused. The log gets the same text, also once.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->windowTitle(), QStringLiteral("Failed to Link Ideas"));
        QCOMPARE(boxes.first()->text(), message);
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logged.first().at(0).toInt(), 2048);
        QCOMPARE(logged.first().at(1).toString(), message);
    }

    // Every form of the point commands runs in the command frame: one named
    // step for all selected links, locked links left alone and named, and
    // nothing at all on a read-only map.
    void linkPoints_data()
    {
        // The first column chooses between the overload without arguments and the one that takes a
        // point.
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("at a point") << false << false;
        QTest::newRow("automatic") << true << false;
        QTest::newRow("at a point, read-only") << false << true;
        QTest::newRow("automatic, read-only") << true << true;
    }
    void linkPoints()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, readOnly);
        ViewFixture fixture;
        MindmapViewImpl* view = fixture.view();
        IdeaNode* root = fixture.addIdea(QStringLiteral("Root"), Vec2D(0, 0));
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(-300, 300));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 300));
        IdeaNode* c = fixture.addIdea(QStringLiteral("C"), Vec2D(0, 400));
        LinkNode* first = straightLink(fixture, root, a);
        LinkNode* second = straightLink(fixture, root, b);
        LinkNode* locked = straightLink(fixture, root, c);
        // The title is what the log message uses to name the locked link.
        locked->setTitle(QStringLiteral("held"));
        locked->setLocked(true);
        fixture.clearHistory();
        // Two free links and one locked one: the free ones show that one step covers several
        // links, the locked one that it is passed over without stopping the rest.
        fixture.select({ first, second, locked });
        // Set once the map is built and selected, so that only the commands under test meet the
        // read-only state.
        view->setReadOnly(readOnly);
        const int before = first->points().count();
        // These hold for the read-only rows too: the query says that a point can be added, and it
        // is the command that then does nothing. Removing is not offered while the links have only
        // their two ends.
        QVERIFY(view->canAddLinkPoint());
        QVERIFY(!view->canRemoveLinkPoint());
        // Made after the setup, so the counts below belong to the point commands.
        QSignalSpy logged(view, &MindmapViewImpl::logMessage);

        if (automatic)
            view->addLinkPoint();
        else
            view->addLinkPoint(-150, 150);
        // On a read-only map even the locked link is not reported, since the command ends before
        // it looks at the links.
        if (readOnly) {
            QCOMPARE(first->points().count(), before);
            QVERIFY(!fixture.stack()->canUndo());
            QCOMPARE(logged.count(), 0);
            return;
        }
        // The point (-150, 150) lies halfway between Root at (0, 0) and A at (-300, 300), yet the
        // link to B gains a point from the same call.
        QCOMPARE(first->points().count(), before + 1);
        QCOMPARE(second->points().count(), before + 1);
        QCOMPARE(locked->points().count(), before);
        // Two links changed, but there is one step to undo.
        QCOMPARE(fixture.stack()->count(), 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add a link point"));
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logged.first().at(1).toString(),
                 QStringLiteral("Could not add a link point for held because the link is locked"));
        // With three points, the free links now have one that can go.
        QVERIFY(view->canRemoveLinkPoint());

        if (automatic)
            view->removeLinkPoint();
        else
            view->removeLinkPoint(-150, 150);
        QCOMPARE(first->points().count(), before);
        QCOMPARE(second->points().count(), before);
        // Adding and removing are separate steps, so the stack holds two.
        QCOMPARE(fixture.stack()->count(), 2);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("remove a link point"));
        // A link with only its ends keeps them.
        if (automatic)
            view->removeLinkPoint();
        else
            view->removeLinkPoint(-150, 150);
        // The link is down to its two ends, so this further removal takes nothing away.
        QCOMPARE(first->points().count(), before);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("remove a link point"));
        // Shows that the removal which changed nothing left no step behind. Had it pushed an empty
        // one, this undo would take back that step and the count would stay at two; instead it
        // takes back the real removal and gives three.
        fixture.stack()->undo();
        QCOMPARE(first->points().count(), before + 1);
    }

    // The context-menu forms put the point under the place the menu opened.
    void linkPointAtContextMenu()
    {
        ViewFixture fixture;
        MindmapViewImpl* view = fixture.view();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(400, 0));
        LinkNode* link = straightLink(fixture, a, b);
        fixture.clearHistory();
        fixture.select({ link });
        const int before = link->points().count();
        // The menu position is in the coordinates of the view, so the canvas point (200, 80) is
        // mapped to the scene and from there to the view. It lies halfway along the link and 80 to
        // the side of it.
        view->setContextMenuPos(view->canvasView()->mapFromScene(fixture.canvas()->mapTo3D(QPointF(200, 80))));
        view->addVertexToSelectedLinkAtContextMenuPos();
        QCOMPARE(link->points().count(), before + 1);
        QCOMPARE(fixture.stack()->undoText(), QStringLiteral("add a link point"));
        // Uses the same stored menu position, so the point just added is the one near it.
        view->removeVertexToSelectedLinkAtContextMenuPos();
        QCOMPARE(link->points().count(), before);
    }

    // Without the connect command, starting a link changes nothing.
    void startLinkingWithoutConnectCommand()
    {
        ViewFixture fixture;
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        fixture.clearHistory();
        fixture.select({ a });
        // The mode is compared with what it was before, so the test does not depend on which mode
        // a new canvas starts in.
        const int mode = fixture.canvas()->mode();
        fixture.view()->startLinkingFromSelectedIdea();
        // Stopping is called although no link was started, and must leave the mode and the undo
        // stack alone as well.
        fixture.view()->stopLinking();
        QCOMPARE(fixture.canvas()->mode(), mode);
        QVERIFY(!fixture.canvas()->hasLinkStartItem());
        QVERIFY(!fixture.stack()->canUndo());
    }

    // A focused brainstorm starts from exactly one selected idea on an
    // editable map.
    void focusedBrainstorm_data()
    {
        // The number of ideas to select, from none to two. Both ideas are put on the map in every
        // row.
        QTest::addColumn<int>("ideas");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("started");
        QTest::newRow("one idea") << 1 << false << true;
        QTest::newRow("two ideas") << 2 << false << false;
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("read-only") << 1 << true << false;
    }
    void focusedBrainstorm()
    {
        QFETCH(int, ideas);
        QFETCH(bool, readOnly);
        QFETCH(bool, started);
        ViewFixture fixture;
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        QList<Node*> selection;
        if (ideas > 0)
            selection.append(a);
        if (ideas > 1)
            selection.append(b);
        fixture.select(selection);
        // Every row starts from the same mode, so a refusal cannot come from one left by the
        // setup.
        fixture.canvas()->setMode(0);
        fixture.view()->setReadOnly(readOnly);
        fixture.view()->startAutoLinkFromSelectedIdea();
        // Tells whether the brainstorm began. The read-only row has a valid selection of one idea,
        // so only the state of the map can refuse it.
        QCOMPARE(fixture.view()->createLinkedIdeas(), started);
    }

    // A locked target or start refuses without a word, before the kinds.
    void lockedRefusesSilently()
    {
        CanvasFixture fixture;
        // Hyperlink to Table is a pair that the kind test above sees refused with a box and a log
        // entry. Silence here therefore shows that the lock is checked before the kinds.
        IdeaNode* from = fixture.addIdea(QStringLiteral("from"), Vec2D(0, 0), Kind::Hyperlink);
        IdeaNode* to = fixture.addIdea(QStringLiteral("to"), Vec2D(300, 0), Kind::Table);
        to->setLocked(true);
        QSignalSpy logged(fixture.canvas(), &Canvas::logMessage);
        QVERIFY(!fixture.canvas()->canLinkIdeas(fixture.itemOf(from), { fixture.itemOf(to) }));
        QVERIFY(shownBoxes().isEmpty());
        QCOMPARE(logged.count(), 0);
        // A missing start item is answered with false.
        QVERIFY(!fixture.canvas()->canLinkIdeas(nullptr, { fixture.itemOf(to) }));
    }

    // The look-ups the link commands use: items by node, the stuck-idea
    // list without duplicates, no animation while idle.
    void lookups()
    {
        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaNode* a = fixture.addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = fixture.addIdea(QStringLiteral("B"), Vec2D(300, 0));
        LinkNode* link = fixture.link(a, b);
        QCOMPARE(canvas->findCanvasIdea(a->id()), fixture.itemOf(a));
        QCOMPARE(canvas->canvasLinkForNode(link), fixture.itemOf(link));
        // An id that belongs to no idea gives a null item.
        QVERIFY(!canvas->findCanvasIdea(QUuid::createUuid()));
        QVERIFY(!canvas->isAnimating());

        // Empties the list first, so the comparison at the end sees only the ids remembered here.
        canvas->clearStickyIdeaIds();
        canvas->rememberStuckIdea(a->id());
        canvas->rememberStuckIdea(b->id());
        canvas->rememberStuckIdea(a->id());
        canvas->rememberStuckIdea(QUuid());
        // Four calls with A, B, A and a null id leave two entries. The repeat neither adds an
        // entry nor moves A behind B, and the null id is dropped.
        QCOMPARE(canvas->stickyIdeaIds(), QList<QUuid>({ a->id(), b->id() }));
    }
};

ORBEL_TEST_MAIN(TestMapLink)

#include "tst_maplink.moc"
