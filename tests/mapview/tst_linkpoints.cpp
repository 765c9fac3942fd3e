// Bending a selected link by the handles of its control points: the middle
// points follow the pointer, the ends stay on their ideas, and a drag is
// one undo step.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvashover.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinkpoint.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/generatedmap.h"
#include "tests/support/processortimer.h"

#include <QGraphicsScene>
#include <QLineF>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QUuid>

#include <utility>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::MMView::CanvasLinkNode;
using Orbel::MMView::CanvasLinkPoint;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

CanvasLinkNode* linkItemOf(const InputFixture& f, const LinkNode* link)
{
    for (CanvasLinkNode* item : f.canvas()->linkItems()) {
        if (item->node() == link)
            return item;
    }
    return nullptr;
}

QPointF controlPoint(const CanvasLinkNode* item, int i)
{
    const Vec2D p = item->controlPoints().at(i);
    return { p.x, p.y };
}

// What Qt lists of the connections made to the object, newest first, as
// "<-- Class::name slot" lines.
QStringList sendersListed(const QObject* object)
{
    static QStringList* lines = nullptr;
    QStringList heard;
    lines = &heard;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { lines->append(text.trimmed()); });
    object->dumpObjectInfo();
    qInstallMessageHandler(before);
    lines = nullptr;
    QStringList senders;
    for (const QString& line : std::as_const(heard)) {
        if (line.startsWith(QLatin1String("<--")))
            senders.append(line);
    }
    return senders;
}

} // namespace

class TestLinkPoints : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    LinkNode* m_link = nullptr;
    IdeaNode* m_root = nullptr;

    // A tree link under a top-down layout: a curve of four control points.
    CanvasLinkNode* curvedLink()
    {
        InputFixture& f = *m_fixture;
        m_root = f.addIdea(QStringLiteral("root"), Vec2D(0, 0));
        IdeaNode* child = f.addIdea(QStringLiteral("child"), Vec2D(150, 200));
        m_link = f.link(m_root, child);
        m_root->setSubtreeLayout(0, Enums::TopDown, false);
        f.centreOn(QPointF(75, 100));
        return linkItemOf(f, m_link);
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // The handles show only on a selected link whose points may be edited;
    // a link never selected has none.
    void visibility_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("shown");
        QTest::newRow("selected") << true << int(Enums::TopDown) << true;
        QTest::newRow("not selected") << false << int(Enums::TopDown) << false;
        QTest::newRow("child of a list") << true << int(Enums::SimpleListLeft) << false;
        QTest::newRow("child of a circular chain") << true << int(Enums::CircularChainClockwise) << false;
    }
    void visibility()
    {
        QFETCH(bool, select);
        QFETCH(int, layout);
        QFETCH(bool, shown);
        CanvasLinkNode* item = curvedLink();
        QVERIFY(item->linkPoints().isEmpty());
        m_root->setSubtreeLayout(0, layout, false);
        m_link->setSelected(select, false);
        bool anyShown = false;
        for (CanvasLinkPoint* point : item->linkPoints())
            anyShown = anyShown || point->isVisible();
        QCOMPARE(anyShown, shown);
        if (shown) {
            QCOMPARE(item->linkPoints().size(), item->controlPoints().count());
            for (int i = 0; i < item->controlPoints().count(); ++i)
                QCOMPARE(item->linkPoints().at(i)->scenePos(), controlPoint(item, i));
        }
    }

    // A middle handle dragged bends the link where it is dropped; the link
    // keeps its own shape in the link's frame; the hand closes while it is
    // dragged; one undo gives back the points and the default shape.
    void dragMiddlePoint()
    {
        InputFixture& f = *m_fixture;
        CanvasLinkNode* item = curvedLink();
        m_link->setSelected(true, false);
        QCOMPARE(item->controlPoints().count(), 4);
        f.clearHistory();
        const Orbel::UIUtil::Vec2DList pointsBefore = m_link->points();
        QVERIFY(m_link->useDefaultShape());
        CanvasLinkPoint* handle = item->linkPoints().at(1);
        QCOMPARE(*Orbel::MMView::CanvasHover::cursorOf(handle, handle->scenePos()), Qt::OpenHandCursor);

        const QPoint from = f.viewPoint(handle->scenePos());
        const QPoint to = from + QPoint(-60, 25);
        QVERIFY(handle->isVisible());
        f.press(from);
        for (int i = 1; i <= 10; ++i)
            f.move(from + (to - from) * i / 10);
        QCOMPARE(*Orbel::MMView::CanvasHover::cursorOf(handle, handle->scenePos()), Qt::ClosedHandCursor);
        f.release(to);

        const QPointF dropped = f.view()->mapToScene(to);
        QVERIFY(QLineF(controlPoint(item, 1), dropped).length() < 2.0);
        QVERIFY(!m_link->useDefaultShape());
        const Orbel::UIUtil::Vec2DList stored = m_link->points();
        QCOMPARE(stored.count(), 4);
        QCOMPARE(stored.at(0).x, 0.0);
        QCOMPARE(stored.at(0).y, 0.0);
        QCOMPARE(stored.at(3).x, 0.0);
        QCOMPARE(stored.at(3).y, 1.0);
        QCOMPARE(f.stack()->count(), 1);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("change points"));

        f.stack()->undo();
        QVERIFY(m_link->useDefaultShape());
        QCOMPARE(m_link->points(), pointsBefore);
    }

    // The ends belong to the ideas: their handles go back where they were
    // moved from.
    void endPointsStay_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("first point") << 0;
        QTest::newRow("last point") << 3;
    }
    void endPointsStay()
    {
        QFETCH(int, index);
        CanvasLinkNode* item = curvedLink();
        m_link->setSelected(true, false);
        const QPointF end = controlPoint(item, index);
        CanvasLinkPoint* handle = item->linkPoints().at(index);
        // Beneath its idea, the handle is moved as a drag would move it.
        handle->setPos(handle->pos() + QPointF(30, -30));
        QCOMPARE(handle->scenePos(), end);
        QCOMPARE(controlPoint(item, index), end);
    }

    // A selected link hears its handles through connections of their own:
    // the connection from its node stays the first Qt finds among those
    // made to the link, where it looks up the sender of every signal the
    // node sends.
    void handlesStandBehindTheNode()
    {
        CanvasLinkNode* item = curvedLink();
        m_link->setSelected(true, false);
        QCOMPARE(item->linkPoints().size(), 4);
        const QStringList senders = sendersListed(item);
        QVERIFY2(!senders.isEmpty() && senders.first().contains(QLatin1String("LinkNode")),
                 qPrintable(senders.join(QLatin1String("; "))));
    }

    // Bent anew, a link makes new handles; those it lets go wait out of the
    // scene for their deletion, and a link gone before them is not reached
    // through them.
    void droppedHandleOutlivesItsLink()
    {
        CanvasLinkNode* item = curvedLink();
        m_link->setSelected(true, false);
        QCOMPARE(item->linkPoints().size(), 4);
        const QPointer<CanvasLinkPoint> dropped = item->linkPoints().at(1);
        Orbel::UIUtil::Vec2DList bends;
        for (int i = 0; i < 6; ++i)
            bends.append(Vec2D(i == 0 || i == 5 ? 0.0 : (i % 2 ? 0.2 : -0.2), double(i) / 5));
        m_link->setUseDefaultShape(false);
        m_link->setPoints(bends);
        QCOMPARE(item->linkPoints().size(), 6);
        QVERIFY(dropped);
        QVERIFY(!dropped->scene());
        const QPointer<CanvasLinkNode> link = item;
        item->removeFromCanvas();
        delete item;
        QVERIFY(!link);
        QVERIFY(dropped);
        dropped->setPos(dropped->pos() + QPointF(10, 10));
        QCOMPARE(m_link->points(), bends);
    }

    // A locked link takes no drag: nothing is stored and the handle goes
    // back at the release.
    // Handles made anew on some selected links (new bend points, as undo
    // and redo give them) take as long whatever the number of other handles
    // shown: taking one handle out must not walk every other handle.
    void handlesRemadeAmongManyKeepTheirCost()
    {
        constexpr int remade = 50;
        // A zigzag of count points in the link's frame, from end to end.
        const auto bends = [](int count) {
            Orbel::UIUtil::Vec2DList points;
            for (int i = 0; i < count; ++i)
                points.append(Vec2D(i == 0 || i == count - 1 ? 0.0 : (i % 2 ? 0.2 : -0.2), double(i) / (count - 1)));
            return points;
        };
        const auto remake = [&bends](int ideas) -> qint64 {
            Orbel::Test::GeneratedMap map(QStringLiteral("wide"), ideas, Orbel::Test::GeneratedMap::Content::TitlesOnly);
            auto* canvas = new Orbel::MMView::Canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
            auto view = std::make_unique<Orbel::MMView::CanvasView>(canvas, nullptr);
            canvas->setDocumentNode(map.document()->documentNode());
            // Every link bent at 40 points and selected: 40 handles each.
            QList<LinkNode*> links;
            for (IdeaNode* idea : map.ideas()) {
                if (LinkNode* up = idea->upLink(0)) {
                    up->setUseDefaultShape(false);
                    up->setPoints(bends(40));
                    up->setSelected(true, false);
                    links.append(up);
                }
            }
            const auto handlesOf = [canvas](const LinkNode* link) {
                for (CanvasLinkNode* item : canvas->linkItems()) {
                    if (item->node() == link)
                        return item->linkPoints().size();
                }
                return qsizetype(-1);
            };
            const qsizetype before = handlesOf(links.first());
            Orbel::Test::ProcessorTimer timer;
            timer.start();
            for (qsizetype i = 0; i < remade && i < links.size(); ++i)
                links.at(i)->setPoints(bends(41));
            const qint64 spent = timer.elapsed();
            const qsizetype after = handlesOf(links.first());
            view.reset();
            delete canvas;
            // The handles really were made anew, one per new control point.
            return before > 0 && after > 0 && after != before ? spent : -1;
        };
        const qint64 few = remake(remade + 11);
        const qint64 many = remake(20 * remade + 1);
        QVERIFY2(few >= 0 && many >= 0, "the handles were not made anew");
        // Twenty times the handles around the same links remade: the scene's
        // own bookkeeping grows with them (about four times as long); each
        // handle taken out walking all the others makes it about twelve.
        QVERIFY2(many <= 8 * std::max<qint64>(few, 20),
                 qPrintable(QStringLiteral("among %1 links %2 ms, among %3 links %4 ms")
                                .arg(remade + 10).arg(few).arg(20 * remade).arg(many)));
    }

    void lockedLinkStays()
    {
        InputFixture& f = *m_fixture;
        CanvasLinkNode* item = curvedLink();
        m_link->setSelected(true, false);
        m_link->setLocked(true);
        f.clearHistory();
        const Orbel::UIUtil::Vec2DList before = item->controlPoints();
        CanvasLinkPoint* handle = item->linkPoints().at(2);
        const QPointF place = handle->scenePos();
        const QPoint from = f.viewPoint(place);
        f.drag(from, from + QPoint(30, -30), 5);
        QCOMPARE(item->controlPoints(), before);
        QCOMPARE(handle->scenePos(), place);
        QCOMPARE(f.stack()->count(), 0);
        QVERIFY(m_link->useDefaultShape());
    }
};

QTEST_MAIN(TestLinkPoints)
#include "tst_linkpoints.moc"
