/*
 * Shows a picture with a grey shadow, reads it from XML and passes it through a flat list of keys
 * and values. The optional m_image has three states: absent draws a placeholder text, present but
 * null draws nothing, and otherwise the picture is drawn. A new picture goes through replaceImage,
 * which rebuilds the silhouette with it; setImage adds the initialized mark and the changed
 * signal.
 */
#include "shapes/shapeimage.h"

#include "core/global/enums.h"
#include "core/uiutil/binarytext.h"
#include "core/uiutil/guivaluetext.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QDomElement>
#include <QDomNode>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace Orbel::ShapeLib {

static_assert(ShapeImage::MaxImageSide == UIUtil::maxImageSide && ShapeImage::MaxImagePixels == UIUtil::maxImagePixels,
              "shape pictures are read by core's checked reader");

namespace {

// Whether any pixel is less than opaque: an ARGB picture whose pixels are
// all opaque counts as one without alpha, as it does for a pixmap.
bool hasTransparentPixels(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    // After the conversion each pixel can be read as a QRgb, whatever the source format.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

} // namespace

ShapeImage::ShapeImage(const QUuid& id)
    : Shape(id)
{
    setInitialized(false);
    setTitleLocation(Global::Enums::TitleUnderneath);
    setName(QStringLiteral("Image"));
    setLongName(tr("Image"));
    setDisplayName(tr("Image"));
}

ShapeImage::~ShapeImage() = default;

QString ShapeImage::className() const
{
    return QStringLiteral("ShapeImage");
}

void ShapeImage::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

void ShapeImage::readAttributes(const QDomNode& element)
{
    Shape::readAttributes(element);
    // The loop does not stop at a match, so the last picture element wins, and each one found
    // emits changed through setImage.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString tag = child.toElement().tagName().toLower();
        const char* format = nullptr;
        if (tag == QLatin1String("pngimagez64"))
            format = "PNG";
        else if (tag == QLatin1String("jpegimagez64"))
            format = "JPEG";
        else
            continue;
        // A picture that does not decode is kept as a null image all the
        // same: the shape then shows nothing rather than the placeholder.
        setImage(imageFromZ64(UIUtil::cdataText(child), format));
    }
}

bool ShapeImage::isEqual(const Shape* other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto* image = dynamic_cast<const ShapeImage*>(other);
    // An absent picture and a null one are different states, so they do not compare equal; two
    // absent ones do.
    if (!image || image->m_image.has_value() != m_image.has_value())
        return false;
    return !m_image || *m_image == *image->m_image;
}

Shape* ShapeImage::clone() const
{
    auto* shape = new ShapeImage();
    shape->copyFrom(*this);
    return shape;
}

QStringList ShapeImage::attributeList() const
{
    QStringList list = Shape::attributeList();
    list << QStringLiteral("imagez64");
    // The entry is PNG even for a picture read as JPEG, because setAttributeList decodes it as
    // PNG.
    list << (m_image ? UIUtil::imageToCompressedBase64(&*m_image, QStringLiteral("PNG")) : QString());
    return list;
}

void ShapeImage::setAttributeList(const QStringList& pairs)
{
    Shape::setAttributeList(pairs);
    // Keys sit at even places, each followed by its value. Testing i + 1 keeps a last key without
    // a value from being read past the end.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs.at(i) == QLatin1String("imagez64")) {
            // Unlike setImage, this neither marks the shape initialized nor emits changed.
            replaceImage(imageFromZ64(pairs.at(i + 1), "PNG"));
            break;
        }
    }
}

int ShapeImage::aspectRatioMode() const
{
    return 1;
}

QImage ShapeImage::previewImage() const
{
    return image();
}

void ShapeImage::limitImageSize(bool enabled, int maxSide, bool makeTransparent)
{
    if (!m_image)
        return;
    const double area = double(m_image->width()) * double(m_image->height());
    // The area decides, not the longer side: with maxSide 200 a picture of 400 by 100 has exactly
    // 40000 pixels and stays, while 400 by 200 becomes 200 by 100. Doubles keep the products from
    // overflowing an int.
    if (enabled && area > double(maxSide) * double(maxSide)) {
        replaceImage(m_image->scaled(maxSide, maxSide, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation));
        emit changed();
    }
    // Masking comes after scaling, since smooth scaling would blend masked pixels with their
    // neighbours.
    if (makeTransparent)
        makeBackgroundTransparent();
}

void ShapeImage::makeBackgroundTransparent()
{
    if (!m_image || m_image->isNull() || hasTransparentPixels(*m_image))
        return;
    replaceImage(withBackgroundMasked(*m_image));
    emit changed();
}

QImage ShapeImage::withBackgroundMasked(const QImage& image)
{
    if (image.isNull())
        return image;
    // The mask takes the background colour from the corners and works inwards from the edges, so a
    // patch of that colour enclosed by the subject stays opaque.
    const QImage mask = image.createHeuristicMask(true);
    // This format has room for alpha, and updateSilhouette accepts it, so a picture that had no
    // silhouette for want of alpha gains one by masking.
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if (mask.pixelIndex(x, y) == 0)
                line[x] = 0;
        }
    }
    return masked;
}

double ShapeImage::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    if (!m_image || m_image->height() <= 0)
        return 1.0;
    return double(m_image->width()) / double(m_image->height());
}

void ShapeImage::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                      const double& scale, bool selected, bool iconMode, bool antialias,
                      bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    if (!painter || !data)
        return;
    const QTransform& t = data->transform();
    const double w = size.width();
    const double h = size.height();

    if (!m_image) {
        painter->save();
        painter->translate(data->shapeOffset());
        painter->setWorldTransform(t, true);
        const QString text = QStringLiteral("IMG");
        QFont font;
        const int advance = QFontMetrics(font).horizontalAdvance(text);
        // Text width grows about in step with point size: if the text is 30 wide at 10 pt, a shape
        // 60 wide gets 20 pt.
        if (advance > 0 && w > 0)
            font.setPointSizeF(w * font.pointSizeF() / advance);
        painter->setFont(font);
        painter->drawText(centredRect(QPointF(0, 0), size), Qt::AlignLeft | Qt::TextSingleLine,
                          text);
        painter->restore();
        return;
    }

    painter->save();
    painter->translate(data->shapeOffset());
    const double ratio = aspectRatio(data);
    // A picture of 200 by 100 has ratio 2, so a size of 80 by 80 gives a target of 80 by 40 around
    // the centre. aspectRatio answers 1.0 for a null picture, which keeps the division valid.
    const QRectF target(-w / 2, -h / (2 * ratio), w, h / ratio);
    if (shadowScale != 1.0) {
        // These are the lengths by which the transform stretches along the painter's x and y axes,
        // whatever its rotation; a plain doubling gives 2 for both.
        const double sx = std::sqrt(t.m11() * t.m11() + t.m21() * t.m21());
        const double sy = std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
        // A transform that flattens the shape leaves no shadow to draw.
        if (sx > 0 && sy > 0) {
            painter->save();
            painter->scale(sx, sy);
            // Points pass these steps in reverse: shape transform, division by the stretch, shadow
            // transform, stretch again. The shadow transform thus works in unstretched units, and
            // a shift of 5 in it shows as 10 when the shape is doubled.
            painter->setTransform(shadowTransform(size, shadowScale), true);
            painter->scale(1 / sx, 1 / sy);
            painter->setWorldTransform(t, true);
            painter->drawImage(target, m_silhouette);
            painter->restore();
        }
    }
    painter->setWorldTransform(t, true);
    if (antialias)
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, *m_image);
    painter->restore();
}

void ShapeImage::setImage(const QImage& image)
{
    replaceImage(image);
    setInitialized(true);
    // The signal comes last, so receivers already find the new picture, its silhouette and the
    // initialized mark.
    emit changed();
}

void ShapeImage::copyFrom(const ShapeImage& other)
{
    Shape::copyFrom(other);
    if (other.m_image) {
        replaceImage(*other.m_image);
    } else {
        // Both are cleared here because updateSilhouette returns early without a picture and would
        // leave the old silhouette in place.
        m_image.reset();
        m_silhouette = QImage();
    }
}

QImage ShapeImage::imageFromZ64(const QString& text, const char* format)
{
    // Core's reader caps the inflated payload and checks the picture's size
    // before any pixel memory is taken, as for every stored picture.
    return UIUtil::imageFromCompressedBase64(text, QString::fromLatin1(format));
}

void ShapeImage::replaceImage(const QImage& image)
{
    m_image = image;
    updateSilhouette();
}

void ShapeImage::updateSilhouette()
{
    if (!m_image)
        return;
    const QImage::Format format = m_image->format();
    // Other formats get no silhouette, and drawing the null image then leaves no shadow.
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied) {
        m_silhouette = QImage();
        return;
    }
    // A premultiplied image takes premultiplied pixels: grey 128 at an alpha
    // below 128 is stored with its colour scaled down accordingly.
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    m_silhouette = *m_image;
    for (int x = 0; x < m_silhouette.width(); ++x) {
        for (int y = 0; y < m_silhouette.height(); ++y) {
            const int alpha = qAlpha(m_silhouette.pixel(x, y));
            if (alpha == 0)
                continue;
            // Alpha is capped at 128: a pixel of alpha 200 becomes half-transparent grey, one of
            // alpha 60 keeps 60, so soft edges stay soft in the shadow.
            const QRgb grey = qRgba(128, 128, 128, std::min(alpha, 128));
            m_silhouette.setPixel(x, y, premultiplied ? qPremultiply(grey) : grey);
        }
    }
}

} // namespace Orbel::ShapeLib
