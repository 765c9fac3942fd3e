/*
 * Tests how a rich-text document records its changes and keeps linked copies equal, and how a
 * related document class looks up its resources. A change to one document is recorded as its new
 * HTML plus a redo and an undo patch, then passed to the documents linked with it, which record
 * and announce it in turn; a copy that already has the text stops the echo. Cursor state and
 * default font travel by signals of their own. Tests share no state. Recorders and spies are
 * attached after the set-up, so that their counts cover just the step under test.
 */
#include "media/textdocument/sharedtextdocument.h"
#include "media/textdocument/textdocumentrc.h"

#include "core/uiutil/resourcecontainer.h"
#include "core/util/exception.h"
#include "core/util/wordcount.h"
#include "platform/diffpatch/diffmatchpatch.h"
#include "tests/support/testenvironment.h"

#include <QSignalSpy>
#include <QTest>

#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextList>

using namespace Orbel::UIUtil;
using Orbel::DiffPatch::DiffMatchPatch;

namespace {

// Types at the end of the document, as an editor's cursor does.
void typeAtEnd(QTextDocument& document, const QString& text)
{
    // A new cursor stands at position 0, so without the move to the end the text would go in front
    // of what is there.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// Every signal of a document by name, in the order emitted, while it lives.
class Recorder : public QObject
{
public:
    // The connections have the recorder as context object, so they end with it and the document
    // may outlive it. Attach it after the set-up, or the set-up's own signals land in the list
    // too.
    explicit Recorder(SharedTextDocument& document)
    {
        connect(&document, &SharedTextDocument::prepareHtmlChanged, this, [this] { events << "prepare"; });
        connect(&document, &SharedTextDocument::htmlChanged, this, [this] { events << "html"; });
        connect(&document, &SharedTextDocument::htmlPatched, this, [this] { events << "patched"; });
        connect(&document, &SharedTextDocument::cursorChanged, this, [this] { events << "cursor"; });
        connect(&document, &SharedTextDocument::defaultFontChanged, this, [this] { events << "font"; });
        connect(&document, &SharedTextDocument::htmlPatchFailed, this, [this] { events << "failed"; });
    }

    // Holds short tags without the signals' arguments; a test that needs the arguments puts a
    // QSignalSpy beside the recorder.
    QStringList events;
};

// Shows how many receivers a document's signals have.
class CountingDocument : public SharedTextDocument
{
public:
    using SharedTextDocument::SharedTextDocument;
    // QObject::receivers() is protected, hence the subclass. The argument has to be in SIGNAL()
    // form with the signal's exact parameter types, or the count is 0 whatever is connected.
    int receiversOf(const char* signal) const { return receivers(signal); }
};

// A container that is also a QObject, as the model's document is.
class ContainerObject : public QObject, public ResourceContainer
{
};

// Tests tell pictures apart by their size, so give each use its own width and height. The fill is
// needed because a new QImage has undefined pixels.
QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
}

// Many distinct paragraphs, so that patches near the start and near the end
// are made as separate hunks.
QString longText(const QString& first, const QString& last)
{
    // Gives 62 paragraphs: first, 60 fillers, last. An empty last still adds its line break, so
    // the text then ends in an empty paragraph rather than being one paragraph shorter.
    QStringList paragraphs { first };
    for (int i = 0; i < 60; ++i)
        paragraphs << QStringLiteral("Filler paragraph number %1 keeps the two ends apart.").arg(i);
    paragraphs << last;
    return paragraphs.join(QLatin1Char('\n'));
}

// Marks every word, as a spelling or structure highlighter would.
class MarkingHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // setFormat() puts the mark into the block's layout, not into the document's character
    // formats, so toHtml() does not show it. highlightingPassesNothingOn depends on that.
    void highlightBlock(const QString& text) override
    {
        QTextCharFormat mark;
        mark.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        setFormat(0, int(text.size()), mark);
    }
};

// What an editor does to its document in one step, for the rows of
// linkedCopiesStayEqual.
enum class Edit {
    TypeInParagraph,
    TypeIntoEmpty,
    NewParagraph,
    DeleteCharacter,
    JoinParagraphs,
    DeleteAcrossParagraphs,
    ReplaceEverything,
    PasteRichText,
    PasteParagraphs,
    BoldWord,
    AlignParagraph,
    MakeList,
    NewListItem,
    LeaveList,
    TypeInListItem,
    JoinListItems,
    InsertImage,
};

// Blocks by number: 0 and 1 are the paragraphs, 2 and 3 the list items, 4 the last paragraph.
// edit() finds its places by these numbers and by offsets into these words, so changing the text
// here changes what the rows of linkedCopiesStayEqual do.
const char* startHtml = "<p>First paragraph with <b>bold</b> words.</p>"
                        "<p>Second one <a href=\"https://example.org\">links</a> out.</p>"
                        "<ul><li>item one</li><li>item two</li></ul>"
                        "<p>Last paragraph.</p>";

// Expects a document that holds startHtml. The two blocks are looked up before the change, and
// positions are read from them before the text is altered, since an edit may move or remove them.
// The last paragraph stays out of reach of the rows that are checked as ranges.
void edit(QTextDocument& document, Edit what)
{
    QTextCursor cursor(&document);
    const QTextBlock second = document.findBlockByNumber(1);
    const QTextBlock listItem = document.findBlockByNumber(2);
    switch (what) {
    case Edit::TypeInParagraph:
        // Lands inside a word: "Second" becomes "Secoxnd".
        cursor.setPosition(second.position() + 4);
        cursor.insertText(QStringLiteral("x"));
        break;
    case Edit::TypeIntoEmpty:
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.insertText(QStringLiteral("fresh words"));
        break;
    case Edit::NewParagraph:
        // Splits the paragraph after "Second"; the cursor moves to the new block, so the rest
        // reads "inserted one links out."
        cursor.setPosition(second.position() + 6);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("inserted"));
        break;
    case Edit::DeleteCharacter:
        cursor.setPosition(second.position() + 2);
        cursor.deleteChar();
        break;
    case Edit::JoinParagraphs:
        // The character before a block's start is the paragraph separator, so deleting it joins
        // the two: "...bold words.Second one links out."
        cursor.setPosition(second.position());
        cursor.deletePreviousChar();
        break;
    case Edit::DeleteAcrossParagraphs:
        // Runs from after "First " to after "ite" in the first list item. What is left is one
        // paragraph, "First m one", so the change takes in a plain paragraph and a part of the
        // list at once.
        cursor.setPosition(6);
        cursor.setPosition(listItem.position() + 3, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        break;
    case Edit::ReplaceEverything:
        // insertHtml() replaces the selection, so removal and insertion need no separate calls.
        cursor.select(QTextCursor::Document);
        cursor.insertHtml(QStringLiteral("<h2>New</h2><p><i>all</i> of it</p>"));
        break;
    case Edit::PasteRichText:
        cursor.setPosition(second.position() + 3);
        cursor.insertHtml(QStringLiteral("<span style=\"color:#ff0000\">red</span> <u>under</u>"));
        break;
    case Edit::PasteParagraphs:
        cursor.setPosition(second.position() + 3);
        // A fragment of several blocks splits the paragraph it is put into, and brings a character
        // format (bold) and a block format (centred) that the copies have to take over as well.
        cursor.insertFragment(QTextDocumentFragment::fromHtml(
            QStringLiteral("<p>one <b>pasted</b></p><p align=\"center\">two</p><p>three</p>")));
        break;
    case Edit::BoldWord:
        cursor.setPosition(second.position());
        // From the start of the block this selects "Second". A change of format alone leaves the
        // plain text as it was, so a copy that compared plain text would miss it.
        cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
        {
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.mergeCharFormat(bold);
        }
        break;
    case Edit::AlignParagraph: {
        cursor.setPosition(second.position());
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        centred.setTopMargin(12);
        // Merging sets the alignment and the top margin and leaves the block's other properties
        // alone; setBlockFormat() would replace them.
        cursor.mergeBlockFormat(centred);
        break;
    }
    case Edit::MakeList:
        cursor.setPosition(0);
        // With the cursor in block 0, that paragraph becomes the first item of a new numbered
        // list.
        cursor.createList(QTextListFormat::ListDecimal);
        break;
    case Edit::NewListItem:
        // A block's length counts its separator, so one less is the end of its text: "item one"
        // has length 9, and offset 8 is right after the "e".
        cursor.setPosition(listItem.position() + listItem.length() - 1);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("item between"));
        break;
    case Edit::LeaveList:
        // Takes the block out of the list and keeps its text. textList() is null for a block
        // outside a list, so this works only while block 2 is a list item.
        listItem.textList()->remove(listItem);
        break;
    case Edit::TypeInListItem:
        cursor.setPosition(listItem.position() + 4);
        cursor.insertText(QStringLiteral(" typed"));
        break;
    case Edit::JoinListItems:
        cursor.setPosition(listItem.next().position());
        cursor.deletePreviousChar();
        break;
    case Edit::InsertImage: {
        // The picture is added to the edited document before the image that names it. The HTML
        // carries just the name, so comparing HTML does not show whether a copy has the pixels
        // too.
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted.png")), filled(5, 4));
        cursor.setPosition(second.position() + 1);
        QTextImageFormat image;
        image.setName(QStringLiteral("pasted.png"));
        cursor.insertImage(image);
        break;
    }
    }
}

} // namespace

// QtTest runs the private slots as test functions; one with a twin ending in _data runs once for
// each row of that twin.
class TestSharedTextDocument : public QObject
{
    Q_OBJECT

private slots:
    void newDocumentStartsFromItsOwnEmptyHtml()
    {
        SharedTextDocument document;
        // The recorded HTML is the "before" side of the first patch, so it has to be the real HTML
        // of an empty document. A null string there would make the diff throw, as
        // makePatchesRefusesNullTexts shows.
        QCOMPARE(document.lastHtml(), document.toHtml());
        QCOMPARE(document.wordCount(), 0);
        QCOMPARE(document.cursorBefore(), false);
        // -1 stands for a cursor that has not been reported yet, as 0 is a real position.
        QCOMPARE(document.cursorPosition(), -1);
        QCOMPARE(document.cursorAnchor(), -1);
    }

    void makePatchesGivesARedoAndAnUndoPatch()
    {
        const QString before = QStringLiteral("<p>The quick brown fox</p>");
        const QString after = QStringLiteral("<p>The quick red fox jumps</p>");
        // The first patch leads from before to after, the second one back. Both are applied with
        // the patch kit directly, so the check does not lean on patchHtml().
        const auto [redo, undo] = SharedTextDocument::makePatches(before, after);
        QVERIFY(redo.startsWith(QLatin1String("@@ -")));

        const DiffMatchPatch kit;
        const auto forward = kit.patch_apply(kit.patch_fromText(redo), before);
        QCOMPARE(forward.text, after);
        const auto back = kit.patch_apply(kit.patch_fromText(undo), after);
        QCOMPARE(back.text, before);

        // Equal texts give empty patches, which patchHtml() accepts as nothing to do (see
        // emptyPatchDoesNothing).
        const auto same = SharedTextDocument::makePatches(before, before);
        QVERIFY(same.first.isEmpty());
        QVERIFY(same.second.isEmpty());
    }

    void makePatchesRefusesNullTexts()
    {
        try {
            // QString() is null, which the kit refuses. Each argument is tried in turn, since
            // either could be checked without the other.
            SharedTextDocument::makePatches(QString(), QStringLiteral("<p>x</p>"));
            QFAIL("no exception");
        } catch (const Orbel::Util::Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("diff_match_patch::patch_make(): Null inputs."));
        }
        QVERIFY_THROWS_EXCEPTION(Orbel::Util::Exception,
                                 SharedTextDocument::makePatches(QStringLiteral("<p>x</p>"), QString()));
    }

    void recordsAChangeAsHtmlAndPatches()
    {
        SharedTextDocument document;
        const QString before = document.toHtml();
        Recorder recorder(document);
        QSignalSpy html(&document, &SharedTextDocument::htmlChanged);
        QSignalSpy patched(&document, &SharedTextDocument::htmlPatched);

        // The comma and the double space must not count as words, so the result is 3.
        document.setPlainText(QStringLiteral("one, two,  three"));

        const QString after = document.toHtml();
        // The HTML is announced before its patches. "prepare" is absent because the text was set
        // directly; undoAndRedoPatchesRestoreEveryStep shows it for a text that comes from a
        // patch.
        QCOMPARE(recorder.events, QStringList({ "html", "patched" }));
        QCOMPARE(html.at(0).at(0).toString(), after);
        QCOMPARE(document.lastHtml(), after);
        QCOMPARE(document.wordCount(), 3);

        const DiffMatchPatch kit;
        const QString redo = patched.at(0).at(0).toString();
        const QString undo = patched.at(0).at(1).toString();
        QCOMPARE(kit.patch_apply(kit.patch_fromText(redo), before).text, after);
        QCOMPARE(kit.patch_apply(kit.patch_fromText(undo), after).text, before);

        document.clear();
        QCOMPARE(document.wordCount(), 0);
    }

    void unchangedHtmlEmitsNothing()
    {
        SharedTextDocument document;
        // Letters outside ASCII belong to their word: if "ï" split it, the count would be 3
        // instead of 2.
        document.setPlainText(QStringLiteral("naïve Привет"));
        QCOMPARE(document.wordCount(), 2);
        Recorder recorder(document);

        // An editor with the focus calls the slot directly; setting the same
        // HTML again changes the document but not its HTML.
        document.onContentsChanged();
        // setHtml() and setCharFormat() touch the document even when the outcome is the same, so
        // it is the comparison with the recorded HTML that has to keep these steps quiet. Without
        // it, empty steps would be announced as changes.
        document.setHtml(document.toHtml());
        QTextCursor cursor(&document);
        cursor.select(QTextCursor::Document);
        cursor.setCharFormat(cursor.charFormat());

        QCOMPARE(recorder.events, QStringList());
        QCOMPARE(document.wordCount(), 2);
    }

    void linkingCopiesTextAndCursorQuietly_data()
    {
        QTest::addColumn<bool>("fromB");
        QTest::newRow("a to b") << false;
        QTest::newRow("b to a") << true;
    }

    void linkingCopiesTextAndCursorQuietly()
    {
        // The flag chooses the source: false copies from the first document to the second, true
        // the other way round. Both rows make the same checks, with the roles swapped.
        QFETCH(bool, fromB);
        SharedTextDocument a;
        SharedTextDocument b;
        SharedTextDocument& source = fromB ? b : a;
        SharedTextDocument& target = fromB ? a : b;
        source.setHtml(QStringLiteral("<p>Body <b>text</b></p>"));
        // Done before the recorders are attached, so this cursor signal is not among the events
        // checked below.
        source.onCursorChanged(false, 3, 1);
        const QString targetLastHtml = target.lastHtml();
        Recorder sourceEvents(source);
        Recorder targetEvents(target);

        SharedTextDocument::linkDocuments(&a, &b, fromB);

        QCOMPARE(target.toHtml(), source.toHtml());
        // The source has false here, yet the target gets true: linking copies position and anchor
        // but sets the "before" flag itself.
        QCOMPARE(target.cursorBefore(), true);
        QCOMPARE(target.cursorPosition(), 3);
        QCOMPARE(target.cursorAnchor(), 1);
        // Copying runs with signals blocked, so the target does not record it: it shows the new
        // body while its recorded HTML is still that of the empty document.
        QCOMPARE(target.lastHtml(), targetLastHtml);
        QCOMPARE(sourceEvents.events, QStringList());
        QCOMPARE(targetEvents.events, QStringList());
        QVERIFY(!a.signalsBlocked());
        QVERIFY(!b.signalsBlocked());
    }

    void linkingKeepsEarlierSignalBlocking()
    {
        SharedTextDocument a;
        SharedTextDocument b;
        // Linking blocks signals while it copies and must then restore the earlier state. Simply
        // unblocking at the end would switch on a document that its owner had silenced.
        b.blockSignals(true);
        SharedTextDocument::linkDocuments(&a, &b, false);
        QVERIFY(!a.signalsBlocked());
        QVERIFY(b.signalsBlocked());
    }

    void linkingTwiceAddsNoSecondConnection()
    {
        CountingDocument a;
        CountingDocument b;
        SharedTextDocument::linkDocuments(&a, &b, false);
        SharedTextDocument::linkDocuments(&a, &b, false);
        // The same pair in swapped order, with true, so that a is still the source. It must be
        // recognised as already linked; a second connection would deliver each change twice.
        SharedTextDocument::linkDocuments(&b, &a, true);
        for (const CountingDocument* document : { &a, &b }) {
            QCOMPARE(document->receiversOf(SIGNAL(cursorChanged(bool, int, int))), 1);
            QCOMPARE(document->receiversOf(SIGNAL(defaultFontChanged(QFont))), 1);
        }
        // A change reaches the other document once.
        QSignalSpy changed(&b, &QTextDocument::contentsChanged);
        typeAtEnd(a, QStringLiteral("once"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(b.toPlainText(), QStringLiteral("once"));
    }

    void linkingWithoutASecondDocumentDoesNothing()
    {
        CountingDocument a;
        a.setPlainText(QStringLiteral("kept"));
        // Null is tried on either side and as the chosen source. Linking a document to itself must
        // not connect either, as its own changes would come back to it.
        SharedTextDocument::linkDocuments(&a, nullptr, false);
        SharedTextDocument::linkDocuments(&a, nullptr, true);
        SharedTextDocument::linkDocuments(nullptr, &a, true);
        SharedTextDocument::linkDocuments(&a, &a, true);
        QCOMPARE(a.toPlainText(), QStringLiteral("kept"));
        QCOMPARE(a.receiversOf(SIGNAL(htmlChanged(QString))), 0);
    }

    void editorsOfOneTextStayInStep()
    {
        // The idea's document with two editors' documents linked to it.
        SharedTextDocument idea;
        SharedTextDocument first;
        SharedTextDocument second;
        idea.setPlainText(QStringLiteral("Shared body"));
        // The two editors are linked to the idea, not to each other, so a change in one reaches
        // the other through the idea alone.
        SharedTextDocument::linkDocuments(&idea, &first, false);
        SharedTextDocument::linkDocuments(&idea, &second, false);

        QSignalSpy ideaHtml(&idea, &SharedTextDocument::htmlChanged);
        QSignalSpy firstHtml(&first, &SharedTextDocument::htmlChanged);
        QSignalSpy secondHtml(&second, &SharedTextDocument::htmlChanged);
        QSignalSpy ideaPatched(&idea, &SharedTextDocument::htmlPatched);
        QSignalSpy firstPatched(&first, &SharedTextDocument::htmlPatched);
        // Read before typing: it is the text that the idea's next redo patch starts from.
        const QString before = idea.lastHtml();

        // The path is first, idea, second. The idea takes the text over and announces it as its
        // own change, which carries it on to second and also sends it back to first.
        typeAtEnd(first, QStringLiteral("!"));

        // One change each; the echo back to the typing editor stops there.
        QCOMPARE(firstHtml.count(), 1);
        QCOMPARE(ideaHtml.count(), 1);
        QCOMPARE(secondHtml.count(), 1);
        QCOMPARE(firstPatched.count(), 1);
        QCOMPARE(ideaPatched.count(), 1);
        // The idea's own patch turns its recorded text into the new one.
        const DiffMatchPatch kit;
        QCOMPARE(kit.patch_apply(kit.patch_fromText(ideaPatched.at(0).at(0).toString()), before).text,
                 idea.toHtml());
        for (const SharedTextDocument* document : { &idea, &first, &second }) {
            QCOMPARE(document->toPlainText(), QStringLiteral("Shared body!"));
            QCOMPARE(document->lastHtml(), first.toHtml());
            QCOMPARE(document->wordCount(), 2);
        }

        typeAtEnd(idea, QStringLiteral(" grows"));
        QCOMPARE(first.toPlainText(), QStringLiteral("Shared body! grows"));
        QCOMPARE(second.toPlainText(), QStringLiteral("Shared body! grows"));
        QCOMPARE(ideaHtml.count(), 2);
        // One from typing in this document, one from taking over the idea's change: a received
        // change is announced like a local one.
        QCOMPARE(firstHtml.count(), 2);
    }

    void linkedCopiesStayEqual_data()
    {
        // The edit travels as an int and is cast back to the enum in the test.
        QTest::addColumn<int>("what");
        // Whether the change travels as its range (text elsewhere keeps
        // its place) rather than as whole HTML.
        QTest::addColumn<bool>("asRange");
        // The rows with false touch list blocks or replace the whole text; those with true stay
        // within ordinary paragraphs. False merely skips the check of the cursor's place, it does
        // not demand that whole HTML was sent.
        QTest::newRow("type in a paragraph") << int(Edit::TypeInParagraph) << true;
        QTest::newRow("type into an emptied text") << int(Edit::TypeIntoEmpty) << false;
        QTest::newRow("new paragraph") << int(Edit::NewParagraph) << true;
        QTest::newRow("delete a character") << int(Edit::DeleteCharacter) << true;
        QTest::newRow("join paragraphs") << int(Edit::JoinParagraphs) << true;
        QTest::newRow("delete across paragraphs") << int(Edit::DeleteAcrossParagraphs) << false;
        QTest::newRow("replace everything") << int(Edit::ReplaceEverything) << false;
        QTest::newRow("paste rich text") << int(Edit::PasteRichText) << true;
        QTest::newRow("paste paragraphs") << int(Edit::PasteParagraphs) << true;
        QTest::newRow("bold a word") << int(Edit::BoldWord) << true;
        QTest::newRow("align a paragraph") << int(Edit::AlignParagraph) << true;
        QTest::newRow("make a list") << int(Edit::MakeList) << false;
        QTest::newRow("new list item") << int(Edit::NewListItem) << false;
        QTest::newRow("leave a list") << int(Edit::LeaveList) << false;
        QTest::newRow("type in a list item") << int(Edit::TypeInListItem) << false;
        QTest::newRow("join list items") << int(Edit::JoinListItems) << false;
        QTest::newRow("insert a picture") << int(Edit::InsertImage) << true;
    }

    void linkedCopiesStayEqual()
    {
        QFETCH(int, what);
        QFETCH(bool, asRange);
        // The idea's document with the window's and the text view's copies.
        SharedTextDocument idea;
        idea.setHtml(QString::fromLatin1(startHtml));
        SharedTextDocument window;
        SharedTextDocument view;
        SharedTextDocument::linkDocuments(&idea, &window, false);
        SharedTextDocument::linkDocuments(&idea, &view, false);
        const QString before = window.toHtml();
        // A place in the last paragraph, which no row changes.
        QTextCursor elsewhere(&view);
        elsewhere.setPosition(view.lastBlock().position() + 2);
        // Measured from the end because edits further up move the absolute position. Typing one
        // character turns position p and count n into p + 1 and n + 1, and the difference stays.
        // Had the view's whole text been replaced, the cursor would have lost its place.
        const int elsewhereFromEnd = view.characterCount() - elsewhere.position();

        // The window, where the edit is made, is the measure for the other two. Word counts are
        // compared with a fresh count of the whole text, so that a count kept up from partial
        // changes cannot drift unnoticed. Differing HTML is printed, as QVERIFY would report no
        // more than "false".
        const auto allEqual = [&](const char* step) {
            for (SharedTextDocument* document : { &idea, &view }) {
                if (document->toHtml() != window.toHtml()) {
                    qWarning().noquote() << step << "\n" << window.toHtml() << "\n" << document->toHtml();
                    return false;
                }
                if (document->wordCount() != Orbel::Util::countWords(document->toPlainText()))
                    return false;
                if (document->lastHtml() != document->toHtml())
                    return false;
            }
            return true;
        };

        {
            // One step of the window's own undo history.
            QTextCursor step(&window);
            // Some edits take several cursor calls. The edit block makes them one undo step and
            // one change notice, so a single undo() below takes the whole edit back.
            step.beginEditBlock();
            edit(window, Edit(what));
            step.endEditBlock();
        }
        // Guards against a row that changes nothing, which would pass the comparison without
        // testing anything.
        QVERIFY(window.toHtml() != before);
        QVERIFY(allEqual("edit"));
        if (asRange)
            QCOMPARE(view.characterCount() - elsewhere.position(), elsewhereFromEnd);

        // The window's own undo takes it back everywhere.
        window.undo();
        QVERIFY(allEqual("undo"));
        QCOMPARE(window.toHtml(), before);
        window.redo();
        QVERIFY(allEqual("redo"));

        // A change made in the text view comes back to the window.
        typeAtEnd(view, QStringLiteral(" end"));
        QVERIFY(allEqual("typed in the view"));
        QVERIFY(window.toPlainText().endsWith(QStringLiteral(" end")));
    }

    void highlightingPassesNothingOn()
    {
        SharedTextDocument idea;
        idea.setHtml(QString::fromLatin1(startHtml));
        SharedTextDocument window;
        SharedTextDocument::linkDocuments(&idea, &window, false);
        const int words = window.wordCount();
        QSignalSpy ideaChanged(&idea, &QTextDocument::contentsChanged);

        // Marks are shown, not stored: the text did not change.
        MarkingHighlighter highlighter(&window);
        // A new highlighter leaves its first pass to the event loop, which does not run here, so
        // the pass is made by hand before the counts are checked.
        highlighter.rehighlight();
        QCOMPARE(ideaChanged.count(), 0);
        QCOMPARE(window.wordCount(), words);
        typeAtEnd(window, QStringLiteral(" more"));
        // Real typing still gets through, exactly once, although the highlighter reacts to the
        // same change.
        QCOMPARE(ideaChanged.count(), 1);
        QCOMPARE(window.wordCount(), words + 1);
        QCOMPARE(idea.toPlainText(), window.toPlainText());
    }

    void undoAndRedoPatchesRestoreEveryStep()
    {
        SharedTextDocument idea;
        SharedTextDocument editor;
        SharedTextDocument::linkDocuments(&idea, &editor, false);
        QSignalSpy patched(&idea, &SharedTextDocument::htmlPatched);

        // Edits as the idea records them: its HTML after each, and the patches.
        QStringList htmls { idea.toHtml() };
        typeAtEnd(editor, QStringLiteral("First line"));
        htmls << idea.toHtml();
        QTextCursor cursor(&editor);
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(QStringLiteral("<br><b>bold</b> and <i>ελληνικά</i>"));
        htmls << idea.toHtml();
        cursor.setPosition(0);
        // Selects "First " with its space, so the text then starts with "line".
        cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        htmls << idea.toHtml();
        // One patch per edit is needed for the indexes of patches and htmls to match; moving the
        // cursor must not add any.
        QCOMPARE(patched.count(), 3);
        // Copied out because the spy keeps listening: the patches applied below are announced as
        // well and would be appended to the list.
        QList<QPair<QString, QString>> patches;
        for (const QList<QVariant>& arguments : std::as_const(patched))
            patches.append({ arguments.at(0).toString(), arguments.at(1).toString() });

        // Newest first, since an undo patch fits just the text its own edit produced. Step 2 leads
        // back to htmls[2], step 0 to the empty htmls[0].
        for (int step = patches.size() - 1; step >= 0; --step) {
            Recorder recorder(idea);
            QVERIFY(idea.patchHtml(patches.at(step).second));
            // Applying a patch is itself a change with its own HTML and patches; "prepare" comes
            // first, while the old text is still in place.
            QCOMPARE(recorder.events.join(' '), QStringLiteral("prepare html patched"));
            QCOMPARE(idea.toHtml(), htmls.at(step));
            QCOMPARE(idea.lastHtml(), htmls.at(step));
            QCOMPARE(editor.toHtml(), htmls.at(step));
        }
        QCOMPARE(editor.toPlainText(), QString());
        QCOMPARE(idea.wordCount(), 0);

        for (int step = 0; step < patches.size(); ++step) {
            QVERIFY(idea.patchHtml(patches.at(step).first));
            QCOMPARE(idea.toHtml(), htmls.at(step + 1));
            QCOMPARE(editor.toHtml(), htmls.at(step + 1));
        }
        // The words are "line", "bold", "and" and "ελληνικά"; the line break from the HTML
        // separates the first two.
        QCOMPARE(idea.wordCount(), 4);
    }

    void emptyPatchDoesNothing()
    {
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("text"));
        Recorder recorder(document);
        // Counts as success, because the text already is what the patch asks for.
        QVERIFY(document.patchHtml(QString()));
        QCOMPARE(recorder.events, QStringList());
    }

    void malformedPatchLeavesTheTextAndReportsIt_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("kitMessage");
        // Both rows fail while the patch is parsed. The first has no "@@" header; the second has
        // one, but its line starts with "*" where the format knows "+", "-" and a space.
        QTest::newRow("no hunk header") << QStringLiteral("not a patch\n")
                                        << QStringLiteral("Invalid patch string: not a patch");
        QTest::newRow("bad line mode") << QStringLiteral("@@ -1,3 +1,3 @@\n*abc\n")
                                       << QStringLiteral("Invalid patch mode '*' in: abc");
    }

    void malformedPatchLeavesTheTextAndReportsIt()
    {
        QFETCH(QString, patch);
        QFETCH(QString, kitMessage);
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("kept as it is"));
        const QString html = document.toHtml();
        Recorder recorder(document);
        QSignalSpy failed(&document, &SharedTextDocument::htmlPatchFailed);

        // The message is also required: QtTest fails the test if the warning does not come. It is
        // escaped because it contains "*", and matched as a part because the warning may hold more
        // text. It covers one message, so the second call below sets it again.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(kitMessage)));
        QVERIFY(!document.patchHtml(patch));

        // No "prepare" either: the failure is found before a change is announced.
        QCOMPARE(recorder.events, QStringList({ "failed" }));
        QVERIFY(failed.at(0).at(0).toString().contains(kitMessage));
        QCOMPARE(document.toHtml(), html);
        QCOMPARE(document.lastHtml(), html);

        // Reached through Qt's signal dispatch, as undo and redo reach it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(kitMessage)));
        // Starts as true, so that a call that never ran cannot pass for a refused patch.
        // Exceptions must not leave a slot through Qt's dispatch, so the failure has to come back
        // as a return value.
        bool applied = true;
        QVERIFY(QMetaObject::invokeMethod(&document, "patchHtml", Q_RETURN_ARG(bool, applied),
                                          Q_ARG(QString, patch)));
        QVERIFY(!applied);
        QCOMPARE(document.toHtml(), html);
    }

    void patchThatAppliesOnlyInPartChangesNothing()
    {
        const QString original = longText(QStringLiteral("Opening words"), QStringLiteral("Closing words"));
        SharedTextDocument document;
        document.setPlainText(original);
        const QString before = document.toHtml();

        // A patch for both ends of the text...
        SharedTextDocument other;
        other.setPlainText(original);
        // Attached after the original text is set, so entry 0 is the patch from the original to
        // the changed text.
        QSignalSpy otherPatched(&other, &SharedTextDocument::htmlPatched);
        other.setPlainText(longText(QStringLiteral("Opening sentence"), QStringLiteral("Closing sentence")));
        const QString redo = otherPatched.at(0).at(0).toString();

        // ...while the closing paragraph of this document is gone.
        document.setPlainText(longText(QStringLiteral("Opening words"), QString()));
        const QString current = document.toHtml();
        const DiffMatchPatch kit;
        const QList<bool> applied = kit.patch_apply(kit.patch_fromText(redo), current).applied;
        // Checks the set-up with the kit itself: one hunk has to fit and one has to fail, or the
        // test would not be about a partial patch.
        QVERIFY(applied.contains(true));
        QVERIFY(applied.contains(false));

        Recorder recorder(document);
        QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
        // A patch is taken whole or not at all. Keeping the hunk that fitted would leave a text
        // that belongs to no recorded step.
        QVERIFY(!document.patchHtml(redo));
        QCOMPARE(recorder.events, QStringList({ "failed" }));
        QCOMPARE(document.toHtml(), current);
        QCOMPARE(document.lastHtml(), current);
        QVERIFY(before != current);
    }

    void failedPatchResynchronisesFromTheFullHtml()
    {
        SharedTextDocument document;
        SharedTextDocument editor;
        SharedTextDocument::linkDocuments(&document, &editor, false);
        document.setPlainText(QStringLiteral("Recorded text"));

        // A change that was never recorded (signals blocked) leaves the
        // ground of the patches behind the text.
        document.blockSignals(true);
        document.setPlainText(QStringLiteral("Something else entirely"));
        document.blockSignals(false);
        const QString shown = document.toHtml();
        QVERIFY(editor.toHtml() != shown);

        // The kit also accepts near matches, so the patch is made from words quite unlike the
        // shown text to be sure that it fails.
        const QString unfitting = SharedTextDocument::makePatches(
            QStringLiteral("<p>zzzz qqqq xxxx</p>"), QStringLiteral("<p>zzzz yyyy xxxx</p>")).first;
        Recorder recorder(document);
        QTest::ignoreMessage(QtWarningMsg, "SharedTextDocument::patchHTML Failed to apply all patches");
        QVERIFY(!document.patchHtml(unfitting));

        // Just the last event is checked, since the failed patch also brings the records up to
        // date and that may be announced first.
        QCOMPARE(recorder.events.last(), QStringLiteral("failed"));
        QCOMPARE(document.toHtml(), shown);
        QCOMPARE(document.lastHtml(), shown);
        // The failure makes the shown text the new ground: it is recorded, and the editor, which
        // had missed the blocked change, receives it in full.
        QCOMPARE(editor.toHtml(), shown);

        // Patches made against what is shown apply again.
        SharedTextDocument copy;
        // Set before the spy is attached, so the first recorded patch starts from exactly the
        // shown HTML.
        copy.setHtml(shown);
        QSignalSpy copyPatched(&copy, &SharedTextDocument::htmlPatched);
        typeAtEnd(copy, QStringLiteral(" now"));
        QVERIFY(document.patchHtml(copyPatched.at(0).at(0).toString()));
        QCOMPARE(document.toPlainText(), QStringLiteral("Something else entirely now"));
    }

    void cursorStateIsSharedOnlyWhenItChanges()
    {
        SharedTextDocument a;
        SharedTextDocument b;
        SharedTextDocument::linkDocuments(&a, &b, false);
        QSignalSpy aCursor(&a, &SharedTextDocument::cursorChanged);
        QSignalSpy bCursor(&b, &SharedTextDocument::cursorChanged);

        // Linking gave b the "before" flag with a's state; a keeps its own.
        QCOMPARE(b.cursorBefore(), true);
        // These calls repeat what each document already has: a still has false, b got true by
        // linking. Nothing may be sent.
        a.onCursorChanged(false, -1, -1);
        b.onCursorChanged(true, -1, -1);
        QCOMPARE(aCursor.count() + bCursor.count(), 0);

        a.onCursorChanged(false, 4, 2);
        QCOMPARE(aCursor.count(), 1);
        QCOMPARE(aCursor.at(0), QList<QVariant>({ false, 4, 2 }));
        // b takes the state over and announces it once. Its echo finds a with the same values and
        // ends there; without that comparison the two would signal each other without end.
        QCOMPARE(bCursor.count(), 1);
        QCOMPARE(b.cursorPosition(), 4);
        QCOMPARE(b.cursorAnchor(), 2);
        QCOMPARE(b.cursorBefore(), false);

        b.onCursorChanged(false, 4, 2);
        QCOMPARE(aCursor.count() + bCursor.count(), 2);
    }

    void takingOverHtmlMovesTheCursorOneStepBack()
    {
        SharedTextDocument document;
        document.setPlainText(QStringLiteral("0123456789"));
        // Reported before the lambda and the spy are connected, so it is the state to be kept, not
        // one of the counted signals.
        document.onCursorChanged(false, 5, 7);
        // An editor on this document starts again at the top when the text is set.
        connect(&document, &QTextDocument::contentsChanged, &document,
                [&document] { document.onCursorChanged(false, 0, 0); });
        QSignalSpy cursor(&document, &SharedTextDocument::cursorChanged);

        SharedTextDocument other;
        other.setPlainText(QStringLiteral("0123456789 more"));
        document.onOtherHtmlChanged(other.toHtml());

        QCOMPARE(document.toPlainText(), QStringLiteral("0123456789 more"));
        // The first signal is the editor's jump to (0, 0) while the text is set. The second puts
        // back the earlier state, each value less one: 5 and 7 become 4 and 6. So the state has to
        // be saved before the text is replaced.
        QCOMPARE(cursor.count(), 2);
        QCOMPARE(cursor.at(1), QList<QVariant>({ false, 4, 6 }));
        QCOMPARE(document.cursorPosition(), 4);
        QCOMPARE(document.cursorAnchor(), 6);

        // HTML it already has is not taken over.
        cursor.clear();
        document.onOtherHtmlChanged(document.lastHtml());
        QCOMPARE(cursor.count(), 0);
    }

    void defaultFontChangeKeepsCharacterFormats()
    {
        SharedTextDocument a;
        SharedTextDocument b;
        a.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        a.setHtml(QStringLiteral("<p>plain <b>bold</b> <span style=\"font-family:'DejaVu Serif'\">serif</span>"
                                 "</p><p>second</p>"));
        SharedTextDocument::linkDocuments(&a, &b, false);
        // Both start from the same font, so what differs afterwards comes from the change under
        // test.
        b.setDefaultFont(a.defaultFont());

        QSignalSpy aFont(&a, &SharedTextDocument::defaultFontChanged);
        QSignalSpy bFont(&b, &SharedTextDocument::defaultFontChanged);
        // Setting the font it already has is no change. This check also stops the echo between
        // linked documents.
        a.onDefaultFontChanged(a.defaultFont());
        QCOMPARE(aFont.count(), 0);

        const QFont larger(QStringLiteral("DejaVu Sans Mono"), 20);
        // By the time the change is announced, the characters have their formats back.
        QStringList seen;
        connect(&a, &SharedTextDocument::defaultFontChanged, &a, [&] {
            for (QTextBlock block = a.begin(); block.isValid(); block = block.next())
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    seen << it.fragment().text();
        });
        a.onDefaultFontChanged(larger);

        QCOMPARE(aFont.count(), 1);
        QCOMPARE(bFont.count(), 1);
        QCOMPARE(aFont.at(0).at(0).value<QFont>(), larger);
        QVERIFY(!seen.isEmpty());
        for (const SharedTextDocument* document : { &a, &b }) {
            QCOMPARE(document->defaultFont(), larger);
            QCOMPARE(document->toPlainText(), QStringLiteral("plain bold serif\nsecond"));
            // QTextCursor takes a non-const document; it is used here for reading only.
            QTextCursor cursor(const_cast<SharedTextDocument*>(document));
            // A cursor reports the format of the character before it: 3 lies in "plain", 8 in
            // "bold", 14 in "serif". Text without a font of its own follows the new default, while
            // the set weight and family stay.
            cursor.setPosition(3);
            QCOMPARE(cursor.charFormat().font().family(), larger.family());
            cursor.setPosition(8);
            QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
            cursor.setPosition(14);
            QCOMPARE(cursor.charFormat().fontFamilies().toStringList().value(0),
                     QStringLiteral("DejaVu Serif"));
        }
    }

    void resourcesComeFromTheContainer()
    {
        // Declared before the document so that it is destroyed after it.
        ResourceContainer container;
        container.addImage(QStringLiteral("pic one.png"), filled(3, 2));
        TextDocumentRC document(&container);
        // The container knows the picture by its plain name and the HTML has the encoded one, so
        // the lookup has to decode "%20". The size of 3 by 2 shows that it is the right picture.
        document.setHtml(QStringLiteral("<p><img src=\"pic%20one.png\"></p>"));

        const QVariant image = document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic%20one.png")));
        QCOMPARE(image.value<QImage>().size(), QSize(3, 2));
        QVERIFY(!document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("missing.png"))).isValid());
    }

    void resourcesNeverComeFromFiles()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("local.png"));
        // The file has to exist, and the plain QTextDocument has to be able to read it; otherwise
        // the two refusals below would prove nothing.
        QVERIFY(filled(2, 2).save(path));
        const QUrl url = QUrl::fromLocalFile(path);

        ResourceContainer container;
        TextDocumentRC withContainer(&container);
        TextDocumentRC withoutContainer(nullptr);
        QTextDocument plain;
        QVERIFY(plain.resource(QTextDocument::ImageResource, url).isValid()); // Qt alone would read it
        QVERIFY(!withContainer.resource(QTextDocument::ImageResource, url).isValid());
        QVERIFY(!withoutContainer.resource(QTextDocument::ImageResource, url).isValid());
    }

    void destroyedContainerIsNoLongerAsked()
    {
        // Created with new because the test has to end its life while the document still refers to
        // it.
        auto* container = new ContainerObject;
        container->addImage(QStringLiteral("pic.png"), filled(4, 4));
        container->addData(QStringLiteral("raw.bin"), QByteArray("bytes"));
        TextDocumentRC document(container);
        const QUrl pic(QStringLiteral("pic.png"));
        const QUrl raw(QStringLiteral("raw.bin"));
        QCOMPARE(document.resource(QTextDocument::ImageResource, pic).value<QImage>().size(), QSize(4, 4));
        QCOMPARE(document.loadResource(ResourceContainer::DataResourceType, raw).toByteArray(),
                 QByteArray("bytes"));

        delete container;
        // loadResource() is called directly, so the answer cannot come from a resource that
        // QTextDocument already holds from the calls above.
        QVERIFY(!document.loadResource(QTextDocument::ImageResource, pic).isValid());
        QVERIFY(!document.loadResource(ResourceContainer::DataResourceType, raw).isValid());
    }
};

// The test class has Q_OBJECT and is defined in a .cpp, so its generated .moc has to be included
// after the class; without it the program does not link.
ORBEL_TEST_GUILESS_MAIN(TestSharedTextDocument)

#include "tst_sharedtextdocument.moc"
