// The walk of a user through the program, in one process: the program starts
// as main starts it, a new map gets ideas, titles, links and a drag, every
// step is undone and redone, the map is saved through the save-as dialog,
// the program quits through its own Quit, starts again with the file and
// shows the same map, clean. The screen is read for what it shows: the
// scene's items, their flat positions, the links and the window title.
// Under a real X server (QT_QPA_PLATFORM=xcb) every step leaves a picture of
// the window beside the test executable, for a person to look at.
#include "helper_mapinput.h"

#include "app/ai/airequest.h"
#include "app/appenv.h"
#include "app/applicationdefaults.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/commandline.h"
#include "app/opman/operationmanager.h"
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/logclient.h"
#include "core/util/singleton.h"
#include "docmanager/batchconvertdialog.h"
#include "docmanager/batchconvertdialogbase.h"
#include "docmanager/documentmanagersingleton.h"
#include "docmanager/properties/documentpropertiesdialog.h"
#include "docmanager/properties/documentpropertieswidget.h"
#include "docmanager/properties/embeddedtextimageitem.h"
#include "format/xmldocimporter.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/view/mindmapview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/blobnode.h"
#include "model/node/layerednode.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "shapes/shape.h"
#include "tests/support/fakeaiservice.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonpage.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QMenu>
#include <QDropEvent>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <set>

#include <unistd.h>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;
using Orbel::UIUtil::FileDialog;
using Orbel::Test::mapViewOf;

namespace {

constexpr int startTimeoutMs = 60000;

// What the map shows: each idea by id with its title and flat position, and
// the links as pairs of idea ids.
struct MapState
{
    struct Idea
    {
        QString title;
        QPointF at;
    };
    QMap<QUuid, Idea> ideas;
    std::set<std::pair<QUuid, QUuid>> links;
};

std::pair<QUuid, QUuid> linkKey(const QUuid& a, const QUuid& b)
{
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// The map as the scene holds it: the positions are the items', taken back
// to the flat map.
MapState sceneState(const Canvas* canvas)
{
    MapState state;
    for (const CanvasIdeaNode* item : canvas->ideaItems()) {
        const Orbel::Document::IdeaNode* idea = item->ideaNode();
        if (idea)
            state.ideas.insert(idea->id(), { idea->title(), canvas->mapFrom3D(item->pos()) });
    }
    for (const Orbel::MMView::CanvasLinkNode* item : canvas->linkItems()) {
        const auto* link = qobject_cast<const Orbel::Document::LinkNode*>(item->node());
        if (link && link->fromIdea() && link->toIdea())
            state.links.insert(linkKey(link->fromIdea()->id(), link->toIdea()->id()));
    }
    return state;
}

// Every idea and link of a document, depth first.
void visitIdeasAndLinks(Orbel::Document::DocumentObj* doc,
                        const std::function<void(Orbel::Document::IdeaNode*)>& onIdea,
                        const std::function<void(Orbel::Document::LinkNode*)>& onLink)
{
    QList<Orbel::Document::Node*> pending { doc->rootNode() };
    while (!pending.isEmpty()) {
        Orbel::Document::Node* node = pending.takeLast();
        if (!node)
            continue;
        if (auto* idea = qobject_cast<Orbel::Document::IdeaNode*>(node))
            onIdea(idea);
        else if (auto* link = qobject_cast<Orbel::Document::LinkNode*>(node))
            onLink(link);
        pending.append(node->childNodes());
    }
}

// The map as a document holds it.
MapState documentState(Orbel::Document::DocumentObj* doc)
{
    MapState state;
    visitIdeasAndLinks(
        doc,
        [&state](Orbel::Document::IdeaNode* idea) {
            const auto at = idea->position(0);
            state.ideas.insert(idea->id(), { idea->title(), QPointF(at.x, at.y) });
        },
        [&state](Orbel::Document::LinkNode* link) {
            if (link->fromIdea() && link->toIdea())
                state.links.insert(linkKey(link->fromIdea()->id(), link->toIdea()->id()));
        });
    return state;
}

// Why two states differ, empty when they are equal within the tolerance.
QString difference(const MapState& actual, const MapState& expected, double tolerance)
{
    if (actual.ideas.keys() != expected.ideas.keys())
        return QStringLiteral("%1 ideas, expected %2").arg(actual.ideas.size()).arg(expected.ideas.size());
    for (auto it = expected.ideas.cbegin(); it != expected.ideas.cend(); ++it) {
        const MapState::Idea& idea = actual.ideas[it.key()];
        if (idea.title != it->title)
            return QStringLiteral("title \"%1\", expected \"%2\"").arg(idea.title, it->title);
        if (qAbs(idea.at.x() - it->at.x()) > tolerance || qAbs(idea.at.y() - it->at.y()) > tolerance) {
            return QStringLiteral("\"%1\" at (%2, %3), expected (%4, %5)")
                .arg(it->title)
                .arg(idea.at.x())
                .arg(idea.at.y())
                .arg(it->at.x())
                .arg(it->at.y());
        }
    }
    if (actual.links != expected.links)
        return QStringLiteral("%1 links, expected %2").arg(actual.links.size()).arg(expected.links.size());
    return {};
}

QStringList titles(const MapState& state)
{
    QStringList list;
    for (const MapState::Idea& idea : state.ideas)
        list.append(idea.title);
    list.sort();
    return list;
}

QUuid idOf(const MapState& state, const QString& title)
{
    for (auto it = state.ideas.cbegin(); it != state.ideas.cend(); ++it) {
        if (it->title == title)
            return it.key();
    }
    return {};
}

// The reader centres the ideas it reads: positions of a read map compare
// relative to one of its ideas.
MapState relativeTo(MapState state, const QString& title)
{
    const QUuid id = idOf(state, title);
    const QPointF origin = state.ideas.value(id).at;
    for (MapState::Idea& idea : state.ideas)
        idea.at -= origin;
    return state;
}

QList<QMessageBox*> shownBoxes()
{
    QList<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// What an AI answer can change, idea by idea and link by link in id order:
// titles, places, priorities, status markers and tips; link ends, titles
// and widths.
QString aiFingerprint(Orbel::Document::DocumentObj* doc)
{
    QMap<QUuid, QString> parts;
    visitIdeasAndLinks(
        doc,
        [&parts](Orbel::Document::IdeaNode* idea) {
            parts.insert(idea->id(), QStringLiteral("%1 p%2 s%3 t%4")
                                         .arg(idea->title())
                                         .arg(idea->priority(0))
                                         .arg(idea->status())
                                         .arg(idea->tip()));
        },
        [&parts](Orbel::Document::LinkNode* link) {
            parts.insert(link->id(), QStringLiteral("%1-%2 %3 w%4")
                                         .arg(link->fromIdea() ? link->fromIdea()->title() : QString(),
                                              link->toIdea() ? link->toIdea()->title() : QString(), link->title())
                                         .arg(link->lineWidth()));
        });
    return QStringList(parts.values()).join(QLatin1Char('|'));
}

// The ribbon's buttons whose menus, or their sub-menus, hold the action.
int menuButtonsHolding(Orbel::RibbonLib::Ribbon* ribbon, const QAction* action)
{
    const std::function<bool(const QMenu*)> holds = [&holds, action](const QMenu* menu) {
        for (const QAction* entry : menu->actions()) {
            if (entry == action || (entry->menu() && holds(entry->menu())))
                return true;
        }
        return false;
    };
    int found = 0;
    for (const Orbel::RibbonLib::RibbonButton* button : ribbon->findChildren<Orbel::RibbonLib::RibbonButton*>()) {
        if (button->menu() && holds(button->menu()))
            ++found;
    }
    return found;
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestWalkingProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void walk_data();
    void walk();
    void saveFailureKeepsTheDocumentDirty_data();
    void saveFailureKeepsTheDocumentDirty();
    void damagedFileOnTheCommandLine();
    void snapshotPropertiesAndImport();
    void pictureSavedOutAndFolderConverted();
    void mapCommandsOnTheSelection();
    void contentDroppedOntoTheMap();
    void stickyModeAndRibbonPages();
    void aiCommandsFromTheRibbon();

private:
    // Runs what main runs up to the application being ready, with the
    // command line the program would get; the program's window.
    DocWindow* start(const QStringList& arguments);
    // Quit through the window's own command and its shortcut; the
    // services go as the program's end destroys them.
    void quit(DocWindow* window);
    void tearDown();

    // The viewport point of an idea by title.
    QPoint pointOf(const QString& title) const;
    CanvasIdeaNode* itemOf(const QString& title) const;
    // A point of the viewport away from every idea.
    QPoint emptyPoint() const;
    // The window, or the widget given (a dialog over it).
    void snapshot(const QString& step, QWidget* shown = nullptr);

    // Input on the canvas view, as a user gives it.
    QWidget* viewport() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);

    Canvas* canvas() const { return m_view ? m_view->canvas() : nullptr; }
    // Nothing on the map moves any more: no zoom or 3D transition, and no
    // idea on its way to where an undo or a redo put it.
    bool settled() const;
    Orbel::Document::DocumentObj* document() const { return m_view ? m_view->documentObj() : nullptr; }
    QAction* undoAction() const;
    // A command of the window's File manager by name.
    QAction* fileCommand(const QString& name) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    MainStartup* m_startup = nullptr;
    QPointer<DocWindow> m_window;
    QPointer<MindmapViewImpl> m_view;
    QString m_row;
    int m_step = 0;
    Orbel::Test::ViewportMouse m_mouse{ [this] { return viewport(); } };
    // What the log window was told: level and text.
    QList<std::pair<int, QString>> m_log;
    // The test AI service, for the walks that use the AI commands.
    std::unique_ptr<Orbel::Test::FakeAIService> m_ai;
};

void TestWalkingProgram::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void TestWalkingProgram::cleanup()
{
    // A question left open by a failed step is answered without saving;
    // no dialog waits for a person.
    FileDialog::setChooser([](const FileDialog::ChooserRequest&, QString*) { return QString(); });
    for (QMessageBox* box : shownBoxes()) {
        if (QAbstractButton* discard = box->button(QMessageBox::Discard))
            discard->click();
        else if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
    }
    tearDown();
    m_ai.reset();
    FileDialog::setChooser({});
    m_folder.reset();
}

DocWindow* TestWalkingProgram::start(const QStringList& arguments)
{
    // A user who has seen this version's getting-started question: the walk
    // starts on the map, not on that box.
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                           QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Type"), QStringLiteral("String"));
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Value"),
                          QCoreApplication::applicationVersion());
    }
    // The theme's colours, as the program's main sets them first.
    Orbel::OrbelApp::applyApplicationDefaults();
    Orbel::OrbelApp::makeFirstServices();
    m_startup = new MainStartup();
    Orbel::OrbelApp::prepareStartupWindow(
        m_startup,
        Orbel::OrbelApp::readCommandLine(QStringList { QStringLiteral("orbel") } + arguments, QDir::currentPath()));
    m_log.clear();
    connect(m_startup, &MainStartup::messageLogged, m_startup,
            [this](const QString&, const QString& message, const QDateTime&, int level) {
                m_log.append({ level, message });
            });
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    if (!QTest::qWaitFor([] { return AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(); }, startTimeoutMs))
        return nullptr;
    if (!DocWindowManagerSingleton::hasInstance())
        return nullptr;
    DocWindow* shown = nullptr;
    const bool found = QTest::qWaitFor(
        [&shown] {
            for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
                if (window->isVisible())
                    shown = window;
            }
            return shown != nullptr;
        },
        startTimeoutMs);
    if (!found)
        return nullptr;
    m_window = shown;
    m_view = mapViewOf(shown);
    shown->activateWindow();
    if (!QTest::qWaitForWindowActive(shown))
        qWarning("the window did not become active");
    return shown;
}

void TestWalkingProgram::quit(DocWindow* window)
{
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
}

void TestWalkingProgram::tearDown()
{
    // A window the walk left open (a failed step) goes without questions.
    if (DocWindowManagerSingleton::hasInstance()) {
        for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
            if (Orbel::Document::DocumentObj* doc = mapViewOf(window) ? mapViewOf(window)->documentObj() : nullptr)
                doc->setClean();
            window->close();
        }
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete m_startup;
    m_startup = nullptr;
    Orbel::Util::Singleton::destroyAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

CanvasIdeaNode* TestWalkingProgram::itemOf(const QString& title) const
{
    for (CanvasIdeaNode* item : canvas()->ideaItems()) {
        if (item->ideaNode() && item->ideaNode()->title() == title)
            return item;
    }
    return nullptr;
}

QPoint TestWalkingProgram::pointOf(const QString& title) const
{
    const CanvasIdeaNode* item = itemOf(title);
    if (!item)
        return {};
    return m_view->canvasView()->mapFromScene(item->sceneBoundingRect().center());
}

QPoint TestWalkingProgram::emptyPoint() const
{
    const QRect area = viewport()->rect();
    const QList<QPoint> candidates { area.center() + QPoint(0, area.height() / 4),
                                     area.center() + QPoint(area.width() / 4, area.height() / 4),
                                     area.center() + QPoint(-area.width() / 4, area.height() / 4),
                                     area.center() + QPoint(area.width() / 4, -area.height() / 4),
                                     area.center() + QPoint(-area.width() / 4, -area.height() / 4) };
    for (const QPoint& candidate : candidates) {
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

void TestWalkingProgram::snapshot(const QString& step, QWidget* shown)
{
    ++m_step;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_window)
        return;
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("%1/tst_walkingprogram-%2-%3-%4.png")
                             .arg(QCoreApplication::applicationDirPath(), m_row)
                             .arg(m_step, 2, 10, QLatin1Char('0'))
                             .arg(step);
    if (!(shown ? shown : m_window.data())->grab().save(name))
        qWarning("could not save %s", qPrintable(name));
}

QWidget* TestWalkingProgram::viewport() const
{
    return m_view->canvasView()->viewport();
}

void TestWalkingProgram::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(viewport(), key, modifiers);
}

void TestWalkingProgram::type(const QString& text)
{
    QTest::keyClicks(viewport(), text);
}

bool TestWalkingProgram::settled() const
{
    if (canvas()->isAnimating())
        return false;
    for (const CanvasIdeaNode* item : canvas()->ideaItems()) {
        if (item->isMoveAnimationRunning())
            return false;
    }
    return true;
}

QAction* TestWalkingProgram::undoAction() const
{
    Orbel::OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    Orbel::OpMan::OperationManager* operations = container ? container->operationManager() : nullptr;
    return operations ? operations->undoAction() : nullptr;
}

QAction* TestWalkingProgram::fileCommand(const QString& name) const
{
    Orbel::OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container ? qobject_cast<QAction*>(container->uiWidgetRegistry()->widgetByKey(name + QStringLiteral("docman")))
                     : nullptr;
}

void TestWalkingProgram::walk_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<bool>("threeD");

    QTest::newRow("zoom1") << 1.0 << 0.0 << false;
    QTest::newRow("zoom0.5-tilt2000-3d") << 0.5 << 2000.0 << true;
}

void TestWalkingProgram::walk()
{
    QFETCH(double, zoom);
    QFETCH(double, tilt);
    QFETCH(bool, threeD);

    m_row = QString::fromLatin1(QTest::currentDataTag());
    m_step = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString path = m_folder->filePath(QStringLiteral("walk.vlod"));

    // The start: a new document in its window, the map in brainstorm mode.
    QVERIFY(start({}));
    QVERIFY(m_view);
    QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("Document1 - Orbel"));
    // The new map brainstorms: its first idea's title editor is open.
    QTRY_COMPARE(canvas()->mode(), int(Orbel::MMView::CanvasStateRoot::BrainstormMode));
    QTRY_VERIFY(canvas()->focusItem());
    QCOMPARE(canvas()->ideaItemCount(), 1);
    // Showing the new map changed nothing.
    QVERIFY(!document()->isDirty());
    if (threeD)
        canvas()->set3DMode(true);
    canvas()->setTilt(tilt);
    canvas()->setZoom(zoom);
    QTRY_VERIFY(!canvas()->isAnimating());
    snapshot(QStringLiteral("start"));

    // Each user step with the state it leaves and the undo index after it.
    QList<std::pair<int, MapState>> made { { document()->undoStack()->index(), sceneState(canvas()) } };
    const auto record = [&made, this] {
        // A step's layout may still be animating.
        if (!QTest::qWaitFor([this] { return settled(); }, 5000))
            qWarning("the map still animates");
        QCoreApplication::processEvents();
        made.append({ document()->undoStack()->index(), sceneState(canvas()) });
    };

    // 1. Brainstorm: three titles, each Return opens the next idea; Escape
    // ends without a fourth, empty one.
    type(QStringLiteral("Centre"));
    key(Qt::Key_Return);

    type(QStringLiteral("Alpha"));
    key(Qt::Key_Return);
    type(QStringLiteral("Beta"));
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    QTRY_COMPARE(titles(sceneState(canvas())).join(QLatin1Char('|')), QStringLiteral("Alpha|Beta|Centre"));
    record();
    snapshot(QStringLiteral("brainstorm"));

    // 2. A double click on an empty point puts one idea there.
    const QPoint empty = emptyPoint();
    QVERIFY(!empty.isNull());
    // Where the user clicks, on the flat map; the view moves once the map
    // grows.
    const QPointF clicked = canvas()->mapFrom3D(m_view->canvasView()->mapToScene(empty));
    m_mouse.doubleClick(empty);
    QTRY_COMPARE(canvas()->ideaItemCount(), 4);
    type(QStringLiteral("Delta"));
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    QTRY_VERIFY(itemOf(QStringLiteral("Delta")));
    QCOMPARE(canvas()->ideaItemCount(), 4);
    {
        const QPointF at = canvas()->mapFrom3D(itemOf(QStringLiteral("Delta"))->pos());
        const double tolerance = 0.5;
        QVERIFY2(qAbs(clicked.x() - at.x()) <= tolerance && qAbs(clicked.y() - at.y()) <= tolerance,
                 qPrintable(QStringLiteral("clicked (%1, %2), idea at (%3, %4)")
                                .arg(clicked.x())
                                .arg(clicked.y())
                                .arg(at.x())
                                .arg(at.y())));
    }
    record();
    snapshot(QStringLiteral("doubleclick"));

    // 3. Shift-clicks link, one step each.
    const std::pair<const char*, const char*> pairs[] = { { "Centre", "Alpha" },
                                                          { "Centre", "Beta" },
                                                          { "Alpha", "Delta" } };
    for (const auto& [from, to] : pairs) {
        const int steps = document()->undoStack()->index();
        const int links = canvas()->linkItemCount();
        m_mouse.click(pointOf(QString::fromLatin1(from)));
        m_mouse.click(pointOf(QString::fromLatin1(to)), Qt::ShiftModifier);
        QTRY_COMPARE(canvas()->linkItemCount(), links + 1);
        QVERIFY(canvas()->hasLinkBetween(itemOf(QString::fromLatin1(from)), itemOf(QString::fromLatin1(to))));
        QCOMPARE(document()->undoStack()->index(), steps + 1);
        record();
    }
    {
        const Orbel::Document::IdeaNode* delta = itemOf(QStringLiteral("Delta"))->ideaNode();
        QVERIFY(delta->parentIdea(0));
        QCOMPARE(delta->parentIdea(0)->title(), QStringLiteral("Alpha"));
    }
    snapshot(QStringLiteral("links"));

    // 4. Dragging Alpha by 120 px takes Delta along; one step. The view
    // keeps the growing map centred, so Alpha may end up further.
    {
        const MapState before = sceneState(canvas());
        const int steps = document()->undoStack()->index();
        const QPoint from = pointOf(QStringLiteral("Alpha"));
        m_mouse.click(emptyPoint());
        // Down, away from the other ideas: a drop onto another idea means more.
        m_mouse.drag(from, from + QPoint(0, 120), 10);
        QTRY_VERIFY(settled());
        QCOMPARE(document()->undoStack()->index(), steps + 1);
        QCOMPARE(document()->undoStack()->undoText(), QStringLiteral("Move Ideas"));
        const MapState after = sceneState(canvas());
        const QUuid alpha = idOf(after, QStringLiteral("Alpha"));
        const QUuid delta = idOf(after, QStringLiteral("Delta"));
        const QUuid centre = idOf(after, QStringLiteral("Centre"));
        QVERIFY(after.ideas[alpha].at.y() > before.ideas[alpha].at.y() + 20);
        const QPointF alphaMoved = after.ideas[alpha].at - before.ideas[alpha].at;
        const QPointF deltaMoved = after.ideas[delta].at - before.ideas[delta].at;
        // Delta goes along with its parent (its subtree layout may place it
        // anew beside Alpha), Centre stays.
        QVERIFY2(qAbs(deltaMoved.x()) + qAbs(deltaMoved.y()) > 20,
                 qPrintable(QStringLiteral("Alpha moved by (%1, %2), Delta by (%3, %4)")
                                .arg(alphaMoved.x())
                                .arg(alphaMoved.y())
                                .arg(deltaMoved.x())
                                .arg(deltaMoved.y())));
        QVERIFY(qAbs(after.ideas[centre].at.x() - before.ideas[centre].at.x()) < 0.5);
        QCOMPARE(after.links, before.links);
        record();
    }
    snapshot(QStringLiteral("drag"));

    // 5. Return on a selected idea edits its title in place; one step.
    {
        const int steps = document()->undoStack()->index();
        m_mouse.click(pointOf(QStringLiteral("Beta")));
        key(Qt::Key_Return);
        key(Qt::Key_A, Qt::ControlModifier);
        type(QStringLiteral("Gamma"));
        key(Qt::Key_Return);
        QTRY_VERIFY(itemOf(QStringLiteral("Gamma")));
        QVERIFY(!itemOf(QStringLiteral("Beta")));
        QCOMPARE(document()->undoStack()->index(), steps + 1);
        record();
    }
    snapshot(QStringLiteral("retitle"));
    QVERIFY(m_window->windowTitle().endsWith(QStringLiteral(" *")) || m_window->isWindowModified());

    // 6. Back to the start with Ctrl+Z, forward again with Ctrl+Y: each
    // recorded state comes back, with the same ids.
    QAction* undo = undoAction();
    QVERIFY(undo);
    QVERIFY(undo->isEnabled());
    const auto stateAt = [&made](int index) -> const MapState* {
        for (const auto& [at, state] : made) {
            if (at == index)
                return &state;
        }
        return nullptr;
    };
    const double tolerance = 0.5;
    // Differences are gathered, so that the walk goes on to the save and
    // the reopening with whatever state the redo left.
    QStringList faults;
    int undos = 0;
    while (undo->isEnabled() && undos < 100) {
        key(Qt::Key_Z, Qt::ControlModifier);
        ++undos;
        QTRY_VERIFY(settled());
        if (const MapState* expected = stateAt(document()->undoStack()->index())) {
            const QString why = difference(sceneState(canvas()), *expected, tolerance);
            if (!why.isEmpty())
                faults.append(QStringLiteral("undo %1: %2").arg(undos).arg(why));
        }
    }
    // Down to the empty map, before the brainstorm's first idea.
    QCOMPARE(document()->undoStack()->index(), 0);
    QCOMPARE(canvas()->ideaItemCount(), 0);
    snapshot(QStringLiteral("undone"));
    QAction* redo = m_window->container()->operationManager()->redoAction();
    QVERIFY(redo);
    for (int i = 0; redo->isEnabled() && i < 100; ++i) {
        key(Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY(settled());
        if (const MapState* expected = stateAt(document()->undoStack()->index())) {
            const QString why = difference(sceneState(canvas()), *expected, tolerance);
            if (!why.isEmpty())
                faults.append(QStringLiteral("redo %1: %2").arg(i + 1).arg(why));
        }
    }
    QCOMPARE(document()->undoStack()->index(), made.last().first);
    snapshot(QStringLiteral("redone"));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // 7. Ctrl+S asks for a name in the save-as dialog.
    int asked = 0;
    FileDialog::setChooser([&asked, path](const FileDialog::ChooserRequest& request, QString* selectedFilter) {
        ++asked;
        // The user keeps the dialog's type for the native document.
        for (const QString& filter : request.filters) {
            if (filter.contains(QStringLiteral("*.vlod"))) {
                *selectedFilter = filter;
                break;
            }
        }
        return request.kind == FileDialog::ChooserRequest::Save ? path : QString();
    });
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(path));
    QCOMPARE(asked, 1);
    QTRY_VERIFY(!m_window->windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY2(m_window->windowTitle().contains(QStringLiteral("walk")), qPrintable(m_window->windowTitle()));
    QVERIFY(!document()->isDirty());
    // What the window shows is what the document holds.
    const MapState savedState = documentState(document());
    {
        const QString why = difference(sceneState(canvas()), savedState, tolerance);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    const MapState& saved = savedState;
    {
        auto read = std::make_unique<Orbel::Document::DocumentObj>();
        Orbel::Document::DocumentObj* target = read.get();
        QFile file(path);
        Orbel::Persistence::XMLDocImporter importer;
        importer.renewIds = false;
        QVERIFY(importer.Import(&file, path, target, false));
        const QString why = difference(relativeTo(documentState(read.get()), QStringLiteral("Centre")),
                                       relativeTo(saved, QStringLiteral("Centre")), tolerance);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }
    snapshot(QStringLiteral("saved"));
    const QByteArray savedHash = fileHash(path);

    // 8. Quit: nothing changed since the save, so nobody is asked.
    Orbel::Test::ModalDriver driver;
    quit(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window || !m_window->isVisible(), 10000);
    QCOMPARE(driver.handledCount() + driver.unexpectedCount(), 0);
    QCOMPARE(fileHash(path), savedHash);
    tearDown();

    // 9. Again with the file: the same map, clean, nothing to undo.
    QVERIFY(start({ path }));
    QVERIFY(m_view);
    QTRY_COMPARE(canvas()->ideaItemCount(), saved.ideas.size());
    if (threeD)
        canvas()->set3DMode(true);
    canvas()->setTilt(tilt);
    canvas()->setZoom(zoom);
    QTRY_VERIFY(settled());
    QCoreApplication::processEvents();
    snapshot(QStringLiteral("reopened"));
    {
        // The reader may renew ids: compare by title.
        const MapState shown = relativeTo(sceneState(canvas()), QStringLiteral("Centre"));
        const MapState saved = relativeTo(savedState, QStringLiteral("Centre"));
        QCOMPARE(titles(shown), titles(saved));
        for (const MapState::Idea& idea : saved.ideas) {
            const QPointF at = shown.ideas[idOf(shown, idea.title)].at;
            QVERIFY2(qAbs(at.x() - idea.at.x()) <= tolerance && qAbs(at.y() - idea.at.y()) <= tolerance,
                     qPrintable(idea.title));
        }
        std::set<std::pair<QString, QString>> savedLinks;
        std::set<std::pair<QString, QString>> shownLinks;
        for (const auto& [a, b] : saved.links)
            savedLinks.insert(std::minmax(saved.ideas[a].title, saved.ideas[b].title));
        for (const auto& [a, b] : shown.links)
            shownLinks.insert(std::minmax(shown.ideas[a].title, shown.ideas[b].title));
        QCOMPARE(shownLinks, savedLinks);
    }
    // Showing the map wrote nothing.
    QVERIFY2(!m_window->windowTitle().endsWith(QStringLiteral(" *")), qPrintable(m_window->windowTitle()));
    QVERIFY(!document()->isDirty());
    QVERIFY(!document()->undoStack()->canUndo());
    QVERIFY(undoAction());
    QVERIFY(!undoAction()->isEnabled());
    quit(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window || !m_window->isVisible(), 10000);
    QCOMPARE(fileHash(path), savedHash);
}

void TestWalkingProgram::saveFailureKeepsTheDocumentDirty_data()
{
    QTest::addColumn<QString>("blocker");
    // Refused to every user, root included: the folder named is a file.
    QTest::newRow("folder is a file") << QStringLiteral("file");
    // Root writes into a read-only folder: only a user is refused there.
    if (geteuid() != 0)
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
}

void TestWalkingProgram::saveFailureKeepsTheDocumentDirty()
{
    QFETCH(QString, blocker);
    m_row = QStringLiteral("save-failure-") + blocker;
    m_step = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString blocked = m_folder->filePath(QStringLiteral("blocked"));
    if (blocker == QLatin1String("file")) {
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("not a folder") > 0);
    } else {
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QString refused = blocked + QStringLiteral("/walk.vlod");
    const QString accepted = m_folder->filePath(QStringLiteral("walk.vlod"));

    QVERIFY(start({}));
    QVERIFY(m_view);
    QTRY_COMPARE(m_window->windowTitle(), QStringLiteral("Document1 - Orbel"));
    QTRY_COMPARE(canvas()->mode(), int(Orbel::MMView::CanvasStateRoot::BrainstormMode));
    QTRY_VERIFY(canvas()->focusItem());
    QTRY_VERIFY(settled());
    type(QStringLiteral("Centre"));
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    QTRY_VERIFY(itemOf(QStringLiteral("Centre")));
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY(document()->isDirty());

    QStringList logged;
    connect(Orbel::DocMan::DocumentManagerSingleton::Instance(), &Orbel::DocMan::DocumentManagerSingleton::logMessage,
            m_window.data(), [&logged](int, const QString& text) { logged.append(text); });
    QString answer = refused;
    int asked = 0;
    FileDialog::setChooser([&asked, &answer](const FileDialog::ChooserRequest& request, QString* selectedFilter) {
        ++asked;
        for (const QString& filter : request.filters) {
            if (filter.contains(QStringLiteral("*.vlod"))) {
                *selectedFilter = filter;
                break;
            }
        }
        return request.kind == FileDialog::ChooserRequest::Save ? answer : QString();
    });

    // The refused name: the save error is shown, and nothing else changes.
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QTRY_COMPARE(shownBoxes().size(), 1);
    QMessageBox* box = shownBoxes().first();
    QVERIFY2(box->text().contains(QStringLiteral("Failed to save document")), qPrintable(box->text()));
    QVERIFY2(box->text().contains(refused), qPrintable(box->text()));
    snapshot(QStringLiteral("save-error"));
    QVERIFY(!QFile::exists(refused));
    QVERIFY(document()->isDirty());
    QVERIFY2(m_window->windowTitle().endsWith(QStringLiteral(" *")), qPrintable(m_window->windowTitle()));
    QVERIFY2(!m_window->windowTitle().contains(QStringLiteral("walk")), qPrintable(m_window->windowTitle()));
    QVERIFY(document()->fileName().isEmpty());
    for (const QString& text : std::as_const(logged))
        QVERIFY2(!text.contains(QStringLiteral(" saved")), qPrintable(text));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    QVERIFY(ok || !box->buttons().isEmpty());
    (ok ? ok : box->buttons().first())->click();
    QTRY_VERIFY(shownBoxes().isEmpty());
    // The box took the keyboard; the user comes back to the window.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // Another name: saved, clean, named after the file.
    answer = accepted;
    logged.clear();
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 2);
    QTRY_VERIFY(QFile::exists(accepted));
    QTRY_VERIFY(!m_window->windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY2(m_window->windowTitle().contains(QStringLiteral("walk")), qPrintable(m_window->windowTitle()));
    QVERIFY(!document()->isDirty());
    QVERIFY(shownBoxes().isEmpty());
    const QString said = logged.join(QLatin1Char('\n'));
    QVERIFY2(said.contains(QStringLiteral(" saved")), qPrintable(said));
    snapshot(QStringLiteral("saved-elsewhere"));

    // A read-only folder is given back its rights, so that it can go.
    if (blocker != QLatin1String("file"))
        QFile::setPermissions(blocked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    quit(m_window);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window || !m_window->isVisible(), 10000);
}

void TestWalkingProgram::damagedFileOnTheCommandLine()
{
    m_row = QStringLiteral("damaged");
    m_step = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    const QString path = m_folder->filePath(QStringLiteral("broken.vlod"));
    QVERIFY(QFile::copy(Orbel::Test::testDataFolder() + QStringLiteral("/../program/data/broken.vlod"), path));
    const QByteArray before = fileHash(path);

    // The reading error is shown in a box naming the file; no document is
    // made of it.
    QVERIFY(start({ path }));
    const auto errorBox = [] () -> QMessageBox* {
        for (QMessageBox* box : shownBoxes()) {
            if (box->windowTitle() == QLatin1String("Cannot Open File"))
                return box;
        }
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(errorBox(), 10000);
    QVERIFY2(errorBox()->text().contains(path), qPrintable(errorBox()->text()));
    QVERIFY2(errorBox()->text().contains(QStringLiteral("it is damaged:")), qPrintable(errorBox()->text()));
    snapshot(QStringLiteral("damaged-file-error"));
    QAbstractButton* ok = errorBox()->button(QMessageBox::Ok);
    QVERIFY(ok);
    ok->click();
    QTRY_VERIFY(!errorBox());
    // The box had the keyboard; the user goes back to the window.
    QTRY_VERIFY(m_window);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Still running, with the start-up document made once no file opened
    // (the read took an untitled number of its own).
    QTRY_VERIFY(m_window && m_window->isVisible());
    static const QRegularExpression blank(QStringLiteral("^Document\\d+ - Orbel$"));
    QTRY_VERIFY2(blank.match(m_window->windowTitle()).hasMatch(), qPrintable(m_window->windowTitle()));
    QCOMPARE(DocWindowManagerSingleton::Instance()->windows().size(), 1);
    snapshot(QStringLiteral("after-damaged-file"));
    QCOMPARE(fileHash(path), before);
    // The untouched new map: Quit asks nothing (a question would be
    // answered without saving).
    quit(m_window);
    QTRY_VERIFY(!m_window || !m_window->isVisible() || !shownBoxes().isEmpty());
    for (QMessageBox* box : shownBoxes()) {
        if (QAbstractButton* discard = box->button(QMessageBox::Discard))
            discard->click();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window || !m_window->isVisible(), 10000);
    QCOMPARE(fileHash(path), before);
}

// A saved map gets a snapshot from the quick tool bar, its properties are
// changed and the change undone with Ctrl+Z, another map is imported into it
// and closing asks whether to save; Discard leaves the file as it was.
void TestWalkingProgram::snapshotPropertiesAndImport()
{
    m_row = QStringLiteral("file-tools");
    m_step = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString path = m_folder->filePath(QStringLiteral("plan.vlod"));
    const QString other = m_folder->filePath(QStringLiteral("other.vlod"));
    for (const auto& [file, bytes] : { std::pair{ path, Orbel::Bench::generatedFile(12) },
                                       std::pair{ other, Orbel::Bench::generatedFile(4, 99) } }) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(bytes) == bytes.size());
    }
    const QByteArray savedHash = fileHash(path);

    QVERIFY(start({ path }));
    QVERIFY(m_view);
    QTRY_VERIFY(document() && document()->ideaCount() == 12);
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("opened"));

    // The properties from the quick tool bar: the author changed, then
    // taken back with Ctrl+Z.
    QAction* properties = fileCommand(QStringLiteral("fileproperties"));
    QVERIFY(properties);
    properties->trigger();
    Orbel::DocMan::DocumentPropertiesDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<Orbel::DocMan::DocumentPropertiesDialog*>(QApplication::activeModalWidget())));
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        dialog->grab().save(QStringLiteral("%1/tst_walkingprogram-%2-properties.png")
                                .arg(QCoreApplication::applicationDirPath(), m_row));
    const QString authorBefore = document()->author();
    dialog->propertiesWidget()->authorLineEdit->setText(QStringLiteral("Ada Walker"));
    dialog->buttonBox()->button(QDialogButtonBox::Ok)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(document()->author(), QStringLiteral("Ada Walker"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // A snapshot of each changed state, beside the file, which stays as it
    // was; an unchanged map gets none.
    QAction* takeSnapshot = fileCommand(QStringLiteral("filesavesnapshotquicktoolbar"));
    QVERIFY(takeSnapshot);
    QTRY_VERIFY(takeSnapshot->isEnabled());
    const QDir snapshots(m_folder->filePath(QStringLiteral("plan_snapshots")));
    takeSnapshot->trigger();
    QTRY_COMPARE(snapshots.entryList({ QStringLiteral("*.vlod") }, QDir::Files).size(), 1);
    QCOMPARE(fileHash(path), savedHash);
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(document()->author(), authorBefore);
    takeSnapshot->trigger();
    QTRY_COMPARE(snapshots.entryList({ QStringLiteral("*.vlod") }, QDir::Files).size(), 2);
    snapshot(QStringLiteral("snapshots"));

    // Saved, so that only the import is left to ask about.
    key(Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!document()->isDirty());
    const QByteArray beforeImport = fileHash(path);

    FileDialog::setChooser([&other](const FileDialog::ChooserRequest&, QString*) { return other; });
    QAction* import = fileCommand(QStringLiteral("importideamapfile"));
    QVERIFY(import);
    QTRY_VERIFY(import->isEnabled());
    import->trigger();
    QTRY_COMPARE(document()->ideaCount(), 16);
    QVERIFY(document()->isDirty());
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("imported"));

    quit(m_window);
    QTRY_COMPARE(shownBoxes().size(), 1);
    QMessageBox* box = shownBoxes().first();
    QCOMPARE(box->windowTitle(), QStringLiteral("Save Document?"));
    snapshot(QStringLiteral("close-question"));
    box->button(QMessageBox::Discard)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window || !m_window->isVisible(), 10000);
    QCOMPARE(fileHash(path), beforeImport);
}

// A picture held in a map's text is saved out from the Embedded Files page of
// the properties, and a folder of maps goes through the Idea Map Converter;
// the converted maps read back whole.
void TestWalkingProgram::pictureSavedOutAndFolderConverted()
{
    m_row = QStringLiteral("picture-converter");
    m_step = 0;
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString path = m_folder->filePath(QStringLiteral("album.vlod"));
    const QString maps = m_folder->filePath(QStringLiteral("maps"));
    const QString converted = m_folder->filePath(QStringLiteral("converted"));
    QVERIFY(QDir().mkpath(maps + QStringLiteral("/older")) && QDir().mkpath(converted));
    const QList<std::pair<QString, int>> folderMaps{ { QStringLiteral("first.vlod"), 5 },
                                                     { QStringLiteral("second.vlod"), 8 },
                                                     { QStringLiteral("older/third.vlod"), 3 } };
    QList<std::pair<QString, QByteArray>> files{ { path, Orbel::Bench::generatedFile(12) } };
    for (const auto& [name, ideas] : folderMaps)
        files.append({ QDir(maps).filePath(name), Orbel::Bench::generatedFile(ideas, 40 + ideas) });
    for (const auto& [file, bytes] : files) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QVERIFY(out.write(bytes) == bytes.size());
    }

    QVERIFY(start({ path }));
    QVERIFY(m_view);
    QTRY_VERIFY(document() && document()->ideaCount() == 12);
    QTRY_VERIFY(settled());

    // A picture in the central idea's text, held in the map as a pasted one is.
    QImage photo(64, 48, QImage::Format_RGB32);
    photo.fill(QColor(40, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "PNG"));
    Orbel::Document::IdeaNode* central = nullptr;
    for (CanvasIdeaNode* item : canvas()->ideaItems()) {
        Orbel::Document::IdeaNode* idea = item->ideaNode();
        if (idea && idea->isCentral(0) && idea->ideaType() == Orbel::Document::IdeaNodeTypes::Text)
            central = idea;
    }
    QVERIFY(central);
    const QString held = Orbel::Document::addBlobToResources(central, QStringLiteral("photo"), QStringLiteral("png"), png);
    QVERIFY(!held.isEmpty());
    central->setText(QStringLiteral("<html><body><p>Our trip <img src=\"%1\" /></p></body></html>").arg(held));
    snapshot(QStringLiteral("picture-in-text"));

    // Saved out from the properties' Embedded Files page.
    QAction* properties = fileCommand(QStringLiteral("fileproperties"));
    QVERIFY(properties);
    properties->trigger();
    Orbel::DocMan::DocumentPropertiesDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<Orbel::DocMan::DocumentPropertiesDialog*>(QApplication::activeModalWidget())));
    Orbel::DocMan::DocumentPropertiesWidget* page = dialog->propertiesWidget();
    page->tabWidget->setCurrentWidget(page->EmbeddedFilesTab);
    QTreeWidgetItem* pictureRow = nullptr;
    for (int i = 0; i < page->embeddedFilesTW->topLevelItemCount(); ++i) {
        if (dynamic_cast<Orbel::DocMan::EmbeddedTextImageItem*>(page->embeddedFilesTW->topLevelItem(i)))
            pictureRow = page->embeddedFilesTW->topLevelItem(i);
    }
    QVERIFY(pictureRow);
    page->embeddedFilesTW->setCurrentItem(pictureRow);
    QTRY_VERIFY(page->saveEmbeddedFilePB->isEnabled());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        dialog->grab().save(QStringLiteral("%1/tst_walkingprogram-%2-embedded-files.png")
                                .arg(QCoreApplication::applicationDirPath(), m_row));
    const QString saved = m_folder->filePath(QStringLiteral("trip.png"));
    FileDialog::setChooser([&saved](const FileDialog::ChooserRequest& request, QString* filter) {
        if (request.kind != FileDialog::ChooserRequest::Save)
            return QString();
        *filter = QStringLiteral("PNG Graphics File (*.png)");
        return saved;
    });
    page->saveEmbeddedFilePB->click();
    QImageReader reader(saved);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage back = reader.read();
    QCOMPARE(back.size(), photo.size());
    QCOMPARE(back.pixelColor(10, 10), photo.pixelColor(10, 10));
    dialog->buttonBox()->button(QDialogButtonBox::Cancel)->click();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));

    // The folder through the converter, its sub-folder too.
    QAction* convert = fileCommand(QStringLiteral("batchconvert"));
    QVERIFY(convert);
    QTRY_VERIFY(convert->isEnabled());
    convert->trigger();
    Orbel::DocMan::BatchConvertDialog* converter = nullptr;
    QTRY_VERIFY((converter = qobject_cast<Orbel::DocMan::BatchConvertDialog*>(QApplication::activeModalWidget())));
    QCOMPARE(converter->windowTitle(), QStringLiteral("Idea Map Document Importer"));
    converter->form().inputFolderLE->setText(maps);
    converter->form().outputFolderLE->setText(converted);
    QVERIFY(converter->form().includeSubFoldersCB->isChecked());
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        converter->grab().save(QStringLiteral("%1/tst_walkingprogram-%2-converter.png")
                                   .arg(QCoreApplication::applicationDirPath(), m_row));
    // The box that ends the run is read and answered; the converter, modal
    // over the window, is left to the run.
    QStringList told;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&told] {
        for (QMessageBox* box : shownBoxes()) {
            told.append(box->text());
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
        }
    });
    answer.start(20);
    converter->form().buttonGoOrCancel->click();
    QTRY_VERIFY(!told.isEmpty());
    answer.stop();
    QCOMPARE(told, QStringList{ QStringLiteral("Finished converting 3 files.") });
    for (const auto& [name, ideas] : folderMaps) {
        QFile file(QDir(converted).filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        Orbel::Document::DocumentObj back;
        Orbel::Document::DocumentObj* target = &back;
        Orbel::Persistence::XMLDocImporter importer;
        QVERIFY(importer.Import(&file, file.fileName(), target, false));
        QCOMPARE(back.ideaCount(), ideas);
    }
    converter->close();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    snapshot(QStringLiteral("converted"));

    // The picture added asks at the close; Discard keeps the file.
    QVERIFY(document()->isDirty());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    const QByteArray before = fileHash(path);
    quit(m_window);
    QTRY_COMPARE(shownBoxes().size(), 1);
    shownBoxes().first()->button(QMessageBox::Discard)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!m_window || !m_window->isVisible(), 10000);
    QCOMPARE(fileHash(path), before);
}

// The map's commands on the selection in the real window, called as the
// ribbon's managers will call them, each editing one undone with Ctrl+Z and
// redone with Ctrl+Y; a picture after each under xcb.
void TestWalkingProgram::mapCommandsOnTheSelection()
{
    using Orbel::Document::IdeaNode;
    using Orbel::Document::LinkNode;
    m_row = QStringLiteral("commands");
    m_step = 0;
    QVERIFY(start({}));
    QVERIFY(m_view);
    QTRY_VERIFY(canvas()->focusItem());
    // Out of brainstorming, the first idea's editor committed.
    m_view->resetView();
    QCOMPARE(canvas()->mode(), 0);
    Orbel::Document::LayeredNode* layers = document()->documentNode();
    IdeaNode* centre = canvas()->ideaItems().first()->ideaNode();
    QVERIFY(centre);
    centre->setTitle(QStringLiteral("Centre"));
    centre->setCentral(0, true);
    QList<IdeaNode*> children;
    QList<LinkNode*> links;
    for (int i = 0; i < 3; ++i) {
        const Orbel::UIUtil::Vec2D at(centre->position(0).x + 250.0 * (i - 1), centre->position(0).y + 200.0);
        children.append(Orbel::Document::createIdeaUndoable(1, layers, 0, at));
        children.last()->setTitle(QStringLiteral("Child %1").arg(i + 1));
        links.append(Orbel::Document::addLinkBetween(layers, 0, centre->id(), children.last()->id(),
                                                     Orbel::UIUtil::Vec2DList(), centre->id()));
        QVERIFY(links.last());
    }
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("tree"));
    Orbel::MMView::MindmapView* commands = m_view;

    // Selecting is no step.
    layers->clearSelection();
    centre->setSelected(true, false);
    const int steps = document()->undoStack()->index();
    commands->selectSubtreeIdeas();
    for (const IdeaNode* child : std::as_const(children))
        QVERIFY(child->isSelected());
    QCOMPARE(document()->undoStack()->index(), steps);
    snapshot(QStringLiteral("subtree-selected"));

    // Each edit, then Ctrl+Z and Ctrl+Y on the map.
    const auto editStep = [this](const QString& name, const std::function<void()>& command,
                                 const std::function<bool()>& done) {
        command();
        QVERIFY2(done(), qPrintable(name));
        QCOMPARE(document()->undoStack()->undoText(), name);
        snapshot(name.simplified().replace(QLatin1Char(' '), QLatin1Char('-')));
        key(Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY2(!done(), qPrintable(name));
        key(Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY2(done(), qPrintable(name));
    };
    const QColor gold(240, 190, 40);
    editStep(
        QStringLiteral("set fill color"), [&] { commands->setFillColor(gold); },
        [&] { return centre->fillColor() == gold && children.last()->fillColor() == gold; });
    editStep(
        QStringLiteral("toggle bold font"), [&] { m_view->setTextBold(true); },
        [&] { return centre->font().bold() && children.first()->font().bold(); });
    editStep(
        QStringLiteral("set layout"), [&] { commands->setMainIdeaLayout(Orbel::Global::Enums::TopDown); },
        [&] { return centre->subtreeLayout(0) == Orbel::Global::Enums::TopDown; });
    layers->clearSelection();
    links.first()->setSelected(true, false);
    editStep(
        QStringLiteral("turn links into curves"), [&] { commands->turnLinkIntoCurve(); },
        [&] { return links.first()->lineStyle() == Orbel::Global::Enums::LineSpline; });
    editStep(
        QStringLiteral("change link into a reference"), [&] { commands->changeLinkToReference(); },
        [&] { return links.first()->isReference(); });
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("done"));
    document()->setClean();
}

// Content dragged from other programs onto the real window's map: an SVG
// file, a picture, a shape file and three lines of text land as ideas, and a
// picture dropped onto an idea becomes its shape; each is undone with Ctrl+Z
// and redone with Ctrl+Y, with a picture after each under xcb.
void TestWalkingProgram::contentDroppedOntoTheMap()
{
    m_row = QStringLiteral("drops");
    m_step = 0;
    QVERIFY(start({}));
    QVERIFY(m_view);
    QTRY_VERIFY(canvas()->focusItem());
    // Out of brainstorming with a titled first idea, which no later step
    // removes as an empty one.
    m_view->resetView();
    QCOMPARE(canvas()->mode(), 0);
    canvas()->ideaItems().first()->ideaNode()->setTitle(QStringLiteral("Water"));
    QTRY_VERIFY(settled());
    QTemporaryDir files;
    QVERIFY(files.isValid());
    const QString data = Orbel::Test::testDataFolder();
    QVERIFY(QFile::copy(data + QStringLiteral("/svgx/sample.svg"), files.filePath(QStringLiteral("drawing.svg"))));
    QVERIFY(QFile::copy(data + QStringLiteral("/shapes/kite.shape"), files.filePath(QStringLiteral("kite.shape"))));
    // A lake on a white ground: the map's automatic transparency takes the
    // corners' colour away, as it does with a photograph's background.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 6; y < 42; ++y) {
        for (int x = 6; x < 58; ++x)
            picture.setPixelColor(x, y, QColor(30, 120, 200));
    }
    QVERIFY(picture.save(files.filePath(QStringLiteral("lake.png")), "PNG"));

    const auto drop = [this](QMimeData* dropped, const QPoint& at) {
        QDragEnterEvent enter(at, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QDropEvent dropEvent(at, Qt::CopyAction, dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &dropEvent);
        return dropEvent.isAccepted();
    };
    const auto undoRedo = [this](const QString& name, const std::function<bool()>& done) {
        QVERIFY2(done(), qPrintable(name));
        snapshot(name);
        // The new idea's title editor is open: Escape leaves it, so that
        // Ctrl+Z reaches the map rather than the editor.
        if (canvas()->hasVisibleTitleEditor())
            key(Qt::Key_Escape);
        QTRY_VERIFY(!canvas()->hasVisibleTitleEditor());
        key(Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY2(!done(), qPrintable(name));
        key(Qt::Key_Y, Qt::ControlModifier);
        QTRY_VERIFY2(done(), qPrintable(name));
    };
    const auto titled = [this](const QString& title) { return itemOf(title) != nullptr; };

    for (const QString& name : { QStringLiteral("drawing.svg"), QStringLiteral("lake.png"),
                                 QStringLiteral("kite.shape") }) {
        QMimeData dropped;
        dropped.setUrls({ QUrl::fromLocalFile(files.filePath(name)) });
        const QString title = name.section(QLatin1Char('.'), 0, 0);
        QVERIFY2(drop(&dropped, emptyPoint()), qPrintable(name));
        QTRY_VERIFY(settled());
        undoRedo(title, [&] { return titled(title); });
    }

    QMimeData lines;
    lines.setText(QStringLiteral("Rivers\nLakes\nSeas\n"));
    QVERIFY(drop(&lines, emptyPoint()));
    QMessageBox* question = nullptr;
    QTRY_VERIFY((question = shownBoxes().isEmpty() ? nullptr : shownBoxes().last()));
    question->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(titled(QStringLiteral("Seas")));
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("three-lines"));

    // A picture onto an idea becomes its shape.
    QMimeData onto;
    onto.setUrls({ QUrl::fromLocalFile(files.filePath(QStringLiteral("lake.png"))) });
    Orbel::Document::IdeaNode* rivers = itemOf(QStringLiteral("Rivers"))->ideaNode();
    const QString shapeBefore = rivers->shape() ? rivers->shape()->metaObject()->className() : QString();
    QVERIFY(drop(&onto, pointOf(QStringLiteral("Rivers"))));
    QCOMPARE(document()->undoStack()->undoText(), QStringLiteral("paste image"));
    undoRedo(QStringLiteral("picture-onto-idea"), [&] {
        return rivers->shape() && QString::fromLatin1(rivers->shape()->metaObject()->className()) != shapeBefore;
    });
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("done"));
    document()->setClean();
}


// Sticky ideas as a user uses them: the mode switched on with its ribbon
// command, three ideas dragged onto the centre (each folds away under it),
// the mode switched off (the folded branch opens and is arranged in one step)
// and that step undone with Ctrl+Z and redone with Ctrl+Y. Then the ribbon:
// from the Map page, a clicked idea brings the Idea page forward and a
// selected link the Link page. Pictures under xcb.
void TestWalkingProgram::stickyModeAndRibbonPages()
{
    using Orbel::Document::IdeaNode;
    m_row = QStringLiteral("sticky");
    m_step = 0;
    QVERIFY(start({}));
    QVERIFY(m_view);
    QTRY_VERIFY(canvas()->focusItem());
    m_view->resetView();
    QCOMPARE(canvas()->mode(), 0);
    Orbel::Document::LayeredNode* layers = document()->documentNode();
    IdeaNode* centre = canvas()->ideaItems().first()->ideaNode();
    QVERIFY(centre);
    centre->setTitle(QStringLiteral("Centre"));
    centre->setCentral(0, true);
    QList<IdeaNode*> loose;
    for (int i = 0; i < 3; ++i) {
        const Orbel::UIUtil::Vec2D at(centre->position(0).x + 260.0 * (i - 1), centre->position(0).y + 220.0);
        loose.append(Orbel::Document::createIdeaUndoable(1, layers, 0, at));
        loose.last()->setTitle(QStringLiteral("Loose %1").arg(i + 1));
    }
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("loose-ideas"));

    Orbel::OrbelBase::Container* container = m_window->container();
    auto* sticky = qobject_cast<QAction*>(
        container->uiWidgetRegistry()->widgetByKey(QStringLiteral("stickyideasmodemindmapview")));
    QVERIFY(sticky);
    sticky->trigger();
    QCOMPARE(canvas()->mode(), int(Orbel::MMView::CanvasStateRoot::StickyMode));
    for (IdeaNode* idea : std::as_const(loose)) {
        const QPoint from = pointOf(idea->title());
        m_mouse.click(from);
        m_mouse.drag(from, pointOf(QStringLiteral("Centre")), 8);
        QTRY_VERIFY2(idea->isCollapsed(0), qPrintable(idea->title()));
        QTRY_VERIFY(settled());
        snapshot(QStringLiteral("stuck-") + QString::number(loose.indexOf(idea) + 1));
    }
    QVERIFY(!canvas()->stickyIdeaIds().isEmpty());

    sticky->trigger();
    QCOMPARE(canvas()->mode(), 0);
    QVERIFY(!sticky->isChecked());
    const auto opened = [&loose] {
        for (const IdeaNode* idea : std::as_const(loose)) {
            if (idea->isCollapsed(0))
                return false;
        }
        return true;
    };
    QVERIFY(opened());
    QCOMPARE(document()->undoStack()->undoText(), QStringLiteral("end sticky mode"));
    QVERIFY(canvas()->stickyIdeaIds().isEmpty());
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("sticky-ended"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(!opened());
    QTRY_VERIFY(settled());
    snapshot(QStringLiteral("sticky-end-undone"));
    key(Qt::Key_Y, Qt::ControlModifier);
    QTRY_VERIFY(opened());
    QTRY_VERIFY(settled());

    // The ribbon follows the selection once the user left the Home page.
    Orbel::RibbonMan::RibbonManager* ribbon = container->ribbonManager();
    QVERIFY(ribbon && ribbon->ribbonWidgets().ribbon);
    Orbel::RibbonLib::Ribbon* tabs = ribbon->ribbonWidgets().ribbon;
    QTabBar* bar = tabs->tabBar();
    const int mapTab = tabs->indexOf(tabs->pageByName(QStringLiteral("map")));
    QVERIFY(mapTab >= 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(mapTab).center());
    QTRY_COMPARE(ribbon->currentPageName(), QStringLiteral("map"));
    m_mouse.click(pointOf(QStringLiteral("Centre")));
    QTRY_VERIFY(centre->isSelected());
    QTRY_COMPARE(ribbon->currentPageName(), QStringLiteral("idea"));
    snapshot(QStringLiteral("idea-page"));
    Orbel::Document::LinkNode* link = loose.first()->upLink(0);
    QVERIFY(link);
    m_view->beginSelectionChange();
    layers->clearSelection();
    link->setSelected(true, false);
    m_view->endSelectionChange();
    QTRY_COMPARE(ribbon->currentPageName(), QStringLiteral("link"));
    snapshot(QStringLiteral("link-page"));
    document()->setClean();
}

// With an AI service registered before the window is made, the AI commands
// stand in the ribbon's menus; each sends its request for the selection (a
// dialog asks first where the command has one), its answer changes the map
// as one undo step, and one Ctrl+Z takes that back.
void TestWalkingProgram::aiCommandsFromTheRibbon()
{
    using Orbel::Document::IdeaNode;
    using Orbel::Document::Node;
    m_row = QStringLiteral("ai");
    m_step = 0;
    m_ai = std::make_unique<Orbel::Test::FakeAIService>();
    QVERIFY(start({}));
    QVERIFY(m_view);
    QTRY_VERIFY(canvas()->focusItem());
    m_view->resetView();
    Orbel::Document::LayeredNode* layers = document()->documentNode();
    IdeaNode* centre = canvas()->ideaItems().first()->ideaNode();
    QVERIFY(centre);
    centre->setTitle(QStringLiteral("C"));
    centre->setCentral(0, true);
    const auto add = [&](const QString& title, double dx, double dy) {
        const Orbel::UIUtil::Vec2D at(centre->position(0).x + dx, centre->position(0).y + dy);
        IdeaNode* idea = Orbel::Document::createIdeaUndoable(1, layers, 0, at);
        idea->setTitle(title);
        return idea;
    };
    IdeaNode* x = add(QStringLiteral("X"), -300, 200);
    IdeaNode* y = add(QStringLiteral("Y"), 0, 200);
    IdeaNode* z = add(QStringLiteral("Z"), 300, 200);
    IdeaNode* a = add(QStringLiteral("A"), 700, -200);
    IdeaNode* b = add(QStringLiteral("B"), 700, 0);
    IdeaNode* d = add(QStringLiteral("D"), 700, 200);
    for (IdeaNode* child : { x, y, z })
        Orbel::Document::addLinkBetween(layers, 0, centre->id(), child->id(), Orbel::UIUtil::Vec2DList(), centre->id());
    QTRY_VERIFY(settled());

    Orbel::OrbelBase::Container* container = m_window->container();
    Orbel::RibbonMan::RibbonManager* ribbonManager = container->ribbonManager();
    QVERIFY(ribbonManager && ribbonManager->ribbonWidgets().ribbon);
    Orbel::RibbonLib::Ribbon* ribbon = ribbonManager->ribbonWidgets().ribbon;
    for (const Orbel::RibbonLib::RibbonPage* page : ribbon->pages())
        ribbon->fillPage(page->name());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    snapshot(QStringLiteral("start"));

    const auto select = [&](const QList<Node*>& nodes) {
        m_view->beginSelectionChange();
        layers->clearSelection();
        for (Node* node : nodes)
            node->setSelected(true, false);
        m_view->endSelectionChange();
    };
    const auto linkTo = [](IdeaNode* child) -> Node* { return child->upLink(0); };
    struct Step
    {
        const char* key;
        std::function<QList<Node*>()> selection;
        QByteArray reply;
    };
    const QList<Step> steps {
        { "aifreebrainstorm", [&] { return QList<Node*> { a }; },
          R"({"items":[{"title":"N1","description":"d"},{"title":"N2","description":"e"}]})" },
        { "aifocusedbrainstorm", [&] { return QList<Node*> { x }; },
          R"({"items":[{"title":"F1","description":"d"}]})" },
        { "aifocusedbrainstormwithlinktitles", [&] { return QList<Node*> { y }; },
          R"({"items":[{"title":"L1","description":"d","connection":"has"}]})" },
        { "aigeneratemapfromstructuredtext", [&] { return QList<Node*> {}; },
          R"({"title":"T","ideas":[{"title":"U1"},{"title":"U2"}]})" },
        { "aigeneratemapfromunstructuredtext", [&] { return QList<Node*> {}; },
          R"({"title":"S","ideas":[{"title":"V1"}]})" },
        { "aisummarizeideas", [&] { return QList<Node*> { x }; }, R"({"summary":"In short."})" },
        { "aimarkideas", [&] { return QList<Node*> { centre }; }, R"({"subjects":[2,4]})" },
        { "aireorderbypriority", [&] { return QList<Node*> { centre }; }, R"({"subjects":[3,1,2]})" },
        { "aifindlinktitles", [&] { return QList<Node*> { linkTo(x) }; }, R"({"relationship":"leads to"})" },
        { "aifindlinkstrengths", [&] { return QList<Node*> { centre }; },
          R"({"strengths":[{"pair":1,"strength":7},{"pair":2,"strength":2}]})" },
        { "aigroupideas", [&] { return QList<Node*> { a, b, d }; },
          R"({"groups":[{"name":"G","subjects":[{"index":1},{"index":3}]}]})" },
        { "aiinsertsubgroupideas", [&] { return QList<Node*> { centre }; },
          R"({"groups":[{"name":"H","subjects":[{"index":1},{"index":2}]}]})" },
    };
    Orbel::Document::DocumentUndoStack* stack = document()->undoStack();
    for (const Step& step : steps) {
        const QString name = QString::fromLatin1(step.key);
        auto* action = qobject_cast<QAction*>(
            container->uiWidgetRegistry()->widgetByKey(name + QStringLiteral("mindmapview")));
        QVERIFY2(action, step.key);
        QVERIFY2(menuButtonsHolding(ribbon, action) > 0, step.key);
        select(step.selection());
        QTRY_VERIFY2(action->isEnabled(), step.key);
        const QString before = aiFingerprint(document());
        const int index = stack->index();
        const int sent = m_ai->count();
        action->trigger();
        // The commands that ask first: a text, a criterion or a theme.
        QDialog* asking = nullptr;
        const auto findDialog = [&] {
            for (QDialog* dialog : m_window->findChildren<QDialog*>()) {
                if (dialog->isVisible())
                    asking = dialog;
            }
            return asking != nullptr;
        };
        if (m_ai->count() == sent) {
            QTRY_VERIFY2(findDialog(), step.key);
            snapshot(name + QStringLiteral("-dialog"), asking);
            if (auto* input = qobject_cast<QInputDialog*>(asking); input && input->comboBoxItems().isEmpty())
                input->setTextValue(QStringLiteral("Notes on the subject"));
            // Mark Ideas: a marker other than none.
            if (auto* marker = asking->findChild<QComboBox*>(QStringLiteral("ideaStatusCB")))
                marker->setCurrentIndex(marker->count() - 1);
            asking->accept();
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_ai->count(), sent + 1, 5000);
        QPointer<Orbel::AI::AIRequest> request = m_ai->sent(sent).request;
        m_ai->answer(sent, step.reply);
        QTRY_VERIFY2(!request, step.key);
        QTRY_VERIFY(settled());
        snapshot(name);
        QVERIFY2(aiFingerprint(document()) != before, step.key);
        QCOMPARE(stack->index(), index + 1);
        key(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(aiFingerprint(document()), before);
        QCOMPARE(stack->index(), index);
        QTRY_VERIFY(settled());
    }
    document()->setClean();
}

ORBEL_TEST_MAIN(TestWalkingProgram)

#include "tst_walkingprogram.moc"
