// The Edit commands of a document window on an X server (Xvfb), with the
// mouse and keys sent through the server as a user's are (xdotool): a click
// on an idea and Ctrl+A enable the Home page's Cut, Copy and Delete, Ctrl+C
// puts the titles where other programs read them, and contents another
// program puts on the clipboard (xclip) have the focused view asked once
// and are what Ctrl+V pastes. (Pictures of the real program's Home page:
// tests/program/tst_editoutside.cpp.)
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/editman/editmanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/editing/helper_testviews.h"
#include "tests/support/buttonfor.h"
#include "tests/support/mapviewof.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "windows/docwindow.h"
#include "windows/ribbon/ribbonbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::EditMan::EditManager;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::TestEditView;
using Orbel::Test::clickAt;
using Orbel::Test::keys;
using Orbel::Test::onXcb;
using Orbel::Test::xdotool;

namespace {

IdeaNode* addIdea(Orbel::Document::DocumentObj* document, const QString& title, double x)
{
    const Orbel::OrbelUtil::OperationHandle operation =
        document->documentNode()->startOperation(QStringLiteral("add idea"));
    IdeaNode* idea = Orbel::Document::createIdeaUndoable(1, document->documentNode(), 0, Orbel::UIUtil::Vec2D(x, 0.0));
    if (idea)
        idea->setTitle(title);
    return idea;
}

} // namespace

class TestEditMapXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void underAnXServer();
    void homePageFollowsAClick();
    void clipboardOfOtherPrograms();

private:
    std::unique_ptr<EditWindowFixture> m_fixture;
    QPointer<Orbel::DocWindowMan::DocWindow> m_window;
    Orbel::Document::DocumentObj* m_document = nullptr;
    MindmapViewImpl* m_map = nullptr;
    EditManager* m_manager = nullptr;
    IdeaNode* m_alpha = nullptr;
};

void TestEditMapXvfb::initTestCase()
{
    if (!onXcb())
        return;
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = EditWindowFixture::documentOf(m_window);
    m_manager = EditWindowFixture::editManagerOf(m_window);
    m_map = Orbel::Test::mapViewOf(m_window);
    QVERIFY(m_document && m_manager && m_map);
    m_alpha = addIdea(m_document, QStringLiteral("Alpha"), 0.0);
    QVERIFY(m_alpha && addIdea(m_document, QStringLiteral("Beta"), 300.0));
    m_window->move(0, 0);
    m_window->resize(1280, 900);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // There is no window manager: the keyboard goes to the window asked.
    xdotool({ QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(m_window->winId()) });
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
    m_map->canvas()->setMode(Orbel::MMView::CanvasStateRoot::NormalMode);
    m_map->canvasView()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(m_manager->trackedViewObject(), m_map);
    QTRY_VERIFY(!m_map->canvas()->isAnimating());
}

void TestEditMapXvfb::cleanupTestCase()
{
    if (!onXcb())
        return;
    m_map = nullptr;
    m_manager = nullptr;
    m_fixture.reset();
}

// Headless: the same test again on an X server of its own.
void TestEditMapXvfb::underAnXServer()
{
    Orbel::Test::passesUnderXServer(QStringLiteral("tst_editmap_xvfb"),
                                    { "TestEditMapXvfb::homePageFollowsAClick()",
                                      "TestEditMapXvfb::clipboardOfOtherPrograms()" },
                                    { QStringLiteral("xdotool"), QStringLiteral("xclip") });
}

// Nothing selected, a click on Alpha, Escape, then Ctrl+A: Cut, Copy and
// Delete on the Home page follow the selection, and Ctrl+C gives other
// programs the titles.
void TestEditMapXvfb::homePageFollowsAClick()
{
    if (!onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    Orbel::EditMan::EditManagerUI* ui = m_manager->ui();
    const QList<QAction*> commands{ ui->cut, ui->copy, ui->deleteAction };
    m_document->documentNode()->clearSelection();
    for (QAction* command : commands)
        QTRY_VERIFY2(!command->isEnabled(), qPrintable(command->text()));

    Orbel::MMView::CanvasIdeaNode* item = m_map->canvas()->canvasItemForId(m_alpha);
    QVERIFY(item);
    Orbel::MMView::CanvasView* view = m_map->canvasView();
    clickAt(view->viewport()->mapToGlobal(view->mapFromScene(item->sceneBoundingRect().center())));
    QTRY_VERIFY(m_alpha->isSelected());
    for (QAction* command : commands)
        QTRY_VERIFY2(command->isEnabled(), qPrintable(command->text()));
    // The click opened the title's editor, which would take Ctrl+C and
    // Ctrl+A; Escape closes it and deselects the idea.
    QTRY_VERIFY(item->isTitleEditOpen());
    keys({ QStringLiteral("Escape") });
    QTRY_VERIFY(!item->isTitleEditOpen());
    QTRY_VERIFY(!m_alpha->isSelected());
    for (QAction* command : commands)
        QTRY_VERIFY2(!command->isEnabled(), qPrintable(command->text()));
    keys({ QStringLiteral("ctrl+a") });
    QTRY_COMPARE(m_document->documentNode()->selectionCount(), 2);
    for (QAction* command : commands) {
        QTRY_VERIFY2(command->isEnabled(), qPrintable(command->text()));
        auto* button = Orbel::Test::buttonFor<Orbel::RibbonLib::RibbonButton>(m_window, command);
        QVERIFY2(button && button->isVisible() && button->isEnabled(), qPrintable(command->text()));
    }

    keys({ QStringLiteral("ctrl+c") });
    QTRY_VERIFY(QApplication::clipboard()->text().contains(QLatin1String("Beta")));
    const QString outside = Orbel::Test::clipboardReadOutside();
    QVERIFY2(outside.contains(QLatin1String("Alpha")) && outside.contains(QLatin1String("Beta")), qPrintable(outside));
}

// A view of the window has the focus; another program copies twice. Each
// time the view is asked once about the new contents, and its answer
// decides whether Ctrl+V pastes them.
void TestEditMapXvfb::clipboardOfOtherPrograms()
{
    if (!onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    auto* view = new TestEditView(m_window->container(), m_window);
    view->setGeometry(4, m_window->height() - 24, 20, 20);
    view->copyAnswer = view->pasteAnswer = view->selectionAnswer = true;
    view->show();
    view->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(m_manager->trackedViewObject(), view);
    QAction* paste = m_manager->ui()->paste;
    QVERIFY(paste);

    int asked = view->pasteQuestions;
    QVERIFY(Orbel::Test::clipboardFromOutside("from outside"));
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("from outside"));
    QTRY_COMPARE(view->pasteQuestions, asked + 1);
    QTRY_VERIFY(paste->isEnabled());
    keys({ QStringLiteral("ctrl+v") });
    QTRY_COMPARE(view->calls, QStringList{ QStringLiteral("editPaste(from outside)") });
    QCOMPARE(view->pasteQuestions, asked + 1);

    // Contents the view refuses: Paste is off and Ctrl+V does nothing (the
    // Ctrl+C after it shows the keys were handled, in their order).
    view->calls.clear();
    view->pasteMimeAnswer = false;
    asked = view->pasteQuestions;
    QVERIFY(Orbel::Test::clipboardFromOutside("refused"));
    QTRY_COMPARE(view->pasteQuestions, asked + 1);
    QTRY_VERIFY(!paste->isEnabled());
    keys({ QStringLiteral("ctrl+v"), QStringLiteral("ctrl+c") });
    QTRY_COMPARE(view->calls, QStringList{ QStringLiteral("editCopy") });
    delete view;
}

ORBEL_TEST_MAIN(TestEditMapXvfb)
#include "tst_editmap_xvfb.moc"
