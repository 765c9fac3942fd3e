// The search bar and the window's Find command: the search mode each
// button sends, the recent texts shared by every bar, Clear, the bars
// that search by themselves, the Ctrl+F key inside and outside the bar,
// and the find manager's reports and states over a searchable test view.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/findlib/findertoolbar.h"
#include "editing/findlib/findstringssingleton.h"
#include "editing/findman/findmanager.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/editing/helper_testviews.h"
#include "tests/support/mapviewof.h"
#include "widgets/controls/toolbuttonmenu.h"
#include "windows/dock/dockwidgetmainwidget.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Orbel::FindLib::FinderToolBar;
using Orbel::FindLib::FindStringsSingleton;
using Orbel::FindMan::FindManager;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::TestDocumentView;

// Qt Test calls init() before and cleanup() after each test function and each data row, so every
// run gets its own window. Tests of the bar alone use m_bar, which stands outside the window;
// tests of the command use windowBar(), which the window's manager drives. There a text goes from
// the bar's find signal through the manager to m_view, and the outcome comes back as the manager's
// logMessage signal.
class TestFinder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchMode_data();
    void searchMode();
    void emptyTextSendsNothing();
    void recentTextsInEveryBar();
    void clearEmptiesTheField();
    void barsThatSearchThemselves();
    void sidePanelBar();

    void reports_data();
    void reports();
    void commandFollowsView();
    void barAndCommandInStep();
    void findKeyInsideAndOutsideTheBar();

private:
    FinderToolBar* windowBar() const;
    void focus(QWidget* widget) const;

    std::unique_ptr<EditWindowFixture> m_fixture;
    // Guarded pointers: each reads null once its object is gone, as m_view does after
    // commandFollowsView() deletes the view.
    QPointer<Orbel::DocWindowMan::DocWindow> m_window;
    QPointer<FindManager> m_manager;
    QPointer<TestDocumentView> m_view;
    std::unique_ptr<FinderToolBar> m_bar;
};

void TestFinder::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_manager = m_window->container()->findManager();
    QVERIFY(m_manager);
    Orbel::Document::DocumentObj* document = EditWindowFixture::documentOf(m_window);
    // The titles fix the numbers that reports() expects: "x" occurs twice in the first and once in
    // the second, 3 in all; "box" occurs once; a capital "X" occurs nowhere.
    for (const char* title : {"x marks x", "a box", "y"}) {
        const Orbel::OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("add idea"));
        Orbel::Document::IdeaNode* idea
            = Orbel::Document::createIdeaUndoable(1, document->documentNode(), 0, Orbel::UIUtil::Vec2D(0.0, 0.0));
        QVERIFY(idea);
        idea->setTitle(QString::fromLatin1(title));
    }
    // The view is made before the window is shown. Qt shows existing children together with their
    // parent, but a child added to a visible parent stays hidden until its own show(), and a
    // hidden widget cannot take the focus.
    m_view = new TestDocumentView(m_window->container(), document, m_window);
    m_view->setGeometry(0, 0, 20, 20);
    m_window->show();
    m_window->activateWindow();
    // hasFocus() is true only for a widget in the active window, so without this wait the checks
    // in focus() would time out.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_bar = std::make_unique<FinderToolBar>(nullptr, QStringLiteral("Find"), true, 16);
}

void TestFinder::cleanup()
{
    m_bar.reset();
    m_fixture.reset();
}

FinderToolBar* TestFinder::windowBar() const
{
    return qobject_cast<FinderToolBar*>(m_manager->ui()->findToolBar.data());
}

// The focus may arrive only after events are processed, so the last check polls. A failed check
// returns from this helper alone: the test is marked as failed, but its caller runs on.
void TestFinder::focus(QWidget* widget) const
{
    QVERIFY(widget);
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(widget->hasFocus());
}

// --- The bar ---

void TestFinder::searchMode_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<int>("mode");

    const struct
    {
        const char* button;
        int base;
    } buttons[] = {{"all", 12}, {"next", 4}, {"previous", 0}};
    for (const auto& button : buttons) {
        // The two low bits of options stand for case (2) and whole words (1). The bases are
        // multiples of 4, so adding options leaves them intact: "next" with both set gives 4 + 3 =
        // 7, "all" with case alone gives 12 + 2 = 14. Three buttons with four combinations make 12
        // rows.
        for (int options = 0; options < 4; ++options) {
            const bool caseSensitive = options & 2;
            const bool wholeWords = options & 1;
            QTest::addRow("%s%s%s", button.button, caseSensitive ? ", case" : "", wholeWords ? ", whole words" : "")
                << button.button << caseSensitive << wholeWords << button.base + options;
        }
    }
}

void TestFinder::searchMode()
{
    QFETCH(QString, button);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(int, mode);

    QSignalSpy found(m_bar.get(), &FinderToolBar::find);
    // Text and options are set before the trigger, which reads them. The single signal counted
    // below also shows that setting them sends no search.
    m_bar->field()->setEditText(QStringLiteral("needle"));
    m_bar->caseAction()->setChecked(caseSensitive);
    m_bar->wholeWordsAction()->setChecked(wholeWords);
    QAction* clicked = button == QLatin1String("all")    ? m_bar->findAllAction()
                       : button == QLatin1String("next") ? m_bar->findNextAction()
                                                         : m_bar->findPreviousAction();
    clicked->trigger();
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.at(0).at(0).toString(), QStringLiteral("needle"));
    QCOMPARE(found.at(0).at(1).toInt(), mode);
    // The clicked command is what the button and Return repeat, and it
    // carries the Ctrl+F of the bar.
    QCOMPARE(m_bar->findButton()->defaultAction(), clicked);
    // This is false for "all" as well as for "next". After Find All the shortcut therefore sits on
    // the next action, not on the clicked one; after Find Previous the two swap.
    const bool backward = clicked == m_bar->findPreviousAction();
    QCOMPARE(m_bar->findPreviousAction()->shortcut().isEmpty(), !backward);
    QCOMPARE(m_bar->findNextAction()->shortcut().isEmpty(), backward);
    // Emitting the signal directly stands for the Return key and needs neither focus nor a visible
    // bar, as m_bar is never shown here.
    emit m_bar->field()->lineEdit()->returnPressed();
    QCOMPARE(found.count(), 2);
    QCOMPARE(found.at(1).at(1).toInt(), mode);
}

void TestFinder::emptyTextSendsNothing()
{
    FinderToolBar* bar = windowBar();
    QVERIFY(bar);
    bar->show();
    QSignalSpy found(bar, &FinderToolBar::find);
    // The focus starts outside the bar, so finding it in the field at the end proves that the
    // empty search moved it there.
    focus(m_view);
    // The bar is enabled or disabled when the view announces itself, as commandFollowsView()
    // checks, and a disabled field could not take the focus.
    m_view->announce();
    bar->field()->setEditText(QString());
    bar->findAllAction()->trigger();
    QCOMPARE(found.count(), 0);
    QTRY_VERIFY(bar->field()->hasFocus());
}

void TestFinder::recentTextsInEveryBar()
{
    // This bar exists before any text is searched, so it can learn the texts only through later
    // updates, not while being built.
    FinderToolBar second(nullptr, QStringLiteral("Search"), false, 16);
    QSignalSpy changed(FindStringsSingleton::Instance(), &FindStringsSingleton::stringsChanged);
    for (const char* text : {"beta", "Alpha"}) {
        m_bar->field()->setEditText(QString::fromLatin1(text));
        m_bar->findNextAction()->trigger();
    }
    const QStringList expected{"Alpha", "beta"};
    // The list is shared by the whole process, yet exactly two texts are expected: those searched
    // in earlier tests, such as "needle", must be gone when this one starts.
    QCOMPARE(FindStringsSingleton::Instance()->strings(), expected);
    QCOMPARE(changed.count(), 2);
    for (FinderToolBar* bar : {m_bar.get(), &second}) {
        QStringList listed;
        for (int index = 0; index < bar->field()->count(); ++index)
            listed << bar->field()->itemText(index);
        // A bar whose field was empty keeps an empty entry of its own.
        listed.removeAll(QString());
        QCOMPARE(listed, expected);
    }
    // A listed text adds nothing; another case is another text.
    m_bar->field()->setEditText(QStringLiteral("beta"));
    m_bar->findNextAction()->trigger();
    QCOMPARE(changed.count(), 2);
    m_bar->field()->setEditText(QStringLiteral("Beta"));
    m_bar->findNextAction()->trigger();
    // "Beta" was added last but stands second, so the order follows the texts and not their age.
    // The first list alone would not tell, because there the newest text also came first.
    QCOMPARE(FindStringsSingleton::Instance()->strings(), (QStringList{"Alpha", "Beta", "beta"}));
}

void TestFinder::clearEmptiesTheField()
{
    m_bar->field()->setEditText(QStringLiteral("gamma"));
    m_bar->findAllAction()->trigger();
    QSignalSpy cleared(m_bar.get(), &FinderToolBar::clear);
    m_bar->clearAction()->trigger();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(m_bar->field()->count(), 0);
    QCOMPARE(m_bar->field()->currentText(), QString());
    // The shared list stays and comes back with its next change.
    QCOMPARE(FindStringsSingleton::Instance()->strings(), QStringList{"gamma"});
    m_bar->field()->setEditText(QStringLiteral("delta"));
    m_bar->findAllAction()->trigger();
    // The two entries are "gamma", back from the shared list, and the new "delta".
    QCOMPARE(m_bar->field()->count(), 2);
}

void TestFinder::barsThatSearchThemselves()
{
    QSignalSpy found(m_bar.get(), &FinderToolBar::find);
    m_bar->hideFindNext();
    m_bar->hideFindPrevious();
    QVERIFY(!m_bar->findButton()->menu()->actions().contains(m_bar->findNextAction()));
    QVERIFY(!m_bar->findButton()->menu()->actions().contains(m_bar->findPreviousAction()));
    m_bar->field()->setEditText(QStringLiteral("needle"));
    // With next and previous taken out, the button itself must run Find All: base 12 with no
    // option set gives the mode 12. The bar need not be visible for click().
    m_bar->findButton()->click();
    QCOMPARE(found.count(), 1);
    QCOMPARE(found.at(0).at(1).toInt(), 12);

    QSignalSpy stopped(m_bar.get(), &FinderToolBar::stop);
    m_bar->show();
    m_bar->showStopButton();
    QVERIFY(m_bar->stopButtonAction()->isVisible());
    // isHidden() reads the button's own state, while isVisible() would also depend on its parents.
    // Stop and find buttons take turns.
    QVERIFY(m_bar->findButton()->isHidden());
    m_bar->onFindStopClicked();
    QCOMPARE(stopped.count(), 1);
    m_bar->hideStopButton();
    QVERIFY(!m_bar->stopButtonAction()->isVisible());
    QVERIFY(!m_bar->findButton()->isHidden());
}

void TestFinder::sidePanelBar()
{
    Orbel::DockWidgetMan::DockWidgetMainWidget panel(nullptr, Qt::LeftDockWidgetArea, true);
    auto* bar = qobject_cast<FinderToolBar*>(panel.finderToolBar());
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("Search"));
    QVERIFY(!bar->closeButtonAction()->isVisible());
}

// --- The window's Find command ---

void TestFinder::reports_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("report");

    QTest::newRow("all matches") << "x" << "all" << "Found 3 matches for 'x'";
    // The next button also reports the count of matches, and the wording keeps its plural for a
    // count of 1.
    QTest::newRow("next match") << "box" << "next" << "Found 1 matches for 'box'";
    QTest::newRow("no match") << "zebra" << "all" << "No match for 'zebra' found";
    QTest::newRow("case sensitive") << "X" << "case" << "No match for 'X' found";
}

void TestFinder::reports()
{
    QFETCH(QString, what);
    QFETCH(QString, button);
    QFETCH(QString, report);

    focus(m_view);
    QCOMPARE(m_manager->trackedViewObject(), m_view.data());
    FinderToolBar* bar = windowBar();
    QVERIFY(bar);
    QSignalSpy messages(m_manager.data(), &FindManager::logMessage);
    bar->field()->setEditText(what);
    bar->caseAction()->setChecked(button == QLatin1String("case"));
    (button == QLatin1String("next") ? bar->findNextAction() : bar->findAllAction())->trigger();
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toInt(), FindManager::reportFlags);
    QCOMPARE(messages.at(0).at(1).toString(), report);
    bar->clearAction()->trigger();
    QCOMPARE(m_view->calls.last(), QStringLiteral("clearFind"));
}

void TestFinder::commandFollowsView()
{
    QAction* find = m_manager->ui()->findAction;
    QVERIFY(find);
    QCOMPARE(m_window->container()->uiWidgetRegistry()->widgetByKey(QStringLiteral("showfindtoolbarfindman")),
             find);
    focus(m_view);
    m_view->announce();
    QVERIFY(find->isEnabled());
    QVERIFY(windowBar()->isEnabled());
    m_view->findable = false;
    m_view->announce();
    QVERIFY(!find->isEnabled());
    QVERIFY(!windowBar()->isEnabled());
    m_view->findable = true;
    m_view->announce();
    QVERIFY(find->isEnabled());
    // Typing in the bar's field keeps the view the target.
    windowBar()->show();
    focus(windowBar()->field());
    QCOMPARE(m_manager->trackedViewObject(), m_view.data());
    // The view going disables the command; searching then does nothing.
    delete m_view.data();
    QVERIFY(!find->isEnabled());
    QSignalSpy messages(m_manager.data(), &FindManager::logMessage);
    // The call goes straight to the manager, past the disabled command and bar, so the manager
    // itself has to cope with having no view.
    m_manager->handleFindClicked(QStringLiteral("x"), 12);
    QCOMPARE(messages.count(), 0);
}

void TestFinder::barAndCommandInStep()
{
    QAction* find = m_manager->ui()->findAction;
    FinderToolBar* bar = windowBar();
    QVERIFY(bar && bar->isHidden());
    QVERIFY(!find->isChecked());
    focus(m_view);
    m_view->announce();
    find->trigger();
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(find->isChecked());
    QTRY_VERIFY(bar->field()->hasFocus());
    // The bar's close button unchecks the command.
    bar->hideToolBar();
    QTRY_VERIFY(!find->isChecked());
}

void TestFinder::findKeyInsideAndOutsideTheBar()
{
    QAction* find = m_manager->ui()->findAction;
    FinderToolBar* bar = windowBar();
    // The window carries the command as the ribbon's button does.
    m_window->addAction(find);
    focus(m_view);
    m_view->announce();
    QTest::keyClick(m_view, Qt::Key_F, Qt::ControlModifier);
    // Elsewhere Ctrl+F shows the bar and gives it the focus.
    QTRY_VERIFY(bar->isVisible());
    QTRY_VERIFY(bar->field()->hasFocus());
    QCOMPARE(m_manager->trackedViewObject(), m_view.data());
    bar->field()->setEditText(QStringLiteral("x"));
    QSignalSpy found(bar, &FinderToolBar::find);
    QSignalSpy messages(m_manager.data(), &FindManager::logMessage);
    // Inside the bar the same key repeats the search and leaves the bar open.
    QTest::keyClick(bar->field()->lineEdit(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(bar->field()->lineEdit(), Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(found.count(), 2);
    QCOMPARE(found.at(1).at(1).toInt(), 4);
    QCOMPARE(messages.count(), 2);
    // Had the key reached the window's command as well, that checkable action would have been
    // toggled, unchecking it and hiding the bar.
    QVERIFY(bar->isVisible());
    QVERIFY(find->isChecked());
}

QTEST_MAIN(TestFinder)
#include "tst_finder.moc"
