// The context menu of the selected ideas and links: which entries each
// selection and form offers, in which order; that the entries run their
// commands as one step each; and that menus asked for again and again are
// released once they close.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvastitleedit.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"
#include "widgets/controls/piemenu.h"
#include "widgets/controls/piemenuaction.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::Document::LinkNode;
using Orbel::Document::Node;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::PieMenu;
using Orbel::UIUtil::Vec2D;

namespace {

// Every entry as its text, submenu entries as "Menu/Entry", separators as
// "-" and sections as "[Title]".
QStringList entriesOf(const QMenu* menu, const QString& prefix = QString())
{
    // Submenus are walked depth first, with the path so far as the prefix, so separators and
    // sections inside one carry it too: the section "Color Algorithm" under "Line A&ppearance"
    // comes out as "Line A&ppearance/[Color Algorithm]".
    QStringList entries;
    for (QAction* action : menu->actions()) {
        // Tested before anything else because a section is a separator with a text; without this
        // branch it would be listed like a command.
        if (action->isSeparator()) {
            entries << prefix + (action->text().isEmpty() ? QStringLiteral("-") : u'[' + action->text() + u']');
            continue;
        }
        // A submenu's own entry is listed before its content, so a test can ask for "&Layout"
        // alone without knowing what is inside.
        entries << prefix + action->text();
        if (const QMenu* sub = action->menu())
            entries << entriesOf(sub, prefix + action->text() + u'/');
    }
    return entries;
}

// Each pie item by its command's text; a pie within the pie as "(pie)".
QStringList itemsOf(const PieMenu* pie)
{
    // The list is flat: a nested pie leaves one placeholder and its own items are not read.
    QStringList items;
    for (int i = 0; i < pie->count(); ++i) {
        Orbel::UIUtil::PieMenuItem* item = pie->itemAt(i);
        if (item->type() == 1) {
            items << QStringLiteral("(pie)");
            continue;
        }
        const auto* command = qobject_cast<Orbel::UIUtil::PieMenuAction*>(item);
        // The item's own text is the fallback for an item that is no PieMenuAction or holds no
        // action, so each item still gives one string and the positions stay true.
        items << (command && command->action() ? command->action()->text() : item->text());
    }
    return items;
}

// The wanted entries appear in this order (others may lie between).
QString missingInOrder(const QStringList& entries, const QStringList& wanted)
{
    // Returns the first wanted entry that can't be found, or an empty string when all are there.
    // With the entries A, -, B and the wanted -, B, the separator is found at 1, the search goes
    // on from 2 and finds B there.
    qsizetype from = 0;
    for (const QString& entry : wanted) {
        const qsizetype at = entries.indexOf(entry, from);
        if (at < 0)
            return entry;
        // Stepping past the match means a repeated wanted entry needs a match of its own: three
        // wanted "-" need three separators, each after the one before.
        from = at + 1;
    }
    return QString();
}

// Finds an action by the path notation of entriesOf, ampersands included, and returns null when
// nothing fits. "&Arrange/Move To &Front" enters the submenu "&Arrange" and looks there for "Move
// To &Front".
QAction* actionAt(const QMenu* menu, const QString& path)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == path)
            return action;
        // Comparing with the slash added keeps a submenu whose text is merely the start of
        // another's from being entered. The first submenu that fits decides; later ones aren't
        // tried if the rest of the path isn't in it.
        if (action->menu() && path.startsWith(action->text() + u'/'))
            return actionAt(action->menu(), path.mid(action->text().size() + 1));
    }
    return nullptr;
}

// The map every row starts from: a central idea A with the children B and
// C (a table idea) and a grandchild D under B; a second tree E with the
// child F.
struct Map
{
    // The pointers are null until makeMap() fills them. Links are named after the ideas they join,
    // in the order they are passed to link(): ab joins a and b.
    IdeaNode* a = nullptr;
    IdeaNode* b = nullptr;
    IdeaNode* c = nullptr;
    IdeaNode* d = nullptr;
    IdeaNode* e = nullptr;
    IdeaNode* f = nullptr;
    LinkNode* ab = nullptr;
    LinkNode* ac = nullptr;
    LinkNode* bd = nullptr;
    LinkNode* ef = nullptr;
};

using Setup = std::function<QList<Node*>(const Map&, MindmapViewImpl*)>;

} // namespace

// Lets a row's setup function be stored in a test data column. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Setup)

class TestMapSelectionMenu : public QObject
{
    Q_OBJECT

private:
    // Built anew by init() for every row and dropped by cleanup(), so no row sees what another did
    // to its map. It is null once a test has reset it itself, and view() and plainMenu() must not
    // be called from then on.
    std::unique_ptr<ViewFixture> m_fixture;
    // Bare pointers to nodes made through m_fixture; they are good only as long as that fixture
    // lives, and init() refills them.
    Map m_map;

    MindmapViewImpl* view() const { return m_fixture->view(); }

    void makeMap()
    {
        // The ideas come first because each link below needs both of its ends. The two trees, A to
        // D and E with F, are left without a link between them, which the rows about other trees
        // and about unrelated links depend on.
        m_map.a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        m_map.b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        m_map.c = m_fixture->addIdea(QStringLiteral("C"), Vec2D(0, 300), Orbel::Document::IdeaNodeTypes::Table);
        m_map.d = m_fixture->addIdea(QStringLiteral("D"), Vec2D(600, 0));
        m_map.e = m_fixture->addIdea(QStringLiteral("E"), Vec2D(0, 900));
        m_map.f = m_fixture->addIdea(QStringLiteral("F"), Vec2D(300, 900));
        m_map.ab = m_fixture->link(m_map.a, m_map.b);
        m_map.ac = m_fixture->link(m_map.a, m_map.c);
        m_map.bd = m_fixture->link(m_map.b, m_map.d);
        m_map.ef = m_fixture->link(m_map.e, m_map.f);
        // Building the map must not count as history: entriesRunTheirCommands() expects exactly
        // one step on the stack after its command.
        m_fixture->clearHistory();
    }

    // The plain menu as the right-click builds it for the selection.
    std::unique_ptr<QMenu> plainMenu()
    {
        auto menu = std::make_unique<QMenu>();
        // The selection has to be made before this call, since the two flags are read from the
        // canvas's selected ideas and links. The null pointer is the pie form's place, and the
        // last argument is true only for the title editor's form.
        view()->fillSelectionContextMenu(menu.get(), nullptr, !m_fixture->canvas()->selectedCanvasIdeas().isEmpty(),
                                         !m_fixture->canvas()->selectedCanvasLinks().isEmpty(), false);
        return menu;
    }

    // The entries of the menu a mouse's right-click at the viewport point
    // opens (closed again); none when no menu opens.
    static QStringList rightClickAt(Orbel::MMView::CanvasView* canvasView, const QPoint& at)
    {
        // The event carries the point twice, in viewport and in global coordinates, as a real
        // right-click would.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvasView->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvasView->viewport(), &event);
        QMenu* menu = nullptr;
        // The menu need not be open when sendEvent() returns, so the popup is polled for. The
        // condition assigns menu as it tests it; if the wait runs out, the empty list makes the
        // caller's checks for wanted entries fail.
        if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
            return {};
        // The texts are copied out while the menu is still open, as a menu may be released once it
        // is closed.
        const QStringList entries = entriesOf(menu);
        menu->close();
        return entries;
    }

private slots:
    void init()
    {
        // The services are made before the fixture, whose view and canvas are built on top of
        // them; cleanup() takes both down in the opposite order.
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
        makeMap();
    }
    void cleanup()
    {
        // The fixture goes before the singletons, so that the view and its document are not torn
        // down after services they may still use. Resetting is harmless when a test has already
        // dropped the fixture.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    void entries_data()
    {
        // Qt Test calls this function before init() makes the map for a row, so a row can't hold
        // node pointers. It holds a function instead, which entries() calls with the finished map.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("inOrder");
        // These are compared as whole entries, so "&Lock" is not found in "&Unlock", and a submenu
        // is ruled out by its own text without its content.
        QTest::addColumn<QStringList>("absent");

        // Takes a pointer to a member of Map rather than an idea, because the idea exists only
        // when the setup runs: only(&Map::b) picks whatever map.b is by then.
        const auto only = [](IdeaNode* Map::*idea) {
            return Setup([idea](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.*idea }; });
        };
        // B has both a parent and a child, so it is offered "&Set As Central" as well as
        // "C&ollapse Branch". The three separators in the wanted list also fix how the first
        // groups are divided.
        QTest::newRow("one plain text idea")
            << only(&Map::b) << "plain"
            << QStringList{ "&Copy",        "C&ut",           "-",          "&Delete",        "-",
                            "&Set As Central", "&Layout",      "Start &Linking", "-",          "&Edit Idea",
                            "&Edit Title",  "C&ollapse Branch", "Hide in Text View", "&Lock",  "&Arrange/Move To &Front",
                            "&Flip/&Left/Right", "&Rotate/C&lockwise", "&Align Title/&Center Title",
                            "Text &Appearance", "Set S&tatus", "&Fit Title/&Adjust Shape to Fit Title",
                            "&Layers/C&reate layer for the selected idea" }
            << QStringList{ "&Insert New Idea", "&Set Rotation Center Here", "Re&number Orientation",
                            "Edit Required &Word Count", "&Split Idea", "&Unlock", "Fill A&ppearance",
                            "Text Color Algorithm", "Change To &Reference" };
        // A is central already, so making it so is not offered; nothing is folded yet, so there is
        // no level to expand either.
        QTest::newRow("a central idea")
            << only(&Map::a) << "plain"
            << QStringList{ "&Copy", "&Delete", "&Set Rotation Center Here", "&Layout", "&Edit Title",
                            "Edit Required &Word Count", "C&ollapse Branch", "Re&number Orientation/C&lockwise",
                            "Re&number Orientation/&Counter-Clockwise" }
            << QStringList{ "&Set As Central", "E&xpand Next Branch Level" };
        // The other tree's child folded: nothing below the selected idea is.
        QTest::newRow("a central idea, a fold in another tree")
            << Setup([](const Map& map, MindmapViewImpl* view) {
                   // Folds E's branch, which hides F. The expand entries must look only below the
                   // selected A, so this fold must not bring them up.
                   map.e->setSubtreeExpanded(view->currentLayer(), false, true);
                   return QList<Node*>{ map.a };
               })
            << "plain" << QStringList{ "C&ollapse Branch" }
            << QStringList{ "E&xpand Next Branch Level", "Expand &All Branch Levels" };
        // A folded idea two levels down, below an unselected idea.
        QTest::newRow("a central idea with a folded grandchild")
            << Setup([](const Map& map, MindmapViewImpl* view) {
                   // The fold sits at B, which is not selected, and hides D. Expanding must
                   // therefore be judged from the whole branch below A, while collapsing stays on
                   // offer because B and C still show.
                   map.b->setSubtreeExpanded(view->currentLayer(), false, true);
                   return QList<Node*>{ map.a };
               })
            << "plain" << QStringList{ "E&xpand Next Branch Level", "Expand &All Branch Levels", "C&ollapse Branch" }
            << QStringList{};
        // C hangs under A just as B does, so what is absent here compared with B comes from its
        // being a table.
        QTest::newRow("a table idea")
            << only(&Map::c) << "plain" << QStringList{ "&Delete", "-", "&Layout", "Start &Linking", "&Edit Title" }
            << QStringList{ "&Edit Idea", "&Set As Central", "&Set Rotation Center Here", "&Split Idea" };
        // D is the end of its branch: there is nothing to fold or unfold, but it can be split,
        // which B with its child can't.
        QTest::newRow("a text idea without children")
            << only(&Map::d) << "plain" << QStringList{ "&Set As Central", "&Edit Title", "&Split Idea" }
            << QStringList{ "C&ollapse Branch", "E&xpand Next Branch Level" };
        QTest::newRow("three links from one idea")
            << Setup([](const Map& map, MindmapViewImpl* view) {
                   // The third link joins A to the other tree's E, so all three links have A at
                   // one end; that common idea is what "&Insert New Idea" goes with here.
                   auto* third = Orbel::Document::addLinkBetween(view->documentNode(), 0, map.a->id(), map.e->id(),
                                                                 Orbel::UIUtil::Vec2DList(), map.a->id());
                   // "Reverse D&irection" is wanted in this row, where one link of the three is
                   // given a direction; the next row sets none and expects the entry to be absent.
                   third->setDirection(1);
                   return QList<Node*>{ map.ab, map.ac, third };
               })
            << "plain"
            << QStringList{ "&Insert New Idea", "-", "&Delete", "Text &Appearance", "Text Color Algorithm/&Set Manually",
                            "Title &Location/&Centered", "Change To &Reference", "Reverse D&irection" }
            << QStringList{ "&Copy", "&Layers", "Change To &Link", "&Edit Title", "&Fit Title", "Set S&tatus" };
        // AB and EF have no idea in common, so there is no single idea a new one could be inserted
        // from.
        QTest::newRow("links from different ideas")
            << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.ab, map.ef }; }) << "plain"
            << QStringList{ "&Delete", "Change To &Reference" } << QStringList{ "&Insert New Idea", "&Edit Title",
                                                                                "Reverse D&irection" };
        QTest::newRow("a link in a chain layout")
            << Setup([](const Map& map, MindmapViewImpl* view) {
                   // The layout is set on B, the idea that BD starts from, and before the
                   // selection is made, so the menu is filled with the layout in place.
                   map.b->setSubtreeLayout(view->currentLayer(), 8, false);
                   return QList<Node*>{ map.bd };
               })
            << "plain" << QStringList{ "&Insert New Idea", "&Delete" } << QStringList{ "&Edit Title" };
        QTest::newRow("a link with a title")
            << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.ab }; }) << "plain"
            << QStringList{ "&Delete", "&Edit Title" } << QStringList{ "&Layers" };
        // A mixed selection keeps what suits both kinds, such as deleting and text appearance, and
        // drops what suits ideas alone or links alone.
        QTest::newRow("ideas and links together")
            << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.b, map.ef }; }) << "plain"
            << QStringList{ "&Copy", "&Delete", "Text &Appearance", "&Fit Title", "&Layers" }
            << QStringList{ "&Set As Central", "&Layout", "Start &Linking", "C&ollapse Branch", "&Insert New Idea",
                            "Text Color Algorithm" };
        QTest::newRow("a tilted view")
            << Setup([](const Map& map, MindmapViewImpl* view) {
                   // Tilting removes "&Arrange" and leaves "&Flip", so the two must not be made to
                   // depend on one common condition.
                   view->canvas()->setTilt(3000.0);
                   return QList<Node*>{ map.b };
               })
            << "plain" << QStringList{ "&Set As Central", "&Flip" } << QStringList{ "&Arrange" };
        QTest::newRow("a locked idea")
            << Setup([](const Map& map, MindmapViewImpl*) {
                   // Locking swaps "&Lock" for "&Unlock" and takes away title editing, yet "&Edit
                   // Idea" stays.
                   map.b->setLocked(true);
                   return QList<Node*>{ map.b };
               })
            << "plain" << QStringList{ "&Edit Idea", "&Unlock" } << QStringList{ "&Edit Title", "&Lock" };
        // This form leaves out the clipboard entries and "&Edit Title", as the title is being
        // edited already, but keeps the commands that act on the idea as a whole.
        QTest::newRow("the title editor's menu")
            << only(&Map::b) << "title editor"
            << QStringList{ "&Delete", "&Set As Central", "&Layout", "C&ollapse Branch", "Set S&tatus", "&Fit Title" }
            << QStringList{ "&Copy", "C&ut", "&Edit Idea", "&Edit Title", "&Arrange" };
        QTest::newRow("the title editor's menu, read-only")
            << Setup([](const Map& map, MindmapViewImpl* view) {
                   // Read-only takes away the commands that change the map, but some entries and
                   // submenus remain in this form; compare readOnlyOpensNothing(), where the
                   // view's own requests open no menu at all.
                   view->setReadOnly(true);
                   return QList<Node*>{ map.a };
               })
            << "title editor" << QStringList{ "Edit Required &Word Count", "&Fit Title", "&Layers" }
            << QStringList{ "&Copy", "&Delete", "&Layout", "C&ollapse Branch", "Set S&tatus", "&Lock",
                            "Text &Appearance" };
        // The pie is a short choice of the commands: "&Set As Central" and "&Edit Title", both in
        // B's plain menu, must not appear among its items.
        QTest::newRow("pie, a text idea with a branch")
            << only(&Map::b) << "pie"
            << QStringList{ "&Copy", "C&ut", "&Delete", "(pie)", "Start &Linking", "C&ollapse Branch" }
            << QStringList{ "&Set As Central", "&Edit Title", "Expand &All Branch Levels", "&Paste" };
        QTest::newRow("pie, links from one idea")
            << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.ab, map.ac }; }) << "pie"
            << QStringList{ "&Insert New Idea", "&Delete" } << QStringList{ "&Copy", "(pie)" };
    }
    void entries()
    {
        QFETCH(Setup, setup);
        QFETCH(QString, form);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        // The setup may also change the map or the view; it runs to its end before its nodes are
        // selected, and the menu is filled last, so the menu sees both.
        m_fixture->select(setup(m_map, view()));

        QStringList entries;
        std::unique_ptr<QMenu> menu;
        if (form == QLatin1String("pie")) {
            PieMenu pie(QStringLiteral("Context"), nullptr, nullptr, 20, 90);
            // Here the menu pointer is null and the pie is filled instead. Both flags are true
            // whatever is selected, so the row with links alone also shows that "&Copy" is held
            // back by the selection itself.
            view()->fillSelectionContextMenu(nullptr, &pie, true, true, false);
            entries = itemsOf(&pie);
        } else if (form == QLatin1String("title editor")) {
            menu = std::make_unique<QMenu>();
            view()->fillSelectionContextMenu(menu.get(), nullptr, true, true, true);
            entries = entriesOf(menu.get());
        } else {
            menu = plainMenu();
            entries = entriesOf(menu.get());
        }

        // An empty result means that all were found in order; otherwise it names the first entry
        // that broke the order, which may exist earlier in the menu.
        const QString missing = missingInOrder(entries, inOrder);
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("'%1' missing or out of order in: %2").arg(missing, entries.join(u'|'))));
        for (const QString& entry : absent)
            QVERIFY2(!entries.contains(entry), qPrintable(QStringLiteral("'%1' offered in: %2").arg(entry, entries.join(u'|'))));
    }

    // The status entries: every marker the style names, the shared one
    // checked.
    void statusEntries()
    {
        // A status is the index of its marker in statusActions(), so 2 stands for the third
        // marker; both ideas get it so that they share one.
        m_map.b->setStatus(2);
        m_map.d->setStatus(2);
        m_fixture->clearHistory();
        m_fixture->select({ m_map.b, m_map.d });
        std::unique_ptr<QMenu> menu = plainMenu();
        const QList<QAction*> markers = view()->statusActions();
        // Without a marker at index 2 the loop below would pass with nothing checked, so the list
        // must be long enough first.
        QVERIFY(markers.size() >= 3);
        QAction* status = actionAt(menu.get(), QStringLiteral("Set S&tatus"));
        QVERIFY(status && status->menu());
        // This compares pointers: the submenu must hold the view's own actions in their order, not
        // copies of them. That is why the checks can be read from statusActions() below.
        QCOMPARE(status->menu()->actions(), markers);
        for (int i = 0; i < markers.size(); ++i)
            QCOMPARE(markers.at(i)->isChecked(), i == 2);

        // A marker shared by some only: none checked.
        m_map.d->setStatus(7);
        // The checks are set when a menu is filled, so the changed status shows only after a new
        // one is built. The new menu is complete before the old one is released by the assignment.
        menu = plainMenu();
        for (QAction* marker : view()->statusActions())
            QVERIFY(!marker->isChecked());
    }

    // The choices of the layout and fit-title submenus are checkable, the
    // selected idea's own one checked.
    void choicesShowTheIdeasState()
    {
        // The values set here are the ones the table below looks for: layout 3 by its menu text,
        // and fit-title 2 as "&Adjust Font to Fit Shape".
        m_map.b->setSubtreeLayout_p(0, 3);
        m_map.b->setFitTitle_p(2);
        m_fixture->select({ m_map.b });
        std::unique_ptr<QMenu> menu = plainMenu();
        const std::pair<QString, QString> choices[] = {
            { QStringLiteral("&Layout"), Orbel::Global::Enums::subtreeLayoutMenuText(3) },
            { QStringLiteral("&Fit Title"), QStringLiteral("&Adjust Font to Fit Shape") },
        };
        for (const auto& [path, checked] : choices) {
            QAction* sub = actionAt(menu.get(), path);
            // An empty submenu has to fail here, since the loop over its choices would pass
            // without checking anything.
            QVERIFY2(sub && sub->menu() && !sub->menu()->actions().isEmpty(), qPrintable(path));
            for (QAction* choice : sub->menu()->actions()) {
                QVERIFY2(choice->isCheckable(), qPrintable(choice->text()));
                // Checks both ways: the idea's own choice must be checked and each other one must
                // not be.
                QCOMPARE(choice->isChecked(), choice->text() == checked);
            }
        }
    }

    // Each entry runs its command as one undo step.
    void entriesRunTheirCommands_data()
    {
        // A path ending in a slash names a submenu and leaves the choice of the entry inside it to
        // the test.
        QTest::addColumn<QString>("path");
        QTest::addColumn<Setup>("setup");
        // Tells whether the command has taken effect on the given layer. It must be true after the
        // command and false again after undo, so it may not already hold for the map as built.
        QTest::addColumn<std::function<bool(const Map&, int)>>("changed");

        QTest::newRow("set as central")
            << "&Set As Central" << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.b }; })
            << std::function<bool(const Map&, int)>([](const Map& map, int layer) { return map.b->isCentral(layer); });
        // The first entry of the submenu is expected to set layout 5: the order of the entries is
        // not the order of the layout values.
        QTest::newRow("a layout")
            << "&Layout/" << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.b }; })
            << std::function<bool(const Map&, int)>(
                   [](const Map& map, int layer) { return map.b->subtreeLayout(layer) == 5; });
        // The command runs on B, but its effect is read from D, the idea that the fold hides.
        QTest::newRow("collapse branch")
            << "C&ollapse Branch" << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.b }; })
            << std::function<bool(const Map&, int)>([](const Map& map, int layer) { return map.d->isCollapsed(layer); });
        QTest::newRow("hide in text view")
            << "Hide in Text View" << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.b }; })
            << std::function<bool(const Map&, int)>(
                   [](const Map& map, int layer) { return !map.b->showInTextView(layer); });
        // Two ideas are selected so that one command changes both and still has to be a single
        // undo step.
        QTest::newRow("a status marker")
            << "Set S&tatus/" << Setup([](const Map& map, MindmapViewImpl*) { return QList<Node*>{ map.b, map.d }; })
            << std::function<bool(const Map&, int)>(
                   [](const Map& map, int) { return map.b->status() == 2 && map.d->status() == 2; });
    }
    void entriesRunTheirCommands()
    {
        QFETCH(QString, path);
        QFETCH(Setup, setup);
        QFETCH(std::function<bool(const Map&, int)>, changed);
        m_fixture->select(setup(m_map, view()));
        std::unique_ptr<QMenu> menu = plainMenu();

        QAction* action = nullptr;
        if (path.endsWith(u'/')) {
            // A submenu: its first entry, or the third marker.
            QAction* sub = actionAt(menu.get(), path.chopped(1));
            // The slash is cut off first: with it, actionAt() would enter the submenu and look for
            // an entry with an empty text.
            QVERIFY(sub && sub->menu());
            const QList<QAction*> inside = sub->menu()->actions();
            // "Set S&tatus/" takes index 2, the status its row expects, and "&Layout/" takes index
            // 0. value() gives null when the index is out of range, so a short submenu fails at
            // the check below instead of crashing.
            action = inside.value(path.startsWith(QLatin1String("Set S&tatus")) ? 2 : 0);
        } else {
            action = actionAt(menu.get(), path);
        }
        QVERIFY2(action, qPrintable(entriesOf(menu.get()).join(u'|')));
        action->trigger();

        QVERIFY(changed(m_map, view()->currentLayer()));
        // The history was empty after makeMap(), so a count of 1 means the command made one step
        // and that selecting added none.
        QCOMPARE(m_fixture->stack()->count(), 1);
        m_fixture->stack()->undo();
        // One undo has to take back the whole change, for all the selected ideas.
        QVERIFY(!changed(m_map, view()->currentLayer()));
    }

    // Requests made and closed again and again leave nothing behind on the
    // view or the canvas.
    void menusAreReleased()
    {
        m_fixture->select({ m_map.b });
        // Both requests take a global point, so the viewport point is mapped once for all the
        // rounds.
        const QPoint at = m_fixture->viewport()->mapToGlobal(QPoint(100, 100));
        // The first request makes what stays for good (icons, caches).
        view()->showSelectionContextMenu(at);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QApplication::activePopupWidget()->close();
        // Closed menus may be waiting for a deferred delete; counted before that has run, they
        // would raise the baseline and hide a real growth.
        Orbel::Test::flushDeletes();
        const qsizetype viewChildren = view()->children().size();
        const qsizetype canvasChildren = m_fixture->canvas()->children().size();

        // With so many rounds, even one object left behind per round shows as a difference of 200,
        // well apart from anything made once.
        for (int round = 0; round < 200; ++round) {
            view()->showSelectionContextMenu(at);
            // There is no waiting here, unlike for the first request: the menu must be open as
            // soon as the call returns.
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(qobject_cast<QMenu*>(popup));
            QTest::keyClick(popup, Qt::Key_Escape);
            view()->showSelectionContextPieMenu(at);
            // Only direct children are searched, so a pie nested within the opened one is not
            // taken for it.
            auto* pie = view()->findChild<PieMenu*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(pie);
            pie->hide();
            // Run in each round so that the next round's search can't come upon this round's pie.
            Orbel::Test::flushDeletes();
        }
        QCOMPARE(view()->children().size(), viewChildren);
        QCOMPARE(m_fixture->canvas()->children().size(), canvasChildren);
    }

    // A right-click on an unselected idea opens the selection menu for it,
    // on its title as anywhere else on it.
    void rightClickOnAnIdea_data()
    {
        QTest::addColumn<bool>("onTitle");
        QTest::newRow("on its title") << true;
        QTest::newRow("beside its title") << false;
    }
    void rightClickOnAnIdea()
    {
        QFETCH(bool, onTitle);
        // Nothing may be selected beforehand, or the last check could not show that the
        // right-click itself selected the idea.
        m_fixture->layers()->clearSelection();
        Orbel::MMView::CanvasView* canvasView = view()->canvasView();
        const Orbel::MMView::CanvasIdeaNode* item = m_fixture->canvas()->canvasItemForId(m_map.b);
        QVERIFY(item && item->titleItem());
        const QGraphicsItem* title = item->titleItem();
        // The centre of the title's shape goes from item to scene to viewport coordinates, the
        // ones that both itemAt() and rightClickAt() work in.
        QPoint at = canvasView->mapFromScene(title->mapToScene(title->shape().boundingRect().center()));
        if (!onTitle) {
            // Down the idea's middle, below its title.
            const QRect box = canvasView->mapFromScene(item->sceneBoundingRect()).boundingRect();
            // Moves up one pixel at a time until the idea itself is the topmost item, as its title
            // or another item may cover it. With a box from 100 to 179 it starts at 178 and stops
            // at 100 at the latest; if it finds nothing, the comparison below fails.
            for (at.ry() = box.bottom() - 1; at.y() > box.top() && canvasView->itemAt(at) != item; --at.ry()) {
            }
        }
        // Makes sure that the click will hit what the row is about before the menu is judged. The
        // cast gives both branches of the choice the same pointer type.
        QCOMPARE(canvasView->itemAt(at), onTitle ? title : static_cast<const QGraphicsItem*>(item));
        const QStringList entries = rightClickAt(canvasView, at);
        QVERIFY2(entries.contains(QStringLiteral("&Set As Central")), qPrintable(entries.join(u'|')));
        QVERIFY(!entries.contains(QStringLiteral("&New")));
        QVERIFY(m_map.b->isSelected());
    }

    // A right-click in an open title editor: the editor's entries, then the
    // map's, on a small round idea (whose title the editor covers) as on a
    // large one.
    void rightClickInTitleEditor_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::newRow("rectangle") << "rectangle";
        QTest::newRow("small circle") << "ellipse";
    }
    void rightClickInTitleEditor()
    {
        QFETCH(QString, shape);
        m_map.b->setShapeById(Orbel::ShapeLib::shapeByName(shape)->id(), false);
        m_fixture->select({ m_map.b });
        // Acts on the selected items, so B has to be selected first.
        view()->selectedItemsTitleEditAction();
        Orbel::MMView::CanvasView* canvasView = view()->canvasView();
        const Orbel::MMView::CanvasIdeaNode* item = m_fixture->canvas()->canvasItemForId(m_map.b);
        QVERIFY(item);
        // The editor may appear only after events have been processed. Its existence is tested
        // before its visibility, so the wait can begin while there is none.
        QTRY_VERIFY(item->titleEdit() && item->titleEdit()->isVisible());
        const QPoint at = canvasView->mapFromScene(item->titleEdit()->sceneBoundingRect().center());
        const QStringList entries = rightClickAt(canvasView, at);
        // The first text is that of the text editor's own entry, with its shortcut after the tab.
        // Finding it before "&Delete" proves that the editor's entries lead and the map's follow
        // in the same menu.
        const QString missing = missingInOrder(
            entries, { QStringLiteral("Select All\tCtrl+A"), QStringLiteral("&Delete"), QStringLiteral("&Set As Central") });
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" in ") + entries.join(u'|')));
        // Its absence shows that the map's part was filled in the title editor's form, not in the
        // plain one.
        QVERIFY(!entries.contains(QStringLiteral("&Edit Title")));
    }

    // A read-only canvas opens no menu.
    void readOnlyOpensNothing()
    {
        m_fixture->select({ m_map.b });
        view()->setReadOnly(true);
        // Counting the children also catches a menu or pie that was made for the view but never
        // shown, which the popup check would miss.
        const qsizetype before = view()->children().size();
        view()->showSelectionContextMenu(m_fixture->viewport()->mapToGlobal(QPoint(10, 10)));
        view()->showSelectionContextPieMenu(m_fixture->viewport()->mapToGlobal(QPoint(10, 10)));
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(view()->children().size(), before);
    }

    // The style submenu is offered while the map holds a style item: it
    // follows a style flag set, undone and redone, and the style idea's
    // deletion, without any selected item being a style item.
    void styleEntriesFollowTheMapsStyleItems()
    {
        // Selects B afresh each time, because undo, redo and deletion may change the selection. B
        // is never a style item here, so the answer depends on the rest of the map. The temporary
        // menu lives until the whole expression is done.
        const auto offered = [this] {
            m_fixture->document()->documentNode()->clearSelection();
            m_map.b->setSelected(true, false);
            return entriesOf(plainMenu().get()).contains(QStringLiteral("&Style"));
        };
        QVERIFY(!offered());
        m_map.f->setIsStyle(true);
        QVERIFY(offered());
        m_fixture->stack()->undo();
        QVERIFY(!offered());
        m_fixture->stack()->redo();
        QVERIFY(offered());
        // A second style item, on F's link: deleting F has to take EF along, and the entry must go
        // only because neither is left in the map.
        m_map.ef->setIsStyle(true);
        Orbel::Document::deleteIdea(m_map.f);
        QVERIFY(!offered());
        // Takes back the deletion, so F returns to the map with its style flag still set.
        m_fixture->stack()->undo();
        QVERIFY(offered());
    }

    // With the window's map view manager: an idea and a link selected
    // together give the link entries of the line submenu only.
    void appearanceWithTheManager()
    {
        // Drops the fixture made by init() before the window is set up. From here on the pointers
        // in m_map are stale, so the test makes ideas and a link of its own.
        m_fixture.reset();
        // Declared before the menus, so that it is destroyed after them and the windows outlive
        // whatever the menus refer to.
        Orbel::Test::MapWindowFixture windows;
        Orbel::DocWindowMan::DocWindow* window = Orbel::Test::MapWindowFixture::openWindow();
        MindmapViewImpl* map = Orbel::Test::MapWindowFixture::mapViewOf(window);
        QVERIFY(map);
        Orbel::Document::DocumentObj* document = map->documentObj();
        IdeaNode* a = Orbel::Test::MapWindowFixture::addIdea(document, QStringLiteral("A"), 0, 0);
        IdeaNode* b = Orbel::Test::MapWindowFixture::addIdea(document, QStringLiteral("B"), 300, 0);
        LinkNode* link = Orbel::Document::addLinkBetween(map->documentNode(), 0, a->id(), b->id(), Orbel::UIUtil::Vec2DList(), a->id());
        // Leaves exactly the idea and the link selected, whatever adding them may have selected.
        map->documentNode()->clearSelection();
        a->setSelected(true, false);
        link->setSelected(true, false);

        QMenu menu;
        map->fillSelectionContextMenu(&menu, nullptr, true, true, false);
        const QStringList entries = entriesOf(&menu);
        // The bracketed text is a section title as entriesOf() writes it, so the grouping inside
        // the line submenu is checked along with the commands.
        const QString missing = missingInOrder(
            entries, { "Fill A&ppearance/&Fill Color...", "Line A&ppearance/&Line Color...",
                       "Line A&ppearance/[Color Algorithm]", "Line A&ppearance/&Organic (Curved) Style",
                       "Line A&ppearance/&Graduated Line Width", "Line A&ppearance/&Dash Dot Dot Line" });
        QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" in ") + entries.join(u'|')));
        QVERIFY(!entries.contains(QStringLiteral("Line A&ppearance/&Outline Color...")));
        // The idea alone: its outline entries.
        link->setSelected(false, false);
        QMenu ideaMenu;
        // A menu of its own, so that no entry of the mixed selection can be mistaken for one of
        // the idea's; the flag for links is false now that the link is deselected.
        map->fillSelectionContextMenu(&ideaMenu, nullptr, true, false, false);
        QVERIFY(entriesOf(&ideaMenu).contains(QStringLiteral("Line A&ppearance/&Outline Color...")));
    }
};

ORBEL_TEST_MAIN(TestMapSelectionMenu)
#include "tst_mapselectionmenu.moc"
