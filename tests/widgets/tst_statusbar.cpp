/*
 * Checks StatusBarWithGroupedWidgets and ActionStatusBarButton: what a group accepts, which tool
 * buttons a style sheet update reaches, how the bar is painted, and how a button follows its
 * action. The painting test renders two windows with the same contents, one with style sheets set
 * on it and one without, and compares them pixel by pixel. The application palette is shared by
 * the whole process, so WindowColorScope puts it back when a test leaves its scope.
 */
#include "tests/support/testenvironment.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

using Orbel::UIUtil::ActionStatusBarButton;
using Orbel::UIUtil::StatusBarWithGroupedWidgets;

namespace {

// Sets the application palette with another window colour for one scope.
class WindowColorScope
{
public:
    // The whole palette is saved, not just the window colour, so other roles changed while the
    // scope lives are undone with it; barLooksAsWithItsSheets() relies on this for its button
    // colour.
    explicit WindowColorScope(const QColor& color)
        : m_saved(QApplication::palette())
    {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Window, color);
        QApplication::setPalette(palette);
    }
    ~WindowColorScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

enum class ButtonState { Plain, Hovered, Pressed, Checked, Disabled };

// A window with the status bar as the main window fills it: a message, a
// label and a progress bar in group 0, action buttons in the group and one
// beside it. With the sheets, the bar and its buttons also carry the style
// sheets they were once made with.
struct BarWindow
{
    QMainWindow window;
    QList<QAction*> actions;
    QList<ActionStatusBarButton*> buttons;

    // The actions belong to the window, and the lists only borrow pointers. The state of an action
    // is set before its buttons are made, so checked and disabled have to be picked up on
    // construction.
    BarWindow(bool sheets, ButtonState state)
    {
        auto* bar = new StatusBarWithGroupedWidgets(&window);
        window.setStatusBar(bar);
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        auto* label = new QLabel(QStringLiteral("100%"));
        bar->addWidgetToGroup(label, 0);
        auto* progress = new QProgressBar;
        progress->setValue(40);
        bar->addWidgetToGroup(progress, 0);
        for (int i = 0; i < 3; ++i) {
            auto* action = new QAction(QIcon(pixmap), QStringLiteral("Zoom %1").arg(i), &window);
            action->setCheckable(state == ButtonState::Checked);
            action->setChecked(state == ButtonState::Checked);
            action->setEnabled(state != ButtonState::Disabled);
            actions.append(action);
            auto* button = new ActionStatusBarButton(action, bar->group(0));
            bar->addWidgetToGroup(button, 0);
            buttons.append(button);
        }
        auto* beside = new ActionStatusBarButton(actions.first(), bar);
        bar->addPermanentWidget(beside, 0);
        buttons.append(beside);
        // The colour becomes fixed text here, so a palette for the test has to be in place before
        // a BarWindow is built.
        const QString color = Orbel::UIUtil::defaultWindowColorName();
        if (sheets) {
            bar->setStyleSheet(QStringLiteral("QStatusBar { background: %1; }").arg(color));
            for (ActionStatusBarButton* button : std::as_const(buttons))
                button->setStyleSheet(QStringLiteral("QToolButton { background: %1; }").arg(color));
        }
        bar->showMessage(QStringLiteral("Ready"));
        window.resize(480, 200);
        window.show();
        // Hover and press are faked on one button in the group and on the one beside it, without a
        // real mouse. Qt takes the hovered look from WA_UnderMouse, and the event tells the button
        // of it; setDown() gives the pressed look without a click. Checked and disabled come from
        // the actions instead.
        for (ActionStatusBarButton* button : { buttons.first(), buttons.last() }) {
            if (state == ButtonState::Hovered) {
                button->setAttribute(Qt::WA_UnderMouse, true);
                const QPointF centre = QRectF(button->rect()).center();
                QHoverEvent enter(QEvent::HoverEnter, centre, centre, QPointF(-1, -1));
                QApplication::sendEvent(button, &enter);
            } else if (state == ButtonState::Pressed) {
                button->setDown(true);
            }
        }
    }

    QImage image() { return window.grab().toImage(); }
};

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void addWidgetToGroupTakesOnlyGroupZero_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("added");
        // With one group, 0 is the only index in range, and 1 is the first past the end.
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1, the group count") << 1 << false;
        QTest::newRow("-1") << -1 << false;
    }

    void addWidgetToGroupTakesOnlyGroupZero()
    {
        QFETCH(int, group);
        QFETCH(bool, added);
        QWidget window;
        // Both objects are on the stack, with the bar as a child of the window. Declared later,
        // the bar is destroyed first and leaves its parent; the other way round, the window would
        // delete a stack object.
        StatusBarWithGroupedWidgets bar(&window);
        QCOMPARE(bar.groupCount(), 1);
        QWidget* groupZero = bar.group(0);
        QVERIFY(groupZero);
        QCOMPARE(groupZero->layout()->spacing(), 0);
        QCOMPARE(groupZero->layout()->contentsMargins(), QMargins());

        auto* label = new QLabel(QStringLiteral("100%"));
        bar.addWidgetToGroup(label, group);
        QCOMPARE(label->parentWidget() == groupZero, added);
        QCOMPARE(groupZero->layout()->count(), added ? 1 : 0);
        // A refused label still has no parent, so the test has to free it; an accepted one goes
        // with the group.
        if (!added)
            delete label;
    }

    void paletteChangeReachesEveryToolButton()
    {
        QWidget window;
        StatusBarWithGroupedWidgets bar(&window);
        auto* inGroup = new QToolButton;
        bar.addWidgetToGroup(inGroup, 0);
        // A button inside a plain widget of the group is found as well.
        auto* holder = new QWidget;
        auto* nested = new QToolButton(holder);
        bar.addWidgetToGroup(holder, 0);
        auto* direct = new QToolButton(&bar);

        const QColor color(12, 34, 56);
        const WindowColorScope scope(color);
        bar.updateStyleSheets();
        // 12, 34 and 56 are 0c, 22 and 38 in hex. The texts are compared exactly, down to the
        // space before the closing brace, which the bar's sheet has and the buttons' sheet lacks.
        QCOMPARE(bar.styleSheet(), QStringLiteral("QStatusBar { background: #0c2238; }"));
        for (QToolButton* button : { inGroup, nested, direct })
            QCOMPARE(button->styleSheet(), QStringLiteral("QToolButton { background: #0c2238;}"));
    }

    // A new bar and the action buttons made in it take the window colour
    // from palettes and a fill instead of style sheets, with the same pixels.
    void barLooksAsWithItsSheets_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("state");
        for (const bool dark : { false, true }) {
            const char* palette = dark ? "dark palette" : "default palette";
            QTest::addRow("%s, plain", palette) << dark << int(ButtonState::Plain);
            QTest::addRow("%s, hovered", palette) << dark << int(ButtonState::Hovered);
            QTest::addRow("%s, pressed", palette) << dark << int(ButtonState::Pressed);
            QTest::addRow("%s, checked", palette) << dark << int(ButtonState::Checked);
            QTest::addRow("%s, disabled", palette) << dark << int(ButtonState::Disabled);
        }
    }

    void barLooksAsWithItsSheets()
    {
        QFETCH(bool, dark);
        QFETCH(int, state);
        // The pointer lets the scope outlive the if block; it has to cover the building and the
        // grabbing of the windows below.
        std::unique_ptr<WindowColorScope> scope;
        if (dark) {
            scope = std::make_unique<WindowColorScope>(QColor(40, 40, 40));
            // A button colour unlike the window's shows which one a panel takes.
            QPalette palette = QApplication::palette();
            palette.setColor(QPalette::Button, QColor(90, 20, 20));
            QApplication::setPalette(palette);
        }
        BarWindow sheets(true, ButtonState(state));
        BarWindow palettes(false, ButtonState(state));
        // Without these two checks, a bar that had set sheets of its own would make the test
        // compare sheets with sheets.
        QVERIFY(palettes.buttons.first()->styleSheet().isEmpty());
        QVERIFY(palettes.window.statusBar()->styleSheet().isEmpty());
        const QImage expected = sheets.image();
        QCOMPARE(palettes.image(), expected);
        // The state shows: the image differs from the plain one.
        if (ButtonState(state) != ButtonState::Plain) {
            // Equal images would also come from a state that neither window draws. The plain
            // window is built under the same palette, so a difference is due to the state.
            BarWindow plain(false, ButtonState::Plain);
            QVERIFY(plain.image() != expected);
        }
    }

    void buttonMirrorsItsAction()
    {
        QAction action(QStringLiteral("Zoom"));
        action.setToolTip(QStringLiteral("Zoom the view"));
        action.setWhatsThis(QStringLiteral("Sets the zoom."));
        ActionStatusBarButton button(&action, nullptr);
        QVERIFY(button.autoRaise());
        QCOMPARE(button.text(), QStringLiteral("Zoom"));
        QCOMPARE(button.toolTip(), QStringLiteral("Zoom the view"));
        QCOMPARE(button.whatsThis(), QStringLiteral("Sets the zoom."));
        QVERIFY(!button.isCheckable());
        // Made without a bar, the button does carry a style sheet. Only its start is compared, as
        // the colour depends on the palette in use.
        QVERIFY(button.styleSheet().startsWith(QStringLiteral("QToolButton { background: #")));

        // These changes come after construction, so the button has to follow its action live.
        action.setCheckable(true);
        action.setChecked(true);
        action.setEnabled(false);
        QVERIFY(button.isCheckable());
        QVERIFY(button.isChecked());
        QVERIFY(!button.isEnabled());
        action.setEnabled(true);
        action.setText(QStringLiteral("Layers"));
        QVERIFY(button.isEnabled());
        QCOMPARE(button.text(), QStringLiteral("Layers"));
    }

    void buttonClickTriggersUntilTheActionIsGone()
    {
        // The action has no parent, as the test deletes it while the button lives.
        auto* action = new QAction(QStringLiteral("Layers"));
        QSignalSpy triggered(action, &QAction::triggered);
        ActionStatusBarButton button(action, nullptr);
        button.click();
        QCOMPARE(triggered.size(), 1);

        delete action;
        QVERIFY(!button.action());
        // With the action gone, a click and a direct change notice must both do nothing, and the
        // last text stays.
        button.click();
        button.onActionChanged();
        QCOMPARE(button.text(), QStringLiteral("Layers"));
    }

    void buttonWithoutActionIsInert()
    {
        ActionStatusBarButton button(nullptr, nullptr);
        button.click();
        QVERIFY(button.text().isEmpty());
    }
};

ORBEL_TEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
