// Attaching a map leaves the items where their making put them: an item that
// already stands at its idea's place announces no move. What a full sync of
// every item would change afterwards is nothing, and an item off its place,
// moving or heard by a receiver of its moves syncs as before.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasLinkTitle;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Bit for bit: Qt's own comparisons of points and rectangles are fuzzy.
bool same(const QPointF& a, const QPointF& b)
{
    return a.x() == b.x() && a.y() == b.y();
}

bool same(const QRectF& a, const QRectF& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

bool same(const QPolygonF& a, const QPolygonF& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!same(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

// What the items of a canvas show of their places, in item order.
struct Places
{
    struct Idea
    {
        QPointF pos;
        double z = 0;
        double zoom = 0;
        double scale = 0;
        QRectF button;
        QRectF bounds;
        bool moving = false;
    };
    struct Link
    {
        QPolygonF centre;
        QPolygonF outline;
        QPolygonF fromClip;
        QPolygonF toClip;
        QRectF bounds;
        double z = 0;
    };
    std::vector<Idea> ideas;
    std::vector<Link> links;
};

Places placesOf(const Canvas* canvas)
{
    Places places;
    for (const CanvasIdeaNode* item : canvas->ideaItems()) {
        places.ideas.push_back({ item->pos(), item->zValue(), item->zoom(), item->effectiveScale(),
                                 item->expandButtonRect(), item->boundingRect(), item->isMoveAnimationRunning() });
    }
    for (const CanvasLinkNode* item : canvas->linkItems()) {
        places.links.push_back({ item->centreLine(), item->outline(), item->fromEndClip(), item->toEndClip(),
                                 item->boundingRect(), item->zValue() });
    }
    return places;
}

void compare(const Places& now, const Places& then)
{
    QCOMPARE(now.ideas.size(), then.ideas.size());
    QCOMPARE(now.links.size(), then.links.size());
    for (size_t i = 0; i < now.ideas.size(); ++i) {
        const Places::Idea& a = now.ideas[i];
        const Places::Idea& b = then.ideas[i];
        QVERIFY2(same(a.pos, b.pos) && a.z == b.z && a.zoom == b.zoom && a.scale == b.scale
                     && same(a.button, b.button) && same(a.bounds, b.bounds) && a.moving == b.moving,
                 qPrintable(QStringLiteral("idea item %1").arg(i)));
    }
    for (size_t i = 0; i < now.links.size(); ++i) {
        const Places::Link& a = now.links[i];
        const Places::Link& b = then.links[i];
        QVERIFY2(same(a.centre, b.centre) && same(a.outline, b.outline) && same(a.fromClip, b.fromClip)
                     && same(a.toClip, b.toClip) && same(a.bounds, b.bounds) && a.z == b.z,
                 qPrintable(QStringLiteral("link item %1").arg(i)));
    }
}

// The link titles a canvas shows, in link order.
struct TitlePlace
{
    QPointF pos;
    double z = 0;
    QFont font;
};

std::vector<TitlePlace> titlePlacesOf(const Canvas* canvas)
{
    std::vector<TitlePlace> titles;
    for (const CanvasLinkNode* item : canvas->linkItems()) {
        if (const CanvasLinkTitle* title = item->titleItem())
            titles.push_back({ title->pos(), title->zValue(), title->font() });
    }
    return titles;
}

// Every notice the holder hears, with whether it keeps the places.
class NoticeLog : public Orbel::MMView::CanvasState
{
public:
    explicit NoticeLog(Canvas* canvas)
        : CanvasState(canvas)
    {
    }
    void canvasStateChanged(int changes) override
    {
        notices.emplace_back(changes, root() && root()->noticeKeepsPlaces());
    }
    void canvasModeChanged() override {}
    void displayOptionsChanged(int) override {}
    std::vector<std::pair<int, bool>> notices;
};

// A small tree with a cross link, made before the canvas attaches.
QList<IdeaNode*> buildMap(CanvasFixture& fixture)
{
    QList<IdeaNode*> ideas;
    ideas << fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
    ideas << fixture.addIdea(QStringLiteral("North"), Vec2D(10, -240));
    ideas << fixture.addIdea(QStringLiteral("East of the centre"), Vec2D(310.5, 20.25));
    ideas << fixture.addIdea(QStringLiteral("South"), Vec2D(-30, 260));
    ideas << fixture.addIdea(QString(), Vec2D(-420, -80));
    fixture.link(ideas[0], ideas[1]);
    fixture.link(ideas[0], ideas[2]);
    fixture.link(ideas[0], ideas[3]);
    fixture.link(ideas[3], ideas[4]);
    fixture.link(ideas[1], ideas[2]);
    return ideas;
}

// Takes the item of idea off what its idea gives it: 1 by a hair, 2 far,
// 3 stacked otherwise, 5 selected and stacked otherwise; others leave it.
void unsettle(CanvasIdeaNode* item, IdeaNode* idea, int change)
{
    switch (change) {
    case 1:
        item->setPos(item->pos() + QPointF(0.03, 0.0));
        break;
    case 2:
        item->setPos(item->pos() + QPointF(80.0, -40.0));
        break;
    case 3:
        item->setZValue(item->zValue() - 1.0);
        break;
    case 5:
        idea->setSelected(true, false);
        item->setZValue(item->zValue() + 2.0);
        break;
    default:
        break;
    }
}

} // namespace

class TestAttachInPlace : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    // After an attach, syncing every item as a change of the document does
    // moves, turns, stacks and rebuilds nothing.
    void attachLeavesNothingForAFullSync_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("selectOne");
        QTest::newRow("flat") << 0.0 << 0.0 << false;
        QTest::newRow("flat, one selected") << 0.0 << 0.0 << true;
        QTest::newRow("turned") << 0.0 << 3000.0 << false;
        QTest::newRow("tilted and turned") << 4000.0 << 1500.0 << true;
    }
    void attachLeavesNothingForAFullSync()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        QFETCH(bool, selectOne);
        // The canvas's connections to its items are made by method indices.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("member pointers")));
        CanvasFixture fixture(false);
        const QList<IdeaNode*> ideas = buildMap(fixture);
        if (selectOne)
            ideas[2]->setSelected(true, false);
        fixture.canvas()->setTiltAndRotation(tilt, rotation);
        fixture.attach();
        Canvas* canvas = fixture.canvas();
        QCOMPARE(canvas->ideaItemCount(), int(ideas.size()));
        QCOMPARE(int(canvas->linkItems().size()), 5);
        const Places attached = placesOf(canvas);
        std::vector<int> builds;
        for (const CanvasLinkNode* item : canvas->linkItems())
            builds.push_back(item->geometryBuildCount());

        canvas->refreshAllItems();
        compare(placesOf(canvas), attached);
        for (int i = 0; i < canvas->linkItems().size(); ++i)
            QCOMPARE(canvas->linkItems().at(i)->geometryBuildCount(), builds[size_t(i)]);
    }

    // Item by item: the quiet sync ends as the full one, announcing a move
    // wherever one may be heard or made.
    void syncInPlaceEndsAsTheSync_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("in place") << 0 << true;
        QTest::newRow("off by a hair") << 1 << false;
        QTest::newRow("off far") << 2 << false;
        QTest::newRow("stacked otherwise") << 3 << false;
        QTest::newRow("moves heard") << 4 << false;
        QTest::newRow("selected, stacked otherwise") << 5 << true;
    }
    void syncInPlaceEndsAsTheSync()
    {
        QFETCH(int, change);
        QFETCH(bool, quiet);
        Places ends[2];
        int heard[2] = { 0, 0 };
        for (int run = 0; run < 2; ++run) {
            CanvasFixture fixture(false);
            const QList<IdeaNode*> ideas = buildMap(fixture);
            fixture.attach();
            CanvasIdeaNode* item = fixture.itemOf(ideas[2]);
            QVERIFY(item);
            unsettle(item, ideas[2], change);
            std::unique_ptr<QSignalSpy> moves;
            if (change == 4)
                moves = std::make_unique<QSignalSpy>(item, &CanvasIdeaNode::movedTo);
            if (run == 0)
                QCOMPARE(item->syncPositionFromDocumentInPlace(), quiet);
            else
                item->syncPositionFromDocument();
            heard[run] = moves ? int(moves->count()) : 0;
            ends[run] = placesOf(fixture.canvas());
        }
        compare(ends[0], ends[1]);
        QCOMPARE(heard[0], heard[1]);
    }

    // A refresh of every item ends as syncing each in full and rebuilding
    // every link, with the same moves announced, whatever stands off its
    // place.
    void refreshEndsAsTheFullSync_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<double>("rotation");
        QTest::newRow("in place") << 0 << 0.0;
        QTest::newRow("in place, turned") << 0 << 3000.0;
        QTest::newRow("off by a hair") << 1 << 0.0;
        QTest::newRow("off far, turned") << 2 << 1500.0;
        QTest::newRow("stacked otherwise") << 3 << 0.0;
        QTest::newRow("moves heard") << 4 << 0.0;
    }
    void refreshEndsAsTheFullSync()
    {
        QFETCH(int, change);
        QFETCH(double, rotation);
        Places ends[2];
        int heard[2] = { 0, 0 };
        for (int run = 0; run < 2; ++run) {
            CanvasFixture fixture(false);
            const QList<IdeaNode*> ideas = buildMap(fixture);
            fixture.canvas()->setTiltAndRotation(0.0, rotation);
            fixture.attach();
            Canvas* canvas = fixture.canvas();
            CanvasIdeaNode* item = fixture.itemOf(ideas[2]);
            QVERIFY(item);
            unsettle(item, ideas[2], change);
            std::vector<std::unique_ptr<QSignalSpy>> moves;
            if (change == 4) {
                for (const CanvasIdeaNode* each : canvas->ideaItems())
                    moves.push_back(std::make_unique<QSignalSpy>(each, &CanvasIdeaNode::movedTo));
            }
            if (run == 0) {
                QCOMPARE(canvas->refreshAllItems(), change == 0);
            } else {
                for (CanvasIdeaNode* each : canvas->ideaItems())
                    each->syncPositionFromDocument();
                canvas->refreshLinkItems();
            }
            for (const auto& spy : moves)
                heard[run] += int(spy->count());
            ends[run] = placesOf(canvas);
        }
        compare(ends[0], ends[1]);
        QCOMPARE(heard[0], heard[1]);
    }

    // The attach ends by telling the holders its rotation centre. When the
    // items stand where they belong and the centre stays, the items pass
    // that notice by; a full notice of the same centre afterwards changes
    // nothing of what they show. A link title, which takes its stacking from
    // such a notice, makes the attach's notice a full one.
    void attachCentreNoticeLeavesNothingForAFullOne_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<bool>("selectOne");
        QTest::addColumn<int>("centreIdea");
        QTest::addColumn<bool>("linkTitle");
        QTest::addColumn<bool>("passedBy");
        // Without an idea at the centre, the attach takes a centre from the
        // measured map: a new one, told in full.
        QTest::newRow("flat") << 0.0 << 0.0 << false << -1 << false << false;
        QTest::newRow("flat, centre idea") << 0.0 << 0.0 << false << 2 << false << true;
        QTest::newRow("flat, one selected, centre idea") << 0.0 << 0.0 << true << 0 << false << true;
        QTest::newRow("flat, centre idea, a link title") << 0.0 << 0.0 << false << 2 << true << false;
        // A turned map gives the idea's place back with other last bits: the
        // centre moves by them, told in full.
        QTest::newRow("turned, centre idea") << 0.0 << 3000.0 << false << 2 << false << false;
        QTest::newRow("tilted and turned, centre idea") << 4000.0 << 1500.0 << true << 3 << false << false;
        QTest::newRow("tilted, centre idea, a link title") << 3000.0 << 0.0 << false << 2 << true << false;
    }
    void attachCentreNoticeLeavesNothingForAFullOne()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        QFETCH(bool, selectOne);
        QFETCH(int, centreIdea);
        QFETCH(bool, linkTitle);
        QFETCH(bool, passedBy);
        CanvasFixture fixture(false);
        const QList<IdeaNode*> ideas = buildMap(fixture);
        if (selectOne)
            ideas[2]->setSelected(true, false);
        if (centreIdea >= 0)
            fixture.canvasNode()->setRotationCenterIdeaId(0, ideas[centreIdea]->id());
        LinkNode* titled = nullptr;
        if (linkTitle) {
            titled = ideas[1]->upLink(0);
            QVERIFY(titled);
            titled->setTitle(QStringLiteral("A road"));
        }
        Canvas* canvas = fixture.canvas();
        canvas->setTiltAndRotation(tilt, rotation);
        // A holder that hears every notice, as the view does.
        NoticeLog log(canvas);
        fixture.attach();
        const int wholeView = Canvas::AnglesChanged | Canvas::CentreChanged;
        QVERIFY(!log.notices.empty());
        QCOMPARE(log.notices.back().first, wholeView);
        QCOMPARE(log.notices.back().second, passedBy);
        if (titled)
            QVERIFY(fixture.itemOf(titled)->titleItem());
        const Places attached = placesOf(canvas);
        const std::vector<TitlePlace> titles = titlePlacesOf(canvas);

        // The notice as every holder hears it, of the same centre.
        canvas->notifyCanvasStateChanged(wholeView);
        QCOMPARE(log.notices.back().first, wholeView);
        QVERIFY(!log.notices.back().second);
        compare(placesOf(canvas), attached);
        const std::vector<TitlePlace> after = titlePlacesOf(canvas);
        QCOMPARE(after.size(), titles.size());
        for (size_t i = 0; i < after.size(); ++i) {
            QVERIFY(same(after[i].pos, titles[i].pos));
            QCOMPARE(after[i].z, titles[i].z);
            QCOMPARE(after[i].font, titles[i].font);
        }
    }
};

ORBEL_TEST_MAIN(TestAttachInPlace)

#include "tst_attachinplace.moc"
