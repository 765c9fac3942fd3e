// The image content of an idea: caption, picture, animation, print size,
// image-style set and frame. The caption is a table idea's too.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/uiutil/animatedimage.h"
#include "core/uiutil/binarytext.h"
#include "model/document/documentobj.h"
#include "model/modellog.h"
#include "model/ops/imagenodeimagecaptionop.h"
#include "model/ops/imagenodeimageframewidthop.h"
#include "model/ops/imagenodeimageop.h"
#include "model/ops/imagenodeimageprintsizeop.h"
#include "model/ops/imagenodeimagesetop.h"
#include "model/ops/imagenodemovieop.h"

#include <QColor>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QSizeF>

#include <algorithm>
#include <utility>

namespace Orbel::Document {

namespace {

// Each of these three wrappers fixes one format name, because the decoder handed to the resources
// is given the bytes and nothing else.
QImage decodePng(const QByteArray& bytes)
{
    return UIUtil::imageFromBytes(bytes, QStringLiteral("PNG"));
}

QImage decodeJpeg(const QByteArray& bytes)
{
    return UIUtil::imageFromBytes(bytes, QStringLiteral("JPEG"));
}

QImage decodeXpm(const QByteArray& bytes)
{
    return UIUtil::imageFromBytes(bytes, QStringLiteral("XPM"));
}

// The match is exact and case-sensitive: "PNG" finds a decoder, "png" does not. Null tells the
// callers that a picture of this format cannot wait undecoded.
UIUtil::ResourceContainer::ImageDecoder decoderFor(const QString& format)
{
    if (format == QLatin1String("PNG"))
        return decodePng;
    if (format == QLatin1String("JPEG"))
        return decodeJpeg;
    if (format == QLatin1String("XPM"))
        return decodeXpm;
    return nullptr;
}

void warnUndecodable(const QString& title)
{
    qCWarning(lcModel, "IdeaNode::image(): the picture of idea \"%s\" is damaged or too large; not read",
              qUtf8Printable(title.left(64)));
}

} // namespace

// An animation hides the still picture: its first frame is returned, and still bytes that wait
// undecoded go on waiting. Without one, the first call pays for the decoding, and the result is
// null if there has been no readable picture.
QImage IdeaNode::image() const
{
    if (!m_movie.isEmpty())
        return UIUtil::firstFrameOfAnimation(m_movie, QString());
    decodeEncodedImage();
    return m_image;
}

// Const because reading the picture triggers it; the waiting bytes and the decoded picture are one
// value in two forms.
void IdeaNode::decodeEncodedImage() const
{
    if (m_encodedImage.isEmpty())
        return;
    // The bytes are taken out before they are decoded, so a damaged picture is tried and warned
    // about once, and later calls return at the top.
    const QByteArray bytes = std::exchange(m_encodedImage, QByteArray());
    const bool registered = std::exchange(m_encodedImageRegistered, false);
    const QImage picture = UIUtil::imageFromBytes(bytes, m_encodedImageFormat);
    // On failure m_image keeps what it held before.
    if (picture.isNull()) {
        warnUndecodable(title());
        return;
    }
    m_image = picture;
    // The resource waits on the same bytes: it takes this picture rather
    // than decoding them a second time.
    if (DocumentObj* owner = document(); owner && registered)
        owner->addResourceImage(imageFileName(), m_image);
}

// Takes a picture still in its file format and puts off the decoding where it can. An active idea
// has to announce the change, and an unlisted format has no decoder to leave with the resources,
// so both decode here and go through setImage_p.
void IdeaNode::setEncodedImage_p(const QByteArray& bytes, const QString& format)
{
    const UIUtil::ResourceContainer::ImageDecoder decoder = decoderFor(format);
    if (state() == Active || !decoder) {
        const QImage picture = UIUtil::imageFromBytes(bytes, format);
        if (!picture.isNull())
            setImage_p(picture);
        else
            warnUndecodable(title());
        return;
    }
    // An earlier picture of the same read stays if this one does not decode.
    decodeEncodedImage();
    m_encodedImage = bytes;
    m_encodedImageFormat = format;
    // This keeps the bytes undecoded for a plain picture, but a frame or a print scale makes it
    // render, and so decode, at once.
    updateResourceImage();
}

// Reads the size from the header so that the picture can stay undecoded. The size is invalid when
// nothing waits or when an animation hides the waiting picture.
QSize IdeaNode::waitingImageSize() const
{
    if (m_encodedImage.isEmpty() || !m_movie.isEmpty())
        return QSize();
    return UIUtil::imageSizeFromHeader(m_encodedImage, m_encodedImageFormat);
}

QString IdeaNode::imageFileName() const
{
    return QStringLiteral("img%1.png").arg(id().toString(QUuid::WithBraces));
}

// Scales first and frames afterwards, so the frame width is not scaled. A 200 x 100 picture at
// scale 0.5 with a frame of 5 becomes 100 x 50, then 110 x 60.
QImage IdeaNode::renderedImage() const
{
    const QImage picture = image();
    if (picture.isNull())
        return picture;
    QImage scaled = picture;
    if (m_printScale != 1.0) {
        const QSize size = (QSizeF(picture.size()) * m_printScale).toSize();
        scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A negative width (from a damaged file) frames nothing.
    const qint64 frame = std::max(0, m_frameWidth);
    if (frame == 0 || scaled.isNull())
        return scaled;
    // Computed in 64 bits, since twice a very large frame width would overflow an int before the
    // limits below are tested.
    const qint64 width = scaled.width() + 2 * frame;
    const qint64 height = scaled.height() + 2 * frame;
    // A frame so wide that the canvas would pass the picture size limits is
    // left off rather than allocated.
    if (width > UIUtil::maxImageSide || height > UIUtil::maxImageSide || width * height > UIUtil::maxImagePixels)
        return scaled;

    QImage canvas(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and transparent parts of the picture would let them
    // show through.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    const int w = int(frame);
    painter.drawImage(w, w, scaled);
    // The frame fills the margin on all four sides, in the painter's
    // default pen colour.
    const QColor colour(Qt::black);
    const int right = canvas.width() - w;
    const int bottom = canvas.height() - w;
    // The top and bottom strips take the corners and the side strips fit between them. On the 110
    // x 60 canvas with a frame of 5, right is 105, bottom is 55 and the sides are 50 high.
    painter.fillRect(QRect(0, 0, canvas.width(), w), colour);
    painter.fillRect(QRect(0, bottom, canvas.width(), w), colour);
    painter.fillRect(QRect(0, w, w, bottom - w), colour);
    painter.fillRect(QRect(right, w, w, bottom - w), colour);
    painter.end();
    return canvas;
}

void IdeaNode::updateResourceImage()
{
    DocumentObj* owner = document();
    if (!owner)
        return;
    // A picture shown as it is can wait in the resources undecoded too.
    if (!m_encodedImage.isEmpty() && m_movie.isEmpty() && m_frameWidth <= 0 && m_printScale == 1.0) {
        if (const auto decoder = decoderFor(m_encodedImageFormat)) {
            owner->addEncodedImage(imageFileName(), m_encodedImage, decoder);
            // Remembers that the resources hold these same bytes, so that decodeEncodedImage
            // passes its result on to them.
            m_encodedImageRegistered = true;
            return;
        }
    }
    // Cleared before rendering, because renderedImage may decode the waiting bytes, and with the
    // flag set that would register the picture without its scale and frame.
    m_encodedImageRegistered = false;
    owner->addResourceImage(imageFileName(), renderedImage());
}

// Takes effect at once, with no operation and no signal. Rendering starts from the unscaled
// picture each time, so repeated changes do not add up their losses.
void IdeaNode::setPrintScale(double scale)
{
    if (scale == m_printScale)
        return;
    m_printScale = scale;
    updateResourceImage();
}

void IdeaNode::setCaption_p(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // An idea that is not active takes the value silently; the other setters here that end in _p
    // hold back their signals in the same way.
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    notifyNodeChanged(emitCaptionChanged());
    recountWords();
}

void IdeaNode::setImage_p(const QImage& image)
{
    // Bytes left waiting would make the comparison use an outdated picture, and would later be
    // decoded over the new one.
    decodeEncodedImage();
    if (image == m_image)
        return;
    m_image = image;
    updateResourceImage();
    // Not a contents change: the text of the idea stays as it was.
    if (state() == Active)
        notifyNodeChanged(emitImageChanged());
}

// An empty animation brings the still picture back, as image() then returns it again.
void IdeaNode::setMovie_p(const QByteArray& movie)
{
    if (movie.size() == m_movie.size() && movie == m_movie)
        return;
    m_movie = movie;
    if (DocumentObj* owner = document())
        owner->addResourceData(imageFileName(), m_movie);
    // The first frame is the picture the text view shows.
    updateResourceImage();
    if (state() != Active)
        return;
    // The first frame is what image() returns, so the picture has changed as well. The returned
    // flag can be dropped because the next call yields the same one.
    emitImageChanged();
    notifyNodeChanged(emitMovieChanged());
}

void IdeaNode::setImageSet_p(int set)
{
    if (set == m_imageSet)
        return;
    m_imageSet = set;
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    notifyNodeChanged(emitImageSetChanged());
    if (m_kind == IdeaNodeTypes::LOI) {
        for (int layer = 0; layer < layerCount(); ++layer)
            updateCachedListOfImagesTable(layer);
    }
}

void IdeaNode::setFrameWidth_p(int width)
{
    if (width == m_frameWidth)
        return;
    m_frameWidth = width;
    if (state() != Active)
        return;
    // Done before the signals, so that a listener fetching the resource gets the new frame.
    updateResourceImage();
    emit contentsChanged();
    emit contentsChanged(id());
    emitFrameWidthChanged();
    notifyNodeChanged(emitImageChanged());
}

// The resource picture is left alone, since it is scaled by the print scale and not by this size.
void IdeaNode::setPrintSize_p(const QSize& size)
{
    if (size == m_printSize)
        return;
    m_printSize = size;
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    notifyNodeChanged(emitPrintSizeChanged());
}

// Like the other emit functions here, returns the change flag even when the signal is skipped, so
// the caller's notification does not depend on listeners.
int IdeaNode::emitCaptionChanged()
{
    if (mayBeHeard<&IdeaNode::captionChanged>())
        emit captionChanged(id(), m_caption);
    return ChangeContent;
}

int IdeaNode::emitPrintSizeChanged()
{
    if (mayBeHeard<&IdeaNode::printSizeChanged>())
        emit printSizeChanged(id(), m_printSize);
    return ChangeContent;
}

int IdeaNode::emitMovieChanged()
{
    if (mayBeHeard<&IdeaNode::movieChanged>())
        emit movieChanged(id(), m_movie);
    return ChangeContent;
}

int IdeaNode::emitFrameWidthChanged()
{
    if (mayBeHeard<&IdeaNode::frameWidthChanged>())
        emit frameWidthChanged(id(), m_frameWidth);
    return ChangeContent;
}

int IdeaNode::emitImageChanged()
{
    // The check also saves work: image() may have to decode the still picture or read a frame of
    // the animation.
    if (mayBeHeard<&IdeaNode::imageChanged>())
        emit imageChanged(id(), image());
    return ChangeContent;
}

int IdeaNode::emitImageSetChanged()
{
    if (mayBeHeard<&IdeaNode::imageSetChanged>())
        emit imageSetChanged(id(), m_imageSet);
    return ChangeContent;
}

int IdeaNode::emitImageNoChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::imageNoChanged>())
        emit imageNoChanged(id(), layer, imageNo(layer));
    return ChangeContent;
}

// A layer outside the stored range counts as 0, the number with which imageContentHtml shows a
// picture without caption or reference as a bare image.
int IdeaNode::imageNo(int layer) const
{
    return layer >= 0 && layer < m_imageNumbers.size() ? m_imageNumbers.at(layer) : 0;
}

void IdeaNode::setImageNo(int layer, int number)
{
    if (!isStorableLayer(layer))
        return;
    // Makes the index below valid: layer 3 needs four entries.
    ensureLayerCount(layer + 1);
    if (m_imageNumbers.at(layer) == number)
        return;
    m_imageNumbers[layer] = number;
    emit imageNoChanged(id(), layer, number);
}

void IdeaNode::setCaption(const QString& caption)
{
    // Returning before the operation starts keeps an unchanged value from leaving an empty step;
    // the setters below do the same.
    if (caption == m_caption)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change caption"));
    pushOp(new ImageNodeImageCaptionOp(this, caption), true);
}

void IdeaNode::setImage(const QImage& image)
{
    // The comparison is with the still picture, even while an animation hides it, so bytes that
    // wait must be decoded first.
    decodeEncodedImage();
    if (image == m_image)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change image"));
    pushOp(new ImageNodeImageOp(this, image), true);
}

void IdeaNode::setPrintSize(const QSize& size)
{
    // A step of its own, without a named operation around it.
    if (size != m_printSize)
        pushOp(new ImageNodeImagePrintSizeOp(this, size), true);
}

void IdeaNode::setImageSet(int set)
{
    if (set == m_imageSet)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change image set"));
    pushOp(new ImageNodeImageSetOp(this, set), true);
}

// A negative width is stored as given and drawn as no frame.
void IdeaNode::setFrameWidth(int width)
{
    if (width == m_frameWidth)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change image frame width"));
    pushOp(new ImageNodeImageFrameWidthOp(this, width), true);
}

void IdeaNode::setMovie(const QByteArray& movie)
{
    if (movie.size() == m_movie.size() && movie == m_movie)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change movie"));
    pushOp(new ImageNodeMovieOp(this, movie), true);
}

} // namespace Orbel::Document
