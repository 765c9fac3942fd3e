/*
 * Checks the helpers that style a QTextEdit, search it and mark text in it. The colour and font
 * helpers put a style sheet on the widget, and the tests mostly compare it as an exact string, so
 * the order and spacing of its properties are fixed here too. The text helpers work on the
 * document instead: recolouring changes its formats, searching moves the edit's cursor to the hit,
 * and highlighting sets extra selections while the cursor stays put. Each test builds its own
 * edit, so no state passes between them.
 */
#include "media/markup/texteditstyle.h"
#include "tests/support/testenvironment.h"

#include <QTest>

#include <QApplication>
#include <QTextBlock>
#include <QTextEdit>

using namespace Orbel::UIUtil;

namespace {

// The family and the 11 points are fixed because they appear word for word in the expected style
// sheets; a platform's default font would change those strings.
QFont testFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    return font;
}

} // namespace

class TestTextEditStyle : public QObject
{
    Q_OBJECT

private slots:
    void colorsStyleSheetAndPalette()
    {
        QTextEdit edit;
        edit.setFont(testFont());
        // The sheet writes colours as hex pairs: 250, 240, 230 becomes faf0e6, and 0, 0, 128
        // becomes 000080.
        setTextEditColors(&edit, QColor(250, 240, 230), QColor(0, 0, 128), Qt::white);
        QCOMPARE(edit.styleSheet(),
                 QStringLiteral("QTextEdit { font-family: DejaVu Sans; font-size: 11pt; "
                                "font-weight: normal; font-style: normal; text-decoration: none; "
                                "background-color: #faf0e6; selection-background-color: #000080; "
                                "selection-color: #ffffff;}"));
        // The base colour is checked in both groups, because an edit in a window without focus
        // draws with the inactive one.
        QCOMPARE(edit.palette().brush(QPalette::Active, QPalette::Base).color(), QColor(250, 240, 230));
        QCOMPARE(edit.palette().brush(QPalette::Inactive, QPalette::Base).color(),
                 QColor(250, 240, 230));
    }

    // The sheet uses just the words normal and bold, so the numeric weight is split between 500
    // and 600: medium still counts as normal, semi-bold already as bold.
    void fontStyleSheet_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QString>("words");
        QTest::newRow("medium is normal") << 500 << false << false << 0
                                          << "font-size: 11pt; font-weight: normal; font-style: normal; "
                                             "text-decoration: none;";
        QTest::newRow("semi-bold is bold") << 600 << true << true << 0
                                           << "font-size: 11pt; font-weight: bold; font-style: italic; "
                                              "text-decoration: underline;";
        QTest::newRow("pixel-sized font") << 400 << false << false << 14
                                          << "font-size: -1pt; font-weight: normal; font-style: normal; "
                                             "text-decoration: none;";
    }
    void fontStyleSheet()
    {
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(int, pixelSize);
        QFETCH(QString, words);

        QFont font = testFont();
        font.setWeight(QFont::Weight(weight));
        font.setItalic(italic);
        font.setUnderline(underline);
        if (pixelSize > 0)
            font.setPixelSize(pixelSize);

        QTextEdit edit;
        setTextEditFontStyle(&edit, font);
        QCOMPARE(edit.styleSheet(), QStringLiteral("QTextEdit { font-family: DejaVu Sans; ") + words
                                        + QStringLiteral(" background-color: transparent;}"));

        // With nothing selected this sets the format at the cursor, which gives the next call a
        // background to pick up. The call before had none and wrote transparent.
        edit.setTextBackgroundColor(QColor(255, 255, 0));
        setTextEditFontStyle(&edit, font);
        QVERIFY(edit.styleSheet().endsWith(QLatin1String(" background-color: #ffff00;}")));
    }

    void selectionStyleSheet()
    {
        QTextEdit edit;
        edit.setFont(testFont());
        setTextEditSelectionColors(&edit, QColor(1, 2, 3), QColor(4, 5, 6));
        QCOMPARE(edit.styleSheet(),
                 QStringLiteral("QTextEdit { font-family: DejaVu Sans; font-size: 11pt; "
                                "font-weight: normal; font-style: normal; text-decoration: none; "
                                "selection-background-color: #010203; selection-color: #040506;}"));
    }

    // Helpers without a result just have to return on a null edit; the search answers false and
    // the highlighter counts 0.
    void nullEditIsIgnored()
    {
        setTextEditColors(nullptr, Qt::white, Qt::black, Qt::white);
        setTextEditFontStyle(nullptr, testFont());
        setTextEditSelectionColors(nullptr, Qt::black, Qt::white);
        setTextEditTextColor(nullptr, Qt::red);
        clearExtraSelections(nullptr);
        QVERIFY(!findInTextEdit(nullptr, QStringLiteral("x"), false, false, true));
        QCOMPARE(highlightTextOccurrences(nullptr, QStringLiteral("x"), false, false, Qt::red, Qt::yellow), 0);
    }

    // The loop reads the format of the block and not of its text, so the empty middle paragraph
    // counts too. That format is what text typed into an empty block starts from.
    void recoloursEveryBlock()
    {
        QTextEdit edit;
        edit.setHtml(QStringLiteral("<p>one <span style=\"color:#00ff00\">two</span></p><p style=\"-qt-paragraph-type:empty;\"><br /></p><p>three</p>"));
        setTextEditTextColor(&edit, QColor(200, 0, 0));
        int blocks = 0;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next(), ++blocks)
            QCOMPARE(block.charFormat().foreground().color(), QColor(200, 0, 0));
        QCOMPARE(blocks, 3);

        // Text typed into a new paragraph takes the colour.
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        // Called after insertBlock() so that the new, still empty block is coloured as well.
        // insertPlainText() writes at the edit's own cursor, which is why the moved copy is handed
        // back first.
        setTextEditTextColor(&edit, QColor(0, 0, 200));
        edit.setTextCursor(cursor);
        edit.insertPlainText(QStringLiteral("new"));
        QCOMPARE(edit.document()->lastBlock().begin().fragment().charFormat().foreground().color(),
                 QColor(0, 0, 200));
    }

    // In "the Cat in category and cat" the matches start at 4, 11 and 24, and the cursor stands at
    // 8. Forward finds 11, or 24 with whole words; backward finds 4. "Cat" with its case lies
    // behind the cursor, so the -1 shows that a forward search does not wrap round.
    void findsForwardAndBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("hitStart");
        QTest::newRow("forward") << "cat" << false << false << true << 11;
        QTest::newRow("case-sensitive skips Cat") << "Cat" << true << false << true << -1;
        QTest::newRow("whole words skip category") << "cat" << false << true << true << 24;
        QTest::newRow("backward") << "cat" << false << false << false << 4;
        QTest::newRow("empty text") << "" << false << false << true << -1;
    }
    void findsForwardAndBack()
    {
        QFETCH(QString, text);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, wholeWords);
        QFETCH(bool, forward);
        QFETCH(int, hitStart);

        QTextEdit edit;
        edit.setPlainText(QStringLiteral("the Cat in category and cat"));
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(8);
        edit.setTextCursor(cursor);

        QCOMPARE(findInTextEdit(&edit, text, caseSensitive, wholeWords, forward), hitStart >= 0);
        if (hitStart >= 0) {
            QCOMPARE(edit.textCursor().selectionStart(), hitStart);
            QCOMPARE(edit.textCursor().selectedText().toLower(), text.toLower());
        }
    }

    // Ignoring case, cat starts at 0, 7 (inside concatenate), 16 and 20, which makes 4. With case
    // and whole words just 0 and 16 remain.
    void marksEveryOccurrence()
    {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("cat\nconcatenate cat\nCat"));
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(5);
        edit.setTextCursor(cursor);

        QCOMPARE(highlightTextOccurrences(&edit, QStringLiteral("cat"), false, false, Qt::black,
                                          Qt::yellow),
                 4);
        QCOMPARE(highlightTextOccurrences(&edit, QStringLiteral("cat"), true, true, QColor(1, 1, 1),
                                          QColor(255, 255, 0)),
                 2);
        QCOMPARE(edit.textCursor().position(), 5);
        QVERIFY(!edit.textCursor().hasSelection());

        // Two marks and not six: a call replaces the marks of the call before it.
        const QList<QTextEdit::ExtraSelection> marks = edit.extraSelections();
        QCOMPARE(marks.size(), 2);
        QCOMPARE(marks.at(0).cursor.selectionStart(), 0);
        QCOMPARE(marks.at(1).cursor.selectionStart(), 16);
        for (const QTextEdit::ExtraSelection& mark : marks) {
            QCOMPARE(mark.format.background().color(), QColor(255, 255, 0));
            QCOMPARE(mark.format.foreground().color(), QColor(1, 1, 1));
            QVERIFY(mark.format.property(QTextFormat::FullWidthSelection).toBool());
        }

        QCOMPARE(highlightTextOccurrences(&edit, QStringLiteral("dog"), false, false, Qt::black,
                                          Qt::yellow),
                 0);
        QVERIFY(edit.extraSelections().isEmpty());

        // The search for dog has emptied the list, so marks are set again to give
        // clearExtraSelections() something to remove.
        highlightTextOccurrences(&edit, QStringLiteral("cat"), false, false, Qt::black, Qt::yellow);
        clearExtraSelections(&edit);
        QVERIFY(edit.extraSelections().isEmpty());
    }
};

ORBEL_TEST_MAIN(TestTextEditStyle)
#include "tst_texteditstyle.moc"
