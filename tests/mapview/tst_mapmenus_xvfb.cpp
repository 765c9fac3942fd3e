// The map's context menus in a real document window on an X server (Xvfb),
// opened with the right mouse button as a user opens them (xdotool): on an idea, its
// "&Set As Central"; on the empty map, "&New" then "&Text Idea", which adds
// an idea where the menu was opened with its title editor open; in an open
// title editor, the editor's own entries followed by the map's. Each change
// is taken back with one undo, and a screenshot of each open menu is kept
// beside the test ("mapmenus-<step>.png").
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "core/uiutil/vec2dlist.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::MapWindowFixture;
using Orbel::Test::onXcb;

namespace {

void screenshot(const char* step)
{
    QCoreApplication::processEvents();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    shot.save(QCoreApplication::applicationDirPath() + QStringLiteral("/mapmenus-%1.png").arg(QLatin1String(step)));
}

QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

QStringList textsOf(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

void choose(QMenu* menu, QAction* action)
{
    QTest::mouseMove(menu, menu->actionGeometry(action).center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
}

} // namespace

class TestMapMenusXvfb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MapWindowFixture> m_windows;
    Orbel::Document::DocumentObj* m_document = nullptr;
    Orbel::DocWindowMan::DocWindow* m_window = nullptr;
    MindmapViewImpl* m_map = nullptr;
    IdeaNode* m_central = nullptr;
    IdeaNode* m_branch = nullptr;

    QWidget* viewport() const { return m_map->canvasView()->viewport(); }
    QPoint onIdea(const IdeaNode* idea) const
    {
        const Orbel::MMView::CanvasIdeaNode* item = m_map->canvas()->canvasItemForId(idea);
        return item ? m_map->canvasView()->mapFromScene(item->sceneBoundingRect().center()) : QPoint();
    }
    int ideaCount() const
    {
        int count = 0;
        for (auto it = m_map->documentNode()->childIterator(); !it.atEnd(); it.next(1))
            count += Orbel::Document::ideaNodeCast(it.currentNode()) ? 1 : 0;
        return count;
    }
    // The step taken back on the document's stack: in this window of the
    // test the operation manager follows no focused view, so Ctrl+Z does not
    // reach the map here.
    void undo() { m_document->undoStack()->undo(); }

private slots:
    void initTestCase()
    {
        if (!onXcb())
            return;
        m_windows = std::make_unique<MapWindowFixture>();
        m_document = MapWindowFixture::newDocument();
        m_central = MapWindowFixture::addIdea(m_document, QStringLiteral("Central"), 0, 0);
        m_branch = MapWindowFixture::addIdea(m_document, QStringLiteral("Branch"), 260, 0);
        Orbel::Document::addLinkBetween(m_document->documentNode(), 0, m_central->id(), m_branch->id(),
                                        Orbel::UIUtil::Vec2DList(), m_central->id());
        m_window = MapWindowFixture::openWindow(m_document);
        Orbel::DocWindowMan::DocWindowManagerSingleton::Instance()->showWindowForDocument(m_document->uuid());
        m_window->move(0, 0);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_map = MapWindowFixture::mapViewOf(m_window);
        QVERIFY(m_map);
        QTRY_VERIFY(!m_map->canvas()->isAnimating());
        m_document->clearUndoStack();
    }
    void cleanupTestCase()
    {
        if (!onXcb())
            return;
        m_windows.reset();
    }

    // Headless: the same test again on an X server of its own.
    void underAnXServer()
    {
        Orbel::Test::passesUnderXServer(QStringLiteral("tst_mapmenus_xvfb"),
                                        { "TestMapMenusXvfb::setAsCentral(", "TestMapMenusXvfb::newTextIdeaHere(",
                                          "TestMapMenusXvfb::titleEditorMenu(" });
    }

    void setAsCentral()
    {
        if (!onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        const QPoint at = onIdea(m_branch);
        QVERIFY(!at.isNull());
        Orbel::Test::clickAt(viewport()->mapToGlobal(at), 1);
        QTRY_VERIFY(m_branch->isSelected());
        Orbel::Test::clickAt(viewport()->mapToGlobal(at), 3);
        QTRY_VERIFY(openMenu());
        QMenu* menu = openMenu();
        QAction* central = entry(menu, QStringLiteral("&Set As Central"));
        QVERIFY2(central, qPrintable(textsOf(menu).join(u'|')));
        screenshot("idea");
        choose(menu, central);
        QTRY_VERIFY(m_branch->isCentral(m_map->currentLayer()));
        QCOMPARE(m_document->undoStack()->count(), 1);

        undo();
        QTRY_VERIFY(!m_branch->isCentral(m_map->currentLayer()));
    }

    void newTextIdeaHere()
    {
        if (!onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        m_document->clearUndoStack();
        const int before = ideaCount();
        const QPoint at = onIdea(m_central) + QPoint(0, 220);
        Orbel::Test::clickAt(viewport()->mapToGlobal(at), 3);
        const QPointF scene = m_map->canvasView()->mapToScene(at);
        QTRY_VERIFY(openMenu());
        QMenu* menu = openMenu();
        QAction* newIdeas = entry(menu, QStringLiteral("&New"));
        QVERIFY2(newIdeas && newIdeas->menu(), qPrintable(textsOf(menu).join(u'|')));
        choose(menu, newIdeas);
        QTRY_VERIFY(newIdeas->menu()->isVisible());
        QAction* text = entry(newIdeas->menu(), QStringLiteral("&Text Idea"));
        QVERIFY(text);
        screenshot("background");
        choose(newIdeas->menu(), text);

        QTRY_COMPARE(ideaCount(), before + 1);
        IdeaNode* added = nullptr;
        for (auto it = m_map->documentNode()->childIterator(); !it.atEnd(); it.next(1)) {
            IdeaNode* idea = Orbel::Document::ideaNodeCast(it.currentNode());
            if (idea && idea != m_central && idea != m_branch)
                added = idea;
        }
        QVERIFY(added);
        const Orbel::UIUtil::Vec2D position = added->position(m_map->currentLayer());
        QVERIFY(qAbs(position.x - scene.x()) < 1.0 && qAbs(position.y - scene.y()) < 1.0);
        const Orbel::MMView::CanvasIdeaNode* item = m_map->canvas()->canvasItemForId(added);
        QVERIFY(item);
        QTRY_VERIFY(item->titleEdit() && item->titleEdit()->isVisible());
        screenshot("newidea");

        Orbel::Test::keys({ QStringLiteral("Escape") });
        QTRY_VERIFY(!item->titleEdit() || !item->titleEdit()->isVisible());
        for (int step = m_document->undoStack()->count(); step > 0; --step)
            undo();
        QTRY_COMPARE(ideaCount(), before);
    }

    void titleEditorMenu()
    {
        if (!onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        m_map->documentNode()->clearSelection();
        m_branch->setSelected(true, false);
        m_map->selectedItemsTitleEditAction();
        const Orbel::MMView::CanvasIdeaNode* item = m_map->canvas()->canvasItemForId(m_branch);
        QVERIFY(item);
        QTRY_VERIFY(item->titleEdit() && item->titleEdit()->isVisible());
        // Selecting the branch scrolls it into view over a second: aim once
        // that scroll has ended, or the click lands where the editor was.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!m_map->canvas()->isAnimating());
        QTRY_VERIFY(!MapWindowFixture::isScrolling(m_map));
        QPoint at;
        QTRY_VERIFY((at = m_map->canvasView()->mapFromScene(item->titleEdit()->sceneBoundingRect().center()),
                     m_map->canvasView()->itemAt(at) == item->titleEdit()));
        Orbel::Test::clickAt(viewport()->mapToGlobal(at), 3);
        QTRY_VERIFY(openMenu());
        QMenu* menu = openMenu();
        const QStringList texts = textsOf(menu);
        screenshot("titleeditor");
        // The editor's own entries, then the map's.
        const qsizetype selectAll = texts.indexOf(QRegularExpression(QStringLiteral("Select All.*")));
        const qsizetype mapDelete = texts.indexOf(QStringLiteral("&Delete"));
        QVERIFY2(selectAll >= 0 && mapDelete > selectAll, qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("&Set As Central")));
        QVERIFY(!texts.contains(QStringLiteral("&Edit Title")));
        menu->close();
        Orbel::Test::keys({ QStringLiteral("Escape") });
    }
};

ORBEL_TEST_MAIN(TestMapMenusXvfb)
#include "tst_mapmenus_xvfb.moc"
