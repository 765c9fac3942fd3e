// The canvas hands the map style's signals on to its idea and link items
// through one relay: every item on the map hears each change once items
// have come and gone, and the relay counts exactly the items it serves.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QList>
#include <QTest>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasStyleRelay;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

void checkEveryItemHears(Canvas* canvas, IdeaMapStyle* style, int minutes)
{
    style->setAgeNoOfMins(minutes);
    for (const CanvasIdeaNode* item : canvas->ideaItems())
        QCOMPARE(item->ageNoOfMins(), minutes);
    for (const CanvasLinkNode* item : canvas->linkItems())
        QCOMPARE(item->ageNoOfMins(), minutes);
    CanvasStyleRelay* relay = canvas->styleRelay();
    QCOMPARE(relay->listenerCount(), canvas->ideaItemCount());
    QCOMPARE(relay->linkListenerCount(), canvas->linkItemCount());
}

} // namespace

class TestCanvasStyleRelay : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void everyItemHearsAfterItemsLeave_data()
    {
        QTest::addColumn<QList<int>>("removed");
        QTest::newRow("none removed") << QList<int>{};
        QTest::newRow("the first") << QList<int>{ 0 };
        QTest::newRow("every other") << QList<int>{ 0, 2, 4 };
        // More than half gone: the relay drops what it kept of them.
        QTest::newRow("most") << QList<int>{ 1, 2, 3, 4, 5 };
        QTest::newRow("all") << QList<int>{ 0, 1, 2, 3, 4, 5 };
    }

    void everyItemHearsAfterItemsLeave()
    {
        QFETCH(QList<int>, removed);

        CanvasFixture fixture;
        Canvas* canvas = fixture.canvas();
        IdeaMapStyle* style = fixture.layers()->documentSettings()->ideaMapStyle();
        QVERIFY(style);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 6; ++i) {
            IdeaNode* idea = fixture.addIdea(QStringLiteral("Idea %1").arg(i), Vec2D(200.0 * i, 50.0 * (i % 2)));
            QVERIFY(idea);
            if (i > 0)
                QVERIFY(fixture.link(ideas.last(), idea));
            ideas.append(idea);
        }
        QCOMPARE(canvas->ideaItemCount(), 6);
        checkEveryItemHears(canvas, style, 111);

        for (const int index : removed)
            canvas->deleteIdeaOnCurrentLayer(ideas.at(index));
        Orbel::Test::flushDeletes();
        QCOMPARE(canvas->ideaItemCount(), 6 - int(removed.size()));
        checkEveryItemHears(canvas, style, 222);

        // Items that join later hear as well, after those that stayed.
        IdeaNode* late = fixture.addIdea(QStringLiteral("Late"), Vec2D(0, 400));
        QVERIFY(late);
        IdeaNode* later = fixture.addIdea(QStringLiteral("Later"), Vec2D(300, 400));
        QVERIFY(later);
        QVERIFY(fixture.link(late, later));
        checkEveryItemHears(canvas, style, 333);
    }
};

ORBEL_TEST_MAIN(TestCanvasStyleRelay)
#include "tst_canvasstylerelay.moc"
