#include "widgets/images/dropshadowpixmap.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointF>

#include <cmath>

namespace Orbel::UIUtil {

QPixmap dropShadowPixmap(const QPixmap& pixmap, const QColor& color, double blurRadius, const QPointF& offset)
{
    if (pixmap.isNull())
        return QPixmap();
    QGraphicsScene scene;
    auto* item = new QGraphicsPixmapItem(pixmap);
    auto* effect = new QGraphicsDropShadowEffect;
    effect->setBlurRadius(blurRadius);
    effect->setOffset(offset);
    effect->setColor(color);
    item->setGraphicsEffect(effect);
    scene.addItem(item);

    const QSize size = pixmap.size()
        + QSize(int(std::abs(offset.x()) * 2), int(std::abs(offset.y()) * 2));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(), QRectF(), Qt::KeepAspectRatio);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace Orbel::UIUtil
