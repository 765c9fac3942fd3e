/*
 * Draws the small square pictures that stand for link widths, pen styles and arrow styles. Each
 * public function builds a text key from its arguments and hands it to drawnOnce with a lambda
 * that paints the picture; pen and arrow pictures start from a transparent square.
 */
#include "mapview/manager/commandicons.h"

#include "mapview/items/canvaslinknode.h"
#include "media/icons/icondatabase.h"
#include "shapes/shapedrawdata.h"
#include "widgets/actions/actionicons.h"

#include <QPainter>
#include <QPen>

namespace Orbel::MMView::CommandIcons {

namespace {

QPixmap transparentSquare(int side)
{
    // A new pixmap's contents are undefined, so it is filled before anything is painted on it.
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(255, 255, 255, 0));
    return pixmap;
}

QPixmap drawArrowStyleIcon(int direction, int arrowStyle, int side);

} // namespace

int iconSide()
{
    // Falls back to 16 without an icon database or when its size is not positive.
    const int side = IconDB::IconDatabase::hasInstance() ? IconDB::IconDatabase::Instance()->iconSize() : 0;
    return side > 0 ? side : 16;
}

// Each window's command set draws the same pictures: drawn once each.

QPixmap linkWidthIcon(int width, int side)
{
    // The key must hold every value the picture depends on, or different looks would share one
    // picture.
    return OrbelWidgets::drawnOnce(QStringLiteral("link width %1 %2").arg(width).arg(side),
                                   [=] { return ShapeLib::lineWidthPixmap(side, width); });
}

QPixmap penStyleIcon(int penStyle, int side)
{
    return OrbelWidgets::drawnOnce(QStringLiteral("pen style %1 %2").arg(penStyle).arg(side), [=] {
        QPixmap pixmap = transparentSquare(side);
        QPainter painter(&pixmap);
        painter.setPen(QPen(QBrush(Qt::black), 1, Qt::PenStyle(penStyle), Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(QPoint(0, side / 2), QPoint(side, side / 2));
        // Painting must end before the pixmap is returned.
        painter.end();
        return pixmap;
    });
}

QPixmap arrowStyleIcon(int direction, int arrowStyle, int side)
{
    return OrbelWidgets::drawnOnce(QStringLiteral("arrow style %1 %2 %3").arg(direction).arg(arrowStyle).arg(side),
                                   [=] { return drawArrowStyleIcon(direction, arrowStyle, side); });
}

namespace {

QPixmap drawArrowStyleIcon(int direction, int arrowStyle, int side)
{
    QPixmap pixmap = transparentSquare(side);
    // A -1 in either argument gives a blank square, without even the line.
    if (direction == -1 || arrowStyle == -1)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine));
    const QPointF left(0, side / 2);
    const QPointF right(side, side / 2);
    painter.drawLine(left, right);
    painter.setBrush(Qt::black);
    // Whole-number division: a side of 16 gives a head size of 5 and the line at 8.
    const int headSize = side / 3;
    // Direction 3 passes both tests and gets two heads; 0 passes neither and leaves the plain
    // line.
    if (direction == 1 || direction == 3)
        CanvasLinkNode::drawArrowHead(right, left, headSize, arrowStyle, &painter);
    if (direction == 2 || direction == 3)
        CanvasLinkNode::drawArrowHead(left, right, headSize, arrowStyle, &painter);
    painter.end();
    return pixmap;
}

} // namespace

} // namespace Orbel::MMView::CommandIcons
