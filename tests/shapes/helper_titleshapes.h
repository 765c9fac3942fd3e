// The shapes the title layout and fit tests run over: five of the library's
// and one whose title area never holds a line.
#pragma once

#include "core/uiutil/vec2dlist.h"
#include "shapes/shapecircle.h"
#include "shapes/shapeellipse.h"
#include "shapes/shapepolygon.h"
#include "shapes/shaperectangle.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shaperoundedrect.h"
#include "tests/support/testenvironment.h"

#include <QFont>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>

namespace Orbel::Test {

// A title area made of two bands of opposite orientation whose signed
// centroid lies far below both: no line of the title can ever be placed, so a
// growing fit gives up after its last step.
class HollowTitleShape : public ShapeLib::ShapeRectangle
{
public:
    QPainterPath titleAreaPath(const QRectF& rect) const override
    {
        const double x = rect.x();
        const double y = rect.y();
        const double w = rect.width();
        const double h = rect.height();
        QPainterPath path;
        path.addRect(QRectF(x, y, w, 0.4 * h));
        path.moveTo(x, y + 0.6 * h);
        path.lineTo(x, y + 1.04 * h);
        path.lineTo(x + w, y + 1.04 * h);
        path.lineTo(x + w, y + 0.6 * h);
        path.closeSubpath();
        return path;
    }
};

// Adds the test fonts "Orbel Tall Fallback" and "Orbel Short Fallback"
// (tools/make-test-fonts.py), once; false when they cannot be read. Both
// have glyphs only for U+E000..U+E003 and the Han characters U+65E5 and
// U+672C; lines holding them are three ems high in the tall one, seven
// tenths of an em in the short one.
inline bool loadTestFallbackFonts()
{
    static const bool loaded = [] {
        const QString folder = testDataFolder() + QStringLiteral("/fonts/");
        return QFontDatabase::addApplicationFont(folder + QStringLiteral("tallfallback.ttf")) >= 0
            && QFontDatabase::addApplicationFont(folder + QStringLiteral("shortfallback.ttf")) >= 0;
    }();
    return loaded;
}

// DejaVu Sans taking those characters, which it lacks, from one of the test
// fonts before any font of the machine: a title with them mixes fonts of
// known heights, in the tall one lines of unequal heights.
inline QFont fallbackTestFont(const QString& fallback, int pixelSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), fallback});
    font.setPixelSize(pixelSize);
    return font;
}

// "ellipse", "circle", "rectangle", "roundedrectangle", "star" (concave: some
// lines cross the outline four times, and a larger size may hold a title that
// a smaller one a step below does not); any other name gives the hollow shape.
inline std::unique_ptr<ShapeLib::Shape> makeTitleTestShape(const QString& name)
{
    if (name == QLatin1String("ellipse"))
        return std::make_unique<ShapeLib::ShapeEllipse>();
    if (name == QLatin1String("circle"))
        return std::make_unique<ShapeLib::ShapeCircle>();
    if (name == QLatin1String("rectangle"))
        return std::make_unique<ShapeLib::ShapeRectangle>();
    if (name == QLatin1String("roundedrectangle"))
        return std::make_unique<ShapeLib::ShapeRoundedRect>();
    if (name == QLatin1String("star")) {
        auto star = std::make_unique<ShapeLib::ShapePolygon>();
        star->setPoints(UIUtil::Vec2DList(QStringLiteral(
            "0,-0.5 0.12,-0.15 0.5,-0.15 0.2,0.08 0.3,0.5 0,0.25 -0.3,0.5 -0.2,0.08 -0.5,-0.15 "
            "-0.12,-0.15 ")));
        return star;
    }
    return std::make_unique<HollowTitleShape>();
}

// Fitting as a search that asks the full layout at every step of 1.1, a
// layout that also measures its lines and never shares its shaping: the
// oracle for the quicker search of fitTitle (title on top, adjusting the
// shape). An empty title has nothing to fit and keeps its size.
inline bool stepByStepFit(const ShapeLib::Shape& shape, ShapeLib::ShapeDrawData* data)
{
    const QString title = data->text();
    const auto fits = [&](double scale) {
        QSizeF item;
        QPointF offset;
        QSizeF shapeSize;
        shape.layoutTitle(scale, data, &item, &offset, &shapeSize);
        if (!shapeSize.isValid())
            return false;
        QRectF placed;
        return shape.layoutTitleText(title, QRectF(QPointF(0, 0), shapeSize), data, data->titleAlignment(),
                                     data->baseFont(), nullptr, &placed);
    };
    double b = 1.0;
    if (!title.isEmpty()) {
        if (fits(1.0)) {
            int steps = 0;
            do {
                b /= 1.1;
                ++steps;
            } while (steps < 200 && !shape.isBelowMinimumSize(b, data) && fits(b));
            b *= 1.1;
        } else {
            bool fitted = false;
            for (int steps = 0; steps < 200 && !fitted; ++steps) {
                b *= 1.1;
                fitted = fits(b);
            }
            if (!fitted)
                return false;
        }
    }
    QTransform t = data->transform();
    t.scale(b, b);
    data->setTransform(t);
    return true;
}

inline bool sameTransform(const QTransform& a, const QTransform& b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m13() == b.m13() && a.m21() == b.m21()
        && a.m22() == b.m22() && a.m23() == b.m23() && a.m31() == b.m31() && a.m32() == b.m32()
        && a.m33() == b.m33();
}

} // namespace Orbel::Test
