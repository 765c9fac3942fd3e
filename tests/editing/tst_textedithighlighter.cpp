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
#include "model/node/node.h"
#include "tests/editing/helper_editwindow.h"

#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <memory>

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
    int blocks = 0;

protected:
    void highlightBlock(const QString& text) override
    {
        ++blocks;
        TextEditHighlighter::highlightBlock(text);
    }
};

QList<QList<QTextLayout::FormatRange>> marksOf(const QTextDocument* document)
{
    QList<QList<QTextLayout::FormatRange>> marks;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        marks.append(block.layout()->formats());
    return marks;
}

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
    void typingKeepsTheMarks_data();
    void typingKeepsTheMarks();
    void cursorMoveMarksEqualFullHighlighting();

private:
    std::unique_ptr<EditWindowFixture> m_fixture;
    Orbel::Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_idea = nullptr;
    std::unique_ptr<QWidget> m_host;
};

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
    m_host.reset();
    m_fixture.reset();
}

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
    if (!withStructure)
        delete highlighter.paragraphStructure();
    QVERIFY(!highlighter.paragraphStructure() == !withStructure);
    const QColor colour(QStringLiteral("#123456"));
    highlighter.setElementColor(element, colour);
    QCOMPARE(highlighter.linkCheck()->elementColor() == colour, reachesLinkCheck);
}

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
    highlighter.blocks = 0;
    emit m_idea->rootNode()->nodeChanged(flags);
    QCOMPARE(highlighter.blocks > 0, highlights);
}

void TestTextEditHighlighter::typingKeepsTheMarks_data()
{
    QTest::addColumn<bool>("structure");
    QTest::newRow("broken idea link") << false;
    QTest::newRow("paragraph structure") << true;
}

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
    highlighter->setElementColor(3, brokenColour);
    highlighter->setElementColor(0, topicColour);
    highlighter->setParagraphStructureEnabled(structure);
    Orbel::UIUtil::UuidAnchorTag missing;
    missing.setUuid(QUuid::createUuid());
    missing.setText(QStringLiteral("[Gone]"));
    editor->setHtml(QStringLiteral("<p>Roots hold. See ") + missing.toString()
                    + QStringLiteral(" here. They drink.</p>"));
    const QColor expected = structure ? topicColour : brokenColour;
    QVERIFY(hasMarkIn(editor->document()->firstBlock(), expected));

    editor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(editor, QStringLiteral("Long "));
    QVERIFY(editor->toPlainText().startsWith(QLatin1String("Long Roots")));
    QVERIFY(hasMarkIn(editor->document()->firstBlock(), expected));
}

void TestTextEditHighlighter::cursorMoveMarksEqualFullHighlighting()
{
    auto* editor = new IdeaTextEditWidget(nullptr, m_document, m_idea, nullptr, 0, m_host.get(), m_document, false);
    m_host->show();
    editor->highlighter()->setParagraphStructureEnabled(true);
    editor->setPlainText(QStringLiteral("First point. More.\nSecond one. Then two. End.\nThird. Last."));
    editor->setFocus();
    for (int step = 0; step < 30; ++step)
        editor->moveCursor(step % 7 == 0 ? QTextCursor::Down : QTextCursor::Right);
    const auto afterMoves = marksOf(editor->document());
    editor->highlighter()->rehighlight();
    QCOMPARE(marksOf(editor->document()), afterMoves);
}

QTEST_MAIN(TestTextEditHighlighter)
#include "tst_textedithighlighter.moc"
