// How the canvas hears its ideas: an idea tells the canvas that joined it
// of its visibility, its collapsing and its requests to be the rotation
// centre itself, ahead of the listeners of its signals, as the first
// listener of those signals heard them; no connection is made per idea. A
// second canvas among the same ideas listens through connections.
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/connectionrecord.h"
#include "model/node/layerednode.h"
#include "shapes/shapesquare.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QRectF>
#include <QTest>
#include <QTransform>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

enum Change { Hide, Collapse, AskForRotationCentre };

// Makes the change on layer 0 of the idea.
void make(IdeaNode* idea, int change)
{
    switch (change) {
    case Hide:
        idea->setVisible_p(0, false);
        break;
    case Collapse:
        idea->setCollapsed_p(0, true);
        break;
    default:
        idea->requestRotationCenter(0);
    }
}

// What of the canvas a change moves: its rect, or its rotation-centre idea.
QString canvasState(const CanvasNode* canvas, int change)
{
    if (change == AskForRotationCentre)
        return canvas->rotationCenterIdeaId(0).toString();
    const QRectF rect = canvas->canvasRect(0);
    return QStringLiteral("%1 %2 %3 %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The records that join the idea to the canvas.
int recordsBetween(const IdeaNode* idea, const CanvasNode* canvas)
{
    int count = 0;
    for (const ConnectionRecord& record : idea->connectionRecords()) {
        if (record.sender == idea && record.receiver == canvas)
            ++count;
    }
    return count;
}

} // namespace

class TestCanvasNodeFollowing : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    CanvasNode* m_canvas = nullptr;
    std::unique_ptr<Orbel::ShapeLib::Shape> m_square;

    // A 40 by 40 idea centred on the point.
    IdeaNode* addIdea(const Vec2D& at)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers);
        idea->setWMatrix_p(QTransform(40, 0, 0, 40, 0, 0));
        idea->setShapePtr_p(m_square.get());
        idea->moveTo_p(0, at, false, true, false);
        return idea;
    }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_canvas = Orbel::Test::documentCanvas(*m_fixture);
        m_square = std::make_unique<Orbel::ShapeLib::ShapeSquare>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_square.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void theCanvasHearsAheadOfTheListeners_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("hidden") << int(Hide);
        QTest::newRow("collapsed") << int(Collapse);
        QTest::newRow("asks to be the rotation centre") << int(AskForRotationCentre);
    }

    // A listener of the idea's signal finds the canvas changed already.
    void theCanvasHearsAheadOfTheListeners()
    {
        QFETCH(int, change);
        addIdea(Vec2D(0, 0));
        IdeaNode* far = addIdea(Vec2D(1000, 0));
        m_canvas->fitCanvasRectToIdeas(0);
        const QString before = canvasState(m_canvas, change);
        QStringList heard;
        const auto hear = [&] { heard << canvasState(m_canvas, change); };
        connect(far, &DrawableNode::visibilityChanged, this, hear);
        connect(far, &DrawableNode::collapsedChanged, this, hear);
        connect(far, &IdeaNode::setAsRotationCenter, this, hear);

        make(far, change);
        const QString after = canvasState(m_canvas, change);
        QVERIFY(after != before);
        QCOMPARE(heard, QStringList{ after });
    }

    // However many ideas join, the canvas keeps the records it had.
    void noConnectionIsMadePerIdea()
    {
        const qsizetype records = m_canvas->connectionRecords().size();
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 20; ++i)
            ideas << addIdea(Vec2D(100 * i, 0));
        QCOMPARE(m_canvas->connectionRecords().size(), records);
        for (IdeaNode* idea : std::as_const(ideas)) {
            QCOMPARE(idea->followingCanvas(), m_canvas);
            QCOMPARE(recordsBetween(idea, m_canvas), 0);
        }
        // Announcing an idea again joins nothing twice.
        emit m_layers->childReady(ideas.first()->id());
        QCOMPARE(m_canvas->connectionRecords().size(), records);
    }

    // An idea whose signals are blocked tells its canvas nothing either.
    void aBlockedIdeaTellsNoCanvas_data() { theCanvasHearsAheadOfTheListeners_data(); }
    void aBlockedIdeaTellsNoCanvas()
    {
        QFETCH(int, change);
        addIdea(Vec2D(0, 0));
        IdeaNode* far = addIdea(Vec2D(1000, 0));
        m_canvas->fitCanvasRectToIdeas(0);
        const QString before = canvasState(m_canvas, change);
        far->blockSignals(true);
        make(far, change);
        QCOMPARE(canvasState(m_canvas, change), before);
        far->blockSignals(false);
        QCOMPARE(far->followingCanvas(), m_canvas);
    }

    // A second canvas joins through the three connections; it hears after
    // the first, which joined first.
    void aSecondCanvasListensThroughConnections_data() { theCanvasHearsAheadOfTheListeners_data(); }
    void aSecondCanvasListensThroughConnections()
    {
        QFETCH(int, change);
        auto* second = canvasNodeCast(Orbel::Test::addTypedChild(m_layers, Node::CanvasNodeType));
        QVERIFY(second);
        QVERIFY(second != m_canvas);
        addIdea(Vec2D(0, 0));
        IdeaNode* far = addIdea(Vec2D(1000, 0));
        QCOMPARE(far->followingCanvas(), m_canvas);
        QCOMPARE(recordsBetween(far, second), 3);
        QCOMPARE(recordsBetween(far, m_canvas), 0);
        m_canvas->fitCanvasRectToIdeas(0);
        second->fitCanvasRectToIdeas(0);
        const QString before = canvasState(second, change);
        QStringList firstWhenSecondHeard;
        const auto hear = [&] { firstWhenSecondHeard << canvasState(m_canvas, change); };
        connect(second, &CanvasNode::rectChanged, this, hear);
        connect(second, &CanvasNode::rotationCenterIdeaIdChanged, this, hear);

        make(far, change);
        const QString after = canvasState(second, change);
        QVERIFY(after != before);
        QCOMPARE(canvasState(m_canvas, change), after);
        QCOMPARE(firstWhenSecondHeard, QStringList{ after });
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCanvasNodeFollowing)

#include "tst_canvasnodefollowing.moc"
