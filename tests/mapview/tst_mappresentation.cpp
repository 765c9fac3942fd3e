// The map view presented: whether it can start, the turn toward the next
// idea and its length, the fit that stops once the user zoomed, the walk's
// end where it began, and the camera given back when it stops.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/presentationstyle.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QTest>
#include <QVariantAnimation>

#include <cmath>

using namespace Orbel::Document;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

namespace {

struct Options
{
    bool rotation = true;
    bool animate = true;
    bool tilt = true;
    bool fit = false;
};

PresentationStyle* styleOf(const ViewFixture& fixture, const Options& options)
{
    PresentationStyle* style = fixture.document()->documentSettings()->presentationStyle();
    style->setPresentationUseRotation(options.rotation);
    style->setPresentationAnimateRotation(options.animate);
    style->setPresentationUse3DTilt(options.tilt);
    style->setPresentationFitMapIntoWindow(options.fit);
    return style;
}

// A central idea at the origin with one idea below it at the angle (degrees,
// measured from the y axis toward the x axis, as the turn measures).
struct Spoke
{
    Spoke(ViewFixture& fixture, double degrees)
    {
        fixture.canvas()->setMode(0);
        const double radians = degrees / 57.29577951308232;
        central = fixture.addIdea(QStringLiteral("centre"), Vec2D(0, 0));
        outer = fixture.addIdea(QStringLiteral("outer"), Vec2D(300 * std::sin(radians), 300 * std::cos(radians)));
        fixture.link(central, outer);
        fixture.select({ central });
    }
    IdeaNode* central;
    IdeaNode* outer;
};

} // namespace

class TestMapPresentation : public QObject
{
    Q_OBJECT

private slots:
    void init() { Orbel::Test::makeCanvasServices(); }
    void cleanup() { Orbel::Util::Singleton::destroyAll(); }

    void readyOnlyWithIdeas();
    void noTurnWithoutTilt();
    void turnLength_data();
    void turnLength();
    void userZoomStopsTheFit();
    void walkEndsWhereItBegan();
    void stopGivesTheCameraBack_data();
    void stopGivesTheCameraBack();
};

void TestMapPresentation::readyOnlyWithIdeas()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    MindmapViewImpl* view = fixture.view();
    QVERIFY(view->canPresent());
    QVERIFY(!view->isReadyToPresent());
    QVERIFY(!view->preparePresentation(nullptr));
    fixture.addIdea(QStringLiteral("one"), Vec2D(0, 0));
    QVERIFY(view->isReadyToPresent());
    QVERIFY(view->preparePresentation(styleOf(fixture, {})));
}

void TestMapPresentation::noTurnWithoutTilt()
{
    ViewFixture fixture;
    const Spoke spoke(fixture, 90);
    MindmapViewImpl* view = fixture.view();
    QVERIFY(view->preparePresentation(styleOf(fixture, { true, false, false, false })));
    QVERIFY(view->beginPresentation());
    QCOMPARE(fixture.canvas()->mode(), 6);
    // The walk begins at the map's first idea.
    QVERIFY(view->nextStep());
    QVERIFY(spoke.central->isSelected());
    QVERIFY(view->nextStep());
    QVERIFY(spoke.outer->isSelected());
    QCOMPARE(view->rotation(), 0.0);
    QVERIFY(!view->is3DEnabled());
    QVERIFY(view->endPresentation());
    QCOMPARE(fixture.canvas()->mode(), 0);
}

void TestMapPresentation::turnLength_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<int>("duration");
    QTest::newRow("5 degrees") << 5.0 << 500;
    QTest::newRow("30 degrees") << 30.0 << 1000;
    QTest::newRow("90 degrees") << 90.0 << 2000;
    QTest::newRow("180 degrees") << 180.0 << 3000;
}

void TestMapPresentation::turnLength()
{
    QFETCH(double, degrees);
    QFETCH(int, duration);
    ViewFixture fixture;
    Spoke spoke(fixture, degrees);
    MindmapViewImpl* view = fixture.view();
    QVERIFY(view->preparePresentation(styleOf(fixture, {})));
    QCOMPARE(view->rotationAnimation()->duration(), 3000);
    QVERIFY(view->beginPresentation());
    QVERIFY(view->is3DEnabled());
    QTRY_VERIFY(!fixture.canvas()->isAnimating());
    QVERIFY(view->nextStep());
    QVERIFY(spoke.central->isSelected());
    QVERIFY(view->nextStep());
    QVariantAnimation* turn = view->rotationAnimation();
    QCOMPARE(turn->duration(), duration);
    QCOMPARE(turn->startValue().toDouble(), 0.0);
    QVERIFY2(std::abs(turn->endValue().toDouble() - degrees) < 1e-6, qPrintable(turn->endValue().toString()));
    QCOMPARE(turn->state(), QAbstractAnimation::Running);
    // The map turns about the outer idea's central idea.
    QVERIFY(spoke.outer->isSelected());
    QVERIFY(view->endPresentation());
}

void TestMapPresentation::userZoomStopsTheFit()
{
    ViewFixture fixture;
    const Spoke spoke(fixture, 90);
    fixture.addIdea(QStringLiteral("far"), Vec2D(3000, 3000));
    MindmapViewImpl* view = fixture.view();
    const Options fitting{ true, false, true, true };
    QVERIFY(view->preparePresentation(styleOf(fixture, fitting)));
    QVERIFY(view->beginPresentation());
    Orbel::MMView::Canvas* canvas = fixture.canvas();
    QTRY_VERIFY(!canvas->isAnimating());
    const double fitted = view->zoomFactor();
    view->zoomIn();
    QTRY_VERIFY(!canvas->isAnimating());
    const double zoomed = view->zoomFactor();
    QVERIFY(zoomed > fitted);
    // The second step turns toward the outer idea, without a fit.
    QVERIFY(view->nextStep());
    QVERIFY(view->nextStep());
    QVERIFY(spoke.outer->isSelected());
    QTRY_VERIFY(!canvas->isAnimating());
    QCOMPARE(view->zoomFactor(), zoomed);
    QVERIFY(view->endPresentation());
    // A new preparation forgets the zoom: the turn fits the map again.
    QVERIFY(view->preparePresentation(styleOf(fixture, fitting)));
    QVERIFY(view->beginPresentation());
    QTRY_VERIFY(!canvas->isAnimating());
    view->setZoomFactor(1.8);
    QTRY_VERIFY(!canvas->isAnimating());
    QCOMPARE(view->zoomFactor(), 1.8);
    QVERIFY(view->nextStep());
    QVERIFY(view->nextStep());
    QTRY_VERIFY(!canvas->isAnimating());
    QVERIFY(view->zoomFactor() < 1.8);
    QVERIFY(view->endPresentation());
}

void TestMapPresentation::walkEndsWhereItBegan()
{
    ViewFixture fixture;
    fixture.canvas()->setMode(0);
    IdeaNode* alone = fixture.addIdea(QStringLiteral("alone"), Vec2D(0, 0));
    IdeaNode* central = fixture.addIdea(QStringLiteral("central"), Vec2D(600, 0));
    IdeaNode* child = fixture.addIdea(QStringLiteral("child"), Vec2D(900, 0));
    fixture.link(central, child);
    MindmapViewImpl* view = fixture.view();
    QVERIFY(view->preparePresentation(styleOf(fixture, { false, false, false, false })));
    fixture.select({ child });
    QVERIFY(view->beginPresentation());
    // The walk begins at the map's first idea, which it remembers.
    QVERIFY(view->nextStep());
    QVERIFY(alone->isSelected());
    QVERIFY(!child->isSelected());
    // Previous on it stays there.
    QVERIFY(view->previousStep());
    QVERIFY(alone->isSelected());
    QVERIFY(view->nextStep());
    QVERIFY(central->isSelected());
    QVERIFY(view->previousStep());
    QVERIFY(alone->isSelected());
    QVERIFY(view->nextStep());
    QVERIFY(view->nextStep());
    QVERIFY(child->isSelected());
    // With no idea after the last, the walk ends on the last.
    QVERIFY(!view->nextStep());
    QVERIFY(child->isSelected());
    QVERIFY(view->endPresentation());

    // A walk whose first idea the user chose: stepping onto it again ends
    // the walk on the idea before.
    QVERIFY(view->beginPresentation());
    fixture.select({ central });
    QVERIFY(view->nextStep());
    QVERIFY(child->isSelected());
    fixture.select({ central });
    QVERIFY(!view->nextStep());
    QVERIFY(central->isSelected());
    QVERIFY(!child->isSelected());
    QVERIFY(view->endPresentation());
}

void TestMapPresentation::stopGivesTheCameraBack_data()
{
    QTest::addColumn<bool>("threeD");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("rotation");
    QTest::newRow("flat map") << false << 0.0 << 0.0;
    QTest::newRow("tilted and turned") << true << 1500.0 << 2500.0;
}

void TestMapPresentation::stopGivesTheCameraBack()
{
    QFETCH(bool, threeD);
    QFETCH(double, tilt);
    QFETCH(double, rotation);
    ViewFixture fixture;
    const Spoke spoke(fixture, 120);
    MindmapViewImpl* view = fixture.view();
    Orbel::MMView::Canvas* canvas = fixture.canvas();
    view->set3DEnabled(threeD);
    QTRY_VERIFY(!canvas->isAnimating());
    canvas->setTilt(tilt);
    canvas->setRotation(rotation);
    canvas->setRotationCentre(40, -70);
    const QPointF centre = canvas->rotationCentre();

    QVERIFY(view->preparePresentation(styleOf(fixture, {})));
    QVERIFY(view->beginPresentation());
    QVERIFY(view->is3DEnabled());
    QTRY_VERIFY(!canvas->isAnimating());
    QVERIFY(view->nextStep());
    // A second begin keeps the camera saved by the first.
    QVERIFY(view->beginPresentation());
    // Steps until the walk fails, then a turn back that is still under way.
    while (view->nextStep()) {
    }
    QVERIFY(view->previousStep());
    QCOMPARE(view->rotationAnimation()->state(), QAbstractAnimation::Running);
    QVERIFY(view->endPresentation());
    QCOMPARE(view->rotationAnimation()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(canvas->mode(), 0);
    QCOMPARE(view->is3DEnabled(), threeD);
    // Going back to the flat map is a transition of its own.
    QTRY_VERIFY(!canvas->isAnimating());
    QCOMPARE(view->tilt(), tilt);
    QCOMPARE(view->rotation(), rotation);
    QCOMPARE(canvas->rotationCentre(), centre);
    QVERIFY(view->endPresentation());
}

ORBEL_TEST_MAIN(TestMapPresentation)
#include "tst_mappresentation.moc"
