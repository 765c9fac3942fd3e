// The image idea editor's files and clipboard: opening a picture or an
// animation, saving it in the format its name asks for, copying it for
// maps and other programs, and pasting a picture. Everything read from
// outside passes the same size checks before it reaches the idea.
#include "editing/docui/ideaimageedit.h"

#include "core/uiutil/animatedimage.h"
#include "core/uiutil/binarytext.h"
#include "core/util/wholefileio.h"
#include "editing/docui/ideaviewsupport.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "widgets/dialogs/filedialog.h"
#include "widgets/dialogs/messagebox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QMovie>
#include <QSaveFile>

namespace Orbel::DocUI {

using Document::IdeaNode;
using UIUtil::FileDialog;

namespace {

// The text after the last dot, in lower case: "Map.v2.PNG" gives "png", and a name without a dot
// gives an empty string.
QString suffixOf(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

// Expects the name in lower case, as suffixOf gives it, because the writer's list is compared
// exactly and holds lower-case names.
bool isWritableImageFormat(const QString& format)
{
    return !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format.toLatin1());
}

} // namespace

bool IdeaImageEdit::canInsertImage(const QMimeData* data) const
{
    return data && data->hasImage();
}

bool IdeaImageEdit::canPaste() const
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && canInsertImage(clipboard->mimeData());
}

// The common end of both paste paths. A null picture or one of an unacceptable size is dropped
// without a message, and the idea keeps the picture it had.
void IdeaImageEdit::setIdeaImageChecked(const QImage& image)
{
    IdeaNode* bound = idea();
    if (!bound || image.isNull() || !acceptablePictureSize(image.size()))
        return;
    bound->setImage(image);
}

// Reads the data handed in, not the clipboard. If the data claims an image but does not convert to
// one, the cast gives a null image, which setIdeaImageChecked drops.
void IdeaImageEdit::editPaste(const QMimeData* data)
{
    if (canInsertImage(data))
        setIdeaImageChecked(qvariant_cast<QImage>(data->imageData()));
}

void IdeaImageEdit::onPasteClicked()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    setIdeaImageChecked(clipboard->image());
}

void IdeaImageEdit::onCopyClicked()
{
    IdeaNode* bound = idea();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!bound || !clipboard)
        return;
    // Held by the unique_ptr until the clipboard takes ownership through release(), so the early
    // return below frees it.
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("ImageMimeData"), QByteArray());
    if (!Document::writeNodesToMimeData(data.get(), { bound }, 0))
        return;
    // The plain picture goes in beside the node data, so a program that only understands images
    // can paste it too.
    data->setImageData(bound->image());
    clipboard->setMimeData(data.release());
}

void IdeaImageEdit::editCopy()
{
    onCopyClicked();
}

void IdeaImageEdit::onBrowseClicked()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns.append(QStringLiteral("*.") + QString::fromLatin1(format));
    // The parts join to a name with its patterns in brackets, such as "Image Files (*.bmp *.png)";
    // two semicolons divide one filter from the next.
    const QString filter = tr("Image Files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')
                           + QStringLiteral(";;") + tr("All Files (*.*)");
    const QString fileName = FileDialog::getOpenFileName(false, this, tr("Select Image File"), QString(), filter);
    if (fileName.isEmpty())
        return;
    IdeaNode* bound = idea();
    // One byte over the limit tells a file that is too large.
    const QByteArray bytes = Util::readFileBytes(fileName, maxPictureBytes + 1);
    // With the limit at 67108864 bytes, a larger file arrives as 67108865 and fails this test and
    // the next one. The image then stays null and the user gets the same warning as for an
    // unreadable file.
    if (bytes.size() <= maxPictureBytes && UIUtil::isAnimatedImageData(bytes, QString())) {
        if (bound)
            bound->setMovie(bytes);
        return;
    }
    QImage image;
    if (bytes.size() <= maxPictureBytes)
        image = UIUtil::imageFromBytes(bytes, QString());
    if (image.isNull()) {
        UIUtil::MessageBox::warning(this, tr("Failed to load file"),
                                    tr("Failed to load image from '%1'").arg(fileName),
                                    { { QMessageBox::Ok } }, QMessageBox::Ok);
    } else if (bound) {
        bound->setImage(image);
    }
    emit imageChanged();
}

// The animation path needs the idea's movie and the editor's own movie and bytes together, since
// saveAnimation dereferences the bytes and asks the movie for its format. If one is absent, the
// still picture is saved.
void IdeaImageEdit::onSaveAsClicked()
{
    IdeaNode* bound = idea();
    if (!bound)
        return;
    if (!bound->movie().isEmpty() && m_movie && m_movieBytes)
        saveAnimation();
    else
        saveStill();
}

void IdeaImageEdit::saveAnimation()
{
    IdeaNode* bound = idea();
    const QString movieFormat = UIUtil::animationFormat(m_movie).toLower();
    QString appended;
    const QString fileName = FileDialog::getSaveMovieFileName(restrictedFileDialogs(), movieFormat, &appended, this,
                                                              tr("Save As..."), bound->title());
    if (fileName.isEmpty())
        return;
    // The name's own suffix decides: the animation's format keeps the
    // animation as it is, a picture format writes the frame shown.
    const QString format = suffixOf(fileName);
    // For a GIF animation, "a.png" gets the current frame, while "a.gif" gets the stored bytes. A
    // suffix no writer knows, or none, also gets the stored bytes.
    if (format != movieFormat && isWritableImageFormat(format)) {
        QSaveFile file(fileName);
        QImageWriter writer(&file, format.toLatin1());
        // The order counts: open, write, commit. QSaveFile replaces the target only on commit, so
        // a failure before that leaves an existing file as it was. The frame comes from m_picture,
        // which is unscaled, so the zoom does not affect the file.
        if (!file.open(QIODevice::WriteOnly) || !writer.write(m_picture.toImage()) || !file.commit())
            reportSaveFailure(fileName, false);
        return;
    }
    if (!Util::saveByteArrayInFile(fileName, *m_movieBytes))
        reportSaveFailure(fileName, true);
}

void IdeaImageEdit::saveStill()
{
    IdeaNode* bound = idea();
    const QString fileName =
        FileDialog::getSaveImageFileName(restrictedFileDialogs(), this, tr("Save As..."), bound->title());
    if (fileName.isEmpty())
        return;
    const QString suffix = suffixOf(fileName);
    // A suffix without a writer falls back to PNG data, but the name stays as chosen: "map.xyz"
    // then holds a PNG.
    const QByteArray format = isWritableImageFormat(suffix) ? suffix.toLatin1() : QByteArrayLiteral("png");
    QSaveFile file(fileName);
    QImageWriter writer(&file, format);
    // Writes the idea's own image, not the editor's m_picture, and reaches the target file only if
    // all three steps succeed.
    if (!file.open(QIODevice::WriteOnly) || !writer.write(bound->image()) || !file.commit())
        reportSaveFailure(fileName, false);
}

// The file name is put in after translation, so the text looked up stays constant. Both save paths
// report here and then end without a retry.
void IdeaImageEdit::reportSaveFailure(const QString& fileName, bool animation)
{
    const QString text = animation ? tr("Failed to save movie  in '%1'") : tr("Failed to save image in '%1'");
    UIUtil::MessageBox::warning(this, tr("Failed to save file"), text.arg(fileName));
}

void IdeaImageEdit::editSaveImage()
{
    onSaveAsClicked();
}

void IdeaImageEdit::editOpenImage()
{
    onBrowseClicked();
}

void IdeaImageEdit::editZoomImageIn()
{
    onZoomInClicked();
}

void IdeaImageEdit::editZoomImageOut()
{
    onZoomOutClicked();
}

// Takes the same text route as a percentage, with a word in its place; setZoomFactor has to know
// this exact spelling.
void IdeaImageEdit::editZoomImageToFit()
{
    setZoomFactor(QStringLiteral("Autofit"));
}

void IdeaImageEdit::setImageZoom(const QString& percent)
{
    setZoomFactor(percent);
}

} // namespace Orbel::DocUI
