// The idea text editor on a document in a real window: its copy of the
// text and the idea follow each other, the lock and the text view colours
// reach it at once, pictures, animations and references become ideas in
// one undo step each, and anchors to missing or hidden ideas say so.
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/ideatexteditwidget.h"
#include "media/textdocument/sharedtextdocument.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/bibref/bibrefstruct.h"
#include "model/bibref/bibutils.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "tests/editing/helper_editwindow.h"

#include <QBuffer>
#include <QPointer>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <memory>

using Orbel::DocUI::IdeaTextEditWidget;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::Test::EditWindowFixture;
using Orbel::Test::addIdea;

namespace {

// Each test starts from the window, document and idea that init() makes, and puts one or more
// editors on it through makeEditor(), whose host widgets stay in m_hosts until cleanup(). A test
// then changes one side, be it the editor, the idea or the document's settings, and reads the
// result on the other side. Plain checks demand that the change has arrived by the time the call
// returns, while the QTRY macros let the event loop run until it does. Insertions are measured by
// the undo stack's index and by the ideas directly under the document node.
QList<IdeaNode*> ideasOf(DocumentObj* document)
{
    QList<IdeaNode*> ideas;
    for (Orbel::Document::Node* node : document->documentNode()->childNodes()) {
        if (IdeaNode* idea = Orbel::Document::ideaNodeCast(node))
            ideas.append(idea);
    }
    return ideas;
}

// Two frames of a moving picture.
QByteArray twoFrameGif()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "gif");
    QImage frame(4, 4, QImage::Format_Indexed8);
    frame.setColorCount(2);
    frame.setColor(0, qRgb(0, 0, 0));
    frame.setColor(1, qRgb(255, 255, 255));
    frame.fill(0);
    writer.write(frame);
    return bytes;
}

} // namespace

class TestIdeaTextEditWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyFollowsIdea();
    void lockMakesReadOnly();
    void backgroundColourReachesEveryEditor();
    void insertionsAreOneUndoStep_data();
    void insertionsAreOneUndoStep();
    void brokenAnchors();

private:
    IdeaTextEditWidget* makeEditor(IdeaNode* idea);

    std::unique_ptr<EditWindowFixture> m_fixture;
    // Neither m_document nor m_idea is owned here: init() sets both anew, and they must not be
    // used once cleanup() has reset the fixture.
    DocumentObj* m_document = nullptr;
    IdeaNode* m_idea = nullptr;
    std::vector<std::unique_ptr<QWidget>> m_hosts;
};

// QtTest runs this before every test function and every data row, so the three rows of
// insertionsAreOneUndoStep() each get their own document and undo stack. A failed check here keeps
// the test function from running with a null document or idea.
void TestIdeaTextEditWidget::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_document = EditWindowFixture::documentOf(EditWindowFixture::openWindow());
    QVERIFY(m_document);
    m_idea = addIdea(m_document, QStringLiteral("Essay"), 0.0);
    QVERIFY(m_idea);
}

void TestIdeaTextEditWidget::cleanup()
{
    // The editors work on the fixture's document, so they go before it.
    m_hosts.clear();
    m_fixture.reset();
}

IdeaTextEditWidget* TestIdeaTextEditWidget::makeEditor(IdeaNode* idea)
{
    // Each call adds a host, so several editors can live side by side. The vector holds pointers,
    // so growing it leaves earlier hosts where they are.
    m_hosts.push_back(std::make_unique<QWidget>());
    QWidget* host = m_hosts.back().get();
    auto* editor = new IdeaTextEditWidget(nullptr, m_document, idea, nullptr, 0, host, m_document, false);
    editor->resize(400, 300);
    host->show();
    return editor;
}

void TestIdeaTextEditWidget::copyFollowsIdea()
{
    // This cursor writes straight into the idea's text, past the editor. The words are there
    // before the editor exists, which tests the first copying.
    QTextCursor ideaCursor(m_idea->textDocument());
    ideaCursor.insertText(QStringLiteral("first words"));
    IdeaTextEditWidget* editor = makeEditor(m_idea);
    QCOMPARE(editor->toPlainText(), QStringLiteral("first words"));
    // Were both the same document, the comparisons below would only compare a text with itself.
    QVERIFY(editor->document() != m_idea->textDocument());

    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral(" typed"));
    QTRY_COMPARE(m_idea->textDocument()->toPlainText(), QStringLiteral("first words typed"));

    ideaCursor.movePosition(QTextCursor::Start);
    ideaCursor.insertText(QStringLiteral("The "));
    QTRY_COMPARE(editor->toPlainText(), QStringLiteral("The first words typed"));

    // The copy goes with its editor and takes no further changes.
    const QPointer<QTextDocument> copy = editor->editorDocument();
    delete editor;
    QVERIFY(copy.isNull());
    // The cursor still stands behind the "The " it inserted at the start, at position 4, so the
    // new word lands before "first". With the editor gone, the insertion must work on the idea's
    // text alone.
    ideaCursor.insertText(QStringLiteral("Still "));
    QCOMPARE(m_idea->textDocument()->toPlainText(), QStringLiteral("The Still first words typed"));
}

void TestIdeaTextEditWidget::lockMakesReadOnly()
{
    IdeaTextEditWidget* editor = makeEditor(m_idea);
    QVERIFY(!editor->isReadOnly());
    m_idea->setLocked(true);
    // There is no waiting here: the lock has to reach the editor within setLocked().
    QVERIFY(editor->isReadOnly());
    QTest::keyClicks(editor, QStringLiteral("no"));
    QCOMPARE(m_idea->textDocument()->toPlainText(), QString());
    m_idea->setLocked(false);
    QVERIFY(!editor->isReadOnly());

    // An editor made on a locked idea starts read-only.
    m_idea->setLocked(true);
    QVERIFY(makeEditor(m_idea)->isReadOnly());
}

void TestIdeaTextEditWidget::backgroundColourReachesEveryEditor()
{
    IdeaNode* other = addIdea(m_document, QStringLiteral("Other"), 300.0);
    IdeaTextEditWidget* first = makeEditor(m_idea);
    IdeaTextEditWidget* second = makeEditor(other);
    QVERIFY(first->canChangeBackgroundColor());
    const QColor colour(QStringLiteral("#204060"));
    // Set through one editor, the colour must be in the document's text view style and in the
    // palettes of both editors when the call returns, even though the second editor shows another
    // idea.
    first->setBackgroundColor(colour);
    QCOMPARE(m_document->documentSettings()->textViewStyle()->textViewBackgroundColor(), colour);
    QCOMPARE(second->palette().color(QPalette::Active, QPalette::Base), colour);
    QCOMPARE(first->palette().color(QPalette::Active, QPalette::Base), colour);
}

void TestIdeaTextEditWidget::insertionsAreOneUndoStep_data()
{
    QTest::addColumn<QString>("kind");
    // The test handles "reference" and "image" by name and runs anything else as an animation, so
    // a new kind needs its own branch there.
    QTest::newRow("reference") << "reference";
    QTest::newRow("image") << "image";
    QTest::newRow("animation") << "animation";
}

void TestIdeaTextEditWidget::insertionsAreOneUndoStep()
{
    QFETCH(QString, kind);
    QTextCursor(m_idea->textDocument()).insertText(QStringLiteral("Text "));
    IdeaTextEditWidget* editor = makeEditor(m_idea);
    editor->moveCursor(QTextCursor::End);
    Orbel::Document::DocumentUndoStack* stack = m_document->undoStack();
    QVERIFY(stack);
    const int ideasBefore = int(ideasOf(m_document).size());
    // Read only after the text is in and the editor is made, so that steps these may have added do
    // not count.
    const int steps = stack->index();
    const QString textBefore = m_idea->textDocument()->toPlainText();

    if (kind == QLatin1String("reference")) {
        Orbel::BibRefLib::BibRefStruct reference;
        reference.setFieldValue(Orbel::BibRefLib::BibUtils::FieldTag, QStringLiteral("Lind98"), true);
        editor->insertBibRef(reference);
    } else if (kind == QLatin1String("image")) {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        editor->insertImage(image, QStringLiteral("Chart"));
    } else {
        editor->insertAnimation(twoFrameGif(), editor->textCursor(), QString());
    }
    // Creating the idea and inserting its anchor must share one step; as two steps they would give
    // steps + 2.
    QTRY_COMPARE(stack->index(), steps + 1);
    // No exact number, since a reference can bring a bibliography idea along with its own.
    QVERIFY(ideasOf(m_document).size() > ideasBefore);
    // The text holds an anchor to the new idea, selected, between blanks.
    const QString selected = editor->textCursor().selectedText();
    QVERIFY2(selected.startsWith(QChar(0x00a0)) && selected.contains(QLatin1Char('[')), qPrintable(selected));
    // The idea's text must have changed before the undo, or finding textBefore afterwards would
    // prove nothing.
    QTRY_VERIFY(m_idea->textDocument()->toPlainText() != textBefore);

    // A single undo has to remove the new ideas and also restore the text, both in the idea and in
    // the editor's copy.
    stack->undo();
    QTRY_COMPARE(int(ideasOf(m_document).size()), ideasBefore);
    QTRY_COMPARE(m_idea->textDocument()->toPlainText(), textBefore);
    QTRY_COMPARE(editor->toPlainText(), textBefore);
}

void TestIdeaTextEditWidget::brokenAnchors()
{
    IdeaNode* other = addIdea(m_document, QStringLiteral("Target"), 300.0);
    IdeaTextEditWidget* editor = makeEditor(m_idea);
    // A link to an idea is "#" followed by the idea's id.
    const QString present = QStringLiteral("#") + other->id().toString();
    QVERIFY(editor->isLinkValid(present));
    QCOMPARE(editor->linkProblemText(present), QString());
    QVERIFY(editor->linkDisplayText(present).endsWith(QStringLiteral("\"Target\"")));

    const QString missing = QStringLiteral("#") + QUuid::createUuid().toString();
    QVERIFY(!editor->isLinkValid(missing));
    QCOMPARE(editor->linkProblemText(missing), QStringLiteral("Idea not found (deleted?)"));
    // With no idea there is no title to show, so the link stands for itself.
    QCOMPARE(editor->linkDisplayText(missing), missing);

    // The target still exists, so the same link now fails for another reason and gets another
    // message than a deleted idea.
    editor->setLayer(5);
    QVERIFY(!editor->isLinkValid(present));
    QCOMPARE(editor->linkProblemText(present), QStringLiteral("Idea not visible on this layer."));
}

QTEST_MAIN(TestIdeaTextEditWidget)
#include "tst_ideatexteditwidget.moc"
