// A table idea's table edited in a real window on an X server (Xvfb), keys
// and clicks sent through the server as a user's would be (xdotool): values
// and a formula typed, a block made bold, copied, pasted, deleted, a row
// added through the header's context menu, and every step undone through
// the document. A screenshot is saved beside the test.
//
// Run headless, the test starts itself again under xvfb-run on the xcb
// platform and passes when that run passes.
#include "model/ops/documentundostack.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"
#include "tests/support/xserver.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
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
        const QPoint onRow1 = rows->viewport()->mapToGlobal(QPoint(rows->width() / 2, rows->sectionViewportPosition(0) + 4));
        clickAt(onRow1, 3);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* addRow = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == QLatin1String("&Add Row"))
                addRow = action;
        }
        QVERIFY(addRow);
        const QPoint entry = menu->mapToGlobal(menu->actionGeometry(addRow).center());
        clickAt(entry);
        QTRY_COMPARE(shown(t, 1, 2), QStringLiteral("42"));
        QCOMPARE(t->rowCount(), 21);
        QCOMPARE(history()->count(), 7);

        // The screen as the user sees it now: the menu gone, the window
        // painted afresh.
        QTRY_VERIFY(!QApplication::activePopupWidget());
        m_window->repaint();
        const QString screenshot = QCoreApplication::applicationDirPath() + QStringLiteral("/tst_tableedit_xvfb.png");
        QVERIFY(m_window->screen()->grabWindow(0).save(screenshot));

        // Every step undone through the document leaves the empty table.
        while (history()->canUndo())
            history()->undo();
        QCOMPARE(t->cellCount(), 0);
        QCOMPARE(t->rowCount(), 20);
    }
};

ORBEL_TEST_MAIN(TestTableEditXvfb)
#include "tst_tableedit_xvfb.moc"
