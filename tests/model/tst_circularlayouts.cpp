#include "core/global/enums.h"
#include "core/uiutil/vec2d.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/model/helper_layoutfixture.h"
#include "tests/support/testenvironment.h"

#include <QRectF>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::Test::LayoutFixture;
using Orbel::Test::pointText;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;

namespace {

constexpr double Pi = 3.1415926535;
// Positions are stored as 32-bit floats.
constexpr double Tolerance = 1e-3;

// The angle of p seen from c, clockwise from 12 o'clock, in [0, 2pi).
double clockAngle(const Vec2D& c, const Vec2D& p)
{
    const double a = std::atan2(p.x - c.x, -(p.y - c.y));
    return a < 0 ? a + 2 * Pi : a;
}

Vec2D sum(const Vec2D& a, const Vec2D& b)
{
    return Vec2D(a.x + b.x, a.y + b.y);
}

} // namespace

class TestCircularLayouts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LayoutFixture> m_fixture;

    // Four children on a square about the point, none with a circle centre
    // yet; linked out of heading order.
    QList<IdeaNode*> fourChildrenAbout(IdeaNode* idea, const Vec2D& at)
    {
        const QList<Vec2D> spots{ { 0, -200 }, { 200, 0 }, { 0, 200 }, { -200, 0 } };
        QList<IdeaNode*> children;
        for (int i = 0; i < 4; ++i)
            children << m_fixture->childOf(idea, sum(at, spots[(i + 2) % 4]), Enums::Star);
        // Heading order: the third linked first.
        const QList<int> priorities{ 3, 4, 1, 2 };
        for (int i = 0; i < 4; ++i)
            children[i]->setPriority_p(0, priorities[i]);
        return { children[2], children[3], children[0], children[1] };
    }

private slots:
    void init() { m_fixture = std::make_unique<LayoutFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // An idea inside the ring of its children: they land on one circle
    // centred on the idea at equal steps in heading order, the first just
    // after 12 o'clock going clockwise (just before it, anticlockwise), and
    // each child's circle centre points from it to the idea.
    void ringAroundTheIdea_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("clockwise") << int(Enums::CircularChainClockwise);
        QTest::newRow("anticlockwise") << int(Enums::CircularChainAntiClockwise);
    }
    void ringAroundTheIdea()
    {
        QFETCH(int, layout);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(30, 40), layout);
        const QList<IdeaNode*> children = fourChildrenAbout(idea, Vec2D(30, 40));
        idea->autoArrange(0, -1, false, 0.0, false);

        const Vec2D o = idea->position(0);
        QVERIFY2(o.distanceTo(Vec2D(30, 40)) < Tolerance, qPrintable(pointText(o)));
        const double radius = o.distanceTo(children[0]->position(0));
        QVERIFY2(radius > 100, qPrintable(QString::number(radius)));
        const bool clockwise = layout == Enums::CircularChainClockwise;
        const double first = clockAngle(o, children[0]->position(0));
        QVERIFY2(clockwise ? first > 0 && first < Pi / 2 : first > 3 * Pi / 2, qPrintable(QString::number(first)));
        for (int i = 0; i < 4; ++i) {
            const Vec2D p = children[i]->position(0);
            QVERIFY2(std::abs(o.distanceTo(p) - radius) < Tolerance, qPrintable(pointText(p)));
            const double expected = std::fmod(first + (clockwise ? 1 : -1) * i * Pi / 2 + 2 * Pi, 2 * Pi);
            QVERIFY2(std::abs(clockAngle(o, p) - expected) < 1e-4, qPrintable(pointText(p)));
            QVERIFY2(sum(p, children[i]->circleCentre(0)).distanceTo(o) < Tolerance,
                     qPrintable(pointText(children[i]->circleCentre(0))));
        }
    }

    // An idea above and outside its children: the ring hangs centred below
    // it, the top of its bounding rectangle a level gap below the idea's
    // shape (100 with an organic first link).
    void ringHangsBelow_data()
    {
        QTest::addColumn<bool>("organic");
        QTest::addColumn<double>("levelGap");
        QTest::newRow("plain") << false << 50.0;
        QTest::newRow("organic") << true << 100.0;
    }
    void ringHangsBelow()
    {
        QFETCH(bool, organic);
        QFETCH(double, levelGap);
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, -700), Enums::CircularChainClockwise);
        const QList<IdeaNode*> children = fourChildrenAbout(idea, Vec2D(0, 0));
        if (organic)
            idea->firstDownLink(0)->setLineStyle_p(Enums::LineOrganic);
        idea->autoArrange(0, -1, false, 0.0, false);

        QRectF bounds;
        for (IdeaNode* child : children)
            bounds |= child->rect(0, false);
        QVERIFY2(std::abs(bounds.top() - (-700 + 50 + levelGap)) < Tolerance, qPrintable(QString::number(bounds.top())));
        QVERIFY2(std::abs(bounds.center().x()) < Tolerance, qPrintable(QString::number(bounds.center().x())));
        // Still one ring in heading order about the circle centre.
        const Vec2D centre = sum(children[0]->position(0), children[0]->circleCentre(0));
        for (IdeaNode* child : children)
            QVERIFY(sum(child->position(0), child->circleCentre(0)).distanceTo(centre) < Tolerance);
        const double first = clockAngle(centre, children[0]->position(0));
        QVERIFY2(first > 0 && first < Pi / 2, qPrintable(QString::number(first)));
    }

    // A single child goes to 6 o'clock of its circle: straight below the
    // idea, a level gap below its shape, its circle centre above it.
    void singleChildAtSixOClock()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(100, 100), Enums::CircularChainAntiClockwise);
        IdeaNode* child = m_fixture->childOf(idea, Vec2D(400, -300), Enums::Star);
        idea->autoArrange(0, -1, false, 0.0, false);
        const Vec2D p = child->position(0);
        QVERIFY2(std::abs(p.x - 100) < Tolerance && std::abs(p.y - (100 + 50 + 50 + 50)) < Tolerance,
                 qPrintable(pointText(p)));
        const Vec2D centre = child->circleCentre(0);
        QVERIFY2(std::abs(centre.x) < Tolerance && centre.y < 0, qPrintable(pointText(centre)));
    }

    // A child with a star layout keeps its star and is carried around the
    // ring as one box, its star facing away from the circle's centre.
    void starChildCarriedAsBox()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::CircularChainClockwise);
        const QList<IdeaNode*> children = fourChildrenAbout(idea, Vec2D(0, 0));
        IdeaNode* star = children[1];
        IdeaNode* a = m_fixture->childOf(star, Vec2D(0, 0), Enums::Star);
        IdeaNode* b = m_fixture->childOf(star, Vec2D(10, 0), Enums::Star);
        idea->autoArrange(0, -1, false, 0.0, false);

        const Vec2D o = idea->position(0);
        const Vec2D s = star->position(0);
        const Vec2D pa = a->position(0);
        const Vec2D pb = b->position(0);
        QVERIFY2(o.distanceTo(pa) > o.distanceTo(s) && o.distanceTo(pb) > o.distanceTo(s),
                 qPrintable(pointText(s) + pointText(pa) + pointText(pb)));
        QVERIFY(std::abs(s.distanceTo(pa) - s.distanceTo(pb)) < Tolerance);
        // The box ring: every child idea on one circle about the idea.
        for (IdeaNode* child : children)
            QVERIFY2(std::abs(o.distanceTo(child->position(0)) - o.distanceTo(s)) < Tolerance,
                     qPrintable(pointText(child->position(0))));
        for (IdeaNode* n : { a, b })
            QCOMPARE(n->layoutPosition().x, 0.0);
    }

    // Ideas on one spot leave no coordinate that is no number.
    void coincidentIdeasStayFinite()
    {
        IdeaNode* idea = m_fixture->ideaAt(Vec2D(0, 0), Enums::CircularChainClockwise);
        QList<IdeaNode*> all{ idea };
        for (int i = 0; i < 3; ++i)
            all << m_fixture->childOf(idea, Vec2D(0, 0), Enums::Star);
        all << m_fixture->childOf(all[1], Vec2D(0, 0), Enums::Star);
        idea->autoArrange(0, -1, false, 0.0, false);
        for (IdeaNode* n : all) {
            QVERIFY2(std::isfinite(n->position(0).x) && std::isfinite(n->position(0).y),
                     qPrintable(pointText(n->position(0))));
            QVERIFY2(std::isfinite(n->circleCentre(0).x) && std::isfinite(n->circleCentre(0).y),
                     qPrintable(pointText(n->circleCentre(0))));
        }
    }
};

ORBEL_TEST_GUILESS_MAIN(TestCircularLayouts)
#include "tst_circularlayouts.moc"
