// The rich-text edit base: the format it announces for the cursor or the
// selection, and the keys that let a chain of edits act as one document.
#include "editing/textedit/textedit.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <memory>
#include <vector>

using Orbel::TextEditUI::EditFormatCache;
using Orbel::TextEditUI::TextEdit;

namespace {

// The one source of the "Base Sans" and 12 that the data rows expect for text without a font of
// its own. QFont::family() returns the name asked for, so the expectation does not depend on the
// fonts installed.
QFont baseFont()
{
    QFont font(QStringLiteral("Base Sans"));
    font.setPointSize(12);
    return font;
}

// The fixed size and the shown window give the text a real line layout, which the Up and Down keys
// need. A QVERIFY that fails in here returns from this helper alone; the calling test goes on, but
// counts as failed.
void prepare(TextEdit& edit, const QString& html)
{
    edit.document()->setDefaultFont(baseFont());
    edit.setHtml(html);
    edit.resize(400, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
}

// Leaves the anchor at start and the cursor at end, so cursorPosition() is end afterwards. Equal
// values give a plain cursor without a selection.
void select(TextEdit& edit, int start, int end)
{
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
}

} // namespace

// Each test builds its own TextEdit and fills it through prepare(), so nothing is shared between
// tests and their order does not matter. Positions are document positions, where the break between
// two paragraphs counts as one character.
class TestTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void editCache_data();
    void editCache();
    void uniformMovesAnnounceNothing();
    void keys_data();
    void keys();
    void returnInEmptyListItemAddsItem();
    void highlighterPen();
};

// Mixed values have their own marks: an empty family, size -1, and -1 for bold, italic, underline
// and list, where 1 is on and 0 is off or none. fontValid is false as soon as one font property
// differs. In "mixed bold keeps italic" the range 0 to 4 covers bold "ab" and plain "cd", so bold
// is -1 and fontValid false, while italic stays 1 and size 12.
void TestTextEdit::editCache_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fontValid");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("colorValid");
    QTest::addColumn<int>("bold");
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("list");

    const QString base = QStringLiteral("Base Sans");
    const int decimal = int(QTextListFormat::ListDecimal);
    const int superscript = int(QTextCharFormat::AlignSuperScript);
    QTest::newRow("cursor in bold text")
        << "<p><b>abcd</b></p>" << 2 << 2 << base << true << 12 << true << 1 << 0 << 0 << 0 << 0;
    QTest::newRow("mixed bold keeps italic")
        << "<p><i><b>ab</b>cd</i></p>" << 0 << 4 << base << false << 12 << true << -1 << 1 << 0 << 0 << 0;
    QTest::newRow("two families")
        << "<p><span style=\"font-family:Alpha\">ab</span><span style=\"font-family:Beta\">cd</span></p>" << 0
        << 4 << QString() << false << 12 << true << 0 << 0 << 0 << 0 << 0;
    QTest::newRow("mixed size and colour")
        << "<p><span style=\"font-size:20pt; color:#ff0000\">ab</span>cd</p>" << 0 << 4 << base << false << -1
        << false << 0 << 0 << 0 << 0 << 0;
    // Range 1 to 3 covers just "bc", so the normal "a" and "d" around it must not make the
    // alignment mixed.
    QTest::newRow("uniform superscript")
        << "<p>a<sup>bc</sup>d</p>" << 1 << 3 << base << true << 12 << true << 0 << 0 << 0 << superscript << 0;
    // Range 1 to 3 holds the underlined "b" and the plain "c". Underline belongs to the font, so
    // fontValid is false although family and size agree.
    QTest::newRow("underline mixed")
        << "<p><u>ab</u>cd</p>" << 1 << 3 << base << false << 12 << true << 0 << 0 << -1 << 0 << 0;
    // Two items of two letters and the break between them make 5 positions, and both blocks lie in
    // the same list. The next row has the same range with its second block outside the list, hence
    // -1.
    QTest::newRow("one list") << "<ol><li>ab</li><li>cd</li></ol>" << 0 << 5 << base << true << 12 << true << 0
                              << 0 << 0 << 0 << decimal;
    QTest::newRow("list and paragraph")
        << "<ol><li>ab</li></ol><p>cd</p>" << 0 << 5 << base << true << 12 << true << 0 << 0 << 0 << 0 << -1;
}

void TestTextEdit::editCache()
{
    QFETCH(QString, html);
    QFETCH(int, start);
    QFETCH(int, end);
    TextEdit edit;
    prepare(edit, html);
    // Made after prepare() and before select(), so it records what the selection announces and not
    // the loading of the text.
    QSignalSpy familySpy(&edit, &TextEdit::editFontFamilyChanged);
    select(edit, start, end);
    const EditFormatCache& cache = edit.editCache();
    // QTEST compares with the column of that name in the current data row.
    QTEST(cache.family, "family");
    QTEST(cache.fontValid, "fontValid");
    QTEST(cache.size, "size");
    QTEST(cache.colorValid, "colorValid");
    QTEST(cache.bold, "bold");
    QTEST(cache.italic, "italic");
    QTEST(cache.underline, "underline");
    QTEST(cache.verticalAlignment, "alignment");
    QTEST(cache.listStyle, "list");
    // A font that is not valid must be a default-constructed one, so no leftover of an earlier
    // format can be read from it.
    if (!cache.fontValid)
        QCOMPARE(cache.font, QFont());

    // The fragment walk and the character walk agree.
    if (start == end)
        return;
    const EditFormatCache slow = Orbel::TextEditUI::selectionFormatByCharacter(edit.document(), start, end);
    const EditFormatCache fast = Orbel::TextEditUI::selectionFormat(edit.document(), start, end);
    QCOMPARE(fast.family, slow.family);
    QCOMPARE(fast.fontValid, slow.fontValid);
    QCOMPARE(fast.size, slow.size);
    QCOMPARE(fast.bold, slow.bold);
    QCOMPARE(fast.italic, slow.italic);
    QCOMPARE(fast.underline, slow.underline);
    QCOMPARE(fast.color, slow.color);
    QCOMPARE(fast.verticalAlignment, slow.verticalAlignment);
    QCOMPARE(fast.listStyle, slow.listStyle);

    QFETCH(QString, family);
    // An empty expected family stands for a mixed selection. It must have been announced too, with
    // the empty string as the last value sent.
    if (family.isEmpty()) {
        QVERIFY(!familySpy.isEmpty());
        QCOMPARE(familySpy.last().at(0).toString(), QString());
    }
}

void TestTextEdit::uniformMovesAnnounceNothing()
{
    TextEdit edit;
    prepare(edit, QStringLiteral("<p><b>bold text here</b> plain</p>"));
    // Moves into the bold text before the spies exist, so the change to bold is not counted.
    edit.setCursorPosition(2);
    // QSignalSpy can be neither copied nor moved, so the vector holds pointers. The order of
    // insertion matters: the check at the end reads the bold spy by its index 4.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editFontFamilyChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editFontChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editFontSizeChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editTextColorChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editFontBoldChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editFontItalicChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editFontUnderlineChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editVerticalAlignmentChanged));
    spies.emplace_back(new QSignalSpy(&edit, &TextEdit::editTextListFormatChanged));
    // Goes to 7 and then by key to 6. Both lie within the 14 bold characters, so no property
    // changes.
    edit.setCursorPosition(7);
    QTest::keyClick(&edit, Qt::Key_Left);
    for (const auto& spy : spies)
        QCOMPARE(spy->count(), 0);
    // Leaving the bold text is announced once.
    edit.setCursorPosition(edit.document()->characterCount() - 1);
    QCOMPARE(spies.at(4)->count(), 1);
    QCOMPARE(spies.at(4)->last().at(0).toInt(), 0);
}

// The text is "one" and "two": the first line takes positions 0 to 3, the second starts at 4. Up
// from 6, column 2, lands on 2, and Down from 1 lands on 5. At the outer lines the cursor stays
// and the hit is reported instead.
void TestTextEdit::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("upHits");
    QTest::addColumn<int>("downHits");
    QTest::addColumn<int>("positionAfter");

    QTest::newRow("up on the first line") << int(Qt::Key_Up) << 2 << 1 << 0 << 2;
    QTest::newRow("up on the second line") << int(Qt::Key_Up) << 6 << 0 << 0 << 2;
    QTest::newRow("down on the last line") << int(Qt::Key_Down) << 6 << 0 << 1 << 6;
    QTest::newRow("down on the first line") << int(Qt::Key_Down) << 1 << 0 << 0 << 5;
}

void TestTextEdit::keys()
{
    QFETCH(int, key);
    QFETCH(int, position);
    TextEdit edit;
    prepare(edit, QStringLiteral("<p>one</p><p>two</p>"));
    // Arrow hits are switched on explicitly, before the key is sent.
    edit.setReportArrowHits(true);
    edit.setCursorPosition(position);
    QSignalSpy up(&edit, &TextEdit::arrowUpHitAtTop);
    QSignalSpy down(&edit, &TextEdit::arrowDownHitAtBottom);
    QTest::keyClick(&edit, Qt::Key(key));
    QTEST(int(up.count()), "upHits");
    QTEST(int(down.count()), "downHits");
    QTEST(edit.cursorPosition(), "positionAfter");
    // At most one of the two spies has a hit in each row, so this picks the one to look into.
    const QSignalSpy& hit = up.isEmpty() ? down : up;
    // The signal carries the column. Three letters and the break make 4 positions a line, so
    // position 6 gives 6 % 4 = 2.
    if (!hit.isEmpty())
        QCOMPARE(hit.first().at(0).toInt(), position % 4);

    // Return as a signal leaves the text alone and arrives a turn later.
    edit.setEmitReturnHit(true);
    QSignalSpy returnHit(&edit, &TextEdit::returnHit);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(returnHit.count(), 0);
    QCOMPARE(edit.toPlainText(), QStringLiteral("one\ntwo"));
    QTRY_COMPARE(returnHit.count(), 1);
}

// The first Return makes an empty second item, and the second Return is pressed in that empty
// item. It must add a third item to the same list instead of ending it.
void TestTextEdit::returnInEmptyListItemAddsItem()
{
    TextEdit edit;
    prepare(edit, QStringLiteral("<ul><li>a</li></ul>"));
    edit.setCursorPosition(1);
    QVERIFY(edit.textCursor().currentList());
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.document()->blockCount(), 2);
    QVERIFY(edit.textCursor().block().text().isEmpty());
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.document()->blockCount(), 3);
    QTextList* list = edit.textCursor().currentList();
    QVERIFY(list);
    QCOMPARE(list->count(), 3);

    // Style 0 leaves the list; outside one it changes nothing but still
    // refreshes the cache.
    QSignalSpy listSpy(&edit, &TextEdit::editTextListFormatChanged);
    edit.setListStyle(0);
    QVERIFY(!edit.textCursor().currentList());
    QCOMPARE(listSpy.count(), 1);
    QCOMPARE(edit.currentListStyle(), 0);
    const QString before = edit.toHtml();
    QSignalSpy cursorSpy(&edit, &QTextEdit::cursorPositionChanged);
    edit.setCursorPosition(0);
    edit.setCursorPosition(edit.document()->characterCount() - 1);
    // Drops the signals of the two moves above, which put the cursor back into the last block, the
    // one outside the list. What is counted next comes from setListStyle() alone.
    cursorSpy.clear();
    edit.setListStyle(0);
    QCOMPARE(cursorSpy.count(), 1);
    edit.setListStyle(int(QTextListFormat::ListDecimal));
    QCOMPARE(edit.editCache().listStyle, int(QTextListFormat::ListDecimal));
    // The counterpart to style 0: a real style outside a list does change the text.
    QVERIFY(before != edit.toHtml());
}

// Goes through the pen with no selection, with one, and with the transparent colour, which takes
// the highlight away.
void TestTextEdit::highlighterPen()
{
    TextEdit edit;
    prepare(edit, QStringLiteral("<p>marked text</p>"));
    edit.setCursorPosition(3);
    const QString unselected = edit.toHtml();
    edit.applyHighlighterPenColor(Qt::yellow);
    QCOMPARE(edit.toHtml(), unselected);

    select(edit, 0, 6);
    edit.applyHighlighterPenColor(Qt::yellow);
    // Applying the pen drops the selection and leaves the cursor at its end, so the user can type
    // on behind the marked word.
    QCOMPARE(edit.cursorPosition(), 6);
    QVERIFY(!edit.textCursor().hasSelection());
    QTextCursor probe(edit.document());
    // charFormat() describes the character before the position, so 3 reads the third letter of
    // "marked".
    probe.setPosition(3);
    QCOMPARE(probe.charFormat().background().color(), QColor(Qt::yellow));
    // Text typed next is not highlighted.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    // The "x" was typed at position 6, so its format is read from position 7.
    probe.setPosition(7);
    QCOMPARE(probe.charFormat().background().style(), Qt::NoBrush);

    // The "x" went in behind the word, so 0 to 6 is still "marked". The background must be gone as
    // a brush, not just painted in a transparent colour.
    select(edit, 0, 6);
    edit.applyHighlighterPenColor(Qt::transparent);
    probe.setPosition(3);
    QCOMPARE(probe.charFormat().background().style(), Qt::NoBrush);
}

QTEST_MAIN(TestTextEdit)
#include "tst_textedit.moc"
