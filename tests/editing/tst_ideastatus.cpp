// The status-marker commands of a window over a test view of the real
// document: the seventeen commands, what a refresh shows for the selected
// ideas' markers, the locks, the picture button's entries (one per marker
// even when a picture is missing) and a marker picked from it.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/ideastatusman/ideastatusmanager.h"
#include "editing/ideastatusman/ideastatustoolbuttonmenu.h"
#include "model/document/docguard.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/editing/helper_testviews.h"
#include "windows/docwindow.h"

#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::IdeaStatusMan::IdeaStatusManager;
using Orbel::IdeaStatusMan::IdeaStatusToolButtonMenu;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::TestDocumentView;

// Each test starts from what init() builds: a shown and active window, its document with three
// ideas, and a test view over that document. A test changes the ideas directly and then calls the
// view's announce(), which makes the manager read the selection again. The results are read from
// the actions and the button behind the manager's ui(). The manager works for the view that has
// the focus, so tests that rely on a refresh call focusView() first.
class TestIdeaStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands();
    void refresh_data();
    void refresh();
    void lockAnnouncedByItself();
    void markerCommandSetsSelection();
    void buttonEntries_data();
    void buttonEntries();
    void pickedEntrySetsMarker();

private:
    void focusView();

    // Dropped in cleanup() and made anew in init(), so no window or document carries over from one
    // test or data row to the next.
    std::unique_ptr<EditWindowFixture> m_fixture;
    QPointer<Orbel::DocWindowMan::DocWindow> m_window;
    // A plain pointer, unlike the QPointer members, so it does not turn null when its object goes.
    // It is valid only between init() and cleanup().
    Orbel::Document::DocumentObj* m_document = nullptr;
    QPointer<IdeaStatusManager> m_manager;
    QPointer<TestDocumentView> m_view;
    // The ideas in creation order, as plain pointers into the current document. Tests address them
    // by index 0 to 2.
    QList<IdeaNode*> m_ideas;
};

// The order matters: the fixture must exist before a window is opened, and the window supplies
// both the manager and the document. A failed check here makes Qt Test skip the test function, so
// the tests use these members without checking them again.
void TestIdeaStatus::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_manager = m_window->container()->ideaStatusManager();
    QVERIFY(m_manager);
    m_document = EditWindowFixture::documentOf(m_window);
    // One test object serves all functions and data rows, so without this the list would still
    // hold pointers to the ideas of the previous document.
    m_ideas.clear();
    for (int index = 0; index < 3; ++index) {
        // The handle is a named local, so it lives until the end of the loop body and the
        // operation covers the idea's creation. A temporary would be gone before the next
        // statement.
        const Orbel::OrbelUtil::OperationHandle operation
            = m_document->documentNode()->startOperation(QStringLiteral("add idea"));
        IdeaNode* idea = Orbel::Document::createIdeaUndoable(1, m_document->documentNode(), 0,
                                                             Orbel::UIUtil::Vec2D(100.0 * index, 0.0));
        QVERIFY(idea);
        m_ideas.append(idea);
    }
    // Created before the window is shown, because Qt shows existing child widgets together with
    // their parent, while a child added later needs its own show().
    m_view = new TestDocumentView(m_window->container(), m_document, m_window);
    m_view->setGeometry(0, 0, 20, 20);
    m_window->show();
    m_window->activateWindow();
    // Qt gives keyboard focus only to widgets of the active window, so focusView() depends on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void TestIdeaStatus::cleanup()
{
    m_fixture.reset();
}

// Makes the test view the manager's connected view. The comparison is retried while events run, so
// the manager need not have followed the focus at once. On a timeout the macro leaves only this
// helper: the test is marked as failed, but its caller carries on.
void TestIdeaStatus::focusView()
{
    m_view->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(m_manager->connectedViewObject(), m_view.data());
}

void TestIdeaStatus::commands()
{
    // Both arrays are indexed by marker number and must keep the same order as the manager's
    // actions. Number 7, for example, is "bug" here and "Bug" among the texts.
    const char* const names[] = {"unknown", "workingonit", "done", "loveit", "favourite", "happy",
                                 "unhappy", "bug", "lightson", "lightsoff", "error", "donttouch",
                                 "warning", "flash", "redflag", "yellowflag", "greenflag"};
    const char* const texts[] = {"Unknown", "Working on it", "Done", "Love it", "Favourite", "Happy",
                                 "Unhappy", "Bug", "Light on", "Light off", "Error", "Don't touch",
                                 "Warning", "Flash", "Red flag", "Yellow flag", "Green flag"};
    Orbel::OrbelBase::UIWidgetRegistry* registry = m_window->container()->uiWidgetRegistry();
    QMenu* menu = m_manager->ui()->statusMenuAction->menu();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 17);
    for (int number = 0; number < 17; ++number) {
        // For number 2 this builds "statusdoneideastatus".
        const QString key = QStringLiteral("status%1ideastatus").arg(QString::fromLatin1(names[number]));
        // The cast gives null both for an unknown key and for a registered widget that is no
        // action, and the next check then prints the key.
        auto* action = qobject_cast<QAction*>(registry->widgetByKey(key));
        QVERIFY2(action, qPrintable(key));
        // Pointers are compared, not texts: the registry, the manager's array and the menu must
        // all hold the same action object, so that a change of its state shows in each of them.
        QCOMPARE(action, m_manager->ui()->markerActions[std::size_t(number)].data());
        QCOMPARE(menu->actions().at(number), action);
        QCOMPARE(action->text(), QString::fromLatin1(texts[number]));
        QVERIFY2(action->objectName().startsWith(QLatin1String("IdeaStatus:IdeaStatusMarker")), qPrintable(key));
        QVERIFY2(!action->icon().isNull(), qPrintable(key));
        QVERIFY(action->isCheckable());
    }
    QCOMPARE(registry->widgetByKey(QStringLiteral("statusmenuideastatus")), m_manager->ui()->statusMenuAction.data());
    QCOMPARE(registry->widgetByKey(QStringLiteral("ideastatusmenuideastatus")), m_manager->ui()->toolButton.data());
}

void TestIdeaStatus::refresh_data()
{
    // The length of this list is also the number of ideas selected: the first idea takes the first
    // marker, and so on. An empty list selects nothing.
    QTest::addColumn<QList<int>>("markers");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("buttonEntry");

    // Different markers: the last check and menu text stay (Red flag from
    // the step before), the button shows entry 0.
    QTest::newRow("2, 2, 7") << QList<int>{2, 2, 7} << "" << true << "Red flag" << 0;
    QTest::newRow("all 14") << QList<int>{14, 14, 14} << "" << true << "Red flag" << 14;
    QTest::newRow("all 5") << QList<int>{5, 5, 5} << "" << true << "Happy" << 5;
    QTest::newRow("nothing selected") << QList<int>() << "" << false << "Red flag" << 0;
    // The ideas agree on marker 5, yet nothing of it may show, because the manager has no view to
    // ask. The text stays from the step before and the button goes to entry 0.
    QTest::newRow("no view") << QList<int>{5, 5, 5} << "no view" << false << "Red flag" << 0;
    // A lock held under another name disables the commands but does not stop the display: the text
    // and the button still move to marker 5. The next row shows that the manager's own lock leaves
    // them enabled.
    QTest::newRow("foreign lock") << QList<int>{5, 5, 5} << "foreign" << false << "Happy" << 5;
    QTest::newRow("own lock") << QList<int>{5, 5, 5} << "own" << true << "Happy" << 5;
}

// Runs in two steps. All ideas are first brought to marker 14, so that "Red flag" is a known
// earlier state, and then the row's selection, markers and lock are applied and refreshed. Rows
// that expect "Red flag" with other markers thereby prove that the old text was kept.
void TestIdeaStatus::refresh()
{
    QFETCH(QList<int>, markers);
    QFETCH(QString, lock);
    QFETCH(bool, enabled);
    QFETCH(QString, checked);
    QFETCH(int, buttonEntry);

    const auto* ui = m_manager->ui();
    m_manager->onViewChanged(m_view);
    focusView();
    m_manager->onViewChanged(m_view);
    // The button must be filled by now, since the row's entry number is used as an index into this
    // list further down.
    QCOMPARE(ui->toolButton->entries().size(), 17);
    // A step that leaves Red flag checked.
    for (IdeaNode* idea : std::as_const(m_ideas)) {
        idea->setStatus(14);
        idea->setSelected(true, false);
    }
    m_view->announce();
    QCOMPARE(ui->statusMenuAction->text(), QStringLiteral("Red flag"));

    for (int index = 0; index < m_ideas.size(); ++index) {
        // Ideas beyond the end of the list are deselected and keep marker 14 from the first step.
        // In the row with nothing selected all three still carry 14, but the button must show
        // entry 0, so markers of unselected ideas do not count.
        m_ideas.at(index)->setSelected(index < markers.size(), false);
        if (index < markers.size())
            m_ideas.at(index)->setStatus(markers.at(index));
    }
    // Made for every row but locked only in the "foreign" one. It is declared outside the branches
    // so that it lives until the unlock at the end.
    Orbel::DocLib::DocGuard foreign(m_window->container(), QStringLiteral("OtherManager"));
    if (lock == QLatin1String("no view")) {
        // Takes the focus away from the test view, which leaves the manager without a connected
        // view. The window is already visible, so the new child needs its own show() before it can
        // have the focus.
        auto* plain = new QWidget(m_window);
        plain->setFocusPolicy(Qt::StrongFocus);
        plain->show();
        plain->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(m_manager->connectedViewObject(), nullptr);
        // No view is connected that could announce anything, so the refresh is asked for directly.
        m_manager->updateButtons();
    } else {
        // The lock is taken before the announcement, so that the refresh already finds it in
        // place.
        if (lock == QLatin1String("foreign"))
            QVERIFY(foreign.lockDoc());
        else if (lock == QLatin1String("own"))
            QVERIFY(m_manager->lockDoc());
        m_view->announce();
    }
    QCOMPARE(ui->statusMenuAction->isEnabled(), enabled);
    for (const QPointer<QAction>& marker : ui->markerActions)
        QCOMPARE(marker->isEnabled(), enabled);
    QCOMPARE(ui->toolButton->isEnabled(), enabled);
    QCOMPARE(ui->statusMenuAction->text(), checked);
    QCOMPARE(ui->toolButton->defaultAction(), ui->toolButton->entries().at(buttonEntry));
    // Whichever marker is checked must carry the text that the menu shows. A marker that is not
    // checked is passed over.
    for (const QPointer<QAction>& marker : ui->markerActions) {
        if (marker->isChecked())
            QCOMPARE(marker->text(), checked);
    }
    if (lock == QLatin1String("foreign"))
        QVERIFY(foreign.unlockDoc());
    else if (lock == QLatin1String("own"))
        QVERIFY(m_manager->unlockDoc());
}

// Uses an outdated state as its probe. The only selected idea is deselected without an
// announcement, so the commands stay enabled for as long as no refresh runs and turn disabled as
// soon as one does.
void TestIdeaStatus::lockAnnouncedByItself()
{
    focusView();
    m_ideas.first()->setSelected(true, false);
    m_view->announce();
    QVERIFY(m_manager->ui()->statusMenuAction->isEnabled());
    // The view's answer changes unannounced: a lock notice under the
    // manager's own name starts no refresh, another holder's does.
    m_ideas.first()->setSelected(false, false);
    // The notices are called by hand and no lock is taken, so only the name passed in can make the
    // difference.
    m_manager->onDocLocked(0, m_manager->name());
    m_manager->onDocUnlocked(0, m_manager->name());
    QVERIFY(m_manager->ui()->statusMenuAction->isEnabled());
    m_manager->onDocUnlocked(0, QStringLiteral("OtherManager"));
    QVERIFY(!m_manager->ui()->statusMenuAction->isEnabled());
}

void TestIdeaStatus::markerCommandSetsSelection()
{
    focusView();
    m_ideas.at(0)->setSelected(true, true);
    m_ideas.at(1)->setSelected(true, false);
    m_view->announce();
    m_manager->ui()->markerActions[7]->trigger();
    QCOMPARE(m_ideas.at(0)->status(), 7);
    QCOMPARE(m_ideas.at(1)->status(), 7);
    // This idea was never selected, so it keeps marker 0, which it had from its creation.
    QCOMPARE(m_ideas.at(2)->status(), 0);
    QVERIFY(m_manager->ui()->markerActions[7]->isChecked());
    QCOMPARE(m_manager->ui()->statusMenuAction->text(), QStringLiteral("Bug"));
    // Out of range: nothing changes.
    m_manager->setIdeaStatusChecked(17);
    m_manager->setIdeaStatusChecked(-1);
    QVERIFY(m_manager->ui()->markerActions[7]->isChecked());
}

void TestIdeaStatus::buttonEntries_data()
{
    // The number of the marker whose picture is taken away, or -1 to leave all pictures in place.
    // Number 16 is the last marker, where a dropped entry would shorten the list without shifting
    // any other.
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("entries");

    QTest::newRow("all pictures") << -1 << 17;
    QTest::newRow("picture 3 missing") << 3 << 17;
    QTest::newRow("picture 16 missing") << 16 << 17;
}

void TestIdeaStatus::buttonEntries()
{
    QFETCH(int, missing);
    QFETCH(int, entries);

    Orbel::Document::IdeaMapStyle* style = m_document->documentSettings()->ideaMapStyle();
    QVERIFY(style);
    // Must come before the button is made, because the button is given the style in its
    // constructor.
    if (missing >= 0)
        style->setIdeaStatusMarkerFileName(missing, QStringLiteral("NoSuchMarkerPicture"));
    IdeaStatusToolButtonMenu button(nullptr, style);
    // Loading again rebuilds, never adds.
    button.setIdeaMapStyle(style);
    QCOMPARE(button.entries().size(), entries);
    QCOMPARE(button.defaultAction(), button.entries().first());
    // Positions are marker numbers: entry 4 is marker 4's text.
    QCOMPARE(button.entries().at(4)->text(), style->ideaStatusMarkerTextList().at(4));
    // The marker without a picture keeps its place, its text and an icon that is not null. If
    // entry 3 were left out instead, entry 4 would show marker 5's text and a pick would set the
    // wrong marker.
    if (missing >= 0) {
        QCOMPARE(button.entries().at(missing)->text(), style->ideaStatusMarkerTextList().at(missing));
        QVERIFY(!button.entries().at(missing)->icon().isNull());
    }
    // Both numbers lie just outside 0 to 16 and must leave the default action at the first entry.
    button.setCurrentIndex(-1);
    button.setCurrentIndex(17);
    QCOMPARE(button.defaultAction(), button.entries().first());
    button.clearIdeaMapStyle();
    QCOMPARE(button.entries().size(), 0);
}

// Follows a pick from the button to the idea: the entry's position becomes the marker number, the
// view receives it as a call, and the selected idea takes it.
void TestIdeaStatus::pickedEntrySetsMarker()
{
    focusView();
    m_manager->onViewChanged(m_view);
    m_ideas.at(1)->setSelected(true, true);
    m_view->announce();
    IdeaStatusToolButtonMenu* button = m_manager->ui()->toolButton;
    QVERIFY(button && button->isEnabled());
    button->entries().at(5)->trigger();
    // The whole list is compared, so a second call to the view, or a different one before it,
    // would fail here too.
    QCOMPARE(m_view->calls, QStringList{"setIdeaStatus(5)"});
    QCOMPARE(m_ideas.at(1)->status(), 5);
    QCOMPARE(m_ideas.at(0)->status(), 0);
    QCOMPARE(button->defaultAction(), button->entries().at(5));
}

// The class has Q_OBJECT but is declared in a source file, so its generated meta-object code has
// to be included below.
QTEST_MAIN(TestIdeaStatus)
#include "tst_ideastatus.moc"
