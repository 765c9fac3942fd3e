#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QPointF>
#include <QRectF>
#include <QSignalSpy>
#include <QSizeF>
#include <QTest>
#include <QVector2D>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

QPointF pointOf(const IdeaNode* idea)
{
    const Vec2D at = idea->position(0);
    return QPointF(at.x, at.y);
}

} // namespace

// Ideas without a shape measure 100 x 100 about their position.
class TestFreePlacement : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    CanvasNode* m_canvas = nullptr;

    IdeaNode* addIdea(const Vec2D& at)
    {
        IdeaNode* idea = Orbel::Test::addTreeIdea(m_layers);
        idea->moveTo_p(0, at, false, true, false);
        return idea;
    }

    int steps() const { return m_fixture->stack()->count(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_canvas = Orbel::Test::documentCanvas(*m_fixture);
        m_canvas->setSearchSeed(7);
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void placeBesideSearchesFromTheOtherIdea()
    {
        IdeaNode* other = addIdea(Vec2D(500, 300));
        IdeaNode* idea = addIdea(Vec2D(-500, -500));
        QSignalSpy moves(idea, &IdeaNode::movedTo);
        const int before = steps();
        idea->placeBeside(other, 0);
        QCOMPARE(pointOf(idea), QPointF(700, 300));
        QCOMPARE(moves.count(), 1);
        QCOMPARE(steps(), before + 1);

        // Through the sibling's id, the same search; for a second idea the
        // first candidate is taken and the walk finds a spot clear of it.
        IdeaNode* second = addIdea(Vec2D(-500, -500));
        // Ideas that become active refit the canvas: widen it again.
        m_canvas->setCanvasRect_p(0, QRectF(-1000, -1000, 2000, 2000));
        second->placeBesideSibling(other->id(), 0);
        const QPointF spot = pointOf(second);
        QVERIFY(spot != QPointF(-500, -500));
        QVERIFY2(!idea->rect(0, false).intersects(QRectF(spot, QSizeF(100, 100))), "the spot is free");
    }

    void missingPiecesLeaveTheIdeaWhereItIs()
    {
        IdeaNode* idea = addIdea(Vec2D(-500, -500));
        IdeaNode* other = addIdea(Vec2D(500, 300));
        LinkNode* link = Orbel::Test::addTreeLink(m_layers, other, addIdea(Vec2D(0, 0)));
        // An idea outside any tree, as one not yet inserted.
        IdeaNode loose(1);
        const int before = steps();

        idea->placeBeside(&loose, 0);
        idea->placeBeside(nullptr, 0);
        loose.placeBeside(other, 0);
        // A link is no idea to be placed beside.
        idea->placeBesideSibling(link->id(), 0);
        idea->placeBesideSibling(QUuid::createUuid(), 0);
        QCOMPARE(pointOf(idea), QPointF(-500, -500));
        QCOMPARE(loose.position(0).x, 0.0);
        QCOMPARE(steps(), before);

        // Without a canvas among the siblings.
        m_layers->deleteChild_p(m_canvas);
        m_canvas = nullptr;
        idea->moveToFreePosition(0, 500, 300);
        idea->placeNear(0, other);
        idea->placeNear(0, nullptr);
        QCOMPARE(pointOf(idea), QPointF(-500, -500));
        QCOMPARE(steps(), before);
    }

    void placeNearWithoutAnotherIdeaLeavesItsOwnSpot()
    {
        // The idea's own spot is free of others, yet it moves to the first
        // free candidate of the search from there.
        IdeaNode* idea = addIdea(Vec2D(100, 50));
        idea->placeNear(0, nullptr);
        QCOMPARE(pointOf(idea), QPointF(300, 50));

        idea->moveToFreePosition(0, -400, 20);
        QCOMPARE(pointOf(idea), QPointF(-200, 20));
    }

    void placeNearGoesAwayFromTheOtherIdeasParent()
    {
        // A central star idea answers the up direction of its own layout as
        // the way to its parent: the new idea goes below it.
        IdeaNode* other = addIdea(Vec2D(100, 100));
        IdeaNode* idea = addIdea(Vec2D(-500, -500));
        const int before = steps();
        idea->placeNear(0, other);
        QCOMPARE(pointOf(idea), QPointF(100, 300));
        QCOMPARE(steps(), before + 1);
        m_fixture->stack()->undo();
        QCOMPARE(pointOf(idea), QPointF(-500, -500));
    }
};

ORBEL_TEST_GUILESS_MAIN(TestFreePlacement)

#include "tst_freeplacement.moc"
