// The hyperlink idea editor in its window and in the text view, and the
// dialog that edits links inside idea texts: what each reads from and
// writes to the idea, the contained-file controls, the window that alone
// closes and hides with its document window, and a cancelled link edit.
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/ideanodetypes.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/hyperlinkideaedit.h"
#include "editing/docui/hyperlinkideaeditsubwindowwidget.h"
#include "editing/docui/ideatextlinkdialog.h"
#include "editing/docui/ideatexteditsubwindowwidget.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "media/markup/anchortag.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/mapviewof.h"
#include "tests/support/modaldriver.h"
#include "widgets/dialogs/hyperlinkeditdialog.h"
#include "widgets/dialogs/hyperlinkeditwidgetbase.h"
#include "windows/docwindow.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using Orbel::DocUI::HyperlinkIdeaEdit;
using Orbel::DocUI::HyperlinkIdeaEditSubWindowWidget;
using Orbel::DocUI::IdeaTextLinkDialog;
using Orbel::Document::IdeaNode;
using Orbel::DocWindowMan::DocWindow;
using Orbel::Test::EditWindowFixture;

// Each test gets a fresh window whose document holds one hyperlink idea, m_link. Some tests build
// an editor directly over that idea and compare fields with model; others go through
// openFromMap(), which starts editing as the map does and yields the real editor window. The link
// dialog tests use a plain host widget instead and pass the idea and document in as context.
class TestHyperlinkIdeaEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientReadsAndWritesTheIdea();
    void titleWrittenBackOnlyInTheWindow_data();
    void titleWrittenBackOnlyInTheWindow();
    void containedFileControlsFollowTheFeature_data();
    void containedFileControlsFollowTheFeature();
    void linkableIdeasAreTheOthersWithTheirKind();
    void windowAloneClosesAndHidesWithItsOwner();
    void windowKeepsItsOwnSize();
    void linkDialogClient();
    void cancelledLinkEditGivesTheTagBack();

private:
    QWidget* openFromMap(IdeaNode* idea);

    std::unique_ptr<EditWindowFixture> m_fixture;
    QPointer<DocWindow> m_window;
    // Plain pointers into the document of m_window. They are valid until the window or the fixture
    // goes, and init() sets them anew for each run.
    Orbel::Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_link = nullptr;
};

void TestHyperlinkIdeaEdit::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_window->resize(900, 700);
    m_window->show();
    m_document = EditWindowFixture::documentOf(m_window);
    m_link = Orbel::Test::addIdea(m_document, QStringLiteral("Source"), 0.0);
    QVERIFY(m_link);
    m_link->setIdeaType(Orbel::Document::IdeaNodeTypes::Hyperlink);
    m_link->setURL(QUrl(QStringLiteral("https://example.org/photosynthesis")));
}

void TestHyperlinkIdeaEdit::cleanup()
{
    m_fixture.reset();
}

QWidget* TestHyperlinkIdeaEdit::openFromMap(IdeaNode* idea)
{
    Orbel::MMView::MindmapViewImpl* map = Orbel::Test::mapViewOf(m_window);
    Orbel::MMView::CanvasIdeaNode* item = nullptr;
    // The item may appear on the canvas only after events are processed, so the lookup is polled
    // and assigns item on each try. On failure QTRY_VERIFY expands to a plain return, which does
    // not compile in a function returning a pointer; the lambda gives it a void function to leave,
    // and the null check below then ends the call.
    [&] { QTRY_VERIFY((item = map->canvas()->findCanvasIdea(idea->id()))); }();
    if (!item)
        return nullptr;
    // The window is read right after this call, so editAction() must have created it by the time
    // it returns.
    idea->editAction(0, map->canvas()->containerId());
    return item->editWindow();
}

void TestHyperlinkIdeaEdit::clientReadsAndWritesTheIdea()
{
    HyperlinkIdeaEdit editor(m_window->container(), m_link, nullptr, true);
    QCOMPARE(editor.title(), QStringLiteral("Source"));
    QCOMPARE(editor.url(), QUrl(QStringLiteral("https://example.org/photosynthesis")));
    QCOMPARE(editor.form().titleLE->text(), QStringLiteral("Source"));
    Orbel::Document::DocumentUndoStack* stack = m_document->undoStack();
    // init() has already changed the document, so steps are counted from here rather than from
    // zero.
    const int steps = stack->index();
    editor.setUrl(QUrl(QStringLiteral("https://example.org/roots")));
    QCOMPARE(m_link->url(), QUrl(QStringLiteral("https://example.org/roots")));
    QCOMPARE(stack->index(), steps + 1);
    // A change made elsewhere reaches the fields.
    m_link->setTitle(QStringLiteral("Roots page"));
    QCOMPARE(editor.form().titleLE->text(), QStringLiteral("Roots page"));
    m_link->setLocked(true);
    QVERIFY(editor.isLocked());
    QVERIFY(editor.form().titleLE->isReadOnly());
}

void TestHyperlinkIdeaEdit::titleWrittenBackOnlyInTheWindow_data()
{
    QTest::addColumn<bool>("showTitle");
    QTest::newRow("editor window") << true;
    QTest::newRow("text view body") << false;
}

void TestHyperlinkIdeaEdit::titleWrittenBackOnlyInTheWindow()
{
    QFETCH(bool, showTitle);
    // The cast gives both branches the common type QWidget*. Neither editor has a parent, so the
    // unique_ptr has to delete it.
    std::unique_ptr<QWidget> editorWidget(
        showTitle ? static_cast<QWidget*>(new HyperlinkIdeaEdit(m_window->container(), m_link, nullptr, true))
                  : Orbel::DocUI::DocUIFactory::createHyperlinkIdeaEdit(m_window->container(), m_link, nullptr));
    auto* editor = qobject_cast<HyperlinkIdeaEdit*>(editorWidget.get());
    QVERIFY(editor);
    QCOMPARE(editor->showTitle(), showTitle);
    // setText() emits no editingFinished, so the title is merely pending until setSafe() runs.
    // With the title shown it then reaches the idea; without it the idea keeps "Source".
    editor->form().titleLE->setText(QStringLiteral("Typed title"));
    editor->setSafe();
    QCOMPARE(m_link->title(), showTitle ? QStringLiteral("Typed title") : QStringLiteral("Source"));
}

void TestHyperlinkIdeaEdit::containedFileControlsFollowTheFeature_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("EditEmbeddedFiles on") << true;
    QTest::newRow("EditEmbeddedFiles off") << false;
}

void TestHyperlinkIdeaEdit::containedFileControlsFollowTheFeature()
{
    QFETCH(bool, enabled);
    using Orbel::FeatureMan::FeatureManager;
    using Orbel::FeatureMan::Features;
    // The feature is switched off by collecting the ids from 1 to 399 that are enabled now,
    // leaving this one out, and passing that list to readjust(). An id of 400 or more would not be
    // carried over.
    if (!enabled) {
        QList<int> others;
        for (int id = 1; id < 400; ++id)
            if (id != Features::EditEmbeddedFiles && FeatureManager::isEnabled(id))
                others.append(id);
        FeatureManager::readjust(others, { 1, 2, 4, 8, 16, 32, 64, 128, 256 });
    }
    // Checked in both rows: the "on" row changes nothing and relies on the feature being enabled
    // from the start, and the "off" row must have taken effect before the editor is built.
    QCOMPARE(FeatureManager::isEnabled(Features::EditEmbeddedFiles), enabled);
    m_link->setURL(QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")));
    HyperlinkIdeaEdit editor(m_window->container(), m_link, nullptr, true);
    // isVisible() is false for any child of a hidden widget, so the editor must be shown for the
    // last check to mean something.
    editor.show();
    QCOMPARE(editor.fileCanBeContained(), enabled);
    QCOMPARE(editor.form().fileContainedCB->isVisible(), enabled);
}

void TestHyperlinkIdeaEdit::linkableIdeasAreTheOthersWithTheirKind()
{
    IdeaNode* chapter = Orbel::Test::addIdea(m_document, QStringLiteral("Chapter one"), 300.0);
    HyperlinkIdeaEdit editor(m_window->container(), m_link, nullptr, true);
    const QMap<QUuid, QString> targets = editor.ideaTargets();
    QVERIFY(!targets.contains(m_link->id()));
    // The kind in brackets belongs to the editor's list; linkDialogClient() expects the bare
    // title.
    QCOMPARE(targets.value(chapter->id()), QStringLiteral("Chapter one (Text)"));
}

void TestHyperlinkIdeaEdit::windowAloneClosesAndHidesWithItsOwner()
{
    IdeaNode* text = Orbel::Test::addIdea(m_document, QStringLiteral("Notes"), 300.0);
    QPointer<QWidget> linkWindow = openFromMap(m_link);
    QPointer<QWidget> textWindow = openFromMap(text);
    // A null from openFromMap() fails here too, since the cast of a null pointer is null. The
    // static_cast further down relies on this check.
    QVERIFY(qobject_cast<HyperlinkIdeaEditSubWindowWidget*>(linkWindow));
    QVERIFY(qobject_cast<Orbel::DocUI::IdeaTextEditSubWindowWidget*>(textWindow));
    QVERIFY(linkWindow->isVisible() && textWindow->isVisible());
    m_window->hide();
    QVERIFY(!linkWindow->isVisible());
    QVERIFY(textWindow->isVisible());
    m_window->show();
    QVERIFY(linkWindow->isVisible());
    // The title typed but not yet confirmed reaches the idea on close.
    auto* editor = static_cast<HyperlinkIdeaEditSubWindowWidget*>(linkWindow.data())->editor();
    editor->form().titleLE->setText(QStringLiteral("Renamed source"));
    QVERIFY(linkWindow->close());
    // The title is compared at once, so it must be written during close(). The window itself may
    // be deleted later, hence the polling below.
    QCOMPARE(m_link->title(), QStringLiteral("Renamed source"));
    QTRY_VERIFY(linkWindow.isNull());

    // The document window's closing closes it too.
    QPointer<QWidget> again = openFromMap(m_link);
    QVERIFY(again);
    m_window->forceClose();
    QTRY_VERIFY(again.isNull());
}

void TestHyperlinkIdeaEdit::windowKeepsItsOwnSize()
{
    QWidget* window = openFromMap(m_link);
    QVERIFY(window);
    auto* linkWindow = qobject_cast<HyperlinkIdeaEditSubWindowWidget*>(window);
    QVERIFY(linkWindow);
    QVERIFY(!linkWindow->useDefaultSize());
    // expandedTo() takes the larger value in each direction: a hint of 300 by 100 and a minimum of
    // 200 by 150 would give 300 by 150.
    QCOMPARE(window->size(), window->sizeHint().expandedTo(window->minimumSizeHint()));
}

void TestHyperlinkIdeaEdit::linkDialogClient()
{
    IdeaNode* target = Orbel::Test::addIdea(m_document, QStringLiteral("Leaves"), 300.0);
    QWidget host;
    IdeaTextLinkDialog client(&host, true, Qt::Dialog);
    // A link to an idea is a URL with nothing but a fragment, the idea's id. It is read back below
    // as a QUuid, so the comparison is between ids and not between their spellings.
    const Orbel::UIUtil::AnchorTag tag(QStringLiteral("<a href=\"#%1\">see leaves</a>").arg(target->id().toString()));
    client.edit(tag, m_link, m_document);
    QCOMPARE(client.title(), QStringLiteral("see leaves"));
    QCOMPARE(QUuid(client.url().fragment()), target->id());
    const QMap<QUuid, QString> targets = client.ideaTargets();
    QCOMPARE(targets.value(target->id()), QStringLiteral("Leaves"));
    // Unlike the editor's list, the dialog's list includes the idea whose text holds the link.
    QVERIFY(targets.contains(m_link->id()));
    QVERIFY(!client.fileContained());
    QVERIFY(client.dialog());
    client.setTitle(QStringLiteral("new text"));
    client.setUrl(QUrl(QStringLiteral("https://example.org")));
    QCOMPARE(client.anchor().text, QStringLiteral("new text"));
    QCOMPARE(client.anchor().href(), QUrl(QStringLiteral("https://example.org")));

    // Without an idea or document nothing is offered to link to.
    IdeaTextLinkDialog bare(&host, true, Qt::Dialog);
    bare.edit(tag, nullptr, nullptr);
    QVERIFY(bare.ideaTargets().isEmpty());
}

void TestHyperlinkIdeaEdit::cancelledLinkEditGivesTheTagBack()
{
    QWidget host;
    const Orbel::UIUtil::AnchorTag tag(QStringLiteral("<a href=\"https://example.org/a\">first</a>"));
    // The driver must stand ready before editLink(), which does not return until its dialog is
    // finished. Its one step changes the text first, so that there is an edit to throw away.
    Orbel::Test::ModalDriver driver({ [](QWidget* dialog) {
        if (auto* edit = dialog->findChild<QLineEdit*>())
            edit->setText(QStringLiteral("changed"));
        Orbel::Test::ModalDriver::reject()(dialog);
    } });
    const Orbel::UIUtil::AnchorTag result = IdeaTextLinkDialog::editLink(&host, tag, m_link, m_document);
    // Without this count the test would also pass if no dialog had opened, because the tag would
    // come back unchanged then as well.
    QCOMPARE(driver.handledCount(), 1);
    QVERIFY(result.isEqual(tag));
    // The dialog of the edit went with it.
    QVERIFY(host.findChildren<Orbel::OrbelUtil::HyperlinkEditDialog*>().isEmpty());
}

QTEST_MAIN(TestHyperlinkIdeaEdit)
#include "tst_hyperlinkideaedit.moc"
