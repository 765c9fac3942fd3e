// What a screen reader sees of an idea or a link on the map: a graphic named
// after its kind and title, whose value is the title.
#pragma once

#include <QAccessibleObject>
#include <QGraphicsObject>
#include <QPointer>

class QGraphicsView;

namespace Orbel::Document {
class DrawableNode;
}

namespace Orbel::MMView {

class Canvas;
class CanvasItem;
class CanvasIdeaNode;
class CanvasLinkNode;
class CanvasView;

// What ideas and links answer alike.
class AccessibleCanvasItem : public QAccessibleObject
{
public:
    bool isValid() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    // The value is the title: written as a typed title would be, and like
    // one refused while the map is read-only or the item locked.
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;

protected:
    AccessibleCanvasItem(CanvasItem* item, QGraphicsObject* object);

    CanvasItem* item() const;
    QAccessibleInterface* titleEditInterface() const;
    // Description and help.
    virtual QString description() const = 0;
    // The view whose viewport the rectangle is given through.
    virtual QGraphicsView* rectView() const;

    QPointer<QGraphicsObject> m_object;
    CanvasItem* m_item = nullptr;
    QPointer<CanvasView> m_canvasView;
    QPointer<Canvas> m_canvas;
    QPointer<Document::DrawableNode> m_node;
};

class AccessibleCanvasIdea : public AccessibleCanvasItem
{
public:
    explicit AccessibleCanvasIdea(CanvasIdeaNode* item);
    QAccessible::State state() const override;

protected:
    QString description() const override;
};

class AccessibleCanvasLink : public AccessibleCanvasItem
{
public:
    explicit AccessibleCanvasLink(CanvasLinkNode* item);

protected:
    QString description() const override;
    QGraphicsView* rectView() const override;
};

} // namespace Orbel::MMView
