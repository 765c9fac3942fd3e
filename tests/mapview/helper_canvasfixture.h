// A real document shown by a real Canvas in a real QGraphicsView (offscreen),
// with ideas and links made through the model's own undoable creators.
#pragma once

#include "core/uiutil/vec2d.h"

#include <QList>
#include <QString>

#include <memory>

class QGraphicsItem;
class QGraphicsView;
class QImage;
class QPolygonF;
class QRect;
class QRectF;

namespace Orbel::Document {
class CanvasNode;
class DocumentObj;
class DocumentUndoStack;
class IdeaNode;
class LayeredNode;
class LinkNode;
} // namespace Orbel::Document

namespace Orbel::MMViewOptionsUI {
class MMViewOptionsContainer;
}

namespace Orbel::MMView {
class Canvas;
class CanvasIdeaNode;
class CanvasLinkNode;
} // namespace Orbel::MMView

namespace Orbel::Test {

// The services documents and items stand on: features, the icon, marker and
// cursor databases, the document registry and the shapes factory. Call in
// initTestCase (or init); Singleton::destroyAll() ends them.
void makeCanvasServices();
// Destroys what was deleted later, deleted children included.
void flushDeletes();

class CanvasFixture
{
public:
    // An active document with its default nodes and an undo stack, and a
    // canvas shown in a view; the canvas is attached to the document node
    // unless attach is false.
    explicit CanvasFixture(bool attach = true);
    ~CanvasFixture();

    CanvasFixture(const CanvasFixture&) = delete;
    CanvasFixture& operator=(const CanvasFixture&) = delete;

    Orbel::Document::DocumentObj* document() const { return m_document.get(); }
    Orbel::Document::LayeredNode* layers() const;
    Orbel::Document::CanvasNode* canvasNode() const;
    Orbel::Document::DocumentUndoStack* stack() const;
    Orbel::MMView::Canvas* canvas() const { return m_canvas; }
    QGraphicsView* view() const { return m_view.get(); }
    void attach();

    // An idea titled title at the flat position on layer 0, made undoably.
    Orbel::Document::IdeaNode* addIdea(const QString& title, const Orbel::UIUtil::Vec2D& at,
                                       int kind = 1);
    // One undoable link on layer 0, from is the parent end.
    Orbel::Document::LinkNode* link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to);
    Orbel::MMView::CanvasIdeaNode* itemOf(const Orbel::Document::IdeaNode* idea) const;
    Orbel::MMView::CanvasLinkNode* itemOf(const Orbel::Document::LinkNode* link) const;
    // Forgets the steps made so far.
    void clearHistory();

private:
    std::unique_ptr<Orbel::Document::DocumentObj> m_document;
    std::unique_ptr<QGraphicsView> m_view;
    Orbel::MMView::Canvas* m_canvas = nullptr;
};

// Point for point and exactly the same (QPointF's own == compares fuzzily).
bool samePolygon(const QPolygonF& a, const QPolygonF& b);

// The program's view options, in force while this lives (settings made
// when there are none); the items read them as the program's own.
class ViewOptionsInForce
{
public:
    ViewOptionsInForce();
    ~ViewOptionsInForce();
    ViewOptionsInForce(const ViewOptionsInForce&) = delete;
    ViewOptionsInForce& operator=(const ViewOptionsInForce&) = delete;
    MMViewOptionsUI::MMViewOptionsContainer& options() { return *m_options; }

private:
    std::unique_ptr<MMViewOptionsUI::MMViewOptionsContainer> m_options;
};

// The canvas's picture of a scene area on white, the grid hidden, and the
// links too unless withLinks: what the ideas draw alone.
QImage renderCanvasArea(MMView::Canvas* canvas, const QRectF& area, bool withLinks = true);

// The largest difference of two colours in one of their channels.
int channelDifference(unsigned int a, unsigned int b);
// How many pixels within the rectangle differ between the two images by more
// than the tolerance in a channel.
int differingPixels(const QImage& a, const QImage& b, const QRect& rect, int tolerance = 0);
// The bounds of the pixels where two pictures of one size, both 32-bit
// premultiplied ARGB, differ by more than the tolerance in a channel; empty
// when none does.
QRect differingArea(const QImage& a, const QImage& b, int tolerance);

// Every shown item of the scene that meets the area, topmost first, found
// by asking each item itself: what the scene's own search must give.
QList<QGraphicsItem*> walkedItems(const MMView::Canvas* canvas, const QRectF& area, Qt::ItemSelectionMode mode);

} // namespace Orbel::Test
