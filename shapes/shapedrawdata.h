#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVariant>

class QBrush;
class QPen;
class QPixmap;

namespace Orbel::ShapeLib {

// Everything that differs between two ideas drawn with the same shape. One
// shape object serves many ideas; every sizing, hit-testing and drawing call
// takes one of these. The setters are virtual so that a shape client can
// follow the changes; each notes what it changed in one of three dirty flags.
class ShapeDrawData
{
public:
    ShapeDrawData();
    ShapeDrawData(const QTransform& transform, const QString& text, const QFont& font,
                  const int& titleLocation);
    // Copies start with all three dirty flags set.
    ShapeDrawData(const ShapeDrawData& other);
    ShapeDrawData& operator=(const ShapeDrawData& other);
    virtual ~ShapeDrawData();

    // The answer tells whether anything changed.
    virtual bool setTransform(const QTransform& transform);
    virtual void setText(const QString& text);
    virtual void setFont(const QFont& font);
    virtual void setTitleLocation(int location);
    virtual void setFillStyle(int style);
    // Invalid sizes are refused; the answer tells whether the size was stored.
    virtual bool setSize(const QSizeF& size);
    virtual bool setShapeSize(const QSizeF& size);
    virtual void setShapeOffset(const QPointF& offset);
    virtual bool setFillColor(const QColor& color);
    virtual bool setLineColor(const QColor& color);
    virtual bool setTextColor(const QColor& color);
    // Also rebuilds the grey silhouette used for drop shadows.
    virtual void setImage(const QImage& image);
    // The size alone of a picture that is not decoded yet: the shapes that
    // take a picture's proportions size by it as by the picture itself,
    // while image() and silhouette() stay null until setImage.
    void setImageSize(const QSize& size);
    virtual void clearDirtyFlags();
    virtual void setFontPointSize(int size);
    virtual void setFontScale(double scale);
    virtual void setFitTitleOption(int option);
    // Answers the previous width.
    virtual double setLineWidth(double width);
    virtual void clearProperties();
    virtual bool hasProperty(int index) const;
    // A negative index is ignored; the list grows with invalid values up to index.
    virtual void setProperty(int index, const QVariant& value);

    // Invalid for an index outside the list.
    QVariant property(int index) const;
    // Brush of the fill colour in the fill style (0 solid, 1-13 Qt patterns,
    // 14 linear and 15 radial gradient, 16 outline only).
    QBrush fillBrush() const;
    // A solid pen of the line colour for fill style 16, no pen otherwise.
    QPen outlinePen() const;
    // Qt text flags of the title for the title location.
    int titleAlignment() const;
    void updateScaledFont();

    const QTransform& transform() const { return m_transform; }
    const QTransform& inverseTransform() const { return m_inverseTransform; }
    const QString& text() const { return m_text; }
    // The title font as used: baseFont scaled by fontScale.
    const QFont& font() const { return m_font; }
    const QFont& baseFont() const { return m_baseFont; }
    int titleLocation() const { return m_titleLocation; }
    // The item size: the shape plus a title band above or underneath it.
    const QSizeF& size() const { return m_size; }
    const QSizeF& shapeSize() const { return m_shapeSize; }
    // Offset of the shape's centre from the item's centre.
    const QPointF& shapeOffset() const { return m_shapeOffset; }
    const QColor& fillColor() const { return m_fillColor; }
    const QColor& lineColor() const { return m_lineColor; }
    const QColor& textColor() const { return m_textColor; }
    int fillStyle() const { return m_fillStyle; }
    const QImage& image() const { return m_image; }
    // The picture's size, or the size given alone; empty without either.
    const QSize& imageSize() const { return m_imageSize; }
    const QImage& silhouette() const { return m_silhouette; }
    int fontPointSize() const { return m_fontPointSize; }
    double fontScale() const { return m_fontScale; }
    double lineWidth() const { return m_lineWidth; }
    const QList<QVariant>& properties() const { return m_properties; }
    bool paintDirty() const { return m_paintDirty; }
    bool textDirty() const { return m_textDirty; }
    bool geometryDirty() const { return m_geometryDirty; }
    int fitTitleOption() const { return m_fitTitleOption; }

private:
    QTransform m_transform;
    QTransform m_inverseTransform;
    QString m_text;
    QFont m_font;
    QFont m_baseFont;
    int m_titleLocation = 0;
    QSizeF m_size{0.0, 0.0};
    QSizeF m_shapeSize{0.0, 0.0};
    QPointF m_shapeOffset;
    QColor m_fillColor{Qt::lightGray};
    QColor m_lineColor{Qt::transparent};
    QColor m_textColor{Qt::black};
    int m_fillStyle = 0;
    QImage m_image;
    QImage m_silhouette;
    QSize m_imageSize{0, 0};
    int m_fontPointSize = 12;
    double m_fontScale = 1.0;
    double m_lineWidth = 2.0;
    QList<QVariant> m_properties;
    bool m_paintDirty = true;
    bool m_textDirty = true;
    bool m_geometryDirty = true;
    int m_fitTitleOption = 1;
};

// Sample shown beside a line-width choice: a transparent square with a black
// line of that width across three quarters of it; none for a negative width.
QPixmap lineWidthPixmap(int size, int width);

} // namespace Orbel::ShapeLib
