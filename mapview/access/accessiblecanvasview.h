// What a screen reader sees of the canvas view: a document whose children
// are the map's ideas, then its links.
#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QList>
#include <QPointer>

class QGraphicsObject;

namespace Orbel::MMView {

class CanvasItem;
class CanvasView;

class AccessibleCanvasView : public QAccessibleWidget
{
public:
    explicit AccessibleCanvasView(CanvasView* view);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;

private:
    // The living idea items, then the living link items. A walk over the
    // children asks the count first and then each child: the list is made
    // anew when the count is asked, so that the walk takes one pass.
    void rebuildChildren() const;
    CanvasItem* childItem(int index) const;

    QPointer<CanvasView> m_view;
    mutable QList<QPointer<QGraphicsObject>> m_children;
    mutable QHash<const QObject*, int> m_indexes;
};

} // namespace Orbel::MMView
