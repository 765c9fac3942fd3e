/*
 * Draws a filled square centred on the item's own origin and reports its moves to the canvas's
 * hover index. The parent item places it, and the base class handles dragging through the movable
 * flag.
 */
#include "mapview/items/canvasdragpoint.h"

#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/pulsebackdrop.h"
#include "mapview/items/madeitemoptions.h"

#include <QGraphicsScene>
#include <QPainter>

namespace Orbel::MMView {

CanvasDragPoint::CanvasDragPoint(QGraphicsItem* parent, double size, const QPointF& pos, const QColor& color)
    : QGraphicsObject(parent)
    , m_color(color)
    , m_size(size)
{
    // Hover comes from the canvas (CanvasHover), whose index follows the
    // handle's moves.
    setFlags(ItemIsMovable | ItemSendsGeometryChanges);
    // Set after the flags: without ItemSendsGeometryChanges, itemChange would not hear of this
    // first position.
    setPos(pos);
}

double CanvasDragPoint::standardSize()
{
    return MadeItemOptions::dragPointSize();
}

CanvasDragPoint::~CanvasDragPoint()
{
    // Leaves the scene here, while virtual calls made during removal still reach this class's
    // boundingRect and itemChange.
    if (QGraphicsScene* owner = scene())
        owner->removeItem(this);
}

QVariant CanvasDragPoint::itemChange(GraphicsItemChange change, const QVariant& value)
{
    CanvasHoverIndex::follow(this, change, value);
    return QGraphicsObject::itemChange(change, value);
}

QRectF CanvasDragPoint::boundingRect() const
{
    // Centred, so pos() is the handle's middle: size 8 spans -4 to 4 on both axes.
    return { -m_size / 2, -m_size / 2, m_size, m_size };
}

void CanvasDragPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (PulseBackdrop::setsAside(this, painter, option, widget))
        return;
    if (!painter)
        return;
    painter->save();
    painter->setBrush(QBrush(m_color, Qt::SolidPattern));
    // A pen's outline would reach past the filled square.
    painter->setPen(Qt::NoPen);
    // Whole units, truncated towards zero: the square's corners stay on the
    // pixel grid at zoom 1.
    const int corner = int(-m_size * 0.5);
    const int side = int(m_size);
    painter->drawRect(QRect(corner, corner, side, side));
    painter->restore();
}

} // namespace Orbel::MMView
