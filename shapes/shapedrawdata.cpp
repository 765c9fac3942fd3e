/*
 * Keeps the values that shapes are measured and painted with, and derives brush, pen, used font
 * and title flags from them. Many setters compare with the stored value first and raise the paint,
 * text or geometry flag only on a real change; a raised flag stays up until clearDirtyFlags. Some
 * fields must change together: the transform with its inverse, the used font with base font and
 * scale, and the picture with its silhouette and size.
 */
#include "shapes/shapedrawdata.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace Orbel::ShapeLib {

ShapeDrawData::ShapeDrawData() = default;

// The font serves as base font and used font at once, which fits because the scale starts at 1.0.
// For a transform that cannot be inverted Qt answers the identity matrix. A font sized in pixels
// has a pointSize() of -1, and m_fontPointSize then holds that.
ShapeDrawData::ShapeDrawData(const QTransform& transform, const QString& text, const QFont& font,
                             const int& titleLocation)
    : m_transform(transform)
    , m_inverseTransform(transform.inverted())
    , m_text(text)
    , m_font(font)
    , m_baseFont(font)
    , m_titleLocation(titleLocation)
    , m_fontPointSize(font.pointSize())
{
}

// The dirty flags are not in the list, so their initialisers in the class apply. A new member has
// to be added here and in operator=, or copies lose its value.
ShapeDrawData::ShapeDrawData(const ShapeDrawData& other)
    : m_transform(other.m_transform)
    , m_inverseTransform(other.m_inverseTransform)
    , m_text(other.m_text)
    , m_font(other.m_font)
    , m_baseFont(other.m_baseFont)
    , m_titleLocation(other.m_titleLocation)
    , m_size(other.m_size)
    , m_shapeSize(other.m_shapeSize)
    , m_shapeOffset(other.m_shapeOffset)
    , m_fillColor(other.m_fillColor)
    , m_lineColor(other.m_lineColor)
    , m_textColor(other.m_textColor)
    , m_fillStyle(other.m_fillStyle)
    , m_image(other.m_image)
    , m_silhouette(other.m_silhouette)
    , m_imageSize(other.m_imageSize)
    , m_fontPointSize(other.m_fontPointSize)
    , m_fontScale(other.m_fontScale)
    , m_lineWidth(other.m_lineWidth)
    , m_properties(other.m_properties)
    , m_fitTitleOption(other.m_fitTitleOption)
{
}

// Writes the fields directly instead of calling the virtual setters, so a subclass that overrides
// those is not called for each value. Self-assignment returns early and leaves the flags as they
// were.
ShapeDrawData& ShapeDrawData::operator=(const ShapeDrawData& other)
{
    if (this == &other)
        return *this;
    m_transform = other.m_transform;
    m_inverseTransform = other.m_inverseTransform;
    m_text = other.m_text;
    m_font = other.m_font;
    m_baseFont = other.m_baseFont;
    m_titleLocation = other.m_titleLocation;
    m_size = other.m_size;
    m_shapeSize = other.m_shapeSize;
    m_shapeOffset = other.m_shapeOffset;
    m_fillColor = other.m_fillColor;
    m_lineColor = other.m_lineColor;
    m_textColor = other.m_textColor;
    m_fillStyle = other.m_fillStyle;
    m_image = other.m_image;
    m_silhouette = other.m_silhouette;
    m_imageSize = other.m_imageSize;
    m_fontPointSize = other.m_fontPointSize;
    m_fontScale = other.m_fontScale;
    m_lineWidth = other.m_lineWidth;
    m_properties = other.m_properties;
    m_fitTitleOption = other.m_fitTitleOption;
    m_paintDirty = true;
    m_textDirty = true;
    m_geometryDirty = true;
    return *this;
}

ShapeDrawData::~ShapeDrawData() = default;

bool ShapeDrawData::setTransform(const QTransform& transform)
{
    if (transform == m_transform)
        return false;
    m_transform = transform;
    m_inverseTransform = transform.inverted();
    m_geometryDirty = true;
    return true;
}

void ShapeDrawData::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_textDirty = true;
}

void ShapeDrawData::setFont(const QFont& font)
{
    // The comparison needs the base font because m_font is already scaled: at scale 1.5 a 10 pt
    // base is 15 pt in m_font, yet passing 10 pt again is no change.
    if (font == m_baseFont)
        return;
    m_baseFont = font;
    updateScaledFont();
}

void ShapeDrawData::setTitleLocation(int location)
{
    if (location == m_titleLocation)
        return;
    m_titleLocation = location;
    m_textDirty = true;
}

void ShapeDrawData::setFillStyle(int style)
{
    if (style == m_fillStyle)
        return;
    m_fillStyle = style;
    m_paintDirty = true;
}

bool ShapeDrawData::setSize(const QSizeF& size)
{
    // A size of 0 by 0 counts as valid, a negative side does not. False therefore means either
    // unchanged or refused.
    if (size == m_size || !size.isValid())
        return false;
    m_size = size;
    m_geometryDirty = true;
    return true;
}

bool ShapeDrawData::setShapeSize(const QSizeF& size)
{
    if (size == m_shapeSize)
        return false;
    m_shapeSize = size;
    m_geometryDirty = true;
    return true;
}

void ShapeDrawData::setShapeOffset(const QPointF& offset)
{
    if (offset == m_shapeOffset)
        return;
    m_shapeOffset = offset;
    m_geometryDirty = true;
}

bool ShapeDrawData::setFillColor(const QColor& color)
{
    if (color == m_fillColor)
        return false;
    m_fillColor = color;
    m_paintDirty = true;
    return true;
}

bool ShapeDrawData::setLineColor(const QColor& color)
{
    if (color == m_lineColor)
        return false;
    m_lineColor = color;
    m_paintDirty = true;
    return true;
}

bool ShapeDrawData::setTextColor(const QColor& color)
{
    if (color == m_textColor)
        return false;
    m_textColor = color;
    m_paintDirty = true;
    return true;
}

void ShapeDrawData::setImage(const QImage& image)
{
    m_image = image;
    m_imageSize = image.isNull() ? QSize(0, 0) : image.size();
    const QImage::Format format = image.format();
    // Formats without the pixel layout handled below get a solid dark grey block of the picture's
    // size. A null image also ends here and leaves a null silhouette.
    if (format != QImage::Format_ARGB32 && format != QImage::Format_ARGB32_Premultiplied) {
        m_silhouette = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        m_silhouette.fill(Qt::darkGray);
        return;
    }
    // Opaque-ish pixels become half-transparent grey; faint ones keep their
    // alpha in grey. Premultiplied images get the same colours in their own
    // encoding, or grey would be stored with colour above alpha.
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    m_silhouette = image.copy();
    const int width = m_silhouette.width();
    const int height = m_silhouette.height();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(m_silhouette.scanLine(y));
            const QRgb pixel = line[x];
            QRgb grey;
            // Alpha is the top byte, so comparing whole pixels ranks them by alpha first.
            // 0xC0102030 becomes 0x80808080; 0x40FF0000 keeps its alpha and becomes 0x40808080, or
            // 0x40202020 once premultiplied. A pixel with alpha 0 is left alone.
            if (pixel > 0x80FFFFFFu)
                grey = 0x80808080u;
            else if (pixel > 0x00FFFFFFu)
                grey = (pixel & 0xFF000000u) | 0x00808080u;
            else
                continue;
            line[x] = premultiplied ? qPremultiply(grey) : grey;
        }
    }
}

void ShapeDrawData::setImageSize(const QSize& size)
{
    // An earlier picture has to go, or image() and imageSize() could disagree. A size with one
    // side at zero or below is stored as 0 by 0.
    m_image = QImage();
    m_silhouette = QImage();
    m_imageSize = size.isEmpty() ? QSize(0, 0) : size;
}

void ShapeDrawData::clearDirtyFlags()
{
    m_paintDirty = false;
    m_textDirty = false;
    m_geometryDirty = false;
}

void ShapeDrawData::setFontPointSize(int size)
{
    m_fontPointSize = size;
}

void ShapeDrawData::setFontScale(double scale)
{
    if (scale == m_fontScale)
        return;
    m_fontScale = scale;
    updateScaledFont();
}

void ShapeDrawData::setFitTitleOption(int option)
{
    m_fitTitleOption = option;
}

double ShapeDrawData::setLineWidth(double width)
{
    const double previous = m_lineWidth;
    if (width != m_lineWidth) {
        m_lineWidth = width;
        m_paintDirty = true;
    }
    return previous;
}

void ShapeDrawData::clearProperties()
{
    m_properties.clear();
    m_paintDirty = true;
}

bool ShapeDrawData::hasProperty(int index) const
{
    return index >= 0 && index < m_properties.size();
}

void ShapeDrawData::setProperty(int index, const QVariant& value)
{
    if (index < 0)
        return;
    // Index 3 on an empty list appends four invalid values and then overwrites the last. From then
    // on hasProperty is true for 0 to 2 as well, though their values are invalid.
    while (m_properties.size() <= index)
        m_properties.append(QVariant());
    m_properties[index] = value;
}

QVariant ShapeDrawData::property(int index) const
{
    if (!hasProperty(index))
        return QVariant();
    return m_properties.at(index);
}

QBrush ShapeDrawData::fillBrush() const
{
    QBrush brush(m_fillColor, Qt::SolidPattern);
    const double w = m_size.width();
    const double h = m_size.height();
    // Qt's patterns run from Dense1Pattern at 2 to DiagCrossPattern at 14, one above the styles
    // here, because 1 is SolidPattern. Styles outside 0 to 16 match no branch and stay solid.
    if (m_fillStyle >= 1 && m_fillStyle <= 13) {
        brush.setStyle(static_cast<Qt::BrushStyle>(m_fillStyle + 1));
    } else if (m_fillStyle == 14) {
        // Coordinates are relative to the centre: for 200 by 100 the ramp runs from (-50, -25) to
        // (50, 25), and the end colours continue beyond it. A factor below 100 makes lighter()
        // darken, so the second stop is the darker one.
        QLinearGradient gradient(QPointF(-w / 4, -h / 4), QPointF(w / 4, h / 4));
        gradient.setColorAt(0, m_fillColor.lighter(120));
        gradient.setColorAt(1, m_fillColor.lighter(80));
        brush = QBrush(gradient);
    } else if (m_fillStyle == 15) {
        // The radius is the whole diagonal, about 224 for 200 by 100, while the farthest corner is
        // only about 168 from the gradient's centre, so the full dark colour is not reached inside
        // the rectangle.
        QRadialGradient gradient(QPointF(-w / 4, -h / 4), std::sqrt(w * w + h * h));
        gradient.setColorAt(0, m_fillColor.lighter(120));
        gradient.setColorAt(1, m_fillColor.lighter(80));
        brush = QBrush(gradient);
    } else if (m_fillStyle == 16) {
        brush.setStyle(Qt::NoBrush);
    }
    return brush;
}

QPen ShapeDrawData::outlinePen() const
{
    // fillBrush gives no brush for this same style, so a figure gets a fill or an outline but not
    // both.
    if (m_fillStyle != 16)
        return QPen(Qt::NoPen);
    return QPen(QBrush(m_lineColor, Qt::SolidPattern), m_lineWidth, Qt::SolidLine, Qt::SquareCap,
                Qt::BevelJoin);
}

int ShapeDrawData::titleAlignment() const
{
    switch (m_titleLocation) {
    case 1:
        return Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    case 2:
        return Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    default:
        return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
    }
}

void ShapeDrawData::updateScaledFont()
{
    // Starting over from the base font keeps scales from piling up: 10 pt at 1.5 and then at 2.0
    // gives 20 pt, not 30. A scaled size of zero or less is not applied, and the base size stays.
    m_font = m_baseFont;
    if (m_baseFont.pointSizeF() > 0) {
        const double pointSize = m_baseFont.pointSizeF() * m_fontScale;
        if (pointSize > 0)
            m_font.setPointSizeF(pointSize);
    } else if (m_baseFont.pixelSize() > 0) {
        // A font sized in pixels scales the same way.
        const int pixelSize = int(std::lround(m_baseFont.pixelSize() * m_fontScale));
        // 15 pixels at scale 1.5 are rounded from 22.5 to 23; at scale 0.01 the result is 0 and
        // the font stays at 15.
        if (pixelSize > 0)
            m_font.setPixelSize(pixelSize);
    }
    m_textDirty = true;
}

QPixmap lineWidthPixmap(int size, int width)
{
    if (size <= 0)
        return QPixmap();
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(255, 255, 255, 0));
    if (width >= 0) {
        // The painter lives only in this block, so painting has ended before the pixmap is
        // returned.
        QPainter painter(&pixmap);
        painter.setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), std::min(width, size),
                            Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // For size 16 the line runs at height 8 from 0 to 12, and the square caps add half the pen
        // width at either end.
        painter.drawLine(QPoint(0, size / 2), QPoint(size * 3 / 4, size / 2));
    }
    return pixmap;
}

} // namespace Orbel::ShapeLib
