// A keystroke into a cell of a table idea's body in a shown text view,
// 1280 x 800 offscreen, over a map of ideas with text bodies: a character
// typed into the cell's input line and committed with Return, timed until
// the idea's table holds it. Baseline: the same keystroke in a lone
// rich-cell editor on the same table, as large as the body, so that the
// ratio is what the text view adds (its block, the body's signals, the ribbon and table commands
// that follow the focus). Printed: typing, baseline, ratio and the goal
// (<= 1.5).
#include "core/features/featuremanager.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "editing/docui/ideatableeditwidget.h"
#include "media/icons/svgicondatabase.h"
#include "model/document/doccontainer.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "shapes/shapesfactory.h"
#include "tables/editor/tableeditrcspell.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableselection.h"
#include "tables/tablesregistration.h"
#include "tests/support/benchsupport.h"
#include "tests/support/generatedmap.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Orbel;

namespace {

constexpr int rounds = 41;
constexpr double goal = 1.5;
constexpr int tableRows = 40;
constexpr int tableColumns = 8;

void selectCell(TableEditUI::TableEdit* editor, int row, int column)
{
    TableLib::TableSelection selection;
    selection.addCell(TableLib::CellCoords(row, column));
    editor->setSelection(selection);
}

// Types one character at the end of the cell's text and commits it; waits
// until the table holds the new text.
void typeIntoCell(TableEditUI::TableEdit* editor, TableLib::Table* table, int row, int column)
{
    selectCell(editor, row, column);
    QLineEdit* line = editor->cellValueEdit();
    line->setFocus(Qt::OtherFocusReason);
    line->end(false);
    const QString expected = line->text() + QLatin1Char('x');
    QTest::keyClick(line, Qt::Key_X);
    QTest::keyClick(line, Qt::Key_Return);
    if (table->cellAt(row, column)->displayText() != expected)
        QTRY_COMPARE(table->cellAt(row, column)->displayText(), expected);
}

// Median milliseconds of one keystroke, each into the next cell of the
// table's text column.
double timeTyping(TableEditUI::TableEdit* editor, TableLib::Table* table)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        typeIntoCell(editor, table, 1 + round % (tableRows - 1), 1);
        QCoreApplication::processEvents();
        times.push_back(Bench::elapsedMs(timer));
    }
    return Bench::median(times);
}

} // namespace

class BenchTableTyping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keystrokeInCell();

private:
    struct Holder : DocLib::DocContainer
    {
        explicit Holder(DocLib::Doc* document)
            : DocContainer(document, 1)
        {
        }
        void resetView() override {}
        void onDocPtrChanged(DocLib::Doc*, DocLib::Doc*) override {}
    };
    std::unique_ptr<Test::GeneratedMap> m_map;
    std::unique_ptr<Holder> m_holder;
    Document::IdeaNode* m_tableIdea = nullptr;
};

void BenchTableTyping::initTestCase()
{
    FeatureMan::FeatureManager::create();
    IconDB::SVGIconDatabase::create(2);
    DocLib::DocRegistrySingleton::create();
    ShapeLib::ShapesFactory::create();
    TableLib::registerTablesLibrary();
    // A map of a few hundred ideas with text bodies, and a table idea with a
    // filled table beside them, as a report's map holds one.
    m_map = std::make_unique<Test::GeneratedMap>(QStringLiteral("bushy"), Bench::ideaCount(300),
                                                  Test::GeneratedMap::Content::EveryBody);
    QVERIFY(m_map->isComplete());
    m_holder = std::make_unique<Holder>(m_map->document());
    Document::DocumentObj* document = m_map->document();
    {
        const OrbelUtil::OperationHandle operation
            = document->documentNode()->startOperation(QStringLiteral("add table"));
        m_tableIdea = Document::createIdeaUndoable(Document::IdeaNodeTypes::Table, document->documentNode(), 0,
                                                   UIUtil::Vec2D(-900, 0));
        m_tableIdea->setTitle(QStringLiteral("Measurements"));
    }
    auto* table = qobject_cast<TableLib::Table*>(m_tableIdea->ensureTable());
    QVERIFY(table);
    for (int row = 0; row < tableRows; ++row)
        for (int column = 0; column < tableColumns; ++column)
            table->createCell(row, column)
                ->setValueFromText(column == 1 ? QStringLiteral("Sample %1 notes").arg(row)
                                               : QString::number(row * 10 + column));
}

void BenchTableTyping::cleanupTestCase()
{
    m_map.reset();
    m_holder.reset();
    Bench::flushDeferredDeletes();
    Util::Singleton::destroyAll();
}

void BenchTableTyping::keystrokeInCell()
{
    auto* table = qobject_cast<TableLib::Table*>(m_tableIdea->ensureTable());
    auto view = std::make_unique<TView::TextEditImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr,
                                                      m_map->document());
    view->resize(1280, 800);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    TView::IdeaEditor* block = view->findEditor(m_tableIdea->id());
    QVERIFY(block && block->ensureParts());
    DocUI::IdeaTableEditWidget* body = block->bodyEditor()->tableBody();
    QVERIFY(body);
    typeIntoCell(body, table, 0, 1);
    // The lone editor shows as much of the table as the body does.
    const QSize bodySize = body->size();
    view->hide();

    double baseline = 0;
    {
        auto lone = std::make_unique<TableEditUI::TableEditRCSpell>(m_tableIdea, nullptr, nullptr, nullptr, true);
        lone->setTable(table);
        lone->resize(bodySize);
        lone->show();
        QVERIFY(QTest::qWaitForWindowExposed(lone.get()));
        typeIntoCell(lone.get(), table, 0, 1);
        baseline = timeTyping(lone.get(), table);
    }
    Bench::flushDeferredDeletes();

    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    double typing = 0;
    QBENCHMARK_ONCE {
        typing = timeTyping(body, table);
    }
    const double ratio = baseline > 0 ? typing / baseline : 0;
    std::printf("table cell keystroke in the text view %8.2f ms  baseline (lone table editor) %8.2f ms  "
                "ratio %5.2f  goal <= %.1f  %s\n",
                typing, baseline, ratio, goal, ratio <= goal ? "met" : "MISSED");
}

QTEST_MAIN(BenchTableTyping)
#include "bench_tabletyping.moc"
