/*
 * Tests the canvas state root, which holds the view, mode and display options, and the holders
 * registered with it that hear of changes. One half checks the mapping between flat points and the
 * tilted, turned picture against fixed numbers and by mapping there and back. The other half has a
 * logging root and logging holders write into one shared string list, so a comparison of that list
 * checks the notices, their change numbers and their order together. State changes reach the
 * holders before the root's own hook, while mode and display option changes reach the root first.
 * A fresh root and an empty log are set up before every test function and data row.
 */
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/canvas/canvasstateroot.h"
#include "model/style/ideamapstyle.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QPoint>
#include <QRectF>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

using Orbel::MMView::CanvasState;
using Orbel::MMView::CanvasStateRoot;
using Orbel::UIUtil::Vec2D;

namespace {

// A root whose own hooks write into the shared log.
class LoggingRoot : public CanvasStateRoot
{
public:
    // The log is borrowed, so it must outlive the root. The base gets a null pointer and a null
    // QUuid, which is enough for the mapping and the notices tested here.
    explicit LoggingRoot(QStringList* log)
        : CanvasStateRoot(nullptr, QUuid())
        , m_log(log)
    {
    }
    Orbel::OrbelWidgets::MainWindow* mainWindow() const override { return nullptr; }
    QMainWindow* docWindow() const override { return nullptr; }
    void onCanvasStateChanged(int changes) override { m_log->append(QStringLiteral("root state %1").arg(changes)); }
    // Writes mode() rather than a fixed text, so the log also proves that the new mode is already
    // stored when this hook runs.
    void onCanvasModeChanged() override { m_log->append(QStringLiteral("root mode %1").arg(mode())); }
    void onDisplayOptionsChanged(int options) override
    {
        m_log->append(QStringLiteral("root options %1").arg(options));
    }

private:
    QStringList* m_log;
};

// A holder that writes what it hears into the shared log, and can run a
// test's action when told of a state change.
class Recorder : public CanvasState
{
public:
    Recorder(CanvasStateRoot* root, QStringList* log, const QString& name)
        : CanvasState(root)
        , m_log(log)
        , m_name(name)
    {
    }
    // The line is written before the action runs. If the action sets off another notice, the lines
    // of that inner notice therefore follow this one, and an action can look in the log to see
    // what has already been heard.
    void canvasStateChanged(int changes) override
    {
        m_log->append(QStringLiteral("%1 state %2").arg(m_name).arg(changes));
        if (onState)
            onState();
    }
    void canvasModeChanged() override { m_log->append(m_name + QStringLiteral(" mode")); }
    void displayOptionsChanged(int options) override
    {
        m_log->append(QStringLiteral("%1 options %2").arg(m_name).arg(options));
    }
    void snapToGridChanged() override { m_log->append(m_name + QStringLiteral(" snap")); }

    // May stay empty, in which case a state change is only logged. It runs while the root is still
    // telling its holders, so it can change the root or destroy other holders, but it must not
    // destroy the Recorder it belongs to, because the function object would die while running.
    std::function<void()> onState;

private:
    QStringList* m_log;
    QString m_name;
};

} // namespace

class TestCanvasState : public QObject
{
    Q_OBJECT

private:
    // Declared before the root, which keeps a pointer to it, so that members are destroyed in the
    // right order: root first, log last.
    QStringList m_log;
    std::unique_ptr<LoggingRoot> m_root;

    // Sets the whole view in one go. Angles are in hundredths of a degree, so 9000 is a quarter
    // turn. The setters may write to the log through the root's hooks, which does not matter to
    // the mapping tests because they do not read it.
    void placeView(double tilt, double rotation, double cx, double cy, double distance, int ox, int oy)
    {
        m_root->setTilt(tilt);
        m_root->setRotation(rotation);
        m_root->setRotationCentre(cx, cy);
        m_root->setPerspectiveDistance(distance);
        m_root->setViewOffset(QPoint(ox, oy));
    }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no angle,
    // offset or log line carries over from one row to the next.
    void init()
    {
        m_log.clear();
        m_root = std::make_unique<LoggingRoot>(&m_log);
    }
    // Runs after the test function has returned, when holders that were its local variables are
    // already gone. Only rootDestroyedBeforeItsHolders turns that order round, on purpose.
    void cleanup() { m_root.reset(); }

    // Reference numbers from tests/mapview/mapping_reference.py.
    void mapTo3D_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("ox");
        QTest::addColumn<int>("oy");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");
        QTest::addColumn<double>("depth");

        QTest::newRow("identity") << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0 << 0 << QPointF(123.5, -42)
                                  << QPointF(123.5, -42) << 1.0;
        // Shows the direction of a positive turn: (1, 0) goes to (0, 1), which is clockwise on a
        // screen whose y axis points down.
        QTest::newRow("quarter turn") << 0.0 << 9000.0 << 0.0 << 0.0 << 1.0 << 0 << 0 << QPointF(1, 0)
                                      << QPointF(0, 1) << 1.0;
        // Fixes the order of the steps. Taking off offset (5, -3) and centre (10, 20) leaves (185,
        // 133); the 45 degree turn gives about (36.77, 224.86); the depth is 1 + 224.86 * sin 30 /
        // 500 = 1.22486. Then x is 36.77 / 1.22486 + 10 = 40.019 and y is 224.86 * cos 30 /
        // 1.22486 + 20 = 178.985. The offset is not added back, the centre is.
        QTest::newRow("tilt and turn") << 3000.0 << 4500.0 << 10.0 << 20.0 << 500.0 << 5 << -3 << QPointF(200, 150)
                                       << QPointF(40.01939318393407, 178.98506072717123) << 1.2248599564106681;
        // At 89.5 degrees the forward mapping still applies the tilt: the depth is 1 + 100 * sin
        // 89.5 / 1000, about 1.1, and x becomes 40 / 1.1 = 36.36. The inverse treats the same
        // angle differently, see the matching row of mapFrom3D_data.
        QTest::newRow("steep tilt used") << 8950.0 << 0.0 << 0.0 << 0.0 << 1000.0 << 0 << 0 << QPointF(40, 100)
                                         << QPointF(36.3637622382414, 0.7933241591247981) << 1.0999961923063781;
        // The plain formula gives 1 - 500 * sin 80 / 10, about -48, which would put the point
        // behind the viewer and flip its sign. The depth is held at 0.05 instead, so x is 20 /
        // 0.05 = 400.
        QTest::newRow("depth floor") << -8000.0 << 0.0 << 0.0 << 0.0 << 10.0 << 0 << 0 << QPointF(20, 500)
                                     << QPointF(400.0, 1736.4817770623217) << 0.05;
        // A distance of 0 means no perspective rather than a division by zero: the depth stays 1
        // and only the tilt shortens y, 40 * cos 60 = 20.
        QTest::newRow("distance zero") << 6000.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0 << 0 << QPointF(30, 40)
                                       << QPointF(30.0, 20.00000000103684) << 1.0;
    }
    void mapTo3D()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, distance);
        QFETCH(int, ox);
        QFETCH(int, oy);
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        QFETCH(double, depth);
        placeView(tilt, rotation, cx, cy, distance, ox, oy);

        const QPointF mapped = m_root->mapTo3D(point);
        QVERIFY2(std::abs(mapped.x() - expected.x()) < 1e-9 && std::abs(mapped.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(mapped.x(), 0, 'g', 17).arg(mapped.y(), 0, 'g', 17)));
        double x = 0;
        double y = 0;
        double d = 0;
        m_root->mapTo3DWithDepth(point.x(), point.y(), x, y, d);
        QVERIFY(std::abs(d - depth) < 1e-9);
        // The depth has to agree between the two calls that return it, and below the Vec2D
        // overload has to give the same place as the QPointF one.
        QVERIFY(std::abs(m_root->depthFactorAt(point) - depth) < 1e-9);
        const Vec2D asVector = m_root->mapTo3D(Vec2D(point.x(), point.y()));
        QCOMPARE(asVector.x, mapped.x());
        QCOMPARE(asVector.y, mapped.y());
    }

    void mapFrom3D_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<double>("cx");
        QTest::addColumn<double>("cy");
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("ox");
        QTest::addColumn<int>("oy");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");

        QTest::newRow("identity back") << 0.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0 << 0 << QPointF(123.5, -42)
                                       << QPointF(123.5, -42);
        // The inverse adds the offset that the forward mapping takes off, (10 + 5, 10 - 3). The
        // centre (7, 9) cancels out because nothing is turned or tilted.
        QTest::newRow("offset back") << 0.0 << 0.0 << 7.0 << 9.0 << 1.0 << 5 << -3 << QPointF(10, 10) << QPointF(15, 7);
        // At 89.5 degrees the inverse leaves the tilt out and only the offset (4, 2) is added. The
        // forward mapping does use this tilt, so the two are not inverses here. roundTrip shows
        // that 89 degrees is still undone properly.
        QTest::newRow("steep tilt ignored") << 8950.0 << 0.0 << 0.0 << 0.0 << 1000.0 << 4 << 2 << QPointF(40, 100)
                                            << QPointF(44, 102);
        // Undoes the steps in reverse order. Relative to the centre the point is (170, 90); the
        // untilted y is 90 / (cos 30 - 90 * sin 30 / 500) = 115.97, the depth there is 1.116 and x
        // becomes 189.72. Turning back by 45 degrees and adding centre and offset gives (231.16,
        // -35.14).
        QTest::newRow("tilt and turn back") << 3000.0 << 4500.0 << 10.0 << 20.0 << 500.0 << 5 << -3
                                            << QPointF(180, 110) << QPointF(231.15648605925725, -35.14224116992668);
    }
    void mapFrom3D()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        QFETCH(double, cx);
        QFETCH(double, cy);
        QFETCH(double, distance);
        QFETCH(int, ox);
        QFETCH(int, oy);
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        placeView(tilt, rotation, cx, cy, distance, ox, oy);

        const QPointF flat = m_root->mapFrom3D(point);
        QVERIFY2(std::abs(flat.x() - expected.x()) < 1e-9 && std::abs(flat.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("(%1, %2)").arg(flat.x(), 0, 'g', 17).arg(flat.y(), 0, 'g', 17)));
    }

    // A point on the horizon has no flat counterpart: the tilt step is left
    // out instead of dividing by zero.
    void horizonPointStaysFinite()
    {
        placeView(3000, 0, 0, 0, 100, 0, 0);
        // Undoing the tilt divides by cos 30 - y * sin 30 / 100. With y = 173.205 both terms are
        // 0.866 and the divisor vanishes. As there is no turn, centre or offset either, the point
        // must come back exactly as it went in.
        const QPointF flat = m_root->mapFrom3D(QPointF(50, 173.20508076287393));
        QVERIFY(std::isfinite(flat.x()) && std::isfinite(flat.y()));
        QCOMPARE(flat, QPointF(50, 173.20508076287393));
    }

    void roundTrip_data()
    {
        QTest::addColumn<double>("tilt");
        // The range stops at 89 degrees on both sides because the inverse no longer applies the
        // tilt at 89.5.
        for (double tilt : { -8900.0, -4500.0, -100.0, 0.0, 2500.0, 6000.0, 8900.0 })
            QTest::newRow(qPrintable(QString::number(tilt))) << tilt;
    }
    void roundTrip()
    {
        QFETCH(double, tilt);
        const QList<QPointF> points = { QPointF(0, 0), QPointF(250, -120), QPointF(-300, 280), QPointF(17.25, 3) };
        for (int rotation = -18000; rotation < 18000; rotation += 4500) {
            // A distance of 2000 keeps these points clear of the depth floor. The farthest lies
            // about 424 from the centre, so the depth does not fall below about 0.78. On the
            // floor, different depths collapse into one value and the way back would be lost.
            placeView(tilt, rotation, 12, -7, 2000, 3, 4);
            for (const QPointF& point : points) {
                const QPointF back = m_root->mapFrom3D(m_root->mapTo3D(point));
                QVERIFY2(std::abs(back.x() - point.x()) < 1e-9 && std::abs(back.y() - point.y()) < 1e-9,
                         qPrintable(QStringLiteral("rotation %1: (%2, %3)")
                                        .arg(rotation)
                                        .arg(back.x(), 0, 'g', 17)
                                        .arg(back.y(), 0, 'g', 17)));
            }
        }
        // The list versions are checked in the view the loop placed last, a rotation of 13500 with
        // the row's tilt.
        Orbel::UIUtil::Vec2DList list;
        list.append(Vec2D(10, 20));
        list.append(Vec2D(-40, 5));
        const Orbel::UIUtil::Vec2DList back = m_root->mapListFrom3D(m_root->mapListTo3D(list));
        QCOMPARE(back.count(), 2);
        for (int i = 0; i < back.count(); ++i) {
            QVERIFY(std::abs(back.at(i).x - list.at(i).x) < 1e-9);
            QVERIFY(std::abs(back.at(i).y - list.at(i).y) < 1e-9);
        }
    }

    void projectRectTurnsTheCorners()
    {
        m_root->setRotationCentre(0, 0);
        // The tilt and rotation to use are passed in, and the root's own stay at 0. With the
        // centre at the origin, a quarter turn takes (x, y) to (-y, x), so the corner (10, 20)
        // lands on (-20, 10).
        const QPolygonF corners = m_root->projectRect(QRectF(0, 0, 10, 20), 0, 9000);
        QCOMPARE(corners.size(), 4);
        // Top-left, top-right, bottom-right, bottom-left, each turned a
        // quarter (clockwise on the screen).
        const QList<QPointF> expected = { QPointF(0, 0), QPointF(0, 10), QPointF(-20, 10), QPointF(-20, 0) };
        for (int i = 0; i < 4; ++i)
            QVERIFY(std::abs(corners.at(i).x() - expected.at(i).x()) < 1e-6
                    && std::abs(corners.at(i).y() - expected.at(i).y()) < 1e-6);
        // The stored angles are not touched.
        QCOMPARE(m_root->rotation(), 0.0);
    }

    void snapToGridPoint_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("snapped");
        // The coordinates are rounded to multiples of the distance: 1.49 goes to 1 and -1.5 to -2,
        // hence (100, -200). With a distance of 0 or less, as in the last two rows, the point
        // passes through unchanged.
        QTest::newRow("nearest") << 100 << QPointF(149, -150) << QPointF(100, -200);
        QTest::newRow("halves away from zero") << 100 << QPointF(150, -250) << QPointF(200, -300);
        QTest::newRow("distance 0") << 0 << QPointF(149, -150) << QPointF(149, -150);
        QTest::newRow("negative distance") << -5 << QPointF(12.5, 3) << QPointF(12.5, 3);
    }
    void snapToGridPoint()
    {
        QFETCH(int, distance);
        QFETCH(QPointF, point);
        QFETCH(QPointF, snapped);
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        m_root->setGridLineDistance(distance);
        // Setting the grid distance sends no notice, even with a holder registered.
        QVERIFY(m_log.isEmpty());
        const Vec2D result = holder.snapToGridPoint(Vec2D(point.x(), point.y()));
        QCOMPARE(QPointF(result.x, result.y), snapped);
    }

    void angleNotifications()
    {
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        m_root->setTiltAndRotation(0, 0);
        QVERIFY(m_log.isEmpty());
        // Only the rotation changes, yet the notice carries 6, that is 2 + 4, and arrives once.
        // Setting equal angles just before sent nothing.
        m_root->setTiltAndRotation(0, 4500);
        QCOMPARE(m_log, QStringList({ "h state 6", "root state 6" }));
        QCOMPARE(m_root->rotation(), 4500.0);
        QVERIFY(std::abs(m_root->rotationCos() - std::sqrt(0.5)) < 1e-9);

        m_log.clear();
        // Zoom alone is 16, as the NaN case below shows, and 22 is 6 + 16. The angles are reported
        // along with it although they stay the same, but a call that changes none of the three
        // values is silent.
        m_root->setTiltRotationAndZoom(0, 4500, 1.5);
        QCOMPARE(m_log, QStringList({ "h state 22", "root state 22" }));
        QCOMPARE(m_root->zoom(), 1.5);
        m_log.clear();
        m_root->setTiltRotationAndZoom(0, 4500, 1.5);
        QVERIFY(m_log.isEmpty());

        // A NaN always counts as a change.
        m_root->setZoom(std::nan(""));
        m_root->setZoom(std::nan(""));
        QCOMPARE(m_log, QStringList({ "h state 16", "root state 16", "h state 16", "root state 16" }));
    }

    void layerSwitches()
    {
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        const QRectF layerTwoRect(-200, -200, 600, 400);

        // A first visit reports 3072 = 1024 + 2048, while returning to a layer reports 1025 = 1024
        // + 1. The list of layer states grows to reach index 2, so layer 1 gets an entry too but
        // keeps its firstVisit mark. The switch stays pending until the next canvas rectangle
        // arrives.
        m_root->setCurrentLayer(2);
        QCOMPARE(m_log, QStringList({ "h state 3072", "root state 3072" }));
        QCOMPARE(m_root->layerViewStates().size(), 3);
        QVERIFY(m_root->layerViewStates().at(1).firstVisit);
        QVERIFY(!m_root->layerViewStates().at(2).firstVisit);
        QVERIFY(m_root->layerSwitchPending());

        m_log.clear();
        m_root->setCanvasRect(layerTwoRect);
        QCOMPARE(m_log, QStringList({ "h state 1", "root state 1" }));
        QVERIFY(!m_root->layerSwitchPending());
        // The first rectangle is also the previous one.
        QCOMPARE(m_root->previousCanvasRect(), layerTwoRect);

        m_log.clear();
        // Layer 0 was never given a rectangle, so an empty one comes back. Leaving layer 2 must
        // store its rectangle, which the later return relies on.
        m_root->setCurrentLayer(0);
        QCOMPARE(m_log, QStringList({ "h state 1025", "root state 1025" }));
        QCOMPARE(m_root->canvasRect(), QRectF());
        QCOMPARE(m_root->previousLayer(), 2);

        m_log.clear();
        m_root->setCurrentLayer(0);
        QVERIFY(m_log.isEmpty());

        // Back on the visited layer its rectangle returns.
        m_root->setCurrentLayer(2);
        QCOMPARE(m_log, QStringList({ "h state 1025", "root state 1025" }));
        QCOMPARE(m_root->canvasRect(), layerTwoRect);

        // No document has such layers.
        m_log.clear();
        m_root->setCurrentLayer(-1);
        m_root->setCurrentLayer(100000);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(m_root->currentLayer(), 2);
    }

    void brainstormModeSwitchesAutoArrangeOffFirst()
    {
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        m_root->setAutoArrange(true);
        m_log.clear();
        // Auto arrange goes off with its own state notice, 512, before the mode notices. Within
        // the mode change the root hears first and the holder second, the reverse of a state
        // change.
        m_root->setMode(CanvasStateRoot::BrainstormMode);
        QCOMPARE(m_log, QStringList({ "h state 512", "root state 512", "root mode 3", "h mode" }));
        QVERIFY(!m_root->autoArrange());
        QCOMPARE(m_root->previousMode(), 0);
    }

    void snapToGridTellsEveryHolderEachTime()
    {
        Recorder first(m_root.get(), &m_log, QStringLiteral("a"));
        Recorder second(m_root.get(), &m_log, QStringLiteral("b"));
        // This setter does not compare with the old value, so the second, equal call is announced
        // as well. The holders hear it in the order they registered.
        m_root->setSnapToGrid(true);
        m_root->setSnapToGrid(true);
        QCOMPARE(m_log, QStringList({ "a snap", "b snap", "a snap", "b snap" }));
        QVERIFY(m_root->snapToGrid());
    }

    void displayOptions()
    {
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        m_root->setShowWordCount(true);
        // An equal value sends nothing, so 8 appears once in the log. The 256 that follows shows
        // that the central idea was highlighted by default, as switching it off counts as a
        // change.
        m_root->setShowWordCount(true);
        m_root->setHighlightCentralIdea(false);
        QCOMPARE(m_log, QStringList({ "root options 8", "h options 8", "root options 256", "h options 256" }));

        m_log.clear();
        Orbel::Document::IdeaMapStyle style;
        style.setShowNumberLabels(true);
        style.setLabelsSize(44);
        // Taking over a style sends one notice with 65535 in place of one for each option. A null
        // style changes nothing and is silent.
        m_root->applyStyleDisplayOptions(&style);
        QCOMPARE(m_log, QStringList({ "root options 65535", "h options 65535" }));
        QVERIFY(m_root->showNumberLabels());
        QCOMPARE(m_root->labelSize(), 44);
        m_log.clear();
        m_root->applyStyleDisplayOptions(nullptr);
        QVERIFY(m_log.isEmpty());
    }

    void endOfLayerTransitionRefreshesEverything()
    {
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        m_root->setLayerTransitionRunning(true);
        QVERIFY(m_log.isEmpty());
        // The start of a transition is silent and its end asks for a full refresh. 1311 is 1 + 2 +
        // 4 + 8 + 16 + 256 + 1024, so 512 for auto arrange and the first visit's 2048 are not part
        // of it.
        m_root->setLayerTransitionRunning(false);
        QCOMPARE(m_log, QStringList({ "h state 1311", "root state 1311" }));
        QCOMPARE(int(CanvasStateRoot::FullRefresh), 1311);
    }

    // A holder that another one destroys in the middle of a notification is
    // not reached; one registered meanwhile waits for the next notification.
    // Which notices leave every point of the picture where it was: the
    // items pass those by. A holder that said so once is passed by on such
    // notices only, and a notice sent while one is heard is judged on its
    // own.
    void noticesThatKeepThePicture_data()
    {
        QTest::addColumn<double>("tilt");
        QTest::addColumn<double>("rotation");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("rectangle") << 0.0 << 0.0 << "rect" << true;
        QTest::newRow("rectangle, tilted") << -2000.0 << 0.0 << "rect" << true;
        QTest::newRow("rectangle ending a layer switch") << 0.0 << 0.0 << "layer rect" << false;
        QTest::newRow("distance, flat") << 0.0 << 0.0 << "distance" << true;
        QTest::newRow("distance, turned") << 0.0 << 4500.0 << "distance" << true;
        QTest::newRow("distance, tilted") << -2000.0 << 0.0 << "distance" << false;
        // Going to no perspective counts as moving the picture even in a flat view, unlike a
        // change between two real distances.
        QTest::newRow("distance to none, flat") << 0.0 << 0.0 << "no distance" << false;
        QTest::newRow("offset") << 0.0 << 0.0 << "offset" << false;
        QTest::newRow("centre") << 0.0 << 0.0 << "centre" << false;
    }
    void noticesThatKeepThePicture()
    {
        QFETCH(double, tilt);
        QFETCH(double, rotation);
        QFETCH(QString, change);
        QFETCH(bool, keeps);
        class Passing : public Recorder
        {
        public:
            using Recorder::Recorder;
            // Logs through Recorder first, so the notice in which it opts out is still on record.
            // noticeKeepsPlaces() speaks of the notice being delivered, so it has to be asked
            // here, during the call.
            void canvasStateChanged(int changes) override
            {
                Recorder::canvasStateChanged(changes);
                if (root()->noticeKeepsPlaces())
                    passNoticesKeepingPlaces();
            }
        };
        m_root->setTiltAndRotation(tilt, rotation);
        m_root->setCanvasRect(QRectF(-200, -200, 400, 400));
        m_root->setPerspectiveDistance(800);
        Passing passing(m_root.get(), &m_log, QStringLiteral("p"));
        Recorder first(m_root.get(), &m_log, QStringLiteral("a"));
        Recorder second(m_root.get(), &m_log, QStringLiteral("b"));
        if (change == QLatin1String("layer rect")) {
            // Leaves a layer switch pending, so that the rectangle set by apply() is the one that
            // ends it. That alone makes a rectangle notice count as moving the picture.
            m_root->setCurrentLayer(1);
            QVERIFY(m_root->layerSwitchPending());
        }
        QList<bool> heard;
        first.onState = [&] {
            heard << m_root->noticeKeepsPlaces();
            // A notice of its own in between.
            const int zoomings = int(m_log.filter(QStringLiteral("state 16")).size());
            // Sends the inner zoom just once. When the zoom notice reaches this action the log
            // already holds "state 16" lines, so the action does not call itself without end.
            if (zoomings == 0)
                m_root->setZoom(2);
        };
        second.onState = [&] { heard << m_root->noticeKeepsPlaces(); };
        // The factor k makes the second call differ from the first for rectangles and distances.
        // With equal values it would be no change and send no notice.
        const auto apply = [&](double k) {
            if (change == QLatin1String("rect"))
                m_root->setCanvasRect(QRectF(-400 * k, -300 * k, 800 * k, 600 * k));
            else if (change == QLatin1String("layer rect"))
                m_root->setCanvasRect(QRectF(-200, -200, 400, 400));
            else if (change == QLatin1String("distance"))
                m_root->setPerspectiveDistance(1600 * k);
            else if (change == QLatin1String("no distance"))
                m_root->setPerspectiveDistance(0);
            else if (change == QLatin1String("offset"))
                m_root->setViewOffset(QPoint(5, 0));
            else if (change == QLatin1String("centre"))
                m_root->setRotationCentre(10, 20);
        };
        m_log.clear();
        apply(1);
        // a hears the change, then the zoom it set off, then b the zoom,
        // then b the change.
        QCOMPARE(heard, QList<bool>({ keeps, false, false, keeps }));
        QVERIFY(!m_root->noticeKeepsPlaces());
        if (!keeps)
            return;
        // Said once, the passing holder hears no such notice again, and
        // every other one.
        m_log.clear();
        first.onState = nullptr;
        apply(2);
        m_root->setViewOffset(QPoint(7, 7));
        // The offset notice has number 1, just as a rectangle notice does, so the number alone
        // cannot tell them apart. One line for p means the offset was heard and the change before
        // it was passed by, while a heard both.
        QCOMPARE(m_log.filter(QStringLiteral("p state")), QStringList({ QStringLiteral("p state 1") }));
        QCOMPARE(m_log.filter(QStringLiteral("a state")).size(), 2);
    }

    void holdersComingAndGoingDuringAWalk()
    {
        auto first = std::make_unique<Recorder>(m_root.get(), &m_log, QStringLiteral("a"));
        auto second = std::make_unique<Recorder>(m_root.get(), &m_log, QStringLiteral("b"));
        std::unique_ptr<Recorder> late;
        // Runs inside the first zoom's notice: b is destroyed before its turn and c registers
        // while the walk is under way. So the first zoom logs only a and the root, and the second
        // logs a, c and the root.
        first->onState = [&]() {
            second.reset();
            if (!late)
                late = std::make_unique<Recorder>(m_root.get(), &m_log, QStringLiteral("c"));
        };
        m_root->setZoom(2);
        QCOMPARE(m_log, QStringList({ "a state 16", "root state 16" }));
        m_log.clear();
        first->onState = nullptr;
        m_root->setZoom(3);
        QCOMPARE(m_log, QStringList({ "a state 16", "c state 16", "root state 16" }));
        QCOMPARE(m_root->registeredStates().size(), 2);
    }

    void rootDestroyedBeforeItsHolders()
    {
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        m_root->setGridLineDistance(100);
        QCOMPARE(holder.snapToGridPoint(Vec2D(149, 0)).x, 100.0);
        // The holder outlives its root here. Its root() must turn null instead of dangling, and
        // snapping then returns 149 unchanged where it gave 100 before.
        m_root.reset();
        QVERIFY(!holder.root());
        const Vec2D unchanged = holder.snapToGridPoint(Vec2D(149, 0));
        QCOMPARE(unchanged.x, 149.0);
    }

    void movingAHolderToAnotherRoot()
    {
        QStringList otherLog;
        // Declared before the holder, so the holder is destroyed first, while the root it moved to
        // still exists.
        LoggingRoot other(&otherLog);
        Recorder holder(m_root.get(), &m_log, QStringLiteral("h"));
        holder.setRoot(&other);
        QCOMPARE(holder.root(), &other);
        m_root->setZoom(2);
        QCOMPARE(m_log, QStringList({ "root state 16" }));
        other.setZoom(2);
        // The holder keeps writing to m_log after the move, whereas the second root's own line
        // goes to otherLog. The first root must also have dropped the holder from its list, or it
        // would go on telling it of changes.
        QCOMPARE(m_log.last(), QStringLiteral("h state 16"));
        QVERIFY(m_root->registeredStates().isEmpty());
    }
};

ORBEL_TEST_MAIN(TestCanvasState)

#include "tst_canvasstate.moc"
