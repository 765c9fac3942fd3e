// A walk over a map of 1,000 ideas in the program's real window, started as
// main starts it: add an idea, retitle one, link them, drag one, undo back to
// the start, redo, undo again. The scene and the document must come back to
// what they were, item for item and node for node, and a window closed must
// leave no object of its map behind.
#include "helper_mapinput.h"

#include "app/appenv.h"
#include "app/commandline.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "docmanager/documentmanagersingleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QPointingDevice>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

// Qt's object hooks (the table debugging tools use): slot 3 is called as
// each QObject is made, slot 4 as each one goes.
extern quintptr Q_CORE_EXPORT qtHookData[];

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;
using Orbel::Test::mapViewOf;

namespace {

constexpr int startTimeoutMs = 60000;
constexpr int mapIdeas = 1000;
constexpr int smallMapIdeas = 200;

// The objects made while a census runs and not yet gone.
class ObjectCensus
{
public:
    ObjectCensus()
    {
        s_census = this;
        m_previousAdd = qtHookData[AddObject];
        m_previousRemove = qtHookData[RemoveObject];
        qtHookData[AddObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[RemoveObject] = reinterpret_cast<quintptr>(&removed);
    }
    ~ObjectCensus()
    {
        qtHookData[AddObject] = m_previousAdd;
        qtHookData[RemoveObject] = m_previousRemove;
        s_census = nullptr;
    }
    ObjectCensus(const ObjectCensus&) = delete;
    ObjectCensus& operator=(const ObjectCensus&) = delete;

    // Class names of the objects still alive, with their counts. Qt's own
    // per-thread dispatchers (pool threads end on their own time) and the
    // gestures its gesture manager keeps for reuse are no part of a map.
    QMap<QString, int> alive() const
    {
        const QMutexLocker locker(&m_mutex);
        QMap<QString, int> names;
        for (QObject* object : m_alive) {
            if (object->inherits("QAbstractEventDispatcher") || object->inherits("QGesture"))
                continue;
            ++names[QString::fromLatin1(object->metaObject()->className())];
        }
        return names;
    }
    int made() const
    {
        const QMutexLocker locker(&m_mutex);
        return m_made;
    }

private:
    enum { AddObject = 3, RemoveObject = 4 };

    static void added(QObject* object)
    {
        const QMutexLocker locker(&s_census->m_mutex);
        s_census->m_alive.insert(object);
        ++s_census->m_made;
    }
    static void removed(QObject* object)
    {
        const QMutexLocker locker(&s_census->m_mutex);
        s_census->m_alive.erase(object);
    }

    static inline ObjectCensus* s_census = nullptr;
    mutable QMutex m_mutex;
    std::set<QObject*> m_alive;
    int m_made = 0;
    quintptr m_previousAdd = 0;
    quintptr m_previousRemove = 0;
};

// The map by ids: idea items and link items of the scene, every node of
// the document, and the ideas' titles and flat positions.
struct MapIds
{
    std::set<QUuid> ideaItems;
    std::set<QUuid> linkItems;
    std::set<QUuid> nodes;
    QMap<QUuid, QString> titles;
    QMap<QUuid, QPointF> positions;
    QMap<QUuid, QPointF> documentPositions;
};

MapIds mapIds(const Canvas* canvas, Orbel::Document::DocumentObj* doc)
{
    MapIds ids;
    for (const CanvasIdeaNode* item : canvas->ideaItems()) {
        ids.ideaItems.insert(item->nodeId());
        ids.positions.insert(item->nodeId(), canvas->mapFrom3D(item->pos()));
    }
    for (const Orbel::MMView::CanvasLinkNode* item : canvas->linkItems())
        ids.linkItems.insert(item->nodeId());
    QList<Orbel::Document::Node*> pending{ doc->rootNode() };
    while (!pending.isEmpty()) {
        Orbel::Document::Node* node = pending.takeLast();
        ids.nodes.insert(node->id());
        if (const auto* idea = qobject_cast<const Orbel::Document::IdeaNode*>(node)) {
            ids.titles.insert(idea->id(), idea->title());
            const Orbel::UIUtil::Vec2D at = idea->position(canvas->currentLayer());
            ids.documentPositions.insert(idea->id(), QPointF(at.x, at.y));
        }
        pending.append(node->childNodes());
    }
    return ids;
}

// Where two maps differ, empty when they are equal (positions within half
// a unit).
QString difference(const MapIds& actual, const MapIds& expected)
{
    if (actual.ideaItems != expected.ideaItems)
        return QStringLiteral("%1 idea items, expected %2").arg(actual.ideaItems.size()).arg(expected.ideaItems.size());
    if (actual.linkItems != expected.linkItems)
        return QStringLiteral("%1 link items, expected %2").arg(actual.linkItems.size()).arg(expected.linkItems.size());
    if (actual.nodes != expected.nodes)
        return QStringLiteral("%1 nodes, expected %2").arg(actual.nodes.size()).arg(expected.nodes.size());
    if (actual.titles != expected.titles)
        return QStringLiteral("titles differ");
    const auto samePlaces = [](const QMap<QUuid, QPointF>& actualPlaces, const QMap<QUuid, QPointF>& expectedPlaces,
                               const char* where) -> QString {
        for (auto it = expectedPlaces.cbegin(); it != expectedPlaces.cend(); ++it) {
            const QPointF at = actualPlaces.value(it.key());
            if (qAbs(at.x() - it->x()) > 0.5 || qAbs(at.y() - it->y()) > 0.5)
                return QStringLiteral("%1 %2 at (%3, %4), expected (%5, %6)")
                    .arg(QLatin1String(where), it.key().toString())
                    .arg(at.x())
                    .arg(at.y())
                    .arg(it->x())
                    .arg(it->y());
        }
        return {};
    };
    const QString document = samePlaces(actual.documentPositions, expected.documentPositions, "in the document");
    return document.isEmpty() ? samePlaces(actual.positions, expected.positions, "in the scene") : document;
}

} // namespace

class TestWalkLeak : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void walkComesBackAndLeavesNothing();

private:
    // Opens a map through the document manager's open queue; its window.
    DocWindow* openMap(const QString& path);
    // Add, retitle, link, drag; undo to the start, redo, undo again; checks
    // the map against the start and against the end of the walk.
    void walk(int ideas);
    void closeWindow(DocWindow* window);

    QWidget* viewport() const { return m_view->canvasView()->viewport(); }
    Canvas* canvas() const { return m_view->canvas(); }
    Orbel::Document::DocumentObj* document() const { return m_view->documentObj(); }
    QPoint pointOf(const CanvasIdeaNode* item) const;
    QPoint emptyPointNear(const QPoint& from) const;

    QTemporaryDir m_folder;
    QString m_path;
    QString m_smallPath;
    MainStartup* m_startup = nullptr;
    QPointer<MindmapViewImpl> m_view;
    Orbel::Test::ViewportMouse m_mouse{ [this] { return viewport(); } };
};

void TestWalkLeak::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
    m_path = m_folder.filePath(QStringLiteral("walk%1.vlod").arg(mapIdeas));
    m_smallPath = m_folder.filePath(QStringLiteral("walk%1.vlod").arg(smallMapIdeas));
    for (const auto& [path, ideas] : { std::make_pair(m_path, mapIdeas), std::make_pair(m_smallPath, smallMapIdeas) }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(Orbel::Bench::generatedFile(ideas)) > 0);
    }

    // The program as main starts it, with its blank start-up document.
    Orbel::OrbelApp::makeFirstServices();
    m_startup = new MainStartup();
    Orbel::OrbelApp::prepareStartupWindow(
        m_startup, Orbel::OrbelApp::readCommandLine({ QStringLiteral("orbel") }, QDir::currentPath()));
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    QVERIFY(QTest::qWaitFor([] { return AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(); },
                            startTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(DocWindowManagerSingleton::hasInstance()
                                 && DocWindowManagerSingleton::Instance()->windowCount() == 1,
                             startTimeoutMs);
}

void TestWalkLeak::cleanupTestCase()
{
    if (DocWindowManagerSingleton::hasInstance()) {
        for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
            if (MindmapViewImpl* view = mapViewOf(window); view && view->documentObj())
                view->documentObj()->setClean();
            window->close();
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_startup;
    Orbel::Util::Singleton::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

DocWindow* TestWalkLeak::openMap(const QString& path)
{
    auto* manager = Orbel::DocMan::DocumentManagerSingleton::Instance();
    manager->queueFile(path, true);
    manager->startLoadNextFile();
    DocWindow* shown = nullptr;
    const QString name = QFileInfo(path).fileName();
    const bool found = QTest::qWaitFor(
        [&shown, &name] {
            for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
                if (window->isVisible() && window->windowTitle().contains(name))
                    shown = window;
            }
            return shown != nullptr;
        },
        startTimeoutMs);
    if (!found)
        return nullptr;
    m_view = mapViewOf(shown);
    shown->activateWindow();
    if (!QTest::qWaitForWindowActive(shown))
        qWarning("the window did not become active");
    return shown;
}

void TestWalkLeak::closeWindow(DocWindow* window)
{
    const QPointer<DocWindow> closing = window;
    if (Orbel::Document::DocumentObj* doc = document())
        doc->setClean();
    window->close();
    QTRY_VERIFY(!closing || !closing->isVisible());
    for (int round = 0; round < 8; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QPoint TestWalkLeak::pointOf(const CanvasIdeaNode* item) const
{
    return m_view->canvasView()->mapFromScene(item->sceneBoundingRect().center());
}

QPoint TestWalkLeak::emptyPointNear(const QPoint& from) const
{
    for (const QPoint offset : { QPoint(0, 200), QPoint(250, 0), QPoint(-250, 0), QPoint(0, -200),
                                 QPoint(250, 200), QPoint(-250, -200) }) {
        const QPoint candidate = from + offset;
        if (!viewport()->rect().adjusted(40, 40, -40, -40).contains(candidate))
            continue;
        bool free = true;
        for (const CanvasIdeaNode* item : canvas()->ideaItems()) {
            const QRect shown = m_view->canvasView()->mapFromScene(item->sceneBoundingRect()).boundingRect();
            if (shown.adjusted(-60, -60, 60, 60).contains(candidate))
                free = false;
        }
        if (free)
            return candidate;
    }
    return {};
}

void TestWalkLeak::walk(int ideas)
{
    QVERIFY(m_view);
    QTRY_COMPARE(canvas()->ideaItemCount(), ideas);
    QTRY_VERIFY(!canvas()->isAnimating());
    auto* undo = document()->undoStack();
    QCOMPARE(undo->count(), 0);

    // Close up on one idea, at zoom 1.
    CanvasIdeaNode* centre = canvas()->ideaItems().value(0);
    QVERIFY(centre && centre->ideaNode());
    canvas()->setZoom(1.0);
    m_view->canvasView()->centerOn(centre);
    QTRY_VERIFY(!canvas()->isAnimating());
    QCoreApplication::processEvents();
    const MapIds start = mapIds(canvas(), document());
    QCOMPARE(int(start.ideaItems.size()), ideas);
    const int startIndex = undo->index();
    const auto settle = [this] {
        if (!QTest::qWaitFor([this] { return !canvas()->isAnimating(); }, 5000))
            qWarning("the map still animates");
        QCoreApplication::processEvents();
    };

    // Add: a double click on an empty point, a title, Return, Escape.
    const QPoint free = emptyPointNear(pointOf(centre));
    QVERIFY2(!free.isNull(), "no empty point beside the central idea");
    m_mouse.doubleClick(free);
    QTest::keyClicks(viewport(), QStringLiteral("Walked"));
    QTest::keyClick(viewport(), Qt::Key_Return);
    QTest::keyClick(viewport(), Qt::Key_Escape);
    QTRY_COMPARE(canvas()->ideaItemCount(), ideas + 1);
    settle();
    CanvasIdeaNode* added = nullptr;
    for (CanvasIdeaNode* item : canvas()->ideaItems()) {
        if (!start.ideaItems.count(item->nodeId()))
            added = item;
    }
    QVERIFY(added);
    QTRY_COMPARE(added->ideaNode()->title(), QStringLiteral("Walked"));

    // The new idea lands at the nearest free spot, which in a full map may
    // be far from the click: work beside it, with its nearest idea.
    CanvasIdeaNode* neighbour = nullptr;
    double nearest = 0;
    for (CanvasIdeaNode* item : canvas()->ideaItems()) {
        const QPointF apart = item->pos() - added->pos();
        const double distance = apart.x() * apart.x() + apart.y() * apart.y();
        if (item != added && (!neighbour || distance < nearest)) {
            neighbour = item;
            nearest = distance;
        }
    }
    QVERIFY(neighbour);
    const QPointF apart = neighbour->pos() - added->pos();
    const QSize shown = viewport()->size();
    canvas()->setZoom(std::min(1.0, 0.4 * std::min(shown.width() / std::max(1.0, qAbs(apart.x())),
                                                    shown.height() / std::max(1.0, qAbs(apart.y())))));
    m_view->canvasView()->centerOn((neighbour->pos() + added->pos()) / 2);
    settle();

    // Retitle the neighbour in place: a click selects it (or, when it was
    // selected, opens its title), Return opens the title.
    m_mouse.click(pointOf(neighbour));
    if (!canvas()->focusItem())
        QTest::keyClick(viewport(), Qt::Key_Return);
    QTRY_VERIFY(canvas()->focusItem());
    QTest::keyClick(viewport(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(viewport(), QStringLiteral("Retitled"));
    QTest::keyClick(viewport(), Qt::Key_Return);
    QTRY_COMPARE(neighbour->ideaNode()->title(), QStringLiteral("Retitled"));
    settle();

    // Link the new idea to it.
    const int links = int(canvas()->linkItems().size());
    m_mouse.click(pointOf(added));
    m_mouse.click(pointOf(neighbour), Qt::ShiftModifier);
    QTRY_COMPARE(int(canvas()->linkItems().size()), links + 1);
    settle();

    // Drag the new idea by 120 px.
    const QPoint from = pointOf(added);
    const QPointF before = added->pos();
    m_mouse.drag(from, from + QPoint(120, 0), 10);
    settle();
    QVERIFY2(added->pos() != before, "the drag moved nothing");
    const MapIds walked = mapIds(canvas(), document());
    const int walkedIndex = undo->index();
    QVERIFY(walkedIndex >= startIndex + 4);

    // Undo to the start, redo to the end, undo again: the same maps, the
    // same ids.
    while (undo->index() > startIndex) {
        QTest::keyClick(viewport(), Qt::Key_Z, Qt::ControlModifier);
        settle();
    }
    QVERIFY2(difference(mapIds(canvas(), document()), start).isEmpty(),
             qPrintable(difference(mapIds(canvas(), document()), start)));
    while (undo->index() < walkedIndex) {
        const int index = undo->index();
        QTest::keyClick(viewport(), Qt::Key_Y, Qt::ControlModifier);
        settle();
        QVERIFY(undo->index() > index);
    }
    QTRY_VERIFY2_WITH_TIMEOUT(difference(mapIds(canvas(), document()), walked).isEmpty(),
                              qPrintable(difference(mapIds(canvas(), document()), walked)), 5000);
    while (undo->index() > startIndex) {
        QTest::keyClick(viewport(), Qt::Key_Z, Qt::ControlModifier);
        settle();
    }
    QVERIFY2(difference(mapIds(canvas(), document()), start).isEmpty(),
             qPrintable(difference(mapIds(canvas(), document()), start)));
    QCOMPARE(canvas()->ideaItemCount(), ideas);
}

void TestWalkLeak::walkComesBackAndLeavesNothing()
{
    // A first round, on a small map, makes what the program keeps once made
    // (caches, shared resources); the round on the large map must leave
    // nothing behind.
    DocWindow* first = openMap(m_smallPath);
    QVERIFY(first);
    walk(smallMapIdeas);
    if (QTest::currentTestFailed())
        return;
    closeWindow(first);

    std::unique_ptr<ObjectCensus> census = std::make_unique<ObjectCensus>();
    DocWindow* second = openMap(m_path);
    QVERIFY(second);
    walk(mapIdeas);
    if (QTest::currentTestFailed())
        return;
    closeWindow(second);
    // Qt's thread pool keeps the threads that fitted titles for a while, for
    // the next work; they are its own, not left behind by the walk.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    const QMap<QString, int> left = census->alive();
    const int made = census->made();
    census.reset();
    QString named;
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        named += QStringLiteral(" %1 x%2").arg(it.key()).arg(it.value());
    qInfo("objects made over the round: %d, left: %d", made, int(left.size()));
    QVERIFY2(made > mapIdeas, "the census saw no map being made");
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("left behind:") + named));
}

ORBEL_TEST_MAIN(TestWalkLeak)

#include "tst_walkleak.moc"
