#pragma once

#include <QColor>
#include <QGraphicsObject>

#include <optional>

namespace Orbel::MMView {

// The small square handle dragged on the canvas: the base of the size
// handles of ideas and the bend-point handles of links. It holds its size and
// colour and draws the square; dragging is the subclasses' business.
class CanvasDragPoint : public QGraphicsObject
{
public:
    enum { Type = UserType + 500 };

    // The parent is the owning canvas item; pos is in its coordinates.
    CanvasDragPoint(QGraphicsItem* parent, double size, const QPointF& pos, const QColor& color);
    ~CanvasDragPoint() override;

    // The edge length of a handle: half the program's icon size (the
    // normal size where no options are set).
    static double standardSize();

    QColor color() const { return m_color; }
    // The owner repaints.
    void setColor(const QColor& color) { m_color = color; }
    double size() const { return m_size; }
    // The pointer's cursor over the handle (the canvas shows it; no item
    // keeps one); none for the viewport's own.
    virtual std::optional<Qt::CursorShape> cursorShape() const { return std::nullopt; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QColor m_color;
    double m_size;
};

} // namespace Orbel::MMView
