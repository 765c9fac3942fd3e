// The context menu of the empty map and its pie: new ideas where the menu
// was asked for, showing hidden items, the grid entries, the read-only map,
// and menus released after they close.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"
#include "widgets/controls/piemenu.h"
#include "widgets/controls/piemenuaction.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::PieMenu;
using Orbel::UIUtil::Vec2D;

namespace {

// Flattens a menu depth first into paths. A submenu is listed itself and then followed by its
// entries, as in "&New", "&New/&Text Idea". Texts keep their "&" mnemonics, and menu order is
// preserved, which the order check in entries() needs.
QStringList entriesOf(const QMenu* menu, const QString& prefix = QString())
{
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << prefix + action->text();
        // An empty submenu adds nothing beyond its own name, so "&New" in the list does not prove
        // that anything can be chosen there.
        if (const QMenu* sub = action->menu())
            entries << entriesOf(sub, prefix + action->text() + u'/');
    }
    return entries;
}

// Finds an action by the kind of path entriesOf() makes. For "&New/&Text Idea" no top entry has
// the full text, so "&New/" is cut off and the submenu is searched for "&Text Idea". Returns null
// if nothing matches, so callers check before use.
QAction* actionAt(const QMenu* menu, const QString& path)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == path)
            return action;
        // The slash is part of the comparison, so an entry is not entered merely because its text
        // begins the same way. The first submenu that matches decides the result, even when the
        // rest is not found in it.
        if (action->menu() && path.startsWith(action->text() + u'/'))
            return actionAt(action->menu(), path.mid(action->text().size() + 1));
    }
    return nullptr;
}

// Looks only at the pie's direct items and returns null when none has the title. Nested pies are
// not searched.
const PieMenu* subPie(const PieMenu* pie, const QString& title)
{
    for (int i = 0; i < pie->count(); ++i) {
        const Orbel::UIUtil::PieMenuItem* item = pie->itemAt(i);
        // The type test has to come before the cast: static_cast checks nothing at run time, so an
        // item of another type with the same text must be ruled out here.
        if (item->type() == 1 && item->text() == title)
            return static_cast<const PieMenu*>(item);
    }
    return nullptr;
}

// Lists command texts in pie order. Items that are not PieMenuAction, and those without an action,
// are skipped, so the size of the list is the number of commands and not of slots.
QStringList pieCommands(const PieMenu* pie)
{
    QStringList commands;
    for (int i = 0; i < pie->count(); ++i) {
        const auto* item = qobject_cast<const Orbel::UIUtil::PieMenuAction*>(pie->itemAt(i));
        if (item && item->action())
            commands << item->action()->text();
    }
    return commands;
}

} // namespace

// The tests fall into two groups. Most fill a menu or pie that is never shown and inspect its
// entries, using the fixture from init(). textIdeaAtTheRequest() and menusAreReleased() drop that
// fixture and open a real document window, because popups, screen positions and parent widgets
// matter there.
class TestMapCanvasMenu : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ViewFixture> m_fixture;

    MindmapViewImpl* view() const { return m_fixture->view(); }

    // The caller owns the menu. Its entries reflect the view at the time of the call, so read-only
    // state, grid and folding must be set up beforehand.
    std::unique_ptr<QMenu> backgroundMenu()
    {
        auto menu = std::make_unique<QMenu>();
        view()->fillCanvasContextMenu(menu.get(), true);
        return menu;
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Each row gives the state to prepare, then entries that must appear and entries that must
    // not. Other entries are tolerated, so adding one to the menu does not break a row.
    void entries_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        QTest::newRow("every item shown") << false << "shown"
                                          << QStringList{ "&New", "&New/&Text Idea", "&New/&Hyperlink",
                                                          "&New/L&ist of Tables", "&Background Color...",
                                                          "Gri&d/Grid &Hidden", "Gri&d/&Snap to Grid" }
                                          << QStringList{ "Sh&ow all items" };
        // Folding hides B below A, and that is enough for the menu to offer showing everything.
        QTest::newRow("a folded branch") << false << "folded" << QStringList{ "&New", "Sh&ow all items", "Gri&d" }
                                         << QStringList{};
        // What show all does not show again does not offer it.
        QTest::newRow("an idea hidden on the layer") << false << "hidden" << QStringList{ "&New" }
                                                     << QStringList{ "Sh&ow all items" };
        // Uses the folded state, for which an editable map does offer "Sh&ow all items". Its
        // absence here is therefore due to the read-only view.
        QTest::newRow("read-only") << true << "folded" << QStringList{ "&Background Color...", "Gri&d" }
                                   << QStringList{ "&New", "Sh&ow all items" };
    }
    void entries()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, items);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        // The link makes B part of A's subtree; without it, folding A would have nothing to hide.
        m_fixture->link(a, b);
        if (items == QLatin1String("folded"))
            a->setSubtreeExpanded(view()->currentLayer(), false, true);
        else if (items == QLatin1String("hidden"))
            b->setVisible(view()->currentLayer(), false);
        view()->setReadOnly(readOnly);

        // The temporary menu lives until the end of this statement, which is enough because the
        // result holds only strings.
        const QStringList entries = entriesOf(backgroundMenu().get());
        for (const QString& entry : present)
            QVERIFY2(entries.contains(entry), qPrintable(entry + QStringLiteral(" not in ") + entries.join(u'|')));
        for (const QString& entry : absent)
            QVERIFY2(!entries.contains(entry), qPrintable(entry + QStringLiteral(" in ") + entries.join(u'|')));
        // Show all sits before the background entries.
        if (entries.contains(QStringLiteral("Sh&ow all items")))
            QVERIFY(entries.indexOf(QStringLiteral("Sh&ow all items"))
                    < entries.indexOf(QStringLiteral("&Background Color...")));
    }

    // No kind may be added: the plain menu keeps an empty "&New", the pie
    // has no new-idea pie at all.
    void nothingToAdd()
    {
        using Orbel::FeatureMan::FeatureManager;
        using Orbel::FeatureMan::Features;
        // One feature per kind of idea, nine in all. A kind left out of this list would stay
        // enabled and fill the submenu that is expected to be empty.
        const QList<int> kindFeatures{ Features::NewTextIdea,  Features::NewHyperlinkIdea, Features::NewTOCIdea,
                                       Features::NewBibRefIdea, Features::NewBibIdea,      Features::NewImageIdea,
                                       Features::NewLOIIdea,   Features::NewTableIdea,     Features::NewLOTIdea };
        QList<int> enabled;
        // Collects the features enabled now, less the nine kinds, so that the rest of the menu is
        // built under unchanged conditions.
        for (int id = 0; id <= 253; ++id) {
            if (FeatureManager::isEnabled(id) && !kindFeatures.contains(id))
                enabled.append(id);
        }
        QList<int> types;
        // Idea types are single bits, tested from 1 << 0 to 1 << 15. They are handed back as
        // found, so the kinds disappear through the features alone.
        for (int bit = 0; bit < 16; ++bit) {
            if (FeatureManager::isIdeaTypeEnabled(1 << bit))
                types.append(1 << bit);
        }
        // Has to happen before either menu is filled. pieHasNoTextIdea() needs the kinds back, so
        // this change must not outlive the cleanup() and init() that run between tests.
        FeatureManager::readjust(enabled, types);

        std::unique_ptr<QMenu> menu = backgroundMenu();
        QAction* newIdeas = actionAt(menu.get(), QStringLiteral("&New"));
        // The entry and its submenu must both exist before the submenu can be called empty;
        // otherwise a missing "&New" would be dereferenced.
        QVERIFY(newIdeas && newIdeas->menu());
        QVERIFY(newIdeas->menu()->actions().isEmpty());

        PieMenu pie(QStringLiteral("Context"), nullptr, nullptr, 20, 90);
        view()->fillCanvasContextPieMenu(&pie, true);
        QCOMPARE(subPie(&pie, QStringLiteral("&New")), nullptr);
    }

    // The pie offers the other kinds, never a text idea.
    void pieHasNoTextIdea()
    {
        PieMenu pie(QStringLiteral("Context"), nullptr, nullptr, 20, 90);
        view()->fillCanvasContextPieMenu(&pie, true);
        const PieMenu* kinds = subPie(&pie, QStringLiteral("&New"));
        // Checked first because pieCommands() uses the pointer without a test of its own.
        QVERIFY(kinds);
        const QStringList commands = pieCommands(kinds);
        QCOMPARE(commands.first(), QStringLiteral("&Hyperlink"));
        QVERIFY(!commands.contains(QStringLiteral("&Text Idea")));
        // The nine kinds listed in nothingToAdd() less the text idea make 8, so adding a kind to
        // the pie means changing this number.
        QCOMPARE(commands.size(), 8);
    }

    void gridChecks()
    {
        // Both settings are made before the menu is filled, since the check marks are read from
        // the menu built afterwards.
        view()->gridAlwaysVisible();
        view()->setSnapToGrid(true);
        std::unique_ptr<QMenu> menu = backgroundMenu();
        for (const QString& choice : { QStringLiteral("Grid &Hidden"), QStringLiteral("Grid &Visible in 3D only"),
                                       QStringLiteral("Grid &Always Visible"), QStringLiteral("&Snap to Grid") }) {
            QAction* action = actionAt(menu.get(), QStringLiteral("Gri&d/") + choice);
            QVERIFY2(action, qPrintable(choice));
            // True for "Grid &Always Visible" and "&Snap to Grid", false for the other two: the
            // three visibility entries exclude each other, while snapping is independent of them.
            QCOMPARE(action->isChecked(), choice != QLatin1String("Grid &Hidden")
                                              && choice != QLatin1String("Grid &Visible in 3D only"));
        }
        // Choosing an entry changes the layer's grid.
        actionAt(menu.get(), QStringLiteral("Gri&d/Grid &Hidden"))->trigger();
        QCOMPARE(view()->gridVisibility(), 1);
    }

    // In a real window: the menu at the request's point, the text idea added
    // there however the pointer moved meanwhile, and the window's entries.
    void textIdeaAtTheRequest()
    {
        // The window brings its own view and document, so the plain fixture is dropped while the
        // services from init() stay. Resetting the empty pointer again in cleanup() does nothing.
        m_fixture.reset();
        // A local object, so it is destroyed when the test returns, before cleanup() destroys the
        // singletons.
        MapWindowFixture windows;
        Orbel::Document::DocumentObj* document = MapWindowFixture::newDocument();
        Orbel::DocWindowMan::DocWindow* window = MapWindowFixture::openWindow(document);
        Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->showWindowForDocument(document->uuid());
        MindmapViewImpl* map = MapWindowFixture::mapViewOf(window);
        QVERIFY(map);
        // Popups and mapping to the screen need a window that is really showing.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Starts the history at zero, so the count of 1 at the end belongs to the new idea alone.
        document->clearUndoStack();
        QWidget* viewport = map->canvasView()->viewport();
        const QPoint at(120, 90);
        // Walks the children of the map's document node. The cast gives null for nodes that are
        // not ideas, and those are left out.
        const auto ideasOfMap = [map] {
            QList<IdeaNode*> ideas;
            for (auto it = map->documentNode()->childIterator(); !it.atEnd(); it.next(1)) {
                if (IdeaNode* idea = Orbel::Document::ideaNodeCast(it.currentNode()))
                    ideas.append(idea);
            }
            return ideas;
        };
        // The new document may already hold ideas, so the added one is found by comparing the
        // lists from before and after.
        const QList<IdeaNode*> before = ideasOfMap();

        map->showCanvasContextMenu(viewport->mapToGlobal(at));
        const QPointF scene = map->canvasView()->mapToScene(at);
        // Reached while the menu is still open, so showCanvasContextMenu() must return at once and
        // not wait for a choice.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->parentWidget(), window);
        QAction* text = actionAt(menu, QStringLiteral("&New/&Text Idea"));
        QVERIFY2(text, qPrintable(entriesOf(menu).join(u'|')));
        // Moves the pointer 280 pixels right and 210 down from the request. An idea placed by the
        // pointer at trigger time would miss the expected point by far more than the tolerance.
        QCursor::setPos(viewport->mapToGlobal(QPoint(400, 300)));
        text->trigger();
        menu->close();

        QList<IdeaNode*> added = ideasOfMap();
        for (IdeaNode* idea : before)
            added.removeOne(idea);
        QCOMPARE(added.size(), 1);
        const Vec2D position = added.first()->position(map->currentLayer());
        // Less than one scene unit of difference is accepted on each axis, which leaves room for
        // rounding between view and scene coordinates.
        QVERIFY2(qAbs(position.x - scene.x()) < 1.0 && qAbs(position.y - scene.y()) < 1.0,
                 qPrintable(QStringLiteral("%1,%2 for %3,%4").arg(position.x).arg(position.y).arg(scene.x()).arg(scene.y())));
        // Adding the idea and placing it must form one step, so that a single undo takes it away.
        QCOMPARE(document->undoStack()->count(), 1);
    }

    // Requests made and closed again and again leave nothing behind on the
    // window, the view, the canvas or its view.
    void menusAreReleased()
    {
        m_fixture.reset();
        MapWindowFixture windows;
        Orbel::Document::DocumentObj* document = MapWindowFixture::newDocument();
        Orbel::DocWindowMan::DocWindow* window = MapWindowFixture::openWindow(document);
        Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->showWindowForDocument(document->uuid());
        MindmapViewImpl* map = MapWindowFixture::mapViewOf(window);
        QVERIFY(map);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPoint at = map->canvasView()->viewport()->mapToGlobal(QPoint(50, 50));
        // One round: open the menu and close it with Escape, then open the pie and hide it. A
        // failed QVERIFY returns only from this lambda, though Qt Test still records the failure.
        const auto request = [&] {
            map->showCanvasContextMenu(at);
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(qobject_cast<QMenu*>(popup));
            QTest::keyClick(popup, Qt::Key_Escape);
            map->showCanvasContextPieMenu(at);
            // The pie is found as a direct child of the canvas view, so it must be parented there.
            // The empty name matches any object name.
            auto* pie = map->canvasView()->findChild<PieMenu*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(pie);
            pie->hide();
            // An object passed to deleteLater() lives until its deferred delete is handled, so
            // pending deletions are carried out before children are counted.
            Orbel::Test::flushDeletes();
        };
        // The first request makes what stays for good.
        request();
        // These baselines are taken after one full round, so objects created once and kept are
        // already included in them.
        const qsizetype windowChildren = window->children().size();
        const qsizetype viewChildren = map->children().size();
        const qsizetype canvasChildren = map->canvas()->children().size();
        const qsizetype canvasViewChildren = map->canvasView()->children().size();
        // Even a single object left behind per round would raise one of the counts by 200, so a
        // leak cannot be mistaken for a one-time object.
        for (int round = 0; round < 200; ++round)
            request();
        // All four possible parents are compared, since a menu, pie or action left over could hang
        // on any of them.
        QCOMPARE(window->children().size(), windowChildren);
        QCOMPARE(map->children().size(), viewChildren);
        QCOMPARE(map->canvas()->children().size(), canvasChildren);
        QCOMPARE(map->canvasView()->children().size(), canvasViewChildren);
    }
};

// The moc include must come after the class definition, because the generated code refers to the
// complete class.
ORBEL_TEST_MAIN(TestMapCanvasMenu)
#include "tst_mapcanvasmenu.moc"
