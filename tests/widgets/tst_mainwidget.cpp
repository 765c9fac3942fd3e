/*
 * Checks how a MainWidget stacks its menu bar, tool bars, editor and status bar in one column, and
 * how sub-windows follow their main window. Tool bars and breaks are collected first and placed by
 * rebuildLayout(): a width of 0 keeps to the breaks, while a positive width ignores them and wraps
 * the bars to fit. Two helpers turn the finished layout into short texts, so most layout tests
 * need no window on screen. The tests for geometry and focus do show one and wait for the events.
 * A new set of services is made for each test.
 */
#include "tests/support/testenvironment.h"
#include "tests/widgets/helper_widgetservices.h"
#include "widgets/windows/keytip.h"
#include "widgets/windows/mainwidget.h"
#include "widgets/windows/sdimainwindow.h"
#include "widgets/windows/sdisubwindowwidget.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMoveEvent>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using Orbel::OrbelWidgets::MainWidget;
using Orbel::OrbelWidgets::SDIMainWindow;
using Orbel::OrbelWidgets::SDISubWindowWidget;
using Orbel::Test::WidgetServices;

namespace {

// A tool bar of a fixed hinted width, so that rows can be predicted.
class SizedToolBar : public QToolBar
{
public:
    // The title doubles as the object name, which is what orderOf() would print for a bar placed
    // directly in the column.
    SizedToolBar(const QString& title, int width)
        : QToolBar(title)
        , m_width(width)
    {
        setObjectName(title);
    }
    // The height of 24 is what the geometry tests count with: rows begin at 0, 24 and 48.
    QSize sizeHint() const override { return QSize(m_width, 24); }

private:
    int m_width;
};

// The tool-bar rows of the widget's layout: the titles per row, rows
// joined by "|".
QString rowsOf(const MainWidget& widget)
{
    QStringList rows;
    QLayout* column = widget.layout();
    // Before the first layout there is no column, and the result is then an empty string. Entries
    // that are not horizontal rows, such as the menu bar or the editor, are skipped.
    for (int i = 0; column && i < column->count(); ++i) {
        auto* row = qobject_cast<QHBoxLayout*>(column->itemAt(i)->layout());
        if (!row)
            continue;
        QStringList titles;
        bool endsWithStretch = false;
        for (int j = 0; j < row->count(); ++j) {
            QLayoutItem* item = row->itemAt(j);
            if (auto* bar = qobject_cast<QToolBar*>(item->widget()))
                titles << bar->windowTitle();
            // Overwritten by each item, so after the loop it tells about the last one. A, B and a
            // stretch give "A+B"; without the stretch at the end the text is "A+B(no stretch)",
            // and the comparison fails.
            endsWithStretch = item->spacerItem() != nullptr;
        }
        // A row with items but no bar is made visible as "(stretch only)", so that a superfluous
        // row fails the test. A row without any items adds nothing to the text.
        if (!titles.isEmpty())
            rows << titles.join('+') + (endsWithStretch ? QString() : QStringLiteral("(no stretch)"));
        else if (row->count() > 0)
            rows << QStringLiteral("(stretch only)");
    }
    return rows.join('|');
}

// The parts from top to bottom, by object name; "rows" for the tool bars.
QStringList orderOf(const MainWidget& widget)
{
    QStringList order;
    QLayout* column = widget.layout();
    for (int i = 0; column && i < column->count(); ++i) {
        QLayoutItem* item = column->itemAt(i);
        if (item->layout()) {
            // Neighbouring rows are merged into one entry: two rows of bars between menu and
            // editor still give "menu", "rows", "central".
            if (order.isEmpty() || order.last() != QLatin1String("rows"))
                order << QStringLiteral("rows");
        } else if (item->widget()) {
            order << item->widget()->objectName();
        }
    }
    return order;
}

// A document window with the least key-tip operations: no tips at all.
class Window : public SDIMainWindow
{
public:
    Window()
        : SDIMainWindow(nullptr, false)
    {
    }

    bool keyTipsShown() const override { return false; }
    void setKeyTipsActive(bool) override {}
    QString accessKey(const QString& text) const override { return Orbel::UIUtil::KeyTip::accessKey(text); }
    void placeKeyTips() override {}
    void createKeyTips(QObject*) override {}
    void assignKeyTipTexts() override {}
    bool hideKeyTips() override { return false; }
    void createWindowKeyTips() override {}
    bool createMenuKeyTips(QMenu*) override { return false; }
    void deleteKeyTips() override {}
    bool handleKeyTipKey(QKeyEvent*) override { return false; }
    void createStatusBarKeyTips() override {}
};

// Counts the stacking changes a widget is told of.
class StackingCounter : public QObject
{
public:
    int changes = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not change how the
    // window behaves.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++changes;
        return false;
    }
};

} // namespace

class TestMainWidget : public QObject
{
    Q_OBJECT

private:
    // The widgets are locals of the test functions and are gone before cleanup() runs, so the
    // services outlive them.
    std::unique_ptr<WidgetServices> m_services;

private slots:
    void init() { m_services = std::make_unique<WidgetServices>(); }
    void cleanup() { m_services.reset(); }

    void toolBarRows_data()
    {
        QTest::addColumn<QStringList>("entries"); // "title:width", or "|" for a break
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("rows");

        // A and B need 100 + 120 = 220 of the 250 pixels; with C it would be 310, so C wraps. The
        // sums contain no margins or spacing, so adding some to the rows would break these cases.
        const QStringList three = { "A:100", "B:120", "C:90" };
        QTest::newRow("two share a row, the third wraps") << three << 250 << "A+B|C";
        // 100 + 150 is exactly 250 and still fits: a row may be filled to the last pixel.
        QTest::newRow("exactly the width") << QStringList{ "A:100", "B:150", "C:90" } << 250 << "A+B|C";
        // 219 is one less than A and B need. C then joins B, as 120 + 90 = 210 fits.
        QTest::newRow("one pixel short") << three << 219 << "A|B+C";
        QTest::newRow("all in one") << three << 310 << "A+B+C";
        // A bar that fits nowhere is placed nonetheless, without an empty row before it.
        QTest::newRow("a bar wider than the widget has its own row") << QStringList{ "A:400", "B:50" } << 250
                                                                      << "A|B";
        QTest::newRow("strict: a break first makes no empty row") << QStringList{ "|", "A:100", "B:120" } << 0
                                                                  << "A+B";
        // The two breaks at the end have no bar after them and must not leave empty rows behind.
        QTest::newRow("strict: breaks start rows") << QStringList{ "A:100", "|", "B:120", "C:90", "|", "|" } << 0
                                                   << "A|B+C";
        // 100 + 120 + 50 = 270 fits in 300, so all three share a row in spite of the breaks
        // between them.
        QTest::newRow("wrapping ignores breaks") << QStringList{ "A:100", "|", "B:120", "|", "C:50" } << 300
                                                 << "A+B+C";
    }

    void toolBarRows()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, width);
        QFETCH(QString, rows);

        MainWidget widget(nullptr, true, false, true);
        for (const QString& entry : std::as_const(entries)) {
            if (entry == QLatin1String("|"))
                widget.addToolBarBreak();
            else
                widget.addToolBar(new SizedToolBar(entry.section(':', 0, 0), entry.section(':', 1).toInt()));
        }
        widget.rebuildLayout(width);
        QCOMPARE(rowsOf(widget), rows);
    }

    void aGoneToolBarDropsOut()
    {
        MainWidget widget(nullptr, true, false, true);
        auto* first = new SizedToolBar(QStringLiteral("A"), 100);
        widget.addToolBar(first);
        auto* second = new SizedToolBar(QStringLiteral("B"), 100);
        widget.addToolBar(second);
        widget.addToolBar(new SizedToolBar(QStringLiteral("C"), 100));
        // Width 0 asks for the strict layout; there are no breaks, so the three bars stand in one
        // row.
        widget.rebuildLayout(0);
        QCOMPARE(rowsOf(widget), QStringLiteral("A+B+C"));
        delete second;
        // Strictly laid out, a gone bar ends its row; wrapped, it is skipped.
        widget.rebuildLayout(0);
        QCOMPARE(rowsOf(widget), QStringLiteral("A|C"));
        // Both remaining bars need 200 of the 500 pixels and share a row again, so the gap left by
        // B has no lasting effect.
        widget.rebuildLayout(500);
        QCOMPARE(rowsOf(widget), QStringLiteral("A+C"));
    }

    void rowsThatStayKeepTheirLayouts()
    {
        MainWidget widget(nullptr, true, false, true);
        for (const char* title : { "A", "B", "C" })
            widget.addToolBar(new SizedToolBar(QString::fromLatin1(title), 100));
        // The three bars need 300 pixels. 250 and the 299 used below thus give the same rows, and
        // 299 is the last width at which C still wraps.
        widget.rebuildLayout(250);
        QCOMPARE(rowsOf(widget), QStringLiteral("A+B|C"));
        QLayout* firstRow = widget.layout()->itemAt(0)->layout();
        QVERIFY(firstRow);

        // Wider, but not wide enough for C: the same rows in the same
        // layouts.
        widget.rebuildLayout(299);
        // Comparing the pointers shows that the row object itself was kept, not merely rebuilt
        // with the same bars.
        QCOMPARE(widget.layout()->itemAt(0)->layout(), firstRow);
        QCOMPARE(rowsOf(widget), QStringLiteral("A+B|C"));

        // A new part is laid out although the rows stay.
        widget.menuBar()->setObjectName(QStringLiteral("menu"));
        // Width and rows are the same as before, so a shortcut that looks at the rows alone would
        // leave the menu bar out.
        widget.rebuildLayout(299);
        QCOMPARE(orderOf(widget), QStringList({ "menu", "rows" }));
        QCOMPARE(rowsOf(widget), QStringLiteral("A+B|C"));

        // A part replaced by another at the same place.
        widget.setMenuBar(new QMenuBar(&widget));
        widget.menuBar()->setObjectName(QStringLiteral("new menu"));
        // Now even the number of parts is unchanged; the rebuild has to notice that the widget in
        // the first place is a different one.
        widget.rebuildLayout(299);
        QCOMPARE(orderOf(widget), QStringList({ "new menu", "rows" }));
    }

    void partsFromTopToBottom_data()
    {
        QTest::addColumn<bool>("toolBarsAtTop");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("tool bars at the top")
            << true << QStringList{ "menu", "top", "rows", "central", "bottom", "status" };
        QTest::newRow("tool bars below the editor")
            << false << QStringList{ "menu", "top", "central", "rows", "bottom", "status" };
    }

    void partsFromTopToBottom()
    {
        QFETCH(bool, toolBarsAtTop);
        QFETCH(QStringList, order);
        // Built with the opposite setting, so that setToolBarsAtTop() below is a real change in
        // both rows of the table.
        MainWidget widget(nullptr, true, false, !toolBarsAtTop);
        widget.menuBar()->setObjectName(QStringLiteral("menu"));
        widget.topWidget()->setObjectName(QStringLiteral("top"));
        widget.bottomWidget()->setObjectName(QStringLiteral("bottom"));
        widget.statusBar()->setObjectName(QStringLiteral("status"));
        auto* central = new QTextEdit(&widget);
        central->setObjectName(QStringLiteral("central"));
        widget.setCentralWidget(central);
        widget.addToolBar(new SizedToolBar(QStringLiteral("A"), 100));
        // The switch lays the parts out anew.
        widget.setToolBarsAtTop(toolBarsAtTop);
        QCOMPARE(orderOf(widget), order);

        // Without the status bar in the layout it can still be shown.
        widget.setEnableStatusBar(false);
        QVERIFY(!orderOf(widget).contains(QStringLiteral("status")));
        widget.show();
        widget.showStatusBar();
        QVERIFY(widget.statusBar()->isVisible());
        // Taken out of the layout, the status bar must still be a child of the widget; without a
        // parent it would show up as a window of its own.
        QCOMPARE(widget.statusBar()->parentWidget(), &widget);
    }

    void aShownEditorIsLaidOutInRows()
    {
        // Laid out when first shown, though its first resize comes while
        // it is being shown.
        MainWidget widget(nullptr, true, false, true);
        auto* editor = new QTextEdit(&widget);
        widget.setCentralWidget(editor);
        auto* first = new SizedToolBar(QStringLiteral("A"), 100);
        auto* second = new SizedToolBar(QStringLiteral("B"), 100);
        auto* third = new SizedToolBar(QStringLiteral("C"), 100);
        for (QToolBar* bar : { first, second, third })
            widget.addToolBar(bar);
        // A and B take 200 of the 250 pixels and C would need 300, so two rows are expected.
        widget.resize(250, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Waits for the first bar only: the others are placed by the same layout, so they can be
        // compared directly afterwards.
        QTRY_COMPARE(first->geometry(), QRect(0, 0, 100, 24));
        QCOMPARE(second->geometry(), QRect(100, 0, 100, 24));
        QCOMPARE(third->geometry(), QRect(0, 24, 100, 24));
        // Two rows of 24 pixels put the editor at 48 and leave it 300 - 48 = 252 pixels of height.
        QCOMPARE(editor->geometry(), QRect(0, 48, 250, 252));

        // Narrower, each bar has its own row.
        widget.resize(150, 300);
        // At 150 pixels no two bars fit side by side. Three rows of 24 pixels move the editor down
        // to 72.
        QTRY_COMPARE(second->geometry(), QRect(0, 24, 100, 24));
        QCOMPARE(third->geometry(), QRect(0, 48, 100, 24));
        QCOMPARE(editor->geometry().top(), 72);
    }

    void createdToolBarsTakeTheIconSize()
    {
        MainWidget widget(nullptr, true, false, true);
        widget.setToolBarIconSize(24);
        QToolBar* bar = widget.createToolBar(QStringLiteral("Font Actions"));
        QCOMPARE(bar->windowTitle(), QStringLiteral("Font Actions"));
        QCOMPARE(bar->iconSize(), QSize(24, 24));
        QCOMPARE(widget.toolBarList(), QList<QToolBar*>{ bar });
        // The bar is listed at once but has no parent until rebuildLayout() places it. Up to then
        // Qt's ownership by parent does not cover it.
        QVERIFY(!bar->parent());
        widget.rebuildLayout(0);
        QCOMPARE(bar->parentWidget(), &widget);
    }

    void autoHiddenToolBarsFollowTheFocus()
    {
        // Two editors side by side: the focus leaves one for the other, as
        // it leaves an idea editor for a view.
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        // This widget gets true as the third argument and the other one false; its bar is the one
        // that must come and go with the focus.
        auto* widget = new MainWidget(&window, true, true, true);
        auto* editor = new QTextEdit(widget);
        widget->setCentralWidget(editor);
        QToolBar* bar = widget->createToolBar(QStringLiteral("Format"));
        auto* other = new MainWidget(&window, true, false, true);
        auto* otherEditor = new QLineEdit(other);
        other->setCentralWidget(otherEditor);
        layout->addWidget(widget);
        layout->addWidget(other);
        window.resize(600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        // Without an active window hasFocus() stays false, and the waits below would run into
        // their timeout.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // Laid out while the editor lacks the focus: hidden.
        otherEditor->setFocus();
        QTRY_VERIFY(otherEditor->hasFocus());
        // Laying out must respect the focus too: placing the bar may not make it appear while the
        // other editor is in use.
        widget->rebuildLayout(0);
        QVERIFY(!bar->isVisible());

        // A text edit receives its mouse events through its viewport, so the click goes there; the
        // line edit further down takes it directly.
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTRY_VERIFY(editor->hasFocus());
        QTRY_VERIFY(bar->isVisible());

        QTest::mouseClick(otherEditor, Qt::LeftButton);
        QTRY_VERIFY(otherEditor->hasFocus());
        QTRY_VERIFY(!bar->isVisible());

        // Switched off, the bars stay whatever the focus does.
        widget->setAutoHideToolBars(false);
        // The last change of focus had hidden the bar, so it is shown explicitly before the test
        // checks that it stays.
        widget->showToolBars();
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        QTRY_VERIFY(editor->hasFocus());
        QTest::mouseClick(otherEditor, Qt::LeftButton);
        QTRY_VERIFY(otherEditor->hasFocus());
        QVERIFY(bar->isVisible());
    }

    void captionGoesToTheParentWindow()
    {
        MainWidget alone(nullptr, false, false, true);
        alone.setCaption(QStringLiteral("Alone"));
        QCOMPARE(alone.windowTitle(), QStringLiteral("Alone"));

        // Placed in a sub-window, the editor passes its caption on to that window and keeps no
        // title of its own, in contrast to the widget without a parent above.
        SDISubWindowWidget window(nullptr, Qt::WindowFlags());
        auto* editor = new MainWidget(&window, false, false, true);
        editor->setCaption(QStringLiteral("Idea text"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Idea text"));
        QVERIFY(editor->windowTitle().isEmpty());
    }

    void subWindowsMoveRiseAndSinkWithTheirWindow()
    {
        Window window;
        window.move(100, 100);
        auto* sub = new SDISubWindowWidget(&window, Qt::WindowStaysOnTopHint);
        QCOMPARE(sub->mainWindow(), &window);
        QCOMPARE(sub->parentWidget(), &window);
        QVERIFY(sub->windowFlags().testFlag(Qt::Tool));
        QVERIFY(sub->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        sub->move(400, 300);

        // QMoveEvent takes the new position first, then the old one. The difference is (30, -20),
        // which takes the sub-window from (400, 300) to (430, 280).
        QMoveEvent move(QPoint(130, 80), QPoint(100, 100));
        QApplication::sendEvent(&window, &move);
        QCOMPARE(sub->pos(), QPoint(430, 280));

        StackingCounter counter;
        // Installed after the move, so the counter sees nothing but the restacking: one change for
        // raising, a second for lowering.
        sub->installEventFilter(&counter);
        window.raiseFloatingWindows();
        QCOMPARE(counter.changes, 1);
        window.lowerFloatingWindows();
        QCOMPARE(counter.changes, 2);

        // Without a main window it is an ordinary tool window.
        SDISubWindowWidget loose(nullptr, Qt::WindowFlags());
        QVERIFY(!loose.parentWidget());
        QVERIFY(loose.windowFlags().testFlag(Qt::Tool));
    }
};

ORBEL_TEST_MAIN(TestMainWidget)
#include "tst_mainwidget.moc"
