// The Edit manager of a real document window over small test views: which
// view it follows as the focus moves, what each command asks of that view,
// the guards that keep a command from it, the command states it shows and
// the views' answers about the clipboard.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "editing/editman/editmanager.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/docguard.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/editing/helper_testviews.h"
#include "tests/support/mapviewof.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/controls/liststyletoolbuttonmenu.h"
#include "widgets/controls/toolbuttonmenu.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QByteArray>
#include <QByteArrayList>
#include <QClipboard>
#include <QFontDialog>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::EditMan::EditManager;
using Orbel::EditMan::EditManagerUI;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::TestEditView;

namespace {

// Another manager's lock on the window's document.
class ForeignLock
{
public:
    // Takes the lock at once, under a manager name of its own, so the window's Edit manager sees
    // the document held by somebody else. A constructor cannot report a refusal, so a test has to
    // check locked() before it relies on the lock.
    explicit ForeignLock(QObject* container)
        : m_guard(container, QStringLiteral("OtherManager"))
    {
        m_locked = m_guard.lockDoc();
    }
    ~ForeignLock()
    {
        // Only a lock that was really obtained is given back; after a refused attempt there is
        // nothing of this holder's to release.
        if (m_locked)
            m_guard.unlockDoc();
    }
    bool locked() const { return m_locked; }

private:
    Orbel::DocLib::DocGuard m_guard;
    bool m_locked = false;
};

// Every answer "possible", as a rich text editor gives them.
void answerEverything(TestEditView* view)
{
    // Sets the yes/no answers together with one definite size and family. It leaves other fields
    // of the view alone, such as wholeTextAnswer, pasteMimeAnswer, bold and zoom. A test that
    // wants a different answer has to set it after this call, or it is overwritten here.
    view->copyAnswer = view->cutAnswer = view->pasteAnswer = view->deleteAnswer = true;
    view->selectAllAnswer = view->selectionAnswer = view->highlighterAnswer = view->formatTextAnswer = true;
    view->charAlignmentAnswer = view->verticalAlignmentAnswer = view->textAlignmentAnswer = true;
    view->listStyleAnswer = view->notesAnswer = view->nextNoteAnswer = view->previousNoteAnswer = true;
    view->structureAnswer = view->pasteAtPosAnswer = true;
    // familyAndSize() relies on this value: it expects the size box to read "10" after the first
    // update.
    view->pointSize = 10;
    view->family = QStringLiteral("DejaVu Serif");
}

} // namespace

// Each test runs between init(), which supplies an active window with three edit views and a plain
// widget, and cleanup(), which removes them. The usual path is to set a view's answers, call
// makeCurrent() so that the manager tracks the view and reads those answers, act on the manager or
// its controls, and then compare the view's recorded calls or the control states. Answers changed
// after an update do not show until the next one.
class TestEditManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanupTestCase();

    void focusTracking_data();
    void focusTracking();
    void viewSignalsConnectedOnce();
    void destroyedViewLeavesNoTarget();

    void commands_data();
    void commands();
    void guardsLeaveViewUntouched_data();
    void guardsLeaveViewUntouched();
    void familyAndSize_data();
    void familyAndSize();
    void fontDialogGoesToOpeningView();
    void fontActionsMenu();

    void states_data();
    void states();
    void noViewKeepsChecksAndValues();
    void sizeBoxEntries();
    void checksAndButtons();

    void pasteCache();
    void pasteAnswerGoesWithItsView();
    void pasteHere();

    void withoutEditFeature();

private:
    QWidget* widgetNamed(const QString& name) const;
    void focus(QWidget* widget) const;
    QAction* command(const QString& key) const;
    // Tracks the view and refreshes the states from it.
    void makeCurrent(TestEditView* view) const;

    // Replaced in init() whenever a test may not reuse the open window, and released in cleanup()
    // unless the next row can go on with it.
    std::unique_ptr<EditWindowFixture> m_fixture;
    // The test function whose rows the open window serves.
    QByteArray m_windowFunction;
    // These are QPointers because a test may delete a view or the whole window itself. They turn
    // null when that happens, so cleanup() cannot delete an object twice and init() can tell that
    // the window is gone.
    QPointer<Orbel::DocWindowMan::DocWindow> m_window;
    QPointer<EditManager> m_manager;
    QPointer<TestEditView> m_view;
    QPointer<TestEditView> m_other;
    QPointer<TestEditView> m_unregistered;
    QPointer<QWidget> m_plain;
};

namespace {

// Functions whose rows only drive new views through commands and read the
// states back share one window: opening a document window costs more than
// the row itself. Each row still gets views of its own.
bool rowsShareWindow(const char* function)
{
    // A function belongs here only if its rows leave the window usable for the next row. The names
    // are compared by content, so they have to match the slot names exactly; a renamed slot would
    // silently get a new window for each row.
    static const QByteArrayList functions{"focusTracking", "commands", "guardsLeaveViewUntouched", "states"};
    return functions.contains(QByteArray(function));
}

} // namespace

// Prepares the window and the four widgets before each row. The widgets are new every time, even
// when the window is kept, so recorded calls and question counts start afresh.
void TestEditManager::init()
{
    const QByteArray function = QTest::currentTestFunction();
    // The window is kept only when it still exists, the function is on the shared list and the
    // window was opened for that same function. The second row of "commands" reuses the first
    // row's window, but the first row of "states" opens a new one although both names are on the
    // list.
    if (!m_window || !rowsShareWindow(function.constData()) || function != m_windowFunction) {
        // Destroys the old fixture before the next is built. The assignment alone would construct
        // the new one first, so that two would exist for a moment.
        m_fixture.reset();
        m_fixture = std::make_unique<EditWindowFixture>();
        m_window = EditWindowFixture::openWindow();
        m_windowFunction = function;
    }
    // The clipboard belongs to the whole application and not to the window, so text left from
    // elsewhere would otherwise reach the new views' paste answers.
    QApplication::clipboard()->clear();
    QVERIFY(m_window);
    m_manager = EditWindowFixture::editManagerOf(m_window);
    QVERIFY(m_manager);
    QObject* container = m_window->container();
    m_view = new TestEditView(container, m_window);
    // The object names are what the focusTracking rows use: widgetNamed() finds these widgets
    // through them.
    m_view->setObjectName(QStringLiteral("view"));
    m_other = new TestEditView(container, m_window);
    m_other->setObjectName(QStringLiteral("other"));
    // The last argument keeps this view from being registered, which gives the tests a view that
    // can take the focus without the manager following it.
    m_unregistered = new TestEditView(container, m_window, false);
    m_unregistered->setObjectName(QStringLiteral("unregistered"));
    m_plain = new QWidget(m_window);
    m_plain->setFocusPolicy(Qt::StrongFocus);
    m_plain->setObjectName(QStringLiteral("plain"));
    int x = 0;
    // The casts give the list elements one common type, which the braced list needs. The widgets
    // land at x = 0, 30, 60 and 90, each 20 wide, so none covers another.
    for (QWidget* widget : {static_cast<QWidget*>(m_view), static_cast<QWidget*>(m_other),
                            static_cast<QWidget*>(m_unregistered), m_plain.data()}) {
        widget->setGeometry(x, 0, 20, 20);
        x += 30;
    }
    m_window->show();
    m_window->activateWindow();
    // A widget reports hasFocus() only inside the active window. Without this wait the check in
    // focus() could time out.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestEditManager::cleanup()
{
    QApplication::clipboard()->clear();
    // A shared window keeps nothing of the row: its views go, and with them
    // what the manager knew of them.
    delete m_view.data();
    // Deleting null is harmless, so this also holds for tests that have already deleted a view or
    // the window.
    delete m_other.data();
    delete m_unregistered.data();
    delete m_plain.data();
    // The "blocked" rows silence the manager. If such a row fails before it unblocks the signals
    // itself, this does it. The manager may be gone together with its window, hence the test for
    // null.
    if (m_manager)
        m_manager->blockSignals(false);
    // A failed row may have stopped halfway and left a lock or a changed state behind, so its
    // window is dropped even when the function shares one. The next row then starts from a new
    // window.
    if (!rowsShareWindow(QTest::currentTestFunction()) || QTest::currentTestFailed())
        m_fixture.reset();
}

void TestEditManager::cleanupTestCase()
{
    // cleanup() keeps the fixture of a function that shares its window. If such a function was the
    // last one run, for example when only "states" was selected, the fixture is still there and
    // goes here.
    m_fixture.reset();
}

QWidget* TestEditManager::widgetNamed(const QString& name) const
{
    // "map" and "sizes" are not among the widgets named in init(), so they are fetched from where
    // they live. Any other name is searched for below the window, and an unknown one gives null,
    // which focus() reports as a failure.
    if (name == QLatin1String("map"))
        return Orbel::Test::mapViewOf(m_window);
    if (name == QLatin1String("sizes"))
        return m_manager->ui()->fontSizes;
    return m_window->findChild<QWidget*>(name);
}

// Gives the widget the focus and waits until it has it. A failing check returns from this helper
// only, so the calling test runs on, though it is already marked as failed.
void TestEditManager::focus(QWidget* widget) const
{
    QVERIFY(widget);
    // A hidden widget cannot hold the focus, and a child added to a window that is already visible
    // stays hidden until it is shown.
    widget->show();
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(widget->hasFocus());
}

QAction* TestEditManager::command(const QString& key) const
{
    return qobject_cast<QAction*>(m_window->container()->uiWidgetRegistry()->widgetByKey(key + QLatin1String("edit")));
}

void TestEditManager::makeCurrent(TestEditView* view) const
{
    focus(view);
    QCOMPARE(m_manager->trackedViewObject(), view);
    // Gaining the focus only changes which view is tracked. The view is asked for its answers
    // here, so callers can read the command states right after this function returns.
    m_manager->updateButtons();
}

// --- Following the focus ---

void TestEditManager::focusTracking_data()
{
    // The moves are names for widgetNamed(), focused in order. The tracked name is the view
    // expected at the end, and an empty one means that no view is tracked.
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("tracked");

    QTest::newRow("map view") << QStringList{"map"} << "map";
    QTest::newRow("test view") << QStringList{"view"} << "view";
    QTest::newRow("map then test view") << QStringList{"map", "view"} << "view";
    // The size box is ignored: choosing a size keeps the view current.
    QTest::newRow("size box keeps the view") << QStringList{"map", "view", "sizes"} << "view";
    QTest::newRow("plain widget drops the view") << QStringList{"view", "plain"} << "";
    QTest::newRow("never registered") << QStringList{"unregistered"} << "";
    QTest::newRow("registered after unregistered") << QStringList{"unregistered", "other"} << "other";
}

void TestEditManager::focusTracking()
{
    QFETCH(QStringList, moves);
    QFETCH(QString, tracked);

    QWidget* sizes = m_manager->ui()->fontSizes;
    QVERIFY(sizes);
    // The box stands in the window as the ribbon would show it.
    sizes->setParent(m_window);
    // setParent() leaves a widget hidden, so the box becomes visible only when focus() shows it.
    sizes->setGeometry(200, 0, 60, 20);
    // Enabled while the test view is current.
    answerEverything(m_view);
    for (const QString& move : std::as_const(moves)) {
        // The map view's canvas is what takes the focus inside it.
        QWidget* target = widgetNamed(move);
        if (auto* map = qobject_cast<Orbel::MMView::MindmapViewImpl*>(target))
            target = map->canvasView();
        // The box can take the focus only while it is enabled. In the row "map", "view", "sizes"
        // it is the update after "view" that enables it, since that view answers with a size;
        // without the update the third move would time out.
        focus(target);
        // The refresh a view's next change signal brings.
        m_manager->updateButtons();
    }
    // For "map" this is the map view itself, although the focus went to its canvas: the manager
    // has to report the view and not the inner widget.
    QObject* expected = tracked.isEmpty() ? nullptr : widgetNamed(tracked);
    QCOMPARE(m_manager->trackedViewObject(), expected);
    QCOMPARE(m_manager->currentEditView() != nullptr, expected != nullptr);
}

void TestEditManager::viewSignalsConnectedOnce()
{
    // Focusing the view, then the plain widget, then the view again runs through tracking,
    // dropping and tracking anew, which is where a second set of connections could creep in.
    focus(m_view);
    focus(m_plain);
    focus(m_view);
    // The second focus connects nothing more: one signal, one update.
    focus(m_view);
    // The count rises by one for every update that reads the view. With doubled connections a
    // single selectionChanged() would raise it by two and the next comparison would fail.
    const int before = m_view->copyQuestions;
    emit m_view->selectionChanged();
    QCOMPARE(m_view->copyQuestions, before + 1);
    emit m_view->textChanged();
    QCOMPARE(m_view->copyQuestions, before + 2);
    // A view that lost the focus no longer drives the states.
    focus(m_plain);
    emit m_view->stateChanged();
    QCOMPARE(m_view->copyQuestions, before + 2);
}

void TestEditManager::destroyedViewLeavesNoTarget()
{
    answerEverything(m_view);
    makeCurrent(m_view);
    QVERIFY(command(QStringLiteral("copy"))->isEnabled());
    delete m_view.data();
    // No updateButtons() is called after the delete. The manager has to forget the view and turn
    // its commands off by itself as the view is destroyed.
    QCOMPARE(m_manager->trackedViewObject(), nullptr);
    QVERIFY(!command(QStringLiteral("copy"))->isEnabled());
    QVERIFY(!command(QStringLiteral("fontbold"))->isEnabled());
    // A command with no view does nothing, and nothing crashes.
    command(QStringLiteral("delete"))->trigger();
    // A disabled QAction ignores trigger(), so the slots are called directly as well to reach the
    // manager's own handling of a missing view.
    m_manager->editPaste();
    m_manager->setTextSize(QStringLiteral("12"));
}

// --- Commands ---

void TestEditManager::commands_data()
{
    // The key is the registry key without its "edit" suffix. The call is the text the view
    // records: the method's name, followed by its arguments in parentheses if it has any.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("call");

    QTest::newRow("cut") << "cut" << "editCut";
    QTest::newRow("copy") << "copy" << "editCopy";
    QTest::newRow("paste") << "paste" << "editPaste(clipboard text)";
    QTest::newRow("delete") << "delete" << "editDelete";
    QTest::newRow("select all") << "selectall" << "editSelectAll";
    QTest::newRow("unselect all") << "unselectall" << "editUnselectAll";
    QTest::newRow("save image") << "saveimage" << "editSaveImage";
    QTest::newRow("open image") << "importimage" << "editOpenImage";
    QTest::newRow("zoom in") << "imagezoomin" << "editZoomImageIn";
    QTest::newRow("zoom out") << "imagezoomout" << "editZoomImageOut";
    QTest::newRow("zoom to fit") << "imagezoomtofit" << "editZoomImageToFit";
    // Gives eight rows, from 25 to 200 percent. For 25 the key is "imagezoom25" and the expected
    // call "setImageZoom(25%)"; the last percent sign is plain text, since no digit follows it.
    for (int percent = 25; percent <= 200; percent += 25)
        QTest::addRow("zoom %d", percent) << QStringLiteral("imagezoom%1").arg(percent)
                                          << QStringLiteral("setImageZoom(%1%)").arg(percent);
    QTest::newRow("bold") << "fontbold" << "setTextBold(1)";
    QTest::newRow("italic") << "fontitalic" << "setTextItalic(1)";
    QTest::newRow("underline") << "fontunderline" << "setTextUnderline(1)";
    QTest::newRow("font +") << "fontincrease" << "increaseFontSize";
    QTest::newRow("font -") << "fontdecrease" << "decreaseFontSize";
    // The numbers in the alignment rows are the values of Qt's alignment flags: left 1, right 2,
    // centre 4, justify 8, top 32, bottom 64 and vertical centre 128. Horizontal and vertical
    // commands go through the same view method.
    QTest::newRow("left") << "alignleft" << "setTextAlignment(1)";
    QTest::newRow("centre") << "aligncenter" << "setTextAlignment(4)";
    QTest::newRow("right") << "alignright" << "setTextAlignment(2)";
    QTest::newRow("justify") << "alignjustify" << "setTextAlignment(8)";
    QTest::newRow("top") << "aligntop" << "setTextAlignment(32)";
    QTest::newRow("vertical centre") << "alignvcenter" << "setTextAlignment(128)";
    QTest::newRow("bottom") << "alignbottom" << "setTextAlignment(64)";
    QTest::newRow("superscript") << "superscript" << "setCharVerticalAlignment(1)";
    QTest::newRow("subscript") << "subscript" << "setCharVerticalAlignment(2)";
    QTest::newRow("add note") << "addnote" << "editAddNote";
    QTest::newRow("previous note") << "previousnote" << "editPreviousNote";
    QTest::newRow("next note") << "nextnote" << "editNextNote";
    QTest::newRow("paragraph structure") << "paragraphstructure" << "setShowParagraphStructure(1)";
    // The buttons that are not commands.
    QTest::newRow("highlighter pen") << "highlighterpen" << "setTextBackgroundColor(#ffff00)";
    // The keys of these three rows are matched by name in commands(), which drives the pen and the
    // list menu directly. A key changed here has to change there too.
    QTest::newRow("highlighter reset") << "highlighterreset" << "resetTextBackgroundColor";
    // -4 is the value of QTextListFormat::ListDecimal, the style behind the menu's decimal action.
    QTest::newRow("list style") << "liststyle" << "setListStyle(-4)";
}

void TestEditManager::commands()
{
    QFETCH(QString, key);
    QFETCH(QString, call);

    // The text has to be there before makeCurrent(), because that update asks the view about the
    // clipboard and so decides whether paste is enabled.
    QApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    answerEverything(m_view);
    makeCurrent(m_view);
    // Starts the record at the command itself, so that nothing noted while the view became current
    // can mix with it.
    m_view->calls.clear();
    const EditManagerUI* ui = m_manager->ui();
    if (key == QLatin1String("highlighterpen")) {
        emit ui->highlighterPen->applyHighlighterPen(QColor(Qt::yellow));
    } else if (key == QLatin1String("highlighterreset")) {
        emit ui->highlighterPen->resetHighlighterPen();
    } else if (key == QLatin1String("liststyle")) {
        ui->listStyleMenu->decimalAction()->trigger();
    } else {
        QAction* action = command(key);
        QVERIFY2(action, qPrintable(key));
        QVERIFY2(action->isEnabled(), qPrintable(key));
        action->trigger();
    }
    // Comparing the whole list also catches a command that reaches the view twice or makes a
    // second call along with the expected one.
    QCOMPARE(m_view->calls, QStringList{call});
}

void TestEditManager::guardsLeaveViewUntouched_data()
{
    QTest::addColumn<QString>("guard");
    QTest::addColumn<QString>("slot");

    // Another holder's lock: what changes the document refuses.
    for (const char* slot : {"editCut", "editDelete", "editPaste", "editPasteAtPos", "setTextColor",
                             "setTextBackgroundColor", "resetTextBackgroundColor", "setShowParagraphStructure"})
        QTest::addRow("lock, %s", slot) << "lock" << slot;
    // The manager's blocked signals.
    for (const char* slot : {"textBold", "increaseFontSize", "editAlignLeft", "editAlignTop", "editAlignSuperScript",
                             "editListStyle", "editAddNote", "editNextNote"})
        QTest::addRow("blocked, %s", slot) << "blocked" << slot;
    // No view at all.
    for (const char* slot : {"editCopy", "textBold", "setTextSize", "setShowParagraphStructure"})
        QTest::addRow("no view, %s", slot) << "none" << slot;
}

void TestEditManager::guardsLeaveViewUntouched()
{
    QFETCH(QString, guard);
    QFETCH(QString, slot);

    QApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    answerEverything(m_view);
    // The slot is later asked to show the structure. Starting from false makes that a real change,
    // so an empty record cannot come from there being nothing to do.
    m_view->structureShown = false;
    makeCurrent(m_view);
    // Declared at function level so that the lock lasts through the slot call and is released on
    // every way out, a failed check included.
    std::unique_ptr<ForeignLock> lock;
    if (guard == QLatin1String("lock")) {
        // Taken after the view became current, and the slots are called without their actions. A
        // disabled action therefore cannot hide a missing check in the slot.
        lock = std::make_unique<ForeignLock>(m_window->container());
        QVERIFY(lock->locked());
    } else if (guard == QLatin1String("blocked")) {
        // Blocking stops the signals an object emits, not calls to its slots, so the slots below
        // are still entered.
        m_manager->blockSignals(true);
    } else {
        focus(m_plain);
    }
    m_view->calls.clear();
    const QByteArray name = slot.toLatin1();
    // Slots that take an argument are called by hand. The rest are invoked by name without
    // arguments, and a misspelt name makes invokeMethod() return false, so the row fails instead
    // of passing with an empty record.
    if (slot == QLatin1String("setTextColor"))
        m_manager->setTextColor(Qt::red);
    else if (slot == QLatin1String("setTextBackgroundColor"))
        m_manager->setTextBackgroundColor(Qt::yellow);
    else if (slot == QLatin1String("setShowParagraphStructure"))
        m_manager->setShowParagraphStructure(true);
    else if (slot == QLatin1String("setTextSize"))
        m_manager->setTextSize(QStringLiteral("20"));
    else if (slot == QLatin1String("editListStyle"))
        m_manager->editListStyle(QTextListFormat::ListDecimal);
    else
        QVERIFY2(QMetaObject::invokeMethod(m_manager, name.constData()), name.constData());
    m_manager->blockSignals(false);
    QCOMPARE(m_view->calls, QStringList());
}

void TestEditManager::familyAndSize_data()
{
    // sizeAtChoice is the size the view reports when the choice is made, which may differ from the
    // 10 it gave at the update. The choice is written as kind, colon, value, and an empty list of
    // calls means that the choice must not reach the view.
    QTest::addColumn<bool>("wholeText");
    QTest::addColumn<int>("sizeAtChoice");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("family") << false << 10 << "family:DejaVu Sans" << QStringList{"setTextFontFamily(DejaVu Sans)"};
    QTest::newRow("family, whole text") << true << 10 << "family:DejaVu Sans"
                                        << QStringList{"setSubtreeTextFontFamily(DejaVu Sans)"};
    QTest::newRow("size") << false << 10 << "size:14" << QStringList{"setTextPointSize(14)"};
    QTest::newRow("size, whole text") << true << 10 << "size:14" << QStringList{"setSubtreeTextPointSize(14)"};
    // The box shows 10 while the view already reports 14. Choosing 14 then sends nothing, which
    // shows that the comparison is with the view's present size and not with the box.
    QTest::newRow("size equal to the view's") << false << 14 << "size:14" << QStringList();
    // The rows from here on mark the accepted range: 0 and 1000 are refused, while 999 still goes
    // through.
    QTest::newRow("size 0") << false << 10 << "size:0" << QStringList();
    QTest::newRow("size 1000") << false << 10 << "size:1000" << QStringList();
    QTest::newRow("size 999") << false << 10 << "size:999" << QStringList{"setTextPointSize(999)"};
    QTest::newRow("size not a number") << false << 10 << "size:big" << QStringList();
}

void TestEditManager::familyAndSize()
{
    QFETCH(bool, wholeText);
    QFETCH(int, sizeAtChoice);
    QFETCH(QString, choice);
    QFETCH(QStringList, calls);

    answerEverything(m_view);
    m_view->wholeTextAnswer = wholeText;
    makeCurrent(m_view);
    // The update itself sends nothing to the view.
    QCOMPARE(m_view->calls, QStringList());
    QCOMPARE(m_manager->ui()->fontSizes->currentText(), QStringLiteral("10"));
    // Changed only after the update, without a new one. Had the view reported 14 earlier, the box
    // would already read 14 and setting that text again would be no change at all.
    m_view->pointSize = sizeAtChoice;
    // Takes everything after the first colon, so "family:DejaVu Sans" gives "DejaVu Sans".
    const QString value = choice.section(QLatin1Char(':'), 1);
    if (choice.startsWith(QLatin1String("family")))
        m_manager->ui()->fontSelection->setCurrentFont(QFont(value));
    else
        m_manager->ui()->fontSizes->setEditText(value);
    QCOMPARE(m_view->calls, calls);
    // The row in which the view itself reports 14 is left out: there the choice equals the view's
    // size, so it does not count as refused.
    if (calls.isEmpty() && choice.startsWith(QLatin1String("size")) && sizeAtChoice == 10) {
        // A refused size is not left in the box.
        QCOMPARE(m_manager->ui()->fontSizes->currentText(), QStringLiteral("10"));
    }
}

void TestEditManager::fontDialogGoesToOpeningView()
{
    answerEverything(m_view);
    answerEverything(m_other);
    m_view->font = {QFont(QStringLiteral("DejaVu Serif")), false};
    makeCurrent(m_view);
    command(QStringLiteral("textfont"))->trigger();
    QFontDialog* dialog = nullptr;
    // The dialog need not exist as soon as trigger() returns, so the search is repeated until it
    // turns up. The extra parentheses mark the assignment inside the check as intended.
    QTRY_VERIFY((dialog = m_window->findChild<QFontDialog*>()));
    // Preset with the view's font even though it is marked mixed.
    QCOMPARE(dialog->currentFont().family(), QStringLiteral("DejaVu Serif"));
    // The focus moves meanwhile (the dialog blocks the window's own focus).
    m_manager->onObjectFocusActivated(m_other);
    QCOMPARE(m_manager->trackedViewObject(), m_other);
    dialog->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
    dialog->accept();
    // The choice belongs to the view that opened the dialog, not to the one tracked when it is
    // accepted. Otherwise text in a view the user merely moved to would change its font.
    QCOMPARE(m_view->calls, QStringList{"setTextFont(DejaVu Sans)"});
    QCOMPARE(m_other->calls, QStringList());
}

void TestEditManager::fontActionsMenu()
{
    answerEverything(m_view);
    makeCurrent(m_view);
    QFont bold(QStringLiteral("DejaVu Sans"));
    bold.setBold(true);
    QMenu menu;
    // The font handed in decides the check marks: only bold is set in it, so the first entry is
    // checked and the second is not.
    m_view->addFontActionsToMenu(&menu, 16, bold);
    QStringList texts;
    for (QAction* entry : menu.actions())
        texts << entry->text();
    QCOMPARE(texts, (QStringList{"&Bold", "&Italic", "&Underline", "Font +", "Font -", "&Text Color...",
                                 "&Apply Highlighter Pen...", "&Font..."}));
    QVERIFY(menu.actions().at(0)->isChecked());
    QVERIFY(!menu.actions().at(1)->isChecked());
    // The entry does what the command does.
    menu.actions().at(0)->trigger();
    // The entry was shown checked, yet the expected call turns bold on and not off. The entry's
    // own check mark is therefore not what is sent to the view.
    QCOMPARE(m_view->calls, QStringList{"setTextBold(1)"});

    // Disabled commands give no entry.
    m_view->formatTextAnswer = false;
    m_view->highlighterAnswer = false;
    // The menu follows the state of the commands, so the changed answers count only after this
    // update.
    m_manager->updateButtons();
    QMenu second;
    m_view->addFontActionsToMenu(&second, 16, bold);
    QCOMPARE(second.actions().size(), 0);
}

// --- States ---

void TestEditManager::states_data()
{
    // The setup word selects a branch in states(). A row names only the commands it is about; a
    // key in neither list is not checked.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");

    // The note commands are missing on purpose. With no view they keep their last state, and since
    // states() first turns everything on, "addnote" would still be enabled in the "no view" row.
    const QStringList all{"copy", "cut", "paste", "delete", "selectall", "unselectall", "fontbold", "fontitalic",
                          "fontunderline", "textfont", "fontincrease", "fontdecrease", "textcolor", "superscript",
                          "subscript", "alignleft", "alignright", "aligncenter", "alignjustify", "aligntop",
                          "alignvcenter", "alignbottom", "paragraphstructure"};
    QTest::newRow("no view") << "none" << QStringList() << all;
    QTest::newRow("base answers") << "base" << QStringList() << all;
    QTest::newRow("everything") << "everything" << all << QStringList();
    // An image view offers copy, cut and delete without any selection, and paste even though it
    // refuses the clipboard's contents. The next two rows show that a text view loses these
    // commands under the same answers.
    QTest::newRow("image view without selection")
        << "image" << QStringList{"copy", "cut", "delete", "paste"} << QStringList{"unselectall", "fontbold"};
    QTest::newRow("empty text selection") << "empty selection" << QStringList{"selectall", "fontbold"}
                                          << QStringList{"copy", "cut", "delete", "unselectall"};
    QTest::newRow("paste answer false") << "refuses clipboard" << QStringList{"copy"} << QStringList{"paste"};
    // A lock held elsewhere also turns off commands that only read, such as copy and select all.
    // Of the commands named here, just the moves between notes remain.
    QTest::newRow("foreign lock")
        << "lock" << QStringList{"nextnote", "previousnote"}
        << QStringList{"copy", "cut", "paste", "delete", "selectall", "unselectall", "fontbold", "textfont",
                       "superscript", "alignleft", "aligntop", "addnote", "textcolor", "paragraphstructure"};
    QTest::newRow("own lock") << "own lock" << all << QStringList();
    QTest::newRow("vertical alignment only")
        << "vertical only" << QStringList{"aligntop", "alignbottom"} << QStringList{"superscript", "subscript"};
}

void TestEditManager::states()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);

    QApplication::clipboard()->setText(QStringLiteral("clipboard text"));
    const EditManagerUI* ui = m_manager->ui();
    // Everything on first, so that each row shows what it turns off.
    answerEverything(m_other);
    makeCurrent(m_other);

    std::unique_ptr<ForeignLock> lock;
    if (setup == QLatin1String("none")) {
        focus(m_plain);
        m_manager->updateButtons();
    } else if (setup != QLatin1String("base")) {
        // The "base" setup gets neither this nor a branch below, so the view keeps the answers it
        // was created with.
        answerEverything(m_view);
    }
    if (setup == QLatin1String("image")) {
        m_view->imageViewAnswer = true;
        m_view->selectionAnswer = false;
        m_view->pasteMimeAnswer = false;
        m_view->formatTextAnswer = false;
    } else if (setup == QLatin1String("empty selection")) {
        m_view->selectionAnswer = false;
    } else if (setup == QLatin1String("refuses clipboard")) {
        m_view->pasteMimeAnswer = false;
    } else if (setup == QLatin1String("lock")) {
        lock = std::make_unique<ForeignLock>(m_window->container());
        QVERIFY(lock->locked());
    } else if (setup == QLatin1String("own lock")) {
        // Like the other settings above, this has to precede makeCurrent(), because its update is
        // what turns locks and answers into command states.
        QVERIFY(m_manager->lockDoc());
    } else if (setup == QLatin1String("vertical only")) {
        m_view->charAlignmentAnswer = false;
        m_view->textAlignmentAnswer = false;
    }
    if (setup != QLatin1String("none"))
        makeCurrent(m_view);

    // The pointer is tested first, so a command missing from the registry fails with its key as
    // the message instead of crashing.
    for (const QString& key : std::as_const(enabled))
        QVERIFY2(command(key) && command(key)->isEnabled(), qPrintable(key));
    for (const QString& key : std::as_const(disabled))
        QVERIFY2(command(key) && !command(key)->isEnabled(), qPrintable(key));
    const bool everything = setup == QLatin1String("everything") || setup == QLatin1String("own lock");
    if (everything || setup == QLatin1String("none") || setup == QLatin1String("base")) {
        QCOMPARE(ui->fontSelection->isEnabled(), everything);
        QCOMPARE(ui->fontSizes->isEnabled(), everything);
        QCOMPARE(ui->highlighterPen->isEnabled(), everything);
        QCOMPARE(ui->listStyleMenu->isEnabled(), everything);
        QCOMPARE(ui->horizontalAlignMenu->isEnabled(), everything);
        QCOMPARE(ui->verticalAlignMenu->isEnabled(), everything);
    }
    if (setup == QLatin1String("lock")) {
        // The highlighter pen changes the document too.
        QVERIFY(!ui->highlighterPen->isEnabled());
    }
    if (setup == QLatin1String("vertical only")) {
        QVERIFY(ui->superSubscriptMenu->isEnabled());
        QVERIFY(!ui->horizontalAlignMenu->isEnabled());
    }
    // The window is shared by the rows, so a lock kept here would spoil the next one. If a check
    // fails earlier this line is not reached, but then cleanup() discards the window.
    if (setup == QLatin1String("own lock"))
        QVERIFY(m_manager->unlockDoc());
}

void TestEditManager::noViewKeepsChecksAndValues()
{
    answerEverything(m_view);
    m_view->bold = 1;
    m_view->pointSize = 13;
    // Shown as "99%": 0.999 is 99.9 percent, and the fraction is cut off, not rounded up to 100.
    m_view->zoom = 0.999;
    m_view->notesAnswer = true;
    makeCurrent(m_view);
    const EditManagerUI* ui = m_manager->ui();
    QVERIFY(ui->fontBold->isChecked());
    QCOMPARE(ui->imageZoomFactor->text(), QStringLiteral("99%"));
    focus(m_plain);
    m_manager->updateButtons();
    QVERIFY(!ui->fontBold->isEnabled());
    // With no view the values, the zoom and the notes stay.
    QCOMPARE(ui->fontSizes->currentText(), QStringLiteral("13"));
    QCOMPARE(ui->imageZoomFactor->text(), QStringLiteral("99%"));
    QVERIFY(ui->addNote->isEnabled());
}

void TestEditManager::sizeBoxEntries()
{
    answerEverything(m_view);
    QComboBox* sizes = m_manager->ui()->fontSizes;
    // The standard length is read from the box itself, so the test does not depend on which sizes
    // the list contains.
    const int standard = sizes->count();
    m_view->pointSize = 13;
    makeCurrent(m_view);
    // 13 is not a standard size, so it is added behind the others, at index "standard", and
    // becomes the current entry.
    QCOMPARE(sizes->count(), standard + 1);
    QCOMPARE(sizes->itemText(standard), QStringLiteral("13"));
    QCOMPARE(sizes->currentIndex(), standard);
    m_view->pointSize = -1;
    m_manager->updateButtons();
    // A size of -1 is shown as an empty text, for which the box gets an entry of its own. Together
    // with 13 that makes two more than the standard ones.
    QCOMPARE(sizes->count(), standard + 2);
    QCOMPARE(sizes->currentText(), QString());
    m_view->pointSize = 12;
    m_manager->updateButtons();
    // The empty entry goes again; 13 stays after the standard sizes.
    QCOMPARE(sizes->count(), standard + 1);
    QCOMPARE(sizes->itemText(standard), QStringLiteral("13"));
    QCOMPARE(sizes->currentText(), QStringLiteral("12"));
    // The updates changed the box several times. None of this may come back to the view as a
    // chosen size, or merely showing a state would alter the document.
    QCOMPARE(m_view->calls, QStringList());

    // The family box likewise.
    QFontComboBox* fonts = m_manager->ui()->fontSelection;
    m_view->family = QStringLiteral("No Such Family, Other");
    m_manager->updateButtons();
    // Only the first name of a comma-separated family list is shown, even if no such font is
    // installed.
    QCOMPARE(fonts->currentText(), QStringLiteral("No Such Family"));
    m_view->family.clear();
    m_manager->updateButtons();
    QCOMPARE(fonts->currentText(), QString());
    QCOMPARE(m_view->calls, QStringList());
}

void TestEditManager::checksAndButtons()
{
    answerEverything(m_view);
    const EditManagerUI* ui = m_manager->ui();
    // 2 stands for a mixed selection, 1 for a plain yes, as the checks below show.
    m_view->bold = 2;
    m_view->italic = 1;
    m_view->charAlignment = 2;
    // One value carries both directions. The horizontal menu has to pick the centre action from it
    // and the vertical menu the bottom one.
    m_view->alignment = Qt::AlignHCenter | Qt::AlignBottom;
    m_view->list = QTextListFormat::ListDecimal;
    m_view->color = {QColor(Qt::red), true};
    m_view->structureShown = true;
    makeCurrent(m_view);
    // Mixed bold stays unchecked.
    QVERIFY(!ui->fontBold->isChecked());
    QVERIFY(ui->fontItalic->isChecked());
    QVERIFY(ui->subscript->isChecked());
    QVERIFY(!ui->superscript->isChecked());
    QCOMPARE(ui->superSubscriptMenu->defaultAction(), ui->subscript.data());
    QVERIFY(ui->alignCenter->isChecked());
    QVERIFY(!ui->alignLeft->isChecked());
    QCOMPARE(ui->horizontalAlignMenu->defaultAction(), ui->alignCenter.data());
    QCOMPARE(ui->verticalAlignMenu->defaultAction(), ui->alignBottom.data());
    QVERIFY(ui->listStyleMenu->decimalAction()->isChecked());
    QCOMPARE(ui->textColor->textColor(), QColor(Qt::red));
    QVERIFY(ui->paragraphStructure->isChecked());

    // An invalid colour leaves the shown one.
    m_view->color = {QColor(Qt::blue), false};
    // With no flag set, the two menus fall back to left and top.
    m_view->alignment = 0;
    m_manager->updateButtons();
    QCOMPARE(ui->textColor->textColor(), QColor(Qt::red));
    QCOMPARE(ui->horizontalAlignMenu->defaultAction(), ui->alignLeft.data());
    QCOMPARE(ui->verticalAlignMenu->defaultAction(), ui->alignTop.data());
}

// --- The clipboard ---

void TestEditManager::pasteCache()
{
    answerEverything(m_view);
    answerEverything(m_other);
    QApplication::clipboard()->setText(QStringLiteral("one"));
    makeCurrent(m_view);
    // The first update asks the view once. The next finds the answer stored and leaves the count
    // at 1.
    QCOMPARE(m_view->pasteQuestions, 1);
    m_manager->updateButtons();
    QCOMPARE(m_view->pasteQuestions, 1);

    // Another view is asked when it is current at an update.
    focus(m_other);
    // The focus alone asks nothing; the question comes with the update that announce() brings.
    QCOMPARE(m_other->pasteQuestions, 0);
    m_other->announce();
    QCOMPARE(m_other->pasteQuestions, 1);
    focus(m_view);
    m_view->announce();
    // The first view's answer survived the update of the other one, so answers are kept for each
    // view and not just for the latest.
    QCOMPARE(m_view->pasteQuestions, 1);

    // New contents: the current view is asked again at once, the other when
    // it next is current.
    QApplication::clipboard()->setText(QStringLiteral("two"));
    // The notice of new contents can arrive later through the event loop, hence the waiting
    // comparison.
    QTRY_COMPARE(m_view->pasteQuestions, 2);
    QCOMPARE(m_other->pasteQuestions, 1);
    // This change comes after the view was asked about "two" and answered yes, so the stored
    // answer and the field now disagree. The end of the test depends on that.
    m_view->pasteMimeAnswer = false;
    makeCurrent(m_other);
    QCOMPARE(m_other->pasteQuestions, 2);
    QVERIFY(command(QStringLiteral("paste"))->isEnabled());
    // The view's earlier answer holds until the contents change.
    makeCurrent(m_view);
    QVERIFY(command(QStringLiteral("paste"))->isEnabled());
}

void TestEditManager::pasteAnswerGoesWithItsView()
{
    answerEverything(m_view);
    QApplication::clipboard()->setText(QStringLiteral("one"));
    makeCurrent(m_view);
    // Kept only as a key for the lookup. After the delete it is compared but not dereferenced.
    const QObject* address = m_view.data();
    QVERIFY(m_manager->hasPasteAnswer(address));
    delete m_view.data();
    // A new view made at the same address starts unasked.
    QVERIFY(!m_manager->hasPasteAnswer(address));

    answerEverything(m_other);
    makeCurrent(m_other);
    QVERIFY(m_manager->hasPasteAnswer(m_other));
    // Here the view itself stays alive, so the answer can vanish only through this call and not
    // through the view's destruction.
    m_manager->onViewRemoved(m_other);
    QVERIFY(!m_manager->hasPasteAnswer(m_other));
}

void TestEditManager::pasteHere()
{
    answerEverything(m_view);
    QApplication::clipboard()->setText(QStringLiteral("here"));
    makeCurrent(m_view);
    QMenu menu;
    // The view and the clipboard are the same for both calls. The flag alone decides: true adds no
    // entry, false adds one.
    m_view->addPasteHereToMenu(&menu, true);
    QCOMPARE(menu.actions().size(), 0);
    m_view->addPasteHereToMenu(&menu, false);
    QCOMPARE(menu.actions().size(), 1);
    QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Paste &Here"));
    menu.actions().at(0)->trigger();
    QCOMPARE(m_view->calls, QStringList{"editPasteAtPos(here)"});

    // Not offered before an update asked the view about new contents.
    QApplication::clipboard()->setText(QStringLiteral("there"));
    focus(m_other);
    // The view would agree to the paste, so the missing entry can only come from the manager not
    // having asked it about the new text yet.
    m_other->pasteAtPosAnswer = true;
    QMenu other;
    m_other->addPasteHereToMenu(&other, false);
    QCOMPARE(other.actions().size(), 0);
    // Nor by a view whose window is gone.
    QObject* container = m_window->container();
    // Built on the stack without a parent, so deleting the window does not delete it too. It needs
    // the container, which is why it is made while the window still exists.
    TestEditView orphan(container, nullptr, false);
    orphan.pasteAtPosAnswer = true;
    delete m_window.data();
    QMenu gone;
    orphan.addPasteHereToMenu(&gone, false);
    orphan.addFontActionsToMenu(&gone, 16, QFont());
    QCOMPARE(gone.actions().size(), 0);
}

void TestEditManager::withoutEditFeature()
{
    // readjust() is given whole lists, so the features now enabled are collected first and only
    // EditDocument is left out. The idea types are read back likewise and passed on unchanged.
    QList<int> enabled;
    for (int id = 0; id < Orbel::FeatureMan::Features::BitCount; ++id) {
        if (id != Orbel::FeatureMan::Features::EditDocument && Orbel::FeatureMan::FeatureManager::isEnabled(id))
            enabled.append(id);
    }
    QList<int> ideaTypes;
    for (int type = 0; type < 64; ++type) {
        if (Orbel::FeatureMan::FeatureManager::isIdeaTypeEnabled(type))
            ideaTypes.append(type);
    }
    Orbel::FeatureMan::FeatureManager::readjust(enabled, ideaTypes);
    // Opened after the features were changed. The window from init() was built with the feature
    // on, so it could not show the difference.
    Orbel::DocWindowMan::DocWindow* window = EditWindowFixture::openWindow();
    EditManager* manager = EditWindowFixture::editManagerOf(window);
    QVERIFY(manager);
    QVERIFY(!manager->ui()->cut);
    QVERIFY(!manager->ui()->fontSizes);
    // The same form of key that command() builds. command() itself looks in m_window and would
    // find the other window's action.
    QVERIFY(!window->container()->uiWidgetRegistry()->widgetByKey(QStringLiteral("cutedit")));
    // The manager still follows its views.
    auto* view = new TestEditView(window->container(), window);
    // With every answer positive, the empty font menu at the end must come from the missing
    // commands and not from the view.
    answerEverything(view);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    focus(view);
    QCOMPARE(manager->trackedViewObject(), view);
    // Must also work while the manager's controls, such as the size box, are null.
    manager->updateButtons();
    QMenu menu;
    view->addFontActionsToMenu(&menu, 16, QFont());
    QCOMPARE(menu.actions().size(), 0);
}

QTEST_MAIN(TestEditManager)
#include "tst_editmanager.moc"
