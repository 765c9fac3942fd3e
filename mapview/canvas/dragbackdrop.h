#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QSet>
#include <QSize>
#include <QTransform>

#include <memory>
#include <optional>

class QGraphicsItem;
class QGraphicsView;
class QPaintEvent;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;

// Pictures of the background with every link that stays where it is, and
// of the still ideas, kept while ideas lying above every other idea (a
// selected leaf) are dragged on a flat map. At a small zoom thousands of
// long links cross the area a drag step repaints, and stroking them again
// was most of each step's paint: with the pictures, a step puts them down
// and paints the moving items over them.
//
// They are begun at the drag's first step, the view having held still
// since the press, so that the step's own paint makes them: it paints each
// item once, as the view would, but into a layer of its kind; the layers
// are then put down on the screen and the still ones kept, so that paint
// costs about what it costs without them. Their images are kept for the
// next drag of any view (one drag runs at a time) while a view is left.
// When a later step's paint is likely to reach past what they show, that
// paint is widened a few steps ahead of the pointer and made the same way,
// one paint of one rectangle. They go after
// a zoom, a scroll, a resize or a change of what moves (and are begun again
// once the view holds still, at most three times a drag), and after a
// change of the selection; a paint reaching beyond what the step moved
// (something else changed its look) paints as without them and has its
// area painted into them anew. When a moving idea lies below a still one or
// a link above an idea, on a tilted or turned map, and while a still idea
// moves on its own, the view paints as without them: each step would paint
// every still idea it reaches anyway. One difference is accepted: a moving
// link is drawn over the still links it crosses, where a whole paint draws
// those inserted after it over it. Keeping them out of the picture would
// mean stroking, at every step, the links the picture is there to spare.
class DragBackdrop : public QObject
{
public:
    explicit DragBackdrop(QGraphicsView* view);
    ~DragBackdrop() override;

    // After each pointer event: while the view's canvas drags ideas on a
    // flat map, the picture is made or kept; otherwise it goes.
    void follow(bool flat, const QPoint& pointer);
    // Around the view's own paint: whether this paint puts the pictures
    // down, or paints into them as it paints the screen.
    bool beginPaint(const QPaintEvent* event);
    void endPaint();
    // Within the view's background paint: true when the picture was drawn.
    bool drawBackground(QPainter* painter) const;
    // Within the view's background and foreground paints: where they paint
    // during a paint into the pictures (painter itself otherwise).
    QPainter* backgroundPainter(QPainter* painter);
    QPainter* foregroundPainter(QPainter* painter);
    // Within the view's foreground paint: the still ideas' picture, if no
    // idea was painted.
    void drawForeground(QPainter* painter) const;
    bool isKept() const { return m_kept; }
    int pictureCount() const { return m_kept ? (m_ideasKept ? 2 : 1) : 0; }
    // How many times this view began pictures for a drag.
    int beginCount() const { return m_begun; }
    // How many paints painted each item into the pictures.
    int layeredPaintCount() const { return m_layered; }
    void drop();

    // Called first in the paint of each map item: true when the paint under
    // way leaves the item out.
    static bool leavesOut(QGraphicsItem* item, QPainter* painter, const QStyleOptionGraphicsItem* option,
                          QWidget* widget);

private:
    enum class Kind { StillIdea, MovingIdea, StillLink, MovingLink, Other };
    enum class Making { Nothing, Layers };
    Kind kindOf(const QGraphicsItem* item) const;
    // The ideas the drag moves; false while a still idea moves on its own.
    bool movingIdeas(const Canvas* canvas, QList<const CanvasIdeaNode*>& moving) const;
    void makeNow();
    // What moves and how the items lie: false when the pictures cannot
    // show what a whole paint shows.
    bool begin(const Canvas* canvas);
    // Where the moving items and their links are on the viewport.
    QRect movedArea() const;
    void onSelectionChanged();
    // The first paint of a step: each item painted once, into the layer of
    // its kind, and the layers put down on the screen at its end.
    void beginLayers();
    void endLayers();
    QPainter* layerFor(Kind kind);
    void drawIdeas(QPainter* painter) const;
    bool viewUnchanged() const;
    // Whether the pictures show all of the area.
    bool covers(const QRect& area) const;

    QGraphicsView* m_view;
    // The background and the still links; the still ideas alone, when they
    // lie between the links and the moving ideas.
    QImage m_picture;
    QImage m_ideas;
    // The moving links and the moving ideas (or, when the still ideas have
    // no picture, every idea and moving link), for the paint into layers.
    QImage m_movingLinksLayer;
    QImage m_restLayer;
    std::unique_ptr<QPainter> m_linksPainter;
    std::unique_ptr<QPainter> m_ideasPainter;
    std::unique_ptr<QPainter> m_movingLinksPainter;
    std::unique_ptr<QPainter> m_restPainter;
    bool m_inLayer = false;
    bool m_kept = false;
    bool m_ideasKept = false;
    mutable bool m_ideasDrawn = false;
    Making m_making = Making::Nothing;
    bool m_composing = false;
    // The part of the viewport the pictures show, and what the last step
    // moved: where the moving items were before it and are now.
    QRegion m_covered;
    QRect m_lastMoved;
    QRect m_lastPainted;
    // The paint widened ahead of the pointer, asked for after a step, and
    // the step's own paint it holds as foreseen.
    QRect m_growArea;
    QRect m_likelyPaint;
    QRect m_exposed;
    QRegion m_exposedRegion;
    QTransform m_viewTransform;
    QSize m_viewportSize;
    // The view as the last pointer event found it: a picture is made only
    // once the view has held still between two events.
    std::optional<QTransform> m_lastTransform;
    QSize m_lastViewportSize;
    // The pointer at the last event of the drag, and its move since the one
    // before.
    std::optional<QPoint> m_lastPointer;
    QPoint m_stepDelta;
    // What moves, as the picture was made for (or refused for).
    QList<const CanvasIdeaNode*> m_moving;
    QSet<const QGraphicsItem*> m_movingLinks;
    QSet<const QGraphicsItem*> m_movingIdeas;
    qsizetype m_ideaCount = 0;
    qsizetype m_linkCount = 0;
    bool m_refused = false;
    bool m_makePending = false;
    int m_begun = 0;
    int m_layered = 0;
    int m_begunThisDrag = 0;
    QMetaObject::Connection m_selectionWatch;
};

} // namespace Orbel::MMView
