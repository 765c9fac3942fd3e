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

// One pass of a box of half-width r along a line of n values, step apart.
void boxPass(uchar* line, int n, int step, int r, std::vector<int>& scratch)
{
    scratch.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        scratch[size_t(i)] = line[i * step];
    const int width = 2 * r + 1;
    int sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += (i >= 0 && i < n) ? scratch[size_t(i)] : 0;
    for (int i = 0; i < n; ++i) {
        line[i * step] = uchar(sum / width);
        const int out = i - r;
        const int in = i + r + 1;
        sum += (in < n ? scratch[size_t(in)] : 0) - (out >= 0 ? scratch[size_t(out)] : 0);
    }
}

} // namespace

void TitleShadow::blurAlpha(QImage& mask, double radius)
{
    if (mask.isNull() || mask.format() != QImage::Format_Alpha8 || !(radius >= 1.0))
        return;
    const int r = std::max(1, int(std::lround(std::min(radius, 250.0) / 3.0)));
    const int w = mask.width();
    const int h = mask.height();
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(mask.scanLine(y), w, 1, r, scratch);
        for (int x = 0; x < w; ++x)
            boxPass(mask.bits() + x, h, int(mask.bytesPerLine()), r, scratch);
    }
}

bool TitleShadow::draw(QPainter* painter, const QString& key, const QRectF& textRect, double radius,
                       const QPointF& offset, const QColor& colour, const std::function<void(QPainter*)>& drawText)
{
    if (!painter || !drawText || textRect.isEmpty() || !colour.isValid() || colour.alpha() == 0)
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
    QImage* picture = cache().object(fullKey);
    if (!picture) {
        QImage glyphs(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        glyphs.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        glyphs.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        glyphs.fill(Qt::transparent);
        QPainter inner(&glyphs);
        inner.translate(pad, pad);
        inner.scale(scale, scale);
        inner.translate(-textRect.topLeft());
        drawText(&inner);
        inner.end();
        QImage mask = glyphs.convertToFormat(QImage::Format_Alpha8);
        blurAlpha(mask, radius);
        QImage tinted(mask.size(), QImage::Format_ARGB32_Premultiplied);
        const QRgb base = colour.rgba();
        for (int y = 0; y < mask.height(); ++y) {
            const uchar* from = mask.constScanLine(y);
            auto* to = reinterpret_cast<QRgb*>(tinted.scanLine(y));
            for (int x = 0; x < mask.width(); ++x) {
                const int a = from[x] * qAlpha(base) / 255;
                to[x] = qPremultiply(qRgba(qRed(base), qGreen(base), qBlue(base), a));
            }
        }
        picture = new QImage(std::move(tinted));
        const int cost = std::max(1, int(w * h * 4 / 1024));
        if (!cache().insert(fullKey, picture, cost))
            return false; // larger than the whole cache: deleted by insert
        picture = cache().object(fullKey);
        if (!picture)
            return false;
    }
    const QRectF target(textRect.left() + (offset.x() - pad) / scale, textRect.top() + (offset.y() - pad) / scale,
                        w / scale, h / scale);
    painter->drawImage(target, *picture, QRectF(picture->rect()));
    return true;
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
