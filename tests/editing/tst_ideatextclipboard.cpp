// The idea text editor against the real clipboard of an X display: HTML
// with a data-URI picture, a PNG picture and plain text are put on the
// clipboard by another program (xclip) and pasted into an editor in a test
// window on a real document; then a list, a note and a copied idea, and an
// undo that takes the picture idea back. Run headless, the test starts
// itself again under xvfb-run on the xcb platform, and saves a screenshot of
// the window for a person to look at.
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/ideatexteditwidget.h"
#include "editing/texteditoptions/texteditsettingscontainer.h"
#include "editing/texteditoptions/texteditvariables.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/document/nodeclipboard.h"
#include "model/ops/documentundostack.h"
#include "format/nodewriterregistration.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/xserver.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QAbstractButton>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextList>
#include <QVBoxLayout>

#include <memory>

using Orbel::DocUI::IdeaTextEditWidget;
using Orbel::Document::DocumentObj;
using Orbel::Document::IdeaNode;
using Orbel::Test::EditWindowFixture;

namespace {

int ideasIn(DocumentObj* document)
{
    int count = 0;
    for (Orbel::Document::Node* node : document->documentNode()->childNodes())
        count += Orbel::Document::ideaNodeCast(node) ? 1 : 0;
    return count;
}

QMessageBox* visibleQuestion()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (box && box->isVisible())
            return box;
    }
    return nullptr;
}

QByteArray pngBytes()
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(QColor(QStringLiteral("#3080c0")));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int linksIn(const QTextDocument* document)
{
    int links = 0;
    QString last;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && href != last)
                ++links;
            last = href;
        }
    }
    return links;
}

// Puts the idea on the clipboard as the map copies it; true once the
// clipboard is ours. The X server keeps the outside program as the owner
// while the time of our request is older than its change, which Qt learns
// of only from the server's notice: asked again, it succeeds.
bool ownClipboardWith(QClipboard* clipboard, IdeaNode* idea)
{
    auto* copied = new QMimeData;
    if (!Orbel::Document::writeNodesToMimeData(copied, {idea}, 0)) {
        delete copied;
        return false;
    }
    clipboard->setMimeData(copied);
    return clipboard->ownsClipboard();
}

} // namespace

class TestIdeaTextClipboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void underAnXServer();
    void pasteFromAnotherProgram();
};

void TestIdeaTextClipboard::initTestCase()
{
    Orbel::TextEditOptionsUI::registerTextEditSettingsModule();
}

void TestIdeaTextClipboard::underAnXServer()
{
    Orbel::Test::passesUnderXServer(QStringLiteral("tst_ideatextclipboard"),
                                    { "TestIdeaTextClipboard::pasteFromAnotherProgram()" },
                                    { QStringLiteral("xclip") });
}

void TestIdeaTextClipboard::pasteFromAnotherProgram()
{
    if (!Orbel::Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    EditWindowFixture fixture;
    Orbel::Persistence::registerNodeWriter();
    DocumentObj* document = EditWindowFixture::documentOf(EditWindowFixture::openWindow());
    QVERIFY(document);
    IdeaNode* idea = nullptr;
    {
        const Orbel::OrbelUtil::OperationHandle operation =
            document->documentNode()->startOperation(QStringLiteral("add idea"));
        idea = Orbel::Document::createIdeaUndoable(1, document->documentNode(), 0, Orbel::UIUtil::Vec2D(0, 0));
        idea->setTitle(QStringLiteral("Essay"));
    }
    Orbel::TextEditOptionsUI::TextEditSettingsContainer* options = Orbel::TextEditOptionsUI::textEditSettings();
    QVERIFY(options);
    options->setPasteTextBehaviour(Orbel::TextEditOptionsUI::AlwaysPasteAsText);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Idea text editor"));
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new IdeaTextEditWidget(nullptr, document, idea, nullptr, 0, &window, document, false);
    layout->addWidget(editor);
    window.resize(640, 420);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QClipboard* clipboard = QApplication::clipboard();

    // Plain text typed and pasted.
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Typed first. "));
    QVERIFY(Orbel::Test::clipboardFromOutside("Pasted <plain> & text. ", QStringLiteral("UTF8_STRING")));
    QTRY_VERIFY(clipboard->text().startsWith(QLatin1String("Pasted")));
    editor->pasteFromClipboard();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Typed first. Pasted <plain> & text. "));

    // A browser's picture as HTML with a data URI: asked, Yes makes an image
    // idea linked to the editor's idea and an anchor to it.
    const int before = ideasIn(document);
    const QByteArray html = "<meta charset='utf-8'><img src=\"data:image/png;base64," + pngBytes().toBase64()
                            + "\" alt=\"Chart\">";
    QVERIFY(Orbel::Test::clipboardFromOutside(html, QStringLiteral("text/html")));
    QTRY_VERIFY(clipboard->mimeData() && clipboard->mimeData()->hasHtml());
    editor->pasteFromClipboard();
    QMessageBox* box = nullptr;
    QTRY_VERIFY((box = visibleQuestion()) != nullptr);
    QCOMPARE(box->windowTitle(), QStringLiteral("Paste as Image Idea?"));
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    QTRY_COMPARE(ideasIn(document), before + 1);
    QCOMPARE(linksIn(editor->document()), 1);

    // A PNG picture: No puts it into the text.
    QVERIFY(Orbel::Test::clipboardFromOutside(pngBytes(), QStringLiteral("image/png")));
    QTRY_VERIFY(clipboard->mimeData() && clipboard->mimeData()->hasImage());
    editor->moveCursor(QTextCursor::End);
    editor->pasteFromClipboard();
    QTRY_VERIFY((box = visibleQuestion()) != nullptr);
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    QTRY_VERIFY(editor->toHtml().contains(QLatin1String("<img src=\"image")));
    QCOMPARE(ideasIn(document), before + 1);
    QTRY_COMPARE(idea->textDocument()->toPlainText(), editor->toPlainText());

    // Formatted, with a note, and with an idea copied from the map.
    editor->moveCursor(QTextCursor::End);
    editor->setListStyle(int(QTextListFormat::ListDisc));
    QTest::keyClicks(editor, QStringLiteral("A point"));
    editor->insertNote(QStringLiteral("check <this>"));
    IdeaNode* other = nullptr;
    {
        const Orbel::OrbelUtil::OperationHandle operation =
            document->documentNode()->startOperation(QStringLiteral("add idea"));
        other = Orbel::Document::createIdeaUndoable(1, document->documentNode(), 0, Orbel::UIUtil::Vec2D(300, 0));
        other->setTitle(QStringLiteral("Evidence"));
    }
    QTRY_VERIFY(ownClipboardWith(clipboard, other));
    const int withEvidence = ideasIn(document);
    editor->pasteFromClipboard();
    QVERIFY(editor->toPlainText().contains(QLatin1String("[Evidence]")));
    QCOMPARE(ideasIn(document), withEvidence);
    QCOMPARE(linksIn(editor->document()), 2);

    const QString pasted = QDir::tempPath() + QStringLiteral("/orbel-ideatext-pasted.png");
    QVERIFY(window.grab().save(pasted));
    qInfo("screenshot: %s", qPrintable(pasted));

    // Undoing step by step: the picture idea leaves with its anchor.
    Orbel::Document::DocumentUndoStack* stack = document->undoStack();
    while (stack->canUndo() && editor->toPlainText().contains(QLatin1String("[Chart]")))
        stack->undo();
    QTRY_VERIFY(!editor->toPlainText().contains(QLatin1String("[Chart]")));
    QCOMPARE(ideasIn(document), before);
    QVERIFY(editor->toPlainText().startsWith(QLatin1String("Typed first. Pasted <plain> & text.")));

    const QString shot = QDir::tempPath() + QStringLiteral("/orbel-ideatext-clipboard.png");
    QVERIFY(window.grab().save(shot));
    qInfo("screenshot: %s", qPrintable(shot));
    QSettings(QSettings::IniFormat, QSettings::UserScope, QCoreApplication::organizationName(),
              QCoreApplication::applicationName())
        .clear();
}

QTEST_MAIN(TestIdeaTextClipboard)
#include "tst_ideatextclipboard.moc"
