// When a link's reference flag changes, its end ideas hear it in the place
// they took among the flag's listeners: an end joined before a listener
// hears before it, one joined after it hears after it, and however the
// listener came, went or came back; a listener of every signal of the link
// hears after them all. A child end cut off by the change
// becomes a central idea, which shows in the log where the end heard.
// Ends and listeners that are gone are not called: after a link or an end
// is deleted, an end is moved to another idea, or any of these is undone or
// redone, the link calls exactly the ideas it joins, also once the deleted
// nodes are destroyed.
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// Hears every signal of the link and writes down its reference flag.
class EverySignalListener : public QObject
{
public:
    EverySignalListener(LinkNode* link, QStringList* log)
        : m_log(log)
    {
        // Signal index -1 connects to every signal. The method index is the first one past
        // QObject's own; no method is declared there, so the call arrives in qt_metacall() below.
        // A direct connection runs inside the emission, which keeps the log in calling order.
        QMetaObject::connect(link, -1, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
    }

    // Takes the place of a moc-generated slot. QObject handles its own methods and subtracts their
    // count from the id, so the connected index arrives as 0. A negative id was handled already,
    // and other kinds of call are passed back unchanged.
    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        static const int reference = QMetaMethod::fromSignal(&LinkNode::isReferenceChanged).methodIndex();
        // The link's signals all come in as id 0, so the sender's signal index tells them apart.
        // arguments[0] is the place for a return value and the parameters follow, so arguments[3]
        // is the third one, the bool.
        if (id == 0 && senderSignalIndex() == reference)
            *m_log << QStringLiteral("every: reference %1").arg(*static_cast<bool*>(arguments[3]));
        return -1;
    }

private:
    QStringList* m_log;
};

} // namespace

// Two tests run lists of named steps against one link. endsHearInTheirPlace() checks the order of
// calls through m_log; leavingEndsAreNotCalled() asks the link which ideas it calls after
// deletions, moves, undo and redo. Both rely on init() for a fresh document and an empty log per
// row.
class TestLinkConnOrder : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_log.clear();
    }
    void cleanup()
    {
        // The listeners go first, so none of them hears what the link may emit while the document
        // is taken down. Deferred deletes are run while the singletons still exist.
        m_listeners.clear();
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void endsHearInTheirPlace_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        const QString central = QStringLiteral("child central 1");
        const QString heard = QStringLiteral("listener: reference 1");
        const QString every = QStringLiteral("every: reference 1");
        QTest::newRow("listener after the ends") << QStringList{ "join", "listen", "reference" }
                                                 << QStringList{ central, heard };
        QTest::newRow("listener before the ends") << QStringList{ "listen", "join", "reference" }
                                                  << QStringList{ heard, central };
        QTest::newRow("listener between the ends")
            << QStringList{ "join parent", "listen", "join child", "reference" } << QStringList{ heard, central };
        QTest::newRow("listener between the ends, child first")
            << QStringList{ "join child", "listen", "join parent", "reference" } << QStringList{ central, heard };
        // The second "listen" adds a new listener behind the ends; the place of the first one is
        // not kept.
        QTest::newRow("listener before, gone, back after")
            << QStringList{ "listen", "join", "unlisten", "listen", "reference" } << QStringList{ central, heard };
        QTest::newRow("listener before, destroyed, another after")
            << QStringList{ "listen", "join", "destroy listener", "listen", "reference" }
            << QStringList{ central, heard };
        // The order starts as parent, child, listener. Leaving and joining again puts the child
        // behind the listener, so the listener is heard first.
        QTest::newRow("child left and joined again after the listener")
            << QStringList{ "join", "listen", "leave child", "join child", "reference" }
            << QStringList{ heard, central };
        // The child gives up its place and takes one at the end, but the first listener is gone by
        // then and the second comes later still, so the child is heard first.
        QTest::newRow("child left and joined again, listener gone between")
            << QStringList{ "listen", "join", "leave child", "unlisten", "join child", "listen", "reference" }
            << QStringList{ central, heard };
        // Qt calls the listeners of every signal after those of the one.
        QTest::newRow("every-signal listener before the ends")
            << QStringList{ "listen every", "join", "reference" } << QStringList{ central, every };
        QTest::newRow("every-signal listener after the ends")
            << QStringList{ "join", "listen every", "reference" } << QStringList{ central, every };
        QTest::newRow("two listeners around the ends")
            << QStringList{ "listen", "join", "listen every", "reference" } << QStringList{ heard, central, every };
        // Blocking the link's signals silences the child too, so the log stays empty. The flag
        // itself still changes, which the test checks at its end.
        QTest::newRow("blocked link") << QStringList{ "join", "listen", "block", "reference" } << QStringList{};
        QTest::newRow("child left") << QStringList{ "join", "listen", "leave child", "reference" }
                                    << QStringList{ heard };
        QTest::newRow("child destroyed") << QStringList{ "join", "destroy child", "listen", "reference" }
                                         << QStringList{ heard };
        QTest::newRow("child destroyed, listener before")
            << QStringList{ "listen", "join", "destroy child", "reference" } << QStringList{ heard };
    }

    void endsHearInTheirPlace()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        IdeaNode* parent = Orbel::Test::addTreeIdea(m_layers);
        QPointer<IdeaNode> child = Orbel::Test::addTreeIdea(m_layers);
        // The link is made without ends, so that the steps alone decide when an end joins in
        // relation to the listeners.
        auto* link = linkNodeCast(Orbel::Test::addTypedChild(m_layers, Node::LinkNodeType));
        QVERIFY(parent && child && link);
        link->setVisible_p(0, true);
        // Joining makes the child a non-central idea; only the change back
        // is written down.
        connect(child.data(), &IdeaNode::isCentralChanged, this, [this](const QUuid&, int, bool central) {
            if (central)
                m_log << QStringLiteral("child central 1");
        });
        // Joins the end and then sets what makes it a child: not central, and one level below the
        // parent. If it stayed central, the reference change would have nothing to turn back and
        // the log would get no entry.
        const auto joinChild = [&] {
            link->addNeighbour_p(0, child);
            child->setCentral_p(0, false, false);
            child->setLevel_p(0, parent->level(0) + 1);
            child->setPriority_p(0, 1);
        };
        for (const QString& step : std::as_const(steps)) {
            if (step == QLatin1String("join")) {
                link->addNeighbour_p(0, parent);
                joinChild();
            } else if (step == QLatin1String("join parent")) {
                link->addNeighbour_p(0, parent);
            } else if (step == QLatin1String("join child")) {
                joinChild();
            } else if (step == QLatin1String("leave child")) {
                link->removeNeighbour_p(0, child);
            } else if (step == QLatin1String("listen")) {
                // The plain QObject is the connection's context: destroying it ends the
                // connection, which "destroy listener" uses.
                auto listener = std::make_unique<QObject>();
                connect(link, &LinkNode::isReferenceChanged, listener.get(), [this](const QUuid&, int, bool reference) {
                    m_log << QStringLiteral("listener: reference %1").arg(reference);
                });
                m_listeners.push_back(std::move(listener));
            } else if (step == QLatin1String("listen every")) {
                m_listeners.push_back(std::make_unique<EverySignalListener>(link, &m_log));
            } else if (step == QLatin1String("unlisten")) {
                // Drops the connection but keeps the object in m_listeners. back() is the newest
                // listener, so a "listen" has to come before this step.
                disconnect(link, &LinkNode::isReferenceChanged, m_listeners.back().get(), nullptr);
            } else if (step == QLatin1String("destroy listener")) {
                m_listeners.pop_back();
            } else if (step == QLatin1String("destroy child")) {
                // Deletes the child directly rather than through deleteChild(), so the link has to
                // cope with an end that simply ceases to exist.
                delete child.data();
                QVERIFY(!child);
            } else if (step == QLatin1String("block")) {
                link->blockSignals(true);
            } else if (step == QLatin1String("reference")) {
                link->setReference_p(true);
            } else {
                // A misspelt step fails the row instead of being passed over.
                QFAIL(qPrintable(step));
            }
        }
        QCOMPARE(link->isReference(), true);
        QCOMPARE(m_log, expected);
    }

    void leavingEndsAreNotCalled_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("called");
        QTest::newRow("joined") << QStringList{} << QStringList{ "parent", "child" };
        QTest::newRow("link deleted") << QStringList{ "delete link" } << QStringList{};
        QTest::newRow("link deleted, undone") << QStringList{ "delete link", "undo" }
                                              << QStringList{ "parent", "child" };
        QTest::newRow("link deleted, undone, redone") << QStringList{ "delete link", "undo", "redo" }
                                                      << QStringList{};
        // With one end deleted, the other is not called either. An empty list also fits a link
        // that can no longer be found by its id.
        QTest::newRow("child deleted") << QStringList{ "delete child" } << QStringList{};
        QTest::newRow("child deleted, undone") << QStringList{ "delete child", "undo" }
                                               << QStringList{ "parent", "child" };
        QTest::newRow("parent deleted, undone, redone") << QStringList{ "delete parent", "undo", "redo" }
                                                        << QStringList{};
        QTest::newRow("child end moved to another idea") << QStringList{ "move end" }
                                                         << QStringList{ "parent", "other" };
        // Moving an end is two undo steps, unlinkFrom() and linkTo(), so it takes two undos to get
        // back to the child.
        QTest::newRow("child end moved, undone") << QStringList{ "move end", "undo", "undo" }
                                                 << QStringList{ "parent", "child" };
        QTest::newRow("child end moved, undone, redone") << QStringList{ "move end", "undo", "undo", "redo", "redo" }
                                                         << QStringList{ "parent", "other" };
    }

    void leavingEndsAreNotCalled()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, called);
        DocumentUndoStack* undo = m_fixture->document()->undoStack();
        QVERIFY(undo);
        QPointer<IdeaNode> parent = Orbel::Test::addTreeIdea(m_layers);
        QPointer<IdeaNode> child = Orbel::Test::addTreeIdea(m_layers);
        QPointer<IdeaNode> other = Orbel::Test::addTreeIdea(m_layers);
        QPointer<LinkNode> link = LinkNode::createLink(m_layers);
        QVERIFY(parent && child && other && link);
        QVERIFY(LinkNode::connectLink(link, 0, parent, child, parent));
        // Ids are taken before the steps, since after an undo the pointers above may refer to
        // replaced nodes while the ids still find the new ones.
        const QUuid linkId = link->id();
        const QList<QPair<QString, QUuid>> ideaIds{ { QStringLiteral("parent"), parent->id() },
                                                   { QStringLiteral("child"), child->id() },
                                                   { QStringLiteral("other"), other->id() } };
        for (const QString& step : std::as_const(steps)) {
            if (step == QLatin1String("delete link"))
                m_layers->deleteChild(link);
            else if (step == QLatin1String("delete child"))
                m_layers->deleteChild(child);
            else if (step == QLatin1String("delete parent"))
                m_layers->deleteChild(parent);
            else if (step == QLatin1String("move end")) {
                link->unlinkFrom(0, child);
                link->linkTo(0, other);
            } else if (step == QLatin1String("undo"))
                undo->undo();
            else if (step == QLatin1String("redo"))
                undo->redo();
            else
                QFAIL(qPrintable(step));
        }
        // Undoing a deletion brings back new nodes with the old ids.
        const auto living = [this](const QUuid& id) { return m_layers->childById(id); };
        // Looked up afresh by id. It may be null after a deletion, which leaves the hearing list
        // empty.
        const QPointer<LinkNode> joined = linkNodeCast(living(linkId));
        QStringList hearing;
        for (const auto& [name, id] : ideaIds) {
            if (joined && joined->hearsReferenceDirectly(ideaNodeCast(living(id))))
                hearing << name;
        }
        QCOMPARE(hearing, called);
        // Nor the deleted ideas that undoing replaced.
        for (const QPointer<IdeaNode>& made : { parent, child, other }) {
            // A deleted node can still exist at this point, in the Zombie state; pointers that
            // have already become null are skipped.
            if (joined && made && made->state() == Node::Zombie)
                QVERIFY(!joined->hearsReferenceDirectly(made));
        }
        // Without a history the deleted nodes are destroyed; the link, when
        // it is still there, calls no idea that is gone.
        undo->clear();
        // Carries out the pending deletions now, so that the calls below run after the nodes are
        // gone and not before.
        Orbel::Test::flushDeferredDeletes();
        if (joined) {
            // Nothing is compared here. Flipping the flag twice makes the link call its ends for
            // both values and leaves the flag as it was; a call to a destroyed idea would touch
            // freed memory at this point.
            joined->setState(Node::Active);
            joined->setReference_p(!joined->isReference());
            joined->setReference_p(!joined->isReference());
        }
    }

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // Written by the listeners and by the child's central signal. The test object is shared by all
    // rows, so init() has to empty it.
    QStringList m_log;
    // Owns the listeners in the order they came, as the steps work on the last one. One that was
    // only disconnected stays here until cleanup().
    std::vector<std::unique_ptr<QObject>> m_listeners;
};

ORBEL_TEST_GUILESS_MAIN(TestLinkConnOrder)

#include "tst_linkconnorder.moc"
