// A real document shown by a real Canvas in a shown CanvasView (offscreen),
// driven by mouse and key events sent to the view's viewport.
#pragma once

#include "core/uiutil/vec2d.h"

#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>

class QMimeData;
class QWidget;

namespace Orbel::Document {
class DocumentObj;
class DocumentUndoStack;
class IdeaNode;
class LayeredNode;
class LinkNode;
} // namespace Orbel::Document

namespace Orbel::MMView {
class Canvas;
class CanvasIdeaNode;
class CanvasView;
} // namespace Orbel::MMView

namespace Orbel::Test {

// A mouse event of the type at the viewport point, sent to the viewport
// straight away (no modifiers).
void sendMouse(QWidget* viewport, int type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons);

// Clicks the standard button of the visible message box shown last; false
// when there is no such box or button.
bool clickMessageBoxButton(int standardButton);
// Answers the next modal message box, once it shows, with the button.
void answerNextModalBox(int standardButton);

class InputFixture
{
public:
    // An active document with an undo stack, its canvas shown in a view of
    // the size; the view is shown and exposed.
    explicit InputFixture(const QSize& size = QSize(800, 600));
    ~InputFixture();

    InputFixture(const InputFixture&) = delete;
    InputFixture& operator=(const InputFixture&) = delete;

    Orbel::Document::DocumentObj* document() const { return m_document.get(); }
    Orbel::Document::LayeredNode* layers() const;
    Orbel::Document::DocumentUndoStack* stack() const;
    Orbel::MMView::Canvas* canvas() const { return m_canvas; }
    Orbel::MMView::CanvasView* view() const { return m_view.get(); }
    QWidget* viewport() const;

    Orbel::Document::IdeaNode* addIdea(const QString& title, const Orbel::UIUtil::Vec2D& at, int kind = 1);
    Orbel::Document::LinkNode* link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to);
    Orbel::MMView::CanvasIdeaNode* itemOf(const Orbel::Document::IdeaNode* idea) const;
    // Forgets the steps so far and marks the document clean.
    void clearHistory();
    // No zoom or 3D transition, no idea item on its way to a new place.
    bool settled() const;
    // Scene rectangle from the map, view centred on the scene point.
    void centreOn(const QPointF& scenePoint);

    // Viewport points.
    QPoint viewPoint(const QPointF& scenePoint) const;
    QPoint viewPoint(const Orbel::Document::IdeaNode* idea) const;
    void press(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const QPoint& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void doubleClick(const QPoint& at);
    // Enter, move and drop of the data at the viewport point, as a drag from
    // another program; whether the view took the drop.
    bool drop(QMimeData* data, const QPoint& at);
    // Press, steps moves along the line, release.
    void drag(const QPoint& from, const QPoint& to, int steps);

private:
    void send(int type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers);

    std::unique_ptr<Orbel::Document::DocumentObj> m_document;
    Orbel::MMView::Canvas* m_canvas = nullptr;
    std::unique_ptr<Orbel::MMView::CanvasView> m_view;
    // Successive clicks are spaced beyond the double-click interval.
    qint64 m_clock = 0;
};

} // namespace Orbel::Test
