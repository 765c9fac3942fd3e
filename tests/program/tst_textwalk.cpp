// A user's walk through the text view, in one process: the program starts as
// main starts it, a new map gets "Plan", Map|Text shows the text view beside
// the map, sub-ideas are added and titled there, a title is typed over, a
// map rename reaches the text, a body is typed, undone and redone, saved,
// and the program started again with the file shows the same text; Text and
// Map show one view each. Under a real X server (QT_QPA_PLATFORM=xcb) every
// step leaves a picture of the window beside the test executable.
//
// The idea editor windows the same way: with the text view hidden a double
// click on the map opens a text idea's window, where a typed paragraph
// reaches the text view and the map's title taken from the body; the window
// opens again where it was with its cursor; a LibreOffice RTF file loads
// into it; with the text view shown a double click puts the cursor in the
// idea's body instead; a hyperlink idea's window changes its address; Alt
// shows the window's key tips and a key presses its button.
#include "app/appenv.h"
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "app/commandline.h"
#include "core/global/ideanodetypes.h"
#include "core/features/featuremanager.h"
#include "core/util/singleton.h"
#include "editing/docui/hyperlinkideaedit.h"
#include "editing/docui/hyperlinkideaeditsubwindowwidget.h"
#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditsubwindowwidget.h"
#include "editing/textedit/texteditrc.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "program/mainstartup.h"
#include "program/runprogram.h"
#include "tests/program/helper_mapinput.h"
#include "tests/support/mapviewof.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/blocks/ideaheadingidview.h"
#include "textview/view/texteditimpl.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/hyperlinkeditwidgetbase.h"
#include "widgets/windows/keytip.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindowmanagersingleton.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::OrbelApp::MainStartup;
using Orbel::OrbelBase::AppEnv;
using Orbel::TView::IdeaEditor;
using Orbel::TView::TextEditImpl;
using Orbel::UIUtil::FileDialog;

namespace {

constexpr int startTimeoutMs = 60000;

TextEditImpl* textViewOf(const DocWindow* window)
{
    if (!window)
        return nullptr;
    for (Orbel::DocWindowMan::DocViewFrame* frame : window->viewFrames()) {
        if (auto* view = qobject_cast<TextEditImpl*>(frame))
            return view;
    }
    return nullptr;
}

} // namespace

class TestTextWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void walk();
    void editorWindows();
    void openersWithTheTextView_data();
    void openersWithTheTextView();

private:
    DocWindow* start(const QStringList& arguments);
    void tearDown();
    void snapshot(const QString& step);
    // The text view's blocks as the user reads them: number and title.
    QStringList texts() const;
    IdeaEditor* blockOf(const QString& title) const;
    QTextEdit* titleOf(const QString& title) const;
    Orbel::Document::DocumentObj* document() const;
    QAction* windowCommand(const QString& name) const;
    QAction* addSubIdeaCommand() const;
    void shortcut(Qt::Key key);
    // A new map whose first idea is "Plan", as the user types it; its view.
    Orbel::MMView::MindmapViewImpl* startWithPlan();
    // Where the idea stands in the map's viewport, once the map is still.
    QPoint onMap(const Orbel::Document::IdeaNode* idea) const;
    QWidget* editWindowOf(const Orbel::Document::IdeaNode* idea) const;
    // The first idea on the map that is wanted.
    Orbel::Document::IdeaNode* ideaWhere(const std::function<bool(const Orbel::Document::IdeaNode*)>& wanted) const;
    // The window takes the keyboard, as a window manager gives it.
    static void activate(QWidget* window);

    MainStartup* m_startup = nullptr;
    QPointer<DocWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_step = 0;
    bool m_wholeScreen = false;
};

void TestTextWalk::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void TestTextWalk::cleanup()
{
    FileDialog::setChooser([](const FileDialog::ChooserRequest&, QString*) { return QString(); });
    tearDown();
    FileDialog::setChooser({});
    m_folder.reset();
}

DocWindow* TestTextWalk::start(const QStringList& arguments)
{
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                           QCoreApplication::applicationName());
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Type"), QStringLiteral("String"));
        settings.setValue(QStringLiteral("4.2/Settings/seenstartuppageforversion/Value"),
                          QCoreApplication::applicationVersion());
    }
    Orbel::OrbelApp::makeFirstServices();
    m_startup = new MainStartup();
    Orbel::OrbelApp::prepareStartupWindow(
        m_startup,
        Orbel::OrbelApp::readCommandLine(QStringList{QStringLiteral("orbel")} + arguments, QDir::currentPath()));
    QTimer::singleShot(0, m_startup, &MainStartup::startup);
    if (!QTest::qWaitFor([] { return AppEnv::hasInstance() && AppEnv::Instance()->appIsReady(); }, startTimeoutMs))
        return nullptr;
    DocWindow* shown = nullptr;
    const bool found = QTest::qWaitFor(
        [&shown] {
            if (!DocWindowManagerSingleton::hasInstance())
                return false;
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
    if (shown) {
        shown->activateWindow();
        if (!QTest::qWaitForWindowActive(shown))
            qWarning("the window did not become active");
    }
    return shown;
}

void TestTextWalk::tearDown()
{
    if (DocWindowManagerSingleton::hasInstance()) {
        for (DocWindow* window : DocWindowManagerSingleton::Instance()->windows()) {
            if (auto* doc = Orbel::Document::DocumentObj::toDocumentObj(window->doc()))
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

void TestTextWalk::snapshot(const QString& step)
{
    ++m_step;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_window)
        return;
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("%1/tst_textwalk-%2-%3.png")
                             .arg(QCoreApplication::applicationDirPath())
                             .arg(m_step, 2, 10, QLatin1Char('0'))
                             .arg(step);
    // The editor windows stand beside the document window: those steps
    // keep the whole screen, with every window's paints done first.
    if (m_wholeScreen) {
        QCoreApplication::sendPostedEvents();
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->isVisible())
                shown->repaint();
        }
    }
    QPixmap picture = m_wholeScreen && m_window->screen() ? m_window->screen()->grabWindow(0) : QPixmap();
    if (picture.isNull())
        picture = m_window->grab();
    if (!picture.save(name))
        qWarning("could not save %s", qPrintable(name));
}

QStringList TestTextWalk::texts() const
{
    QStringList shown;
    TextEditImpl* view = textViewOf(m_window);
    if (!view)
        return shown;
    for (IdeaEditor* editor : view->orderedEditors()) {
        editor->ensureParts();
        const QString number = editor->headingIdView() ? editor->headingIdView()->numberText() : QString();
        const QString title = editor->titleTextEdit() ? editor->titleTextEdit()->toPlainText() : QString();
        shown.append(number.isEmpty() ? title : number + QLatin1Char(' ') + title);
    }
    return shown;
}

IdeaEditor* TestTextWalk::blockOf(const QString& title) const
{
    TextEditImpl* view = textViewOf(m_window);
    for (IdeaEditor* editor : view ? view->orderedEditors() : QList<IdeaEditor*>()) {
        if (editor->idea() && editor->idea()->title() == title) {
            editor->ensureParts();
            return editor;
        }
    }
    return nullptr;
}

QTextEdit* TestTextWalk::titleOf(const QString& title) const
{
    IdeaEditor* block = blockOf(title);
    return block ? block->titleTextEdit() : nullptr;
}

Orbel::Document::DocumentObj* TestTextWalk::document() const
{
    return m_window ? Orbel::Document::DocumentObj::toDocumentObj(m_window->doc()) : nullptr;
}

QAction* TestTextWalk::windowCommand(const QString& name) const
{
    Orbel::OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container && container->docWindowManager() ? container->docWindowManager()->command(name) : nullptr;
}

QAction* TestTextWalk::addSubIdeaCommand() const
{
    Orbel::OrbelBase::Container* container = m_window ? m_window->container() : nullptr;
    return container ? qobject_cast<QAction*>(
               container->uiWidgetRegistry()->widgetByKey(QStringLiteral("addsubideatview")))
                     : nullptr;
}

void TestTextWalk::shortcut(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.data();
    QTest::keyClick(target, key, Qt::ControlModifier);
}

void TestTextWalk::activate(QWidget* window)
{
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qWarning("the window did not become active");
}

Orbel::MMView::MindmapViewImpl* TestTextWalk::startWithPlan()
{
    if (!start({}))
        return nullptr;
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(m_window);
    if (!map || !QTest::qWaitFor([map] { return map->canvas()->focusItem() != nullptr; }))
        return nullptr;
    QWidget* viewport = map->canvasView()->viewport();
    QTest::keyClicks(viewport, QStringLiteral("Plan"));
    QTest::keyClick(viewport, Qt::Key_Return);
    QTest::keyClick(viewport, Qt::Key_Escape);
    if (!QTest::qWaitFor([map] { return map->canvas()->ideaItemCount() == 1; }))
        return nullptr;
    return map;
}

QPoint TestTextWalk::onMap(const Orbel::Document::IdeaNode* idea) const
{
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(m_window);
    Orbel::MMView::CanvasIdeaNode* item = map && idea ? map->canvas()->findCanvasIdea(idea->id()) : nullptr;
    if (!item)
        return QPoint(-1, -1);
    const auto still = [map] {
        if (map->canvas()->isAnimating())
            return false;
        for (const Orbel::MMView::CanvasIdeaNode* each : map->canvas()->ideaItems()) {
            if (each->isMoveAnimationRunning())
                return false;
        }
        return true;
    };
    if (!QTest::qWaitFor(still))
        return QPoint(-1, -1);
    map->canvasView()->ensureVisible(item);
    if (!QTest::qWaitFor(still))
        return QPoint(-1, -1);
    return map->canvasView()->mapFromScene(item->sceneBoundingRect().center());
}

QWidget* TestTextWalk::editWindowOf(const Orbel::Document::IdeaNode* idea) const
{
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(m_window);
    Orbel::MMView::CanvasIdeaNode* item = map && idea ? map->canvas()->findCanvasIdea(idea->id()) : nullptr;
    return item ? item->editWindow() : nullptr;
}

Orbel::Document::IdeaNode*
TestTextWalk::ideaWhere(const std::function<bool(const Orbel::Document::IdeaNode*)>& wanted) const
{
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(m_window);
    for (Orbel::MMView::CanvasIdeaNode* item : map ? map->canvas()->ideaItems() : QList<Orbel::MMView::CanvasIdeaNode*>()) {
        if (item->ideaNode() && wanted(item->ideaNode()))
            return item->ideaNode();
    }
    return nullptr;
}

void TestTextWalk::walk()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    const QString path = m_folder->filePath(QStringLiteral("plan.vlod"));

    // A new map brainstorms: "Plan" is its first idea.
    Orbel::MMView::MindmapViewImpl* map = startWithPlan();
    QVERIFY(map);
    QWidget* mapViewport = map->canvasView()->viewport();
    snapshot(QStringLiteral("plan"));

    // View > Map|Text shows the text view beside the map.
    QAction* split = windowCommand(QStringLiteral("splitviewhormt"));
    QVERIFY(split);
    QTRY_VERIFY(split->isEnabled());
    split->trigger();
    TextEditImpl* text = textViewOf(m_window);
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible() && text->width() > 100);
    QTRY_COMPARE(texts(), QStringList{QStringLiteral("Plan")});
    snapshot(QStringLiteral("mapandtext"));

    // Three sub-ideas added and titled in the text view.
    QAction* addSubIdea = addSubIdeaCommand();
    QVERIFY(addSubIdea);
    for (const char* title : {"Read", "Write", "Review"}) {
        QTest::mouseClick(titleOf(QStringLiteral("Plan"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(blockOf(QStringLiteral("Plan"))->idea()->isSelected());
        QTRY_VERIFY(addSubIdea->isEnabled());
        const int blocks = text->orderedEditors().size();
        addSubIdea->trigger();
        QTRY_COMPARE(text->orderedEditors().size(), blocks + 1);
        QTextEdit* focused = nullptr;
        const auto inNewTitle = [&focused] {
            focused = qobject_cast<QTextEdit*>(QApplication::focusWidget());
            // A new idea's title: empty, or its placeholder selected whole.
            return focused && (focused->toPlainText().isEmpty() || focused->textCursor().hasSelection());
        };
        QTRY_VERIFY(inNewTitle());
        QTest::keyClicks(focused, QString::fromLatin1(title));
    }
    QTest::mouseClick(titleOf(QStringLiteral("Plan"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_COMPARE(texts(), (QStringList{QStringLiteral("Plan"), QStringLiteral("1. Read"), QStringLiteral("2. Write"),
                                       QStringLiteral("3. Review")}));
    QCOMPARE(map->canvas()->ideaItemCount(), 4);
    snapshot(QStringLiteral("subideas"));

    // Clicking "Write" selects it alone on the map; "Draft" typed over it
    // renames it there once the next heading is clicked.
    QTextEdit* write = titleOf(QStringLiteral("Write"));
    QTest::mouseClick(write->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(blockOf(QStringLiteral("Write"))->idea()->isSelected());
    QCOMPARE(document()->documentNode()->selectionCount(), 1);
    write->selectAll();
    QTest::keyClicks(write, QStringLiteral("Draft"));
    QTest::mouseClick(titleOf(QStringLiteral("Review"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(blockOf(QStringLiteral("Draft")));
    snapshot(QStringLiteral("draft"));

    // Renamed on the map, renamed in the text.
    blockOf(QStringLiteral("Review"))->idea()->setTitle(QStringLiteral("Check"));
    QTRY_COMPARE(texts().last(), QStringLiteral("3. Check"));

    // Add Sub-Idea on "Draft": "2.1." with the cursor in its title.
    QTest::mouseClick(titleOf(QStringLiteral("Draft"))->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(addSubIdea->isEnabled());
    addSubIdea->trigger();
    QTRY_COMPARE(map->canvas()->ideaItemCount(), 5);
    QTRY_VERIFY(texts().at(3).startsWith(QLatin1String("2.1. ")));
    QTRY_VERIFY(qobject_cast<QTextEdit*>(QApplication::focusWidget()) == blockOf(texts().at(3).mid(5))->titleTextEdit());
    snapshot(QStringLiteral("subsection"));

    // A body under "Read", undone and redone.
    IdeaEditor* read = blockOf(QStringLiteral("Read"));
    QVERIFY(read->bodyTextEdit());
    read->setFocusAt(0, true);
    QTRY_VERIFY(read->bodyTextEdit()->hasFocus());
    QTest::keyClicks(read->bodyTextEdit(), QStringLiteral("Chapters one to three."));
    QTRY_COMPARE(read->idea()->textDocument()->toPlainText(), QStringLiteral("Chapters one to three."));
    snapshot(QStringLiteral("body"));
    const int index = document()->undoStack()->index();
    document()->undoStack()->undo();
    QTRY_VERIFY(read->bodyTextEdit()->toPlainText() != QStringLiteral("Chapters one to three."));
    while (document()->undoStack()->index() < index)
        document()->undoStack()->redo();
    QTRY_COMPARE(read->bodyTextEdit()->toPlainText(), QStringLiteral("Chapters one to three."));

    // Saved, quit, started again with the file: the same text.
    FileDialog::setChooser([path](const FileDialog::ChooserRequest& request, QString* selectedFilter) {
        for (const QString& filter : request.filters) {
            if (filter.contains(QStringLiteral("*.vlod"))) {
                *selectedFilter = filter;
                break;
            }
        }
        return request.kind == FileDialog::ChooserRequest::Save ? path : QString();
    });
    QTest::keyClick(mapViewport, Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(path));
    QTRY_VERIFY(!document()->isDirty());
    const QStringList saved = texts();
    tearDown();
    QVERIFY(start({path}));
    windowCommand(QStringLiteral("splitviewhormt"))->trigger();
    QTRY_COMPARE(texts(), saved);
    IdeaEditor* reread = blockOf(QStringLiteral("Read"));
    QVERIFY(reread && reread->bodyTextEdit());
    QCOMPARE(reread->bodyTextEdit()->toPlainText(), QStringLiteral("Chapters one to three."));
    snapshot(QStringLiteral("reopened"));

    // View > Text and View > Map show one view each.
    text = textViewOf(m_window);
    map = Orbel::Test::mapViewOf(m_window);
    windowCommand(QStringLiteral("textview"))->trigger();
    QTRY_VERIFY(text->isVisible() && text->width() > 0 && (!map->isVisible() || map->width() == 0));
    snapshot(QStringLiteral("textonly"));
    windowCommand(QStringLiteral("mindmapview"))->trigger();
    QTRY_VERIFY(map->isVisible() && map->width() > 0 && (!text->isVisible() || text->width() == 0));
    snapshot(QStringLiteral("maponly"));
}

void TestTextWalk::editorWindows()
{
    using Orbel::DocUI::HyperlinkIdeaEditSubWindowWidget;
    using Orbel::DocUI::IdeaTextEditSubWindowWidget;
    using Orbel::Document::IdeaNode;

    m_wholeScreen = true;
    // A new map in the Map layout: the text view is hidden.
    Orbel::MMView::MindmapViewImpl* map = startWithPlan();
    QVERIFY(map);
    QWidget* viewport = map->canvasView()->viewport();
    QVERIFY(!m_window->isTextViewShown());
    // The document window above, its editor windows below it.
    m_window->move(0, 0);
    m_window->resize(1280, 600);
    const auto titled = [](const QString& title) {
        return [title](const IdeaNode* idea) { return idea->title() == title; };
    };
    const auto withBody = [](const QString& body) {
        return [body](const IdeaNode* idea) { return idea->plainText() == body; };
    };
    IdeaNode* plan = ideaWhere(titled(QStringLiteral("Plan")));
    QVERIFY(plan);
    Orbel::Test::ViewportMouse mouse([viewport] { return viewport; });

    // A double click on the idea opens its text window; two paragraphs typed
    // there become its body.
    mouse.doubleClick(onMap(plan));
    QPointer<IdeaTextEditSubWindowWidget> window;
    QTRY_VERIFY((window = qobject_cast<IdeaTextEditSubWindowWidget*>(editWindowOf(plan))) && window->isVisible());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(window));
    activate(window);
    // Moved aside, as a user moves it off the map: it comes back there.
    window->move(0, 640);
    QTextEdit* edit = window->mainWidget()->textEdit();
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Roots grow deep."));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("Leaves turn to the sun."));
    QTRY_COMPARE(plan->plainText(), QStringLiteral("Roots grow deep.\nLeaves turn to the sun."));
    snapshot(QStringLiteral("textwindow"));
    window->mainWidget()->closeAction()->trigger();
    // Closing deletes the window: the next double click makes it anew.
    QTRY_VERIFY(!window);

    // The map's Split Idea makes an idea of each paragraph, titled by its
    // body.
    mouse.click(onMap(plan));
    QTRY_VERIFY(plan->isSelected());
    map->splitIdeas();
    QTRY_COMPARE(map->canvas()->ideaItemCount(), 3);
    IdeaNode* roots = nullptr;
    QTRY_VERIFY((roots = ideaWhere(withBody(QStringLiteral("Roots grow deep.")))));
    QVERIFY(!roots->hasSeparateTitle());
    IdeaNode* leaves = ideaWhere(withBody(QStringLiteral("Leaves turn to the sun.")));
    QVERIFY(leaves);
    snapshot(QStringLiteral("split"));

    // A paragraph typed into its window shows in the text view and in the
    // map's title, which comes from the body.
    mouse.doubleClick(onMap(roots));
    QTRY_VERIFY((window = qobject_cast<IdeaTextEditSubWindowWidget*>(editWindowOf(roots))) && window->isVisible());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(window));
    activate(window);
    window->move(0, 640);
    edit = window->mainWidget()->textEdit();
    edit->setFocus();
    edit->moveCursor(QTextCursor::Start);
    QTest::keyClicks(edit, QStringLiteral("Old "));
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("They hold the soil."));
    const QString typed = QStringLiteral("Old Roots grow deep.\nThey hold the soil.");
    QTRY_COMPARE(roots->plainText(), typed);
    Orbel::MMView::CanvasIdeaNode* rootsItem = map->canvas()->findCanvasIdea(roots->id());
    QTRY_VERIFY(rootsItem->titleItem()->toPlainText().startsWith(QLatin1String("Old Roots grow deep")));
    QVERIFY(!rootsItem->titleItem()->toPlainText().contains(QLatin1String("soil")));
    snapshot(QStringLiteral("typedinwindow"));
    windowCommand(QStringLiteral("splitviewhormt"))->trigger();
    TextEditImpl* text = textViewOf(m_window);
    QVERIFY(text);
    QTRY_VERIFY(text->isVisible() && text->width() > 100);
    IdeaEditor* rootsBlock = nullptr;
    QTRY_VERIFY((rootsBlock = text->findEditor(roots->id())) && rootsBlock->ensureParts());
    QTRY_COMPARE(rootsBlock->bodyTextEdit()->toPlainText(), typed);
    text->ensureVisible(roots->id());
    QTRY_VERIFY(!rootsBlock->bodyTextEdit()->viewport()->visibleRegion().isEmpty());
    snapshot(QStringLiteral("textview"));
    windowCommand(QStringLiteral("mindmapview"))->trigger();
    QTRY_VERIFY(!m_window->isTextViewShown());

    // Closed and opened again: the same place, the cursor where it was.
    activate(window);
    edit->moveCursor(QTextCursor::Start);
    edit->moveCursor(QTextCursor::NextWord, QTextCursor::MoveAnchor);
    const int cursor = edit->textCursor().position();
    QVERIFY(cursor > 0);
    const QPoint place = window->pos();
    window->mainWidget()->closeAction()->trigger();
    QTRY_VERIFY(!window);
    mouse.doubleClick(onMap(roots));
    QTRY_VERIFY((window = qobject_cast<IdeaTextEditSubWindowWidget*>(editWindowOf(roots))) && window->isVisible());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(window));
    activate(window);
    QTRY_COMPARE(window->pos(), place);
    edit = window->mainWidget()->textEdit();
    QCOMPARE(edit->textCursor().position(), cursor);
    snapshot(QStringLiteral("reopened"));

    // Alt shows the window's key tips; the bold button's keys make the word
    // at the cursor bold.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTextCursor word = edit->textCursor();
    word.select(QTextCursor::WordUnderCursor);
    edit->setTextCursor(word);
    QAction* bold = window->mainWidget()->boldAction();
    QToolButton* boldButton = nullptr;
    for (QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->defaultAction() == bold && button->isVisible())
            boldButton = button;
    }
    QVERIFY(boldButton);
    const QString beforeTips = roots->plainText();
    QTest::keyPress(edit, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(edit, Qt::Key_Alt);
    QTRY_VERIFY(window->keyTipsActive() && !window->keyTips().isEmpty());
    QString boldKeys;
    for (const QPointer<Orbel::UIUtil::KeyTip>& tip : window->keyTips()) {
        if (tip && tip->target() == boldButton)
            boldKeys = tip->keys();
    }
    QVERIFY(!boldKeys.isEmpty());
    snapshot(QStringLiteral("keytips"));
    for (const QChar key : boldKeys)
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
    QTRY_VERIFY(!window->keyTipsActive());
    QTRY_COMPARE(edit->textCursor().charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(roots->text().contains(QLatin1String("font-weight")));
    // The keys pressed the button; they typed nothing.
    QCOMPARE(roots->plainText(), beforeTips);
    snapshot(QStringLiteral("keytippressed"));

    // A LibreOffice RTF file opened into the window replaces the body with
    // its text, after the question.
    const QString rtf = Orbel::Test::testDataFolder() + QStringLiteral("/richtext/photosynthesis.rtf");
    QFile exported(rtf + QStringLiteral(".txt"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // As LibreOffice wrote it out as text: the same words, the lines aside.
    QString rtfText = QString::fromUtf8(exported.readAll()).simplified();
    if (rtfText.startsWith(QChar(0xFEFF)))
        rtfText.remove(0, 1);
    FileDialog::setChooser([rtf](const FileDialog::ChooserRequest&, QString*) { return rtf; });
    window->mainWidget()->openAction()->trigger();
    QMessageBox* question = nullptr;
    QTRY_VERIFY((question = Orbel::Test::shownMessageBox()));
    snapshot(QStringLiteral("replacequestion"));
    question->button(QMessageBox::Yes)->click();
    QTRY_COMPARE(roots->plainText().replace(QChar::LineSeparator, QLatin1Char(' ')).simplified(), rtfText);
    FileDialog::setChooser({});
    snapshot(QStringLiteral("rtfloaded"));
    window->mainWidget()->closeAction()->trigger();
    QTRY_VERIFY(!window);

    // With the text view shown, a double click puts the cursor in the
    // idea's body there.
    windowCommand(QStringLiteral("splitviewhormt"))->trigger();
    QTRY_VERIFY(m_window->isTextViewShown() && text->isVisible() && text->width() > 100);
    // Back in the document window, as a window manager gives it after a
    // window closes.
    activate(m_window);
    mouse.doubleClick(onMap(leaves));
    IdeaEditor* leavesBlock = nullptr;
    QTRY_VERIFY((leavesBlock = text->findEditor(leaves->id())) && leavesBlock->ensureParts());
    QTRY_COMPARE(QApplication::focusWidget(), leavesBlock->bodyTextEdit());
    QVERIFY(!editWindowOf(leaves) || !editWindowOf(leaves)->isVisible());
    snapshot(QStringLiteral("bodyintextview"));
    windowCommand(QStringLiteral("mindmapview"))->trigger();
    QTRY_VERIFY(!m_window->isTextViewShown());

    // A new hyperlink idea: its window changes the address.
    mouse.click(onMap(plan));
    QTRY_VERIFY(plan->isSelected());
    auto* newHyperlink = qobject_cast<QAction*>(
        m_window->container()->uiWidgetRegistry()->widgetByKey(QStringLiteral("newhyperlinkideamindmapview")));
    QVERIFY(newHyperlink);
    QTRY_VERIFY(newHyperlink->isEnabled());
    newHyperlink->trigger();
    QTRY_COMPARE(map->canvas()->ideaItemCount(), 4);
    IdeaNode* link = ideaWhere(
        [](const IdeaNode* idea) { return idea->ideaType() == Orbel::Document::IdeaNodeTypes::Hyperlink; });
    QVERIFY(link);
    // A title editor the new idea may open is left first.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : viewport, Qt::Key_Escape);
    if (QPointer<QWidget> opened = editWindowOf(link)) {
        opened->close();
        QTRY_VERIFY(!opened);
    }
    mouse.doubleClick(onMap(link));
    QPointer<HyperlinkIdeaEditSubWindowWidget> linkWindow;
    QTRY_VERIFY((linkWindow = qobject_cast<HyperlinkIdeaEditSubWindowWidget*>(editWindowOf(link))) &&
                linkWindow->isVisible());
    QTRY_VERIFY(QTest::qWaitForWindowExposed(linkWindow));
    activate(linkWindow);
    linkWindow->move(0, 640);
    const Ui::HyperlinkEditWidgetBase& form = linkWindow->editor()->form();
    QTest::mouseClick(form.webTypeRB, Qt::LeftButton);
    QTRY_VERIFY(form.addressLE->isVisible());
    form.addressLE->setFocus();
    form.addressLE->selectAll();
    QTest::keyClicks(form.addressLE, QStringLiteral("example.org/roots"));
    QTest::keyClick(form.addressLE, Qt::Key_Return);
    QTRY_COMPARE(link->url().host(), QStringLiteral("example.org"));
    QCOMPARE(link->url().path(), QStringLiteral("/roots"));
    snapshot(QStringLiteral("hyperlink"));
}

// A double click on a text idea while the text view shows puts the cursor
// in the idea's body there, and its open window steps aside; with the text
// view hidden the idea's window opens, or, without separate editor windows,
// the text view is shown first.
void TestTextWalk::openersWithTheTextView_data()
{
    QTest::addColumn<bool>("editorWindows");
    QTest::addColumn<bool>("textViewShown");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<bool>("opensWindow");
    QTest::newRow("text view shown, the window open") << true << true << true << false;
    QTest::newRow("text view hidden") << true << false << false << true;
    QTest::newRow("no editor windows, text view hidden") << false << false << false << false;
}

void TestTextWalk::openersWithTheTextView()
{
    using Orbel::Document::IdeaNode;
    using Orbel::FeatureMan::FeatureManager;
    QFETCH(bool, editorWindows);
    QFETCH(bool, textViewShown);
    QFETCH(bool, windowOpen);
    QFETCH(bool, opensWindow);

    Orbel::MMView::MindmapViewImpl* map = startWithPlan();
    QVERIFY(map);
    QWidget* viewport = map->canvasView()->viewport();
    Orbel::Test::ViewportMouse mouse([viewport] { return viewport; });
    IdeaNode* plan = ideaWhere([](const IdeaNode* idea) { return idea->title() == QLatin1String("Plan"); });
    QVERIFY(plan);
    if (windowOpen) {
        mouse.doubleClick(onMap(plan));
        QTRY_VERIFY(editWindowOf(plan) && editWindowOf(plan)->isVisible());
        activate(m_window);
    }
    if (!editorWindows) {
        QList<int> enabled;
        for (int id = 0; id < Orbel::FeatureMan::Features::BitCount; ++id) {
            if (id != Orbel::FeatureMan::Features::IdeaEditorSubWindows && FeatureManager::isEnabled(id))
                enabled.append(id);
        }
        QList<int> ideaTypes;
        for (int type = 0; type < 64; ++type) {
            if (FeatureManager::isIdeaTypeEnabled(type))
                ideaTypes.append(type);
        }
        FeatureManager::readjust(enabled, ideaTypes);
    }
    if (textViewShown) {
        windowCommand(QStringLiteral("splitviewhormt"))->trigger();
        QTRY_VERIFY(m_window->isTextViewShown());
    }

    mouse.doubleClick(onMap(plan));
    if (opensWindow) {
        QTRY_VERIFY(editWindowOf(plan) && editWindowOf(plan)->isVisible());
        QVERIFY(!m_window->isTextViewShown());
        return;
    }
    QTRY_VERIFY(m_window->isTextViewShown());
    TextEditImpl* text = textViewOf(m_window);
    IdeaEditor* block = nullptr;
    QTRY_VERIFY((block = text->findEditor(plan->id())) && block->ensureParts());
    QTRY_COMPARE(QApplication::focusWidget(), block->bodyTextEdit());
    QVERIFY(!editWindowOf(plan) || !editWindowOf(plan)->isVisible());
    if (!editorWindows) {
        QTest::keyClicks(block->bodyTextEdit(), QStringLiteral("Typed where the cursor went."));
        QTRY_VERIFY(plan->textDocument()->toPlainText().endsWith(QLatin1String("Typed where the cursor went.")));
        snapshot(QStringLiteral("bodywithoutwindows"));
    }
}

ORBEL_TEST_MAIN(TestTextWalk)
#include "tst_textwalk.moc"
