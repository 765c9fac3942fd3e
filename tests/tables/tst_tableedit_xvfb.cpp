// A table idea's table edited in a real window on an X server (Xvfb), keys
// and clicks sent through the server as a user's would be (xdotool): values
// and a formula typed, a block made bold, copied, pasted, deleted, a row
// added through the header's context menu, a block dragged, a row moved,
// the cell and table dialogs opened from the menu and their changes taken
// with OK, and every step undone through the document. A screenshot is
// saved beside the test.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "model/ops/documentundostack.h"
#include "tables/editor/tablecellpropertiesdialog.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tablepropertiesdialog.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"
#include "tests/support/xserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using Orbel::TableEditUI::TableEdit;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;

using Orbel::Test::clickAt;
using Orbel::Test::keys;
using Orbel::Test::type;
using Orbel::Test::xdotool;

namespace {

// The cell's centre on the screen.
QPoint screenPointOf(const TableEdit& editor, int row, int column)
{
    const QRect rect = editor.view()->visualRect(editor.table()->index(row, column));
    return editor.view()->viewport()->mapToGlobal(rect.center());
}

// A click in the middle of a button, through the server.
void clickButton(const QAbstractButton* button)
{
    QVERIFY(button);
    clickAt(button->mapToGlobal(button->rect().center()));
}

// Right-clicks at the point and clicks the menu entry of that text; false
// when no menu came or it has no such entry.
bool chooseFromContextMenu(const QPoint& global, const QString& text)
{
    clickAt(global, 3);
    if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }))
        return false;
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
        }
    }
    menu->close();
    return false;
}

// Counts what a widget is given: presses, moves with the left button held,
// paints.
class SeenEvents : public QObject
{
public:
    explicit SeenEvents(QWidget* widget) { widget->installEventFilter(this); }
    int presses = 0;
    int moves = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        else if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
            ++moves;
        else if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QString shown(const Table* table, int row, int column)
{
    const TableCell* cell = table->cellAt(row, column);
    return cell ? cell->displayText() : QString();
}

} // namespace

class TestTableEditXvfb : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::TableDocument> m_doc;
    std::unique_ptr<QWidget> m_window;
    TableEdit* m_editor = nullptr;

    Table* table() const { return m_doc->table(); }
    Orbel::Document::DocumentUndoStack* history() const { return m_doc->history(); }

private slots:
    void initTestCase()
    {
        if (!Orbel::Test::onXcb())
            return;
        Orbel::Test::startTableDocumentServices();
        m_doc = std::make_unique<Orbel::Test::TableDocument>(20, 8);
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("Table"));
        auto* layout = new QVBoxLayout(m_window.get());
        m_editor = new TableEdit(m_doc->idea, m_window.get(), true);
        m_editor->setTable(table());
        layout->addWidget(m_editor);
        m_window->resize(900, 700);
        m_window->move(0, 0);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        xdotool({ QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Table$"), QStringLiteral("windowfocus"),
                  QStringLiteral("--sync") });
        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
        history()->clear();
    }

    void cleanupTestCase()
    {
        if (!Orbel::Test::onXcb())
            return;
        m_window.reset();
        m_doc.reset();
        Orbel::Test::stopTableDocumentServices();
    }

    // Headless: the same test again on an X server of its own.
    void underAnXServer()
    {
        Orbel::Test::passesUnderXServer(QStringLiteral("tst_tableedit_xvfb"), { "TestTableEditXvfb::aUsersSession()" });
    }

    void aUsersSession()
    {
        if (!Orbel::Test::onXcb())
            QSKIP("runs on the X server (see underAnXServer)");
        Table* t = table();

        // Numbers and a formula typed into A1, B1 and C1.
        clickAt(screenPointOf(*m_editor, 0, 0));
        QTRY_COMPARE(m_editor->currentCursor().toString(), QStringLiteral("A1"));
        type(QStringLiteral("12"));
        keys({ QStringLiteral("Tab") });
        type(QStringLiteral("30"));
        keys({ QStringLiteral("Tab") });
        type(QStringLiteral("=A1+B1"));
        keys({ QStringLiteral("Return") });
        QTRY_COMPARE(shown(t, 0, 2), QStringLiteral("42"));
        QCOMPARE(shown(t, 0, 0), QStringLiteral("12"));
        QCOMPARE(t->cellAt(0, 2)->formula(), QStringLiteral("=A1+B1"));
        QCOMPARE(history()->count(), 3);

        // The row selected with Shift and the arrows, made bold.
        clickAt(screenPointOf(*m_editor, 0, 0));
        keys({ QStringLiteral("shift+Right"), QStringLiteral("shift+Right") });
        QTRY_COMPARE(m_editor->currentCursor().toString(), QStringLiteral("A1:C1"));
        m_editor->setFontWeight(QFont::Bold);
        QVERIFY(t->cellAt(0, 1)->font().bold());
        QCOMPARE(history()->count(), 4);

        // Copied and pasted at E5: the formula follows the block.
        keys({ QStringLiteral("ctrl+c") });
        QTRY_VERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/orbel-space-table")));
        clickAt(screenPointOf(*m_editor, 4, 4));
        QTRY_COMPARE(m_editor->currentCursor().toString(), QStringLiteral("E5"));
        keys({ QStringLiteral("ctrl+v") });
        QTRY_COMPARE(shown(t, 4, 6), QStringLiteral("42"));
        QCOMPARE(t->cellAt(4, 6)->formula(), QStringLiteral("=E5+F5"));
        QVERIFY(t->cellAt(4, 5)->font().bold());
        QCOMPARE(history()->count(), 5);

        // Delete empties the pasted first cell; the formula reads 0 there.
        keys({ QStringLiteral("Delete") });
        QTRY_VERIFY(!t->cellAt(4, 4));
        QTRY_COMPARE(shown(t, 4, 6), QStringLiteral("30"));
        QCOMPARE(history()->count(), 6);

        // A row added above row 1 through the row header's menu.
        QHeaderView* rows = m_editor->view()->verticalHeader();
        const auto onRow = [rows](int row) {
            return rows->viewport()->mapToGlobal(QPoint(rows->width() / 2, rows->sectionViewportPosition(row) + 4));
        };
        QVERIFY(chooseFromContextMenu(onRow(0), QStringLiteral("&Add Row")));
        QTRY_COMPARE(shown(t, 1, 2), QStringLiteral("42"));
        QCOMPARE(t->rowCount(), 21);
        QCOMPARE(history()->count(), 7);

        // A2:B2 taken with the mouse by B2 and dropped on A10, where the
        // block's corner lands: a move. (A press on A2 again would be a
        // double click, which edits.)
        clickAt(screenPointOf(*m_editor, 1, 0));
        keys({ QStringLiteral("shift+Right") });
        QTRY_COMPARE(m_editor->currentCursor().toString(), QStringLiteral("A2:B2"));
        const QPoint from = screenPointOf(*m_editor, 1, 1);
        const QPoint to = screenPointOf(*m_editor, 9, 0);
        const auto at = [](const QPoint& point) {
            return QStringList{ QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()) };
        };
        // The view takes a drag from the second move with the button held,
        // and the server merges moves the program has not read yet: the
        // press and the first move are each read before the next is sent.
        // The drag then runs its own loop over the rest.
        SeenEvents seen(m_editor->view()->viewport());
        xdotool(at(from) + QStringList{ QStringLiteral("mousedown"), QStringLiteral("1") });
        QTRY_VERIFY(seen.presses > 0);
        xdotool(at(from + QPoint(0, 12)));
        QTRY_VERIFY(seen.moves > 0);
        xdotool(at((from + to) / 2) + QStringList{ QStringLiteral("sleep"), QStringLiteral("0.2") } + at(to)
                + QStringList{ QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mouseup"),
                               QStringLiteral("1") });
        QTRY_COMPARE(shown(t, 9, 0), QStringLiteral("12"));
        QCOMPARE(shown(t, 9, 1), QStringLiteral("30"));
        QVERIFY(!t->cellAt(1, 0) && !t->cellAt(1, 1));
        QCOMPARE(history()->count(), 8);

        // Row 10 moved down through its header's menu.
        QVERIFY(chooseFromContextMenu(onRow(9), QStringLiteral("M&ove Row Down")));
        QTRY_COMPARE(shown(t, 10, 0), QStringLiteral("12"));
        QVERIFY(!t->cellAt(9, 0));
        QCOMPARE(history()->count(), 9);

        // The cell dialog from a cell's menu: the row centred.
        QVERIFY(chooseFromContextMenu(screenPointOf(*m_editor, 10, 0), QStringLiteral("&Format Cells...")));
        Orbel::TableEditUI::TableCellPropertiesDialog* cellDialog = nullptr;
        QTRY_VERIFY((cellDialog = m_editor->findChild<Orbel::TableEditUI::TableCellPropertiesDialog*>())
                    && cellDialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(cellDialog));
        // The menu opened inside the moved row's selection keeps it.
        QCOMPARE(cellDialog->selectedCellsLE->text(), QStringLiteral("A11:H11"));
        cellDialog->horizontalAlignmentCB->setCurrentIndex(cellDialog->horizontalAlignmentCB->findData(8));
        const QPointer<QWidget> cellDialogShown(cellDialog);
        clickButton(cellDialog->buttonBox->button(QDialogButtonBox::Ok));
        QTRY_VERIFY(!cellDialogShown);
        QTRY_COMPARE(history()->count(), 10);
        QCOMPARE(t->cellAt(10, 0)->alignment() & 30, 8);

        // The table dialog from the same menu: more padding in every cell.
        const int padding = t->cellPadding();
        QVERIFY(chooseFromContextMenu(screenPointOf(*m_editor, 10, 0), QStringLiteral("&Table Properties...")));
        Orbel::TableEditUI::TablePropertiesDialog* tableDialog = nullptr;
        QTRY_VERIFY((tableDialog = m_editor->findChild<Orbel::TableEditUI::TablePropertiesDialog*>())
                    && tableDialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(tableDialog));
        tableDialog->cellPaddingSB->setValue(padding + 3);
        const QPointer<QWidget> tableDialogShown(tableDialog);
        clickButton(tableDialog->buttonBox->button(QDialogButtonBox::Ok));
        QTRY_VERIFY(!tableDialogShown);
        QTRY_COMPARE(history()->count(), 11);
        QCOMPARE(t->cellPadding(), padding + 3);
        QCOMPARE(history()->undoText(), QStringLiteral("Change settings"));

        // The screen as the user sees it now: the menu and the dialogs gone,
        // the window painted afresh once the server has shown what lay
        // beneath them.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        SeenEvents painted(m_editor->view()->viewport());
        m_window->update();
        QTRY_VERIFY(painted.paints > 0);
        m_window->repaint();
        const QString screenshot = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_tableedit_xvfb.png");
        QVERIFY(m_window->screen()->grabWindow(0).save(screenshot));

        // Every step undone through the document leaves the empty table.
        while (history()->canUndo())
            history()->undo();
        QCOMPARE(t->cellCount(), 0);
        QCOMPARE(t->rowCount(), 20);
        QCOMPARE(t->cellPadding(), padding);
    }
};

ORBEL_TEST_MAIN(TestTableEditXvfb)
#include "tst_tableedit_xvfb.moc"
