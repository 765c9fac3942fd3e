// The read-only text view: the model's text rendered once per change that
// alters it, selection both ways, anchors, pictures from the document only,
// and page numbers from 1.
#include "model/document/documentobj.h"
#include "media/textdocument/sharedtextdocument.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "tests/support/testenvironment.h"
#include "tests/textview/helper_textwindow.h"
#include "textview/view/textviewer.h"
#include "textview/view/textviewimpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

using namespace Orbel;
using Test::TextWindowFixture;

namespace {

// The view holds the document and takes it with it.
struct ReadOnly
{
    Document::DocumentObj* document = nullptr;
    std::unique_ptr<TView::TextViewImpl> view;
    Document::IdeaNode* plan = nullptr;
    Document::IdeaNode* read = nullptr;
    Document::IdeaNode* write = nullptr;
};

// loadResource() answers with a QVariant that may hold a QImage or a QPixmap, so both are looked
// into. A null picture counts as none, and so does a variant of another type, such as an empty
// one.
bool isPicture(const QVariant& resource)
{
    if (resource.userType() == QMetaType::QImage)
        return !resource.value<QImage>().isNull();
    if (resource.userType() == QMetaType::QPixmap)
        return !resource.value<QPixmap>().isNull();
    return false;
}

// Builds one document with the idea Plan and its children Read and Write, in that order, and shows
// it in a view. The tests read the text right after this call without refresh(), so the ideas have
// to be there before the view is constructed and shown.
ReadOnly makeView()
{
    ReadOnly made;
    made.document = TextWindowFixture::newDocument();
    made.plan = Test::addIdea(made.document, QStringLiteral("Plan"));
    made.read = Test::addSubIdea(made.plan, QStringLiteral("Read"));
    made.write = Test::addSubIdea(made.plan, QStringLiteral("Write"));
    made.view = std::make_unique<TView::TextViewImpl>(nullptr, "tview", Qt::WindowFlags(), nullptr,
                                                      made.document);
    // A fixed size makes the scroll position in longTextFindsEachHeading() depend on the text and
    // not on a default window size.
    made.view->resize(800, 600);
    made.view->show();
    return made;
}

} // namespace

class tst_ReadOnlyView : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() and cleanup() around each data row too, so every row starts with a new
    // fixture. The ReadOnly of a test is a local and is gone before cleanup() takes the fixture
    // away.
    void init() { m_fixture = std::make_unique<TextWindowFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void anchors_data();
    void anchors();
    void rendersTheModelsText();
    void onlyTextChangesRender();
    void anchorClickSelects();
    void textSelectionSelectsHeadings();
    void longTextFindsEachHeading_data();
    void longTextFindsEachHeading();
    void picturesComeFromTheDocumentOnly();
    void firstPageIsOne();

private:
    std::unique_ptr<TextWindowFixture> m_fixture;
};

void tst_ReadOnlyView::anchors_data()
{
    // One random id in two spellings: braced is 38 characters long, bare is the same 36 without
    // the braces. Both have to parse to the same QUuid.
    const QUuid id = QUuid::createUuid();
    const QString braced = id.toString();
    const QString bare = id.toString(QUuid::WithoutBraces);
    QTest::addColumn<QString>("href");
    QTest::addColumn<QUuid>("expected");
    QTest::newRow("# and braces") << QLatin1Char('#') + braced << id;
    QTest::newRow("#h and braces") << QStringLiteral("#h") + braced << id;
    QTest::newRow("# without braces") << QLatin1Char('#') + bare << id;
    QTest::newRow("#h without braces") << QStringLiteral("#h") + bare << id;
    // A valid id follows the # here, yet the null id is expected: an href counts only when the #
    // is its first character.
    QTest::newRow("a web address") << QStringLiteral("https://example.org/#") + braced << QUuid();
    // The h after the # could pass for the prefix of the #h form, but what follows is no id. A
    // null QUuid is the answer for every href that names no idea.
    QTest::newRow("no id") << QStringLiteral("#chapter") << QUuid();
    QTest::newRow("too short") << QStringLiteral("#h") << QUuid();
}

void tst_ReadOnlyView::anchors()
{
    QFETCH(QString, href);
    QFETCH(QUuid, expected);
    QCOMPARE(TView::ideaIdFromAnchor(href), expected);
}

void tst_ReadOnlyView::rendersTheModelsText()
{
    ReadOnly made = makeView();
    const QString text = made.view->viewer()->toPlainText();
    QVERIFY2(text.contains(QLatin1String("Plan")) && text.contains(QLatin1String("Read")), qPrintable(text));
    // This also proves that Write is in the text: indexOf() gives -1 for a missing word, and the
    // position of Read, found above, can't be less than that.
    QVERIFY(text.indexOf(QLatin1String("Read")) < text.indexOf(QLatin1String("Write")));
}

void tst_ReadOnlyView::onlyTextChangesRender()
{
    ReadOnly made = makeView();
    // The count so far is the baseline, so the test doesn't depend on how many renders it took to
    // construct and show the view.
    const int renders = made.view->renderCount();
    // A change outside the text's flags renders nothing.
    emit made.document->documentChanged(0x80);
    QCOMPARE(made.view->renderCount(), renders);
    made.read->setTitle(QStringLiteral("Study"));
    // QTRY_VERIFY runs the event loop until the text has changed, since the render may come after
    // setTitle() returns. The count is compared only then.
    QTRY_VERIFY(made.view->viewer()->toPlainText().contains(QLatin1String("Study")));
    QCOMPARE(made.view->renderCount(), renders + 1);
    // Several edits in one turn render once.
    made.read->setTitle(QStringLiteral("Learn"));
    made.write->setTitle(QStringLiteral("Compose"));
    QTRY_VERIFY(made.view->viewer()->toPlainText().contains(QLatin1String("Compose")));
    QVERIFY(made.view->viewer()->toPlainText().contains(QLatin1String("Learn")));
    // One render for Study and one for Learn and Compose together. A render per edit would give
    // renders + 3 here.
    QCOMPARE(made.view->renderCount(), renders + 2);
    // A hidden view does nothing.
    made.view->hide();
    made.write->setTitle(QStringLiteral("Draft"));
    // Gives a render that was queued in spite of the hidden view its chance to run; without this
    // the comparison could pass just because nothing had run yet.
    QCoreApplication::processEvents();
    QCOMPARE(made.view->renderCount(), renders + 2);
}

void tst_ReadOnlyView::anchorClickSelects()
{
    ReadOnly made = makeView();
    // Plan starts out selected so that the click is seen to replace the selection and not to add
    // to it.
    made.plan->setSelected(true, false);
    made.view->handleAnchorClicked(QStringLiteral("#h") + made.write->id().toString());
    QVERIFY(made.write->isSelected());
    QVERIFY(!made.plan->isSelected());
    made.view->handleAnchorClicked(QLatin1Char('#') + made.read->id().toString());
    QVERIFY(made.read->isSelected());
    QVERIFY(!made.write->isSelected());
    // The id of a deleted idea, or anything else, selects nothing.
    made.view->handleAnchorClicked(QLatin1Char('#') + QUuid::createUuid().toString());
    // Read was still selected from the click before, so a count of 0 shows that an unknown id
    // clears the selection and doesn't just leave it alone.
    QCOMPARE(made.document->documentNode()->selectionCount(), 0);
}

void tst_ReadOnlyView::textSelectionSelectsHeadings()
{
    ReadOnly made = makeView();
    TView::TextViewer* viewer = made.view->viewer();
    const QString text = viewer->toPlainText();
    QTextCursor cursor(viewer->document());
    cursor.setPosition(text.indexOf(QLatin1String("Read")));
    // Goes back to the start of the line so that the whole heading is covered, whatever may stand
    // before the title in its block.
    cursor.movePosition(QTextCursor::StartOfBlock);
    const int start = cursor.position();
    // The 5 is the length of "Write". The anchor is set at the end of that word and the position
    // then moves back to start, so this is a selection made backwards, from the lower heading up
    // to the higher one.
    cursor.setPosition(text.indexOf(QLatin1String("Write")) + 5);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    viewer->setTextCursor(cursor);
    QVERIFY(made.read->isSelected());
    QVERIFY(made.write->isSelected());
    QVERIFY(!made.plan->isSelected());
    // The echo of that selection does not move the viewer.
    QCOMPARE(viewer->textCursor().selectionStart(), cursor.selectionStart());
}

void tst_ReadOnlyView::longTextFindsEachHeading_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 35;
    // Of the 80 headings, 19 still follow index 60. That leaves text below the target, which it
    // needs to be scrolled up to the top of the viewport.
    QTest::newRow("late") << 60;
}

void tst_ReadOnlyView::longTextFindsEachHeading()
{
    QFETCH(int, index);
    ReadOnly made = makeView();
    // A hidden view renders nothing while the text grows.
    made.view->hide();
    QList<Document::IdeaNode*> ideas;
    for (int i = 0; i < 80; ++i) {
        // Padding to three digits keeps a title from being the beginning of another: "Heading 3"
        // would also match in "Heading 35", while "Heading 003" does not. Both contains() and
        // find() below rely on this. The bodies avoid the word Heading for the same reason.
        Document::IdeaNode* idea = Test::addSubIdea(made.write, QStringLiteral("Heading %1").arg(i, 3, 10, QLatin1Char('0')));
        idea->textDocument()->setHtml(QStringLiteral("<p>The body of idea %1, a sentence long.</p>").arg(i));
        ideas.append(idea);
    }
    made.view->show();
    // Renders at once, so the document can be searched on the next lines without waiting for the
    // event loop.
    made.view->refresh();
    TView::TextViewer* viewer = made.view->viewer();
    Document::IdeaNode* target = ideas.at(index);
    const QString title = target->title();

    // Selecting on the map brings the heading to the viewport's top.
    made.document->documentNode()->clearSelection();
    target->setSelected(true, false);
    // The point is in viewport coordinates, 4 pixels below the upper edge, so the cursor lands in
    // the topmost visible block.
    const QTextCursor top = viewer->cursorForPosition(QPoint(20, 4));
    QVERIFY2(top.block().text().contains(title), qPrintable(top.block().text()));

    // Selecting the heading's text selects that idea alone.
    const QTextCursor found = viewer->document()->find(title);
    QVERIFY(!found.isNull());
    // headingIdeaAt() maps a block number of the rendered document back to the idea whose heading
    // stands there.
    QCOMPARE(made.view->headingIdeaAt(found.blockNumber()), target->id());
    // The target is still selected from the map. Without clearing it, the check below would pass
    // even if selecting the text did nothing.
    made.document->documentNode()->clearSelection();
    viewer->setTextCursor(found);
    QVERIFY(target->isSelected());
    QCOMPARE(made.document->documentNode()->selectionCount(), 1);
    // The headings carry no anchor names.
    QVERIFY(!viewer->document()->toHtml().contains(target->id().toString()));
}

void tst_ReadOnlyView::picturesComeFromTheDocumentOnly()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString outside = folder.filePath(QStringLiteral("outside.png"));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(outside));
    // An empty folder becomes the current one, so any file written to a relative path while
    // rendering shows up in the listing at the end.
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));

    ReadOnly made = makeView();
    made.document->addResourceImage(QStringLiteral("inside.png"), picture);
    // arg() replaces both %1 markers, so the body names three pictures: one from the document's
    // resources, the outside file as a file address, and the same file as a plain path.
    made.read->textDocument()->setHtml(QStringLiteral("<p>Pictures <img src=\"inside.png\"> <img src=\"file://%1\"> "
                                                      "<img src=\"%1\"></p>")
                                           .arg(outside));
    made.view->refresh();
    QTextDocument* shown = made.view->viewer()->document();
    QVERIFY(shown->toHtml().contains(QLatin1String("inside.png")));
    TView::TextViewer* viewer = made.view->viewer();
    // The HTML holds only the names of pictures, so the viewer is asked directly for what it would
    // load. The file exists and is a valid picture, which means a refusal comes from the viewer
    // and not from a failed read.
    QVERIFY(isPicture(viewer->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("inside.png")))));
    QVERIFY(!isPicture(viewer->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(outside))));
    QVERIFY(!isPicture(viewer->loadResource(QTextDocument::ImageResource, QUrl(outside))));
    // Rendering wrote nothing into the current folder.
    QCOMPARE(QDir(current.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(previous);
}

void tst_ReadOnlyView::firstPageIsOne()
{
    ReadOnly made = makeView();
    made.view->preparePages(QRect(0, 0, 600, 800));
    // The page numbers are read from the ideas after preparePages() has laid the text out for the
    // given page rectangle. Three short headings fit on one page, so the first and the last idea
    // both get 1.
    QCOMPARE(made.plan->pageNumber(), 1);
    QCOMPARE(made.write->pageNumber(), 1);
}

ORBEL_TEST_MAIN(tst_ReadOnlyView)
#include "tst_readonlyview.moc"
