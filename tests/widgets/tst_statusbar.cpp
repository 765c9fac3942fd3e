#include "tests/support/testenvironment.h"
#include "widgets/windows/actionstatusbarbutton.h"
#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Orbel::UIUtil::ActionStatusBarButton;
using Orbel::UIUtil::StatusBarWithGroupedWidgets;

namespace {

// Sets the application palette with another window colour for one scope.
class WindowColorScope
{
public:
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

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void addWidgetToGroupTakesOnlyGroupZero_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("added");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1, the group count") << 1 << false;
        QTest::newRow("-1") << -1 << false;
    }

    void addWidgetToGroupTakesOnlyGroupZero()
    {
        QFETCH(int, group);
        QFETCH(bool, added);
        QWidget window;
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
        QCOMPARE(bar.styleSheet(), QStringLiteral("QStatusBar { background: #0c2238; }"));
        for (QToolButton* button : { inGroup, nested, direct })
            QCOMPARE(button->styleSheet(), QStringLiteral("QToolButton { background: #0c2238;}"));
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
        QVERIFY(button.styleSheet().startsWith(QStringLiteral("QToolButton { background: #")));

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
        auto* action = new QAction(QStringLiteral("Layers"));
        QSignalSpy triggered(action, &QAction::triggered);
        ActionStatusBarButton button(action, nullptr);
        button.click();
        QCOMPARE(triggered.size(), 1);

        delete action;
        QVERIFY(!button.action());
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
