// An idea hears the links among its neighbours (their reference flag) once,
// however the link came into its list: inserted from either end, on more
// than one layer, put in place by replacing another node without joining,
// or with a connection taken away while the ends announced the link. The
// link calls the idea itself, unless a listener of the flag came first:
// then the idea connects, one recorded connection per signal. The canvas
// follows each idea once, without a connection of its own.
#include "core/global/ideanodetypes.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/connectionrecord.h"
#include "model/node/layerednode.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;

namespace {

// The receiver's records of connections from the sender, as "signal>method".
QStringList recordsFrom(const Node* receiver, const QObject* sender)
{
    QStringList found;
    for (const ConnectionRecord& record : receiver->connectionRecords()) {
        if (record.sender == sender && record.receiver == receiver)
            found << QString::fromLatin1(record.signal + '>' + record.method);
    }
    found.sort();
    return found;
}

// How the idea hears the link's reference flag: called by the link, and
// the records of its connections from the link.
QStringList hearing(const IdeaNode* idea, const LinkNode* link)
{
    QStringList found = recordsFrom(idea, link);
    if (link->hearsReferenceDirectly(idea))
        found.prepend(QStringLiteral("called"));
    return found;
}

const QStringList called{ QStringLiteral("called") };

const QStringList joined{ QStringLiteral("2isReferenceChanged(QUuid,int,bool)>1handleLinkNodeIsReferenceChanged(QUuid,int,bool)"),
                          QStringLiteral("2moved(QUuid,int)>1handleLinkNodeMoved(QUuid,int)") };

} // namespace

class TestNodeConnections : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_layers->ensureLayerCount(2);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Test::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void insertedLinksAreHeardOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("from the idea") << QStringLiteral("idea");
        QTest::newRow("from the link") << QStringLiteral("link");
        QTest::newRow("on two layers") << QStringLiteral("layers");
        QTest::newRow("already listed through a replaced reference") << QStringLiteral("replaced");
        QTest::newRow("taken away while the idea announces the link") << QStringLiteral("taken");
        QTest::newRow("twice in a row") << QStringLiteral("twice");
        QTest::newRow("after a listener of the link") << QStringLiteral("listened");
    }
    void insertedLinksAreHeardOnce()
    {
        QFETCH(QString, path);
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers);
        auto* link = linkNodeCast(Orbel::Test::addTypedChild(m_layers, Node::LinkNodeType));
        QVERIFY(idea && link);
        if (path == QLatin1String("link")) {
            link->insertNeighbour_p(0, idea);
        } else if (path == QLatin1String("layers")) {
            idea->insertNeighbour_p(0, link);
            idea->insertNeighbour_p(1, link);
            QCOMPARE(idea->neighbours(1), QList<DrawableNode*>{ link });
        } else if (path == QLatin1String("replaced")) {
            // The list holds the link without a connection from it.
            auto* old = linkNodeCast(Orbel::Test::addTypedChild(m_layers, Node::LinkNodeType));
            idea->insertNeighbour_p(0, old);
            idea->replaceReferences(old, link);
            QCOMPARE(idea->neighbours(0), QList<DrawableNode*>{ link });
            QVERIFY(recordsFrom(idea, link).isEmpty());
            idea->insertNeighbour_p(0, link);
        } else if (path == QLatin1String("taken")) {
            // The link's end has joined the two by the time the idea
            // announces the link; a listener takes one connection away.
            bool once = true;
            connect(idea, &DrawableNode::linkedToNode, this, [&](const QUuid&, int) {
                if (!std::exchange(once, false))
                    return;
                QCOMPARE(hearing(idea, link), called);
                idea->disconnect_p(link, SIGNAL(moved(QUuid,int)), idea, SLOT(handleLinkNodeMoved(QUuid,int)));
            });
            idea->insertNeighbour_p(0, link);
            QVERIFY(!once);
        } else if (path == QLatin1String("twice")) {
            idea->insertNeighbour_p(0, link);
            idea->insertNeighbour_p(0, link);
        } else if (path == QLatin1String("listened")) {
            connect(link, &LinkNode::isReferenceChanged, this, [] {});
            idea->insertNeighbour_p(0, link);
        } else {
            idea->insertNeighbour_p(0, link);
        }
        QCOMPARE(idea->neighbours(0), QList<DrawableNode*>{ link });
        // A replaced reference leaves the link's own list as it was.
        if (path != QLatin1String("replaced"))
            QCOMPARE(link->neighbours(0), QList<DrawableNode*>{ idea });
        QCOMPARE(hearing(idea, link), path == QLatin1String("listened") ? joined : called);
    }

    void canvasHearsEachIdeaOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("made") << QStringLiteral("made");
        QTest::newRow("announced again") << QStringLiteral("again");
        QTest::newRow("taken away, announced again") << QStringLiteral("taken");
        QTest::newRow("another idea between") << QStringLiteral("between");
        QTest::newRow("deleted, another made") << QStringLiteral("deleted");
    }
    // The canvas follows the idea without a connection of its own and hears
    // each of its requests once.
    void canvasHearsEachIdeaOnce()
    {
        QFETCH(QString, path);
        CanvasNode* canvas = Orbel::Test::documentCanvas(*m_fixture);
        QVERIFY(canvas);
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers);
        QVERIFY(idea);
        QCOMPARE(idea->followingCanvas(), canvas);
        if (path == QLatin1String("again")) {
            emit m_layers->childReady(idea->id());
        } else if (path == QLatin1String("taken")) {
            // There is no connection to take away: the canvas goes on
            // hearing.
            canvas->disconnect_p(idea, SIGNAL(visibilityChanged(QUuid,int,bool)), canvas,
                                 SLOT(handleIdeaVisibilityChanged(QUuid,int,bool)));
            emit m_layers->childReady(idea->id());
        } else if (path == QLatin1String("between")) {
            IdeaNode* other = Orbel::Test::addTreeIdea(m_layers);
            emit m_layers->childReady(idea->id());
            QCOMPARE(other->followingCanvas(), canvas);
            QVERIFY(recordsFrom(canvas, other).isEmpty());
        } else if (path == QLatin1String("deleted")) {
            m_layers->deleteChild_p(idea);
            Orbel::Test::flushDeferredDeletes();
            idea = Orbel::Test::addTreeIdea(m_layers);
            QVERIFY(idea);
        }
        QCOMPARE(idea->followingCanvas(), canvas);
        QVERIFY(recordsFrom(canvas, idea).isEmpty());
        // Heard twice, the request would announce the centre a second time.
        QSignalSpy announced(canvas, &CanvasNode::rotationCenterIdeaIdChanged);
        idea->requestRotationCenter(0);
        QCOMPARE(canvas->rotationCenterIdeaId(0), idea->id());
        QCOMPARE(announced.size(), 1);
    }

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
};

ORBEL_TEST_GUILESS_MAIN(TestNodeConnections)

#include "tst_nodeconnections.moc"
