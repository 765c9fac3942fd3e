// The bodies of reference, image, list, bibliography and contents ideas in
// the text view: each kind shows its embedded view, which follows the idea,
// is rebuilt when the kind changes, and answers the Edit commands for its
// kind.
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/vec2d.h"
#include "editing/docui/docuiwidget.h"
#include "editing/docui/ideabibrefedit.h"
#include "editing/docui/ideabibview.h"
#include "editing/docui/ideaimageedit.h"
#include "editing/docui/idealoiview.h"
#include "editing/docui/idealotview.h"
#include "editing/docui/ideatocview.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/blocks/ideabodyeditor.h"
#include "textview/blocks/ideaeditor.h"
#include "textview/view/texteditimpl.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Orbel;
using Test::TextWindowFixture;
namespace Kinds = Document::IdeaNodeTypes;

namespace {

// Turns an idea into a special kind while a text window shows it, then checks the widget its body
// embeds: its class, its focus and title, its answers to the edit commands, and how it follows the
// idea. showIdeaOfKind() prepares this for every test and returns it as a Shown of plain pointers.
// The body stays null when the view has no block for the idea or the block makes no parts, so each
// test checks it before going on. Later changes are mostly made on the idea and read back from the
// body editor or its view.
struct Shown
{
    Document::DocumentObj* document = nullptr;
    TView::TextEditImpl* view = nullptr;
    Document::IdeaNode* idea = nullptr;
    TView::IdeaBodyEditor* body = nullptr;
    // Undo steps before the text view showed the idea.
    int steps = 0;
};

Shown showIdeaOfKind(int kind)
{
    // The idea turns into the kind while the text view shows it, so that
    // the steps its body's making would add are counted.
    Shown made;
    made.document = TextWindowFixture::newDocument();
    Document::IdeaNode* central = Test::addIdea(made.document, QStringLiteral("Evolution"));
    made.idea = Test::addSubIdea(central, QStringLiteral("Special"));
    // The window opens while the idea still has the type it was created with, so the change below
    // reaches a view that is already there.
    made.view = TextWindowFixture::textViewOf(TextWindowFixture::openWindow(made.document));
    made.idea->setIdeaType(kind);
    // Read after the kind change, whose own step must not count, and before ensureParts(), whose
    // steps, if it added any, must show up.
    made.steps = made.document->undoStack()->count();
    TView::IdeaEditor* block = made.view->findEditor(made.idea->id());
    // A missing block is no failure here; the caller decides what a null body means, as
    // eachKindShowsItsView() does for hidden references.
    if (block && block->ensureParts())
        made.body = block->bodyEditor();
    return made;
}

} // namespace

class tst_BodyViews : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<TextWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }
    void eachKindShowsItsView_data();
    void eachKindShowsItsView();
    void imageBodyFollowsTheIdea();
    void kindChangeRebuildsTheBody();
    void listBodiesPassDoubleClicksOn();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
};

// The class names are compared as whole strings with their namespaces, so renaming or moving a
// view class means changing its row. Only the image row expects an image view.
void tst_BodyViews::eachKindShowsItsView_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("viewClass");
    QTest::addColumn<bool>("imageView");
    QTest::newRow("table of contents") << int(Kinds::TOC) << "Orbel::DocUI::IdeaTOCView" << false;
    QTest::newRow("reference list") << int(Kinds::Bib) << "Orbel::DocUI::IdeaBibView" << false;
    QTest::newRow("reference") << int(Kinds::BibRef) << "Orbel::DocUI::IdeaBibRefEdit" << false;
    QTest::newRow("list of tables") << int(Kinds::LOT) << "Orbel::DocUI::IdeaLOTView" << false;
    QTest::newRow("image") << int(Kinds::Image) << "Orbel::DocUI::IdeaImageEdit" << true;
    QTest::newRow("list of images") << int(Kinds::LOI) << "Orbel::DocUI::IdeaLOIView" << false;
}

void tst_BodyViews::eachKindShowsItsView()
{
    QFETCH(int, kind);
    QFETCH(QString, viewClass);
    QFETCH(bool, imageView);
    Shown shown = showIdeaOfKind(kind);
    // With editor windows a reference idea may be left to its own window.
    if (!shown.body && shown.idea->isHiddenReferenceIdea())
        QSKIP("the text view shows no block for the reference idea");
    QVERIFY(shown.body);
    TView::IdeaBodyEditor* body = shown.body;
    QWidget* view = body->embeddedView();
    QVERIFY(view);
    QCOMPARE(QString::fromLatin1(view->metaObject()->className()), viewClass);
    // The view is a child of the body and its focus proxy, so focus given to the body lands in the
    // view.
    QCOMPARE(view->parentWidget(), body);
    QCOMPARE(body->focusProxy(), view);
    QCOMPARE(dynamic_cast<DocUI::DocUIWidget*>(view)->idea(), shown.idea);
    // A body has either an embedded view or a text body; kindChangeRebuildsTheBody() checks the
    // opposite case with the text kind.
    QVERIFY(!body->textBody());
    // The text view shows the title: the embedded view hides its own.
    const auto* title = view->findChild<QLineEdit*>(QStringLiteral("titleLE"));
    // Found by object name, so the views of all six kinds need a line edit called titleLE.
    QVERIFY(title);
    // isHidden() is true only for a widget that was itself hidden, so a parent that is not on
    // screen cannot make this pass.
    QVERIFY(title->isHidden());
    // The Edit commands for the kind.
    QCOMPARE(body->isImageView(), imageView);
    // An image counts as a selection in itself, while the lists and the reference report none.
    // Copying is still offered for all of them.
    QCOMPARE(body->hasSelection(), imageView);
    QVERIFY(!body->canFormatText());
    QVERIFY(body->canCopy());
    QVERIFY(!body->canCut());
    QVERIFY(!body->canSetListStyle());
    QCOMPARE(body->currentFontPointSize(), -1);
    // A null pointer is a valid question here and is answered with false.
    QCOMPARE(body->canInsertFromMimeData(nullptr), false);
    // A layer change reaches the view.
    body->setLayer(0);
    QCOMPARE(dynamic_cast<DocUI::DocUIWidget*>(view)->layer(), 0);
    // Showing the body changed nothing in the document.
    QCOMPARE(shown.document->undoStack()->count(), shown.steps);
}

void tst_BodyViews::imageBodyFollowsTheIdea()
{
    Shown shown = showIdeaOfKind(Kinds::Image);
    QVERIFY(shown.body);
    auto* image = qobject_cast<DocUI::IdeaImageEdit*>(shown.body->imageView());
    QVERIFY(image);
    // Width and height differ, so a picture with its sides swapped would fail the size comparison.
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    shown.idea->setImage(picture);
    QCOMPARE(image->currentPicture().size(), QSize(60, 40));
    shown.idea->setCaption(QStringLiteral("A beak"));
    QCOMPARE(image->form().captionLE->text(), QStringLiteral("A beak"));
    // The caption was the last change, so one undo takes back just that. It was not set before, so
    // the field must be empty again.
    shown.document->undoStack()->undo();
    QVERIFY(image->form().captionLE->text().isEmpty());
}

void tst_BodyViews::kindChangeRebuildsTheBody()
{
    Shown shown = showIdeaOfKind(Kinds::Image);
    QVERIFY(shown.body);
    // A QPointer turns null when its widget is destroyed, which lets the test see the old view go.
    QPointer<QWidget> image = shown.body->imageView();
    QVERIFY(image);
    shown.idea->setIdeaType(Kinds::LOI);
    // The body must drop the old view as soon as the type changes, even if the widget itself is
    // deleted later.
    QVERIFY(!shown.body->imageView());
    QVERIFY(qobject_cast<DocUI::IdeaLOIView*>(shown.body->loiView()));
    QVERIFY(!shown.body->isImageView());
    // Deletion may wait for the event loop, so this check retries instead of looking once.
    QTRY_VERIFY(image.isNull());
    // The same kind again builds nothing.
    QPointer<QWidget> list = shown.body->loiView();
    shown.body->handleIdeaNodeTypeConverted();
    QCOMPARE(shown.body->loiView(), list.data());
    shown.idea->setIdeaType(Kinds::Text);
    // Back to text, the embedded view is gone and the text body has returned, all within the same
    // body editor.
    QVERIFY(!shown.body->embeddedView());
    QVERIFY(shown.body->textBody());
}

void tst_BodyViews::listBodiesPassDoubleClicksOn()
{
    Shown shown = showIdeaOfKind(Kinds::LOI);
    QVERIFY(shown.body);
    auto* list = qobject_cast<DocUI::IdeaLOIView*>(shown.body->loiView());
    QVERIFY(list);
    // anchorClicked is overloaded in the body editor, so qOverload picks the variant that carries
    // an id.
    QSignalSpy clicked(shown.body, qOverload<const QUuid&>(&TView::IdeaBodyEditor::anchorClicked));
    QSignalSpy opened(shown.body, &TView::IdeaBodyEditor::anchorDoubleClicked);
    // The id belongs to no idea in the document; the test is about signals being passed on, not
    // about what they lead to.
    const QUuid some = QUuid::createUuid();
    emit list->anchorClicked(some);
    emit list->anchorDoubleClicked(some);
    // Exactly one signal each: a double connection would give 2, and a click passed on as a double
    // click would upset the other count.
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(opened.size(), 1);
    // The first constFirst() takes the first emission, the second its first argument, which must
    // be the id sent.
    QCOMPARE(opened.constFirst().constFirst().toUuid(), some);
}

ORBEL_TEST_MAIN(tst_BodyViews)
#include "tst_bodyviews.moc"
