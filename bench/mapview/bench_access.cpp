// A screen reader's walk over a 10,000-idea generated map ("bushy", a link
// per idea) shown in a 1920 x 1080 map view: the view's interface asked for
// its child count, then every child for its name, rectangle and state,
// against the same loop straight over the canvas's idea and link lists
// (each item's name, its rectangle on the screen, its state). The first walk
// also makes every child's interface; the goal (<= 3) is for the walks after
// it. Also counted: how many interfaces showing the map asks for while no
// client listens (goal: none).
#include "bench/mapview/mapbench.h"
#include "core/util/singleton.h"
#include "mapview/access/canvasaccessiblefactory.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "tests/support/generatedmap.h"
#include "tests/support/interfacerequests.h"
#include "tests/support/testenvironment.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>

#include <memory>
#include <vector>

using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasItem;
using Orbel::MMView::CanvasView;
using Orbel::Test::GeneratedMap;

namespace {

constexpr int rounds = 7;

// What a walk reads of one item, kept from being optimised away.
qint64 sink = 0;

void read(const QString& name, const QRect& rect, QAccessible::State state)
{
    sink += name.size() + rect.width() + (state.selected ? 1 : 0);
}

double walkInterfaces(QAccessibleInterface* document)
{
    QElapsedTimer timer;
    timer.start();
    ORBEL_CALLGRIND_START();
    const int count = document->childCount();
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = document->child(i);
        read(child->text(QAccessible::Name), child->rect(), child->state());
    }
    ORBEL_CALLGRIND_STOP("access walk");
    return Orbel::Bench::elapsedMs(timer);
}

// The same reading straight from the items.
QRect screenRect(const QGraphicsObject* item, const CanvasView* view)
{
    const QRectF inScene = item->mapToScene(item->boundingRect()).boundingRect();
    const QRect inView = view->mapFromScene(inScene).boundingRect();
    const QWidget* port = view->viewport();
    return QRect(port->mapToGlobal(inView.topLeft()), port->mapToGlobal(inView.bottomRight()));
}

double walkItems(const Canvas* canvas, const CanvasView* view)
{
    QElapsedTimer timer;
    timer.start();
    for (const auto* idea : canvas->ideaItems())
        read(idea->accessibleName(), screenRect(idea, view), idea->accessibleState());
    for (const auto* link : canvas->linkItems())
        read(link->accessibleName(), screenRect(link, view), link->accessibleState());
    return Orbel::Bench::elapsedMs(timer);
}

} // namespace

class BenchAccess : public QObject
{
    Q_OBJECT

private slots:
    // Installed at the start, as the program installs it.
    void initTestCase()
    {
        Orbel::Bench::makeMapServices();
        QAccessible::installFactory(&Orbel::MMView::canvasAccessibleFactory);
    }
    void cleanupTestCase()
    {
        QAccessible::removeFactory(&Orbel::MMView::canvasAccessibleFactory);
        Orbel::Bench::flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void walkTheMap()
    {
        const int count = Orbel::Bench::ideaCount(10000);
        GeneratedMap map(QStringLiteral("bushy"), count);
        QVERIFY(map.isComplete());

        // Shown while nobody listens: no interface is asked for.
        Orbel::Bench::ShownMap shown;
        {
            Orbel::Test::ItemInterfaceRequests asked;
            QVERIFY(shown.show(map));
            qInfo("interfaces asked for while showing %d ideas with no client: %d (goal: 0): %s", count,
                  asked.requests(), asked.requests() == 0 ? "met" : "missed");
            QCOMPARE(asked.requests(), 0);
        }

        CanvasView* view = shown.view()->canvasView();
        Canvas* canvas = shown.view()->canvas();
        QAccessibleInterface* document = QAccessible::queryAccessibleInterface(view);
        QVERIFY(document);
        QCOMPARE(document->childCount(), int(canvas->ideaItems().size() + canvas->linkItems().size()));

        const double first = walkInterfaces(document);
        std::vector<double> walks;
        std::vector<double> baselines;
        for (int round = 0; round < rounds; ++round) {
            walks.push_back(walkInterfaces(document));
            baselines.push_back(walkItems(canvas, view));
        }
        const double baseline = Orbel::Bench::median(baselines);
        qInfo("first walk, making %d interfaces: %.1f ms", document->childCount(), first);
        Orbel::Bench::reportAgainstBaseline("accessibility walk", Orbel::Bench::median(walks), baseline, 3.0);
        QVERIFY(sink != 0);
    }
};

ORBEL_TEST_MAIN(BenchAccess)

#include "bench_access.moc"
