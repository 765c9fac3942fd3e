// A table idea in a real document holding a real table: its edits are the
// document's undo steps, a many-cell edit is one step, the document keeps
// the table whole through a save and a read, and the idea counts the
// table's words.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "format/xmldocimporter.h"
#include "format/xmlstreamdocexporter.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/tablenodetablepatchop.h"
#include "model/tableinterface.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/tablesregistration.h"
#include "tests/support/deferreddeletes.h"
#include "tests/support/roundtripfixture.h"
#include "tests/support/testenvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCell;

namespace {

using Orbel::Test::flushDeferredDeletes;

// The patch operations a step holds, its own and those of its children.
int patchesIn(const QUndoCommand* step)
{
    // A null step counts as 0, so a missing step shows up as a failed comparison and not as a
    // crash in the helper.
    if (!step)
        return 0;
    // Steps are told apart by id(), the number a command class gives itself, so no cast is needed.
    // The walk goes down through the children: a macro with an id of its own around one patch
    // gives 0 + 1 = 1.
    int count = step->id() == TableNodeTablePatchOp::TypeId ? 1 : 0;
    for (int i = 0; i < step->childCount(); ++i)
        count += patchesIn(step->child(i));
    return count;
}

// The document written as the native format and read back with its ids.
std::unique_ptr<DocumentObj> savedAndRead(DocumentObj* document)
{
    Orbel::Persistence::XMLStreamDocExporter exporter;
    exporter.layersEnabled = true;
    QByteArray bytes;
    // A failed export gives null, which the callers check before they touch the result.
    if (!exporter.exportToBuffer(&bytes, QStringLiteral("tables.vlod"), document))
        return nullptr;
    auto read = std::make_unique<DocumentObj>();
    QBuffer buffer;
    buffer.setData(bytes);
    Orbel::Persistence::XMLDocImporter importer;
    // The ids must survive the read, since the callers look up the same idea in the copy by the id
    // it has in the first document.
    importer.renewIds = false;
    // The importer works on a plain pointer while the unique_ptr keeps the ownership and hands it
    // to the caller.
    DocumentObj* target = read.get();
    importer.Import(&buffer, QStringLiteral("tables.vlod"), target, false);
    return read;
}

IdeaNode* ideaOf(const DocumentObj* document, const QUuid& id)
{
    // A node of another class becomes null in the cast, and a null lookup stays null, so one check
    // by the caller covers both cases.
    return qobject_cast<IdeaNode*>(document->documentNode()->findDescendantById(id));
}

} // namespace

class TestTableIdeaOwner : public QObject
{
    Q_OBJECT

private:
    // Made anew by init() before each test function and each data row, and dropped by cleanup(),
    // so no steps or cells carry over between them.
    std::unique_ptr<DocumentObj> m_document;
    // Borrowed from m_document's tree and valid only between init() and cleanup().
    IdeaNode* m_idea = nullptr;

    DocumentUndoStack* stack() const { return m_document->undoStack(); }
    // Null if the idea's table is not the library's Table. theIdeaHoldsARealTable checks for that;
    // the other tests use the pointer directly.
    Table* table() const { return qobject_cast<Table*>(m_idea->ensureTable()); }

private slots:
    void initTestCase()
    {
        Orbel::Test::startRoundTripServices();
        // Has to run before the first ensureTable(), because the tests cast what the idea gives
        // them to the library's Table.
        Orbel::TableLib::registerTablesLibrary();
    }

    void cleanupTestCase()
    {
        // The order matters: the factory goes first so that no new table is made from it, then the
        // objects waiting for deletion go, and the singletons last, as a late destructor may still
        // reach for one.
        Orbel::Document::setTableFactory({});
        flushDeferredDeletes();
        Orbel::Util::Singleton::destroyAll();
    }

    void init()
    {
        m_document = std::make_unique<DocumentObj>();
        m_document->createDefaultNodes();
        m_document->setState(Node::Active);
        m_idea = createIdeaUndoable(IdeaNodeTypes::Table, m_document->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0));
        QVERIFY(m_idea);
        // Cleared after the idea is made, so that each test counts its own steps from 0 and an
        // undo cannot take the idea itself away.
        stack()->clear();
    }

    void cleanup()
    {
        // The borrowed pointer is cleared before its owner goes. The flush comes last because
        // destroying the document can itself queue deletions, which would otherwise run during the
        // next test.
        m_idea = nullptr;
        m_document.reset();
        flushDeferredDeletes();
    }

    void theIdeaHoldsARealTable()
    {
        Table* live = table();
        QVERIFY(live);
        QCOMPARE(live->rowCount(), 20);
        QCOMPARE(live->columnCount(), 8);
        // The idea is the table's QObject parent, so the table goes when the idea goes.
        QCOMPARE(live->parent(), m_idea);
        // Asking for the table for the first time is not an edit and leaves nothing to undo.
        QCOMPARE(stack()->count(), 0);
    }

    void aCellEditIsOneStep()
    {
        Table* live = table();
        // The cell is made before the stack is cleared, so the one step counted below is the value
        // alone. The text kept as empty therefore has a blank cell at B2, and undo has to return
        // to that, not to a table without the cell.
        live->createCell(1, 1);
        stack()->clear();
        const QString empty = live->toXmlString();
        live->cellAt(1, 1)->setValueFromText(QStringLiteral("42"));
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(patchesIn(stack()->command(0)), 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("set cell value"));
        const QString after = live->toXmlString();
        QVERIFY(after != empty);
        stack()->undo();
        // Undo has to bring back two things together: the live table and the text the idea keeps.
        // If only one followed, the screen and the saved document would differ.
        QCOMPARE(live->toXmlString(), empty);
        QCOMPARE(m_idea->tableXML(), empty);
        // The cell is fetched again after each undo and redo instead of being held in a pointer,
        // since reading the table back may replace its cells. A blank cell's value is an invalid
        // QVariant.
        QCOMPARE(live->cellAt(1, 1)->value(), QVariant());
        stack()->redo();
        QCOMPARE(live->toXmlString(), after);
        QCOMPARE(live->cellAt(1, 1)->value(), QVariant(42));
    }

    // The formulas that read an edited cell change with it: one step, whose
    // undo gives back the old values of both.
    void anEditWithItsFormulasIsOneStep()
    {
        Table* live = table();
        // createCell takes the row and then the column, both from 0, so (0, 0) is A1 and (0, 1) is
        // B1. With A1 at 1 the formula gives 2.
        live->createCell(0, 0)->setValueFromText(QStringLiteral("1"));
        live->createCell(0, 1)->setValueFromText(QStringLiteral("=A1*2"));
        QCOMPARE(live->cellAt(0, 1)->value().toDouble(), 2.0);
        stack()->clear();
        const QString before = live->toXmlString();
        // A1 becomes 5 and B1 follows to 10. The new result of B1 must land in the same step, or
        // one undo would leave A1 at 1 beside a stale 10.
        live->cellAt(0, 0)->setValueFromText(QStringLiteral("5"));
        QCOMPARE(live->cellAt(0, 1)->value().toDouble(), 10.0);
        QCOMPARE(stack()->count(), 1);
        const QString after = live->toXmlString();
        stack()->undo();
        QCOMPARE(live->toXmlString(), before);
        QCOMPARE(live->cellAt(0, 1)->value().toDouble(), 2.0);
        stack()->redo();
        QCOMPARE(live->toXmlString(), after);
    }

    // A thousand changes inside one of the table's macros are one step of
    // the document, which holds two table texts, not two thousand.
    void aMacroIsOneStep()
    {
        Table* live = table();
        live->beginMacro(QStringLiteral("fill"));
        // The grid grows inside the macro as well, so a change of size is folded into the same
        // step as the cells that need it.
        live->setSize(QSize(100, 100));
        for (int r = 0; r < 100; ++r) {
            // r * 10 + c runs from 0 to 999, so each cell gets a text of its own, from v0 in A1 to
            // v999 in J100, and a mixed-up cell would show in the text comparison.
            for (int c = 0; c < 10; ++c)
                live->createCell(r, c)->setValue(QStringLiteral("v%1").arg(r * 10 + c));
        }
        live->endMacro();
        QCOMPARE(stack()->count(), 1);
        // The fill step is dropped so that command(0) below is the macro that sets the fonts.
        stack()->clear();
        const QString before = live->toXmlString();
        live->beginMacro(QStringLiteral("bold everything"));
        for (TableCell* cell : live->cells()) {
            // font() is taken as a copy, changed and set back, so the cell gets the change through
            // its setter, where it can be recorded.
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
        }
        live->endMacro();
        QCOMPARE(stack()->count(), 1);
        QCOMPARE(stack()->undoText(), QStringLiteral("bold everything"));
        // One patch for the 1000 cells: the macro records the difference between the table's text
        // before and after, not a patch for each setFont().
        QCOMPARE(patchesIn(stack()->command(0)), 1);
        const QString after = live->toXmlString();
        stack()->undo();
        QCOMPARE(live->toXmlString(), before);
        stack()->redo();
        QCOMPARE(live->toXmlString(), after);
    }

    // Properties that change nothing shown are recorded all the same: the
    // kept text, which the document saves, holds them.
    void storedPropertiesAreRecorded_data()
    {
        // The first column picks the setter, the second is the piece of XML that must appear in
        // the kept text. The frame row leaves out the value, so it checks only that the attribute
        // is written.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("lock") << "lock" << "islocked=\"true\"";
        QTest::newRow("hide") << "hide" << "ishidden=\"true\"";
        QTest::newRow("frame") << "frame" << "framestyle=";
        QTest::newRow("input mask") << "mask" << "inputmask=\"999\"";
    }

    void storedPropertiesAreRecorded()
    {
        QFETCH(QString, property);
        QFETCH(QString, attribute);
        Table* live = table();
        TableCell* cell = live->createCell(1, 1);
        // Leaves the blank cell in place and counts only the setter's step.
        stack()->clear();
        // Any name other than lock, hide and frame ends in the input mask branch, so a new data
        // row needs a branch of its own here.
        if (property == QLatin1String("lock"))
            cell->setLocked(true);
        else if (property == QLatin1String("hide"))
            cell->setHidden(true);
        else if (property == QLatin1String("frame"))
            cell->setFrameStyle(TableCell::FrameNone | TableCell::FrameLeftBold);
        else
            cell->setInputMask(QStringLiteral("999"));
        QCOMPARE(stack()->count(), 1);
        QVERIFY2(m_idea->tableXML().contains(attribute), qPrintable(m_idea->tableXML()));
        stack()->undo();
        // This holds because the table has just one cell and an attribute at its default is not
        // written at all.
        QVERIFY(!m_idea->tableXML().contains(attribute));
    }

    void sizesAndVisibilityAreRecorded()
    {
        Table* live = table();
        // Column 2 and row 4 have no cells, so these settings belong to the grid and must be
        // recorded without any cell changing. Each makes a step of its own.
        live->setColumnWidth(2, 150);
        QCOMPARE(stack()->count(), 1);
        live->setRowVisibility(4, false);
        QCOMPARE(stack()->count(), 2);
        stack()->undo();
        stack()->undo();
        // With both steps undone the column is back at -1, which stands for no width set.
        QCOMPARE(live->columnWidth(2), -1);
        QVERIFY(live->isRowVisible(4));
    }

    // A formula that makes a loop is recorded all the same.
    void aLoopingFormulaIsRecorded()
    {
        Table* live = table();
        // B1 is still empty here, so this is a plain reference. The loop closes only when B1 gets
        // =A1 below.
        live->createCell(0, 0)->setValueFromText(QStringLiteral("=B1"));
        const int steps = stack()->count();
        live->createCell(0, 1)->setValueFromText(QStringLiteral("=A1"));
        // Asks only for more steps than before, since making the cell and setting its formula may
        // each add one.
        QVERIFY(stack()->count() > steps);
        // The formula is kept as typed even though A1 and B1 wait for each other and neither can
        // be worked out.
        QVERIFY(m_idea->tableXML().contains(QStringLiteral("formula=\"=A1\"")));
    }

    void wordsFollowTheCells()
    {
        Table* live = table();
        live->createCell(0, 0)->setValueFromText(QStringLiteral("one two three"));
        // The count is read straight after each edit, with no refresh in between, so the idea must
        // follow the table by itself.
        QCOMPARE(m_idea->bodyWordCount(), 3);
        TableCell* hidden = live->createCell(1, 0);
        hidden->setValueFromText(QStringLiteral("four five"));
        QCOMPARE(m_idea->bodyWordCount(), 5);
        // Hiding takes the cell's two words out again: 3 + 2 = 5, then 5 - 2 = 3. After A1 is cut
        // to one word the hidden cell still adds nothing, which leaves 1.
        hidden->setHidden(true);
        QCOMPARE(m_idea->bodyWordCount(), 3);
        live->cellAt(0, 0)->setValueFromText(QStringLiteral("one"));
        QCOMPARE(m_idea->bodyWordCount(), 1);
    }

    // Written and read as a document, the table comes back whole: bold,
    // spans, a formula chain, a reference and the border width.
    void theDocumentKeepsTheTable()
    {
        Table* live = table();
        live->setBorderLineWidth(3);
        TableCell* bold = live->createCell(0, 0);
        bold->setValueFromText(QStringLiteral("Heading"));
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
        bold->setColSpan(2);
        // The chain is A2 = 4, B2 = A2*2 = 8 and C2 = B2+A2 = 12, so C2 comes out right after the
        // read only if B2 does too.
        live->createCell(1, 0)->setValueFromText(QStringLiteral("4"));
        live->createCell(1, 1)->setValueFromText(QStringLiteral("=A2*2"));
        live->createCell(1, 2)->setValueFromText(QStringLiteral("=B2+A2"));
        Orbel::BibRefLib::BibRefStruct bibRef;
        bibRef.setRefType(Orbel::BibRefLib::BibUtils::RefBook);
        bibRef.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTitle, QStringLiteral("A book"), true);
        live->cellAt(1, 0)->setBibRef(bibRef);
        const QString text = m_idea->tableXML();
        std::unique_ptr<DocumentObj> read = savedAndRead(m_document.get());
        QVERIFY(read);
        IdeaNode* idea = ideaOf(read.get(), m_idea->id());
        QVERIFY(idea);
        // Compared before ensureTable() is called on the copy, so this checks the text as it was
        // read. The next comparison checks that a table built from that text writes the same
        // again.
        QCOMPARE(idea->tableXML(), text);
        auto* again = qobject_cast<Table*>(idea->ensureTable());
        QVERIFY(again);
        QCOMPARE(again->toXmlString(), text);
        QCOMPARE(again->borderLineWidth(), 3);
        QCOMPARE(again->cellAt(0, 0)->font().weight(), QFont::Bold);
        QCOMPARE(again->cellAt(1, 2)->value().toDouble(), 12.0);
        QCOMPARE(again->cellAt(1, 0)->bibRef(), bibRef);
        // The copy's idea and table go with it, so those pointers end here. The flush clears what
        // its destruction queued before the test returns.
        read.reset();
        flushDeferredDeletes();
    }

    // The document a user opens: its table comes back whole, and written
    // and read again it is the same.
    void aStoredDocument()
    {
        QFile file(Orbel::Test::testDataFolder() + QStringLiteral("/tables/tableidea.vlod"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        auto document = std::make_unique<DocumentObj>();
        QBuffer buffer;
        buffer.setData(file.readAll());
        Orbel::Persistence::XMLDocImporter importer;
        // The idea is looked up below by an id fixed in the stored file, so the reader must not
        // hand out new ones.
        importer.renewIds = false;
        DocumentObj* target = document.get();
        importer.Import(&buffer, QStringLiteral("tableidea.vlod"), target, false);
        IdeaNode* idea = ideaOf(document.get(), QUuid(QStringLiteral("00000000-0000-4000-8000-00000000000a")));
        QVERIFY(idea);
        auto* stored = qobject_cast<Table*>(idea->ensureTable());
        QVERIFY(stored);
        // The expected values from here on are those in the stored file and have to change with
        // it.
        QCOMPARE(stored->borderLineWidth(), 3);
        QCOMPARE(stored->cellAt(0, 0)->font().weight(), QFont::Bold);
        QCOMPARE(stored->cellAt(0, 0)->colSpan(), 2);
        QCOMPARE(stored->cellAt(2, 0)->rowSpan(), 2);
        QCOMPARE(stored->cellAt(1, 3)->value().toDouble(), 12.0);
        QCOMPARE(stored->cellAt(2, 0)->bibRef().fieldValue(Orbel::BibRefLib::BibUtils::FieldTitle).toString(),
                 QStringLiteral("Prices of things"));
        // Taken after the table was built, so the second document is held against the text the
        // idea has with a live table.
        const QString text = idea->tableXML();
        std::unique_ptr<DocumentObj> again = savedAndRead(document.get());
        QVERIFY(again);
        QCOMPARE(ideaOf(again.get(), idea->id())->tableXML(), text);
        again.reset();
        document.reset();
        flushDeferredDeletes();
    }

    // The fixture's document with real tables: written and read, the table
    // text is the same.
    void theRoundTripDocument()
    {
        auto doc = Orbel::Test::roundTripDocument();
        IdeaNode* tableIdea = nullptr;
        // Looks only at the document node's direct children; with several table ideas the last one
        // would be used.
        for (Node* child : doc->documentNode()->childNodes()) {
            auto* idea = qobject_cast<IdeaNode*>(child);
            if (idea && idea->ideaType() == IdeaNodeTypes::Table)
                tableIdea = idea;
        }
        QVERIFY(tableIdea);
        // Uses table(), not ensureTable(): the fixture must already hold a real table at this
        // point.
        QVERIFY(qobject_cast<Table*>(tableIdea->table()));
        // Adds a formula in C3, so the text that makes the trip holds a computed cell whatever the
        // fixture put in the table.
        qobject_cast<Table*>(tableIdea->table())->createCell(2, 2)->setValueFromText(QStringLiteral("=1+2"));
        const QString text = tableIdea->tableXML();
        std::unique_ptr<DocumentObj> read = savedAndRead(doc.get());
        QVERIFY(read);
        IdeaNode* idea = ideaOf(read.get(), tableIdea->id());
        QVERIFY(idea);
        QCOMPARE(idea->tableXML(), text);
        read.reset();
        doc.reset();
        flushDeferredDeletes();
    }
};

ORBEL_TEST_GUILESS_MAIN(TestTableIdeaOwner)
#include "tst_tableideaowner.moc"
