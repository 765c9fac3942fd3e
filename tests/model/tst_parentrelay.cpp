// A parent passes on what its children report: their changes (nodeChanged)
// and their new ids (idChanged) reach the parent's own listeners and, from
// there, the root's. Every listener hears in the place it took: listeners
// of a child joined after the child joined its parent hear after the
// parent's, listeners of every signal after all of them, blocked nodes say
// nothing, and what a node hears follows it when it leaves its parent, is
// taken out of the list and given back, is deleted or moves to another
// parent, or when the parent is destroyed. A listener that joins the child
// while the parent hears a change hears the next one; one there before
// hears it all, even when the child is blocked meanwhile. A child that
// leaves its parent keeps every listener of its own id changes. A listener
// of every signal that says it has no use for the changes hears no change.
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodeorphanchildop.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QHash>
#include <QMetaMethod>
#include <QPointer>
#include <QTest>

#include <memory>
#include <vector>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// Hears every signal of one node and writes down its changes and ids.
class EverySignalListener : public QObject
{
public:
    // Connecting in the constructor body means the listener takes its place among the node's
    // listeners at the moment it is made. The name goes in front of each line it writes, such as
    // "L2 parent".
    EverySignalListener(Node* node, QString name, std::function<void(const QString&)> write)
        : m_name(std::move(name))
        , m_write(std::move(write))
    {
        // Signal index -1 connects to every signal of the node. The method index is one past
        // QObject's own methods, the first id a subclass could use; no such slot is declared, so
        // the call lands in the qt_metacall below. The direct connection runs it inside the
        // emission, which keeps the order of the log and lets senderSignalIndex() tell which
        // signal it was.
        QMetaObject::connect(node, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
    }

    // Stands in for the code moc would generate, as the class has no Q_OBJECT. One method id
    // serves every signal, so the signals are told apart by the index of the sending signal and
    // not by the id.
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        // The base class handles its own methods and returns the id less their count, so the id
        // connected in the constructor comes out as 0. A negative result means the call has been
        // dealt with already.
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        static const int changed = QMetaMethod::fromSignal(&Node::nodeChanged).methodIndex();
        static const int renamed = QMetaMethod::fromSignal(&Node::idChanged).methodIndex();
        // arguments[0] is the place for a return value, so the flags of nodeChanged(int) are in
        // arguments[1]. They are written in hex: a value of 64 gives "changed 40". Signals other
        // than these two are dropped without a line.
        if (id == 0 && senderSignalIndex() == changed)
            m_write(m_name + QStringLiteral(" changed %1").arg(*static_cast<int*>(arguments[1]), 0, 16));
        else if (id == 0 && senderSignalIndex() == renamed)
            m_write(m_name + QStringLiteral(" id"));
        // A negative id tells the caller that the call has been consumed.
        return -1;
    }

private:
    QString m_name;
    std::function<void(const QString&)> m_write;
};

} // namespace

// Table-driven: a row is a list of small text commands and the log lines they must produce.
// listenersHearInTheirPlace() carries the commands out on a fresh tree, and the comparison covers
// the order of the lines as well as their content.
class TestParentRelay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every row, so no listener, name or id count carries over: listeners
    // start again at L1 and new ids at new1, which the expected lines rely on. The registry is
    // created ahead of the fixture.
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_log.clear();
        m_names.clear();
        m_listeners.clear();
        m_newIds = 0;
    }
    // Runs after every row, failed ones too. The listeners go first, which cuts their connections,
    // so taking the document down calls none of them. The singletons go last, once the fixture and
    // the deferred deletes are done with.
    void cleanup()
    {
        m_listeners.clear();
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    // In an expected line, "L2 parent changed 40" is the second listener made, the node it listens
    // to, and the flags in hex. The number tells the order of listening, and the position of the
    // line tells the order of hearing; most rows exist to show how the two differ.
    void listenersHearInTheirPlace_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");

        // Changes. The relay to the parent was made when the child joined,
        // before any listener of the child: the parent and those above it
        // hear first.
        QTest::newRow("change heard up to the root")
            << QStringList{ "listen child", "listen parent", "listen root", "change child" }
            << QStringList{ "L3 root changed 40", "L2 parent changed 40", "L1 child changed 40" };
        // A change climbs through one relay per level before any level's own listeners run, so the
        // root's listener is called deepest in the chain and writes first.
        QTest::newRow("grandchild change, listeners at every level")
            << QStringList{ "listen root", "listen parent", "listen child", "listen grandchild", "change grandchild" }
            << QStringList{ "L1 root changed 40", "L2 parent changed 40", "L3 child changed 40",
                            "L4 grandchild changed 40" };
        // Qt calls the receivers connected to the signal itself before those connected to all
        // signals. The relay is of the first kind, so the parent's L4 and then L2 run before the
        // child's L3 and then L1, although L1 joined first.
        QTest::newRow("every-signal listeners")
            << QStringList{ "listen every child", "listen every parent", "listen child", "listen parent",
                            "change child" }
            << QStringList{ "L4 parent changed 40", "L2 parent changed 40", "L3 child changed 40",
                            "L1 child changed 40" };
        // Beginning a batch sends 10000 and ending it sends 20000. The geometry change made in
        // between, 80, is held back and arrives after the end mark. Each of the three emissions
        // reaches the parent first.
        QTest::newRow("batch of the child")
            << QStringList{ "listen child", "listen parent", "batch child" }
            << QStringList{ "L2 parent changed 10000", "L1 child changed 10000", "L2 parent changed 20000",
                            "L1 child changed 20000", "L2 parent changed 80", "L1 child changed 80" };
        // The batch holds back what the parent sends, not what the child sends: L1 hears 40 at
        // once, between the two marks, while L2 and L3 get it after 20000.
        QTest::newRow("batch of the parent")
            << QStringList{ "listen child", "listen parent", "listen root", "batch parent around child" }
            << QStringList{ "L3 root changed 10000", "L2 parent changed 10000", "L1 child changed 40",
                            "L3 root changed 20000", "L2 parent changed 20000", "L3 root changed 40",
                            "L2 parent changed 40" };
        // The change made while the child is blocked is lost and not made up for later. The one
        // pair of lines comes from the grandchild's change, which passes through the unblocked
        // child on its way to the parent.
        QTest::newRow("child blocked")
            << QStringList{ "listen child", "listen parent", "block child", "change child", "unblock child",
                            "change grandchild" }
            << QStringList{ "L2 parent changed 40", "L1 child changed 40" };
        // Blocking the parent cuts off its own listeners and the root's, but the child's listener
        // still hears. Hence one line for the first change and three for the second.
        QTest::newRow("parent blocked")
            << QStringList{ "listen child", "listen parent", "listen root", "block parent", "change child",
                            "unblock parent", "change child" }
            << QStringList{ "L1 child changed 40", "L3 root changed 40", "L2 parent changed 40",
                            "L1 child changed 40" };
        // The new listener is L3 and not L1, because "unlisten" cuts the connection but keeps the
        // first listener in the list that gives the numbers.
        QTest::newRow("listener gone, back")
            << QStringList{ "listen child", "listen parent", "unlisten", "listen child", "change child" }
            << QStringList{ "L2 parent changed 40", "L3 child changed 40" };
        QTest::newRow("listener destroyed")
            << QStringList{ "listen parent", "listen child", "destroy listener", "change child" }
            << QStringList{ "L1 parent changed 40" };
        // Made again, the relay comes after the listeners already there.
        QTest::newRow("relay taken away and made again")
            << QStringList{ "listen child", "listen parent", "disconnect relay", "change child", "connect relay",
                            "change child" }
            << QStringList{ "L1 child changed 40", "L1 child changed 40", "L2 parent changed 40" };
        // Asking for a relay that already exists adds no second one: the parent's listener hears
        // the single change once, and still ahead of the child's.
        QTest::newRow("relay made twice")
            << QStringList{ "connect relay", "listen child", "listen parent", "connect relay", "change child" }
            << QStringList{ "L2 parent changed 40", "L1 child changed 40" };
        // With every connection gone, neither the change nor the id reaches the parent. A new id
        // is also announced as a change with flag 1, which is why L1, listening to changes alone,
        // writes a second line.
        QTest::newRow("every connection to the parent taken away")
            << QStringList{ "listen child", "listen parent", "listen parent id", "disconnect all", "change child",
                            "id child" }
            << QStringList{ "L1 child changed 40", "L1 child changed 1" };
        // A child out of the parent's list still tells it of its changes.
        QTest::newRow("child deleted")
            << QStringList{ "listen child", "listen parent", "delete child", "change child" }
            << QStringList{ "L2 parent changed 4", "L2 parent changed 4", "L2 parent changed 40",
                            "L1 child changed 40" };
        // The parent hears 4 when the child leaves and again when it returns. In between, the
        // child's change still reaches it, and L2 comes before L1 throughout, so the change relay
        // keeps its first place.
        QTest::newRow("child taken out, given back")
            << QStringList{ "listen child", "listen parent", "orphan child", "change child", "rejoin child",
                            "change child" }
            << QStringList{ "L2 parent changed 4", "L2 parent changed 40", "L1 child changed 40",
                            "L2 parent changed 4", "L2 parent changed 40", "L1 child changed 40" };
        // The change made after the move still goes to the old parent. L3, which listens on the
        // new one, has no line here.
        QTest::newRow("child moved to another parent")
            << QStringList{ "listen child", "listen parent", "listen other", "move child", "change child" }
            << QStringList{ "L2 parent changed 4", "L2 parent changed 40", "L1 child changed 40" };
        // The child outlives its parent and keeps its own listener, but with the relay's receiver
        // gone the change no longer gets to the root.
        QTest::newRow("parent destroyed")
            << QStringList{ "listen child", "listen root", "destroy parent", "change child" }
            << QStringList{ "L1 child changed 40" };
        // A listener joined while the parent hears a change hears the next.
        QTest::newRow("listener joins the child while the parent hears")
            << QStringList{ "listen parent joining child", "change child", "change child" }
            << QStringList{ "L1 parent changed 40", "L1 parent changed 40", "L2 child changed 40" };
        QTest::newRow("listener of every signal joins the child while the parent hears")
            << QStringList{ "listen parent joining every child", "change child", "change child" }
            << QStringList{ "L1 parent changed 40", "L1 parent changed 40", "L2 child changed 40" };
        // Destroyed while its parent hears, the child says no more.
        QTest::newRow("listener of the parent destroys the child")
            << QStringList{ "listen child", "listen parent destroying child", "change child" }
            << QStringList{ "L2 parent changed 40" };
        // Blocked while the change is delivered, the child's listeners
        // still hear it.
        QTest::newRow("listener of the parent blocks the child")
            << QStringList{ "listen parent blocking child", "change child", "unblock child", "change child" }
            << QStringList{ "L1 parent changed 40", "L2 child changed 40", "L1 parent changed 40",
                            "L2 child changed 40" };

        // A listener of every signal that has no use for the changes says
        // so: the changes reach the relay and the listeners of the signal
        // itself, its other signals reach it as before.
        QTest::newRow("change-blind listener of every signal")
            << QStringList{ "listen parent", "listen blind child", "change child", "id child" }
            << QStringList{ "L1 parent changed 40", "L2 child id", "L1 parent changed 1" };
        // Once somebody listens to the change itself, the signal is sent in the ordinary way and
        // the change-blind listener hears it too, after the direct listener.
        QTest::newRow("change-blind listener beside a listener of the change")
            << QStringList{ "listen blind child", "listen child", "change child" }
            << QStringList{ "L2 child changed 40", "L1 child changed 40" };
        // The first change leaves no line; the second, after the mark is taken back, is heard by
        // the same listener over the same connection.
        QTest::newRow("change-blind listener takes it back")
            << QStringList{ "listen blind child", "change child", "unblind child", "change child" }
            << QStringList{ "L1 child changed 40" };
        // Once the listeners of the change itself are gone, the change-blind
        // one is spared the changes again; the relay hears them all.
        QTest::newRow("change-blind listener after the listener of the change left")
            << QStringList{ "listen child", "listen blind child", "listen parent", "change child", "unlisten",
                            "change child" }
            << QStringList{ "L3 parent changed 40", "L1 child changed 40", "L2 child changed 40",
                            "L3 parent changed 40" };
        // Destroying the listener must count as leaving just as a disconnect does: the first
        // change gives two lines and the second gives none.
        QTest::newRow("change-blind listener after the listener of the change was destroyed")
            << QStringList{ "listen blind child", "listen child", "change child", "destroy listener",
                            "change child" }
            << QStringList{ "L2 child changed 40", "L1 child changed 40" };
        // Here "unlisten" removes L1 and leaves L2, so the change is still sent in the ordinary
        // way and L3 hears it.
        QTest::newRow("change-blind listener while one of two listeners of the change is left")
            << QStringList{ "listen child", "listen child", "listen blind child", "unlisten", "change child" }
            << QStringList{ "L2 child changed 40", "L3 child changed 40" };

        // Ids.
        QTest::newRow("id heard up to the root")
            << QStringList{ "listen child id", "listen parent id", "listen root id", "id child" }
            << QStringList{ "L3 root id child > new1", "L2 parent id child > new1", "L1 child id child > new1" };
        // L3 hears both signals and so shows their order: the id is passed all the way up and back
        // down the levels before the change with flag 1 follows.
        QTest::newRow("grandchild id, listeners at every level")
            << QStringList{ "listen root id", "listen child id", "listen every parent", "listen grandchild id",
                            "id grandchild" }
            << QStringList{ "L1 root id grandchild > new1", "L3 parent id", "L2 child id grandchild > new1",
                            "L4 grandchild id grandchild > new1", "L3 parent changed 1" };
        // The id relay obeys blocking as the change relay does: a blocked parent silences itself
        // and the root, and the child's listener still hears.
        QTest::newRow("id, parent blocked")
            << QStringList{ "listen child id", "listen parent id", "listen root id", "block parent", "id child" }
            << QStringList{ "L1 child id child > new1" };
        QTest::newRow("id, child blocked")
            << QStringList{ "listen child id", "listen parent id", "block child", "id child" } << QStringList{};
        // The second line starts from new1 because every id handed out keeps its name for the rest
        // of the row. L2 joined during the first id change and hears from the second on.
        QTest::newRow("id, listener joins the child while the parent hears")
            << QStringList{ "listen parent id joining child", "id child", "id child" }
            << QStringList{ "L1 parent id child > new1", "L1 parent id new1 > new2", "L2 child id new1 > new2" };
        QTest::newRow("id, parent destroyed")
            << QStringList{ "listen child id", "listen root id", "destroy parent", "id child" }
            << QStringList{ "L1 child id child > new1" };
        // A deleted node tells no one of its id.
        QTest::newRow("id, child deleted")
            << QStringList{ "listen child id", "listen parent id", "delete child", "id child" } << QStringList{};
        // Leaving a parent takes away the relay to it alone: the child's own
        // listeners keep hearing, and a relay made again comes after them.
        QTest::newRow("id, child taken out, given back")
            << QStringList{ "listen child id", "listen parent id", "orphan child", "id child", "rejoin child",
                            "listen child id", "id child" }
            << QStringList{ "L2 parent id child > new1", "L1 child id child > new1", "L1 child id new1 > new2",
                            "L2 parent id new1 > new2", "L3 child id new1 > new2" };
        // Undoing the step gives the child back and makes its id relay anew, behind L1. So L1
        // comes before L2 here, the reverse of a child that never left.
        QTest::newRow("id, child taken out and given back by an undone step")
            << QStringList{ "listen child id", "listen parent id", "orphan step", "undo", "id child" }
            << QStringList{ "L1 child id child > new1", "L2 parent id child > new1" };
        // The id relay to the old parent is gone, so L2 is silent. The one to the new parent was
        // made during the move, after L1 had joined, so L3 hears second.
        QTest::newRow("id, child moved to another parent")
            << QStringList{ "listen child id", "listen parent id", "listen other id", "move child", "id child" }
            << QStringList{ "L1 child id child > new1", "L3 other id child > new1" };
    }

    // Builds root > parent > child > grandchild, with "other" beside the parent, then carries out
    // the steps one by one. Listeners add to m_log as they are called, and it is compared once at
    // the end.
    void listenersHearInTheirPlace()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        RootNode* root = m_fixture->root();
        // Guarded pointers for the two nodes that steps may destroy: they turn null with the
        // object, which the "destroy parent" step checks.
        QPointer<Node> parent = Orbel::Test::addChild(root, QStringLiteral("parent"));
        Node* other = Orbel::Test::addChild(root, QStringLiteral("other"));
        QPointer<Node> child = Orbel::Test::addChild(parent, QStringLiteral("child"));
        Node* grandchild = Orbel::Test::addChild(child, QStringLiteral("grandchild"));
        QVERIFY(parent && other && child && grandchild);
        // These are plain pointers and do not turn null, so a row must not name a node in a step
        // after that node has been destroyed.
        const QHash<QString, Node*> nodes{ { QStringLiteral("root"), root },
                                           { QStringLiteral("parent"), parent.data() },
                                           { QStringLiteral("other"), other },
                                           { QStringLiteral("child"), child.data() },
                                           { QStringLiteral("grandchild"), grandchild } };
        // Ids differ from run to run, so the log writes names in their place. The starting ids are
        // named after their nodes.
        for (auto at = nodes.cbegin(); at != nodes.cend(); ++at)
            m_names.insert(at.value()->id(), at.key());
        // Takes the last word of the step as the node's name: "change child" gives the child. A
        // word that names no node gives a null pointer.
        const auto node = [&](const QString& step) { return nodes.value(step.section(QLatin1Char(' '), -1)); };

        // The order of the branches matters. Whole-step matches such as "listen parent joining
        // child" come before the general "listen" branch, which would look at the last word and
        // merely listen to the child.
        for (const QString& step : std::as_const(steps)) {
            const QString verb = step.section(QLatin1Char(' '), 0, 0);
            if (step == QLatin1String("listen parent joining child")) {
                // Joins the child on the first change it hears.
                auto listener = newListener();
                const QString name = listener->objectName();
                connect(parent, &Node::nodeChanged, listener, [this, name, listener, child](int flags) {
                    m_log << name + QStringLiteral(" parent changed %1").arg(flags, 0, 16);
                    // The parent hears every later change as well, so the property makes the
                    // listener join once and not once per change.
                    if (!listener->property("joined").toBool()) {
                        listener->setProperty("joined", true);
                        listenTo(child, QStringLiteral("child"));
                    }
                });
            } else if (step == QLatin1String("listen parent joining every child")) {
                auto listener = newListener();
                const QString name = listener->objectName();
                connect(parent, &Node::nodeChanged, listener, [this, name, listener, child](int flags) {
                    m_log << name + QStringLiteral(" parent changed %1").arg(flags, 0, 16);
                    if (!listener->property("joined").toBool()) {
                        listener->setProperty("joined", true);
                        // This kind of listener is not made by newListener(), so its number is
                        // worked out here, before it enters the list: with one listener present it
                        // becomes L2.
                        const QString every = QStringLiteral("L%1 child").arg(m_listeners.size() + 1);
                        m_listeners.push_back(std::make_unique<EverySignalListener>(
                            child, every, [this](const QString& line) { m_log << line; }));
                    }
                });
            } else if (step == QLatin1String("listen parent id joining child")) {
                auto listener = newListener();
                const QString name = listener->objectName();
                // The names are looked up when the id is heard, so both the old and the new id
                // must be in m_names before the node announces the change.
                const auto hear = [this, name, listener, child](const QUuid& before, const QUuid& after) {
                    const QString ids = m_names.value(before) + QStringLiteral(" > ") + m_names.value(after);
                    m_log << name + QStringLiteral(" parent id ") + ids;
                    if (!listener->property("joined").toBool()) {
                        listener->setProperty("joined", true);
                        listenToIds(child, QStringLiteral("child"));
                    }
                };
                connect(parent, &Node::idChanged, listener, hear);
            } else if (step == QLatin1String("listen parent destroying child")) {
                auto listener = newListener();
                const QString name = listener->objectName();
                // Deletes the child in the middle of the child's own emission, with the relay
                // still on the call stack. L1 on the child comes later in that emission and must
                // not be called.
                connect(parent, &Node::nodeChanged, listener, [this, name, child](int flags) {
                    m_log << name + QStringLiteral(" parent changed %1").arg(flags, 0, 16);
                    delete child.data();
                });
            } else if (step == QLatin1String("listen parent blocking child")) {
                auto listener = newListener();
                const QString name = listener->objectName();
                connect(parent, &Node::nodeChanged, listener, [this, name, child](int flags) {
                    m_log << name + QStringLiteral(" parent changed %1").arg(flags, 0, 16);
                    // Qt checks for blocking when an emission starts. The one under way therefore
                    // goes on to the child's own listener, and the block takes effect from the
                    // next change.
                    child->blockSignals(true);
                });
                listenTo(child, QStringLiteral("child"));
            } else if (step.startsWith(QLatin1String("listen blind"))) {
                const QString name = QStringLiteral("L%1").arg(m_listeners.size() + 1);
                m_listeners.push_back(std::make_unique<EverySignalListener>(
                    node(step), name + QLatin1Char(' ') + step.section(QLatin1Char(' '), -1),
                    [this](const QString& line) { m_log << line; }));
                // Without this call the step would be the same as "listen every": the connection
                // is equal, and the node is merely told that the receiver has no use for changes.
                node(step)->addChangeBlindReceiver();
            } else if (verb == QLatin1String("unblind")) {
                node(step)->removeChangeBlindReceiver();
            } else if (verb == QLatin1String("listen") && step.startsWith(QLatin1String("listen every"))) {
                const QString name = QStringLiteral("L%1").arg(m_listeners.size() + 1);
                const QString nodeName = step.section(QLatin1Char(' '), -1);
                m_listeners.push_back(std::make_unique<EverySignalListener>(
                    node(step), name + QLatin1Char(' ') + nodeName, [this](const QString& line) { m_log << line; }));
            } else if (verb == QLatin1String("listen") && step.endsWith(QLatin1String(" id"))) {
                // The last word here is "id", so the node is taken from the second word. The
                // branch must stand before the plain "listen" one, where "id" would be looked up
                // as a node and give null.
                listenToIds(nodes.value(step.section(QLatin1Char(' '), 1, 1)), step.section(QLatin1Char(' '), 1, 1));
            } else if (verb == QLatin1String("listen")) {
                listenTo(node(step), step.section(QLatin1Char(' '), -1));
            } else if (step == QLatin1String("unlisten")) {
                // The first listener stops hearing the child.
                disconnect(child, &Node::nodeChanged, m_listeners.front().get(), nullptr);
            } else if (step == QLatin1String("destroy listener")) {
                // Takes the listener made last, whereas "unlisten" picks the first. Its
                // destruction cuts its connections, and its number becomes free for the next
                // listener.
                m_listeners.pop_back();
            } else if (verb == QLatin1String("change")) {
                node(step)->notifyNodeChanged(Node::ChangeContent);
            } else if (step == QLatin1String("batch child")) {
                child->beginChangeBatch();
                child->notifyNodeChanged(Node::ChangeGeometry);
                child->endChangeBatch();
            } else if (step == QLatin1String("batch parent around child")) {
                // The batch belongs to the parent while the change is the child's, so the row can
                // tell which of the two holds its changes back.
                parent->beginChangeBatch();
                child->notifyNodeChanged(Node::ChangeContent);
                parent->endChangeBatch();
            } else if (verb == QLatin1String("block")) {
                node(step)->blockSignals(true);
            } else if (verb == QLatin1String("unblock")) {
                node(step)->blockSignals(false);
            } else if (verb == QLatin1String("id")) {
                // The name goes in before the id is set, as the listeners are called from within
                // setId_p() and look it up there.
                const QUuid id = QUuid::createUuid();
                m_names.insert(id, QStringLiteral("new%1").arg(++m_newIds));
                node(step)->setId_p(id);
            } else if (step == QLatin1String("disconnect relay")) {
                // Names the signal and slot exactly, so the relay of changes alone is removed and
                // the relay of ids stays.
                parent->disconnect_p(child, SIGNAL(nodeChanged(int)), parent, SLOT(handleNodeChanged(int)));
            } else if (step == QLatin1String("disconnect all")) {
                // A null signal and a null slot match every connection from the child to the
                // parent, the id relay included.
                parent->disconnect_p(child, nullptr, parent, nullptr);
            } else if (step == QLatin1String("connect relay")) {
                parent->connect_p(child, SIGNAL(nodeChanged(int)), parent, SLOT(handleNodeChanged(int)));
            } else if (step == QLatin1String("delete child")) {
                parent->deleteChild_p(child);
            } else if (step == QLatin1String("orphan child")) {
                parent->removeChild_p(child);
            } else if (step == QLatin1String("rejoin child")) {
                child->setParentNode(parent);
            } else if (step == QLatin1String("move child")) {
                child->setParentNode(other);
            } else if (step == QLatin1String("orphan step")) {
                // Takes the child out through an undoable step, so that "undo" can give it back.
                // The check below makes sure that pushing the step has already carried it out.
                m_fixture->stack()->push(new NodeOrphanChildOp(parent, child->id()));
                QVERIFY(!parent->childById(child->id()));
            } else if (step == QLatin1String("undo")) {
                m_fixture->stack()->undo();
            } else if (step == QLatin1String("destroy parent")) {
                delete parent.data();
                QVERIFY(!parent);
            } else {
                // A misspelt step ends the row as a failure instead of being skipped, which might
                // otherwise leave a log that happens to match.
                QFAIL(qPrintable(step));
            }
        }
        // With this variable set, the row's name and its real log are printed in the form of the
        // table above, ready to compare with the expected lines.
        if (qEnvironmentVariableIsSet("ORBEL_PARENTRELAY_PRINT"))
            qInfo().noquote() << QTest::currentDataTag() << "<< QStringList{ \"" + m_log.join("\", \"") + "\" }";
        QCOMPARE(m_log, expected);
    }

private:
    // A listener is a bare QObject that serves as the context of a lambda connection, so
    // disconnecting or destroying it stops the lambda. The name is read after it enters the list,
    // so the first one is L1.
    QObject* newListener()
    {
        m_listeners.push_back(std::make_unique<QObject>());
        QObject* listener = m_listeners.back().get();
        listener->setObjectName(QStringLiteral("L%1").arg(m_listeners.size()));
        return listener;
    }

    // Puts the number and the node's name together once, when listening starts, and the lambda
    // keeps its own copy of the text.
    void listenTo(Node* node, const QString& nodeName)
    {
        QObject* listener = newListener();
        const QString name = listener->objectName() + QLatin1Char(' ') + nodeName;
        connect(node, &Node::nodeChanged, listener,
                [this, name](int flags) { m_log << name + QStringLiteral(" changed %1").arg(flags, 0, 16); });
    }

    // Listens to ids alone: the change with flag 1 that goes with a new id writes nothing here.
    void listenToIds(Node* node, const QString& nodeName)
    {
        QObject* listener = newListener();
        const QString name = listener->objectName() + QLatin1Char(' ') + nodeName;
        connect(node, &Node::idChanged, listener, [this, name](const QUuid& before, const QUuid& after) {
            m_log << name + QStringLiteral(" id %1 > %2").arg(m_names.value(before), m_names.value(after));
        });
    }

    std::unique_ptr<DocumentFixture> m_fixture;
    // Holds the listeners in the order they were made; its size gives the next number. Each is
    // allocated on its own, so a listener that adds another while it runs keeps its address when
    // the vector grows.
    std::vector<std::unique_ptr<QObject>> m_listeners;
    // Old ids are never taken out during a row, since a line about a new id also names the one
    // before it.
    QHash<QUuid, QString> m_names;
    QStringList m_log;
    int m_newIds = 0;
};

ORBEL_TEST_GUILESS_MAIN(TestParentRelay)

#include "tst_parentrelay.moc"
