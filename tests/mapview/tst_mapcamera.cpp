// The map view as its window's camera: zoom within its limits, rotation
// and tilt, 3D with a rotation centre, the update-rate notice, the grid and
// the display options.
#include "core/global/enums.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <limits>
#include <memory>

using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;

// Drives the view's camera and display calls on a fresh fixture and reads the results back through
// the view's getters, the signals it sends and the undo stack. Changes that may finish later are
// polled with the QTRY macros, while plain checks demand the result by the time the call returns.
// Camera tests look at values alone, and the grid test also counts undo steps, because grid
// settings belong to the document's history.
class TestMapCamera : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ViewFixture> m_fixture;

    MindmapViewImpl* view() const { return m_fixture->view(); }

private slots:
    // Qt Test runs this before every data row too, so a zoom set by one row of zoomLimits() never
    // reaches the next.
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
    }
    void cleanup()
    {
        // Released before the singletons are destroyed, since the fixture was created on top of
        // those services.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // What the view asks of the canvas (whose own animation stops at 2.0):
    // the factor held to 0.1 ... 10.
    void zoomLimits_data()
    {
        // The call column picks the method: "set" passes factor on, while "in" and "out" ignore
        // it, so their 0.0 is only a filler.
        QTest::addColumn<double>("from");
        QTest::addColumn<QString>("call");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("expected");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("25") << 1.0 << "set" << 25.0 << 10.0;
        QTest::newRow("0") << 1.0 << "set" << 0.0 << 0.1;
        // The factor must stay where it was. The start of 0.7 differs from 1.0 and from both
        // limits, so a reset or a clamp would be noticed.
        QTest::newRow("not a number") << 0.7 << "set" << nan << 0.7;
        QTest::newRow("in at 10") << 10.0 << "in" << 0.0 << 10.0;
        QTest::newRow("out at 0.1") << 0.1 << "out" << 0.0 << 0.1;
        // A full step down would pass the limit: from 0.105, taking off 0.1 leaves 0.005 and
        // taking off a tenth leaves 0.0945. Either way the result is held at 0.1.
        QTest::newRow("out at 0.105") << 0.105 << "out" << 0.0 << 0.1;
        QTest::newRow("in at 1") << 1.0 << "in" << 0.0 << 1.1;
        QTest::newRow("out at 1") << 1.0 << "out" << 0.0 << 0.9;
    }
    void zoomLimits()
    {
        QFETCH(double, from);
        QFETCH(QString, call);
        QFETCH(double, factor);
        QFETCH(double, expected);
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        // During a layer move the canvas takes a zoom as it is asked.
        canvas->setLayerTransitionRunning(true);
        // Puts the canvas at the starting factor directly, so the row's start does not pass
        // through the view call under test.
        canvas->setZoom(from);
        if (call == QLatin1String("set"))
            view()->setZoomFactor(factor);
        else if (call == QLatin1String("in"))
            view()->zoomIn();
        else
            view()->zoomOut();
        // Compared with a tolerance because steps such as 1.1 are not exact in binary. A NaN zoom
        // fails as well, since every comparison with NaN is false.
        QVERIFY(qAbs(view()->zoomFactor() - expected) < 1e-9);
        canvas->setLayerTransitionRunning(false);
    }

    // Checks direction only, not the amount: one notch up must raise the factor, and one notch
    // down must bring it below the value read in between.
    void ctrlWheelZooms()
    {
        const double before = view()->zoomFactor();
        QWidget* viewport = m_fixture->viewport();
        const QPointF at(100, 100);
        // An angle delta of 120 is one notch of an ordinary wheel in Qt. The Control modifier is
        // what makes it a zoom request.
        QWheelEvent in(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &in);
        // sendEvent() returns once the event is handled, but the zoom may still be moving, so the
        // check keeps the event loop running until it holds or times out.
        QTRY_VERIFY(view()->zoomFactor() > before);
        const double zoomedIn = view()->zoomFactor();
        QWheelEvent out(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &out);
        QTRY_VERIFY(view()->zoomFactor() < zoomedIn);
    }

    void rotationInHundredths()
    {
        QSignalSpy turned(view(), SIGNAL(rotChanged(double)));
        view()->setRotation(4500);
        QCOMPARE(view()->rotation(), 4500.0);
        // The animation passes degrees while the view stores hundredths: 12.345 becomes 1234.5 and
        // the half is dropped, giving 1234. setRotation() and setTilt() take the stored unit, so
        // 4500 is read back as 4500.
        view()->handleValueChangedRotationAnimation(QVariant(12.345));
        QCOMPARE(view()->rotation(), 1234.0);
        view()->setTilt(300);
        QCOMPARE(view()->tilt(), 300.0);
    }

    // 3D on a layer without a rotation-centre idea picks one first.
    void threeDChoosesARotationCentre()
    {
        // The layer needs at least one idea, or there would be nothing to choose as the centre.
        // The null check that follows makes sure none was chosen already.
        m_fixture->addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        Orbel::Document::CanvasNode* canvasNode = m_fixture->document()->canvasNode();
        QVERIFY(canvasNode->rotationCenterIdeaId(0).isNull());
        QSignalSpy switched(view(), SIGNAL(threeDEnabledChanged(bool)));

        view()->set3DEnabled(true);

        QVERIFY(!canvasNode->rotationCenterIdeaId(0).isNull());
        QVERIFY(view()->is3DEnabled());
        QVERIFY(view()->canAutoRotate());
        // Picking the centre and switching to 3D must be announced once, not once for each part of
        // the work.
        QCOMPARE(switched.count(), 1);
        QCOMPARE(switched.at(0).at(0).toBool(), true);
        view()->setAutoRotating(true);
        QVERIFY(view()->isAutoRotating());
        view()->setAutoRotating(false);
        QVERIFY(!view()->isAutoRotating());
    }

    // A second in which nothing happened shows three zeros; without the
    // option nothing is shown.
    void updateRateNotice()
    {
        QSignalSpy notices(view(), SIGNAL(logMessage(int, QString)));
        // The timeout handler is called directly, so the test neither waits a second nor depends
        // on a timer running.
        view()->handleCanvasRateTimerTimeout();
        QCOMPARE(notices.count(), 0);
        view()->setEnableShowUpdateRate(true);
        QVERIFY(view()->showUpdateRate());
        view()->handleCanvasRateTimerTimeout();
        // The earlier call with the option off added nothing, so this single notice belongs to the
        // second timeout.
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.at(0).at(0).toInt(), 2048);
        // Nothing touched the canvas or the camera between the calls, which is why all three
        // counters read zero. The text is compared whole, so any change of wording must be made
        // here too.
        QCOMPARE(notices.at(0).at(1).toString(), QStringLiteral("0 canvas changes 0 camera updates 0 pinch gestures"));
    }

    void hideGridClosesTheTitleEditorFirst()
    {
        Orbel::Document::IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Idea"), Vec2D(0, 0));
        m_fixture->select({ idea });
        // The grid starts out visible so that hiding it is a real change and not a call that could
        // return early.
        view()->gridAlwaysVisible();
        QCOMPARE(view()->gridVisibility(), int(Orbel::Global::Enums::GridVisibleAlways));
        view()->selectedItemsTitleEditAction();
        // The editor may appear only after events are processed, so its opening is polled. After
        // hideGrid() the check is immediate: the editor has to be gone when the call returns.
        QTRY_VERIFY(m_fixture->canvas()->hasVisibleTitleEditor());
        view()->hideGrid();
        QVERIFY(!m_fixture->canvas()->hasVisibleTitleEditor());
        QCOMPARE(view()->gridVisibility(), int(Orbel::Global::Enums::GridNotVisible));
    }

    void gridSettings()
    {
        m_fixture->clearHistory();
        // Switching on adds one step; asking for the same state again leaves the count at 1; one
        // undo then switches it off.
        view()->setSnapToGrid(true);
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("enable snap to grid"));
        QVERIFY(view()->isSnapToGrid());
        view()->setSnapToGrid(true);
        QCOMPARE(m_fixture->stack()->count(), 1);
        m_fixture->stack()->undo();
        QVERIFY(!view()->isSnapToGrid());

        m_fixture->clearHistory();
        // A width or distance of 0 and a default QColor, which is invalid, are refused without an
        // undo step. The single count after the four calls covers them all.
        view()->setGridLineWidth(0);
        view()->setGridLineDistance(0);
        view()->setGridColor(QColor());
        view()->setCanvasBackgroundColor(QColor());
        QCOMPARE(m_fixture->stack()->count(), 0);
        view()->setGridLineDistance(40);
        QCOMPARE(view()->gridLineDistance(), 40);
        view()->setGridColor(Qt::green);
        QCOMPARE(view()->gridColor(), QColor(Qt::green));
    }

    // Each option is read back through its getter. The second half repeats this on a view made
    // without a document, where setters must do nothing and getters must still answer.
    void displayOptionsFollowTheStyle()
    {
        view()->setShowWordCount(true);
        QVERIFY(view()->showWordCount());
        view()->setShowNumberLabels(true);
        QVERIFY(view()->showNumberLabels());
        view()->setShowModifiedAgeofMins(60);
        QCOMPARE(view()->ageOfMins(), 60);
        view()->setEnableShowTouchPoints(true);
        QVERIFY(view()->showTouchPoints());

        // Without a document there is no style: false, and nothing set.
        MindmapViewImpl bare(nullptr, "bare", Qt::WindowFlags(), nullptr, nullptr);
        QVERIFY(!bare.showWordCount());
        bare.setShowWordCount(true);
        QVERIFY(!bare.showWordCount());
        // With no document the factor still has a usable value, 1.0.
        QCOMPARE(bare.zoomFactor(), 1.0);
        // Nothing is compared afterwards: the point is that the call returns when there is no map
        // to fit.
        bare.zoomToFit();
    }
};

// The moc output follows here because the Q_OBJECT class is defined in this .cpp file.
ORBEL_TEST_MAIN(TestMapCamera)
#include "tst_mapcamera.moc"
