#pragma once

#include "shapes/shape.h"

#include <QImage>

#include <optional>

namespace Orbel::ShapeLib {

// The idea shape that shows a bitmap picture instead of a geometric outline.
// It keeps its own picture (absent until one arrives) and a grey,
// half-transparent silhouette of it for the drop shadow. Documents store the
// picture as z64 text: as child elements "PNGImageZ64" or "JPEGImageZ64" and
// in the string-list form under the key "imagez64".
class ShapeImage : public Shape
{
    Q_OBJECT

public:
    // Largest picture side and pixel count read from stored text; a larger
    // picture is refused (it reads as a null image).
    static constexpr int MaxImageSide = 16384;
    static constexpr qint64 MaxImagePixels = qint64(64) * 1024 * 1024;

    explicit ShapeImage(const QUuid& id = QUuid());
    ~ShapeImage() override;

    QString className() const override;
    void accept(ShapeActor* actor) override;
    // The base attributes, then the picture from the children "PNGImageZ64"
    // and "JPEGImageZ64" (any letter case; a later one wins).
    void readAttributes(const QDomNode& element) override;
    // Two shapes without picture are equal; with pictures they must compare
    // equal; one with and one without are not.
    bool isEqual(const Shape* other) const override;
    Shape* clone() const override;
    QStringList attributeList() const override;
    void setAttributeList(const QStringList& pairs) override;
    int aspectRatioMode() const override;
    // The picture itself, not a rendering; null without one.
    QImage previewImage() const override;
    // Scales a picture larger than maxSide * maxSide pixels down into a
    // maxSide square (proportions kept), then optionally masks its background.
    void limitImageSize(bool enabled, int maxSide, bool makeTransparent) override;
    // Masks the plain background of a picture that has no transparent pixels.
    void makeBackgroundTransparent() override;
    // The picture's width over its height; 1.0 without a usable picture.
    double aspectRatio(const ShapeDrawData* data) const override;
    // The picture across the full drawing width, centred, after its
    // silhouette as shadow; the text "IMG" when there is no picture.
    void draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
              const double& scale, bool selected, bool iconMode, bool antialias,
              bool fullOpacity, double shadowScale, bool extraFlag) const override;

    // Keeps a copy of the picture, marks the shape initialized and emits changed.
    void setImage(const QImage& image);
    // Shape::copyFrom, then a copy of the other's picture (or none); emits nothing.
    using Shape::copyFrom;
    void copyFrom(const ShapeImage& other);

    bool hasImage() const { return m_image.has_value(); }
    // A null image when there is none.
    QImage image() const { return m_image.value_or(QImage()); }
    const QImage& silhouette() const { return m_silhouette; }

    // z64 text (Base64 of a qCompress stream) decoded as an image of the
    // format; null for damaged data or a picture beyond the size limits.
    static QImage imageFromZ64(const QString& text, const char* format);
    // The picture with its plain background (the colour found from the
    // corners, chipped away from the edges) made transparent.
    static QImage withBackgroundMasked(const QImage& image);

private:
    void replaceImage(const QImage& image);
    void updateSilhouette();

    std::optional<QImage> m_image;
    QImage m_silhouette;
};

} // namespace Orbel::ShapeLib
