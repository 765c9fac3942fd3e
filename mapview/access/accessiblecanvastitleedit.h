// What a screen reader sees of an open in-place title editor: an editable
// text, the only child of its idea or link, read and written through Qt's
// text interfaces.
//
// Offsets come from outside (an assistive client), so every offset, index
// and range is checked against the text: one outside it gives an empty
// answer (offsets -1) or changes nothing. Points and rectangles are screen
// coordinates, mapped through the editor's place in the scene and the view's
// viewport, since the text widget itself is shown only inside the canvas.
#pragma once

#include <QAccessibleObject>
#include <QGraphicsObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTextEdit>

class QGraphicsView;

namespace Orbel::Document {
class DrawableNode;
}

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;
class CanvasIdeaTitleTextEdit;
class CanvasItem;
class CanvasLinkNode;
class CanvasLinkTitleTextEdit;
class CanvasView;

class AccessibleCanvasTitleEdit : public QAccessibleObject,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface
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
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

protected:
    AccessibleCanvasTitleEdit(QTextEdit* edit, CanvasItem* owner, QGraphicsObject* ownerObject);

    QTextEdit* edit() const { return m_edit.data(); }
    // The owner item while it lives.
    CanvasItem* owner() const;
    // The editor's area in the owner's coordinates while it is closed.
    virtual QRectF closedArea() const = 0;
    // The view and viewport the rectangles are given through.
    QGraphicsView* rectView() const;

private:
    // Owner coordinates or the text widget's viewport coordinates to the
    // screen and back; nothing without a view.
    QRect ownerAreaToScreen(const QRectF& area) const;
    QRect editAreaToScreen(const QRectF& area) const;
    bool screenToEdit(const QPoint& screen, QPointF* inEditViewport) const;
    // Whether start..end is a range of the text; writes need the editor
    // writable as well.
    bool isRange(int start, int end) const;
    bool isWritable() const;
    void select(int start, int end);

    QPointer<QTextEdit> m_edit;
    QPointer<QGraphicsObject> m_ownerObject;
    CanvasItem* m_owner = nullptr;
    QPointer<CanvasView> m_canvasView;
    QPointer<Canvas> m_canvas;
    QPointer<Document::DrawableNode> m_node;
    QList<QPair<int, int>> m_selections;
};

class AccessibleCanvasIdeaTitleEdit : public AccessibleCanvasTitleEdit
{
public:
    AccessibleCanvasIdeaTitleEdit(CanvasIdeaTitleTextEdit* edit, CanvasIdeaNode* owner);

protected:
    QRectF closedArea() const override;

private:
    QPointer<CanvasIdeaNode> m_idea;
};

class AccessibleCanvasLinkTitleEdit : public AccessibleCanvasTitleEdit
{
public:
    AccessibleCanvasLinkTitleEdit(CanvasLinkTitleTextEdit* edit, CanvasLinkNode* owner);

protected:
    QRectF closedArea() const override;

private:
    QPointer<CanvasLinkNode> m_link;
};

} // namespace Orbel::MMView
