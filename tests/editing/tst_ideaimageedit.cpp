// The image idea editor: animations with their frames and pace, the zoom
// list, pictures saved in every offered format and read back, animations
// saved as they are or as a picture, failures reported with the file's
// name, the clipboard, the caption and image set as undo steps, and an idea
// without a picture.
#include "core/global/ideanodetypes.h"
#include "editing/docui/docuifactory.h"
#include "editing/docui/ideaimageedit.h"
#include "editing/docui/ideaimageeditsubwindowwidget.h"
#include "format/nodewriterregistration.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/editing/helper_editwindow.h"
#include "tests/support/testenvironment.h"
#include "tests/support/xserver.h"
#include "widgets/dialogs/filedialog.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Orbel;
using DocUI::IdeaImageEdit;
using Document::IdeaNode;
using Test::EditWindowFixture;
using UIUtil::FileDialog;

namespace {

// A file that cannot be read gives an empty array, not an error. A missing fixture then shows up
// as a failed check further on, for example that the editor has a movie.
QByteArray fixtureBytes(const QString& name)
{
    QFile file(Test::testDataFolder() + QStringLiteral("/ideaimage/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The offset of the first image descriptor of a GIF, past its screen, its
// colour table and the extensions before it; -1 when there is none.
qsizetype firstImageDescriptor(const QByteArray& gif)
{
    // Byte 10 holds the screen's flags, so the data must be at least 11 bytes long. The tests pass
    // the fixture's bytes here.
    const auto flags = quint8(gif.at(10));
    // The header takes 6 bytes and the screen 7, together 13. The top flag bit says a colour table
    // follows, with 3 bytes for each of 2 << n colours, n being the lowest three bits. With n = 2
    // that is 3 * 8 = 24 bytes, and the search starts at 37.
    qsizetype at = 13 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0);
    // Each extension is its introducer 0x21, a label, and sub-blocks led by their length. The
    // first two bytes are skipped, then a length of 5 moves on by 6, until a length of 0 ends the
    // extension and is stepped over too.
    while (at < gif.size() && gif.at(at) == 0x21) {
        at += 2;
        while (at < gif.size() && gif.at(at) != 0)
            at += quint8(gif.at(at)) + 1;
        ++at;
    }
    // 0x2c opens an image descriptor. Running off the end or meeting another byte, such as the
    // trailer, gives -1.
    return at < gif.size() && gif.at(at) == 0x2c ? at : -1;
}

// A comment extension of about the length in sub-blocks of 255 bytes.
QByteArray gifComment(int length)
{
    // Introducer and comment label. The loop rounds up to whole sub-blocks: 70 * 1024 = 71680
    // asked for makes 282 blocks, 71910 bytes of text and 72195 bytes in all with the lengths and
    // the ends.
    QByteArray comment("\x21\xfe", 2);
    for (int written = 0; written < length; written += 255)
        comment += char(255) + QByteArray(255, 'c');
    // The zero length ends the comment. Without it a reader would take the bytes that follow for
    // further sub-blocks.
    return comment + char(0);
}

// One plain colour is enough, as the tests tell pictures apart by their size.
QImage testPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(20, 120, 200));
    return picture;
}

// Answers every file dialog with the path.
void answerFileDialogsWith(const QString& path)
{
    // The path is captured by value because the chooser outlives this call: it answers until
    // another is set or cleanup() clears it.
    FileDialog::setChooser([path](const FileDialog::ChooserRequest&, QString*) { return path; });
}

// The warning the editor shows, once it is there.
QString shownWarning(QWidget* editor)
{
    QMessageBox* box = nullptr;
    // QTRY_VERIFY leaves the function around it with a plain return when it fails, which does not
    // compile in a function returning a QString. The lambda takes that return, and the null check
    // after it ends the helper; an empty text then fails the caller's comparison.
    [&] { QTRY_VERIFY((box = editor->findChild<QMessageBox*>())); }();
    if (!box)
        return QString();
    const QString text = box->text();
    box->close();
    box->deleteLater();
    return text;
}

// The clipboard's PNG as another program (xclip) reads it; the event loop
// runs meanwhile, so that this program can serve it.
QByteArray pngReadOutside()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"), { QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                           QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o") });
    // qWaitFor() keeps events running for up to ten seconds. QProcess::waitForFinished() would
    // block them, and xclip would wait for a picture this program could not hand over. A failed
    // start and a timeout both give an empty array.
    if (!xclip.waitForStarted() || !QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        return QByteArray();
    return xclip.readAllStandardOutput();
}

} // namespace

// Every test gets its own fixture, image idea and empty folder. Most set the idea's picture or
// animation first and then build the editor through makeEditor(), so the editor finds it when it
// is built.
class TestIdeaImageEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void animationShowsItsFramesAndPace_data();
    void animationShowsItsFramesAndPace();
    void frameNumbersWrapAround();
    void damagedAnimationStopsWhereItsFramesStop();
    void largeAnimationSizeChecked_data();
    void largeAnimationSizeChecked();
    void playbackStartsAndPauses();
    void zoomListFollowsTheZoom();
    void embeddedEditorFitsTheWidth_data();
    void embeddedEditorFitsTheWidth();
    void ideaWithoutPictureKeepsItsZoom();
    void stillPictureSavesInEveryOfferedFormat_data();
    void stillPictureSavesInEveryOfferedFormat();
    void animationSavesByTheNamesSuffix_data();
    void animationSavesByTheNamesSuffix();
    void failedSaveNamesTheFile_data();
    void failedSaveNamesTheFile();
    void openingFiles_data();
    void openingFiles();
    void clipboardCopyAndPaste();
    void captionAndImageSetAreUndoSteps();
    void windowOpensFromTheFactory();
    void underAnXServer();
    void clipboardWithAnotherProgram();

private:
    // Replaces the editor of the test, if there was one. m_editor keeps ownership, so callers must
    // not delete the result; it is null when the window was not exposed in time.
    IdeaImageEdit* makeEditor(bool embedded = false);

    std::unique_ptr<EditWindowFixture> m_fixture;
    QPointer<DocWindowMan::DocWindow> m_window;
    Document::DocumentObj* m_document = nullptr;
    IdeaNode* m_image = nullptr;
    // Has no Qt parent, so it is deleted through this pointer. It is built over the window's
    // container and the idea, and has to go before the fixture.
    std::unique_ptr<IdeaImageEdit> m_editor;
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestIdeaImageEdit::init()
{
    m_fixture = std::make_unique<EditWindowFixture>();
    // Copying writes the idea for maps through the node writer.
    Persistence::registerNodeWriter();
    m_window = EditWindowFixture::openWindow();
    QVERIFY(m_window);
    m_document = EditWindowFixture::documentOf(m_window);
    m_image = Test::addIdea(m_document, QStringLiteral("Finch"), 0.0);
    QVERIFY(m_image);
    m_image->setIdeaType(Document::IdeaNodeTypes::Image);
    // A new folder for each test, removed with the files in it when cleanup() lets it go, so that
    // tests can reuse file names.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestIdeaImageEdit::cleanup()
{
    // The chooser is shared by the whole program. Left in place, it would answer the next test's
    // dialogs with a path in a folder that is gone.
    FileDialog::setChooser({});
    // The order matters: the editor works on the fixture's window and idea, so it goes while they
    // still stand.
    m_editor.reset();
    m_fixture.reset();
    m_folder.reset();
}

IdeaImageEdit* TestIdeaImageEdit::makeEditor(bool embedded)
{
    m_editor = std::make_unique<IdeaImageEdit>(m_window->container(), m_image, nullptr, embedded, true, false, 0);
    // A known size before showing, as the zoom tests compare the picture with the visible part of
    // the editor.
    m_editor->resize(500, 400);
    m_editor->show();
    // Several checks ask for visible widgets or the laid-out viewport, which mean something only
    // once the window is up. That is why the tests check the result before going on.
    if (!QTest::qWaitForWindowExposed(m_editor.get()))
        return nullptr;
    return m_editor.get();
}

void TestIdeaImageEdit::animationShowsItsFramesAndPace_data()
{
    // The numbers identify gave for the fixtures (tests/data/ideaimage).
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("pace");
    // The pace follows from the interval: 1000 ms / 100 ms = 10 frames per second.
    QTest::newRow("six frames, 100 ms") << QStringLiteral("sixframes.gif") << 6 << QSize(40, 30) << 100
                                        << QStringLiteral("6 frames, 10 fps");
    // Qt's reader plays frames without a delay at 100 ms, as browsers do.
    QTest::newRow("no delay") << QStringLiteral("nodelay.gif") << 3 << QSize(24, 16) << 100
                              << QStringLiteral("3 frames, 10 fps");
}

void TestIdeaImageEdit::animationShowsItsFramesAndPace()
{
    QFETCH(QString, file);
    QFETCH(int, frames);
    QFETCH(QSize, size);
    QFETCH(int, interval);
    QFETCH(QString, pace);
    m_image->setMovie(fixtureBytes(file));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    QVERIFY(editor->movie());
    QCOMPARE(editor->movie()->frameCount(), frames);
    // Frames are decoded again when needed, not kept, so a long animation does not fill the memory
    // with its pictures.
    QCOMPARE(editor->movie()->cacheMode(), QMovie::CacheNone);
    // Qt's movie gives the frame's delay less the time it took to decode
    // the frame, a millisecond or two on a busy machine.
    QVERIFY2(editor->frameInterval() <= interval && editor->frameInterval() >= interval - 5,
             qPrintable(QString::number(editor->frameInterval())));
    QCOMPARE(editor->currentPicture().size(), size);
    QVERIFY(editor->form().frameNoSB->isVisible());
    // The box reaches beyond the frame numbers on purpose, so that stepping past either end can
    // wrap. Six frames are numbered 0 to 5 and the maximum is 7; frameNumbersWrapAround() uses 6
    // and 7.
    QCOMPARE(editor->form().frameNoSB->maximum(), frames + 1);
    QCOMPARE(editor->form().imgSzTL->text(), QStringLiteral("Animation Information:"));
    // For the first row this reads "40x30 gif (6 frames, 10 fps)".
    QCOMPARE(editor->form().imageSizeTL->text(),
             QStringLiteral("%1x%2 gif (%3)").arg(size.width()).arg(size.height()).arg(pace));
    QVERIFY(!editor->isPlaying());
}

// A damaged animation (found by fuzzing): its frames stop before the count
// the reader gives. Wrapping round to the last frame ends where they stop;
// the looping movie started over for ever before.
void TestIdeaImageEdit::damagedAnimationStopsWhereItsFramesStop()
{
    m_image->setMovie(fixtureBytes(QStringLiteral("damaged.gif")));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor && editor->movie());
    const int count = editor->movie()->frameCount();
    QVERIFY(count > 1);
    QSpinBox* frame = editor->form().frameNoSB;
    // Asks for the last frame, count - 1, which the reader promises but the data does not hold.
    frame->setValue(-1);
    const int shown = editor->movie()->currentFrameNumber();
    QVERIFY2(shown >= 0 && shown < count, qPrintable(QString::number(shown)));
    // The box has to give the frame really shown, not the number that was asked for.
    QCOMPARE(frame->value(), shown);
    QVERIFY(!editor->currentPicture().isNull());
    // A number below the count can lie past the real frames as well. The call must come back, and
    // the movie must stay at a frame below the count.
    frame->setValue(count - 2);
    QVERIFY(editor->movie()->currentFrameNumber() < count);
}

void TestIdeaImageEdit::frameNumbersWrapAround()
{
    m_image->setMovie(fixtureBytes(QStringLiteral("sixframes.gif")));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    QSpinBox* frame = editor->form().frameNoSB;
    // One pixel serves as the mark of the first frame; in this fixture it has another colour in
    // the last one, so the picture, and not just the number, is seen to change.
    const QRgb first = editor->currentPicture().toImage().pixel(5, 5);
    frame->setValue(-1);
    QCOMPARE(frame->value(), 5);
    QCOMPARE(editor->movie()->currentFrameNumber(), 5);
    QVERIFY(editor->currentPicture().toImage().pixel(5, 5) != first);
    frame->setValue(6);
    QCOMPARE(frame->value(), 0);
    QCOMPARE(editor->currentPicture().toImage().pixel(5, 5), first);
    frame->setValue(3);
    QCOMPARE(editor->movie()->currentFrameNumber(), 3);
    // Every number past the end leads to the first frame. It is not taken modulo the count, which
    // would make 7 frame 1. Setting 3 first makes sure the movie has a frame to come back from.
    frame->setValue(7);
    QCOMPARE(editor->movie()->currentFrameNumber(), 0);
    // The timer's steps go round.
    frame->setValue(5);
    // Called directly in place of the timer, so the step from 5 to 0 does not depend on timing.
    editor->nextFrame();
    QCOMPARE(editor->movie()->currentFrameNumber(), 0);
    QCOMPARE(frame->value(), 0);
}

// The first frame's size is checked from the start of the data, or from
// all of it when the first frame lies further in; a size over the limits
// shows no animation either way.
void TestIdeaImageEdit::largeAnimationSizeChecked_data()
{
    QTest::addColumn<bool>("commentFirst");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shown");
    // 40 is the fixture's own width, so these two rows test the place of the comment alone. At
    // 20000 the data claims a frame wider than the editor accepts.
    QTest::newRow("a long comment after the frames") << false << 40 << true;
    QTest::newRow("a long comment before the first frame") << true << 40 << true;
    QTest::newRow("too wide, then a long comment") << false << 20000 << false;
    QTest::newRow("too wide after a long comment") << true << 20000 << false;
}

void TestIdeaImageEdit::largeAnimationSizeChecked()
{
    QFETCH(bool, commentFirst);
    QFETCH(int, width);
    QFETCH(bool, shown);
    QByteArray gif = fixtureBytes(QStringLiteral("sixframes.gif"));
    const qsizetype descriptor = firstImageDescriptor(gif);
    // Without a descriptor the helper gives -1, and the patching below would change unrelated
    // bytes.
    QVERIFY(descriptor > 0);
    // The screen and the first frame claim the width.
    for (const qsizetype at : { qsizetype(6), descriptor + 5 }) {
        // Widths are stored low byte first: 20000 is 0x4e20, so 0x20 and then 0x4e. The screen's
        // width is at byte 6, the frame's 5 bytes into its descriptor, after the separator and two
        // bytes each for left and top.
        gif[at] = char(width & 0xff);
        gif[at + 1] = char(width >> 8);
    }
    const QByteArray comment = gifComment(70 * 1024);
    // Put before the descriptor, the comment moves the first frame more than 70 KB into the data.
    // Otherwise it goes in front of the last byte, because the trailer has to stay at the end.
    if (commentFirst)
        gif.insert(descriptor, comment);
    else
        gif.insert(gif.size() - 1, comment);
    m_image->setMovie(gif);
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    // Too wide a frame must leave the editor without a movie, wherever that frame lies. For the
    // accepted rows the frame count shows that the inserted comment did no harm.
    QCOMPARE(editor->movie() != nullptr, shown);
    if (shown) {
        QCOMPARE(editor->movie()->frameCount(), 6);
        QCOMPARE(editor->currentPicture().size(), QSize(40, 30));
    }
}

void TestIdeaImageEdit::playbackStartsAndPauses()
{
    m_image->setMovie(fixtureBytes(QStringLiteral("sixframes.gif")));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    QTest::mouseClick(editor->form().startStopTB, Qt::LeftButton);
    QVERIFY(editor->isPlaying());
    // Two steps on from the first frame, so the animation is running by itself and did not just
    // react to the click.
    QTRY_VERIFY(editor->movie()->currentFrameNumber() >= 2);
    // A click on the picture pauses it.
    QTest::mouseClick(editor->form().imageTL, Qt::LeftButton);
    QVERIFY(!editor->isPlaying());
    QTest::mouseClick(editor->form().imageTL, Qt::LeftButton);
    QVERIFY(editor->isPlaying());
    // Playback stops when the editor is hidden, as nobody sees the frames then.
    editor->hide();
    QVERIFY(!editor->isPlaying());
    // A still picture ends the animation.
    m_image->setMovie(QByteArray());
    m_image->setImage(testPicture(30, 20));
    // The open editor follows the idea's change: the movie is dropped and the frame box, useless
    // for a still picture, is hidden.
    QVERIFY(!editor->movie());
    QVERIFY(editor->form().frameNoSB->isHidden());
}

void TestIdeaImageEdit::zoomListFollowsTheZoom()
{
    m_image->setImage(testPicture(200, 100));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    QVERIFY(editor->isAutofit());
    QComboBox* list = editor->form().zoomPercentCB;
    // Entry 0 is the fit; of the others this test uses 4, which is 100%, and 7, which is 200%.
    QCOMPARE(list->count(), 8);
    QCOMPARE(list->itemText(0), QStringLiteral("Autofit"));

    editor->onZoomFactorActivated(4);
    QCOMPARE(editor->zoomFactor(), 1.0);
    QCOMPARE(editor->form().imageTL->pixmap().size(), QSize(200, 100));
    editor->onZoomInClicked();
    // A step changes the zoom by a tenth of its present value, so 100% goes to 110%, while 200%
    // below goes down to 180% and not 190%. Rounding keeps floating-point remainders out of the
    // comparison.
    QCOMPARE(qRound(editor->zoomFactor() * 100), 110);
    // No entry reads 110%: the last one carries it.
    QCOMPARE(list->currentIndex(), 7);
    QCOMPARE(list->currentText(), QStringLiteral("110%"));
    // The last entry reads 110% at this moment, yet picking it must give its own 200%: the index
    // decides, not the text it carries for the time being, and the text is put back.
    editor->onZoomFactorActivated(7);
    QCOMPARE(editor->zoomFactor(), 2.0);
    QCOMPARE(list->currentText(), QStringLiteral("200%"));
    QCOMPARE(editor->form().imageTL->pixmap().size(), QSize(400, 200));
    editor->onZoomOutClicked();
    QCOMPARE(qRound(editor->zoomFactor() * 100), 180);
    // The Edit manager's percentages.
    editor->setImageZoom(QStringLiteral("75%"));
    QCOMPARE(list->currentText(), QStringLiteral("75%"));
    QCOMPARE(editor->imageZoomFactor(), 0.75);
    // Fitting: the picture within the visible part.
    editor->editZoomImageToFit();
    const QSize shown = editor->form().imageTL->pixmap().size();
    QVERIFY(shown.width() <= editor->form().imageSA->viewport()->width());
    QVERIFY(shown.height() <= editor->form().imageSA->viewport()->height());
    // Guards against a fit that meets both limits above by making the picture far too small.
    QVERIFY(shown.width() > 100);
}

void TestIdeaImageEdit::embeddedEditorFitsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("shrunk");
    // The editor is made 500 wide below, so one picture has room to spare and the other has to
    // shrink.
    QTest::newRow("narrow picture at 100%") << 120 << false;
    QTest::newRow("wide picture shrunk") << 1600 << true;
}

void TestIdeaImageEdit::embeddedEditorFitsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, shrunk);
    m_image->setImage(testPicture(width, 80));
    // The factory's editor is for embedding in a text: no title field and no zoom list. Nothing
    // else takes ownership here, so the pointer does.
    std::unique_ptr<QWidget> editorWidget(
        DocUI::DocUIFactory::createIdeaImageEdit(m_window->container(), m_image, nullptr, 0));
    auto* editor = qobject_cast<IdeaImageEdit*>(editorWidget.get());
    QVERIFY(editor);
    QVERIFY(editor->form().titleLE->isHidden());
    editor->resize(500, 300);
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QVERIFY(editor->form().zoomPercentCB->isHidden());
    // Read only after the window is exposed, when the layout has given the scroll area its width.
    const int viewport = editor->form().imageSA->viewport()->width();
    if (shrunk) {
        // The zoom is the visible width over the picture's: a viewport 400 wide would show the
        // 1600 wide picture at 0.25. A narrower picture is not enlarged to fill the room and stays
        // at 1.0.
        QCOMPARE(editor->zoomFactor(), double(viewport) / width);
        QVERIFY(editor->form().imageTL->pixmap().width() <= viewport);
    } else {
        QCOMPARE(editor->zoomFactor(), 1.0);
        QCOMPARE(editor->form().imageTL->pixmap().width(), width);
    }
    // As tall as the picture shown: the text view scrolls, not the picture.
    QCOMPARE(editor->form().imageSA->height(), editor->form().imageTL->pixmap().height());
}

void TestIdeaImageEdit::ideaWithoutPictureKeepsItsZoom()
{
    // Showing, resizing and fitting an idea without a picture must not
    // divide by its empty size (the sanitizers watch).
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    QVERIFY(editor->currentPicture().isNull());
    editor->resize(300, 200);
    editor->autoZoom();
    // The fit is asked for by each of its ways in turn: directly, by the list's text and by a
    // change of layout. The zoom must still be 1.0 after all of them.
    editor->setZoomFactor(QStringLiteral("Autofit"));
    editor->onLayoutChanged();
    QCOMPARE(editor->zoomFactor(), 1.0);
    // The embedded editor fits by width alone, which is a calculation of its own, so it is tried
    // without a picture too.
    std::unique_ptr<QWidget> embedded(
        DocUI::DocUIFactory::createIdeaImageEdit(m_window->container(), m_image, nullptr, 0));
    embedded->show();
    embedded->resize(250, 150);
    QCOMPARE(static_cast<IdeaImageEdit*>(embedded.get())->zoomFactor(), 1.0);
}

void TestIdeaImageEdit::stillPictureSavesInEveryOfferedFormat_data()
{
    QTest::addColumn<QString>("suffix");
    for (const char* suffix : { "png", "jpg", "bmp", "tiff", "tga" })
        QTest::newRow(suffix) << QString::fromLatin1(suffix);
}

void TestIdeaImageEdit::stillPictureSavesInEveryOfferedFormat()
{
    QFETCH(QString, suffix);
    // Which formats can be written depends on the image plugins installed with Qt, so a missing
    // one skips its row and does not fail it.
    if (!QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
        QSKIP("no writer for the format here");
    m_image->setImage(testPicture(64, 48));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    const QString path = m_folder->filePath(QStringLiteral("finch.") + suffix);
    answerFileDialogsWith(path);
    editor->editSaveImage();
    QImageReader reader(path);
    // Qt's reader names the format jpeg where the file's suffix is jpg; the other suffixes are the
    // reader's names as well. Only the size is compared after that, as JPEG does not keep the
    // exact colours.
    QCOMPARE(reader.format(), suffix == QLatin1String("jpg") ? QByteArray("jpeg") : suffix.toLatin1());
    QCOMPARE(reader.read().size(), QSize(64, 48));
}

void TestIdeaImageEdit::animationSavesByTheNamesSuffix_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("gif: the animation itself") << QStringLiteral("finch.gif") << QByteArray("gif");
    QTest::newRow("png: the frame shown") << QStringLiteral("finch.png") << QByteArray("png");
    // An unknown suffix names no picture format, so the animation's own data is written under the
    // name as given.
    QTest::newRow("unknown suffix: the animation") << QStringLiteral("finch.anim") << QByteArray("gif");
}

void TestIdeaImageEdit::animationSavesByTheNamesSuffix()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    const QByteArray animation = fixtureBytes(QStringLiteral("sixframes.gif"));
    m_image->setMovie(animation);
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    const QString path = m_folder->filePath(name);
    answerFileDialogsWith(path);
    editor->onSaveAsClicked();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    if (format == "gif") {
        // Equal byte for byte: the animation is written as the idea holds it, with no decoding or
        // encoding that could lose frames or delays.
        QCOMPARE(bytes, animation);
    } else {
        QImage frame;
        QVERIFY(frame.loadFromData(bytes, format.constData()));
        QCOMPARE(frame.size(), QSize(40, 30));
    }
    // A failed save shows its warning as a child of the editor, so there must be none here.
    QVERIFY(!editor->findChild<QMessageBox*>());
}

void TestIdeaImageEdit::failedSaveNamesTheFile_data()
{
    QTest::addColumn<bool>("animation");
    QTest::addColumn<QString>("message");
    QTest::newRow("animation") << true << QStringLiteral("Failed to save movie  in '%1'");
    QTest::newRow("picture") << false << QStringLiteral("Failed to save image in '%1'");
}

void TestIdeaImageEdit::failedSaveNamesTheFile()
{
    QFETCH(bool, animation);
    QFETCH(QString, message);
    if (animation)
        m_image->setMovie(fixtureBytes(QStringLiteral("sixframes.gif")));
    else
        m_image->setImage(testPicture(20, 20));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    // A folder stands where the file should go.
    const QString path = m_folder->filePath(animation ? QStringLiteral("taken.gif") : QStringLiteral("taken.png"));
    // A folder under that name makes opening the file for writing fail whatever rights the user
    // has; a write-protected file would not stop the superuser.
    QVERIFY(QDir().mkpath(path));
    answerFileDialogsWith(path);
    editor->onSaveAsClicked();
    QCOMPARE(shownWarning(editor), message.arg(path));
}

void TestIdeaImageEdit::openingFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("animation");
    QTest::addColumn<bool>("refused");
    QTest::newRow("animation") << QStringLiteral("animation") << true << false;
    QTest::newRow("still picture") << QStringLiteral("still") << false << false;
    QTest::newRow("not a picture") << QStringLiteral("text") << false << true;
    QTest::newRow("over the size limit") << QStringLiteral("huge") << false << true;
}

void TestIdeaImageEdit::openingFiles()
{
    QFETCH(QString, kind);
    QFETCH(bool, animation);
    QFETCH(bool, refused);
    m_image->setImage(testPicture(10, 10));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    // Every kind gets the suffix .gif, so the content has to decide. The still picture is PNG data
    // under a GIF's name and must open all the same.
    const QString path = m_folder->filePath(kind + QStringLiteral(".gif"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == QLatin1String("animation")) {
        file.write(fixtureBytes(QStringLiteral("sixframes.gif")));
    } else if (kind == QLatin1String("still")) {
        testPicture(33, 22).save(&file, "PNG");
    } else if (kind == QLatin1String("text")) {
        file.write("no picture at all");
    } else {
        // A PNG header followed by nothing but more bytes than allowed.
        testPicture(5, 5).save(&file, "PNG");
        // Growing the file by resize() keeps the valid header in front, so it is the length, 16
        // bytes over the limit, that gets the file refused.
        QVERIFY(file.resize(IdeaImageEdit::maxPictureBytes + 16));
    }
    // Closed before the editor opens it, so that everything written has reached the file.
    file.close();
    answerFileDialogsWith(path);
    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int steps = stack->index();
    editor->editOpenImage();
    if (refused) {
        QCOMPARE(shownWarning(editor), QStringLiteral("Failed to load image from '%1'").arg(path));
        // A refused file leaves no trace: no undo step, and the idea keeps its 10x10 picture.
        QCOMPARE(stack->index(), steps);
        QCOMPARE(m_image->image().size(), QSize(10, 10));
        return;
    }
    QCOMPARE(stack->index(), steps + 1);
    QCOMPARE(editor->movie() != nullptr, animation);
    // An animation also gives the idea a still image, with the size of its frames.
    QCOMPARE(m_image->image().size(), animation ? QSize(40, 30) : QSize(33, 22));
}

void TestIdeaImageEdit::clipboardCopyAndPaste()
{
    m_image->setImage(testPicture(50, 40));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    QVERIFY(editor->isImageView());
    QVERIFY(!editor->canFormatText());
    QClipboard* clipboard = QGuiApplication::clipboard();
    editor->editCopy();
    // The clipboard owns this object and may delete it when its content changes, so everything is
    // read from it before the next picture is put there.
    const QMimeData* copied = clipboard->mimeData();
    QVERIFY(copied->hasFormat(QStringLiteral("ImageMimeData")));
    QCOMPARE(qvariant_cast<QImage>(copied->imageData()).size(), QSize(50, 40));
    // More than the picture's own formats: the idea goes along in the forms that maps can paste.
    QVERIFY(copied->formats().size() > 2);

    clipboard->setImage(testPicture(70, 30));
    QVERIFY(editor->canPaste());
    editor->onPasteClicked();
    QCOMPARE(m_image->image().size(), QSize(70, 30));
    QCOMPARE(editor->currentPicture().size(), QSize(70, 30));
    // A picture over the size limit is refused.
    auto data = std::make_unique<QMimeData>();
    // Two rows at one bit a pixel take about 4 KB, so it is the width of 17000 and not the memory
    // needed that is over the limit. The data is handed to editPaste() directly, without the
    // clipboard.
    data->setImageData(QImage(17000, 2, QImage::Format_Mono));
    editor->editPaste(data.get());
    QCOMPARE(m_image->image().size(), QSize(70, 30));
}

void TestIdeaImageEdit::captionAndImageSetAreUndoSteps()
{
    m_image->setImage(testPicture(20, 20));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    Document::DocumentUndoStack* stack = m_document->undoStack();
    const int steps = stack->index();
    editor->form().captionLE->setText(QStringLiteral("A finch of the Galapagos"));
    // setText() does not emit editingFinished(), which QLineEdit sends on Return or when it loses
    // the focus, so the test sends it. The caption becomes one undo step then.
    emit editor->form().captionLE->editingFinished();
    QCOMPARE(m_image->caption(), QStringLiteral("A finch of the Galapagos"));
    QCOMPARE(stack->index(), steps + 1);
    QComboBox* sets = editor->form().imageSetCB;
    QVERIFY(sets->count() >= 1);
    // With a single image set there is nothing to change to, and the test goes on with the caption
    // alone. Either way the stack stands at steps + 1 afterwards, so the last undo takes back the
    // caption.
    if (sets->count() > 1) {
        // Must differ from the current entry: choosing the same index again emits no change and
        // would make no step.
        const int other = sets->currentIndex() == 0 ? 1 : 0;
        sets->setCurrentIndex(other);
        QCOMPARE(m_image->imageSet(), sets->itemData(other).toInt());
        QCOMPARE(stack->index(), steps + 2);
        stack->undo();
        QCOMPARE(sets->currentData().toInt(), m_image->imageSet());
    }
    stack->undo();
    QVERIFY(m_image->caption().isEmpty());
    // The editor's field follows the undo, not just the idea.
    QVERIFY(editor->form().captionLE->text().isEmpty());
}

void TestIdeaImageEdit::windowOpensFromTheFactory()
{
    m_image->setImage(testPicture(20, 20));
    // Guarded because the window deletes itself after closing; the wait at the end of the test is
    // for this pointer to turn null.
    QPointer<DocUI::DocUISubWindowWidget> window = DocUI::DocUIFactory::createSubWindow(
        m_window->container(), m_window, m_image, m_document, 0, m_image->title());
    auto* imageWindow = qobject_cast<DocUI::IdeaImageEditSubWindowWidget*>(window);
    QVERIFY(imageWindow);
    window->show();
    // The title can be edited in a window of its own, while the embedded editor hides this field.
    QVERIFY(imageWindow->editor()->form().titleLE->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Finch"));
    imageWindow->editor()->form().titleLE->setText(QStringLiteral("Galapagos finch"));
    emit imageWindow->editor()->form().titleLE->editingFinished();
    QCOMPARE(m_image->title(), QStringLiteral("Galapagos finch"));
    // One edit reaches both places: the idea takes the title, and the window's caption follows the
    // idea.
    QCOMPARE(window->windowTitle(), QStringLiteral("Galapagos finch"));
    window->close();
    QTRY_VERIFY(window.isNull());
}

void TestIdeaImageEdit::underAnXServer()
{
    // The slot is named as text, which the compiler does not check, so renaming
    // clipboardWithAnotherProgram() means changing this line too.
    Test::passesUnderXServer(QStringLiteral("tst_ideaimageedit"),
                             { "TestIdeaImageEdit::clipboardWithAnotherProgram()" }, { QStringLiteral("xclip") });
}

void TestIdeaImageEdit::clipboardWithAnotherProgram()
{
    // Exchanging data with xclip needs a real X clipboard. On another platform the test skips
    // itself, and underAnXServer() is what gets it run.
    if (!Test::onXcb())
        QSKIP("runs on the X server (see underAnXServer)");
    m_image->setImage(testPicture(50, 40));
    IdeaImageEdit* editor = makeEditor();
    QVERIFY(editor);
    // Copied here, another program reads the picture as PNG.
    QTest::mouseClick(editor->form().copyTB, Qt::LeftButton);
    const QByteArray png = pngReadOutside();
    QImage read;
    QVERIFY(read.loadFromData(png, "PNG"));
    QCOMPARE(read.size(), QSize(50, 40));
    // A PNG that another program put there pastes into the idea.
    QByteArray outside;
    QBuffer buffer(&outside);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(testPicture(31, 17).save(&buffer, "PNG"));
    QVERIFY(Test::clipboardFromOutside(outside, QStringLiteral("image/png")));
    // Until the other program owns the clipboard it still holds the copy.
    QTRY_COMPARE(QGuiApplication::clipboard()->image().size(), QSize(31, 17));
    QVERIFY(editor->canPaste());
    QTest::mouseClick(editor->form().pasteTB, Qt::LeftButton);
    // The size differs from the 50x40 copied before, so the picture can only have come from the
    // other program.
    QCOMPARE(m_image->image().size(), QSize(31, 17));
}

// As the class is declared in a source file, its moc output is included right after this line.
ORBEL_TEST_MAIN(TestIdeaImageEdit)
#include "tst_ideaimageedit.moc"
