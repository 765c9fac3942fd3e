// Shared pieces of the shape tests: the pinned title font, a visitor that
// records which visit ran, and pixel probes.
#pragma once

#include "shapes/shape.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QString>

namespace Orbel::Test {

// DejaVu Sans comes with fonts-dejavu-core; metrics-dependent tests rely on
// it, sized in pixels so that no screen resolution enters the metrics.
inline QFont pinnedTitleFont(int pixelSize = 16)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

inline bool pinnedFontAvailable()
{
    return QFontInfo(pinnedTitleFont()).family() == QStringLiteral("DejaVu Sans");
}

// Records the name of the last visit that ran.
class RecordingActor : public ShapeLib::ShapeActor
{
public:
    QString visited;

    void visit(ShapeLib::ShapePicture*) override { visited = QStringLiteral("ShapePicture"); }
    void visit(ShapeLib::ShapeSquare*) override { visited = QStringLiteral("ShapeSquare"); }
    void visit(ShapeLib::ShapeImage*) override { visited = QStringLiteral("ShapeImage"); }
    void visit(ShapeLib::ShapeRoundedSquareGradient*) override
    {
        visited = QStringLiteral("ShapeRoundedSquareGradient");
    }
    void visit(ShapeLib::ShapeRoundedSquare*) override { visited = QStringLiteral("ShapeRoundedSquare"); }
    void visit(ShapeLib::ShapeRoundedCube*) override { visited = QStringLiteral("ShapeRoundedCube"); }
    void visit(ShapeLib::ShapeRoundedBox*) override { visited = QStringLiteral("ShapeRoundedBox"); }
    void visit(ShapeLib::ShapeRoundedRect*) override { visited = QStringLiteral("ShapeRoundedRect"); }
    void visit(ShapeLib::ShapeRectangle*) override { visited = QStringLiteral("ShapeRectangle"); }
    void visit(ShapeLib::ShapePolySurface*) override { visited = QStringLiteral("ShapePolySurface"); }
    void visit(ShapeLib::ShapeOverlaidPolygonSurfaces*) override
    {
        visited = QStringLiteral("ShapeOverlaidPolygonSurfaces");
    }
    void visit(ShapeLib::ShapePolygon*) override { visited = QStringLiteral("ShapePolygon"); }
    void visit(ShapeLib::ShapeEllipsoid*) override { visited = QStringLiteral("ShapeEllipsoid"); }
    void visit(ShapeLib::ShapeEllipse*) override { visited = QStringLiteral("ShapeEllipse"); }
    void visit(ShapeLib::ShapeCube*) override { visited = QStringLiteral("ShapeCube"); }
    void visit(ShapeLib::ShapeCircle*) override { visited = QStringLiteral("ShapeCircle"); }
    void visit(ShapeLib::ShapeBubble*) override { visited = QStringLiteral("ShapeBubble"); }
    void visit(ShapeLib::ShapeBox*) override { visited = QStringLiteral("ShapeBox"); }
};

// A transparent canvas whose origin is moved to its centre by the tests.
inline QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The pixel at canvas coordinates relative to the centre.
inline QColor pixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(image.width() / 2 + x, image.height() / 2 + y);
}

// Paints a shape through Shape::paint at scale 256, so that the 256-unit
// drawing box maps one to one onto the canvas, centred on it. The data's
// transform should be the identity for that.
inline QImage paintShape(const ShapeLib::Shape& shape, const ShapeLib::ShapeDrawData& data,
                         double shadowScale, const QBrush& brush, int side = 300)
{
    QImage canvas = transparentCanvas(side, side);
    QPainter painter(&canvas);
    painter.translate(side / 2, side / 2);
    painter.setBrush(brush);
    shape.paint(&painter, &data, 256.0, false, false, true, false, shadowScale, false);
    painter.end();
    return canvas;
}

// The half-transparent dark grey of a ground shadow over nothing.
inline bool isShadow(const QColor& color)
{
    return qAbs(color.alpha() - 128) <= 8 && qAbs(color.red() - 128) <= 8
        && color.red() == color.green() && color.green() == color.blue();
}

inline bool isNear(const QColor& a, const QColor& b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

inline bool isNear(const QPointF& a, const QPointF& b, double tolerance = 1e-3)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

} // namespace Orbel::Test
