// A table on screen: opening a table in the editor and painting it, paging
// down, and selecting everything, each beside a plain table view over a
// standard item model holding the same texts, fonts, colours, alignment and
// spans. Rows at 250, 1,000 and 4,000 rows of 26 columns.
#include "bench/tables/tablebench.h"
#include "core/global/alignmentenum.h"
#include "tables/editor/tableedit.h"
#include "tables/editor/tableview.h"
#include "tests/support/benchsupport.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Orbel::TableLib;
using namespace Orbel::Bench;
using Orbel::TableEditUI::TableEdit;

namespace {

// The select-all check below spells the last column as Z, so a different count needs a change
// there too. An even count also matters to lookAt().
constexpr int Columns = 26;
// Both widgets are resized to this and painted into an image of this size, so the table and the
// plain view have equal areas to fill.
const QSize Screen(1280, 1024);

// What one position shows, computed once by lookAt() for the table and the model alike, so that
// both sides hold the same content. An empty text means that the position has no cell at all.
struct Look
{
    QString text;
    QFont font;
    QColor color;
    QColor background;
    int alignment = 130;
    int rowSpan = 1;
    int colSpan = 1;
    int frame = TableCell::FrameNone;
};

// Half the positions filled with texts and numbers, some bold or
// coloured, 2 % spanning two columns, a tenth framed.
Look lookAt(int r, int c, const QFont& base)
{
    Look look;
    // Numbers the positions row by row. As Columns is even, an odd key is always an odd column, so
    // the filled cells stand in every second column. Row 1, column 2 has key 28: it is filled,
    // holds the number 1 * 17 + 2 = 19 and, 28 being a multiple of 14, gets the tinted background.
    const int key = r * Columns + c;
    if (key % 2 != 0)
        return look;
    look.text = key % 4 == 0 ? QString::number(r * 17 + c) : QStringLiteral("item %1 of row %2").arg(c).arg(r);
    look.alignment = key % 4 == 0 ? 132 : 130;
    look.font = base;
    if (key % 6 == 0)
        look.font.setBold(true);
    look.color = key % 10 == 0 ? QColor(Qt::darkBlue) : QColor(Qt::black);
    look.background = key % 14 == 0 ? QColor(255, 250, 220) : QColor(Qt::white);
    // A span starts in an even column and so covers a neighbour that is empty. Key 100, for
    // instance, is row 3, column 22, and spans columns 22 and 23.
    if (key % 100 == 0 && c + 1 < Columns)
        look.colSpan = 2;
    if (key % 20 == 0)
        look.frame = TableCell::FrameNone | TableCell::FrameBottom | TableCell::FrameLeftBold;
    return look;
}

void fillTable(Table* table, int rows)
{
    table->setItemState(TableItem::Loading);
    table->setSize(QSize(Columns, rows));
    const QFont base = table->defaultFont();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            const Look look = lookAt(r, c, base);
            // Skipped positions get no cell, which leaves half of the grid without one;
            // fillModel() skips the same ones.
            if (look.text.isEmpty())
                continue;
            TableCell* cell = table->createCell(r, c);
            cell->setValueFromText(look.text);
            cell->setFont(look.font);
            cell->setColor(look.color);
            cell->setBackgroundColor(look.background);
            cell->setAlignment(look.alignment);
            cell->setColSpan(look.colSpan);
            cell->setFrameStyle(look.frame);
        }
    }
    table->setItemState(TableItem::Active);
}

// The base font has to be the table's default font, or the two sides would draw different text.
// Spans are left to spanModelView(), because a QTableView keeps them itself and not in its model.
void fillModel(QStandardItemModel* model, int rows, const QFont& base)
{
    model->setRowCount(rows);
    model->setColumnCount(Columns);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            const Look look = lookAt(r, c, base);
            if (look.text.isEmpty())
                continue;
            auto* item = new QStandardItem(look.text);
            item->setFont(look.font);
            item->setForeground(look.color);
            item->setBackground(look.background);
            item->setTextAlignment(Orbel::UIUtil::alignmentToQt(look.alignment));
            // The model takes ownership of the item.
            model->setItem(r, c, item);
        }
    }
}

void spanModelView(QTableView* view, int rows)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < Columns; ++c) {
            // Only the span is read here, and it does not depend on the font, so an empty font
            // will do.
            if (lookAt(r, c, QFont()).colSpan > 1)
                view->setSpan(r, c, 1, 2);
        }
    }
}

// Rendering into an image needs no visible window and makes the painting happen at once, inside
// the measured call, where a posted update would wait for the event loop.
void paint(QWidget* widget)
{
    QImage image(Screen, QImage::Format_ARGB32_Premultiplied);
    widget->render(&image);
}

void pageDown(QWidget* view)
{
    QTest::keyClick(view, Qt::Key_PageDown);
}

} // namespace

class BenchTableView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startDocumentsWithTables(); }
    void cleanupTestCase() { stopDocumentsWithTables(); }

    void onScreen_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("250 rows") << 250;
        QTest::newRow("1000 rows") << 1000;
        QTest::newRow("4000 rows") << 4000;
    }

    void onScreen()
    {
        QFETCH(int, rows);
        // The table and the model are declared before the widgets that show them, so they are
        // destroyed after them.
        Table table(QUuid(), nullptr, QSize(1, 1));
        fillTable(&table, rows);
        QStandardItemModel model;
        fillModel(&model, rows, table.defaultFont());

        QBENCHMARK_ONCE {
            TableEdit editor(nullptr, nullptr, true);
            editor.resize(Screen);
            editor.setTable(&table);
            paint(&editor);
        }
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (!firstRun(tag))
            return;

        std::unique_ptr<TableEdit> editor;
        // Constructing and sizing the editor is preparation; attaching the table and the first
        // paint are measured. The editor of the last pass stays open for the scrolling and
        // selecting below.
        const double open = medianMs(
            5, [&] { editor = std::make_unique<TableEdit>(nullptr, nullptr, true); editor->resize(Screen); },
            [&] {
                editor->setTable(&table);
                paint(editor.get());
            });
        std::unique_ptr<QTableView> plain;
        const double openBaseline = medianMs(
            5, [&] { plain = std::make_unique<QTableView>(); plain->resize(Screen); },
            [&] {
                plain->setModel(&model);
                // Setting the spans counts towards the baseline, since the table brings its own
                // spans along when it is attached.
                spanModelView(plain.get(), rows);
                paint(plain.get());
            });
        reportRatio(QStringLiteral("%1: open and paint").arg(tag), open, openBaseline, 2.0);

        // Both views start from the first cell. The passes do not return to it: each page down
        // goes on from where the one before it stopped.
        editor->view()->setCurrentIndex(table.index(0, 0));
        plain->setCurrentIndex(model.index(0, 0));
        const double scroll = medianMs(9, nullptr, [&] {
            ORBEL_CALLGRIND_START();
            pageDown(editor->view());
            paint(editor.get());
            ORBEL_CALLGRIND_STOP("page down and paint");
        });
        const double scrollBaseline = medianMs(9, nullptr, [&] {
            ORBEL_CALLGRIND_START();
            pageDown(plain.get());
            paint(plain.get());
            ORBEL_CALLGRIND_STOP("page down and paint baseline");
        });
        reportRatio(QStringLiteral("%1: page down and paint").arg(tag), scroll, scrollBaseline, 2.0);

        // The selection is cleared before each pass, as the key would otherwise find everything
        // selected already.
        const double selectAll = medianMs(
            5, [&] { editor->view()->clearSelection(); },
            [&] {
                ORBEL_CALLGRIND_START();
                QTest::keyClick(editor->view(), Qt::Key_A, Qt::ControlModifier);
                ORBEL_CALLGRIND_STOP("select all");
            });
        // Confirms that the key reached the view and selected the whole table, for example A1:Z250
        // with 250 rows.
        QCOMPARE(editor->currentCursor().toString(), QStringLiteral("A1:Z%1").arg(rows));
        // The range is built once, outside the clock. The baseline hands it straight to the
        // selection model, without a key event, which is why the key in the plain view is measured
        // separately below.
        const QItemSelection everything(model.index(0, 0), model.index(rows - 1, Columns - 1));
        const double selectAllBaseline = medianMs(
            5, [&] { plain->selectionModel()->clearSelection(); },
            [&] {
                ORBEL_CALLGRIND_START();
                plain->selectionModel()->select(everything, QItemSelectionModel::Select);
                ORBEL_CALLGRIND_STOP("select all baseline");
            });
        reportRatio(QStringLiteral("%1: select all").arg(tag), selectAll, selectAllBaseline, 3.0);
        // What the key alone costs the plain view (the event, its selection
        // and current index, no cell read): the floor under the row above.
        const double plainKey = medianMs(
            5, [&] { plain->selectionModel()->clearSelection(); },
            [&] {
                ORBEL_CALLGRIND_START();
                QTest::keyClick(plain.get(), Qt::Key_A, Qt::ControlModifier);
                ORBEL_CALLGRIND_STOP("select all by the key in the plain view");
            });
        // A time of zero prints a factor of 0.00 instead of dividing by it.
        qInfo("%s: select all by the key in the plain view: %.3f ms (the table %.2f times that)", qPrintable(tag),
              plainKey, plainKey > 0.0 ? selectAll / plainKey : 0.0);
    }
};

// Widgets need a QApplication, so this benchmark does not use the guiless main.
ORBEL_TEST_MAIN(BenchTableView)
#include "bench_tableview.moc"
