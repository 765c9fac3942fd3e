// A table idea's body in the text view is its table: the table commands of
// the window reach it, every format command is one undo step of its own, a
// locked idea refuses them, typing into a cell is undone from the document,
// and a picture put into it becomes an image idea linked on the first layer.
#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/ideatableeditwidget.h"
#include "editing/tableman/tablemanager.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tables/editor/tableview.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/tablesregistration.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "windows/docwindow.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QRect>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace Orbel;
using Document::IdeaNode;
using Test::TextWindowFixture;

namespace {

// A command run on the body; a type of its own, so that the test's data
// column does not share its meta type with other tests' commands.
struct TableBodyCommand
{
    // Takes the body as an argument because the data rows are built before the test has made any
    // body.
    std::function<void(TView::IdeaBodyEditor*)> run;
};

} // namespace

// Needed for addColumn() and QFETCH with this type. The macro specialises a Qt template and has to
// stand at global scope, which is why the unnamed namespace is closed before it and opened again
// after.
Q_DECLARE_METATYPE(TableBodyCommand)

namespace {

struct TableBody
{
    DocWindowMan::DocWindow* window = nullptr;
    Document::DocumentObj* document = nullptr;
    IdeaNode* idea = nullptr;
    TView::IdeaBodyEditor* editor = nullptr;
    DocUI::IdeaTableEditWidget* table = nullptr;
    // The document's undo steps before the body was made.
    int stepsBeforeView = 0;
};

// Makes a document with a plain idea and a table idea, opens a window on it and has the table
// idea's block build its parts. On failure it returns early with editor and table still null, so
// the tests check made.table before they use anything else.
TableBody makeTableBody()
{
    TableBody made;
    made.document = TextWindowFixture::newDocument();
    Test::addIdea(made.document, QStringLiteral("Plan"));
    {
        // The handle lives only in this block, so the operation that creates and names the idea is
        // over before the window opens and the steps are counted.
        const OrbelUtil::OperationHandle operation
            = made.document->documentNode()->startOperation(QStringLiteral("add table"));
        made.idea = Document::createIdeaUndoable(Document::IdeaNodeTypes::Table, made.document->documentNode(), 0,
                                                 UIUtil::Vec2D(600, 0));
        made.idea->setTitle(QStringLiteral("Results"));
    }
    made.window = TextWindowFixture::openWindow(made.document);
    // Counted after the window is open but before ensureParts(), so a step added by building the
    // body would show as a difference in bodyIsTheIdeasTable().
    made.stepsBeforeView = made.document->undoStack()->count();
    TView::IdeaEditor* block = TextWindowFixture::textViewOf(made.window)->findEditor(made.idea->id());
    if (!block || !block->ensureParts())
        return made;
    made.editor = block->bodyEditor();
    made.table = made.editor->tableBody();
    return made;
}

// Selects one cell of the body's table, or a range of cells.
void selectCell(DocUI::IdeaTableEditWidget* table, int row, int column)
{
    TableLib::TableSelection selection;
    selection.addCell(TableLib::CellCoords(row, column));
    table->setSelection(selection);
}

// The rectangle holds columns as x and rows as y. Its right and bottom edges are inclusive:
// QRect(QPoint(0, 2), QPoint(7, 2)) becomes the cells from row 2, column 0 to row 2, column 7.
void selectRange(DocUI::IdeaTableEditWidget* table, const QRect& cells)
{
    TableLib::TableSelection selection;
    selection.addRange(TableLib::CellRange(TableLib::CellCoords(cells.top(), cells.left()),
                                           TableLib::CellCoords(cells.bottom(), cells.right())));
    table->setSelection(selection);
}

// The first idea of that kind among the document's ideas.
IdeaNode* ideaOfKind(Document::DocumentObj* document, int kind)
{
    // Looks at the direct children of the document node only. Children that are not ideas cast to
    // null and are passed over. A null result means there is none, which the tests use to show
    // that an undo took the idea away.
    for (Document::Node* node : document->documentNode()->childNodes()) {
        IdeaNode* idea = Document::ideaNodeCast(node);
        if (idea && idea->ideaType() == kind)
            return idea;
    }
    return nullptr;
}

IdeaNode* imageIdeaOf(Document::DocumentObj* document)
{
    return ideaOfKind(document, Document::IdeaNodeTypes::Image);
}

// A link is a node of its own between two ideas, so the way from one to the other takes two steps:
// from the idea to a neighbour, and from that neighbour to the other idea. Both are looked up on
// layer 0. The const_cast only serves the comparison in contains(); nothing is changed through it.
bool linkedOnFirstLayer(const IdeaNode* from, const IdeaNode* to)
{
    for (const Document::DrawableNode* link : from->neighbours(0))
        if (link->neighbours(0).contains(const_cast<IdeaNode*>(to)))
            return true;
    return false;
}

} // namespace

class tst_TableBody : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Registered before the fixture and any document exist, so that table ideas can get their
        // tables.
        TableLib::registerTablesLibrary();
        m_fixture = std::make_unique<TextWindowFixture>();
    }
    void cleanup()
    {
        // The order matters: the fixture goes while the table factory is still in place, and only
        // then is the factory emptied. The factory is shared by the process, so it must not stay
        // behind for what runs next.
        m_fixture.reset();
        Document::setTableFactory({});
    }

    void bodyIsTheIdeasTable();
    void tableCommandsReachTheBody_data();
    void tableCommandsReachTheBody();
    void formatCommandsAreOneStepEach_data();
    void formatCommandsAreOneStepEach();
    void typedCellIsUndoneFromTheDocument();
    void lockedIdeasTableTakesNoTyping();
    void pictureBecomesLinkedImageIdea_data();
    void pictureBecomesLinkedImageIdea();
    void webAddressBecomesReferenceInTheBibliography();
    void textIdeaTurnedTableGetsTableBody();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
};

void tst_TableBody::bodyIsTheIdeasTable()
{
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    QCOMPARE(made.editor->bodyKind(), int(Document::IdeaNodeTypes::Table));
    // Compares pointers: the widget works on the idea's own table, not on a copy, so an edit in
    // the body is an edit of the idea.
    QCOMPARE(made.table->table(), qobject_cast<TableLib::Table*>(made.idea->ensureTable()));
    // Focus given to the body lands on the table widget.
    QCOMPARE(made.editor->focusProxy(), made.table);
    QVERIFY(!made.editor->textBody());
    QVERIFY(made.editor->canFormatText());
    QVERIFY(made.editor->canCopy() && made.editor->canCut() && made.editor->canDelete());
    // A table body takes text formatting but has no list styles, so the two questions get
    // different answers.
    QVERIFY(!made.editor->canSetListStyle());
    QVERIFY(made.editor->canImport(6));
    QVERIFY(!made.editor->canImport(8));
    QVERIFY(made.editor->ribbonPages().contains(QStringLiteral("table")));
    // Showing the table leaves the document as it was.
    QCOMPARE(made.document->undoStack()->count(), made.stepsBeforeView);
}

void tst_TableBody::tableCommandsReachTheBody_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QRect>("selected");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    // The row commands act on a whole row, the column commands on a whole
    // column.
    const QRect row(QPoint(0, 2), QPoint(7, 2));
    // A new table has 20 rows and 8 columns. With x as the column and y as the row, the first
    // rectangle covers columns 0 to 7 of row 2, and this one rows 0 to 19 of column 2.
    const QRect column(QPoint(2, 0), QPoint(2, 19));
    // The numbers are the size after the command, starting from 20 by 8: a row more gives 21 by 8,
    // a row less 19 by 8, a column more 20 by 9 and a column less 20 by 7.
    QTest::newRow("insert row") << "tablerowadd" << row << 21 << 8;
    QTest::newRow("remove row") << "tablerowremove" << row << 19 << 8;
    QTest::newRow("insert column") << "tablecolumnadd" << column << 20 << 9;
    QTest::newRow("remove column") << "tablecolumnremove" << column << 20 << 7;
}

void tst_TableBody::tableCommandsReachTheBody()
{
    // Through the window's own commands, as the ribbon triggers them.
    QFETCH(QString, key);
    QFETCH(QRect, selected);
    QFETCH(int, rows);
    QFETCH(int, columns);
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    made.window->show();
    made.window->activateWindow();
    // Keyboard focus only takes effect in the active window, and the table manager is expected to
    // connect to the body once its table view has the focus.
    QVERIFY(QTest::qWaitForWindowActive(made.window));
    selectRange(made.table, selected);
    made.table->view()->setFocus(Qt::OtherFocusReason);
    TableMan::TableManager* manager = made.window->container()->tableManager();
    // The manager connects to the body editor, not to the table widget inside it. The cast gives
    // both sides of the comparison the same type.
    QTRY_COMPARE(manager->connectedViewObject(), static_cast<QObject*>(made.editor));
    // The registry's key is the command's name with a suffix: "tablerowadd" is looked up as
    // "tablerowaddtableman".
    auto* command = qobject_cast<QAction*>(
        made.window->container()->uiWidgetRegistry()->widgetByKey(key + QLatin1String("tableman")));
    QVERIFY(command);
    // The selection and the connection both have to be in place before the command is of use, so
    // the test waits for it to be enabled and doesn't trigger it too early.
    QTRY_VERIFY(command->isEnabled());
    // Counted after selecting and focusing, so the difference below belongs to the command alone.
    const int steps = made.document->undoStack()->count();
    command->trigger();
    TableLib::Table* table = made.table->table();
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->columnCount(), columns);
    QCOMPARE(made.document->undoStack()->count(), steps + 1);
    made.document->undoStack()->undo();
    // The same table object is read again: a single undo has to bring back both dimensions.
    QCOMPARE(table->rowCount(), 20);
    QCOMPARE(table->columnCount(), 8);
}

void tst_TableBody::formatCommandsAreOneStepEach_data()
{
    QTest::addColumn<TableBodyCommand>("command");
    QTest::addColumn<bool>("locked");
    // The steps the command should add: 1 on an open idea, 0 on a locked one. The test also uses 0
    // to choose its shorter path.
    QTest::addColumn<int>("steps");
    const TableBodyCommand bold{[](TView::IdeaBodyEditor* e) { e->setTextBold(true); }};
    const TableBodyCommand italic{[](TView::IdeaBodyEditor* e) { e->setTextItalic(true); }};
    const TableBodyCommand size{[](TView::IdeaBodyEditor* e) { e->setTextPointSize(21); }};
    const TableBodyCommand family{
        [](TView::IdeaBodyEditor* e) { e->setTextFontFamily(QStringLiteral("DejaVu Serif")); }};
    const TableBodyCommand font{
        [](TView::IdeaBodyEditor* e) { e->setTextFont(QFont(QStringLiteral("DejaVu Serif"), 17)); }};
    const TableBodyCommand larger{[](TView::IdeaBodyEditor* e) { e->increaseFontSize(); }};
    const TableBodyCommand align{[](TView::IdeaBodyEditor* e) { e->setTextAlignment(int(Qt::AlignHCenter | Qt::AlignVCenter)); }};
    QTest::newRow("bold") << bold << false << 1;
    QTest::newRow("italic") << italic << false << 1;
    QTest::newRow("point size") << size << false << 1;
    QTest::newRow("family") << family << false << 1;
    QTest::newRow("font") << font << false << 1;
    QTest::newRow("larger") << larger << false << 1;
    QTest::newRow("alignment") << align << false << 1;
    QTest::newRow("bold, locked") << bold << true << 0;
    QTest::newRow("family, locked") << family << true << 0;
    QTest::newRow("alignment, locked") << align << true << 0;
}

void tst_TableBody::formatCommandsAreOneStepEach()
{
    QFETCH(TableBodyCommand, command);
    QFETCH(bool, locked);
    QFETCH(int, steps);
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    TableLib::Table* table = made.table->table();
    // Gives the cell a value, so the command has an existing cell to format. This happens before
    // the steps are counted and before the lock is set, so neither interferes.
    table->createCell(1, 1)->setValueFromText(QStringLiteral("42"));
    if (locked)
        made.idea->setLocked(true);
    selectCell(made.table, 1, 1);
    // The XML of the whole table is the yardstick: a refused command must leave it equal, an
    // accepted one must change it, and undo must bring it back exactly.
    const QString before = table->toXmlString();
    const int count = made.document->undoStack()->count();
    command.run(made.editor);
    QCOMPARE(made.document->undoStack()->count(), count + steps);
    if (!steps) {
        QCOMPARE(table->toXmlString(), before);
        return;
    }
    // Guards against a step on the stack that changed nothing in the table.
    QVERIFY(table->toXmlString() != before);
    // The group is closed: the next command is a step of its own.
    made.editor->setTextUnderline(true);
    // One step for the command and one for the underline. Had the first group stayed open, the
    // underline could have joined it and the count would be count + 1.
    QCOMPARE(made.document->undoStack()->count(), count + 2);
    made.document->undoStack()->undo();
    made.document->undoStack()->undo();
    QCOMPARE(table->toXmlString(), before);
}

void tst_TableBody::typedCellIsUndoneFromTheDocument()
{
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    selectCell(made.table, 0, 0);
    QLineEdit* line = made.table->cellValueEdit();
    QVERIFY(line);
    const int count = made.document->undoStack()->count();
    line->setText(QStringLiteral("Yield"));
    // setText() doesn't emit editingFinished, so the handler that carries the text into the cell
    // is called by hand.
    made.table->handleCellLEEditingFinished();
    TableLib::Table* table = made.table->table();
    // cellAt() gives null for a cell that doesn't exist, so this comes before the text is read.
    QVERIFY(table->cellAt(0, 0));
    QCOMPARE(table->cellAt(0, 0)->displayText(), QStringLiteral("Yield"));
    QCOMPARE(made.document->undoStack()->count(), count + 1);
    // The typed text has to reach the XML held by the idea too, not just the table object on the
    // screen.
    QVERIFY(made.idea->tableXML().contains(QLatin1String("Yield")));
    made.document->undoStack()->undo();
    // Undo may take the cell away or leave it there without text; either counts as undone.
    QVERIFY(!table->cellAt(0, 0) || table->cellAt(0, 0)->displayText().isEmpty());
    // Select all leaves a table's selection as it was.
    made.editor->editSelectAll();
    QVERIFY(!made.editor->isWholeTextSelected());
}

void tst_TableBody::lockedIdeasTableTakesNoTyping()
{
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    // The lock is set after the body was built, so the check that follows shows an existing widget
    // picking up the change without being made again.
    made.idea->setLocked(true);
    QVERIFY(made.table->isReadOnly());
    selectCell(made.table, 0, 0);
    const int count = made.document->undoStack()->count();
    // setText() fills the line even when the user could not type into it. The refusal is therefore
    // tested where the text would be carried into the table.
    made.table->cellValueEdit()->setText(QStringLiteral("Yield"));
    made.table->handleCellLEEditingFinished();
    const TableLib::TableCell* cell = made.table->table()->cellAt(0, 0);
    QVERIFY(!cell || cell->displayText().isEmpty());
    QCOMPARE(made.document->undoStack()->count(), count);
    made.idea->setLocked(false);
    QVERIFY(!made.table->isReadOnly());
}

void tst_TableBody::pictureBecomesLinkedImageIdea_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("named") << "chart" << "chart";
    // A picture without a name gets the title "image".
    QTest::newRow("unnamed") << "" << "image";
}

void tst_TableBody::pictureBecomesLinkedImageIdea()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    // Checked first, so that a feature that is turned off fails here by name and not further down
    // as a missing idea.
    QVERIFY(FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::NewImageIdea));
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    // The text view shows another layer: the new idea still goes to the
    // first.
    made.editor->setLayer(1);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const int count = made.document->undoStack()->count();
    selectCell(made.table, 0, 0);
    made.table->insertImage(picture, made.table->currentCursor(), name);
    // Creating the idea, naming it and linking it make up a single step, so one undo removes the
    // lot.
    QCOMPARE(made.document->undoStack()->count(), count + 1);
    IdeaNode* image = imageIdeaOf(made.document);
    QVERIFY(image);
    QCOMPARE(image->title(), title);
    QVERIFY(image->isVisible(0));
    QVERIFY(linkedOnFirstLayer(made.idea, image));
    // Nothing went into the cell.
    TableLib::TableCell* cell = made.table->table()->cellAt(0, 0);
    QVERIFY(!cell || cell->displayText().isEmpty());
    made.document->undoStack()->undo();
    // Runs pending deletions before the search, so that an idea already undone isn't found just
    // because its removal was still waiting.
    TextWindowFixture::flushDeletes();
    QVERIFY(!imageIdeaOf(made.document));
}

void tst_TableBody::webAddressBecomesReferenceInTheBibliography()
{
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    // As with the picture, the editor shows layer 1 while the link is expected on layer 0.
    made.editor->setLayer(1);
    const int count = made.document->undoStack()->count();
    made.table->pasteHyperlinkBib(QUrl(QStringLiteral("https://example.org/a/very/long/address")));
    // The reference, its fields and its link to the bibliography are one step together.
    QCOMPARE(made.document->undoStack()->count(), count + 1);
    IdeaNode* reference = ideaOfKind(made.document, Document::IdeaNodeTypes::BibRef);
    IdeaNode* bibliography = ideaOfKind(made.document, Document::IdeaNodeTypes::Bib);
    QVERIFY(reference);
    QVERIFY(bibliography);
    namespace Bib = BibRefLib::BibUtils;
    const BibRefLib::BibRefStruct record = reference->bibRef();
    QCOMPARE(record.refType(), int(Bib::RefWebPage));
    // The title leaves out the scheme and shortens the rest. "example.org/a/very/long/address" has
    // 31 characters; the first 20, "example.org/a/very/l", are kept and three dots follow.
    QCOMPARE(record.fieldText(Bib::FieldTitle), QStringLiteral("Reference to example.org/a/very/l..."));
    // Only the title is shortened; the address field keeps the full URL.
    QCOMPARE(record.fieldValue(Bib::FieldUrl).toUrl(),
             QUrl(QStringLiteral("https://example.org/a/very/long/address")));
    // Only the presence of the access date is checked, as its value could change from one run to
    // the next.
    QVERIFY(record.hasField(Bib::FieldAccessDate));
    QVERIFY(linkedOnFirstLayer(reference, bibliography));
    made.document->undoStack()->undo();
    TextWindowFixture::flushDeletes();
    QVERIFY(!ideaOfKind(made.document, Document::IdeaNodeTypes::BibRef));
}

void tst_TableBody::textIdeaTurnedTableGetsTableBody()
{
    TableBody made = makeTableBody();
    QVERIFY(made.table);
    // The body is exchanged during this call: the next lines find the text body in place of the
    // table body without running the event loop.
    made.idea->setIdeaType(Document::IdeaNodeTypes::Text);
    QVERIFY(!made.editor->tableBody());
    QVERIFY(made.editor->textBody());
    made.idea->setIdeaType(Document::IdeaNodeTypes::Table);
    QVERIFY(made.editor->tableBody());
    // Turning back makes a new widget and doesn't bring the old one back. From here on made.table
    // is only compared as an address and must not be used to reach the widget.
    QVERIFY(made.editor->tableBody() != made.table);
    // The focus proxy has to follow the exchange, or focus would go to a widget that is no longer
    // the body.
    QCOMPARE(made.editor->focusProxy(), made.editor->tableBody());
    // Asking again without a change of kind keeps the body.
    DocUI::IdeaTableEditWidget* body = made.editor->tableBody();
    // Calls the handler directly while the kind is still Table. Keeping the same pointer means
    // that a repeated notice doesn't throw away the widget in use.
    made.editor->handleIdeaNodeTypeConverted();
    QCOMPARE(made.editor->tableBody(), body);
}

ORBEL_TEST_MAIN(tst_TableBody)
#include "tst_tablebody.moc"
