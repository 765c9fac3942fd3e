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
    // The scene's own rectangle is the picture's, without the shadow: the
    // picture would be stretched over the whole image and the shadow cut
    // off. The picture sits in the middle of the room for the offset.
    const QRectF source(-std::abs(offset.x()), -std::abs(offset.y()), size.width(), size.height());
    scene.render(&painter, QRectF(image.rect()), source, Qt::KeepAspectRatio);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace Orbel::UIUtil
