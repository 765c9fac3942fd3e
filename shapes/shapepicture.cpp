#include "shapes/shapepicture.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/xmlescape.h"
#include "media/images/svgx.h"
#include "shapes/geometricfigures.h"
#include "shapes/shapeactor.h"
#include "shapes/shapedrawdata.h"

#include <QDomElement>
#include <QDomNode>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QThread>

#include <cmath>
#include <memory>
#include <numbers>

namespace Orbel::ShapeLib {

namespace {

// Colour declarations in style ("fill:#abc") and attribute ("fill=#abc")
// form, with an optional blank on either side of the separator.
const QString kSeparator = QStringLiteral("(?:[:=]| [:=]|[:=] | [:=] )#[0-9a-zA-Z]+");

const QRegularExpression& fillPattern()
{
    static const QRegularExpression pattern(QStringLiteral("fill") + kSeparator);
    return pattern;
}

const QRegularExpression& solidColorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("solid-color") + kSeparator);
    return pattern;
}

const QRegularExpression& stopColorPattern()
{
    static const QRegularExpression pattern(QStringLiteral("stop-color") + kSeparator);
    return pattern;
}

const QRegularExpression& strokePattern()
{
    static const QRegularExpression pattern(QStringLiteral("stroke") + kSeparator);
    return pattern;
}

// Matches counted no further than two: more than one already decides.
int countUpToTwo(const QString& text, const QRegularExpression& pattern)
{
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    int count = 0;
    while (count < 2 && it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

const QRgb kMarker = qRgba(255, 0, 255, 255);
constexpr int kScanSize = 100;
constexpr int kMaxScanSteps = 200;

// The stored text rendered into the 100x100 scan image. A QImage rather than
// a QPixmap: nothing here needs the windowing system.
QImage renderScanImage(const QString& svgText)
{
    QImage image(kScanSize, kScanSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svgText.toUtf8());
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, kScanSize, kScanSize));
    painter.end();
    return image;
}

// 104 directions from the centre: a quarter circle from straight down to the
// right in steps of 3.6 degrees, then the same turned three times a quarter.
// The same for every picture, so built once.
const QList<QPointF>& scanRays()
{
    static const QList<QPointF> rays = [] {
        QList<QPointF> lists[4];
        for (int n = 12; n >= 0; --n) {
            const double t = n * 2 * std::numbers::pi * 0.01;
            const double s = std::sin(t);
            const double c = std::cos(t);
            lists[0].prepend(QPointF(s, c));
            lists[1].prepend(QPointF(c, -s));
            lists[2].prepend(QPointF(-s, -c));
            lists[3].prepend(QPointF(-c, s));
            lists[0].append(QPointF(c, s));
            lists[1].append(QPointF(s, -c));
            lists[2].append(QPointF(-c, -s));
            lists[3].append(QPointF(-s, c));
        }
        return lists[0] + lists[1] + lists[2] + lists[3];
    }();
    return rays;
}

QPointF toUnit(double x, double y)
{
    return QPointF(x * 0.01 - 0.5, y * 0.01 - 0.5);
}

// The first point on the ray from the centre that is not marker-coloured.
QPointF scanOutward(const QImage& image, const QPointF& ray)
{
    double x = 50 + ray.x();
    double y = 50 + ray.y();
    int i = 0;
    while (x >= 0 && y >= 0 && x < kScanSize && y < kScanSize && image.pixel(int(x), int(y)) == kMarker
           && i < kMaxScanSteps) {
        x += ray.x();
        y += ray.y();
        ++i;
    }
    return toUnit(x, y);
}

// The outermost painted pixel on the ray, scanning in from the border.
QPointF scanInward(const QImage& image, const QPointF& ray)
{
    const double a = ray.x();
    const double b = ray.y();
    const double m = std::max(std::abs(100 * a), std::abs(100 * b));
    double x = 100 * a * (50 / m) + 50;
    double y = 100 * b * (50 / m) + 50;
    int i = 0;
    for (;;) {
        if (x > 0 && x < kScanSize && y > 0 && y < kScanSize && image.pixel(int(x), int(y)) != 0)
            break;
        if ((x - 50) * a >= 0 && (y - 50) * b >= 0 && i < kMaxScanSteps) {
            x -= a;
            y -= b;
            ++i;
        } else {
            break;
        }
    }
    return toUnit(x, y);
}

// The marker region of a recolourable picture, from its scan image.
QPolygonF scanColorRegion(const QImage& image)
{
    QPolygonF region;
    if (image.isNull())
        return region;
    const QList<QPointF>& rays = scanRays();
    region.reserve(rays.size());
    for (const QPointF& ray : rays)
        region.append(scanOutward(image, ray));
    return region;
}

QPolygonF wholeBoxRegion()
{
    return QPolygonF({{0.5, 0.5}, {-0.5, 0.5}, {-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}});
}

// The visible outline of a picture, from its scan image.
QPolygonF scanOutline(const QImage& image)
{
    QPolygonF outline;
    if (image.isNull())
        return outline;
    QPolygonF points;
    const QList<QPointF>& rays = scanRays();
    points.reserve(rays.size());
    for (const QPointF& ray : rays)
        points.append(scanInward(image, ray));

    // Move every point 0.03 inwards along the normal of the chord through
    // its neighbours, so shadows and link ends sit just inside the drawing.
    const qsizetype count = points.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QPointF& p = points.at(i);
        const QPointF& ahead = points.at((i + 6) % count);
        const QPointF& middle = points.at((i + 3) % count);
        const double dx = p.x() - ahead.x();
        const double dy = p.y() - ahead.y();
        const double d = std::abs(dx) + std::abs(dy);
        if (d != 0)
            outline.append(QPointF(middle.x() - 0.03 * dy / d, middle.y() + 0.03 * dx / d));
    }
    return outline;
}

// What a text's scan image gives, the marker region once asked for.
struct PictureScan
{
    QPolygonF outline;
    QPolygonF colorRegion;
    bool hasColorRegion = false;
};

// The scans depend on the text alone, and the same texts are set again and
// again: every picture of the factory each time it is made (once per test
// of a test run), every clone of a picture. A text that names an image
// (perhaps a file, which may change) is scanned each time.
constexpr qsizetype kMaxKeptScans = 512;

QMutex& pictureScansLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, PictureScan>& pictureScans()
{
    static QHash<QString, PictureScan> scans;
    return scans;
}

// The outline of the text's drawing and, for a recolourable picture, its
// marker region (else the whole box), from one scan image.
void scanPicture(const QString& svgText, bool recolorable, QPolygonF& outline, QPolygonF& colorRegion)
{
    const bool kept = !svgText.contains(QLatin1String("<image"));
    if (kept) {
        const QMutexLocker locker(&pictureScansLock());
        const auto found = pictureScans().constFind(svgText);
        if (found != pictureScans().constEnd() && (found->hasColorRegion || !recolorable)) {
            outline = found->outline;
            colorRegion = recolorable ? found->colorRegion : wholeBoxRegion();
            return;
        }
    }
    const QImage scan = renderScanImage(svgText);
    PictureScan made;
    made.outline = scanOutline(scan);
    if (recolorable) {
        made.colorRegion = scanColorRegion(scan);
        made.hasColorRegion = true;
    }
    outline = made.outline;
    colorRegion = recolorable ? made.colorRegion : wholeBoxRegion();
    if (kept) {
        const QMutexLocker locker(&pictureScansLock());
        QHash<QString, PictureScan>& scans = pictureScans();
        if (scans.size() >= kMaxKeptScans && !scans.contains(svgText))
            scans.clear();
        scans.insert(svgText, made);
    }
}

const QRegularExpression& linearGradientPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<linearGradient"));
    return pattern;
}

const QRegularExpression& radialGradientPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<radialGradient"));
    return pattern;
}

const QRegularExpression& conicalGradientPattern()
{
    static const QRegularExpression pattern(QStringLiteral("<conicalGradient"));
    return pattern;
}

// The view box's width over its height; 1.0 without a usable view box.
double viewBoxRatio(const QSvgRenderer* renderer)
{
    if (!renderer)
        return 1.0;
    const QRectF box = renderer->viewBoxF();
    // A view box without width would give a ratio of 0 and divisions by it.
    if (box.height() > 0 && box.width() > 0 && std::isfinite(box.width() / box.height()))
        return box.width() / box.height();
    return 1.0;
}

bool onRendererThread(const QSvgRenderer* renderer)
{
    return renderer->thread() == QThread::currentThread();
}

// An idea's picture in its colours, kept in its drawing data: the recoloured
// bytes and a renderer loaded with them once, which draws only play.
struct IdeaDrawing
{
    QByteArray svg;
    std::shared_ptr<QSvgRenderer> renderer;
};

constexpr int kDrawingProperty = 4;

IdeaDrawing makeIdeaDrawing(const QByteArray& svg)
{
    // Copies of the data may outlive it on another thread; an animated
    // picture's timer must be stopped in the renderer's own thread.
    auto release = [](QSvgRenderer* renderer) {
        if (onRendererThread(renderer))
            delete renderer;
        else
            renderer->deleteLater();
    };
    return IdeaDrawing{svg, std::shared_ptr<QSvgRenderer>(new QSvgRenderer(svg), release)};
}

QString colorName(const QColor& color)
{
    return UIUtil::colorToString(color);
}

// A marker declaration such as "fill:#ff00ff" (any case) as a whole colour
// token: "fill:#ff00ff80" is another colour and is left alone.
QRegularExpression markerPattern(const QString& property)
{
    return QRegularExpression(property + QStringLiteral(":#ff00ff(?![0-9a-zA-Z])"),
                              QRegularExpression::CaseInsensitiveOption);
}

const QRegularExpression& fillMarker()
{
    static const QRegularExpression pattern = markerPattern(QStringLiteral("fill"));
    return pattern;
}

const QRegularExpression& stopColorMarker()
{
    static const QRegularExpression pattern = markerPattern(QStringLiteral("stop-color"));
    return pattern;
}

const QRegularExpression& solidColorMarker()
{
    static const QRegularExpression pattern = markerPattern(QStringLiteral("solid-color"));
    return pattern;
}

const QRegularExpression& strokeMarker()
{
    static const QRegularExpression pattern = markerPattern(QStringLiteral("stroke"));
    return pattern;
}

} // namespace

ShapePicture::ShapePicture(const QUuid& id)
    : Shape(id)
    , m_renderer(new QSvgRenderer(this))
{
    setName(QStringLiteral("picture"));
    setLongName(tr("Picture"));
    setDisplayName(tr("Picture"));
}

ShapePicture::~ShapePicture() = default;

void ShapePicture::setSvg(const QString& text, bool makeRecolorable)
{
    m_svgText = text;
    // The shape's renderer keeps the picture in its own colours; ideas in
    // their colours draw with renderers of their own.
    m_rendererSvg = text.toUtf8();
    if (m_renderer)
        m_renderer->load(m_rendererSvg);
    m_aspectRatio = viewBoxRatio(m_renderer);

    if (makeRecolorable) {
        const int fills = countUpToTwo(m_svgText, fillPattern());
        const int linear = countUpToTwo(m_svgText, linearGradientPattern());
        const int radial = countUpToTwo(m_svgText, radialGradientPattern());
        const int conical = countUpToTwo(m_svgText, conicalGradientPattern());
        const int solid = countUpToTwo(m_svgText, solidColorPattern());
        // Single-coloured: one test with exactly one find, the others none.
        m_recolorable = fills + linear + radial + conical + solid == 1;
        if (m_recolorable) {
            if (fills == 1)
                m_svgText.replace(fillPattern(), QStringLiteral("fill:#ff00ff"));
            else if (solid == 1)
                m_svgText.replace(solidColorPattern(), QStringLiteral("solid-color:#ff00ff"));
            else
                m_svgText.replace(stopColorPattern(), QStringLiteral("stop-color:#ff00ff"));
            m_svgText.replace(strokePattern(), QStringLiteral("stroke:#ff00ff"));
        }
    }

    // From the stored text, which now carries the marker: the renderer
    // holds the incoming colours, in which no marker region would be found.
    scanPicture(m_svgText, m_recolorable, m_outline, m_colorRegion);
}

void ShapePicture::updateColorRegion()
{
    m_colorRegion = m_recolorable ? scanColorRegion(renderScanImage(m_svgText)) : wholeBoxRegion();
}

void ShapePicture::updateOutline()
{
    m_outline = scanOutline(renderScanImage(m_svgText));
}

void ShapePicture::copyPictureFrom(const ShapePicture& other)
{
    copyFrom(other);
    setSvg(other.m_svgText, true);
}

QString ShapePicture::className() const
{
    return QStringLiteral("ShapePicture");
}

void ShapePicture::accept(ShapeActor* actor)
{
    if (actor)
        actor->visit(this);
}

void ShapePicture::readAttributes(const QDomNode& element)
{
    Shape::readAttributes(element);
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QString tag = child.toElement().tagName().toLower();
        const QString text = UIUtil::cdataText(child);
        if (text.isEmpty())
            continue;
        if (tag == QLatin1String("svgxmldata"))
            setSvg(text, true);
        else if (tag == QLatin1String("svgxml"))
            setSvg(UIUtil::unescapeXmlEntities(text), true);
        else if (tag == QLatin1String("svgx64"))
            setSvg(UIUtil::svgxToSvgText(UIUtil::base64ToBytes(text)), true);
    }
}

bool ShapePicture::isEqual(const Shape* other) const
{
    if (!Shape::isEqual(other))
        return false;
    const auto* picture = dynamic_cast<const ShapePicture*>(other);
    return picture && picture->m_svgText == m_svgText;
}

Shape* ShapePicture::clone() const
{
    auto* shape = new ShapePicture();
    shape->copyFrom(*this);
    shape->setSvg(m_svgText, true);
    return shape;
}

QStringList ShapePicture::attributeList() const
{
    return Shape::attributeList() << QStringLiteral("svg") << m_svgText;
}

void ShapePicture::setAttributeList(const QStringList& pairs)
{
    Shape::setAttributeList(pairs);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs.at(i) == QLatin1String("svg")) {
            setSvg(pairs.at(i + 1), true);
            break;
        }
    }
}

QPolygonF ShapePicture::outlinePolygon(const QPointF& pos, const ShapeDrawData* data) const
{
    return unitPointsToOutline(m_outline, pos, data);
}

int ShapePicture::aspectRatioMode() const
{
    return 1;
}

void ShapePicture::applyTitleLayout(double scale, ShapeDrawData* data) const
{
    updateColors(data);
    Shape::applyTitleLayout(scale, data);
}

void ShapePicture::updateColors(ShapeDrawData* data) const
{
    if (!data || !m_recolorable)
        return;
    const QColor fill = data->fillColor();
    const QColor line = data->lineColor();
    const int style = data->fillStyle();
    const bool cached = data->hasProperty(3) && data->property(0).value<QColor>() == fill
        && data->property(2).toInt() == style && data->property(3).value<QColor>() == line;
    if (cached) {
        // Cached bytes set without their renderer get one now, not per draw.
        const QByteArray svg = data->property(1).toByteArray();
        if (data->property(kDrawingProperty).value<IdeaDrawing>().svg != svg)
            data->setProperty(kDrawingProperty, QVariant::fromValue(makeIdeaDrawing(svg)));
        return;
    }

    data->setProperty(0, fill);
    QString s = m_svgText;
    s.replace(fillMarker(), QStringLiteral("fill:%1").arg(colorName(fill)));
    if (style == 14 || style == 15) {
        // Gradient styles: the first stop lighter, the others darker, as the
        // gradient brushes of the geometric shapes.
        s.replace(stopColorMarker(), QStringLiteral("stop-color:%1").arg(colorName(fill.lighter(80))));
        static const QRegularExpression firstStop(QStringLiteral("stop-color([:=]| [:=])#[0-9a-zA-Z]*"));
        const QRegularExpressionMatch match = firstStop.match(s);
        if (match.hasMatch()) {
            // Exactly the declaration found, whatever the length of its
            // colour: a fixed length would cut into the text after a short one.
            s.replace(match.capturedStart(), match.capturedLength(),
                      QStringLiteral("stop-color:%1").arg(colorName(fill.lighter(120))));
        }
        if (style == 15)
            s.replace(QStringLiteral("linearGradient"), QStringLiteral("radialGradient"));
        else
            s.replace(QStringLiteral("radialGradient"), QStringLiteral("linearGradient"));
    } else {
        s.replace(stopColorMarker(), QStringLiteral("stop-color:%1").arg(colorName(fill)));
    }
    s.replace(solidColorMarker(), QStringLiteral("solid-color:%1").arg(colorName(fill)));
    s.replace(strokeMarker(), QStringLiteral("stroke:%1").arg(colorName(line)));
    const QByteArray svg = s.toUtf8();
    data->setProperty(1, svg);
    data->setProperty(2, style);
    data->setProperty(3, line);
    data->setProperty(kDrawingProperty, QVariant::fromValue(makeIdeaDrawing(svg)));
}

double ShapePicture::aspectRatio(const ShapeDrawData* data) const
{
    Q_UNUSED(data)
    return m_aspectRatio;
}

QPainterPath ShapePicture::titleAreaPath(const QRectF& rect) const
{
    if (m_colorRegion.isEmpty())
        return QPainterPath();
    QPolygonF polygon;
    polygon.reserve(m_colorRegion.size());
    for (const QPointF& p : m_colorRegion)
        polygon.append(QPointF(p.x() * rect.width(), p.y() * rect.height()));
    QPainterPath path;
    path.addPolygon(polygon);
    return path.simplified();
}

void ShapePicture::draw(QPainter* painter, const QSizeF& size, const ShapeDrawData* data,
                        const double& scale, bool selected, bool iconMode, bool antialias,
                        bool fullOpacity, double shadowScale, bool extraFlag) const
{
    Q_UNUSED(scale)
    Q_UNUSED(selected)
    Q_UNUSED(iconMode)
    Q_UNUSED(antialias)
    Q_UNUSED(fullOpacity)
    Q_UNUSED(extraFlag)
    if (!painter || !data)
        return;
    const QTransform& t = data->transform();

    if (shadowScale != 1.0) {
        const double sx = std::sqrt(t.m11() * t.m11() + t.m21() * t.m21());
        const double sy = std::sqrt(t.m12() * t.m12() + t.m22() * t.m22());
        if (sx > 0 && sy > 0) {
            painter->save();
            painter->setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
            painter->setOpacity(0.5);
            painter->scale(sx, sy);
            painter->setTransform(shadowTransform(size, shadowScale), true);
            painter->scale(1 / sx, 1 / sy);
            // The outline polygon already carries the transform and offset.
            painter->drawPolygon(outlinePolygon(QPointF(0, 0), data), Qt::OddEvenFill);
            painter->restore();
        }
    }

    // Only renderers loaded beforehand are played: the shape's own, or the
    // one updateColors made for data's colours. Rendering keeps state in the
    // renderer, so a draw on another thread loads a copy of its own.
    QSvgRenderer* renderer = m_renderer;
    QByteArray svg = m_rendererSvg;
    IdeaDrawing drawing;
    if (m_recolorable && data->hasProperty(1)) {
        svg = data->property(1).toByteArray();
        drawing = data->property(kDrawingProperty).value<IdeaDrawing>();
        renderer = drawing.svg == svg ? drawing.renderer.get() : nullptr;
    }
    std::unique_ptr<QSvgRenderer> local;
    if (renderer && !onRendererThread(renderer))
        renderer = nullptr;
    if (!renderer && !svg.isEmpty()) {
        local = std::make_unique<QSvgRenderer>(svg);
        renderer = local.get();
    }

    painter->save();
    painter->translate(data->shapeOffset());
    painter->setWorldTransform(t, true);
    const double ratio = aspectRatio(data);
    const double w = size.width();
    const double h = size.height();
    const QRectF target(-w * 0.5, std::trunc(-h / (ratio * 2)), w, std::trunc(h / ratio));
    if (renderer)
        renderer->render(painter, target);
    painter->restore();
}

} // namespace Orbel::ShapeLib
