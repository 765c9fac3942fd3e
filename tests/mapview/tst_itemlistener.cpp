// Canvas items hear the objects they follow through connections made to the
// item itself, and other items through the one connection each of those
// makes to itself: every other call into an item's meta-object (slots by
// name, properties) still reaches it, every link of an idea follows it, a
// link that takes other ends, or is taken away, hears its former ends no
// more, and each signal reaches the slots its sender is heard through; a
// node's selection changes reach each listener once, also when the listener
// hears them by the node's call rather than the signal.
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvasitemlistener.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QMetaMethod>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QTest>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasItem;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// A listener with three slots that writes down which slot heard what.
class NotingListener : public Orbel::MMView::CanvasItemListener
{
    Q_OBJECT

public:
    QStringList heard;

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

public slots:
    void first(const QString& name) { heard.append(QStringLiteral("first ") + name); }
    void second(const QString& name) { heard.append(QStringLiteral("second ") + name); }
    void third(const QString& name) { heard.append(QStringLiteral("third ") + name); }
};

// A listener that writes the selection changes of the nodes it hears into a
// log that others write into as well.
class SelectionNotingListener : public Orbel::MMView::CanvasItemListener
{
    Q_OBJECT

public:
    // Run once, by the next change noteSelection hears.
    std::function<void()> whenHeard;

    SelectionNotingListener(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    // The table that routes a node's isSelectedChanged() to noteSelection.
    static std::unique_ptr<Table> selectionTable() { return tableOf(selectionSignal(), { "noteSelection" }); }
    // Tables that route it to noteSelectionAgain, to both slots, or to
    // neither (another signal of the node only).
    static std::unique_ptr<Table> againTable() { return tableOf(selectionSignal(), { "noteSelectionAgain" }); }
    static std::unique_ptr<Table> bothTable()
    {
        return tableOf(selectionSignal(), { "noteSelection", "noteSelectionAgain" });
    }
    static std::unique_ptr<Table> otherSignalTable()
    {
        return tableOf(QMetaMethod::fromSignal(&Node::nodeChanged).methodIndex(), { "noteSelectionAgain" });
    }

public slots:
    void noteSelection(const QUuid& id, bool selected)
    {
        m_log->append(QStringLiteral("%1 %2 %3").arg(m_name, id.toString(), selected ? "on" : "off"));
        if (whenHeard)
            std::exchange(whenHeard, nullptr)();
    }
    void noteSelectionAgain(const QUuid& id, bool selected)
    {
        m_log->append(QStringLiteral("again %1 %2").arg(id.toString(), selected ? "on" : "off"));
    }

private:
    static int selectionSignal() { return QMetaMethod::fromSignal(&Node::isSelectedChanged).methodIndex(); }
    // The signal routed to the slots named (each taking a QUuid and a bool).
    static std::unique_ptr<Table> tableOf(int signal, std::initializer_list<const char*> slotNames)
    {
        auto table = std::make_unique<Table>();
        for (const char* slot : slotNames)
            table->add(signal, staticMetaObject.indexOfSlot((QByteArray(slot) + "(QUuid,bool)").constData()));
        table->finish();
        return table;
    }

    QString m_name;
    QStringList* m_log;
};

} // namespace

class TestItemListener : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void metaCallsReachTheItem_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("idea item") << false;
        QTest::newRow("link item") << true;
    }
    // Slots called by name and properties read and written through the
    // meta-object reach the item's classes as they always did.
    void metaCallsReachTheItem()
    {
        QFETCH(bool, link);
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* child = fixture.addIdea(QStringLiteral("Child"), Vec2D(250, 80));
        LinkNode* joined = fixture.link(centre, child);
        CanvasItem* item = link ? static_cast<CanvasItem*>(fixture.itemOf(joined))
                                : static_cast<CanvasItem*>(fixture.itemOf(child));
        QVERIFY(item);

        QVERIFY(item->setProperty("z", 42.5));
        QCOMPARE(item->zValue(), 42.5);
        item->setOpacity(0.25);
        QCOMPARE(item->property("opacity").toDouble(), 0.25);
        QVERIFY(QMetaObject::invokeMethod(item, "setModifiedAgeNoMins", Q_ARG(int, 77)));
        QCOMPARE(item->ageNoOfMins(), 77);
        if (!link) {
            auto* idea = static_cast<CanvasIdeaNode*>(item);
            QVERIFY(QMetaObject::invokeMethod(idea, "setSelectedItemLineWidth", Q_ARG(int, 7)));
            QCOMPARE(idea->selectedItemLineWidth(), 7);
        }
        // The item still hears its node.
        (link ? static_cast<DrawableNode*>(joined) : static_cast<DrawableNode*>(child))
            ->setTitle(QStringLiteral("Heard"));
        QCOMPARE(item->title(), QStringLiteral("Heard"));
    }

    // Each signal goes through the table of the object that sent it, with
    // one sender heard or several, also after senders were forgotten and
    // others heard in their place, and an object heard through two tables
    // reaches the slots of both.
    void signalsReachTheirSendersTables()
    {
        NotingListener listener;
        const int signal = QMetaMethod::fromSignal(&QObject::objectNameChanged).methodIndex();
        Orbel::MMView::CanvasItemListener::Table toFirst;
        toFirst.add(signal, listener.metaObject()->indexOfSlot("first(QString)"));
        toFirst.finish();
        Orbel::MMView::CanvasItemListener::Table toSecond;
        toSecond.add(signal, listener.metaObject()->indexOfSlot("second(QString)"));
        toSecond.finish();

        QObject a;
        QObject b;
        QObject c;
        listener.listen(&a, &toFirst);
        a.setObjectName(QStringLiteral("a alone"));
        listener.listen(&b, &toSecond);
        a.setObjectName(QStringLiteral("a"));
        b.setObjectName(QStringLiteral("b"));
        QCOMPARE(listener.heard, QStringList({ "first a alone", "first a", "second b" }));

        listener.heard.clear();
        listener.forget(&a);
        b.setObjectName(QStringLiteral("b alone"));
        listener.listen(&c, &toFirst);
        listener.listen(&b, &toFirst);
        a.setObjectName(QStringLiteral("a2"));
        b.setObjectName(QStringLiteral("b2"));
        c.setObjectName(QStringLiteral("c"));
        QCOMPARE(listener.heard, QStringList({ "second b alone", "second b2", "first b2", "first c" }));

        listener.heard.clear();
        {
            QObject gone;
            listener.listen(&gone, &toSecond);
        }
        QObject d;
        listener.listen(&d, &toSecond);
        d.setObjectName(QStringLiteral("d"));
        c.setObjectName(QStringLiteral("c2"));
        QCOMPARE(listener.heard, QStringList({ "second d", "first c2" }));
    }

    // An object heard through more than two tables reaches the slots of
    // each in the order they were added, while another heard through one
    // table reaches that table's slots alone; forgotten and heard again,
    // it reaches only the tables of now.
    void moreThanTwoTablesOfOneSender()
    {
        NotingListener listener;
        const int signal = QMetaMethod::fromSignal(&QObject::objectNameChanged).methodIndex();
        const auto tableTo = [&](const char* slot) {
            auto table = std::make_unique<Orbel::MMView::CanvasItemListener::Table>();
            table->add(signal, listener.metaObject()->indexOfSlot(slot));
            table->finish();
            return table;
        };
        const auto toFirst = tableTo("first(QString)");
        const auto toSecond = tableTo("second(QString)");
        const auto toThird = tableTo("third(QString)");

        QObject a;
        QObject b;
        listener.listen(&a, toFirst.get());
        listener.listen(&b, toThird.get());
        listener.listen(&a, toSecond.get());
        listener.listen(&a, toThird.get());
        // Heard once through each table, however often asked.
        listener.listen(&a, toThird.get());
        a.setObjectName(QStringLiteral("a"));
        b.setObjectName(QStringLiteral("b"));
        QCOMPARE(listener.heard, QStringList({ "first a", "second a", "third a", "third b" }));

        listener.heard.clear();
        listener.forget(&a);
        listener.listen(&a, toSecond.get());
        a.setObjectName(QStringLiteral("a2"));
        b.setObjectName(QStringLiteral("b2"));
        QCOMPARE(listener.heard, QStringList({ "second a2", "third b2" }));
    }

    void selectionReachesEveryoneWhoHearsIt_data()
    {
        QTest::addColumn<QString>("others");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the listener alone") << QString() << QStringList({ "item on", "item off", "item on" });
        QTest::newRow("a receiver by name too")
            << QStringLiteral("named")
            << QStringList({ "named on", "item on", "named off", "item off", "named on", "item on" });
        QTest::newRow("a second listener too")
            << QStringLiteral("listener")
            << QStringList({ "item on", "other on", "item off", "other off", "item on", "other on" });
        QTest::newRow("the second listener gone again")
            << QStringLiteral("listener gone") << QStringList({ "item on", "item off", "item on" });
        QTest::newRow("the listener forgot the node") << QStringLiteral("forgotten") << QStringList();
        QTest::newRow("the node's signals blocked") << QStringLiteral("blocked") << QStringList();
    }
    // A node's selection changes reach the listener's slot once each, in
    // the order Qt gives its receivers (by name first, then those of every
    // signal as they connected), whoever else hears them; not at all while
    // the node's signals are blocked or once the listener forgot it.
    void selectionReachesEveryoneWhoHearsIt()
    {
        QFETCH(QString, others);
        QFETCH(QStringList, expected);
        QStringList log;
        Node node(QUuid::createUuid());
        const auto table = SelectionNotingListener::selectionTable();
        SelectionNotingListener item(QStringLiteral("item"), &log);
        item.listen(&node, table.get());
        auto other = std::make_unique<SelectionNotingListener>(QStringLiteral("other"), &log);
        if (others == "named") {
            connect(&node, &Node::isSelectedChanged, this, [&log, &node](const QUuid& id, bool selected) {
                log.append(QStringLiteral("named %1 %2").arg(id.toString(), selected ? "on" : "off"));
                QCOMPARE(node.isSelected(), selected);
            });
        } else if (others.startsWith("listener")) {
            other->listen(&node, table.get());
            if (others == "listener gone")
                other.reset();
        } else if (others == "forgotten") {
            item.forget(&node);
        } else if (others == "blocked") {
            node.blockSignals(true);
        }
        node.setSelected(true, false);
        node.setSelected(true, false);
        node.setSelected(false, false);
        node.setSelected(true, false);
        QStringList withIds;
        for (QString line : expected)
            withIds.append(line.replace(' ', QStringLiteral(" %1 ").arg(node.id().toString())));
        QCOMPARE(log, withIds);
    }

    void selectionReachesTheSlotsOfNow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        // A and B stand for the ids of the two nodes.
        QTest::newRow("one table, one slot") << QString() << QStringList({ "item A on" });
        QTest::newRow("a second table of the node") << "second table" << QStringList({ "item A on", "again A on" });
        QTest::newRow("a table of two slots") << "two slots" << QStringList({ "item A on", "again A on" });
        QTest::newRow("a third table of the node") << "third table" << QStringList({ "item A on", "again A on" });
        QTest::newRow("a second node followed")
            << "second node" << QStringList({ "item A on", "again B on", "item A off", "again B off" });
        QTest::newRow("the node forgotten and heard again") << "heard again" << QStringList({ "again A on" });
        QTest::newRow("a table added while the node's change is heard")
            << "added meanwhile" << QStringList({ "item A on", "item A off", "again A off" });
    }
    // A selection change heard by the node's call reaches the slots that
    // the tables the item hears the node through now route it to, in
    // order, as the signal would: after a table joins or goes, with tables
    // of several slots, and for each of two nodes the item follows.
    void selectionReachesTheSlotsOfNow()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        QStringList log;
        Node a(QUuid::createUuid());
        Node b(QUuid::createUuid());
        const auto one = SelectionNotingListener::selectionTable();
        const auto again = SelectionNotingListener::againTable();
        const auto both = SelectionNotingListener::bothTable();
        const auto other = SelectionNotingListener::otherSignalTable();
        SelectionNotingListener item(QStringLiteral("item"), &log);
        item.listen(&a, change == "two slots" ? both.get() : one.get());
        QCOMPARE(a.selectionFollower(), &item);
        if (change == "second table") {
            item.listen(&a, again.get());
        } else if (change == "third table") {
            item.listen(&a, other.get());
            item.listen(&a, again.get());
        } else if (change == "heard again") {
            item.forget(&a);
            item.listen(&a, again.get());
        } else if (change == "second node") {
            item.listen(&b, again.get());
            QCOMPARE(b.selectionFollower(), &item);
        }
        if (change == "added meanwhile") {
            // The first change makes the item hear the node through one
            // more table; the next change reaches both.
            item.whenHeard = [&] { item.listen(&a, again.get()); };
            a.setSelected(true, false);
            a.setSelected(false, false);
        } else {
            a.setSelected(true, false);
            b.setSelected(true, false);
            if (change == "second node") {
                a.setSelected(false, false);
                b.setSelected(false, false);
            }
        }
        QStringList withIds;
        for (QString line : expected)
            withIds.append(line.replace(" A ", QStringLiteral(" %1 ").arg(a.id().toString()))
                               .replace(" B ", QStringLiteral(" %1 ").arg(b.id().toString())));
        QCOMPARE(log, withIds);
    }

    void selectionSafeWhenEitherSideGoesFirst_data()
    {
        QTest::addColumn<bool>("listenerFirst");
        QTest::newRow("the listener goes first") << true;
        QTest::newRow("the node goes first, selected") << false;
    }
    // A listener gone leaves its node able to select and to be heard by the
    // next listener; a node gone while selected leaves its listener to go
    // safely (both checked by the sanitizer).
    void selectionSafeWhenEitherSideGoesFirst()
    {
        QFETCH(bool, listenerFirst);
        QStringList log;
        const auto table = SelectionNotingListener::selectionTable();
        auto node = std::make_unique<Node>(QUuid::createUuid());
        auto first = std::make_unique<SelectionNotingListener>(QStringLiteral("first"), &log);
        first->listen(node.get(), table.get());
        node->setSelected(true, false);
        if (listenerFirst) {
            first.reset();
            node->setSelected(false, false);
            SelectionNotingListener next(QStringLiteral("next"), &log);
            next.listen(node.get(), table.get());
            node->setSelected(true, false);
            const QString id = node->id().toString();
            QCOMPARE(log, QStringList({ "first " + id + " on", "next " + id + " on" }));
        } else {
            node.reset();
            first.reset();
            QCOMPARE(log.size(), 1);
        }
    }

    // A link item given other ends follows the new ones only: an end it
    // left may change its stacking without carrying the link along.
    void linkHearsOnlyItsPresentEnds()
    {
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* left = fixture.addIdea(QStringLiteral("Left"), Vec2D(-250, 60));
        IdeaNode* right = fixture.addIdea(QStringLiteral("Right"), Vec2D(250, 60));
        LinkNode* joined = fixture.link(centre, left);
        CanvasLinkNode* item = fixture.itemOf(joined);
        CanvasIdeaNode* centreItem = fixture.itemOf(centre);
        CanvasIdeaNode* leftItem = fixture.itemOf(left);
        CanvasIdeaNode* rightItem = fixture.itemOf(right);
        QVERIFY(item && centreItem && leftItem && rightItem);
        QCOMPARE(item->toItem(), leftItem);

        // Sunk below the link, an end takes the link below it.
        leftItem->setZValue(item->zValue() - 5);
        QVERIFY(item->zValue() < leftItem->zValue());

        item->setEndItems(centreItem, rightItem, true);
        QCOMPARE(item->toItem(), rightItem);
        const double before = item->zValue();
        leftItem->setZValue(before - 50);
        QCOMPARE(item->zValue(), before);
        rightItem->setZValue(before - 20);
        QVERIFY(item->zValue() < rightItem->zValue());
        // The link's node is still heard as well.
        joined->setTitle(QStringLiteral("Still heard"));
        QCOMPARE(item->title(), QStringLiteral("Still heard"));
    }

    // Every link of an idea follows it, through the one connection the idea
    // makes for all of them; a link taken away leaves the others following.
    void everyLinkOfAnIdeaFollowsIt()
    {
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        QList<CanvasLinkNode*> links;
        for (int i = 0; i < 3; ++i) {
            IdeaNode* child = fixture.addIdea(QStringLiteral("Child %1").arg(i), Vec2D(250, -150 + 150 * i));
            links.append(fixture.itemOf(fixture.link(centre, child)));
            QVERIFY(links.last());
        }
        CanvasIdeaNode* centreItem = fixture.itemOf(centre);
        QVERIFY(centreItem);

        double lowest = centreItem->zValue();
        for (const CanvasLinkNode* link : std::as_const(links))
            lowest = std::min(lowest, link->zValue());
        centreItem->setZValue(lowest - 10);
        for (const CanvasLinkNode* link : std::as_const(links))
            QVERIFY(link->zValue() < centreItem->zValue());

        const QPointer<CanvasLinkNode> gone = links.takeAt(1);
        gone->removeFromCanvas();
        Orbel::Test::flushDeletes();
        QVERIFY(gone.isNull());
        centreItem->setZValue(centreItem->zValue() - 10);
        for (const CanvasLinkNode* link : std::as_const(links))
            QVERIFY(link->zValue() < centreItem->zValue());
    }

    void itemsFollowTheirNodesSelection_data()
    {
        QTest::addColumn<bool>("ofALink");
        QTest::newRow("an idea item") << false;
        QTest::newRow("a link item") << true;
    }
    // An idea's or a link's item, its node's follower, takes each selection
    // change of the node by the node's call, as the signal would bring it:
    // selected, its title too, and deselected again.
    void itemsFollowTheirNodesSelection()
    {
        QFETCH(bool, ofALink);
        CanvasFixture fixture;
        IdeaNode* centre = fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        IdeaNode* child = fixture.addIdea(QStringLiteral("Child"), Vec2D(250, 0));
        LinkNode* link = fixture.link(centre, child);
        Node* node = ofALink ? static_cast<Node*>(link) : centre;
        CanvasItem* item = ofALink ? static_cast<CanvasItem*>(fixture.itemOf(link)) : fixture.itemOf(centre);
        QVERIFY(item);
        QVERIFY(node->selectionFollower() == item);
        QGraphicsItem* title = ofALink ? nullptr : static_cast<QGraphicsItem*>(fixture.itemOf(centre)->titleItem());
        for (const bool selected : { true, false, true }) {
            node->setSelected(selected, false);
            QCOMPARE(item->isSelected(), selected);
            if (title)
                QCOMPARE(title->isSelected(), selected);
        }
    }

    void itemsTakeTheSameSelectionByCallAsBySignal_data()
    {
        QTest::addColumn<bool>("ofALink");
        QTest::newRow("an idea item") << false;
        QTest::newRow("a link item") << true;
    }
    // The follower's call and the signal, which a receiver of its own by
    // name brings back, leave the item in the same state at each step:
    // selected or not, its title, its stacking and its pulse.
    void itemsTakeTheSameSelectionByCallAsBySignal()
    {
        QFETCH(bool, ofALink);
        struct Twin
        {
            CanvasFixture fixture;
            Node* node = nullptr;
            CanvasItem* item = nullptr;
            QGraphicsItem* title = nullptr;
        };
        const auto make = [ofALink](Twin& twin) {
            IdeaNode* centre = twin.fixture.addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
            IdeaNode* child = twin.fixture.addIdea(QStringLiteral("Child"), Vec2D(250, 0));
            LinkNode* link = twin.fixture.link(centre, child);
            twin.node = ofALink ? static_cast<Node*>(link) : centre;
            twin.item = ofALink ? static_cast<CanvasItem*>(twin.fixture.itemOf(link)) : twin.fixture.itemOf(centre);
            if (!ofALink)
                twin.title = twin.fixture.itemOf(centre)->titleItem();
        };
        Twin byCall;
        Twin bySignal;
        make(byCall);
        make(bySignal);
        QVERIFY(byCall.item && bySignal.item);
        QObject hearer;
        int heard = 0;
        connect(bySignal.node, &Node::isSelectedChanged, &hearer, [&heard] { ++heard; });
        for (const bool selected : { true, false, true }) {
            byCall.node->setSelected(selected, false);
            bySignal.node->setSelected(selected, false);
            QCOMPARE(byCall.item->isSelected(), selected);
            QCOMPARE(bySignal.item->isSelected(), selected);
            if (byCall.title) {
                QCOMPARE(byCall.title->isSelected(), selected);
                QCOMPARE(bySignal.title->isSelected(), selected);
            }
            QCOMPARE(byCall.item->zValue(), bySignal.item->zValue());
            QCOMPARE(byCall.item->isSelectionAnimationRunning(), bySignal.item->isSelectionAnimationRunning());
        }
        // The signal did reach its own receiver each time.
        QCOMPARE(heard, 3);
    }
};

ORBEL_TEST_MAIN(TestItemListener)

#include "tst_itemlistener.moc"
