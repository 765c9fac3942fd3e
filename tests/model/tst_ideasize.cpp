/*
 * Checks how large an idea is: the size of shape and title together, the radius and rectangle that
 * follow from it, and the cached copies of size and radius. Each test builds its ideas on a
 * document made afresh in init(), with shapes that the test object owns and the ideas merely point
 * to. The flag passed to titleShapeSize() and shapeRadius() picks the path: true measures again,
 * false answers from the cache once afterLoad() or a fit has filled it. The last tests cover
 * fitting, where the idea's transform may change to make room for the title.
 */
#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shapecircle.h"
#include "shapes/shapesquare.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QFont>
#include <QGuiApplication>
#include <QRectF>
#include <QSizeF>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

class TestIdeaSize : public QObject
{
    Q_OBJECT

private:
    // Owns the document, and with it the ideas under m_layers. It is reset before the shapes, so
    // no idea outlives a shape during cleanup().
    std::unique_ptr<DocumentFixture> m_fixture;
    LayeredNode* m_layers = nullptr;
    // The ideas do not keep these alive: after a reset, shape() returns null on an idea that used
    // the shape.
    std::unique_ptr<Orbel::ShapeLib::Shape> m_square;
    std::unique_ptr<Orbel::ShapeLib::Shape> m_circle;

    // An idea in the pinned font, sized by its transform on a square (whose
    // unit box the transform stretches; the title on top of the shape does
    // not change its size).
    IdeaNode* addIdea(double width, double height, const Vec2D& at = Vec2D())
    {
        IdeaNode* idea = ideaNodeCast(Orbel::Test::addTypedChild(m_layers, Node::TextIdeaType));
        idea->setFont_p(QFont(QStringLiteral("DejaVu Sans"), 12));
        // The diagonal of the matrix carries the size, so m11 is the width and m22 the height. The
        // position is not part of it; moveTo_p() below sets that for layer 0.
        idea->setWMatrix_p(QTransform(width, 0, 0, height, 0, 0));
        idea->setShapePtr_p(m_square.get());
        idea->moveTo_p(0, at, false, true, false);
        return idea;
    }

private slots:
    void init()
    {
        // The registry is created before the document and destroyed after it, so it is there for
        // the document's whole life.
        Orbel::DocLib::DocRegistrySingleton::create();
        m_fixture = std::make_unique<DocumentFixture>();
        m_layers = m_fixture->document()->documentNode();
        m_square = std::make_unique<Orbel::ShapeLib::ShapeSquare>();
        m_circle = std::make_unique<Orbel::ShapeLib::ShapeCircle>();
    }
    void cleanup()
    {
        m_fixture.reset();
        m_square.reset();
        m_circle.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void withoutAShapeAnIdeaIsAHundredSquare()
    {
        IdeaNode* idea = ideaNodeCast(Orbel::Test::addTypedChild(m_layers, Node::TextIdeaType));
        idea->moveTo_p(0, Vec2D(10, 20), false, true, false);
        QCOMPARE(idea->shape(), nullptr);
        QCOMPARE(idea->titleShapeSize(0, true), QSizeF(100, 100));
        QCOMPARE(idea->shapeRadius(true), 0.0);
        // Half of the default 100 x 100 is taken off the position: 10 - 50 = -40 and 20 - 50 =
        // -30. The radius stays 0 all the same, because without a shape it is not derived from
        // that default size.
        QCOMPARE(idea->rect(0, false), QRectF(-40, -30, 100, 100));
        idea->afterLoad();
        QCOMPARE(idea->cachedTitleShapeSize(), QSizeF(100, 100));
        QCOMPARE(idea->cachedShapeRadius(), 0.0);
    }

    void theRectIsCentredOnThePosition()
    {
        IdeaNode* idea = addIdea(40, 30, Vec2D(10, 20));
        QCOMPARE(idea->titleShapeSize(0, true), QSizeF(40, 30));
        // Half of 40 x 30 on each side of (10, 20) gives x from -10 to 30 and y from 5 to 35.
        QCOMPARE(idea->rect(0, true), QRectF(QPointF(-10, 5), QPointF(30, 35)));
        // The radius is half the diagonal: hypot(40, 30) = 50, halved to 25.
        QCOMPARE(idea->shapeRadius(true), 25.0);
        // A layer beyond the idea's lists reads the position (0, 0).
        QCOMPARE(idea->rect(7, true), QRectF(QPointF(-20, -15), QPointF(20, 15)));
    }

    void theCachesAreWrittenOnlyAfterLoading()
    {
        IdeaNode* idea = addIdea(40, 30);
        // An invalid cache is computed afresh on every request, never stored.
        QCOMPARE(idea->titleShapeSize(0, false), QSizeF(40, 30));
        QVERIFY(!idea->cachedTitleShapeSize().isValid());
        idea->setWMatrix_p(QTransform(60, 0, 0, 80, 0, 0));
        // The new transform shows through at once although the cache was allowed, since nothing
        // has been stored yet. For 60 x 80 the diagonal is 100 and the radius 50.
        QCOMPARE(idea->titleShapeSize(0, false), QSizeF(60, 80));
        QCOMPARE(idea->shapeRadius(false), 50.0);
        QCOMPARE(idea->cachedShapeRadius(), 0.0);

        idea->afterLoad();
        QCOMPARE(idea->cachedTitleShapeSize(), QSizeF(60, 80));
        QCOMPARE(idea->cachedShapeRadius(), 50.0);
        // Until the next refresh the caches answer.
        idea->setWMatrix_p(QTransform(40, 0, 0, 30, 0, 0));
        // Changing the transform does not invalidate the caches. Code that needs the current size
        // after such a change must pass true or refresh first, as the next checks show: 60 x 80
        // from the cache, 40 x 30 when measured.
        QCOMPARE(idea->titleShapeSize(0, false), QSizeF(60, 80));
        QCOMPARE(idea->shapeRadius(false), 50.0);
        QCOMPARE(idea->titleShapeSize(0, true), QSizeF(40, 30));
        QCOMPARE(idea->shapeRadius(true), 25.0);
    }

    void aShapeThatGoesAwayLeavesTheIdeaWithout()
    {
        IdeaNode* idea = addIdea(40, 30);
        // Destroys the shape while the idea still refers to it. The idea must notice, and falls
        // back to the same 100 x 100 size and zero radius as one that was given no shape.
        m_square.reset();
        QCOMPARE(idea->shape(), nullptr);
        QCOMPARE(idea->titleShapeSize(0, true), QSizeF(100, 100));
        QCOMPARE(idea->shapeRadius(true), 0.0);
    }

    void shownNumberLabelsAreMeasuredWithTheTitle()
    {
        // A title band under a narrow shape: every word wraps to a line of
        // its own, so the band grows with the words measured.
        IdeaNode* parent = addIdea(20, 20);
        IdeaNode* child = addIdea(20, 20);
        IdeaNode* twin = addIdea(20, 20);
        Orbel::Test::addTreeLink(m_layers, parent, child);
        for (IdeaNode* idea : { child, twin })
            idea->setTitleLocation_p(Enums::TitleUnderneath);
        child->setTitle_p(QStringLiteral("Word"));
        // The twin has no parent and spells the number out in its title. Its size is therefore the
        // reference for what the child must measure once its own label "1" is shown.
        twin->setTitle_p(QStringLiteral("1. Word"));
        const QSizeF plain = child->titleShapeSize(0, true);
        const QSizeF numbered = twin->titleShapeSize(0, true);
        QVERIFY2(numbered.height() > plain.height(), "the heading number takes a line of its own");

        m_fixture->document()->documentSettings()->ideaMapStyle()->setShowNumberLabels(true);
        QCOMPARE(child->headingId(0).toString(), QStringLiteral("1"));
        QCOMPARE(child->titleShapeSize(0, true), numbered);
        // The cached sizes are those of layer 0 and the plain title.
        QCOMPARE(child->shapeRadius(true), 0.5 * std::hypot(plain.width(), plain.height()));
    }

    void subtreeRadius()
    {
        // Radius 50 (60 x 80), with a child of radius 30 (36 x 48) at
        // distance 100.
        IdeaNode* parent = addIdea(60, 80);
        // The offset (60, 80) has length 100. The parent's result is the larger of its own radius,
        // 50, and the child's reach, 100 + 30 = 130.
        IdeaNode* child = addIdea(36, 48, Vec2D(60, 80));
        Orbel::Test::addTreeLink(m_layers, parent, child);
        parent->afterLoad();
        child->afterLoad();
        QCOMPARE(parent->subtreeRadius(0), 130.0);
        // A leaf covers its own shape.
        QCOMPARE(child->subtreeRadius(0), 30.0);
        // A leaf whose cache is still empty is measured afresh.
        IdeaNode* fresh = addIdea(60, 80);
        QCOMPARE(fresh->cachedShapeRadius(), 0.0);
        QCOMPARE(fresh->subtreeRadius(0), 50.0);
    }

    void fittingGrowsTheShapeForTheTitleInOneStep()
    {
        IdeaNode* idea = addIdea(20, 20);
        idea->setShapePtr_p(m_circle.get());
        idea->setTitle_p(QStringLiteral("A title far too long for a shape this small"));
        const QTransform before = idea->wMatrix();
        DocumentUndoStack* stack = m_fixture->stack();
        // The baseline is taken after the set-up, so only what the fit itself adds is counted.
        const int steps = stack->count();

        idea->adjustShapeToFitTitle();
        QVERIFY2(idea->wMatrix().m11() > before.m11(), "the shape grows to hold the title");
        QCOMPARE(stack->count(), steps + 1);
        // The fit refreshes both caches on its own, without a call to afterLoad(): each equals a
        // fresh measurement of the grown shape.
        QCOMPARE(idea->cachedTitleShapeSize(), idea->titleShapeSize(0, true));
        QCOMPARE(idea->cachedShapeRadius(), idea->shapeRadius(true));
        QVERIFY(idea->cachedShapeRadius() > 0);

        stack->undo();
        QCOMPARE(idea->wMatrix(), before);
    }

    void onlyAdjustShapeFits_data()
    {
        QTest::addColumn<int>("option");
        QTest::newRow("dontfit") << int(Enums::DontFit);
        QTest::newRow("adjustfont") << int(Enums::AdjustFont);
        QTest::newRow("adjustsingleline") << int(Enums::AdjustSingleLine);
    }
    void onlyAdjustShapeFits()
    {
        QFETCH(int, option);
        IdeaNode* idea = addIdea(20, 20);
        idea->setTitle_p(QStringLiteral("A title far too long for a shape this small"));
        idea->setFitTitle_p(option);
        const QTransform before = idea->wMatrix();
        const int steps = m_fixture->stack()->count();
        idea->adjustShapeToFitTitle();
        QCOMPARE(idea->wMatrix(), before);
        QCOMPARE(m_fixture->stack()->count(), steps);
        // With these options the call returns without touching the caches either: the size is
        // still invalid, as it was before the first load.
        QVERIFY(!idea->cachedTitleShapeSize().isValid());
    }

    void aNewTitleLocationRefitsTheShape()
    {
        IdeaNode* idea = addIdea(20, 20);
        idea->setTitle_p(QStringLiteral("A title far too long for a shape this small"));
        const QTransform before = idea->wMatrix();
        // Picks whichever of the two locations the idea does not have, so that the value really
        // changes whatever the default is. The setter alone has to trigger the refit;
        // adjustShapeToFitTitle() is not called here.
        idea->setTitleLocation_p(Enums::TitleOnTop == idea->titleLocation() ? int(Enums::TitleUnderneath)
                                                                            : int(Enums::TitleOnTop));
        QVERIFY(idea->wMatrix() != before);
        QVERIFY(idea->cachedShapeRadius() > 0);
    }
};

ORBEL_TEST_GUILESS_MAIN(TestIdeaSize)

#include "tst_ideasize.moc"
