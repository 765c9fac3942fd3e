/*
 * Checks which parts of a paragraph the highlighter marks as topic, main argument and conclusion,
 * and how the marks look in each style. Most tests call formatRanges directly with an empty block
 * and position 0, so no document is needed; the last one attaches the highlighter to a real
 * document. Each test builds its own highlighter, so a style, colour or enabled flag set in one
 * does not reach the next.
 */
#include "media/textdocument/paragraphstructurehighlighter.h"
#include "tests/support/testenvironment.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTest>

using Orbel::UIUtil::ParagraphStructureHighlighter;

namespace {

// A range as (element, start, length); the element is told by the colour.
using Range = std::tuple<int, int, int>;

// These must equal the highlighter's default colours, because the tests recognise an element by
// them; changing a default there means changing it here too.
const QColor topic(0xf3, 0xc2, 0xc2);
const QColor mainArgument(0xf1, 0xe9, 0x6d);
const QColor conclusion(0xbd, 0xef, 0xac);

int elementOf(const QColor& color)
{
    if (color == topic)
        return 0;
    if (color == mainArgument)
        return 1;
    if (color == conclusion)
        return 2;
    // A colour outside the three, or a format without a background, gives -1, so the range
    // comparison fails instead of passing as a real element.
    return -1;
}

// Reads the background colour, so it tells elements apart only while the highlighter has its
// default style and colours.
QList<Range> rangesOf(ParagraphStructureHighlighter& highlighter, const QString& text)
{
    QList<Range> result;
    const auto ranges = highlighter.formatRanges(text, QTextBlock(), 0);
    for (const auto& range : ranges)
        result.append({elementOf(range.format.background().color()), range.start, range.length});
    return result;
}

} // namespace

class TestParagraphStructureHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void sentences_data();
    void sentences();
    void styles_data();
    void styles();
    void elementColors();
    void disabledGivesNothing();
    void colorsNothingOnItsOwn();
};

// The first sentence is element 0, the last is element 2, and whatever lies between is joined into
// one range of element 1. A range includes the space after its sentence, so the ranges cover the
// text without gaps.
void TestParagraphStructureHighlighter::sentences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Range>>("ranges");

    QTest::newRow("three sentences") << "One. Two. Three."
                                     << QList<Range>{{0, 0, 5}, {1, 5, 5}, {2, 10, 6}};
    // The two middle sentences share a range: "Two? Three! " starts at 5 and is 12 long, so the
    // last sentence starts at 17.
    QTest::newRow("four sentences") << "One. Two? Three! Four."
                                    << QList<Range>{{0, 0, 5}, {1, 5, 12}, {2, 17, 5}};
    // With nothing in between, element 1 is left out and the second sentence is the conclusion.
    QTest::newRow("two sentences") << "First one. Last one."
                                   << QList<Range>{{0, 0, 11}, {2, 11, 9}};
    // Text without a closing mark counts as one sentence, here all 30 characters.
    QTest::newRow("no sentence end") << "just some words without an end"
                                     << QList<Range>{{0, 0, 30}};
    // The trailing space belongs to the sentence, making 19, and does not start a second range.
    QTest::newRow("one sentence") << "A single sentence. " << QList<Range>{{0, 0, 19}};
    QTest::newRow("empty") << "" << QList<Range>{};
}

void TestParagraphStructureHighlighter::sentences()
{
    QFETCH(QString, text);
    QFETCH(QList<Range>, ranges);

    ParagraphStructureHighlighter highlighter;
    QCOMPARE(rangesOf(highlighter, text), ranges);
}

void TestParagraphStructureHighlighter::styles_data()
{
    QTest::addColumn<int>("style");

    // Styles 0 to 4 have a look of their own; 5 and -1 stand for values outside that range.
    for (int style : {0, 1, 2, 3, 4, 5, -1})
        QTest::addRow("style %d", style) << style;
}

void TestParagraphStructureHighlighter::styles()
{
    QFETCH(int, style);

    ParagraphStructureHighlighter highlighter;
    highlighter.setStyle(style);
    const auto ranges = highlighter.formatRanges(QStringLiteral("One. Two. Three."), QTextBlock(), 0);
    // QCOMPARE leaves the function on failure, so the indexing in the loop below cannot run past a
    // shorter list.
    QCOMPARE(ranges.size(), 3);

    // Both arrays are indexed by element, which works because three sentences give one range per
    // element in the order 0, 1, 2.
    const QColor colors[] = {topic, mainArgument, conclusion};
    const QTextCharFormat::UnderlineStyle patterns[] = {QTextCharFormat::DashUnderline,
                                                        QTextCharFormat::DotLine,
                                                        QTextCharFormat::DashDotLine};
    for (int element = 0; element < 3; ++element) {
        const QTextCharFormat& format = ranges[element].format;
        switch (style) {
        case 0:
            QCOMPARE(format.background(), QBrush(colors[element], Qt::SolidPattern));
            // Checking that the other brush is absent matters as much as the colour: a background
            // style must leave the text colour alone, and style 1 the reverse.
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
            break;
        case 1:
            QCOMPARE(format.foreground(), QBrush(colors[element], Qt::SolidPattern));
            QVERIFY(!format.hasProperty(QTextFormat::BackgroundBrush));
            break;
        case 2:
        case 3:
            QCOMPARE(format.underlineStyle(),
                     style == 2 ? QTextCharFormat::SingleUnderline : QTextCharFormat::WaveUnderline);
            QCOMPARE(format.underlineColor(), colors[element]);
            break;
        case 4:
            // Here the line pattern alone distinguishes the elements, so no underline colour may
            // be set.
            QCOMPARE(format.underlineStyle(), patterns[element]);
            QVERIFY(!format.hasProperty(QTextFormat::TextUnderlineColor));
            break;
        default:
            // An unknown style still yields the three ranges, but their formats carry no
            // properties.
            QVERIFY(format.properties().isEmpty());
            break;
        }
    }
}

void TestParagraphStructureHighlighter::elementColors()
{
    ParagraphStructureHighlighter highlighter;
    const QList<Range> standard{{0, 0, 5}, {1, 5, 5}, {2, 10, 6}};
    const QString text = QStringLiteral("One. Two. Three.");

    // Unknown elements are ignored.
    highlighter.setElementColor(3, Qt::red);
    highlighter.setElementColor(-1, Qt::red);
    QCOMPARE(rangesOf(highlighter, text), standard);

    highlighter.setElementColor(1, Qt::red);
    // The colours are read directly because elementOf would report the new red as -1. The
    // neighbours are checked to show that one element's colour changes without the others.
    const auto ranges = highlighter.formatRanges(text, QTextBlock(), 0);
    QCOMPARE(ranges[0].format.background().color(), topic);
    QCOMPARE(ranges[1].format.background().color(), QColor(Qt::red));
    QCOMPARE(ranges[2].format.background().color(), conclusion);
}

void TestParagraphStructureHighlighter::disabledGivesNothing()
{
    ParagraphStructureHighlighter highlighter;
    QVERIFY(highlighter.enabled());
    highlighter.setEnabled(false);
    QVERIFY(!highlighter.enabled());
    QVERIFY(highlighter.formatRanges(QStringLiteral("One. Two."), QTextBlock(), 0).isEmpty());
    highlighter.setEnabled(true);
    // Enabling again brings the ranges back: two sentences give a topic and a conclusion.
    QCOMPARE(highlighter.formatRanges(QStringLiteral("One. Two."), QTextBlock(), 0).size(), 2);
}

// Its ranges are applied by a combining highlighter; attached to a document
// by itself it leaves the text as it is.
void TestParagraphStructureHighlighter::colorsNothingOnItsOwn()
{
    QTextDocument document(QStringLiteral("One. Two. Three."));
    ParagraphStructureHighlighter highlighter;
    QVERIFY(!highlighter.document());
    highlighter.setDocument(&document);
    // setDocument merely schedules highlighting for the event loop, which does not run here, so it
    // is forced now; otherwise the check below would pass without testing anything.
    highlighter.rehighlight();
    // QSyntaxHighlighter stores its formats in the block's layout, so an empty list there means
    // that nothing was applied.
    QVERIFY(document.firstBlock().layout()->formats().isEmpty());
}

ORBEL_TEST_GUILESS_MAIN(TestParagraphStructureHighlighter)

#include "tst_paragraphstructurehighlighter.moc"
