// The small map settings dialogs opened by their commands in a real window:
// a change of their switch reaches the focused map view at once, and the
// dialog shows the view's value when it opens.
#include "app/base/container.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::MMView::MindmapView;
using Orbel::MMView::MindmapViewImpl;
using Orbel::MMView::MindmapViewManager;
using Orbel::Test::MapWindowFixture;

namespace {

using Open = void (MindmapViewManager::*)();
using Probe = std::function<bool(const MindmapView*)>;

} // namespace

// Needed before the data table can carry the two types as columns and QFETCH can read them back.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Open)
Q_DECLARE_METATYPE(Probe)

class TestMapSettingsReach : public QObject
{
    Q_OBJECT

private slots:
    // Runs for each data row, so no row sees a switch left over from the one before.
    void init() { m_fixture = std::make_unique<MapWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void switchReachesView_data();
    void switchReachesView();

private:
    std::unique_ptr<MapWindowFixture> m_fixture;
};

// Each row joins a manager command, the object name of the dialog it should open and a probe that
// reads the matching switch from the view. The probe asks the view and not the dialog, so a box
// that changes without reaching the view fails the test.
void TestMapSettingsReach::switchReachesView_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<Probe>("probe");
    QTest::newRow("central idea line") << &MindmapViewManager::editCentralSettings
                                       << QStringLiteral("CentralIdeaSettingsDialogBase")
                                       << Probe([](const MindmapView* view) { return view->highlightCentral(); });
    QTest::newRow("locked items") << &MindmapViewManager::editLockedItemsSettings
                                  << QStringLiteral("LockedItemsSettingsDialogBase")
                                  << Probe([](const MindmapView* view) { return view->showLocks(); });
    QTest::newRow("dotted reference links") << &MindmapViewManager::editLinkStyleSettings
                                            << QStringLiteral("LinkStyleSettingsDialogBase")
                                            << Probe([](const MindmapView* view) { return view->dottedReferenceLink(); });
}

void TestMapSettingsReach::switchReachesView()
{
    QFETCH(Open, open);
    QFETCH(QString, dialogName);
    QFETCH(Probe, probe);
    Orbel::Document::DocumentObj* document = MapWindowFixture::newDocument();
    MapWindowFixture::addIdea(document, QStringLiteral("Centre"), 0, 0);
    DocWindow* window = MapWindowFixture::openWindow(document);
    QVERIFY(window);
    // Takes over the window at once, so that it is deleted even when a failing check leaves the
    // function early, and before cleanup() drops the fixture.
    const std::unique_ptr<DocWindow> owned(window);
    MindmapViewImpl* view = MapWindowFixture::mapViewOf(window);
    QVERIFY(view);
    MindmapViewManager* manager = window->container()->mindmapViewManager();
    QVERIFY(manager);
    // Comes before the command, which takes no view as an argument and has to work on the one
    // attached here.
    manager->attachView(view);

    // Read before the command runs, so the test needs no knowledge of the switch's default.
    const bool before = probe(view);
    (manager->*open)();
    QDialog* dialog = nullptr;
    // The command returns nothing, so the dialog is looked up among the main window's children.
    // The visibility check skips a dialog of the same name that is closed but not yet deleted.
    for (QDialog* candidate : window->container()->mainWindow()->findChildren<QDialog*>())
        if (candidate->objectName() == dialogName && candidate->isVisible())
            dialog = candidate;
    QVERIFY2(dialog, qPrintable(dialogName + QStringLiteral(" did not open")));
    // Looked up without a name, so this takes whichever check box is found first. A second one in
    // the dialog would need a name here.
    auto* box = dialog->findChild<QCheckBox*>();
    QVERIFY(box);
    QCOMPARE(box->isChecked(), before);

    // The probe is asked straight after the click, without waiting for events. The second click
    // shows that the way back works too and leaves the switch as it was.
    box->click();
    QCOMPARE(probe(view), !before);
    box->click();
    QCOMPARE(probe(view), before);
    dialog->close();
}

ORBEL_TEST_MAIN(TestMapSettingsReach)
#include "tst_mapsettingsreach.moc"
