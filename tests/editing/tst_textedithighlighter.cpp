// The idea text highlighter: how its parts are switched and coloured, when
// it highlights again, that typing keeps the marks of the parts (none of
// them formats the document on its own), and that a cursor move leaves the
// marks as a full highlighting would.
#include "core/uiutil/vec2d.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/docui/textedithighlighter.h"
#include "media/markup/uuidanchortag.h"
#include "media/textdocument/paragraphstructurehighlighter.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/models/linkcheckhighlighter.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "tests/editing/helper_editwindow.h"

#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <map>
#include <memory>
#include <utility>

using Orbel::DocUI::IdeaTextEditWidget;
using Orbel::DocUI::TextEditHighlighter;
using Orbel::Document::IdeaNode;
using Orbel::Test::EditWindowFixture;

namespace {

// Counts the blocks it highlights.
class CountingHighlighter : public TextEditHighlighter
{
public:
    using TextEditHighlighter::TextEditHighlighter;
    // Grows by one for each highlighted block. Tests that measure a single step set it to 0 first,
    // because building the highlighter over a text may already count.
    int blocks = 0;

protected:
    // Passes the text on to the real highlighter, so the marks are the same as without the
    // counting.
    void highlightBlock(const QString& text) override
    {
        ++blocks;
        TextEditHighlighter::highlightBlock(text);
    }
};

// QSyntaxHighlighter keeps its formats in the block layouts and not in the document's character
// formats, so the marks are read there. One list for each block lets two results be compared with
// a single ==.
QList<QList<QTextLayout::FormatRange>> marksOf(const QTextDocument* document)
{
    QList<QList<QTextLayout::FormatRange>> marks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        marks.append(block.layout()->formats());
    return marks;
}

// Looks at four places a format can carry a colour, since a mark may be a background, a text
// colour, an underline or an outline. Ask for a distinctive colour: an unset brush reports black,
// so black would also be found in formats that never set it.
bool hasMarkIn(const QTextBlock& block, const QColor& colour)
{
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        const QTextCharFormat& format = range.format;
        if (format.background().color() == colour || format.foreground().color() == colour
            || format.underlineColor() == colour || format.textOutline().color() == colour)
            return true;
    }
    return false;
}

} // namespace

// Two kinds of test share this class. Some put a highlighter on a bare QTextEdit to watch its
// switches and its counts, others build an IdeaTextEditWidget in m_host and compare the marks in
// its document.
class TestTextEditHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void elementColours_data();
    void elementColours();
    void structureAndLinkCheckAreAlternatives();
    void emptyEditNeverHighlights();
    void mapChanges_data();
    void mapChanges();
    void mapChangesReachEveryTextOfTheMap();
    void typingKeepsTheMarks_data();
    void typingKeepsTheMarks();
    void cursorMoveMarksEqualFullHighlighting();
    void layerSwitchMarksAsOnTheLayer_data();
    void layerSwitchMarksAsOnTheLayer();

private:
    std::unique_ptr<EditWindowFixture> m_fixture;
    // Fetched anew in init() for each test, and not deleted by this class.
    Orbel::Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_idea = nullptr;
    // Handed to each IdeaTextEditWidget that a test builds. The tests do not delete those editors
    // themselves.
    std::unique_ptr<QWidget> m_host;
};

// Gives each test a fresh document with one idea, "Essay", whose text the highlighters work for.
void TestTextEditHighlighter::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_document = EditWindowFixture::documentOf(EditWindowFixture::openWindow());
    QVERIFY(m_document);
    m_idea = Orbel::Test::addIdea(m_document, QStringLiteral("Essay"), 0.0);
    m_host = std::make_unique<QWidget>();
}

void TestTextEditHighlighter::cleanup()
{
    // The host goes before the fixture, because its editors were built on the document and the
    // idea that the fixture's window provided.
    m_host.reset();
    m_fixture.reset();
}

// reachesLinkCheck tells whether the colour must arrive at the link check. With both parts
// present, 3 goes there and 1 does not; once the structure part is deleted, 1 goes there too.
void TestTextEditHighlighter::elementColours_data()
{
    QTest::addColumn<bool>("withStructure");
    QTest::addColumn<int>("element");
    QTest::addColumn<bool>("reachesLinkCheck");
    QTest::newRow("3 is the broken-link colour") << true << 3 << true;
    QTest::newRow("1 is a structure colour") << true << 1 << false;
    QTest::newRow("-1 goes to the structure, which ignores it") << true << -1 << false;
    QTest::newRow("1 without structure is the broken-link colour") << false << 1 << true;
}

void TestTextEditHighlighter::elementColours()
{
    QFETCH(bool, withStructure);
    QFETCH(int, element);
    QFETCH(bool, reachesLinkCheck);
    QTextEdit edit;
    TextEditHighlighter highlighter(&edit);
    // Deletes the part from outside. The highlighter must notice, so that paragraphStructure()
    // returns null and no dangling pointer.
    if (!withStructure)
        delete highlighter.paragraphStructure();
    // The two negations turn the pointer and the bool into comparable flags. With withStructure
    // false the accessor must be null, so both sides are true.
    QVERIFY(!highlighter.paragraphStructure() == !withStructure);
    const QColor colour(QStringLiteral("#123456"));
    highlighter.setElementColor(element, colour);
    QCOMPARE(highlighter.linkCheck()->elementColor() == colour, reachesLinkCheck);
}

// Both parts start switched on. Turning the structure off leaves the link check on; turning that
// off as well brings the structure back, so one of them always stays on in this sequence. Turning
// the structure on again does not revive the link check.
void TestTextEditHighlighter::structureAndLinkCheckAreAlternatives()
{
    QTextEdit edit;
    TextEditHighlighter highlighter(&edit);
    QVERIFY(highlighter.paragraphStructureEnabled() && highlighter.linkCheckEnabled());
    highlighter.setParagraphStructureEnabled(false);
    QVERIFY(!highlighter.paragraphStructureEnabled() && highlighter.linkCheckEnabled());
    highlighter.setLinkCheckEnabled(false);
    QVERIFY(highlighter.paragraphStructureEnabled() && !highlighter.linkCheckEnabled());
    highlighter.setParagraphStructureEnabled(true);
    QVERIFY(highlighter.paragraphStructureEnabled() && !highlighter.linkCheckEnabled());
}

// An empty document still has one block, so a highlighting pass would show as a count of 1.
// Neither the setters nor the resuming may start one.
void TestTextEditHighlighter::emptyEditNeverHighlights()
{
    QTextEdit edit;
    CountingHighlighter highlighter(&edit, 0, m_idea, nullptr, true);
    highlighter.setStyle(1);
    highlighter.setElementColor(0, Qt::green);
    highlighter.setLinkCheckEnabled(true);
    highlighter.resumeRehighlighting();
    QVERIFY(!highlighter.isHeldBack());
    QCOMPARE(highlighter.blocks, 0);
}

// The flags are bits and are tested one by one: 0x04 | 0x200 is 0x204, which highlights because
// 0x04 is in it, whatever else is set.
void TestTextEditHighlighter::mapChanges_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("highlights");
    QTest::newRow("0x100 alone") << 0x100 << false;
    QTest::newRow("0x08") << 0x08 << true;
    QTest::newRow("0x04 with others") << (0x04 | 0x200) << true;
}

void TestTextEditHighlighter::mapChanges()
{
    QFETCH(int, flags);
    QFETCH(bool, highlights);
    QTextEdit edit;
    edit.setPlainText(QStringLiteral("One. Two."));
    CountingHighlighter highlighter(&edit, 0, m_idea, nullptr, false);
    // The text was there before the highlighter, so its construction may have counted already. The
    // reset leaves just what the signal causes.
    highlighter.blocks = 0;
    emit m_idea->rootNode()->nodeChanged(flags);
    // Asks whether any block was highlighted, not how many, so the number of passes may change.
    QCOMPARE(highlighter.blocks > 0, highlights);
}

void TestTextEditHighlighter::mapChangesReachEveryTextOfTheMap()
{
    // The highlighters of one map's texts hear its changes through one
    // listener: each of them, none of another map's, also once some went
    // and once all went and a new one came.
    Orbel::Document::DocumentObj* other = EditWindowFixture::documentOf(EditWindowFixture::openWindow());
    // Two different documents are needed, or the check that another map's texts stay untouched
    // would prove nothing.
    QVERIFY(other && other != m_document);
    IdeaNode* second = Orbel::Test::addIdea(m_document, QStringLiteral("Second"), 300.0);
    IdeaNode* elsewhere = Orbel::Test::addIdea(other, QStringLiteral("Elsewhere"), 0.0);
    // Each edit takes its highlighter with it.
    std::map<QString, std::unique_ptr<QTextEdit>> edits;
    // Turns null when an edit is erased and its highlighter goes with it, so the loops below can
    // skip the dead entries.
    std::map<QString, QPointer<CountingHighlighter>> highlighters;
    // Moving the unique_ptr into the map does not move the QTextEdit itself, so the highlighter
    // built on it keeps a valid edit.
    auto add = [&](const QString& name, IdeaNode* idea) {
        auto edit = std::make_unique<QTextEdit>();
        edit->setPlainText(QStringLiteral("One. Two."));
        highlighters[name] = new CountingHighlighter(edit.get(), 0, idea, nullptr, false);
        edits[name] = std::move(edit);
    };
    // Sets the counts of the living highlighters to 0, sends one change from the given root and
    // returns the names that highlighted. std::map walks its keys in sorted order, so the expected
    // lists are in alphabetical order.
    auto heard = [&](Orbel::Document::Node* root, int flags) {
        for (auto& [name, highlighter] : highlighters) {
            if (highlighter)
                highlighter->blocks = 0;
        }
        emit root->nodeChanged(flags);
        QStringList told;
        for (auto& [name, highlighter] : highlighters) {
            if (highlighter && highlighter->blocks > 0)
                told.append(name);
        }
        return told;
    };
    // Root of the first map. "b" belongs to another idea of the same document, so it must hear
    // this node as well.
    Orbel::Document::Node* root = m_idea->rootNode();
    add(QStringLiteral("a"), m_idea);
    add(QStringLiteral("b"), second);
    add(QStringLiteral("other"), elsewhere);
    QCOMPARE(heard(root, 0x08), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(heard(root, 0x100), QStringList());
    QCOMPARE(heard(elsewhere->rootNode(), 0x04), QStringList{QStringLiteral("other")});
    edits.erase(QStringLiteral("a"));
    QCOMPARE(heard(root, 0x04), QStringList{QStringLiteral("b")});
    edits.erase(QStringLiteral("b"));
    // With both highlighters of this map gone, the signal has to pass without reaching anything
    // deleted.
    QCOMPARE(heard(root, 0x08), QStringList());
    // "c" is the first highlighter of this map after the others went, so listening has to start
    // again for it.
    add(QStringLiteral("c"), second);
    QCOMPARE(heard(root, 0x10), QStringList{QStringLiteral("c")});
}

void TestTextEditHighlighter::typingKeepsTheMarks_data()
{
    QTest::addColumn<bool>("structure");
    QTest::newRow("broken idea link") << false;
    QTest::newRow("paragraph structure") << true;
}

// A random id leads to no idea, so the link in the text is broken. The data row picks which part
// is to mark the text, and with it the colour that must survive the typing.
void TestTextEditHighlighter::typingKeepsTheMarks()
{
    QFETCH(bool, structure);
    auto* editor = new IdeaTextEditWidget(nullptr, m_document, m_idea, nullptr, 0, m_host.get(), m_document, false);
    editor->resize(400, 300);
    m_host->show();
    TextEditHighlighter* highlighter = editor->highlighter();
    QVERIFY(highlighter);
    // The parts only answer ranges: none formats the document itself.
    QVERIFY(!highlighter->paragraphStructure()->document());
    QVERIFY(!highlighter->linkCheck()->document());

    const QColor brokenColour(QStringLiteral("#ee0011"));
    const QColor topicColour(QStringLiteral("#00cc44"));
    // Element 3 is the broken-link colour, as elementColours_data() has it, and 0 goes to the
    // structure. Two different colours show which part made a mark.
    highlighter->setElementColor(3, brokenColour);
    highlighter->setElementColor(0, topicColour);
    highlighter->setParagraphStructureEnabled(structure);
    Orbel::UIUtil::UuidAnchorTag missing;
    missing.setUuid(QUuid::createUuid());
    missing.setText(QStringLiteral("[Gone]"));
    editor->setHtml(QStringLiteral("<p>Roots hold. See ") + missing.toString()
                    + QStringLiteral(" here. They drink.</p>"));
    // The structure takes the place of the link check while it is on, so the colour to look for
    // depends on the row.
    const QColor expected = structure ? topicColour : brokenColour;
    QVERIFY(hasMarkIn(editor->document()->firstBlock(), expected));

    editor->moveCursor(QTextCursor::Start);
    // Five characters before the first sentence shift the marks behind them and make the block
    // highlight again. A pass that lost the ranges of one part would show as a missing colour
    // here.
    QTest::keyClicks(editor, QStringLiteral("Long "));
    // Makes sure the keys arrived, since marks on an unchanged text would prove nothing.
    QVERIFY(editor->toPlainText().startsWith(QLatin1String("Long Roots")));
    QVERIFY(hasMarkIn(editor->document()->firstBlock(), expected));
}

// Moving the cursor may update just some of the marks. The test takes the marks after many moves,
// highlights everything and expects no difference.
void TestTextEditHighlighter::cursorMoveMarksEqualFullHighlighting()
{
    auto* editor = new IdeaTextEditWidget(nullptr, m_document, m_idea, nullptr, 0, m_host.get(), m_document, false);
    m_host->show();
    editor->highlighter()->setParagraphStructureEnabled(true);
    // Several sentences in each of three paragraphs, so that the moves cross both sentence and
    // paragraph bounds.
    editor->setPlainText(QStringLiteral("First point. More.\nSecond one. Then two. End.\nThird. Last."));
    editor->setFocus();
    // Steps 0, 7, 14, 21 and 28 go down a line and the other 25 go right, so the cursor gets
    // through sentences and also jumps between lines.
    for (int step = 0; step < 30; ++step)
        editor->moveCursor(step % 7 == 0 ? QTextCursor::Down : QTextCursor::Right);
    const auto afterMoves = marksOf(editor->document());
    editor->highlighter()->rehighlight();
    QCOMPARE(marksOf(editor->document()), afterMoves);
}

// The two flags say whether the broken-link colour shows on layer 0 and on layer 1. In the file
// row it is the idea owning the text that layer 1 hides, and there the mark goes away. In the last
// row the structure is on, so the broken link is not marked on either layer.
void TestTextEditHighlighter::layerSwitchMarksAsOnTheLayer_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("structure");
    QTest::addColumn<bool>("brokenOnFirst");
    QTest::addColumn<bool>("brokenOnSecond");
    QTest::newRow("link to an idea hidden on the second layer") << "idea" << false << false << true;
    QTest::newRow("link to a missing file, the idea hidden on the second layer") << "file" << false << true << false;
    QTest::newRow("no link") << "none" << false << false << false;
    QTest::newRow("paragraph structure over a link to a hidden idea") << "idea" << true << false << false;
}

void TestTextEditHighlighter::layerSwitchMarksAsOnTheLayer()
{
    // After each switch the marks are those a full highlighting on that
    // layer gives: a link to an idea the layer hides shows broken there and
    // mended back on the first.
    QFETCH(QString, link);
    QFETCH(bool, structure);
    QFETCH(bool, brokenOnFirst);
    QFETCH(bool, brokenOnSecond);
    auto* layers = qobject_cast<Orbel::Document::LayeredNode*>(m_document->documentNode());
    QVERIFY(layers);
    layers->addLayer(0, false, true);
    // Confirms that index 1 exists before ideas are hidden on it.
    QCOMPARE(layers->layerCount(), 2);
    IdeaNode* target = Orbel::Test::addIdea(m_document, QStringLiteral("Source"), 300.0);
    // Hides the link's target on the second layer alone, so the same link is whole on layer 0 and
    // broken on layer 1.
    target->setVisible(1, false);
    if (link == QLatin1String("file"))
        m_idea->setVisible(1, false);

    auto* editor = new IdeaTextEditWidget(nullptr, m_document, m_idea, nullptr, 0, m_host.get(), m_document, false);
    editor->resize(400, 300);
    m_host->show();
    TextEditHighlighter* highlighter = editor->highlighter();
    const QColor brokenColour(QStringLiteral("#ee0011"));
    highlighter->setElementColor(3, brokenColour);
    highlighter->setParagraphStructureEnabled(structure);
    // Stays empty for the "none" row, which gives the same sentences without a link.
    QString anchor;
    if (link == QLatin1String("idea")) {
        Orbel::UIUtil::UuidAnchorTag tag;
        tag.setUuid(target->id());
        tag.setText(QStringLiteral("[Source]"));
        anchor = tag.toString();
    } else if (link == QLatin1String("file")) {
        anchor = QStringLiteral("<a href=\"file:///nowhere/at/all/notes.txt\">notes</a>");
    }
    editor->setHtml(QStringLiteral("<p>Roots hold. See ") + anchor + QStringLiteral(" here. They drink.</p>"));
    QCOMPARE(hasMarkIn(editor->document()->firstBlock(), brokenColour), brokenOnFirst);
    // Kept to compare with at the end, when the editor is back on this layer.
    const auto onFirst = marksOf(editor->document());

    // Goes to the second layer and back again, so both directions of the switch are checked.
    for (int layer : {1, 0}) {
        editor->setLayer(layer);
        const bool broken = layer == 1 ? brokenOnSecond : brokenOnFirst;
        QVERIFY2(hasMarkIn(editor->document()->firstBlock(), brokenColour) == broken,
                 qPrintable(QStringLiteral("on layer %1").arg(layer)));
        // Must be taken before rehighlight(), which would hide marks that the switch had left out
        // of date.
        const auto afterSwitch = marksOf(editor->document());
        highlighter->rehighlight();
        QCOMPARE(afterSwitch, marksOf(editor->document()));
    }
    // The way there and back must leave no trace in the marks.
    QCOMPARE(marksOf(editor->document()), onFirst);
}

QTEST_MAIN(TestTextEditHighlighter)
#include "tst_textedithighlighter.moc"
