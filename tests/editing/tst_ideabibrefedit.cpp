// The reference idea editor and its person list dialog: the type and the
// field values as undo steps, values kept across type changes, the person
// list written back in its normal form, which links a Ctrl-click opens,
// and that opening an editor changes nothing.
#include "core/global/ideanodetypes.h"
#include "editing/docui/bibrefauthoredit.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/ideabibrefedit.h"
#include "editing/docui/ideabibrefeditsubwindowwidget.h"
#include "editing/docui/ideabibreffields.h"
#include "editing/docui/ideaimageedit.h"
#include "model/bibref/bibrefauthorsmodel.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/testenvironment.h"
#include "windows/docwindow.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Orbel;
using DocUI::BibRefAuthorEdit;
using DocUI::IdeaBibRefEdit;
using DocUI::IdeaBibRefFieldsModel;
using Document::IdeaNode;
using Test::EditWindowFixture;
namespace Bib = BibRefLib::BibUtils;

namespace {

// Stands in for the desktop's handler: records every URL it is asked to
// open.
class RecordingUrlHandler : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name "open" given as a string to setUrlHandler(). It must
    // therefore stay a slot, and a new name here would go unnoticed by the compiler.
    void open(const QUrl& url) { opened.append(url); }
};

// The row of a field in the editor's table; -1 when the type has none.
int rowOfField(const IdeaBibRefEdit& editor, int field)
{
    const IdeaBibRefFieldsModel* model = editor.fieldsModel();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->fieldAt(row) == field)
            return row;
    return -1;
}

// The row depends on the type the editor shows now, so a cell must be fetched again after a type
// change. For a field the type lacks, the row passed on is -1.
QModelIndex valueCell(const IdeaBibRefEdit& editor, int field)
{
    return editor.fieldsModel()->index(rowOfField(editor, field), IdeaBibRefFieldsModel::ValueColumn);
}

} // namespace

// Each test starts with one reference idea, "Darwin 1859", that has no reference type. Tests give
// it the type and values they need, build an editor over it, and then act on the editor's field
// model, its widgets or its slots. What they check is the idea together with the position of the
// document's undo stack, since a change must both reach the idea and cost the right number of
// steps.
class TestIdeaBibRefEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typeChangeKeepsTheOtherValues();
    void equalValueRecordsNothing();
    void openingAnEditorChangesNothing_data();
    void openingAnEditorChangesNothing();
    void firstEditWritesTypeAndValueInOneStep();
    void personListWritesTheNormalFormOnOk_data();
    void personListWritesTheNormalFormOnOk();
    void personListButtons();
    void ctrlClickOpensOnlyWebAddressesAndDois_data();
    void ctrlClickOpensOnlyWebAddressesAndDois();
    void embeddedEditorNeverWritesTheTitle();
    void windowWritesItsTitleOnClose();

private:
    std::unique_ptr<EditWindowFixture> m_fixture;
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_reference = nullptr;
};

void TestIdeaBibRefEdit::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = EditWindowFixture::documentOf(m_window);
    m_reference = Test::addIdea(m_document, QStringLiteral("Darwin 1859"), 0.0);
    QVERIFY(m_reference);
    // This has to come before the type is reset below, because becoming a reference idea is what
    // makes it an Article.
    m_reference->setIdeaType(Document::IdeaNodeTypes::BibRef);
    // A new reference idea is an Article; one read from an older file, or
    // an image idea, may have no type at all.
    m_reference->setRefType(0);
}

void TestIdeaBibRefEdit::cleanup()
{
    m_fixture.reset();
}

void TestIdeaBibRefEdit::typeChangeKeepsTheOtherValues()
{
    m_reference->setRefType(Bib::RefArticle);
    m_reference->setRefFieldValue(Bib::FieldJournal, QStringLiteral("Nature"));
    m_reference->setRefFieldValue(Bib::FieldTitle, QStringLiteral("On the Origin"));
    IdeaBibRefEdit editor(m_window->container(), m_reference, nullptr, true, 0);
    QCOMPARE(editor.form().bibRefTypeCB->currentData().toInt(), int(Bib::RefArticle));
    QCOMPARE(valueCell(editor, Bib::FieldJournal).data().toString(), QStringLiteral("Nature"));

    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int steps = stack->index();
    QComboBox* types = editor.form().bibRefTypeCB;
    // The entry is found by its stored type, not by its place in the list. Setting the index from
    // code emits the same currentIndexChanged signal as a user's choice, so the editor writes the
    // type to the idea.
    types->setCurrentIndex(types->findData(int(Bib::RefBook)));
    QCOMPARE(m_reference->refType(), int(Bib::RefBook));
    QCOMPARE(stack->index(), steps + 1);
    // The rows are the book's fields in table order; the journal is no book
    // field but stays stored.
    const QList<int> bookFields = BibRefLib::refTypeFields(Bib::RefBook, false);
    QCOMPARE(editor.fieldsModel()->rowCount(), bookFields.size());
    for (int row = 0; row < bookFields.size(); ++row)
        QCOMPARE(editor.fieldsModel()->fieldAt(row), bookFields.at(row));
    QCOMPARE(rowOfField(editor, Bib::FieldJournal), -1);
    QCOMPARE(valueCell(editor, Bib::FieldTitle).data().toString(), QStringLiteral("On the Origin"));
    QCOMPARE(m_reference->refFieldValue(Bib::FieldJournal).toString(), QStringLiteral("Nature"));

    // This is a second undo step. The undo below takes back just this one, so the idea and the
    // combo box return to Book and not to the first Article.
    types->setCurrentIndex(types->findData(int(Bib::RefArticle)));
    QCOMPARE(valueCell(editor, Bib::FieldJournal).data().toString(), QStringLiteral("Nature"));
    // Undo comes back to the editor.
    stack->undo();
    QCOMPARE(types->currentData().toInt(), int(Bib::RefBook));
}

void TestIdeaBibRefEdit::equalValueRecordsNothing()
{
    m_reference->setRefType(Bib::RefWebPage);
    m_reference->setRefFieldValue(Bib::FieldUrl, QUrl(QStringLiteral("https://example.org/finches")));
    m_reference->setRefFieldValue(Bib::FieldYear, QStringLiteral("1859"));
    IdeaBibRefEdit editor(m_window->container(), m_reference, nullptr, true, 0);
    Document::DocumentUndoStack* stack = m_document->undoStack();
    // The baseline is taken after the values are stored, so those steps do not count.
    const int steps = stack->index();
    // Typed text equal to the stored value, a URL field included, and an
    // unset field left empty.
    QVERIFY(editor.fieldsModel()->setData(valueCell(editor, Bib::FieldYear), QStringLiteral("1859")));
    // The idea holds a QUrl here while the table delivers a string, so the two must be compared in
    // one form; otherwise equal text would count as a change.
    QVERIFY(editor.fieldsModel()->setData(valueCell(editor, Bib::FieldUrl),
                                          QStringLiteral("https://example.org/finches")));
    // No note was ever set. An empty string must count as equal to the missing value, and
    // setData() still returns true although nothing is recorded.
    QVERIFY(editor.fieldsModel()->setData(valueCell(editor, Bib::FieldNote), QString()));
    QCOMPARE(stack->index(), steps);
    QVERIFY(editor.fieldsModel()->setData(valueCell(editor, Bib::FieldYear), QStringLiteral("1860")));
    QCOMPARE(stack->index(), steps + 1);
    QCOMPARE(m_reference->refFieldValue(Bib::FieldYear).toString(), QStringLiteral("1860"));
    // Only the value column takes values.
    QVERIFY(!editor.fieldsModel()->setData(
        editor.fieldsModel()->index(rowOfField(editor, Bib::FieldYear), IdeaBibRefFieldsModel::FieldNameColumn),
        QStringLiteral("x")));
}

void TestIdeaBibRefEdit::openingAnEditorChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("how");
    QTest::newRow("reference body") << int(Document::IdeaNodeTypes::BibRef) << QStringLiteral("embedded");
    QTest::newRow("reference window") << int(Document::IdeaNodeTypes::BibRef) << QStringLiteral("window");
    QTest::newRow("image reference tab") << int(Document::IdeaNodeTypes::Image) << QStringLiteral("image");
}

void TestIdeaBibRefEdit::openingAnEditorChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, how);
    m_reference->setIdeaType(kind);
    // Reset again after the kind is set, since becoming a reference idea may bring the Article
    // type back.
    m_reference->setRefType(0);
    QCOMPARE(m_reference->refType(), 0);
    m_document->setClean();
    Document::DocumentUndoStack* stack = m_document->undoStack();
    // count() is the number of commands on the stack, including those from the setup; a write made
    // by merely opening an editor would add to it.
    const int steps = stack->count();
    QComboBox* types = nullptr;
    // Holds the editor in the embedded and image cases. In the window case it stays empty, because
    // that window deletes itself after closing; its checks are therefore made inside its own
    // branch, and the block for a held editor is skipped.
    std::unique_ptr<QWidget> editor;
    if (how == QLatin1String("embedded")) {
        editor.reset(DocUI::DocUIFactory::createIdeaBibRefEdit(m_window->container(), m_reference, nullptr, 0));
        types = static_cast<IdeaBibRefEdit*>(editor.get())->form().bibRefTypeCB;
    } else if (how == QLatin1String("window")) {
        QPointer<DocUI::DocUISubWindowWidget> window = DocUI::DocUIFactory::createSubWindow(
            m_window->container(), m_window, m_reference, m_document, 0, m_reference->title());
        QVERIFY(qobject_cast<DocUI::IdeaBibRefEditSubWindowWidget*>(window));
        window->show();
        types = static_cast<DocUI::IdeaBibRefEditSubWindowWidget*>(window.data())->editor()->form().bibRefTypeCB;
        QCOMPARE(types->currentData().toInt(), int(Bib::RefArticle));
        window->close();
        QTRY_VERIFY(window.isNull());
    } else {
        auto* image = new DocUI::IdeaImageEdit(m_window->container(), m_reference, nullptr, false, true, true, 0);
        editor.reset(image);
        QVERIFY(image->referenceEditor());
        types = image->referenceEditor()->form().bibRefTypeCB;
    }
    if (editor) {
        editor->show();
        // Article is what the editor shows for an idea without a type.
        QCOMPARE(types->currentData().toInt(), int(Bib::RefArticle));
        editor->close();
        editor.reset();
    }
    // The combo box showed Article all along, yet the idea still has no type: what is shown by
    // default must not be written by showing or closing the editor.
    QCOMPARE(m_reference->refType(), 0);
    QCOMPARE(stack->count(), steps);
    QVERIFY(!m_document->isDirty());
}

void TestIdeaBibRefEdit::firstEditWritesTypeAndValueInOneStep()
{
    IdeaBibRefEdit editor(m_window->container(), m_reference, nullptr, false, 0);
    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int steps = stack->index();
    // The journal has a row although the idea has no type, because the editor treats such an idea
    // as an Article. The first value must then store that type too, or the field would belong to
    // no type.
    QVERIFY(editor.fieldsModel()->setData(valueCell(editor, Bib::FieldJournal), QStringLiteral("Nature")));
    QCOMPARE(stack->index(), steps + 1);
    QCOMPARE(m_reference->refType(), int(Bib::RefArticle));
    QCOMPARE(m_reference->refFieldValue(Bib::FieldJournal).toString(), QStringLiteral("Nature"));
    stack->undo();
    QCOMPARE(m_reference->refType(), 0);
    // Undo leaves the field unset, not set to an empty text; the same single step also took the
    // type back to 0.
    QVERIFY(!m_reference->refFieldValue(Bib::FieldJournal).isValid());
}

void TestIdeaBibRefEdit::personListWritesTheNormalFormOnOk_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("steps");
    // Spaces around the comma go and a double space inside a name becomes one: "Darwin ,  Charles"
    // turns into "Darwin,Charles" and "Alfred  Russel" into "Alfred Russel". The text changes, so
    // it costs one step.
    QTest::newRow("ok, other spacing") << QStringLiteral("Darwin ,  Charles;Wallace,Alfred  Russel") << true
                                       << QStringLiteral("Darwin,Charles;Wallace,Alfred Russel") << 1;
    // The normal form equals the stored text, so OK records no step.
    QTest::newRow("ok, normal form") << QStringLiteral("Darwin,Charles") << true << QStringLiteral("Darwin,Charles")
                                     << 0;
    QTest::newRow("cancel") << QStringLiteral("Darwin ,  Charles") << false << QStringLiteral("Darwin ,  Charles")
                            << 0;
}

void TestIdeaBibRefEdit::personListWritesTheNormalFormOnOk()
{
    QFETCH(QString, stored);
    QFETCH(bool, accept);
    QFETCH(QString, expected);
    QFETCH(int, steps);
    m_reference->setRefType(Bib::RefArticle);
    m_reference->setRefFieldValue(Bib::FieldAuthor, stored);
    IdeaBibRefEdit editor(m_window->container(), m_reference, nullptr, true, 0);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int before = stack->index();
    // The slot is called directly, as a click on the author cell would do, and the dialog must
    // exist when it returns.
    editor.onBibRefFieldClicked(valueCell(editor, Bib::FieldAuthor));
    QPointer<BibRefAuthorEdit> dialog = editor.personListDialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    // Semicolons separate persons, so there is one row more than there are semicolons: the first
    // data row has one and gives 2 rows.
    QCOMPARE(dialog->model()->rowCount(), stored.count(QLatin1Char(';')) + 1);
    if (accept)
        dialog->accept();
    else
        dialog->reject();
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(m_reference->refFieldValue(Bib::FieldAuthor).toString(), expected);
    QCOMPARE(stack->index(), before + steps);
}

void TestIdeaBibRefEdit::personListButtons()
{
    BibRefAuthorEdit empty(QString(), nullptr);
    // An empty field starts with one row, its first cell open for editing.
    QCOMPARE(empty.model()->rowCount(), 1);
    QCOMPARE(empty.form().authorsTV->currentIndex(), empty.model()->index(0, 0));
    // An item view places its open cell editor inside the viewport, so finding a line edit there
    // means that the cell is being edited.
    QVERIFY(empty.form().authorsTV->viewport()->findChild<QLineEdit*>());

    BibRefAuthorEdit dialog(QStringLiteral("Darwin,Charles;Wallace,Alfred;Bates,Henry"), nullptr);
    QTableView* table = dialog.form().authorsTV;
    dialog.handleItemActivated(dialog.model()->index(0, 1));
    QVERIFY(!dialog.form().moveUpPB->isEnabled());
    QVERIFY(dialog.form().moveDownPB->isEnabled());
    // Darwin moves from row 0 to row 1 and Wallace takes row 0. The current row follows the
    // person, so pressing the button again would move Darwin further down.
    dialog.handleMoveDownClicked();
    QCOMPARE(dialog.text(), QStringLiteral("Wallace,Alfred;Darwin,Charles;Bates,Henry"));
    QCOMPARE(table->currentIndex().row(), 1);
    dialog.handleItemActivated(dialog.model()->index(2, 0));
    QVERIFY(!dialog.form().moveDownPB->isEnabled());
    QVERIFY(dialog.form().moveUpPB->isEnabled());
    // Add on an earlier row inserts above it, on the last row appends.
    dialog.handleItemActivated(dialog.model()->index(1, 0));
    dialog.handleAddClicked();
    QCOMPARE(dialog.model()->rowCount(), 4);
    QCOMPARE(table->currentIndex().row(), 1);
    QVERIFY(dialog.model()->index(1, 0).data().toString().isEmpty());
    // The blank row is current after Add, so Delete removes that one and the three persons are
    // left as they were.
    dialog.handleDeleteClicked();
    QCOMPARE(dialog.text(), QStringLiteral("Wallace,Alfred;Darwin,Charles;Bates,Henry"));
    dialog.handleItemActivated(dialog.model()->index(2, 0));
    // Row 2 is the last of three, so the new row goes below it, at row 3.
    dialog.handleAddClicked();
    QCOMPARE(dialog.model()->rowCount(), 4);
    QCOMPARE(table->currentIndex().row(), 3);
}

void TestIdeaBibRefEdit::ctrlClickOpensOnlyWebAddressesAndDois_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("opened");
    QTest::newRow("url") << int(Bib::FieldUrl) << QStringLiteral("https://example.org/finches")
                         << QStringLiteral("https://example.org/finches");
    // A bare DOI is put behind the resolver's address, and its space must be encoded:
    // "10.1038/nature 01" ends in "nature%2001".
    QTest::newRow("doi") << int(Bib::FieldDoi) << QStringLiteral("10.1038/nature 01")
                         << QStringLiteral("https://doi.org/10.1038/nature%2001");
    QTest::newRow("mail in a note") << int(Bib::FieldNote) << QStringLiteral("mailto:author@example.org")
                                    << QStringLiteral("mailto:author@example.org");
    // An empty third column means that the click must open nothing and the cell has no tool tip.
    QTest::newRow("file path") << int(Bib::FieldNote) << QStringLiteral("/etc/passwd") << QString();
    QTest::newRow("custom scheme") << int(Bib::FieldNote) << QStringLiteral("orbeltest:run") << QString();
    QTest::newRow("file url") << int(Bib::FieldUrl) << QStringLiteral("file:///etc/passwd") << QString();
    // The same kind of address opens from the URL field, but the DOI field accepts nothing except
    // a DOI.
    QTest::newRow("doi field, no doi") << int(Bib::FieldDoi) << QStringLiteral("https://example.org") << QString();
}

void TestIdeaBibRefEdit::ctrlClickOpensOnlyWebAddressesAndDois()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, opened);
    RecordingUrlHandler handler;
    // "file" and "orbeltest" are handled too, although no row expects them to open. If one did,
    // the handler would record it and the test would fail, instead of the URL reaching the
    // desktop.
    const QStringList schemes = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                  QStringLiteral("file"), QStringLiteral("orbeltest") };
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &handler, "open");
    // The type must have rows for the URL, the DOI and the note alike; the validity check on the
    // cell below guards this.
    m_reference->setRefType(Bib::RefElectronicArticle);
    m_reference->setRefFieldValue(field, value);
    IdeaBibRefEdit editor(m_window->container(), m_reference, nullptr, true, 0);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const QModelIndex cell = valueCell(editor, field);
    QVERIFY(cell.isValid());
    // The tool tip shows where the link leads.
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), opened);
    QTableView* table = editor.form().bibRefFieldsTV;
    // visualRect() is given in the viewport's coordinates, so the click has to go to the viewport
    // and not to the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, table->visualRect(cell).center());
    // Removed before the results are compared, because a failing comparison leaves the function at
    // once.
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    if (opened.isEmpty()) {
        QVERIFY(handler.opened.isEmpty());
    } else {
        QCOMPARE(handler.opened.size(), 1);
        // The default form of toString() would show %20 as a space, and the DOI row would not
        // match its expected text.
        QCOMPARE(handler.opened.constFirst().toString(QUrl::FullyEncoded), opened);
    }
    QVERIFY(!editor.personListDialog());
}

void TestIdeaBibRefEdit::embeddedEditorNeverWritesTheTitle()
{
    std::unique_ptr<QWidget> widget(
        DocUI::DocUIFactory::createIdeaBibRefEdit(m_window->container(), m_reference, nullptr, 0));
    auto* editor = qobject_cast<IdeaBibRefEdit*>(widget.get());
    QVERIFY(editor);
    QVERIFY(editor->form().titleLE->isHidden());
    editor->form().titleLE->setText(QStringLiteral("Typed"));
    // The title field is hidden but still holds text, so each way of saving is tried in turn:
    // setSafe(), the end of title editing, and closing.
    editor->setSafe();
    editor->onTitleEditingFinished();
    editor->close();
    QCOMPARE(m_reference->title(), QStringLiteral("Darwin 1859"));
}

void TestIdeaBibRefEdit::windowWritesItsTitleOnClose()
{
    QPointer<DocUI::DocUISubWindowWidget> window = DocUI::DocUIFactory::createSubWindow(
        m_window->container(), m_window, m_reference, m_document, 0, m_reference->title());
    auto* referenceWindow = qobject_cast<DocUI::IdeaBibRefEditSubWindowWidget*>(window);
    QVERIFY(referenceWindow);
    window->show();
    // Setting the text from code emits no editingFinished, so nothing but the close can bring this
    // title to the idea. It is compared right after close(), without waiting for events.
    referenceWindow->editor()->form().titleLE->setText(QStringLiteral("Darwin, On the Origin"));
    window->close();
    QCOMPARE(m_reference->title(), QStringLiteral("Darwin, On the Origin"));
}

ORBEL_TEST_MAIN(TestIdeaBibRefEdit)
#include "tst_ideabibrefedit.moc"
