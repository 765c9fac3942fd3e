// A map command holds the rebuilding of its links until it ends: each link
// whose ends moved or resized is built once, and comes out as the same
// changes made one at a time outside any command leave it. An AI answer is
// one repaint of the scene. However a link is rebuilt, the scene finds it by
// the bounds of what it draws now.
#include "app/ai/airequest.h"
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/ai/aianswers.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/ideamovedriver.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/fakeaiservice.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::AI::AIRequest;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::IdeaMoveDriver;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::FakeAIService;
using Orbel::Test::MapWindowFixture;
namespace Enums = Orbel::Global::Enums;

namespace {

enum Command { FontSize, Fill, SubtreeLayout, LinkType, LinkTypeEvery, FocusedAnswer };

// A map with a tree of every kind of link route: a central idea with a
// star of three children, one holding a list, one a circular chain, one a
// top-down tree, and a reference link across.
struct Map
{
    DocumentObj* document = nullptr;
    Orbel::DocWindowMan::DocWindow* window = nullptr;
    MindmapViewImpl* view = nullptr;
    LayeredNode* layers = nullptr;
    IdeaNode* centre = nullptr;
    IdeaNode* list = nullptr;
    IdeaNode* circle = nullptr;
    IdeaNode* tree = nullptr;

    Map()
    {
        document = MapWindowFixture::newDocument();
        layers = document->documentNode();
        centre = MapWindowFixture::addIdea(document, QStringLiteral("Centre of the map"), 0, 0);
        list = child(centre, QStringLiteral("List"), 400, -300);
        circle = child(centre, QStringLiteral("A circle of ideas"), 400, 300);
        tree = child(centre, QStringLiteral("Tree"), -400, 0);
        QList<IdeaNode*> leaves;
        for (int i = 0; i < 4; ++i) {
            leaves << child(list, QStringLiteral("Item %1").arg(i), 700, -450 + 100 * i);
            leaves << child(circle, QStringLiteral("Round %1 with more words").arg(i), 700, 200 + 100 * i);
            leaves << child(tree, QStringLiteral("Leaf %1").arg(i), -700 + 120 * i, 200);
        }
        addLinkBetween(layers, 0, leaves.first()->id(), leaves.last()->id(), Orbel::UIUtil::Vec2DList(),
                       leaves.first()->id())
            ->setReference(true);
        list->changeSubtreeLayout(0, Enums::SimpleListRight, true);
        circle->changeSubtreeLayout(0, Enums::CircularChainClockwise, true);
        tree->changeSubtreeLayout(0, Enums::TopDown, true);
        window = MapWindowFixture::openWindow(document);
        view = MapWindowFixture::mapViewOf(window);
        settle();
        document->clearUndoStack();
    }

    IdeaNode* child(IdeaNode* parent, const QString& title, double x, double y) const
    {
        IdeaNode* idea = MapWindowFixture::addIdea(document, title, x, y);
        addLinkBetween(layers, 0, parent->id(), idea->id(), Orbel::UIUtil::Vec2DList(), parent->id());
        return idea;
    }

    QList<IdeaNode*> ideas() const { return centre->subtreeIdeas(0, true) << centre; }

    // Every link of the map once: tree links, list and chain routes and the
    // reference.
    QList<DrawableNode*> links() const
    {
        QList<DrawableNode*> all;
        for (IdeaNode* idea : ideas()) {
            for (LinkNode* link : idea->links(0)) {
                if (!all.contains(link))
                    all << link;
            }
        }
        return all;
    }

    void select(const QList<DrawableNode*>& nodes) const
    {
        layers->clearSelection();
        for (DrawableNode* node : nodes)
            node->setSelected(true, false);
    }

    // The moves a layout or arrangement starts have ended.
    static void settle()
    {
        QTRY_COMPARE_WITH_TIMEOUT(IdeaMoveDriver::instance()->moveCount(), 0, 10000);
        QCoreApplication::processEvents();
    }

    QList<CanvasLinkNode*> linkItems() const { return view->canvas()->linkItems(); }

    int geometryBuilds() const
    {
        int builds = 0;
        for (const CanvasLinkNode* item : linkItems())
            builds += item->geometryBuildCount();
        return builds;
    }

    // Every link item's path and every idea item's place and bounds, in
    // the order they were made.
    QList<QPolygonF> geometry() const
    {
        QList<QPolygonF> shapes;
        for (const CanvasLinkNode* item : linkItems()) {
            shapes << QPolygonF{ item->fromEnd(), item->toEnd(), item->fromCentre(), item->toCentre() };
            shapes << item->centreLine() << item->outline() << QPolygonF(item->boundingRect());
            QPolygonF controls;
            for (const Orbel::UIUtil::Vec2D& point : item->controlPoints())
                controls << QPointF(point.x, point.y);
            shapes << controls;
        }
        for (const CanvasIdeaNode* item : view->canvas()->ideaItems())
            shapes << QPolygonF(QRectF(item->pos(), item->boundingRect().size()));
        return shapes;
    }
};

QByteArray brainstormReply()
{
    QJsonArray items;
    for (int i = 0; i < 5; ++i)
        items.append(QJsonObject{ { "title", QStringLiteral("New %1").arg(i) },
                                  { "description", QStringLiteral("<p>Why %1</p>").arg(i) },
                                  { "connection", QStringLiteral("leads to") } });
    return QJsonDocument(QJsonObject{ { "items", items } }).toJson(QJsonDocument::Compact);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

bool samePolygons(const QList<QPolygonF>& a, const QList<QPolygonF>& b, QString& where)
{
    if (a.size() != b.size()) {
        where = QStringLiteral("%1 shapes against %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        bool same = a.at(i).size() == b.at(i).size();
        for (qsizetype p = 0; same && p < a.at(i).size(); ++p)
            same = std::hypot(a.at(i).at(p).x() - b.at(i).at(p).x(), a.at(i).at(p).y() - b.at(i).at(p).y()) < 1e-6;
        if (!same) {
            where = QStringLiteral("shape %1 differs").arg(i);
            return false;
        }
    }
    return true;
}

// Where the scene's index and the links disagree: each link's bounds must
// hold what it draws, and a search of the scene cell by cell over the map
// must find a shown link in exactly the cells its bounds meet. Empty when
// they agree.
QString indexMismatch(const Map& map)
{
    QGraphicsScene* scene = map.view->canvas();
    QRectF area;
    for (const CanvasLinkNode* link : map.linkItems()) {
        const QRectF drawn = link->centreLine().boundingRect() | link->outline().boundingRect();
        if (!link->boundingRect().contains(drawn))
            return QStringLiteral("a link draws outside its bounds");
        area |= link->sceneBoundingRect();
    }
    constexpr int cells = 24;
    const double w = area.width() / cells;
    const double h = area.height() / cells;
    for (int i = 0; i < cells; ++i) {
        for (int j = 0; j < cells; ++j) {
            const QRectF cell(area.left() + i * w, area.top() + j * h, w, h);
            const QList<QGraphicsItem*> found = scene->items(cell, Qt::IntersectsItemBoundingRect);
            for (CanvasLinkNode* link : map.linkItems()) {
                if (!link->isVisible())
                    continue;
                if (link->sceneBoundingRect().intersects(cell) != found.contains(link))
                    return QStringLiteral("cell (%1, %2) %3 a link")
                        .arg(i)
                        .arg(j)
                        .arg(found.contains(link) ? QStringLiteral("finds") : QStringLiteral("misses"));
            }
        }
    }
    return QString();
}

} // namespace

class TestHeldLinkGeometry : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_fixture = std::make_unique<MapWindowFixture>();
        m_ai = std::make_unique<FakeAIService>();
    }
    void cleanup()
    {
        m_ai.reset();
        m_fixture.reset();
    }

    void commandEqualsChangesOneByOne_data();
    void commandEqualsChangesOneByOne();
    void oneRepaintPerAnswer();
    void sceneFindsLinksWhereTheyAre_data();
    void sceneFindsLinksWhereTheyAre();

private:
    std::unique_ptr<MapWindowFixture> m_fixture;
    std::unique_ptr<FakeAIService> m_ai;
};

void TestHeldLinkGeometry::commandEqualsChangesOneByOne_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("font size") << int(FontSize);
    QTest::newRow("fill colour") << int(Fill);
    QTest::newRow("subtree layout") << int(SubtreeLayout);
    QTest::newRow("link type") << int(LinkType);
    // Straight links draw alike in both types, routes of three points or
    // more do not.
    QTest::newRow("link type, every link") << int(LinkTypeEvery);
    QTest::newRow("AI answer") << int(FocusedAnswer);
}

// The same map twice: the command through the view on one, its changes
// made one at a time on the other's model, where every link follows each
// change at once.
void TestHeldLinkGeometry::commandEqualsChangesOneByOne()
{
    QFETCH(int, command);
    Map batched;
    Map single;
    QList<DrawableNode*> chosen;
    QList<DrawableNode*> twins;
    if (command == LinkType) {
        for (LinkNode* link : batched.centre->links(0))
            chosen << link;
        for (LinkNode* link : single.centre->links(0))
            twins << link;
    } else if (command == LinkTypeEvery) {
        chosen = batched.links();
        twins = single.links();
    } else if (command == SubtreeLayout || command == FocusedAnswer) {
        chosen << batched.centre;
        twins << single.centre;
    } else {
        for (IdeaNode* idea : batched.ideas())
            chosen << idea;
        for (IdeaNode* idea : single.ideas())
            twins << idea;
    }
    batched.select(chosen);
    single.select(twins);
    // New ideas of an answer stand at the view's centre, which moves while
    // the view scrolls the selection into view.
    QCoreApplication::processEvents();
    QTRY_VERIFY(!MapWindowFixture::isScrolling(batched.view));
    QTRY_VERIFY(!MapWindowFixture::isScrolling(single.view));
    const int buildsBefore = batched.geometryBuilds();
    const int singleBuildsBefore = single.geometryBuilds();

    const QColor colour(30, 140, 200);
    switch (command) {
    case FontSize:
        batched.view->setTextPointSize(22);
        break;
    case Fill:
        batched.view->setFillColor(colour);
        break;
    case SubtreeLayout:
        batched.view->setSubtreeLayout(Enums::LeftToRight);
        break;
    case LinkType:
    case LinkTypeEvery:
        batched.view->setLinkLineStyle(Enums::LineSpline);
        break;
    default: {
        batched.view->aiFocusedBrainstorm(true);
        QCOMPARE(m_ai->count(), 1);
        QPointer<AIRequest> request = m_ai->sent(0).request;
        m_ai->answer(0, brainstormReply());
        QTRY_VERIFY(!request);
        break;
    }
    }
    const int batchedBuilds = batched.geometryBuilds() - buildsBefore;

    {
        const auto step = single.layers->startOperation(QStringLiteral("one by one"));
        if (command == FocusedAnswer) {
            const QJsonArray items = QJsonDocument::fromJson(brainstormReply()).object().value("items").toArray();
            for (const QJsonValue& value : items) {
                const QJsonObject item = value.toObject();
                const QPointF at = single.view->viewCentreScenePoint();
                IdeaNode* idea = createTextIdeaAt(single.layers, 0, Orbel::UIUtil::Vec2D(at.x(), at.y()));
                idea->setCentral(0, true);
                idea->setState(Node::Active);
                idea->setTitle(item.value("title").toString());
                idea->setText(Orbel::MMView::AIAnswers::safeHtml(item.value("description").toString()));
                addLinkBetween(single.layers, 0, single.centre->id(), idea->id(), Orbel::UIUtil::Vec2DList(),
                               single.centre->id())
                    ->setTitle(item.value("connection").toString());
            }
            single.centre->autoArrangeQuietly(0, true, 0.0, false);
        }
        for (DrawableNode* node : std::as_const(twins)) {
            auto* idea = qobject_cast<IdeaNode*>(node);
            switch (command) {
            case FontSize: {
                if (idea->fitTitle() == Enums::AdjustFont)
                    idea->setFitTitle(Enums::DontFit);
                QFont font = idea->font();
                font.setPointSize(22);
                idea->setFont(font);
                break;
            }
            case Fill:
                idea->setUseAutomaticFillColor(false);
                idea->setFillColor(colour);
                break;
            case SubtreeLayout:
                idea->changeSubtreeLayout(0, Enums::LeftToRight, true);
                break;
            case LinkType:
            case LinkTypeEvery:
                qobject_cast<LinkNode*>(node)->setLineStyle(Enums::LineSpline);
                break;
            default:
                break;
            }
        }
        if (command == FontSize && single.view->canvas()->autoArrange())
            single.centre->autoArrangeQuietly(0, true, 0.0, false);
    }
    const int singleBuilds = single.geometryBuilds() - singleBuildsBefore;
    Map::settle();

    QString where;
    QVERIFY2(samePolygons(batched.geometry(), single.geometry(), where), qPrintable(where));
    // Held, a link is built at most as often as it is one change at a time.
    QVERIFY2(batchedBuilds <= singleBuilds, qPrintable(QStringLiteral("%1 builds against %2 one by one")
                                                           .arg(batchedBuilds)
                                                           .arg(singleBuilds)));
    if (command == FontSize)
        QVERIFY2(batchedBuilds <= batched.linkItems().size(), qPrintable(QString::number(batchedBuilds)));
    // Drawn alike or rebuilt, every item has taken its link's type.
    for (const CanvasLinkNode* item : batched.linkItems()) {
        if (item->linkNode())
            QCOMPARE(item->lineStyle(), item->linkNode()->lineStyle());
    }
}

// The answer alone, its map view shown by itself (a window's own layout
// repaints the view when the command refresh changes its ribbon).
void TestHeldLinkGeometry::oneRepaintPerAnswer()
{
    Orbel::Test::ViewFixture fixture;
    IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Orbel::UIUtil::Vec2D(0, 0));
    fixture.link(centre, fixture.addIdea(QStringLiteral("Child"), Orbel::UIUtil::Vec2D(200, 100)));
    fixture.select({ centre });
    fixture.view()->aiFreeBrainstorm();
    QCOMPARE(m_ai->count(), 1);
    QPointer<AIRequest> request = m_ai->sent(0).request;
    Map::settle();
    PaintCounter paints(fixture.viewport());
    request->deliverReply(brainstormReply());
    QTRY_COMPARE(paints.count, 1);
    // Nothing more comes once the answer's one repaint is out.
    Map::settle();
    QCoreApplication::processEvents();
    QCOMPARE(paints.count, 1);
    QCOMPARE(fixture.ideas().size(), 7);
}

void TestHeldLinkGeometry::sceneFindsLinksWhereTheyAre_data()
{
    QTest::addColumn<int>("change");
    // A new child refreshes its parent's links, which mostly keep their
    // bounds; the other changes move or widen links.
    QTest::newRow("a child added") << 0;
    QTest::newRow("an idea moved far") << 1;
    QTest::newRow("a move undone") << 2;
    QTest::newRow("link type") << 3;
    QTest::newRow("font size") << 4;
    QTest::newRow("line width") << 5;
}

void TestHeldLinkGeometry::sceneFindsLinksWhereTheyAre()
{
    QFETCH(int, change);
    Map map;
    QCOMPARE(indexMismatch(map), QString());
    switch (change) {
    case 0:
        map.child(map.centre, QStringLiteral("A new child"), -300, 500);
        map.child(map.tree, QStringLiteral("A new leaf"), -500, 400);
        break;
    case 1:
    case 2:
        map.tree->moveTo(0, Orbel::UIUtil::Vec2D(-1600, 900), true, false, false);
        if (change == 2) {
            Map::settle();
            QVERIFY(map.document->undoStack()->canUndo());
            map.document->undoStack()->undo();
        }
        break;
    case 3: {
        QList<DrawableNode*> links;
        for (LinkNode* link : map.centre->links(0))
            links << link;
        map.select(links);
        map.view->setLinkLineStyle(Enums::LineSpline);
        break;
    }
    case 4: {
        QList<DrawableNode*> ideas;
        for (IdeaNode* idea : map.ideas())
            ideas << idea;
        map.select(ideas);
        map.view->setTextPointSize(30);
        break;
    }
    default:
        for (LinkNode* link : map.centre->links(0))
            link->setLineWidth(40);
        break;
    }
    Map::settle();
    QCOMPARE(indexMismatch(map), QString());
}

ORBEL_TEST_MAIN(TestHeldLinkGeometry)
#include "tst_heldlinkgeometry.moc"
