#include "mapview/items/titleshadow.h"

#include <QCache>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace Orbel::MMView {

namespace {

// Pictures by key, their cost in KiB: about 48 MiB of shadows.
QCache<QString, QImage>& cache()
{
    static QCache<QString, QImage> pictures(48 * 1024);
    return pictures;
}

// A sum of span values divided by span, as integer division gives it: the
// sum plus a half lies at least half a span's reciprocal from the nearest
// whole quotient, far more than a float's rounding moves it for sums of
// bytes, and the loops the division sits in stay vectorisable.
inline uchar boxAverage(int sum, float inverse)
{
    return uchar(int((float(sum) + 0.5f) * inverse));
}

// Blurs an alpha mask of w by h values, rows stride apart, as blurAlpha
// describes; radius is at least one.
void blurMask(uchar* bits, int w, int h, qsizetype stride, double radius)
{
    const int r = std::max(1, int(std::lround(std::min(radius, 250.0) / 3.0)));
    const int span = 2 * r + 1;
    const float inverse = 1.0f / float(span);
    // Each pass averages over a box of span values, the values beyond the
    // picture's edges counted as zero. Along a row the sums of boxes are
    // differences of the row's running sums (zero for the r places before
    // it, the row's total for the r after), so that the averages need no
    // value of the one before; down the columns a row of running sums
    // steps over the picture copied with r zero rows above and below. The
    // buffers are kept from one mask to the next.
    static thread_local std::vector<int> prefixKept;
    static thread_local std::vector<uchar> rowsKept;
    static thread_local std::vector<int> sumsKept;
    prefixKept.assign(size_t(w + span), 0);
    rowsKept.resize(size_t(w) * size_t(h + span));
    sumsKept.resize(size_t(w));
    // Read through plain pointers: the loops store bytes, which might
    // otherwise alias the kept vectors themselves.
    int* const prefix = prefixKept.data();
    uchar* const rows = rowsKept.data();
    int* const sums = sumsKept.data();
    std::fill(rows, rows + qsizetype(r) * w, uchar(0));
    std::fill(rows + qsizetype(h + r) * w, rows + qsizetype(h + span) * w, uchar(0));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            uchar* row = bits + y * stride;
            int* const running = prefix + r + 1;
            int total = 0;
            for (int x = 0; x < w; ++x) {
                total += row[x];
                running[x] = total;
            }
            std::fill(prefix + r + 1 + w, prefix + w + span, total);
            const int* const from = prefix;
            const int* const to = prefix + span;
            for (int i = 0; i < w; ++i)
                row[i] = boxAverage(to[i] - from[i], inverse);
        }
        // The columns a row at a time: a running sum per column.
        for (int y = 0; y < h; ++y)
            std::copy(bits + y * stride, bits + y * stride + w, rows + qsizetype(y + r) * w);
        std::fill(sums, sums + w, 0);
        for (int y = 0; y < span - 1; ++y) {
            const uchar* in = rows + qsizetype(y) * w;
            for (int x = 0; x < w; ++x)
                sums[x] += in[x];
        }
        for (int y = 0; y < h; ++y) {
            const uchar* in = rows + qsizetype(y + span - 1) * w;
            const uchar* out = rows + qsizetype(y) * w;
            uchar* row = bits + y * stride;
            for (int x = 0; x < w; ++x) {
                const int sum = sums[x] + in[x];
                row[x] = boxAverage(sum, inverse);
                sums[x] = sum - out[x];
            }
        }
    }
}

} // namespace

void TitleShadow::blurAlpha(QImage& mask, double radius)
{
    if (mask.isNull() || mask.format() != QImage::Format_Alpha8 || !(radius >= 1.0))
        return;
    blurMask(mask.bits(), mask.width(), mask.height(), mask.bytesPerLine(), radius);
}

namespace {

// A row of the triple box blur of blurMask applied to a span of full ink
// from a to b (fractions of a pixel at its ends), over n pixels with no ink
// beyond them: what the blur makes of a band of ink, one axis at a time.
void blurredSpan(std::vector<float>& out, int n, double a, double b, int r)
{
    out.assign(size_t(n), 0.0f);
    for (int i = std::max(0, int(std::floor(a))); i < n && i < b; ++i)
        out[size_t(i)] = float(std::max(0.0, std::min<double>(i + 1, b) - std::max<double>(i, a)));
    if (r < 1)
        return;
    static thread_local std::vector<float> sums;
    sums.resize(size_t(n) + 1);
    const float inverse = 1.0f / float(2 * r + 1);
    for (int pass = 0; pass < 3; ++pass) {
        sums[0] = 0.0f;
        for (int i = 0; i < n; ++i)
            sums[size_t(i) + 1] = sums[size_t(i)] + out[size_t(i)];
        for (int i = 0; i < n; ++i)
            out[size_t(i)] = (sums[size_t(std::min(n, i + r + 1))] - sums[size_t(std::max(0, i - r))]) * inverse;
    }
}

} // namespace

namespace {
// Painting happens on the GUI thread only.
int omittedDepth = 0;
} // namespace

TitleShadow::Omitted::Omitted()
{
    ++omittedDepth;
}

TitleShadow::Omitted::~Omitted()
{
    --omittedDepth;
}

bool TitleShadow::omitted()
{
    return omittedDepth > 0;
}

bool TitleShadow::picture(QPainter* painter, const QString& key, const QRectF& textRect, double radius,
                          const QPointF& offset, const QColor& colour, const MaskMaker& makeMask)
{
    if (omitted() || !painter || textRect.isEmpty() || !colour.isValid() || colour.alpha() == 0)
        return false;
    // The picture is made in device pixels, as a shadow is measured.
    const double scale = std::sqrt(std::abs(painter->worldTransform().determinant()));
    if (!std::isfinite(scale) || scale < 1e-3 || !std::isfinite(radius) || !std::isfinite(offset.x())
        || !std::isfinite(offset.y()))
        return false;
    radius = std::clamp(radius, 0.0, 250.0);
    const int pad = int(std::ceil(radius)) + 1;
    const double w = std::ceil(textRect.width() * scale) + 2 * pad;
    const double h = std::ceil(textRect.height() * scale) + 2 * pad;
    if (!(w <= MaxSide + 2 * pad && h <= MaxSide + 2 * pad))
        return false;
    const int dpi = painter->device() ? painter->device()->logicalDpiY() : 96;

    // The key is never shown: the look's measures go in as their bits,
    // but the scale as five digits, so that scales that differ only past
    // them share one picture.
    const std::array<quint64, 5> measures = {
        std::bit_cast<quint64>(radius), quint64(colour.rgba()), quint64(qint64(dpi)), std::bit_cast<quint64>(w),
        std::bit_cast<quint64>(h),
    };
    static_assert(sizeof(measures) % sizeof(QChar) == 0);
    QString fullKey;
    fullKey.reserve(key.size() + 16 + qsizetype(sizeof(measures) / sizeof(QChar)));
    fullKey.append(key);
    fullKey.append(QLatin1Char('|'));
    fullKey.append(QString::number(scale, 'g', 5));
    fullKey.append(QLatin1Char('|'));
    fullKey.append(reinterpret_cast<const QChar*>(measures.data()), qsizetype(sizeof(measures) / sizeof(QChar)));
    QImage* kept = cache().object(fullKey);
    if (!kept) {
        const int columns = int(w);
        const int lines = int(h);
        // The coverage, blurred, in a buffer kept from one picture to the
        // next.
        static thread_local std::vector<uchar> maskKept;
        maskKept.resize(size_t(columns) * size_t(lines));
        uchar* const mask = maskKept.data();
        makeMask(mask, columns, lines, MaskGeometry{ scale, pad, dpi, radius });
        QImage tinted(columns, lines, QImage::Format_ARGB32_Premultiplied);
        // The colour at each of the mask's 256 values, looked up per pixel;
        // the titles of a map mostly share one shadow colour (shadows are
        // drawn on the GUI thread only, as their cache is kept).
        const QRgb base = colour.rgba();
        static QRgb shadesOf = 0;
        static std::array<QRgb, 256> shades = {};
        if (shadesOf != base || shades[255] == 0) {
            for (int value = 0; value < 256; ++value)
                shades[size_t(value)] =
                    qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), value * qAlpha(base) / 255));
            shadesOf = base;
        }
        for (int y = 0; y < lines; ++y) {
            const uchar* from = mask + qsizetype(y) * columns;
            auto* to = reinterpret_cast<QRgb*>(tinted.scanLine(y));
            for (int x = 0; x < columns; ++x)
                to[x] = shades[from[x]];
        }
        kept = new QImage(std::move(tinted));
        const int cost = std::max(1, int(w * h * 4 / 1024));
        if (!cache().insert(fullKey, kept, cost))
            return false; // larger than the whole cache: deleted by insert
        kept = cache().object(fullKey);
        if (!kept)
            return false;
    }
    const QRectF target(textRect.left() + (offset.x() - pad) / scale, textRect.top() + (offset.y() - pad) / scale,
                        w / scale, h / scale);
    // The picture is made at the device's scale: drawn at whole device
    // pixels it is copied as it is. Scaled by a transform, the raster engine
    // would pick its pixels from where each painted span starts, so a part
    // of the map repainted alone would show the shadow a pixel off.
    const QTransform world = painter->worldTransform();
    if (!painter->viewTransformEnabled() && world.type() <= QTransform::TxScale && world.m11() == world.m22()
        && world.m11() > 0) {
        const QPointF at = world.map(target.topLeft());
        painter->save();
        painter->setWorldTransform(QTransform());
        painter->drawImage(QPoint(int(std::lround(at.x())), int(std::lround(at.y()))), *kept);
        painter->restore();
        return true;
    }
    painter->drawImage(target, *kept, QRectF(kept->rect()));
    return true;
}

bool TitleShadow::draw(QPainter* painter, const QString& key, const QRectF& textRect, double radius,
                       const QPointF& offset, const QColor& colour, const std::function<void(QPainter*)>& drawText)
{
    if (!drawText)
        return false;
    return picture(painter, key, textRect, radius, offset, colour,
                   [&](uchar* mask, int columns, int lines, const MaskGeometry& at) {
                       QImage glyphs(columns, lines, QImage::Format_ARGB32_Premultiplied);
                       glyphs.setDotsPerMeterX(int(std::lround(at.dpi / 0.0254)));
                       glyphs.setDotsPerMeterY(int(std::lround(at.dpi / 0.0254)));
                       glyphs.fill(Qt::transparent);
                       QPainter inner(&glyphs);
                       inner.translate(at.pad, at.pad);
                       inner.scale(at.scale, at.scale);
                       inner.translate(-textRect.topLeft());
                       drawText(&inner);
                       inner.end();
                       // The glyphs' coverage, then blurred.
                       for (int y = 0; y < lines; ++y) {
                           const auto* from = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
                           uchar* to = mask + qsizetype(y) * columns;
                           for (int x = 0; x < columns; ++x)
                               to[x] = uchar(qAlpha(from[x]));
                       }
                       if (at.radius >= 1.0)
                           blurMask(mask, columns, lines, columns, at.radius);
                   });
}

bool TitleShadow::drawInk(QPainter* painter, const QString& key, const QRectF& textRect,
                          const std::vector<InkBand>& bands, double radius, const QPointF& offset,
                          const QColor& colour)
{
    if (bands.empty())
        return false;
    // Apart from the drawn pictures' by the text's own key.
    return picture(painter, key + QStringLiteral("|ink"), textRect, radius, offset, colour,
                   [&](uchar* mask, int columns, int lines, const MaskGeometry& at) {
                       // Each band's ink spread evenly over it and blurred as
                       // blurMask blurs: the blur of an even band is the
                       // product of the blurs of its two spans.
                       const int r = at.radius >= 1.0 ? std::max(1, int(std::lround(at.radius / 3.0))) : 0;
                       // Buffers kept from one picture to the next.
                       static thread_local std::vector<float> sumsKept;
                       static thread_local std::vector<float> across;
                       static thread_local std::vector<float> down;
                       sumsKept.assign(size_t(columns) * size_t(lines), 0.0f);
                       float* const sums = sumsKept.data();
                       for (const InkBand& band : bands) {
                           if (!(band.coverage > 0.0) || band.rect.isEmpty())
                               continue;
                           const QRectF in((band.rect.left() - textRect.left()) * at.scale + at.pad,
                                           (band.rect.top() - textRect.top()) * at.scale + at.pad,
                                           band.rect.width() * at.scale, band.rect.height() * at.scale);
                           blurredSpan(across, columns, in.left(), in.right(), r);
                           blurredSpan(down, lines, in.top(), in.bottom(), r);
                           const float coverage = float(std::min(1.0, band.coverage)) * 255.0f;
                           const float* const along = across.data();
                           for (int y = 0; y < lines; ++y) {
                               const float weight = coverage * down[size_t(y)];
                               if (weight <= 0.0f)
                                   continue;
                               float* row = sums + qsizetype(y) * columns;
                               for (int x = 0; x < columns; ++x)
                                   row[x] += weight * along[x];
                           }
                       }
                       const qsizetype count = qsizetype(columns) * lines;
                       for (qsizetype i = 0; i < count; ++i)
                           mask[i] = uchar(std::min(sums[i], 255.0f) + 0.5f);
                   });
}

QMarginsF TitleShadow::reach(double radius, const QPointF& offset, double scale)
{
    if (!std::isfinite(radius) || !std::isfinite(offset.x()) || !std::isfinite(offset.y()) || !std::isfinite(scale)
        || scale < 1e-3)
        return {};
    // The picture's padding, the offset, a pixel the text's width is
    // rounded up by, and half a pixel the picture is placed to.
    const double pad = std::ceil(std::clamp(radius, 0.0, 250.0)) + 1.0;
    return { std::max(0.0, pad - offset.x() + 0.5) / scale, std::max(0.0, pad - offset.y() + 0.5) / scale,
             std::max(0.0, pad + offset.x() + 1.5) / scale, std::max(0.0, pad + offset.y() + 1.5) / scale };
}

int TitleShadow::cachedCount()
{
    return int(cache().count());
}

void TitleShadow::clearCache()
{
    cache().clear();
}

} // namespace Orbel::MMView
