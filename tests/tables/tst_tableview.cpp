// A table on screen: the view mirrors the table's spans, sizes and hidden
// rows and columns through document undo and a change of table, sends a
// header drag as one size change, moves dragged cells once, and the
// delegate paints frame lines where the cells have them.
#include "model/ops/documentundostack.h"
#include "tables/editor/tablecelldelegate.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tests/support/testenvironment.h"
#include "tests/tables/helper_tabledocument.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using Orbel::TableEditUI::TableCellDelegate;
using Orbel::TableEditUI::TableView;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;
using Orbel::TableLib::TableCursor;
using Orbel::TableLib::TableSelection;

namespace {

// "B2:2x2 C5:1x3": the spans the view shows over the table's grid.
QString viewSpans(const TableView& view)
{
    // The view reports a span's size for each position it covers, not just its first. Rectangles
    // already listed are remembered so that B2:2x2 appears once instead of four times.
    QStringList spans;
    QList<QRect> found;
    const QAbstractItemModel* model = view.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const bool covered = std::any_of(found.cbegin(), found.cend(), [r, c](const QRect& span) { return span.contains(c, r); });
            if (covered || (view.rowSpan(r, c) == 1 && view.columnSpan(r, c) == 1))
                continue;
            // QRect counts x as the column and y as the row, so the column comes first here and in
            // contains(), while the text puts rows before columns.
            found.append(QRect(c, r, view.columnSpan(r, c), view.rowSpan(r, c)));
            spans << QStringLiteral("%1:%2x%3").arg(CellCoords(r, c).toString()).arg(view.rowSpan(r, c)).arg(view.columnSpan(r, c));
        }
    }
    return spans.join(QLatin1Char(' '));
}

// Rows come first and are numbered from one, columns by letter: row index 3 and column index 4
// hidden give "row 4, column E". Nothing hidden gives an empty string.
QString hiddenRowsAndColumns(const TableView& view)
{
    QStringList hidden;
    for (int r = 0; r < view.model()->rowCount(); ++r) {
        if (view.isRowHidden(r))
            hidden << QStringLiteral("row %1").arg(r + 1);
    }
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (view.isColumnHidden(c))
            hidden << QStringLiteral("column %1").arg(Orbel::TableLib::columnName(c));
    }
    return hidden.join(QStringLiteral(", "));
}

// Gives a table one of each thing the view has to mirror: a 2x2 span at B2, a hidden row 4 and
// column E, column A 120 wide and row 3 40 high. The expected strings in theViewMirrorsTheTable()
// depend on these values.
void decorate(Table* table)
{
    TableCell* wide = table->createCell(1, 1);
    wide->setValueFromText(QStringLiteral("wide"));
    wide->setColSpan(2);
    wide->setRowSpan(2);
    table->setRowVisibility(3, false);
    table->setColumnVisibility(4, false);
    table->setColumnWidth(0, 120);
    table->setRowHeight(2, 40);
}

// "B2=b2 C2=c2": every cell's address and text, by place.
QString contents(const Table* table)
{
    // A cell that exists without text would show as "B2=", so an expected empty string demands
    // that the moved cells are gone and not merely blank.
    QStringList parts;
    for (const TableCell* cell : table->cells(true))
        parts << QStringLiteral("%1=%2").arg(cell->coords().toString(), cell->displayText());
    return parts.join(QLatin1Char(' '));
}

// A view whose drags end in a drop on a chosen widget, delivered as the
// platform delivers it when the user lets go there with a move.
class DropInView : public TableView
{
public:
    // Both are set before drag(). The point is in the target's own coordinates, so for a table
    // view the target is its viewport, the widget that visualRect() measures in.
    QPointer<QWidget> dropTarget;
    QPoint dropPoint;

    // startDrag() is protected in Qt's item views; this opens it to the test and offers both copy
    // and move.
    void drag() { startDrag(Qt::CopyAction | Qt::MoveAction); }

protected:
    // Stands in for the drag loop, which would otherwise wait for a real mouse. It sends enter,
    // move and drop straight to the target and returns what came of it, so the rest of startDrag()
    // runs as after a drag by hand.
    Qt::DropAction execDrag(QDrag* drag, Qt::DropActions, Qt::DropAction) override
    {
        const QMimeData* data = drag->mimeData();
        QDragEnterEvent enter(dropPoint, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dropTarget, &enter);
        QDragMoveEvent move(dropPoint, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dropTarget, &move);
        // A target that refuses the move gets no drop, and the drag ends as ignored.
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(dropPoint, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(dropTarget, &drop);
        // The target may change the action while handling the drop, so the answer is read from the
        // event instead of assuming a move.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
};

// Both sides are reduced to opaque red, green and blue, so alpha plays no part; the match is
// otherwise exact, which suits solid lines but not antialiased ones.
bool sameColor(QRgb pixel, const QColor& color)
{
    return QColor(pixel).rgb() == color.rgb();
}

} // namespace

// Tests put real views on tables and compare what the view shows with what the table holds. The
// helpers above turn spans, hidden parts and cell texts into one string each, so a single
// comparison also catches something extra that should not be there. Where steps are counted, the
// history is cleared right before the action, leaving just that action's steps.
class TestTableView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test and its partner once after the last, unlike init() and
    // cleanup(), so all the tests here share the started services.
    void initTestCase() { Orbel::Test::startTableDocumentServices(); }
    void cleanupTestCase() { Orbel::Test::stopTableDocumentServices(); }

    // Spans, sizes and hidden rows and columns follow the table: when it is
    // set, when the document undoes its change, and when another table
    // takes its place.
    void theViewMirrorsTheTable()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        // Decorated before the view exists, so setModel() has to read the present state and cannot
        // rely on change signals.
        decorate(table);
        TableView view;
        view.resize(800, 600);
        view.setModel(table);
        QCOMPARE(viewSpans(view), QStringLiteral("B2:2x2"));
        QCOMPARE(hiddenRowsAndColumns(view), QStringLiteral("row 4, column E"));
        QCOMPARE(view.columnWidth(0), 120);
        QCOMPARE(view.rowHeight(2), 40);

        // From here the view is attached and has to follow each change as it happens. A6 sorts
        // after B2 because spans are listed row by row.
        table->createCell(5, 0)->setColSpan(3);
        table->setRowVisibility(3, true);
        QCOMPARE(viewSpans(view), QStringLiteral("B2:2x2 A6:1x3"));
        QCOMPARE(hiddenRowsAndColumns(view), QStringLiteral("column E"));
        // Steps come back in reverse: this one hides row 4 again and leaves the new span, and the
        // next undo takes the span away.
        doc.history()->undo();
        QCOMPARE(viewSpans(view), QStringLiteral("B2:2x2 A6:1x3"));
        QCOMPARE(hiddenRowsAndColumns(view), QStringLiteral("row 4, column E"));
        doc.history()->undo();
        QCOMPARE(viewSpans(view), QStringLiteral("B2:2x2"));

        Table other(QUuid(), nullptr, QSize(8, 20));
        other.createCell(0, 0)->setRowSpan(3);
        other.setColumnVisibility(1, false);
        // Nothing of the first table may linger: B2's span, row 4 and column E must go as A1's
        // span and column B come in.
        view.setModel(&other);
        QCOMPARE(viewSpans(view), QStringLiteral("A1:3x1"));
        QCOMPARE(hiddenRowsAndColumns(view), QStringLiteral("column B"));
        view.setModel(table);
        QCOMPARE(viewSpans(view), QStringLiteral("B2:2x2"));
        QCOMPARE(hiddenRowsAndColumns(view), QStringLiteral("row 4, column E"));

        // A model that is not a table has no spans or hidden parts, so the view must drop the ones
        // it took from the last table.
        QStandardItemModel plain(3, 3);
        view.setModel(&plain);
        QCOMPARE(viewSpans(view), QString());
        QCOMPARE(hiddenRowsAndColumns(view), QString());
    }

    // A spanning cell deleted, the deletion undone and redone: the
    // neighbours it covered show each time.
    void noSpanOutlivesItsCell()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->createCell(1, 1)->setColSpan(3);
        // Drops the steps from building the cell, so that the undo below can only take back the
        // deletion.
        doc.history()->clear();
        TableView view;
        view.setModel(table);
        QCOMPARE(viewSpans(view), QStringLiteral("B2:1x3"));
        QVERIFY(table->deleteCell(1, 1));
        QCOMPARE(viewSpans(view), QString());
        doc.history()->undo();
        QCOMPARE(viewSpans(view), QStringLiteral("B2:1x3"));
        doc.history()->redo();
        QCOMPARE(viewSpans(view), QString());
    }

    // A divider dragged in three moves is one size change of the table,
    // whose undo gives the view its width back.
    void aHeaderDragIsOneStep()
    {
        Orbel::Test::TableDocument doc;
        Table* table = doc.table();
        table->setColumnWidth(1, 80);
        doc.history()->clear();
        TableView view;
        view.resize(800, 400);
        view.setModel(table);
        // The header needs its real geometry and a shown window before mouse events at pixel
        // positions can hit the divider.
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QHeaderView* header = view.horizontalHeader();
        QCOMPARE(header->sectionSize(1), 80);
        // The last pixel of section 1, close enough to the edge for the header to start a resize
        // instead of a selection.
        const int divider = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        const int y = header->height() / 2;
        QWidget* target = header->viewport();
        QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, QPoint(divider, y));
        // Moves of 10, 20 and 30 pixels each resize the section on screen; the width ends at 80 +
        // 30 = 110.
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(target, QPoint(divider + 10 * step, y));
        QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, QPoint(divider + 30, y));
        // Retries while events are processed, since the table may get the width only some time
        // after the release.
        QTRY_COMPARE(table->columnWidth(1), 110);
        QCOMPARE(doc.history()->count(), 1);
        doc.history()->undo();
        QCOMPARE(table->columnWidth(1), 80);
        QCOMPARE(header->sectionSize(1), 80);

        // A fit to the contents is one change as well.
        table->createCell(0, 2)->setValueFromText(QStringLiteral("a rather long text for a narrow column"));
        // Clears away the steps of making the cell, so the count below is the fit's alone.
        doc.history()->clear();
        view.resizeColumnToContents(2);
        QCOMPARE(doc.history()->count(), 1);
        QCOMPARE(table->columnWidth(2), header->sectionSize(2));
    }

    // Blocks dragged with a move out of a view: onto itself one cell to
    // the right, into another table's view, into a line edit (another
    // program's stand-in). The sources leave once, the landed cells stay.
    void movesOutOfTheView_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("sourceAfter");
        QTest::addColumn<QString>("otherAfter");
        QTest::addColumn<int>("sourceSteps");

        // Source and landing overlap in C2 and C3: b2 lands where c2 was, and c2 moves on to D2.
        // Clearing the whole source after the drop would wipe b2 and b3 again; only column B may
        // be emptied, all within one step.
        QTest::newRow("one cell right") << "B2:C3" << "C2" << "C2=b2 D2=c2 C3=b3 D3=c3" << "H8=keep" << 1;
        QTest::newRow("into another table") << "B2:C3" << "other E5" << "" << "E5=b2 F5=c2 E6=b3 F6=c3 H8=keep" << 1;
        // The selection spans all 8 columns, so empty cells travel along with the four filled
        // ones.
        QTest::newRow("into a line edit") << "A2:H3" << "line edit" << "" << "H8=keep" << 1;
        // A drop that hits no cell must leave the source whole and add no step.
        QTest::newRow("onto the empty area") << "B2:C3" << "nowhere" << "B2=b2 C2=c2 B3=b3 C3=c3" << "H8=keep" << 0;
    }

    void movesOutOfTheView()
    {
        QFETCH(QString, selection);
        QFETCH(QString, target);
        QFETCH(QString, sourceAfter);
        QFETCH(QString, otherAfter);
        QFETCH(int, sourceSteps);

        // Two documents mean two histories: the steps counted later are those of the source alone.
        // Both are declared before the window, so the views are destroyed before the tables they
        // show.
        Orbel::Test::TableDocument sourceDoc;
        Orbel::Test::TableDocument otherDoc;
        Table* table = sourceDoc.table();
        Table* other = otherDoc.table();
        table->createCell(1, 1)->setValueFromText(QStringLiteral("b2"));
        table->createCell(1, 2)->setValueFromText(QStringLiteral("c2"));
        table->createCell(2, 1)->setValueFromText(QStringLiteral("b3"));
        table->createCell(2, 2)->setValueFromText(QStringLiteral("c3"));
        other->createCell(7, 7)->setValueFromText(QStringLiteral("keep"));
        sourceDoc.history()->clear();

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* view = new DropInView;
        auto* otherView = new TableView;
        auto* lineEdit = new QLineEdit;
        layout->addWidget(view);
        layout->addWidget(otherView);
        layout->addWidget(lineEdit);
        window.resize(900, 900);
        view->setModel(table);
        otherView->setModel(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const TableSelection selected(selection);
        view->selectionModel()->select(
            QItemSelection(table->index(selected.topLeft().row, selected.topLeft().column),
                           table->index(selected.bottomRight().row, selected.bottomRight().column)),
            QItemSelectionModel::ClearAndSelect);

        // Picks the widget and point for the drop from the target text; the three branches differ
        // in whether a cell lies under the point.
        if (target == QLatin1String("line edit")) {
            view->dropTarget = lineEdit;
            view->dropPoint = lineEdit->rect().center();
        } else if (target == QLatin1String("nowhere")) {
            // Shrinking to 3 by 3 leaves bare viewport in the lower right corner to drop on. The
            // selected B2:C3 still fits, so no text is lost.
            table->setSize(QSize(3, 3));
            view->dropTarget = view->viewport();
            view->dropPoint = view->viewport()->rect().bottomRight() - QPoint(2, 2);
        } else {
            TableView* into = target.startsWith(QLatin1String("other")) ? otherView : view;
            // The last word is the address, so "other E5" and plain "C2" are read alike.
            const CellCoords at = CellCoords::fromString(target.section(QLatin1Char(' '), -1));
            view->dropTarget = into->viewport();
            view->dropPoint = into->visualRect(into->model()->index(at.row, at.column)).center();
        }
        // Cleared a second time because the resize above also changes the source table.
        sourceDoc.history()->clear();
        view->drag();
        QCOMPARE(contents(table), sourceAfter);
        QCOMPARE(contents(other), otherAfter);
        QCOMPARE(sourceDoc.history()->count(), sourceSteps);
        // Cells of one row arrive separated by tabs. Just the first row is checked, so how the
        // line edit treats line breaks does not matter.
        if (target == QLatin1String("line edit"))
            QVERIFY(lineEdit->text().contains(QStringLiteral("b2\tc2")));
    }

    // Pixels of a painted view: a bold left edge is three pixels of the
    // window-text colour, a thin top edge one; a position without a cell
    // has a grid-coloured outline.
    void framesArePainted()
    {
        // Window and text get strongly different colours, red and blue, so that a sampled pixel
        // tells which of the two drew it.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, QColor(200, 0, 0));
        palette.setColor(QPalette::WindowText, QColor(0, 0, 160));
        palette.setColor(QPalette::Base, Qt::white);
        const QPalette saved = QApplication::palette();
        QApplication::setPalette(palette);

        Table table(QUuid(), nullptr, QSize(8, 20));
        table.setDefaultBackgroundColor(Qt::white);
        TableCell* framed = table.createCell(2, 2);
        framed->setFrameStyle(TableCell::FrameLeftBold | TableCell::FrameTop);
        framed->setBackgroundColor(Qt::white);
        TableView view;
        // With the view's own grid off, any line in the picture comes from the delegate.
        view.setShowGrid(false);
        // The view does not take ownership of a delegate; having the view as parent is what
        // deletes it.
        view.setItemDelegate(new TableCellDelegate(&table, &view));
        view.resize(600, 400);
        view.setModel(&table);
        const QImage image = view.viewport()->grab().toImage();
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the colours in place for whatever runs next.
        QApplication::setPalette(saved);

        const QRect cell = view.visualRect(table.index(2, 2));
        const int middle = cell.center().y();
        // The bold line is centred on the cell's left edge, so it covers one pixel outside the
        // cell and two inside; left + 2 must be free of it.
        for (int x = cell.left() - 1; x <= cell.left() + 1; ++x)
            QVERIFY2(sameColor(image.pixel(x, middle), palette.color(QPalette::WindowText)), qPrintable(QString::number(x)));
        QVERIFY(!sameColor(image.pixel(cell.left() + 2, middle), palette.color(QPalette::WindowText)));
        QVERIFY(sameColor(image.pixel(cell.center().x(), cell.top()), palette.color(QPalette::WindowText)));
        QVERIFY(!sameColor(image.pixel(cell.center().x(), cell.top() + 1), palette.color(QPalette::WindowText)));
        // No right frame was set, so the edge there shows the outline in the window colour.
        QVERIFY(sameColor(image.pixel(cell.right(), middle), palette.color(QPalette::Window)));

        // Antialiased: the outline leans to the window colour, never to
        // the text colour.
        const QRect empty = view.visualRect(table.index(5, 5));
        const QColor outline(image.pixel(empty.center().x(), empty.top()));
        // Half window red (200, 0, 0) over white is about (228, 128, 128), which passes by 100.
        // The same blend of the text blue has more blue than red and fails, and so does plain
        // white, where the channels are equal.
        QVERIFY2(outline.red() > outline.green() + 40 && outline.red() > outline.blue() + 40,
                 qPrintable(outline.name()));
    }
};

// As the class is declared in this .cpp file, its moc output is included after it.
ORBEL_TEST_MAIN(TestTableView)
#include "tst_tableview.moc"
