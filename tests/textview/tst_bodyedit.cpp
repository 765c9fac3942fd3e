// The Edit commands on an idea's body: one undo step each, refused on a
// locked idea, and the whole-text variants over a subtree in one step.
#include "core/ops/operationhandle.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/hyperlinkideaedit.h"
#include "editing/docui/ideatexteditwidget.h"
#include "model/idea/ideacreation.h"
#include "model/node/layerednode.h"
#include "model/document/documentobj.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"

#include <QTest>
#include <QTextCursor>

#include <functional>

using namespace Orbel;
using Test::TextWindowFixture;
using BodyCommand = std::function<void(TView::IdeaBodyEditor*)>;
// Runs text commands on the body editor of an idea shown in a text window, then compares the
// document's undo stack and the ideas' text documents before and after. Every test starts from
// makeBody(), which leaves the top idea's whole body selected, so a command has a range to work
// on. The undo count is read only after that setup, so the setup's own steps do not matter.
// Commands travel through the data tables as std::function values, which is what the metatype
// declaration here is for.
Q_DECLARE_METATYPE(BodyCommand)

namespace {

// Plain pointers with no destructor behind them, so nothing is freed when a Body goes out of
// scope.
struct Body
{
    Document::DocumentObj* document = nullptr;
    TView::TextEditImpl* view = nullptr;
    // The three ideas form a chain: plan is the parent of read, and read the parent of deep.
    Document::IdeaNode* plan = nullptr;
    Document::IdeaNode* read = nullptr;
    Document::IdeaNode* deep = nullptr;
    // The editor of plan's body alone; read and deep are reached only through the subtree command.
    TView::IdeaBodyEditor* editor = nullptr;
};

Body makeBody()
{
    Body made;
    made.document = TextWindowFixture::newDocument();
    made.plan = Test::addIdea(made.document, QStringLiteral("Plan"));
    made.read = Test::addSubIdea(made.plan, QStringLiteral("Read"));
    made.deep = Test::addSubIdea(made.read, QStringLiteral("Deep"));
    // Each text carries its idea's title, such as "Some words of Plan.", the string that
    // oneStepPerCommand() expects to find again after the undo.
    for (Document::IdeaNode* idea : {made.plan, made.read, made.deep})
        idea->textDocument()->setPlainText(QStringLiteral("Some words of %1.").arg(idea->title()));
    made.view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(made.document));
    TView::IdeaEditor* block = made.view->findEditor(made.plan->id());
    // The parts are asked for before the body editor is fetched; the other tests that look up a
    // block keep this order too.
    block->ensureParts();
    made.editor = block->bodyEditor();
    made.editor->editSelectAll();
    return made;
}

} // namespace

// The class has Q_OBJECT inside a .cpp file, so its moc output has to be included at the end of
// the same file.
class tst_BodyEdit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row as well as each test function, so no
    // two rows share a fixture.
    void init() { m_fixture = std::make_unique<TextWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void oneStepPerCommand_data();
    void oneStepPerCommand();
    void decreaseFontSize_data();
    void decreaseFontSize();
    void subtreeFamilyIsOneStep();
    void otherKindsShowNoBody_data();
    void otherKindsShowNoBody();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
};

// The steps column is the growth expected in the undo stack: 1 for a command that takes effect, 0
// for one that the lock refuses.
void tst_BodyEdit::oneStepPerCommand_data()
{
    QTest::addColumn<BodyCommand>("command");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("steps");
    const BodyCommand bold = [](TView::IdeaBodyEditor* e) { e->setTextBold(true); };
    const BodyCommand size = [](TView::IdeaBodyEditor* e) { e->setTextPointSize(21); };
    const BodyCommand family = [](TView::IdeaBodyEditor* e) { e->setTextFontFamily(QStringLiteral("DejaVu Serif")); };
    const BodyCommand italic = [](TView::IdeaBodyEditor* e) { e->setTextItalic(true); };
    QTest::newRow("bold") << bold << false << 1;
    QTest::newRow("point size") << size << false << 1;
    QTest::newRow("family") << family << false << 1;
    QTest::newRow("italic") << italic << false << 1;
    QTest::newRow("bold, locked") << bold << true << 0;
    QTest::newRow("point size, locked") << size << true << 0;
}

void tst_BodyEdit::oneStepPerCommand()
{
    QFETCH(BodyCommand, command);
    QFETCH(bool, locked);
    QFETCH(int, steps);
    Body made = makeBody();
    // Locked only after makeBody() has filled and selected the text, so the command alone meets
    // the lock.
    if (locked)
        made.plan->setLocked(true);
    const QString before = made.plan->textDocument()->toHtml();
    // Taken after the optional locking, so that any step the lock itself adds is already in the
    // baseline.
    const int count = made.document->undoStack()->count();
    command(made.editor);
    QCOMPARE(made.document->undoStack()->count(), count + steps);
    if (!steps) {
        // A refused command must leave the formatting alone too, not just the stack, hence the
        // comparison of HTML.
        QCOMPARE(made.plan->textDocument()->toHtml(), before);
        return;
    }
    // Bold, size, family and italic leave the words as they are, so only the HTML can show that
    // the command did something.
    QVERIFY(made.plan->textDocument()->toHtml() != before);
    made.document->undoStack()->undo();
    QCOMPARE(made.plan->textDocument()->toPlainText(), QStringLiteral("Some words of Plan."));
    // The count includes undone steps: with a baseline of 4 it is 5 after the command and still 5
    // after the undo.
    QCOMPARE(made.document->undoStack()->count(), count + steps);
}

// The rows sit at the lower limit: 2 points shrink to 1, and 1 point stays at 1 instead of
// reaching 0.
void tst_BodyEdit::decreaseFontSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("at 2 points") << 2 << 1;
    QTest::newRow("at 1 point") << 1 << 1;
}

void tst_BodyEdit::decreaseFontSize()
{
    QFETCH(int, size);
    QFETCH(int, expected);
    Body made = makeBody();
    made.editor->setTextPointSize(size);
    // The edit cache is refreshed after each command and before the size is read back.
    made.editor->textBody()->updateEditCache();
    // Confirms the starting size first, so that the last comparison tests the decrease and not a
    // failed setup.
    QCOMPARE(made.editor->currentFontPointSize(), size);
    made.editor->decreaseFontSize();
    made.editor->textBody()->updateEditCache();
    QCOMPARE(made.editor->currentFontPointSize(), expected);
}

void tst_BodyEdit::subtreeFamilyIsOneStep()
{
    Body made = makeBody();
    // The subtree command belongs to the whole-text variants, so the full selection from
    // makeBody() is checked as its precondition.
    QVERIFY(made.editor->isWholeTextSelected());
    const int count = made.document->undoStack()->count();
    made.editor->setSubtreeTextFontFamily(QStringLiteral("DejaVu Serif"));
    // Three ideas change, yet the stack may grow by one step only, so that a single undo takes all
    // of them back.
    QCOMPARE(made.document->undoStack()->count(), count + 1);
    for (Document::IdeaNode* idea : {made.plan, made.read, made.deep})
        QVERIFY2(idea->textDocument()->toHtml().contains(QLatin1String("DejaVu Serif")), qPrintable(idea->title()));
    made.document->undoStack()->undo();
    for (Document::IdeaNode* idea : {made.plan, made.read, made.deep}) {
        QTextCursor cursor(idea->textDocument());
        // charFormat() describes the character before the cursor, so position 3 reads the "m" of
        // "Some", well inside the text. A format with no family set gives an empty list, which
        // passes.
        cursor.setPosition(3);
        QVERIFY2(!cursor.charFormat().fontFamilies().toStringList().contains(QStringLiteral("DejaVu Serif")),
                 qPrintable(idea->title()));
    }
}

void tst_BodyEdit::otherKindsShowNoBody_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("linkEditor");
    // A hyperlink idea's link is edited in place; a kind without an
    // in-place editor here shows number and title only.
    QTest::newRow("hyperlink") << int(Document::IdeaNodeTypes::Hyperlink) << true;
    QTest::newRow("table of contents") << int(Document::IdeaNodeTypes::TOC) << false;
}

void tst_BodyEdit::otherKindsShowNoBody()
{
    // Either way the body answers every text command with the defaults.
    QFETCH(int, kind);
    QFETCH(bool, linkEditor);
    Body made = makeBody();
    Document::IdeaNode* other = nullptr;
    {
        // The handle lives only inside these braces: the idea is created and titled while it is
        // held, and it is gone before the view is asked for the block.
        const OrbelUtil::OperationHandle operation
            = made.document->documentNode()->startOperation(QStringLiteral("add idea"));
        other = Document::createIdeaUndoable(kind, made.document->documentNode(), 0, UIUtil::Vec2D(900, 0));
        QVERIFY(other);
        other->setTitle(QStringLiteral("Web page"));
    }
    TView::IdeaEditor* block = made.view->findEditor(other->id());
    QVERIFY(block);
    QVERIFY(block->ensureParts());
    // The block still has a body editor, used below, but that editor holds no text edit.
    QVERIFY(!block->bodyTextEdit());
    QCOMPARE(block->titleTextEdit()->toPlainText(), QStringLiteral("Web page"));
    // The cast gives null both for a missing view and for one of another class, so the contents
    // row expects null here.
    auto* linkEdit = qobject_cast<DocUI::HyperlinkIdeaEdit*>(block->bodyEditor()->hyperlinkView());
    QCOMPARE(linkEdit != nullptr, linkEditor);
    if (linkEdit)
        QCOMPARE(linkEdit->idea(), other);
    QVERIFY(!block->bodyEditor()->canFormatText());
    // -1 is the answer when there is no text whose size could be given.
    QCOMPARE(block->bodyEditor()->currentFontPointSize(), -1);
    QCOMPARE(block->bodyEditor()->ribbonPages(), QStringList{QStringLiteral("text")});
}

ORBEL_TEST_MAIN(tst_BodyEdit)
#include "tst_bodyedit.moc"
