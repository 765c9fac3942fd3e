/*
 * Checks the behaviour of main windows: two buddies that take each other's place, the status bar,
 * movable tool bars, floating parts that follow the window, and the routing of log messages. The
 * movable switch travels from window to window through the shared options, while log traffic goes
 * through the process-wide LogWindowLink. LogObject and TestLink stand in for the log side and
 * record what reaches them. Each test creates its services first, then a link if it needs one,
 * then the windows, so that they are destroyed in the reverse order.
 */
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/logwindowlink.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/keytip.h"
#include "widgets/windows/sdimainwindow.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QMoveEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using Orbel::OrbelWidgets::MainBuddyWindow;
using Orbel::OrbelWidgets::MainWindow;
using Orbel::OrbelWidgets::SDIMainWindow;
using Orbel::Test::WidgetServices;
using Orbel::UIUtil::KeyTip;
using Orbel::UIUtil::LogWindowLink;

namespace {

// A main window with the least key-tip operations: no tips at all.
class Window : public SDIMainWindow
{
public:
    explicit Window(bool showStatusBar = true)
        : SDIMainWindow(nullptr, showStatusBar)
    {
    }

    bool keyTipsShown() const override { return false; }
    void setKeyTipsActive(bool) override {}
    QString accessKey(const QString& text) const override { return KeyTip::accessKey(text); }
    void placeKeyTips() override {}
    void createKeyTips(QObject*) override {}
    void assignKeyTipTexts() override {}
    bool hideKeyTips() override { return false; }
    void createWindowKeyTips() override {}
    bool createMenuKeyTips(QMenu*) override { return false; }
    void deleteKeyTips() override {}
    bool handleKeyTipKey(QKeyEvent*) override { return false; }
    void createStatusBarKeyTips() override {}

    using MainWindow::dockWidgets;
    using MainWindow::toolBars;
    using SDIMainWindow::subWindowWidgets;
};

} // namespace

// Stands in for the application's log window: the slot and the signal the
// main windows connect to by signature.
class LogObject : public QObject
{
    Q_OBJECT

public:
    QList<QPair<int, QString>> messages;

public slots:
    void logMessage(int flags, const QString& text) { messages.append({ flags, text }); }

signals:
    void showStatusBarMessage(const QString& text, int milliseconds);
};

namespace {

// Records what the windows ask of the log side. It registers itself when made and deregisters when
// destroyed, so the link ends with its scope, even if a failed comparison leaves the test early.
class TestLink : public LogWindowLink
{
public:
    explicit TestLink(QObject* window)
        : m_window(window)
    {
        // m_window is already set at this point, so window() gives the right answer from the
        // moment the link can be found. The object is not owned and has to outlive the link.
        setLink(this);
    }
    ~TestLink() override { setLink(nullptr); }

    QObject* window() const override { return m_window; }
    void hideWindow() override {}
    void showWindow(bool leavePictureMode) override { shown.append(leavePictureMode); }
    void addProgressBar(const QString& group, QWidget* bar, bool autoHide) override
    {
        bars.append({ group, bar, autoHide });
    }

    struct Bar
    {
        QString group;
        QWidget* bar;
        bool autoHide;
    };
    QList<Bar> bars;
    QList<bool> shown;

private:
    QObject* m_window;
};

// Any text other than "maximised" and "full-screen" means a normal window, here and in
// isInState().
void showInState(QWidget& window, const QString& state)
{
    if (state == QLatin1String("maximised"))
        window.showMaximized();
    else if (state == QLatin1String("full-screen"))
        window.showFullScreen();
    else
        window.showNormal();
}

bool isInState(const QWidget& window, const QString& state)
{
    // A full-screen window can carry the maximised state as well, so that combination must not
    // pass for maximised.
    if (state == QLatin1String("maximised"))
        return window.isMaximized() && !window.isFullScreen();
    if (state == QLatin1String("full-screen"))
        return window.isFullScreen();
    return !window.isMaximized() && !window.isFullScreen();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void buddiesHandOverTheirPlace_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("documentVisible");
        QTest::addColumn<bool>("homeVisible");
        // Three states with four events each give twelve rows. The two flags tell which of the
        // buddies is expected to be visible at the end.
        for (const char* state : { "maximised", "full-screen", "normal" }) {
            const QString name = QString::fromLatin1(state);
            // The document window is on screen in that state; then:
            QTest::addRow("%s, home page shown", state) << name << QStringLiteral("show") << false << true;
            QTest::addRow("%s, document hidden", state) << name << QStringLiteral("hide") << false << true;
            QTest::addRow("%s, document minimised", state) << name << QStringLiteral("minimise") << true << false;
            QTest::addRow("%s, document closed", state) << name << QStringLiteral("close") << false << false;
        }
    }

    void buddiesHandOverTheirPlace()
    {
        QFETCH(QString, state);
        QFETCH(QString, event);
        QFETCH(bool, documentVisible);
        QFETCH(bool, homeVisible);
        const WidgetServices services;
        Window document;
        Window home;
        // Set on one side only; the two checks below show that this links both windows.
        document.setBuddy(&home);
        QCOMPARE(home.buddy(), &document);
        QCOMPARE(document.buddy(), &home);

        const QRect place(120, 90, 640, 480);
        // The place is given before the window is shown, so that it has a normal geometry to hand
        // on, whichever state follows.
        document.setGeometry(place);
        showInState(document, state);
        QVERIFY(document.isVisible());
        QVERIFY(!home.isVisible());

        if (event == QLatin1String("show")) {
            // Showing one buddy hides the other, so the document is expected to be gone without a
            // call to hide().
            home.show();
        } else if (event == QLatin1String("hide")) {
            document.hide();
        } else if (event == QLatin1String("minimise")) {
            // The window manager unmaps a minimised window.
            document.showMinimized();
            document.hide();
            // The table says visible, which holds for a window that is merely minimised; the
            // hide() above ends that. What matters is that the home window stays hidden, since
            // minimising hands nothing over.
            documentVisible = false;
        } else {
            // Closing also takes the window off the screen, but unlike hide() it must not bring up
            // the buddy.
            QVERIFY(document.close());
        }

        QCOMPARE(document.isVisible(), documentVisible);
        QCOMPARE(home.isVisible(), homeVisible);
        if (homeVisible) {
            QVERIFY2(isInState(home, state), qPrintable(state));
            // The place is compared for a normal window shown directly. A maximised or full-screen
            // window gets its size from the screen, so it would say nothing about the handover.
            if (state == QLatin1String("normal") && event == QLatin1String("show"))
                QCOMPARE(home.geometry(), document.geometry());
        }
    }

    void buddiesMirrorTheirTitles()
    {
        const WidgetServices services;
        Window document;
        Window home;
        // Linked from the other side than in the test above. As each title is copied to the buddy,
        // the copying has to stop after one round; otherwise the calls below would not return.
        home.setBuddy(&document);
        document.setWindowTitle(QStringLiteral("Plan.vlod"));
        QCOMPARE(home.windowTitle(), QStringLiteral("Plan.vlod"));
        home.setWindowTitle(QStringLiteral("Home"));
        QCOMPARE(document.windowTitle(), QStringLiteral("Home"));
    }

    void onLogMessageDropsStatusBarMessages_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("passed");
        // 2049 contains the bit 2048 and still passes, so the flags are compared as a whole: just
        // the exact value 2048 is dropped.
        QTest::newRow("2048") << 2048 << false;
        QTest::newRow("2049") << 2049 << true;
        QTest::newRow("4") << 4 << true;
    }

    void onLogMessageDropsStatusBarMessages()
    {
        QFETCH(int, flags);
        QFETCH(bool, passed);
        const WidgetServices services;
        Window window;
        QSignalSpy spy(&window, &MainWindow::logMessage);
        window.onLogMessage(flags, QStringLiteral("Saved"));
        QCOMPARE(spy.size(), passed ? 1 : 0);
        if (passed)
            QCOMPARE(spy.at(0), (QVariantList{ flags, QStringLiteral("Saved") }));
    }

    // Both sizes are the nominal ones less 2 in width and 32 in height: 1024 x 768 becomes 1022 x
    // 736, and 1280 x 720 becomes 1278 x 688.
    void defaultSizesLeaveTheirClientAreas()
    {
        const WidgetServices services;
        Window window;
        window.resizeTo1024x768();
        QCOMPARE(window.size(), QSize(1022, 736));
        window.resizeTo1280x720();
        QCOMPARE(window.size(), QSize(1278, 688));
    }

    void statusBarHoldsTheLogButtonAndTheProgressBar()
    {
        const WidgetServices services;
        Window window(false);
        Orbel::UIUtil::StatusBarWithGroupedWidgets* bar = window.groupedStatusBar();
        QVERIFY(bar);
        // QMainWindow creates a plain status bar when asked for one and none is set, so this makes
        // sure that the grouped bar was installed.
        QCOMPARE(window.statusBar(), bar);
        QVERIFY(bar->hasMouseTracking());
        // The window is not on screen, so isVisible() would be false anyway. isVisibleTo() asks
        // whether the bar would appear together with the window.
        QVERIFY(!bar->isVisibleTo(&window));
        QCOMPARE(window.showLogAction()->text(), QStringLiteral("Show Log Messages"));
        QCOMPARE(window.showLogButton()->action(), window.showLogAction());
        QCOMPARE(window.showLogButton()->parentWidget(), bar);
        QProgressBar* progress = window.progressBar();
        QCOMPARE(progress->parentWidget(), bar->group(0));
        QVERIFY(!progress->isTextVisible());
        QVERIFY(progress->isHidden());
        QCOMPARE(progress->focusPolicy(), Qt::NoFocus);

        Window shown(true);
        shown.show();
        QVERIFY(shown.groupedStatusBar()->isVisible());
    }

    void toolBarsFollowTheMovableSwitch()
    {
        const WidgetServices services;
        Window window;
        QVERIFY(!window.dockWidgetsMovable());
        auto* toolBar = new QToolBar(QStringLiteral("Edit"), &window);
        // A new tool bar is movable by default, so the change to fixed further down must come from
        // registering it.
        QVERIFY(toolBar->isMovable());
        window.registerToolBar(toolBar);
        // Registering the bar again or passing null adds nothing: the list holds one entry after
        // three calls.
        window.registerToolBar(toolBar);
        window.registerToolBar(nullptr);
        QCOMPARE(window.toolBars().size(), 1);
        QVERIFY(!toolBar->isMovable());

        // A tool bar allowed in no area keeps its movability.
        auto* pinned = new QToolBar(QStringLiteral("Pinned"), &window);
        pinned->setAllowedAreas(Qt::NoToolBarArea);
        window.registerToolBar(pinned);
        // Fixed by hand, so that switching the window to movable below would show up if it touched
        // this bar.
        pinned->setMovable(false);

        Window other;
        auto* otherToolBar = new QToolBar(QStringLiteral("View"), &other);
        other.registerToolBar(otherToolBar);

        QSignalSpy changes(services.options().signaller(), &Orbel::OptionsUI::OptionsSignaller::dockWidgetsMovableChanged);
        window.setDockWidgetsMovable(true);
        // One signal although two windows react: a window that hears of the change must not
        // announce it again.
        QCOMPARE(changes.size(), 1);
        QVERIFY(services.options().dockWindowsMovable());
        QVERIFY(toolBar->isMovable());
        QVERIFY(!pinned->isMovable());
        // The other window hears of it through the options.
        QVERIFY(other.dockWidgetsMovable());
        QVERIFY(otherToolBar->isMovable());

        // Switched back from the second window, to show that the change travels in both
        // directions.
        other.toggleDockWidgetsMovable();
        QCOMPARE(changes.size(), 2);
        QVERIFY(!window.dockWidgetsMovable());
        QVERIFY(!toolBar->isMovable());

        // A window made now starts from the option.
        services.options().setDockWindowsMovable(true);
        Window later;
        QVERIFY(later.dockWidgetsMovable());
    }

    void floatingWindowsMoveWithTheWindow()
    {
        const WidgetServices services;
        Window window;
        window.setGeometry(200, 200, 600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto* docked = new QDockWidget(QStringLiteral("Docked"), &window);
        window.addDockWidget(Qt::LeftDockWidgetArea, docked);
        auto* floating = new QDockWidget(QStringLiteral("Floating"), &window);
        window.addDockWidget(Qt::RightDockWidgetArea, floating);
        floating->setFloating(true);
        floating->move(700, 300);
        auto* dockedBar = new QToolBar(QStringLiteral("Docked"), &window);
        window.addToolBar(dockedBar);
        auto* floatingBar = new QToolBar(QStringLiteral("Floating"), &window);
        // The Tool flag turns the bar into a window of its own, which is what isFloating()
        // reports. Changing the flags hides a widget, so show() has to come afterwards.
        floatingBar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        floatingBar->move(50, 60);
        floatingBar->show();
        QVERIFY(floatingBar->isFloating());
        auto* editor = new QWidget(&window, Qt::Tool);
        editor->move(400, 420);
        window.addSubWindowWidget(editor);
        // Like the repeated registration of the floating dock below, this must not add a second
        // entry; a widget listed twice would be moved twice, by (20, -10).
        window.addSubWindowWidget(editor);
        QCOMPARE(window.subWindowWidgets().size(), 1);
        for (QDockWidget* dock : { docked, floating })
            window.registerDockWidget(dock);
        window.registerDockWidget(floating);
        QCOMPARE(window.dockWidgets().size(), 2);
        for (QToolBar* bar : { dockedBar, floatingBar })
            window.registerToolBar(bar);

        // Read only after all parts are registered and placed, because showing or docking a part
        // may still change its position.
        const QPoint dockedAt = docked->pos();
        const QPoint dockedBarAt = dockedBar->pos();
        const QPoint floatingAt = floating->pos();
        const QPoint floatingBarAt = floatingBar->pos();
        const QPoint editorAt = editor->pos();
        // The event is sent by hand with a difference of (10, -5); the window itself does not
        // move. The floating parts therefore have to be shifted by the window's own handling of
        // the event.
        QMoveEvent move(window.pos() + QPoint(10, -5), window.pos());
        QApplication::sendEvent(&window, &move);

        QCOMPARE(floating->pos(), floatingAt + QPoint(10, -5));
        QCOMPARE(floatingBar->pos(), floatingBarAt + QPoint(10, -5));
        QCOMPARE(editor->pos(), editorAt + QPoint(10, -5));
        // Docked parts have positions relative to the window and travel with it anyway, so
        // shifting them as well would push them out of place.
        QCOMPARE(docked->pos(), dockedAt);
        QCOMPARE(dockedBar->pos(), dockedBarAt);
        // No result is compared here: the calls have to get through a mixture of docked and
        // floating parts.
        window.raiseFloatingWindows();
        window.lowerFloatingWindows();
    }

    void closingAnnouncesItself()
    {
        const WidgetServices services;
        Window window;
        window.show();
        QSignalSpy spy(&window, &MainWindow::aboutToClose);
        QVERIFY(window.close());
        QCOMPARE(spy.size(), 1);
        QVERIFY(window.isClosing());
    }

    void paletteChangeRefreshesTheStatusBar()
    {
        const WidgetServices services;
        Window window;
        auto* button = new QToolButton;
        window.groupedStatusBar()->addWidgetToGroup(button, 0);
        // Connected before the palette changes, since the signal is what the wait below looks for.
        QSignalSpy spy(&window, &MainWindow::paletteChanged);
        const QPalette saved = QApplication::palette();
        QPalette palette = saved;
        palette.setColor(QPalette::Window, QColor(0x20, 0x40, 0x60));
        QApplication::setPalette(palette);
        // The change reaches the widgets through posted events.
        QTRY_VERIFY(spy.size() >= 1);
        // The style sheets are copied before the palette is put back, and compared only after
        // that: a failing comparison returns at once and would leave the changed palette to the
        // tests that follow.
        const QString barSheet = window.groupedStatusBar()->styleSheet();
        const QString buttonSheet = button->styleSheet();
        QApplication::setPalette(saved);
        QCoreApplication::processEvents();
        // The colour 0x20, 0x40, 0x60 set above appears as #204060, both in the bar and in the
        // button placed in its group.
        QCOMPARE(barSheet, QStringLiteral("QStatusBar { background: #204060; }"));
        QCOMPARE(buttonSheet, QStringLiteral("QToolButton { background: #204060;}"));
    }

    void logWindowReceivesTheWindowsMessages()
    {
        const WidgetServices services;
        LogObject log;
        // Declared after the log object and before the window, so the window goes first, then the
        // link, then the object the link points to.
        const TestLink link(&log);
        Window window;

        window.emitLogMessage(4, QStringLiteral("Info"));
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages.at(0), qMakePair(4, QStringLiteral("Info")));

        // The opposite direction: a signal of the log object ends up as a message in the window's
        // status bar. It is read at once, well within its 2000 milliseconds.
        emit log.showStatusBarMessage(QStringLiteral("Autosaved"), 2000);
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Autosaved"));

        // The test itself hands over no bar; the window has passed on its own progress bar, for
        // the group "main" and with hiding left to the receiver.
        QCOMPARE(link.bars.size(), 1);
        QCOMPARE(link.bars.at(0).group, QStringLiteral("main"));
        QCOMPARE(link.bars.at(0).bar, window.progressBar());
        QVERIFY(link.bars.at(0).autoHide);

        window.showLogAction()->trigger();
        QCOMPARE(link.shown, QList<bool>{ true });
    }

    void aLogWindowWithoutTheSlotIsReported()
    {
        const WidgetServices services;
        // A plain QObject has neither the slot nor the signal. Connections by signature are
        // checked at run time, so they fail with a warning and not when compiling.
        QObject mute;
        const TestLink link(&mute);
        // Each entry accounts for one message, which is why the same pattern appears twice. An
        // announced message that does not come fails the test, so both connections must be tried
        // and reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QObject::connect: No such")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not send its log messages")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QObject::connect: No such")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not show the log window")));
        Window window;
        window.emitLogMessage(4, QStringLiteral("Info"));
    }

    void noLinkNoLogRouting()
    {
        const WidgetServices services;
        // The link is process-wide; this confirms that the tests before have taken theirs away
        // again.
        QVERIFY(!LogWindowLink::link());
        Window window;
        // Without a link there is nobody to show or receive anything, and both calls must simply
        // return.
        window.showLogWindow();
        window.emitLogMessage(4, QStringLiteral("Info"));
    }

    void identityAnswersAnInterfaceCast()
    {
        const WidgetServices services;
        Window first;
        Window second;
        // Held as a QObject, the window can be recognised as an IDItem only through the interfaces
        // its meta-object declares; the plain object below declares none and gives null.
        QObject* object = &first;
        auto* identity = qobject_cast<Orbel::Util::IDItem*>(object);
        QVERIFY(identity);
        QVERIFY(!identity->id().isNull());
        QCOMPARE(identity->id(), first.id());
        // Each window has its own identity, so two windows that exist together can be told apart
        // by id.
        QVERIFY(qobject_cast<Orbel::Util::IDItem*>(&second)->id() != first.id());
        QObject plain;
        QVERIFY(!qobject_cast<Orbel::Util::IDItem*>(&plain));
    }
};

ORBEL_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
