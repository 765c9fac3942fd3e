#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QTransform>

#include <optional>

class QGraphicsItem;
class QGraphicsView;
class QPaintEvent;
class QPainter;

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;

// A picture of the background and of every link that stays where it is,
// kept while ideas are dragged on a flat map. At a small zoom thousands of
// long links cross the area a drag step repaints, and stroking them again
// was most of each step's paint: with the picture, a step puts it down as
// its background and paints the ideas and the moving links over it.
//
// The picture is made after the first step of a drag, before its paint,
// and again after a zoom, a scroll, a resize or a change of what moves once
// the view holds still: a paint of the viewport into an image in which the
// ideas and the moving links paint nothing. What a step shows is then what
// a whole paint shows as long as every still link lies beneath every idea,
// which holds on a flat map unless ideas were stacked below links;
// otherwise, on a tilted or turned map, and while a still idea moves on its
// own, the view paints as without it. One difference is accepted: a moving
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
    void follow(bool flat);
    // Around the view's own paint: whether this paint puts the picture
    // down as its background.
    bool beginPaint(const QPaintEvent* event);
    void endPaint();
    // Within the view's background paint: true when the picture was drawn.
    bool drawBackground(QPainter* painter) const;
    // Whether the viewport's paint under way is the one making the picture.
    bool isMaking() const { return m_making; }
    bool isKept() const { return m_kept; }
    void drop();

    // Called first in the paint of each map item: true when the paint under
    // way leaves the item out.
    static bool leavesOut(const QGraphicsItem* item);

private:
    enum class Kind { Idea, StillLink, MovingLink, Other };
    Kind kindOf(const QGraphicsItem* item) const;
    // The ideas the drag moves; false while a still idea moves on its own.
    bool movingIdeas(const Canvas* canvas, QList<const CanvasIdeaNode*>& moving) const;
    void makeNow();
    bool make(const Canvas* canvas);
    bool viewUnchanged() const;

    QGraphicsView* m_view;
    QImage m_picture;
    bool m_kept = false;
    bool m_making = false;
    bool m_composing = false;
    QRect m_exposed;
    QTransform m_viewTransform;
    QSize m_viewportSize;
    // The view as the last pointer event found it: a picture is made only
    // once the view has held still between two events.
    std::optional<QTransform> m_lastTransform;
    QSize m_lastViewportSize;
    // What moves, as the picture was made for (or refused for).
    QList<const CanvasIdeaNode*> m_moving;
    QSet<const QGraphicsItem*> m_movingLinks;
    qsizetype m_ideaCount = 0;
    qsizetype m_linkCount = 0;
    bool m_refused = false;
    bool m_makePending = false;
};

} // namespace Orbel::MMView
