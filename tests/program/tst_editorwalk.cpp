// A user's walk through the idea editor windows, in one process.
// Text ideas: with the text view hidden, a double click opens the text
// idea's window; a typed paragraph shows on the map (the idea's title comes
// from its body) and, once View > Map|Text shows it, in the text view; Ctrl+Z
// takes it back; the window closed and opened again comes back at its place
// with the cursor where it was; an RTF file is opened into it; Alt shows key
// tips and a key presses a button. With the text view shown a double click
// puts the cursor into the idea's body there instead.
// Hyperlink ideas: a double click opens the window, and the address typed
// there is the idea's.
// Table ideas: a cell typed in the text view, and the caption typed in the
// table window, each undone with Ctrl+Z.
// Under a real X server (QT_QPA_PLATFORM=xcb) every step leaves a picture.
#include "editing/docui/docuisubwindowwidget.h"
#include "editing/docui/hyperlinkideaedit.h"
#include "editing/docui/ideatableeditmainwidget.h"
#include "editing/docui/ideatableeditsubwindowwidget.h"
#include "editing/docui/ideatableeditwidget.h"
#include "editing/docui/ideatexteditmainwidget.h"
#include "editing/docui/ideatexteditsubwindowwidget.h"
#include "editing/textedit/texteditrc.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tables/editor/tableview.h"
#include "tests/program/helper_programwalk.h"
#include "tests/support/generatednativefile.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testenvironment.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/hyperlinkeditwidgetbase.h"
#include "widgets/windows/keytip.h"
#include "windows/docwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using Orbel::DocUI::DocUISubWindowWidget;
using Orbel::Document::IdeaNode;
using Orbel::Test::ProgramWalk;
using Orbel::TView::TextEditImpl;

namespace {

const QString paragraph = QStringLiteral("Roots hold the plant and drink water.");

TextEditImpl* textViewOf(const Orbel::DocWindowMan::DocWindow* window)
{
    for (Orbel::DocWindowMan::DocViewFrame* frame : window ? window->viewFrames() : QList<Orbel::DocWindowMan::DocViewFrame*>()) {
        if (auto* view = qobject_cast<TextEditImpl*>(frame))
            return view;
    }
    return nullptr;
}

bool shows(const QWidget* widget)
{
    return widget && widget->isVisible() && widget->width() > 0;
}

// A new idea of the kind below the parent on layer 0, as one step.
IdeaNode* addIdea(Orbel::Document::DocumentObj* document, int kind, IdeaNode* parent, double dx)
{
    const Orbel::UIUtil::Vec2D at(parent->position(0).x + dx, parent->position(0).y + 220.0);
    IdeaNode* idea = Orbel::Document::createIdeaUndoable(kind, document->documentNode(), 0, at);
    if (idea)
        Orbel::Document::addLinkBetween(document->documentNode(), 0, parent->id(), idea->id(),
                                        Orbel::UIUtil::Vec2DList(), parent->id());
    return idea;
}

} // namespace

class TestEditorWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void walk();

private:
    // The editor window of the idea that a double click on the map opened.
    DocUISubWindowWidget* openFromMap(const IdeaNode* idea);
    void textWindow();
    void hyperlinkWindow();
    void tableSteps();
    void undoOnMap();

    ProgramWalk m_walk{QStringLiteral("tst_editorwalk")};
    Orbel::Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_centre = nullptr;
    IdeaNode* m_text = nullptr;
    IdeaNode* m_link = nullptr;
    IdeaNode* m_table = nullptr;
};

void TestEditorWalk::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("ConfloraJx8"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.2.0002"));
}

void TestEditorWalk::cleanup()
{
    Orbel::UIUtil::FileDialog::setChooser({});
    m_walk.tearDown();
}

DocUISubWindowWidget* TestEditorWalk::openFromMap(const IdeaNode* idea)
{
    Orbel::MMView::CanvasIdeaNode* item = m_walk.mapView()->canvas()->findCanvasIdea(idea->id());
    if (!item || !m_walk.clickIdea(idea, true))
        return nullptr;
    DocUISubWindowWidget* window = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        window = qobject_cast<DocUISubWindowWidget*>(item->editWindow());
        return window && window->isVisible();
    });
    return shown ? window : nullptr;
}

void TestEditorWalk::undoOnMap()
{
    m_walk.mapViewport()->setFocus();
    m_walk.shortcut(Qt::Key_Z, Qt::ControlModifier);
}

void TestEditorWalk::walk()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("plants.vlod"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = Orbel::Bench::generatedFile(12);
        QCOMPARE(file.write(bytes), bytes.size());
    }
    QVERIFY(m_walk.start({path}));
    m_document = m_walk.document();
    QVERIFY(m_document);
    for (Orbel::Document::Node* node : m_document->documentNode()->childNodes()) {
        IdeaNode* idea = Orbel::Document::ideaNodeCast(node);
        if (idea && idea->isCentral(0) && !m_centre)
            m_centre = idea;
    }
    QVERIFY(m_centre);
    // Three new ideas below the centre: a text idea whose title comes from
    // its body (as an untitled idea keeps it), a hyperlink and a table.
    m_text = addIdea(m_document, 1, m_centre, -300);
    m_link = addIdea(m_document, 2, m_centre, 0);
    m_table = addIdea(m_document, 32, m_centre, 300);
    QVERIFY(m_text && m_link && m_table);
    m_text->setHasSeparateTitle(false);
    m_link->setTitle(QStringLiteral("Plant atlas"));
    m_table->setTitle(QStringLiteral("Yields"));
    m_document->clearUndoStack();
    m_document->setClean();
    QTRY_VERIFY(m_walk.settled());
    m_walk.snapshot(QStringLiteral("opened"));

    textWindow();
    if (QTest::currentTestFailed())
        return;
    hyperlinkWindow();
    if (QTest::currentTestFailed())
        return;
    tableSteps();
}

void TestEditorWalk::textWindow()
{
    // View > Map: the text view is hidden.
    QAction* mapOnly = m_walk.windowCommand(QStringLiteral("mindmapview"));
    QVERIFY(mapOnly);
    mapOnly->trigger();
    QTRY_VERIFY(!shows(textViewOf(m_walk.window())));

    auto* window = qobject_cast<Orbel::DocUI::IdeaTextEditSubWindowWidget*>(openFromMap(m_text));
    QVERIFY(window);
    QTextEdit* editor = window->mainWidget()->textEdit();
    QVERIFY(editor);
    m_walk.snapshot(QStringLiteral("text-window"));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClicks(editor, paragraph);
    QTRY_COMPARE(m_text->textDocument()->toPlainText(), paragraph);
    // The map's title is the body's start.
    QTRY_VERIFY2(m_text->title().startsWith(QStringLiteral("Roots hold")), qPrintable(m_text->title()));
    m_walk.snapshot(QStringLiteral("typed-in-window"));

    // Ctrl+Z on the map takes the typing back in the idea and its window.
    const int steps = m_document->undoStack()->index();
    QVERIFY(steps > 0);
    undoOnMap();
    QTRY_VERIFY(m_text->textDocument()->toPlainText() != paragraph);
    QTRY_VERIFY(editor->toPlainText() != paragraph);
    m_walk.snapshot(QStringLiteral("typing-undone"));
    while (m_document->undoStack()->index() < steps)
        m_document->undoStack()->redo();
    QTRY_COMPARE(editor->toPlainText(), paragraph);

    // Closed and opened again: the same place, the cursor where it was.
    window->move(window->pos() + QPoint(60, 40));
    const QPoint place = window->pos();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(12);
    editor->setTextCursor(cursor);
    QVERIFY(window->close());
    QTRY_VERIFY(!m_walk.mapView()->canvas()->findCanvasIdea(m_text->id())->editWindow());
    window = qobject_cast<Orbel::DocUI::IdeaTextEditSubWindowWidget*>(openFromMap(m_text));
    QVERIFY(window);
    editor = window->mainWidget()->textEdit();
    QCOMPARE(window->pos(), place);
    QCOMPARE(editor->textCursor().position(), 12);
    m_walk.snapshot(QStringLiteral("reopened-window"));

    // Alt shows the window's key tips; a button's keys press it.
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(window, Qt::Key_Alt);
    QTRY_VERIFY(window->keyTipsActive());
    m_walk.snapshot(QStringLiteral("key-tips"));
    QAbstractButton* pressed = nullptr;
    QString keys;
    for (const QPointer<Orbel::UIUtil::KeyTip>& tip : window->keyTips()) {
        auto* button = tip ? qobject_cast<QAbstractButton*>(tip->target()) : nullptr;
        if (!pressed && button && button->isCheckable() && button->isEnabled()) {
            pressed = button;
            keys = tip->keys();
        }
    }
    QVERIFY2(pressed, "no checkable button has a key tip");
    QSignalSpy clicked(pressed, &QAbstractButton::clicked);
    QTest::keyClicks(window, keys);
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(!window->keyTipsActive());
    m_walk.snapshot(QStringLiteral("key-tip-pressed"));
    pressed->click();

    // An RTF file opened into the window replaces its text, once asked.
    const QString rtf = QFINDTESTDATA("../data/richtext/photosynthesis.rtf");
    QVERIFY(!rtf.isEmpty());
    Orbel::UIUtil::FileDialog::setChooser(
        [rtf](const Orbel::UIUtil::FileDialog::ChooserRequest&, QString*) { return rtf; });
    QAction* open = window->mainWidget()->openAction();
    QVERIFY(open);
    QToolButton* openButton = nullptr;
    for (QToolButton* button : window->findChildren<QToolButton*>()) {
        if (button->defaultAction() == open && button->isVisible())
            openButton = button;
    }
    if (openButton)
        QTest::mouseClick(openButton, Qt::LeftButton);
    else
        open->trigger();
    QMessageBox* question = nullptr;
    QTRY_VERIFY((question = Orbel::Test::shownMessageBox()));
    m_walk.snapshot(QStringLiteral("rtf-question"));
    question->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(m_text->textDocument()->toPlainText().contains(QStringLiteral("Plants turn light into sugar.")));
    QVERIFY(editor->toPlainText().contains(QStringLiteral("oxygen comes out")));
    m_walk.snapshot(QStringLiteral("rtf-opened"));
    Orbel::UIUtil::FileDialog::setChooser({});
    QVERIFY(window->close());

    // View > Map|Text: the body shows there too.
    QAction* split = m_walk.windowCommand(QStringLiteral("splitviewhormt"));
    QVERIFY(split);
    split->trigger();
    TextEditImpl* text = textViewOf(m_walk.window());
    QTRY_VERIFY(shows(text));
    Orbel::TView::IdeaEditor* block = text->findEditor(m_text->id());
    QVERIFY(block && block->ensureParts() && block->bodyTextEdit());
    QTRY_VERIFY(block->bodyTextEdit()->toPlainText().contains(QStringLiteral("Plants turn light into sugar.")));
    m_walk.snapshot(QStringLiteral("text-view"));

    // With the text view shown a double click puts the cursor in the body.
    QVERIFY(m_walk.clickIdea(m_text, true));
    QTRY_VERIFY(block->bodyTextEdit()->hasFocus());
    QVERIFY(!m_walk.mapView()->canvas()->findCanvasIdea(m_text->id())->editWindow());
    m_walk.snapshot(QStringLiteral("double-click-to-body"));
}

void TestEditorWalk::hyperlinkWindow()
{
    QAction* mapOnly = m_walk.windowCommand(QStringLiteral("mindmapview"));
    mapOnly->trigger();
    QTRY_VERIFY(!shows(textViewOf(m_walk.window())));
    DocUISubWindowWidget* window = openFromMap(m_link);
    QVERIFY(window);
    auto* edit = window->findChild<Orbel::DocUI::HyperlinkIdeaEdit*>();
    QVERIFY(edit);
    // The web page kind, its address typed over.
    QTest::mouseClick(edit->form().webTypeRB, Qt::LeftButton);
    QLineEdit* address = edit->form().addressLE;
    QTRY_VERIFY(address->isVisible());
    address->selectAll();
    QTest::keyClicks(address, QStringLiteral("https://example.org/roots"));
    QTest::keyClick(address, Qt::Key_Return);
    QTRY_COMPARE(m_link->url(), QUrl(QStringLiteral("https://example.org/roots")));
    m_walk.snapshot(QStringLiteral("hyperlink-address"));
    undoOnMap();
    QTRY_VERIFY(m_link->url() != QUrl(QStringLiteral("https://example.org/roots")));
    m_walk.snapshot(QStringLiteral("hyperlink-undone"));
    QVERIFY(window->close());
}

void TestEditorWalk::tableSteps()
{
    // A cell typed in the text view's table.
    m_walk.windowCommand(QStringLiteral("splitviewhormt"))->trigger();
    TextEditImpl* text = textViewOf(m_walk.window());
    QTRY_VERIFY(shows(text));
    Orbel::TView::IdeaEditor* block = text->findEditor(m_table->id());
    QVERIFY(block && block->ensureParts() && block->bodyEditor());
    Orbel::DocUI::IdeaTableEditWidget* table = block->bodyEditor()->tableBody();
    QVERIFY(table);
    text->ensureVisible(m_table->id());
    QTRY_VERIFY(table->isVisible());
    Orbel::TableEditUI::TableView* cells = table->view();
    QVERIFY(cells);
    QTRY_VERIFY(cells->isVisible());
    const QRect first = cells->visualRect(cells->model()->index(0, 0));
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, first.center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Yield"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(m_table->tableXML().contains(QLatin1String("Yield")));
    m_walk.snapshot(QStringLiteral("table-cell-typed"));
    undoOnMap();
    QTRY_VERIFY(!m_table->tableXML().contains(QLatin1String("Yield")));
    m_walk.snapshot(QStringLiteral("table-cell-undone"));

    // The caption typed in the table idea's window.
    m_walk.windowCommand(QStringLiteral("mindmapview"))->trigger();
    auto* window = qobject_cast<Orbel::DocUI::IdeaTableEditSubWindowWidget*>(openFromMap(m_table));
    QVERIFY(window);
    QLineEdit* caption = window->mainWidget()->captionEdit();
    QVERIFY(caption);
    QTest::mouseClick(caption, Qt::LeftButton);
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Yields by year"));
    QTest::keyClick(caption, Qt::Key_Return);
    QTRY_COMPARE(m_table->caption(), QStringLiteral("Yields by year"));
    m_walk.snapshot(QStringLiteral("table-caption"));
    undoOnMap();
    QTRY_VERIFY(m_table->caption() != QStringLiteral("Yields by year"));
    QTRY_VERIFY(caption->text() != QStringLiteral("Yields by year"));
    m_walk.snapshot(QStringLiteral("table-caption-undone"));
    QVERIFY(window->close());
}

ORBEL_TEST_MAIN(TestEditorWalk)
#include "tst_editorwalk.moc"
