// The view commands as a user meets them in a real window: Home's "Map|Text"
// button and the status bar's view buttons act only while there is a text
// view to arrange; without one they are greyed out and keep their tool tips.
#include "app/base/container.h"
#include "model/document/documentobj.h"
#include "tests/support/buttonfor.h"
#include "tests/support/testenvironment.h"
#include "tests/windows/helper_windowfixture.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "windows/docwindow.h"
#include "windows/docwindowmanager.h"
#include "windows/docwindowmanagersingleton.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonmanager.h"
#include "windows/ribbon/ribbonpage.h"

#include <QAction>
#include <QStatusBar>
#include <QTest>

#include <memory>

using Orbel::DocWindowMan::DocWindow;
using Orbel::DocWindowMan::DocWindowManager;
using Orbel::DocWindowMan::DocWindowManagerSingleton;
using Orbel::RibbonLib::RibbonButton;
using Orbel::UIUtil::ActionStatusBarButton;

namespace {

// The button of the ribbon page that shows the command.
RibbonButton* ribbonButtonFor(DocWindow* window, const QString& page, const QAction* command)
{
    // A window without a ribbon manager, or a manager without a ribbon, ends up as a null page for
    // buttonFor, so neither is dereferenced.
    Orbel::RibbonMan::RibbonManager* manager = window->container()->ribbonManager();
    Orbel::RibbonLib::Ribbon* ribbon = manager ? manager->ribbonWidgets().ribbon.data() : nullptr;
    return Orbel::Test::buttonFor<RibbonButton>(ribbon ? ribbon->pageByName(page) : nullptr, command);
}

ActionStatusBarButton* statusBarButtonFor(DocWindow* window, const QAction* command)
{
    return Orbel::Test::buttonFor<ActionStatusBarButton>(window->statusBar(), command);
}

} // namespace

// One test body runs against two windows, one without a text view and one with it.
class TestViewCommands : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs cleanup() after every row, also when a failed check returned early, so no row
    // starts with the last row's fixture.
    void cleanup() { m_fixture.reset(); }

    void viewButtonsNeedATextView_data();
    void viewButtonsNeedATextView();

private:
    std::unique_ptr<Orbel::Test::WindowFixture> m_fixture;
};

void TestViewCommands::viewButtonsNeedATextView_data()
{
    // The column's name and type have to match the QFETCH in the test, or the fetch fails at run
    // time.
    QTest::addColumn<bool>("textView");
    QTest::newRow("map alone") << false;
    QTest::newRow("map and text") << true;
}

void TestViewCommands::viewButtonsNeedATextView()
{
    QFETCH(bool, textView);
    // The row's flag reaches the window only through the fixture, so the fixture has to be made
    // before createWindow().
    m_fixture = std::make_unique<Orbel::Test::WindowFixture>(true, textView);
    DocWindow* window = DocWindowManagerSingleton::Instance()->createWindow(
        Orbel::Test::WindowFixture::newDocument(), QStringLiteral("test"), QRect(), false);
    // A failed QVERIFY returns from the function, so the lines below run only with a window to
    // dereference.
    QVERIFY(window);
    window->resize(1200, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    DocWindowManager* commands = window->container()->docWindowManager();

    QAction* viewMenu = commands->command(QStringLiteral("viewmenu"));
    RibbonButton* homeButton = ribbonButtonFor(window, QStringLiteral("home"), viewMenu);
    QVERIFY(homeButton);
    QCOMPARE(homeButton->toolTip(), QStringLiteral("Change Map and text view"));
    QAction* showText = commands->command(QStringLiteral("textview"));
    ActionStatusBarButton* textButton = statusBarButtonFor(window, showText);
    QVERIFY(textButton);
    QCOMPARE(textButton->toolTip(), QStringLiteral("Click to show the text for the active document."));

    // The flag is itself the expected value: both buttons are disabled for "map alone" and enabled
    // for "map and text".
    QCOMPARE(homeButton->isEnabled(), textView);
    QCOMPARE(textButton->isEnabled(), textView);
    // The map is there either way, so showing it alone is always offered.
    QAction* showMap = commands->command(QStringLiteral("mindmapview"));
    QVERIFY(statusBarButtonFor(window, showMap) && statusBarButtonFor(window, showMap)->isEnabled());
    if (!textView) {
        // Being disabled is not the whole promise, so both buttons are really clicked and the
        // window must come out without a text view.
        QTest::mouseClick(homeButton, Qt::LeftButton);
        QTest::mouseClick(textButton, Qt::LeftButton);
        QVERIFY(!window->isTextViewShown());
        QCOMPARE(window->currentSplitStyle(), 5);
        return;
    }

    QTest::mouseClick(textButton, Qt::LeftButton);
    // Only the "map and text" row gets here. The QTRY checks run the event loop until the
    // condition holds or the time is up, so the window need not react within the click itself.
    QTRY_VERIFY(window->isTextViewMaximised());
    QTRY_VERIFY(textButton->isChecked());
    // The button's main part arranges map left and text right.
    QTest::mouseClick(homeButton, Qt::LeftButton, {}, QPoint(homeButton->width() / 2, homeButton->height() / 4));
    QTRY_VERIFY(window->isSplitHorMT());
    QVERIFY(window->isTextViewShown());
    // The button is checked while the text has the window to itself, so the split must uncheck it
    // although the text is still shown.
    QTRY_VERIFY(!textButton->isChecked());
}

ORBEL_TEST_MAIN(TestViewCommands)

#include "tst_viewcommands.moc"
