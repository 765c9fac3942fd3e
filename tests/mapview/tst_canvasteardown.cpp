// A canvas that goes while its document stays (a window closed on a document
// that another window still shows, or that is deleted after): nothing the
// canvas or its items joined stays behind in the document, which then
// changes, selects and undoes safely (the sanitizers watch), while a canvas
// that stays, and one made afterwards, hears everything as before.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/canvaslinknode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QGraphicsView>
#include <QList>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// The canvas shows every idea and link of the document, each item with the
// node's title and selection, and every item hears the map style.
void checkFollows(Canvas* canvas, const QList<IdeaNode*>& ideas, const QList<LinkNode*>& links, int minutes)
{
    QCOMPARE(canvas->ideaItemCount(), ideas.size());
    QCOMPARE(canvas->linkItemCount(), links.size());
    for (IdeaNode* idea : ideas) {
        const CanvasIdeaNode* item = canvas->canvasItemForId(idea);
        QVERIFY2(item, qPrintable(idea->title()));
        QCOMPARE(item->title(), idea->title());
        QCOMPARE(item->isSelected(), idea->isSelected());
        QCOMPARE(item->ageNoOfMins(), minutes);
    }
    for (const CanvasLinkNode* item : canvas->linkItems())
        QCOMPARE(item->ageNoOfMins(), minutes);
}

} // namespace

class TestCanvasTeardown : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void documentOutlivesItsCanvas_data()
    {
        QTest::addColumn<bool>("otherCanvas");
        QTest::addColumn<bool>("selected");
        QTest::newRow("alone") << false << false;
        QTest::newRow("alone, ideas selected") << false << true;
        QTest::newRow("beside a canvas that stays") << true << false;
        QTest::newRow("beside a canvas that stays, ideas selected") << true << true;
    }
    void documentOutlivesItsCanvas()
    {
        QFETCH(bool, otherCanvas);
        QFETCH(bool, selected);
        // The fixture's canvas is the one that stays, when there is one.
        CanvasFixture fixture(otherCanvas);
        QList<IdeaNode*> ideas;
        QList<LinkNode*> links;
        for (int i = 0; i < 12; ++i) {
            ideas.append(fixture.addIdea(QStringLiteral("Idea %1").arg(i), Vec2D(180.0 * (i % 4), 140.0 * (i / 4))));
            QVERIFY(ideas.last());
            if (i > 0 && i < 11)
                links.append(fixture.link(ideas.at((i - 1) / 2), ideas.last()));
        }
        // The last link is the one step to undo once the canvas is gone.
        fixture.clearHistory();
        links.append(fixture.link(ideas.at(5), ideas.at(11)));
        QVERIFY(links.last());
        IdeaMapStyle* style = fixture.document()->documentSettings()->ideaMapStyle();
        QVERIFY(style);

        // The canvas that goes: shown in a view that outlives it, its items
        // having heard the style and, in some rows, a selection.
        QGraphicsView view;
        auto* going = new Canvas(&view, fixture.layers(), nullptr, QUuid::createUuid());
        view.setScene(going);
        going->setDocumentNode(fixture.layers());
        style->setAgeNoOfMins(7);
        if (selected) {
            for (int i = 0; i < ideas.size(); i += 3)
                ideas.at(i)->setSelected(true, false);
        }
        checkFollows(going, ideas, links, 7);
        if (otherCanvas)
            checkFollows(fixture.canvas(), ideas, links, 7);

        delete going;
        Orbel::Test::flushDeletes();
        QCOMPARE(view.scene(), nullptr);
        if (!otherCanvas) {
            // No follower of a selection is left behind.
            for (IdeaNode* idea : ideas)
                QVERIFY(!idea->selectionFollower());
            for (LinkNode* link : links)
                QVERIFY(!link->selectionFollower());
        }

        // The document changes, selects and undoes with the canvas gone.
        for (IdeaNode* idea : ideas) {
            idea->setTitle(idea->title() + QStringLiteral(" again"));
            idea->setSelected(!idea->isSelected(), false);
        }
        for (LinkNode* link : links)
            link->setSelected(true, false);
        QVERIFY(fixture.stack()->canUndo());
        while (fixture.stack()->canUndo())
            fixture.stack()->undo();
        links.removeLast();
        Orbel::Test::flushDeletes();
        style->setAgeNoOfMins(11);
        if (otherCanvas)
            checkFollows(fixture.canvas(), ideas, links, 11);

        // A canvas shown afterwards follows the document whole.
        QGraphicsView nextView;
        Canvas next(&nextView, fixture.layers(), nullptr, QUuid::createUuid());
        nextView.setScene(&next);
        next.setDocumentNode(fixture.layers());
        style->setAgeNoOfMins(13);
        ideas.first()->setSelected(!ideas.first()->isSelected(), false);
        checkFollows(&next, ideas, links, 13);
        if (otherCanvas)
            checkFollows(fixture.canvas(), ideas, links, 13);
        nextView.setScene(nullptr);
    }
};

ORBEL_TEST_MAIN(TestCanvasTeardown)

#include "tst_canvasteardown.moc"
