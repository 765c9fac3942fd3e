// The rich-cell editor: pastes that carry links or pictures are refused,
// images are stored under unique plain names, notes are read from their
// tags and edited through the note dialog, and the click record is
// dispatched to the signals its flags call for.
#include "core/uiutil/resourcecontainer.h"
#include "tables/editor/tableeditrc.h"
#include "tables/editor/tableeditrcspell.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablecursor.h"
#include "tables/model/tableselection.h"
#include "model/spellcheckerinterface.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "widgets/textadapters/spelladapterregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>

#include <memory>

using Orbel::TableEditUI::TableEditRC;
using Orbel::TableLib::CellCoords;
using Orbel::TableLib::Table;
using Orbel::TableLib::TableCursor;
using Orbel::TableLib::TableSelection;
using Orbel::Test::ModalDriver;
using Orbel::UIUtil::ResourceContainer;

namespace {

// An editor whose hooks a test sets: the tag under the pointer, whether
// images, links and notes are edited in place, and what reached insertNote.
class ProbeEditor : public TableEditRC
{
public:
    // A null store is allowed, and the tests that don't look at stored images pass one. The store
    // belongs to the caller and is only handed on to the base class here.
    explicit ProbeEditor(ResourceContainer* store)
        : TableEditRC(nullptr, nullptr, store, true)
    {
    }

    // The coordinates are ignored, so every position reports the same tag and noteAt can be tested
    // without laying out a cell under a pointer.
    QString imageTagAt(int, int) override { return tag; }
    bool canEditImages() override { return editsImages; }
    bool canEditHyperlinks() override { return editsLinks; }
    bool canEditNotes() override { return editsNotes; }
    // Records the call instead of putting anything into the table. Only the cursor's top-left cell
    // is kept, which is enough to tell where the note was meant to go.
    void insertNote(const QString& text, const TableCursor& cursor) override
    {
        insertedNotes.append(text);
        insertedAt = cursor.topLeft();
    }
    using TableEditRC::insertNote;

    QString tag;
    bool editsImages = false;
    bool editsLinks = false;
    // On by default, unlike the two flags above, so the dispatch tests can show that being able to
    // edit notes does not by itself make a double click edit them.
    bool editsNotes = true;
    QStringList insertedNotes;
    CellCoords insertedAt;
};

// Names of the signals an editor sends, in order, with the text (and, for
// the forms with a cursor, its top-left cell).
void recordSignals(TableEditRC& editor, QStringList* log)
{
    // Builds a slot for the signals that carry only text; "#idea" sent by anchorClicked is logged
    // as "anchorClicked(#idea)". The name is captured as a bare pointer, so it must be a string
    // literal. Passing both values to one arg call fills the placeholders in a single pass, so a
    // percent sign in the text is not substituted again.
    const auto textual = [log](const char* name) {
        return [log, name](const QString& text) { log->append(QStringLiteral("%1(%2)").arg(QLatin1String(name), text)); };
    };
    // The same for the signals that also carry a cursor, with the cell in brackets, as in
    // "anchorClicked[B2](#idea)". The brackets let the expected lists tell the two overloads of
    // one signal apart.
    const auto cursored = [log](const char* name) {
        return [log, name](const TableCursor& cursor, const QString& text) {
            log->append(QStringLiteral("%1[%2](%3)").arg(QLatin1String(name), cursor.topLeft().toString(), text));
        };
    };
    using E = TableEditRC;
    // Each of these signal names has two overloads, so qOverload has to pick one or the connect
    // would be ambiguous. The log follows the order in which the editor emits, not the order of
    // these connects, because each overload is a separate signal. No context object is given, so
    // the connections last as long as the editor and the list must be valid whenever it emits.
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::anchorClicked), cursored("anchorClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::anchorClicked), textual("anchorClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::anchorDoubleClicked), cursored("anchorDoubleClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::anchorDoubleClicked), textual("anchorDoubleClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::hyperlinkClicked), cursored("hyperlinkClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::hyperlinkClicked), textual("hyperlinkClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::hyperlinkDoubleClicked),
                     cursored("hyperlinkDoubleClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::hyperlinkDoubleClicked), textual("hyperlinkDoubleClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::imageClicked), cursored("imageClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::imageClicked), textual("imageClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::imageDoubleClicked), cursored("imageDoubleClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::imageDoubleClicked), textual("imageDoubleClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::noteClicked), cursored("noteClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::noteClicked), textual("noteClicked"));
    QObject::connect(&editor, qOverload<const TableCursor&, const QString&>(&E::noteDoubleClicked), cursored("noteDoubleClicked"));
    QObject::connect(&editor, qOverload<const QString&>(&E::noteDoubleClicked), textual("noteDoubleClicked"));
    QObject::connect(&editor, &E::clicked, [log](const TableCursor& cursor) {
        log->append(QStringLiteral("clicked[%1]").arg(cursor.topLeft().toString()));
    });
    QObject::connect(&editor, &E::doubleClicked, [log](const TableCursor& cursor) {
        log->append(QStringLiteral("doubleClicked[%1]").arg(cursor.topLeft().toString()));
    });
    QObject::connect(&editor, &E::changeBackgroundColorClicked, [log] { log->append(QStringLiteral("changeBackgroundColorClicked")); });
}

QImage picture(const QString& title = QString())
{
    // The size of 4 by 3 is what the tests look for when they read an image back. The constructor
    // leaves the pixels uninitialised, hence the fill.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    // A null title leaves the image with no "title" entry at all, while an empty but non-null one
    // would still set it.
    if (!title.isNull())
        image.setText(QStringLiteral("title"), title);
    return image;
}

// A checker that knows no word; enough for an adapter to be made.
class NoChecker : public Orbel::Document::SpellCheckerInterface
{
public:
    bool isCorrect(const QString&) const override { return false; }
    bool isSyntaxHighlighterEnabled() const override { return true; }
};

} // namespace

// Each test builds its own editors and stores. What outlasts a test is process-wide: the
// clipboard, emptied in cleanup, and the spelling adapter maker, which spellAdapter puts back
// itself.
class TestTableEditRC : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row as well as after every test function, so a paste row
    // can't pick up the data of the row before it.
    void cleanup() { QApplication::clipboard()->clear(); }

    // Links and pictures never enter a cell by the clipboard; plain texts
    // and tables do, as in the plain editor, unless the editor is read-only.
    void pastes_data()
    {
        // The kind selects the data that pastes builds. The accepted column is checked three times
        // there: against both queries and against whether the text really arrives in the cell.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("cells") << "cells" << false << true;
        QTest::newRow("html table") << "html" << false << true;
        QTest::newRow("cells with urls") << "urls" << false << false;
        QTest::newRow("cells with an image") << "image" << false << false;
        QTest::newRow("cells, read-only") << "cells" << true << false;
    }

    void pastes()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readOnly);
        QFETCH(bool, accepted);
        ResourceContainer store;
        TableEditRC editor(nullptr, nullptr, &store, true);
        editor.table()->setSize(QSize(4, 4));
        // B2 is row 1, column 1 counted from zero, the cell read back after the paste. The table
        // is sized first so that this cell lies inside it.
        editor.setSelection(TableSelection(QStringLiteral("B2")));

        // Cells copied from another table, in every form the table writes.
        Table source(QUuid(), nullptr, QSize(2, 2));
        source.createCell(0, 0)->setValueFromText(QStringLiteral("pasted"));
        // The data belongs to this test until the clipboard gets it, which is why the HTML case
        // may delete it and start afresh.
        QMimeData* data = source.mimeDataOf(TableSelection(QStringLiteral("A1")));
        QVERIFY(data);
        if (kind == QLatin1String("html")) {
            delete data;
            data = new QMimeData;
            data->setHtml(QStringLiteral("<table><tr><td>pasted</td></tr></table>"));
        }
        // The URLs are added to the cell formats already present, so the refusal is caused by the
        // link and not by a lack of table data. The image case below works the same way.
        if (kind == QLatin1String("urls"))
            data->setUrls({ QUrl(QStringLiteral("https://example.org/")) });
        if (kind == QLatin1String("image"))
            data->setImageData(picture());
        // The clipboard takes ownership here. The pointer may still be read below, but must not be
        // deleted by the test.
        QApplication::clipboard()->setMimeData(data);
        editor.setReadOnly(readOnly);

        QCOMPARE(editor.canInsertFromMimeData(data), accepted);
        QCOMPARE(editor.canPaste(), accepted);
        // The plain editor takes the same data while editable.
        if (!readOnly)
            QVERIFY(editor.TableEdit::canInsertFromMimeDataAt(data, CellCoords(1, 1)));
        // The paste is attempted even when the queries above said no, to prove that the refusal
        // holds in the action itself and not just in the answers.
        editor.editPaste();
        const Orbel::TableLib::TableCell* cell = editor.table()->cellAt(CellCoords(1, 1));
        // A refused paste may leave no cell at all, so a null cell counts as "not pasted" rather
        // than as an error.
        QCOMPARE(cell && cell->displayText() == QLatin1String("pasted"), accepted);
        QVERIFY(!editor.canInsertFromMimeData(nullptr));
    }

    // Images go into the document's store under a name no other image has.
    void imageNames_data()
    {
        // The title column is the argument given to insertImage and imageTitle is the text inside
        // the picture. The rows show the order of choice: the argument, then the picture's own
        // title, then "image".
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("imageTitle");
        QTest::addColumn<QString>("expected");
        // Both "image" and "image (1)" are taken, so the counter moves on to the first free number
        // and gives "image (2)".
        QTest::newRow("untitled after two") << QStringList{ "image", "image (1)" } << QString() << QString() << "image (2)";
        QTest::newRow("titled Map") << QStringList() << "Map" << QString() << "Map";
        QTest::newRow("the picture's own title") << QStringList{ "image" } << QString() << "Bridge" << "Bridge";
        QTest::newRow("title taken") << QStringList{ "Map" } << "Map" << QString() << "Map (1)";
        // An unusable title is dropped whole rather than cleaned up: the result is the default
        // name, not "passwd". The row with the line break likewise gives "image" and not "ab".
        QTest::newRow("a path is no name") << QStringList() << "../../etc/passwd" << QString() << "image";
        QTest::newRow("a control character") << QStringList() << "a\nb" << QString() << "image";
    }

    void imageNames()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, title);
        QFETCH(QString, imageTitle);
        QFETCH(QString, expected);
        ResourceContainer store;
        // The store is filled before the insertion, since the names already in it decide which
        // name the new image gets.
        for (const QString& name : stored)
            store.addImage(name, picture());
        TableEditRC editor(nullptr, nullptr, &store, true);
        editor.insertImage(picture(imageTitle), editor.currentCursor(), title);
        QVERIFY(store.hasImage(expected));
        QCOMPARE(store.image(expected).size(), QSize(4, 3));
        // The name must also work as a URL, because that is how the editor asks for the image when
        // it loads a resource. Names with a space and brackets, such as "Map (1)", go through this
        // too.
        QCOMPARE(editor.loadResource(ResourceContainer::ImageResourceType, QUrl(expected)).value<QImage>().size(),
                 QSize(4, 3));
    }

    // Nothing is stored while read-only, without a store, or past the size
    // every picture of the program keeps to.
    void imagesNotStored()
    {
        ResourceContainer store;
        TableEditRC editor(nullptr, nullptr, &store, true);
        editor.setReadOnly(true);
        editor.insertImage(picture());
        QVERIFY(!store.hasImage(QStringLiteral("image")));
        // Made editable again first, so that the next refusal can come only from the size.
        editor.setReadOnly(false);
        // Only the width is large. At one bit per pixel and one row the image takes 2052 bytes, so
        // the test needs hardly any memory.
        editor.insertImageAtCursor(QImage(16385, 1, QImage::Format_Mono));
        QVERIFY(!store.hasImage(QStringLiteral("image")));
        TableEditRC withoutStore(nullptr, nullptr, nullptr, true);
        withoutStore.insertImage(picture());
        // Without a store the insertion must do nothing and the lookup must give an invalid
        // variant; neither may rely on the store being there.
        QVERIFY(!withoutStore.loadResource(ResourceContainer::ImageResourceType, QUrl(QStringLiteral("image"))).isValid());
    }

    void notes_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("note");
        // The text is escaped twice, once as note text and once as an attribute value:
        // "a&amp;amp;b" becomes "a&amp;b" and then "a&b". The "Note." prefix and the ".png" ending
        // are not part of the note.
        QTest::newRow("escaped") << R"(<img src="Note.a&amp;amp;b.png">)" << "a&b";
        QTest::newRow("plain") << R"(<img src="Note.Remember.png">)" << "Remember";
        // With no "Note." prefix the source is an ordinary picture and gives no note. Null and
        // empty strings compare equal in Qt, so either would pass.
        QTest::newRow("a picture") << R"(<img src="photo.png">)" << QString();
        QTest::newRow("no tag") << QString() << QString();
    }

    void notes()
    {
        QFETCH(QString, tag);
        QFETCH(QString, note);
        ProbeEditor editor(nullptr);
        editor.tag = tag;
        QCOMPARE(editor.noteAt(1, 2), note);
        // The plain editor has no tags under the pointer.
        TableEditRC plain(nullptr, nullptr, nullptr, true);
        QCOMPARE(plain.noteAt(1, 2), QString());
    }

    void noteDialog()
    {
        ProbeEditor editor(nullptr);
        {
            // The driver has to exist before editNote is called, because the call does not return
            // until the modal dialog is closed. Each dialog gets a driver in a scope of its own.
            ModalDriver driver({ ModalDriver::reject() });
            QCOMPARE(editor.editNote(QStringLiteral("old")), QStringLiteral("old"));
            // Returning "old" would also pass if no dialog had opened; this check shows that one
            // was really shown and rejected.
            QVERIFY(driver.allStepsTaken());
        }
        {
            ModalDriver driver({ ModalDriver::enterText(QStringLiteral("new")) });
            QCOMPARE(editor.editNote(QStringLiteral("old")), QStringLiteral("new"));
        }
        // handleInsertNoteClicked takes no arguments and finds its cell in the click record, so
        // the record must be set before it is called.
        editor.setClickRecord(TableCursor(editor.table(), TableSelection(QStringLiteral("C3"))), {}, {}, {});
        {
            // Accepting the dialog with an empty text inserts nothing, just as if no note had been
            // wanted.
            ModalDriver driver({ ModalDriver::enterText(QString()) });
            editor.handleInsertNoteClicked();
            QVERIFY(editor.insertedNotes.isEmpty());
        }
        {
            ModalDriver driver({ ModalDriver::enterText(QStringLiteral("a note")) });
            editor.handleInsertNoteClicked();
            QCOMPARE(editor.insertedNotes, QStringList{ QStringLiteral("a note") });
            QCOMPARE(editor.insertedAt.toString(), QStringLiteral("C3"));
        }
    }

    // The click record goes to the signals its slot and flags call for;
    // the form with the cursor comes first.
    void clickDispatch_data()
    {
        // The slot is given by name and called through the meta-object. The pending columns hold
        // the flag before and after the call, so each row also states whether the slot clears it.
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<bool>("editsInPlace");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("pendingAfter");
        QTest::newRow("click") << "emitClicked" << false << "" << false << QStringList{ "clicked[B2]" } << false;
        // While the flag is set, the single-click slot sends nothing and leaves the flag alone.
        // The double-click slot in the next row starts from the same state, does send, and clears
        // it.
        QTest::newRow("click held back") << "emitClicked" << true << "" << false << QStringList() << true;
        QTest::newRow("double click") << "emitDoubleClicked" << true << "" << false << QStringList{ "doubleClicked[B2]" } << false;
        // A leading "#" makes the target an anchor inside the program. Anything else is reported
        // as a hyperlink, the empty string included, as the rows below show.
        QTest::newRow("anchor") << "emitAnchorClicked" << false << "#idea" << false
                                << QStringList{ "anchorClicked[B2](#idea)", "anchorClicked(#idea)" } << false;
        QTest::newRow("hyperlink") << "emitAnchorClicked" << false << "https://example.org" << false
                                   << QStringList{ "hyperlinkClicked[B2](https://example.org)", "hyperlinkClicked(https://example.org)" }
                                   << false;
        QTest::newRow("empty href is a hyperlink") << "emitAnchorClicked" << false << "" << false
                                                   << QStringList{ "hyperlinkClicked[B2]()", "hyperlinkClicked()" } << false;
        QTest::newRow("anchor held back") << "emitAnchorClicked" << true << "#idea" << false << QStringList() << true;
        QTest::newRow("anchor double") << "handleAnchorDoubleClicked" << true << "#idea" << false
                                       << QStringList{ "anchorDoubleClicked[B2](#idea)", "anchorDoubleClicked(#idea)" } << false;
        // Editing in place takes the place of both signals, yet the pending click must still be
        // cleared, or it would remain set after the double click was dealt with.
        QTest::newRow("link edited in place") << "handleAnchorDoubleClicked" << true << "https://a" << true << QStringList()
                                              << false;
        QTest::newRow("image") << "emitImageClicked" << false << "" << false
                               << QStringList{ "imageClicked[B2](pic.png)", "imageClicked(pic.png)" } << false;
        QTest::newRow("image double") << "handleImageDoubleClicked" << true << "" << false
                                      << QStringList{ "imageDoubleClicked[B2](pic.png)", "imageDoubleClicked(pic.png)" } << false;
        QTest::newRow("image edited in place") << "handleImageDoubleClicked" << true << "" << true << QStringList() << false;
        QTest::newRow("note") << "emitNoteClicked" << false << "" << false
                              << QStringList{ "noteClicked[B2](memo)", "noteClicked(memo)" } << false;
        // The in-place column doesn't reach the note flag, and the probe allows note editing in
        // every row. The signals are still sent, because the separate double-click setting is off.
        QTest::newRow("note double: not edited in place by default") << "handleNoteDoubleClicked" << true << "" << true
                                                                     << QStringList{ "noteDoubleClicked[B2](memo)", "noteDoubleClicked(memo)" }
                                                                     << false;
        QTest::newRow("background colour") << "handleChangeBackgroundColorClicked" << false << "" << false
                                           << QStringList{ "changeBackgroundColorClicked" } << false;
    }

    void clickDispatch()
    {
        QFETCH(QString, slot);
        QFETCH(bool, pending);
        QFETCH(QString, anchor);
        QFETCH(bool, editsInPlace);
        QFETCH(QStringList, expected);
        QFETCH(bool, pendingAfter);
        ProbeEditor editor(nullptr);
        editor.editsImages = editor.editsLinks = editsInPlace;
        QStringList log;
        recordSignals(editor, &log);
        // The record holds an anchor, an image and a note in every row; only the slot called
        // decides which of them is reported.
        editor.setClickRecord(TableCursor(editor.table(), TableSelection(QStringLiteral("B2"))), anchor,
                              QStringLiteral("pic.png"), QStringLiteral("memo"));
        editor.setClickPending(pending);
        // invokeMethod returns false for a name that is no invokable method, so a misspelt slot in
        // a row fails here. The direct connection runs the slot before the call returns, so the
        // log is complete at the next line.
        QVERIFY(QMetaObject::invokeMethod(&editor, slot.toLatin1().constData(), Qt::DirectConnection));
        QCOMPARE(log, expected);
        QCOMPARE(editor.isClickPending(), pendingAfter);
    }

    // Notes are edited in place on a double click only when asked.
    void noteEditedInPlaceWhenAsked()
    {
        // The counterpart of the note double-click row above: the same probe with the setting
        // switched on, so the signals must stay away while the pending flag is cleared as before.
        ProbeEditor editor(nullptr);
        QStringList log;
        recordSignals(editor, &log);
        editor.setEditNotesOnDoubleClick(true);
        editor.setClickPending(true);
        editor.handleNoteDoubleClicked();
        QVERIFY(log.isEmpty());
        QVERIFY(!editor.isClickPending());
    }

    // The cell value line gets the registered spelling adapter only with a
    // checker; the adapter belongs to the parent.
    void spellAdapter()
    {
        // A QPointer turns null when its object is deleted, so it shows both that an adapter was
        // made and, later, that it has gone.
        QPointer<QObject> made;
        QLineEdit* seen = nullptr;
        // The maker is process-wide and captures two locals by reference, so it must be replaced
        // before this function returns.
        Orbel::OrbelWidgets::SpellAdapterRegistry::setLineEditMaker(
            [&made, &seen](QLineEdit* edit, Orbel::Document::SpellCheckerInterface*, QObject* parent) {
                seen = edit;
                made = new QObject(parent);
                return made.data();
            });
        NoChecker checker;
        {
            // Declared before the editors and so destroyed after them. Its destructor deletes the
            // adapter as a child object, which is what the check after this scope relies on.
            QWidget parent;
            Orbel::TableEditUI::TableEditRCSpell editor(nullptr, nullptr, &parent, nullptr, true);
            // Checked before the second editor is built, since afterwards it would be unclear
            // which of the two had asked for the adapter.
            QVERIFY(!made);
            Orbel::TableEditUI::TableEditRCSpell checked(nullptr, &checker, &parent, nullptr, true);
            QVERIFY(made);
            QCOMPARE(seen, checked.cellValueEdit());
            QCOMPARE(made->parent(), &parent);
        }
        QVERIFY(!made);
        // An empty maker drops the lambda and with it the references to the locals above.
        Orbel::OrbelWidgets::SpellAdapterRegistry::setLineEditMaker({});
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included after it for its
// meta-object code to be built.
ORBEL_TEST_MAIN(TestTableEditRC)
#include "tst_tableeditrc.moc"
