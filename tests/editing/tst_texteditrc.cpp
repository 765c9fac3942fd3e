// The rich-content edit: notes, pictures in the resource container, links
// under the keys, the shared cursor, the word count, and what clicks, the
// pointer and the read-only state do.
#include "core/uiutil/resourcecontainer.h"
#include "editing/textedit/texteditrc.h"
#include "media/textdocument/sharedtextdocument.h"
#include "widgets/links/documentlinks.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

using Orbel::TextEditUI::TextEditRC;
using Orbel::UIUtil::ResourceContainer;

namespace {

// Records the links the desktop would have opened.
class LinkRecorder : public QObject
{
    Q_OBJECT

public:
    // In order of arrival; clicks() compares the number of entries with its "opened" column.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this by the name given to setUrlHandler(), so it has to stay a slot
    // called "open" that takes one QUrl.
    void open(const QUrl& url) { opened.append(url); }
};

// Gives the edit a layout and a known size, which pointOf() and the picture widths depend on. A
// failing QVERIFY leaves only this helper, and the calling test goes on.
void showEdit(QWidget& edit)
{
    edit.resize(300, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
}

// The names of the pictures of the text, in order.
QStringList imageNames(const QTextDocument* document)
{
    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            // For a fragment that is not a picture, toImageFormat() gives an invalid format, which
            // the next check skips.
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (format.isValid())
                names.append(format.name());
        }
    }
    return names;
}

// Returns the width set in the format of the first picture with this name, not the width of the
// image data. -1 means that the text has no such picture.
double imageWidth(const QTextDocument* document, const QString& name)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
            if (format.isValid() && format.name() == name)
                return format.width();
        }
    }
    return -1;
}

// A new QImage has uninitialised pixels, so it is filled to give the same content on each run.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// The result is in viewport coordinates, so mouse events that use it must be sent to
// edit.viewport(). A separate cursor is used so that the edit's own cursor and selection stay as
// they are.
QPoint pointOf(const TextEditRC& edit, int position)
{
    QTextCursor cursor(edit.document());
    cursor.setPosition(position);
    return edit.cursorRect(cursor).center();
}

} // namespace

// Each test builds its own edits, and those that deal with pictures pass a ResourceContainer as
// the third argument. Input is sent as real key, mouse and context menu events, and the result is
// read from the document, the signals or the container. There is no init() or cleanup(), so a test
// that changes application-wide state, as clicks() does, has to put it back itself.
class TestTextEditRC : public QObject
{
    Q_OBJECT

private slots:
    void noteNames_data();
    void noteNames();
    void noteRoundTrip();
    void pictures();
    void readOnlyTakesNothing();
    void linkKeys();
    void linkInsertedAsText();
    void sharedCursor();
    void wordCount();
    void clicks_data();
    void clicks();
    void missingFileToolTip();
    void contextMenu_data();
    void contextMenu();
    void sourcesStayInContainer();
};

void TestTextEditRC::noteNames_data()
{
    // A note's text is carried in a picture name: "Note." before it, ".png" after it and the text
    // HTML-escaped in between. An empty "text" marks a name that is not a note, and the prefix is
    // case-sensitive.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("escaped") << "Note.a&lt;b.png" << "a<b";
    QTest::newRow("ampersand and quote") << "Note.&amp;&quot;.png" << "&\"";
    QTest::newRow("lower-case prefix") << "note.a.png" << QString();
    QTest::newRow("other suffix") << "Note.a.jpg" << QString();
    QTest::newRow("picture") << "image (1)" << QString();
}

void TestTextEditRC::noteNames()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(TextEditRC::noteTextFromImageName(name), text);
    // The way back is checked for real notes only, because several names give an empty text and it
    // could not lead back to one of them.
    if (!text.isEmpty())
        QCOMPARE(TextEditRC::noteImageName(text), name);
}

void TestTextEditRC::noteRoundTrip()
{
    ResourceContainer resources;
    TextEditRC edit(nullptr, nullptr, &resources);
    edit.insertPlainText(QStringLiteral("before "));
    edit.insertNote(QStringLiteral("a<b"));
    const QString html = edit.toHtml();
    // The text must not appear unescaped, or "<b" could be read as the start of a tag when the
    // HTML is loaded again.
    QVERIFY(!html.contains(QLatin1String("a<b")));

    // The second edit never had insertNote() called. It gets the text back from the picture name
    // that came with the HTML.
    TextEditRC other(nullptr, nullptr, &resources);
    other.setHtml(html);
    const QStringList names = imageNames(other.document());
    QCOMPARE(names.size(), 1);
    QCOMPARE(TextEditRC::noteTextFromImageName(names.first()), QStringLiteral("a<b"));
}

void TestTextEditRC::pictures()
{
    ResourceContainer resources;
    TextEditRC edit(nullptr, nullptr, &resources);
    // The edit has to have its size before the pictures are inserted, because a wide picture is
    // limited to the width of the edit.
    showEdit(edit);
    // Both pictures come without a name, so the first is called "image" and the second gets a
    // number to keep the names apart.
    edit.insertImage(picture(1000, 100), QString());
    edit.insertImage(picture(50, 20), QString());
    QCOMPARE(imageNames(edit.document()), (QStringList{QStringLiteral("image"), QStringLiteral("image (1)")}));
    QVERIFY(resources.hasImage(QStringLiteral("image")));
    QVERIFY(resources.hasImage(QStringLiteral("image (1)")));
    // The picture 1000 pixels wide is cut down to the width of the edit, while the one of 50
    // already fits and keeps its width.
    QCOMPARE(imageWidth(edit.document(), QStringLiteral("image")), double(edit.width()));
    QCOMPARE(imageWidth(edit.document(), QStringLiteral("image (1)")), 50.0);

    // One picture pasted from a browser as a data URI lands in the container.
    QByteArray png;
    // The buffer writes straight into png, and it must be open for writing before save() is
    // called.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture(8, 6).save(&buffer, "PNG");
    QMimeData data;
    // The title attribute supplies the name under which the picture is looked up in the container
    // below.
    data.setHtml(QStringLiteral("<meta charset='utf-8'><img src=\"data:image/png;base64,%1\" title=\"Chart\">")
                     .arg(QString::fromLatin1(png.toBase64())));
    QVERIFY(edit.canInsertMimeData(&data));
    edit.insertMimeData(&data);
    QVERIFY(resources.hasImage(QStringLiteral("Chart")));
    QCOMPARE(resources.image(QStringLiteral("Chart")).size(), QSize(8, 6));
    // The text must refer to the picture by name and no longer carry the encoded data.
    QVERIFY(!edit.toHtml().contains(QLatin1String("data:image")));
}

void TestTextEditRC::readOnlyTakesNothing()
{
    ResourceContainer resources;
    TextEditRC edit(nullptr, nullptr, &resources);
    edit.setPlainText(QStringLiteral("locked"));
    edit.setReadOnly(true);
    const QString before = edit.toHtml();
    QMimeData data;
    data.setText(QStringLiteral("pasted"));
    data.setImageData(picture(4, 4));
    // The data offers both text and a picture, so the refusal comes from the read-only state and
    // not from a lack of usable formats.
    QVERIFY(!edit.canInsertMimeData(&data));
    // Calling this directly goes past canInsertMimeData(), so the insert methods have to check the
    // read-only state themselves.
    edit.insertMimeData(&data);
    edit.insertImage(picture(4, 4), QStringLiteral("shot"));
    edit.insertNote(QStringLiteral("note"));
    edit.insertUrl(QUrl(QStringLiteral("https://example.org/")));
    QCOMPARE(edit.toHtml(), before);
    // An unchanged text is not enough: the picture must not be left in the container either.
    QVERIFY(!resources.hasImage(QStringLiteral("shot")));

    // Data without any format is refused, also by a writable edit.
    edit.setReadOnly(false);
    const QMimeData empty;
    QVERIFY(!edit.canInsertMimeData(&empty));
    edit.insertMimeData(&empty);
    QCOMPARE(edit.toHtml(), before);
}

void TestTextEditRC::linkKeys()
{
    TextEditRC edit;
    showEdit(edit);
    // The text is "go there now", with the link from position 3 to position 8.
    edit.setHtml(QStringLiteral("<p>go <a href=\"https://example.org\">there</a> now</p>"));
    // Delete just before the link selects it; a second Delete removes it.
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("there"));
    QTest::keyClick(&edit, Qt::Key_Delete);
    // Two spaces remain, because only the link is removed and not the spaces on either side of it.
    QCOMPARE(edit.toPlainText(), QStringLiteral("go  now"));

    // Typing after a link that text follows does not extend it.
    edit.setHtml(QStringLiteral("<p>go <a href=\"https://example.org\">there</a> now</p>"));
    // Position 8 is the end of the link, where a typed character would normally take over the
    // link's format.
    edit.setCursorPosition(8);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("go therex now"));
    // One pixel to the right of position 8 lies on the typed "x", which must not belong to the
    // link.
    QCOMPARE(edit.anchorAt(pointOf(edit, 8) + QPoint(1, 0)), QString());
    QTextCursor cursor(edit.document());
    // A cursor's charFormat() describes the character before it, so position 9 is needed to read
    // the format of the "x".
    cursor.setPosition(9);
    QVERIFY(!cursor.charFormat().isAnchor());

    // The whole link around a cursor, without the paragraph end.
    edit.setHtml(QStringLiteral("<p>go <a href=\"https://example.org\">there</a></p><p>next</p>"));
    cursor = QTextCursor(edit.document());
    // Position 5 is inside the link, which ends right at the paragraph break. Selecting one
    // position more would add a paragraph separator to the text.
    cursor.setPosition(5);
    QCOMPARE(edit.anchorSelection(cursor).selectedText(), QStringLiteral("there"));
}

void TestTextEditRC::linkInsertedAsText()
{
    TextEditRC edit;
    // The "&" and "<" would be changed or lost if the address were put into HTML without escaping.
    const QUrl url(QStringLiteral("https://example.org/?a=1&b=<2>"));
    edit.insertUrl(url);
    // toRawText() keeps the no-break space that follows the link, where toPlainText() would turn
    // it into an ordinary space.
    QCOMPARE(edit.document()->toRawText(), url.toString() + QChar(0x00a0));
    QTextCursor cursor(edit.document());
    cursor.setPosition(3);
    QCOMPARE(cursor.charFormat().anchorHref(), url.toString());
    // At the end the cursor reads the format of the no-break space. As that is not a link, text
    // typed there stays outside the link.
    cursor.movePosition(QTextCursor::End);
    QVERIFY(!cursor.charFormat().isAnchor());
}

void TestTextEditRC::sharedCursor()
{
    // Declared before the window, so it outlives the two edits that use it.
    Orbel::UIUtil::SharedTextDocument document;
    document.setPlainText(QStringLiteral("one shared text"));
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* first = new TextEditRC;
    auto* second = new TextEditRC;
    // The layout belongs to the window, so adding the edits makes them its children and they are
    // deleted with it.
    layout->addWidget(first);
    layout->addWidget(second);
    first->setSharedDocument(&document);
    second->setSharedDocument(&document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    first->setFocus();
    // Focus arrives through the event loop, so it is waited for instead of checked once.
    QTRY_VERIFY(first->hasFocus());
    QTextCursor cursor = first->textCursor();
    // Positions 4 to 10 cover the word "shared". Only the first edit is given this selection, and
    // the second has to take over both its anchor and its position.
    cursor.setPosition(4);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    first->setTextCursor(cursor);
    QCOMPARE(second->textCursor().anchor(), 4);
    QCOMPARE(second->textCursor().position(), 10);
}

void TestTextEditRC::wordCount()
{
    TextEditRC edit;
    showEdit(edit);
    edit.setPlainText(QStringLiteral("don't stop"));
    // Connected before counting is switched on, because that alone already reports the current
    // count.
    QSignalSpy spy(&edit, &TextEditRC::wordCountChanged);
    edit.setWordCountEnabled(true);
    QCOMPARE(spy.count(), 1);
    // "don't stop" counts as two words, so the apostrophe does not split a word.
    QCOMPARE(spy.last().at(0).toInt(), 2);
    // Without this the typed text would go to the start and run into "don't".
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral(" now"));
    QCOMPARE(spy.last().at(0).toInt(), 3);
    const int count = int(spy.count());
    // "now" turns into "nows", which leaves the count at three. A signal is sent only when the
    // number changes, so none may follow.
    QTest::keyClicks(&edit, QStringLiteral("s"));
    QCOMPARE(spy.count(), count);
}

void TestTextEditRC::clicks_data()
{
    // The two double-click columns add up both overloads of the signal, so one Ctrl+click counts
    // as 2. A link to an anchor such as "#x" uses its own pair of signals and opens nothing.
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("control");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("hyperlinkDoubleClicked");
    QTest::addColumn<int>("anchorDoubleClicked");
    QTest::addColumn<int>("opened");

    QTest::newRow("plain text") << QString() << false << 1 << 0 << 0 << 0;
    QTest::newRow("plain click on a link") << "orbeltest:item" << false << 1 << 0 << 0 << 0;
    QTest::newRow("ctrl+click on a link") << "orbeltest:item" << true << 0 << 2 << 0 << 1;
    QTest::newRow("ctrl+click on an anchor") << "#x" << true << 0 << 0 << 2 << 0;
}

void TestTextEditRC::clicks()
{
    QFETCH(QString, href);
    QFETCH(bool, control);
    // The interval applies to the whole application, so it is kept here and put back at the end.
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(100);
    LinkRecorder recorder;
    // Links with this scheme now end in the recorder instead of a program on the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("orbeltest"), &recorder, "open");
    // A link of a scheme other than the web's opens once the user agrees.
    QStringList asked;
    // The function holds a reference to the local list, so it has to be replaced before this test
    // returns.
    Orbel::UIUtil::setLinkQuestion([&asked](QWidget*, const QString& target) {
        asked.append(target);
        return true;
    });

    TextEditRC edit;
    showEdit(edit);
    if (href.isEmpty())
        edit.setHtml(QStringLiteral("<p>plain words only</p>"));
    else
        edit.setHtml(QStringLiteral("<p><a href=\"%1\">linked</a> words</p>").arg(href));
    QSignalSpy clickedSpy(&edit, &TextEditRC::clicked);
    QSignalSpy hyperlink(&edit, qOverload<const QString&>(&TextEditRC::hyperlinkDoubleClicked));
    QSignalSpy hyperlinkAt(&edit, qOverload<const QTextCursor&, const QString&>(&TextEditRC::hyperlinkDoubleClicked));
    QSignalSpy anchor(&edit, qOverload<const QString&>(&TextEditRC::anchorDoubleClicked));
    QSignalSpy anchorAt(&edit, qOverload<const QTextCursor&, const QString&>(&TextEditRC::anchorDoubleClicked));

    // Started before the click, so the measured time covers the whole delay.
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, control ? Qt::ControlModifier : Qt::NoModifier,
                      pointOf(edit, 3));
    // Nothing may be reported right after the click; the signals come only once the click delay
    // has passed.
    QCOMPARE(clickedSpy.count() + hyperlink.count() + anchor.count(), 0);
    QFETCH(int, clicked);
    QFETCH(int, hyperlinkDoubleClicked);
    QFETCH(int, anchorDoubleClicked);
    // Waits until the five spies together reach the row's total, for example 2 for a Ctrl+click on
    // a link. The checks after it tell the kinds of signal apart.
    QTRY_COMPARE(int(clickedSpy.count() + hyperlink.count() + hyperlinkAt.count() + anchor.count() + anchorAt.count()),
                 clicked + hyperlinkDoubleClicked + anchorDoubleClicked);
    // The 5 ms allow for a timer that fires a little early.
    QVERIFY(timer.elapsed() >= TextEditRC::clickDelay() - 5);
    QCOMPARE(int(clickedSpy.count()), clicked);
    QCOMPARE(int(hyperlink.count() + hyperlinkAt.count()), hyperlinkDoubleClicked);
    QCOMPARE(int(anchor.count() + anchorAt.count()), anchorDoubleClicked);
    QTEST(int(recorder.opened.size()), "opened");
    // One question is expected for each opened link, and none for a plain click or an anchor.
    QCOMPARE(int(asked.size()), int(recorder.opened.size()));
    Orbel::UIUtil::setLinkQuestion({});
    // A click on a link selects its whole text, with or without Ctrl.
    if (!href.isEmpty())
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("linked"));

    QDesktopServices::unsetUrlHandler(QStringLiteral("orbeltest"));
    QApplication::setDoubleClickInterval(interval);
}

void TestTextEditRC::missingFileToolTip()
{
    TextEditRC edit;
    showEdit(edit);
    const QString path = QStringLiteral("/nonexistent-orbel/missing.txt");
    edit.setHtml(QStringLiteral("<p><a href=\"file://%1\">missing</a> file</p>").arg(path));
    // The event is built by hand and sent to the viewport, so the test does not depend on where
    // the real pointer is.
    QMouseEvent move(QEvent::MouseMove, pointOf(edit, 3), edit.viewport()->mapToGlobal(pointOf(edit, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QCOMPARE(edit.toolTip(), QStringLiteral("File '%1' not found.").arg(path));

    edit.setHtml(QStringLiteral("<p><a href=\"https://example.org\">fine</a> link</p>"));
    // The same event is sent again over new text, so the tool tip has to be worked out afresh and
    // not kept from the missing file.
    QApplication::sendEvent(edit.viewport(), &move);
    QVERIFY(edit.toolTip().contains(QLatin1String("Ctrl+Click to follow link.")));
}

void TestTextEditRC::contextMenu_data()
{
    QTest::addColumn<int>("clickAt");
    QTest::addColumn<bool>("selectionKept");
    // The selection made in the test runs from 2 to 8, so 4 lies inside it and 12 outside.
    QTest::newRow("inside the selection") << 4 << true;
    QTest::newRow("outside the selection") << 12 << false;
}

void TestTextEditRC::contextMenu()
{
    QFETCH(int, clickAt);
    TextEditRC edit;
    showEdit(edit);
    edit.setPlainText(QStringLiteral("some words and more"));
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(2);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pointOf(edit, clickAt),
                            edit.viewport()->mapToGlobal(pointOf(edit, clickAt)));
    // This call has to return while the menu is still open; a menu that blocked here would stop
    // the test.
    QApplication::sendEvent(edit.viewport(), &event);
    QTEST(edit.textCursor().hasSelection(), "selectionKept");

    // The test gets no pointer to the menu, so it looks for a visible one among the top-level
    // widgets. The QPointer turns null when the menu is deleted.
    QPointer<QMenu> menu;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QMenu*>(widget); found && found->isVisible())
            menu = found;
    }
    QVERIFY(menu);
    QStringList texts;
    // The "&" marks the shortcut letter and is removed so that the texts can be compared.
    for (QAction* action : menu->actions())
        texts.append(action->text().remove(QLatin1Char('&')));
    const int plain = int(texts.indexOf(QStringLiteral("Paste as Plain Text")));
    QVERIFY(plain >= 0);
    // A separator has an empty text and would take a place in the list, so this also checks that
    // none stands between the two entries.
    QCOMPARE(texts.at(plain + 1).toLower(), QStringLiteral("delete"));
    // A closed menu is deleted.
    menu->close();
    // The deletion may happen only once the event loop runs, so it is waited for.
    QTRY_VERIFY(menu.isNull());
}

void TestTextEditRC::sourcesStayInContainer()
{
    // Stored or pasted HTML that names a file, a relative path or a web
    // address shows nothing; only the container's pictures are shown.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("secret.png"));
    // The file really exists and can be read, so an empty result below means a refusal and not a
    // missing file.
    QVERIFY(picture(3, 3).save(path));
    ResourceContainer resources;
    resources.addImage(QStringLiteral("kept"), picture(5, 5));
    TextEditRC edit(nullptr, nullptr, &resources);
    // A refused picture comes back as a null QImage, which equals a default-constructed one.
    QCOMPARE(edit.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(path)).value<QImage>(), QImage());
    QCOMPARE(edit.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("secret.png"))).value<QImage>(),
             QImage());
    QCOMPARE(edit.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kept"))).value<QImage>().size(),
             QSize(5, 5));
}

// Creates the QApplication that the widgets need. The moc file is included here because both
// Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestTextEditRC)
#include "tst_texteditrc.moc"
