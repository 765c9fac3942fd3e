// One edit of many cells of a table idea in a document: the font of 1,000
// cells of a 10,000-cell table set in one of the table's macros. The
// document records it as one step holding the table's text before and after;
// the baseline is the same edit of a table without an owner.
#include "bench/tables/tablebench.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/tablenodetablepatchop.h"
#include "tests/support/testenvironment.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using namespace Orbel::TableLib;
using namespace Orbel::Bench;

namespace {

constexpr int Side = 100;
constexpr int Edited = 1000;

void fillText(Table* table)
{
    table->setItemState(TableItem::Loading);
    table->setSize(QSize(Side, Side));
    for (int r = 0; r < Side; ++r) {
        for (int c = 0; c < Side; ++c) {
            TableCell* cell = table->createCell(r, c);
            if ((r + c) % 7 == 0)
                cell->setValueFromText(QStringLiteral("=%1+1").arg(CellCoords(r, std::max(0, c - 1)).toString()));
            else if ((r + c) % 3 == 0)
                cell->setValueFromText(QString::number(r * c));
            else
                cell->setValueFromText(QStringLiteral("cell %1 of row %2").arg(c).arg(r));
        }
    }
    table->setItemState(TableItem::Active);
}

// The font of the first Edited cells, bold or not, as one macro. The cells
// are listed before the clock starts: copying the list of 10,000 cells is no
// part of the edit.
void editFonts(Table* table, const QList<TableCell*>& cells, bool bold)
{
    table->beginMacro(QStringLiteral("set font"));
    for (int i = 0; i < Edited; ++i) {
        QFont font = cells.at(i)->font();
        font.setBold(bold);
        cells.at(i)->setFont(font);
    }
    table->endMacro();
}

const TableNodeTablePatchOp* patchIn(const QUndoCommand* step)
{
    if (!step)
        return nullptr;
    if (const auto* patch = dynamic_cast<const TableNodeTablePatchOp*>(step))
        return patch;
    for (int i = 0; i < step->childCount(); ++i) {
        if (const TableNodeTablePatchOp* patch = patchIn(step->child(i)))
            return patch;
    }
    return nullptr;
}

} // namespace

class BenchTableHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { startDocumentsWithTables(); }
    void cleanupTestCase() { stopDocumentsWithTables(); }

    void manyCellsOneStep()
    {
        auto document = std::make_unique<DocumentObj>();
        document->createDefaultNodes();
        document->setState(Node::Active);
        IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Table, document->documentNode(), 0, Orbel::UIUtil::Vec2D());
        auto* table = qobject_cast<Table*>(idea->ensureTable());
        QVERIFY(table);
        fillText(table);
        idea->setTableXML_p(table->toXmlString());
        DocumentUndoStack* stack = document->undoStack();
        stack->clear();

        const QList<TableCell*> cells = table->cells();
        bool bold = false;
        QBENCHMARK_ONCE {
            editFonts(table, cells, bold = !bold);
        }
        if (!firstRun(QStringLiteral("history")))
            return;
        QCOMPARE(stack->count(), 1);
        const TableNodeTablePatchOp* patch = patchIn(stack->command(0));
        QVERIFY(patch);
        const QString xml = table->toXmlString();
        const qint64 held = (patch->redoText().size() + patch->undoText().size()) * qint64(sizeof(QChar));
        const qint64 tableBytes = xml.size() * qint64(sizeof(QChar));
        stack->clear();
        const double own = medianMs(5, nullptr, [&] { editFonts(table, cells, bold = !bold); });
        QCOMPARE(stack->count(), 5);

        Table alone(QUuid(), nullptr, QSize(1, 1));
        fillText(&alone);
        const QList<TableCell*> aloneCells = alone.cells();
        bool aloneBold = false;
        const double baseline = medianMs(5, nullptr, [&] { editFonts(&alone, aloneCells, aloneBold = !aloneBold); });
        const double writing = medianMs(5, nullptr, [&] { (void)alone.toXmlString(); });
        // A history keeps each text it records, so each lands in memory the
        // process has not touched yet, where a text dropped at once leaves
        // its pages to the next.
        QStringList kept;
        const double writingKept = medianMs(5, nullptr, [&] { kept.append(alone.toXmlString()); });

        qInfo("one macro of %d font changes in a %d-cell table idea: %d step(s), %lld bytes held, %.2f x the "
              "table's %lld bytes (goal 1 step, <= 2.5 x)",
              Edited, Side * Side, 1, qlonglong(held), double(held) / double(tableBytes), qlonglong(tableBytes));
        qInfo("time: idea %.2f ms, table alone %.2f ms, one text of the table %.2f ms; ratio %.2f to the goal's "
              "2 x baseline + one text = %.2f ms%s",
              own, baseline, writing, own / (2 * baseline + writing), 2 * baseline + writing,
              own <= 2 * baseline + writing ? "" : " OVER THE GOAL");
        qInfo("one text of the table kept, as a step keeps it: %.2f ms; ratio %.2f to 2 x baseline + that text",
              writingKept, own / (2 * baseline + writingKept));
        document.reset();
        flushDeferredDeletes();
    }
};

ORBEL_TEST_GUILESS_MAIN(BenchTableHistory)
#include "bench_tablehistory.moc"
