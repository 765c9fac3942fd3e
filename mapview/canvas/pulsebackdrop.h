#pragma once

#include "mapview/canvas/turncounter.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStyleOptionGraphicsItem>
#include <QTransform>

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsView;
class QPaintEvent;
class QWidget;

namespace Orbel::MMView {

// What lies beneath the one selected item of a map view while it pulses,
// kept as the viewport showed it. A pulse changes only how the item itself
// looks, yet a repaint of its area paints every item there, and on a large
// map at a small zoom that is hundreds of ideas and links. With the picture
// kept, each step of the pulse puts back what lies beneath and paints the
// item and what lies above it again, as the view painted them.
//
// The picture is taken from a paint of the item's area by the view itself:
// the item and everything above it are set aside while the view paints the
// rest, the viewport's pixels are kept, and the items set aside are painted
// in the view's order with the state the view gave each. Any change of the
// scene (every item repaint, move or index change reaches the scene as a
// queued call first), of the view's transform or size, or any other paint
// over the area lets the picture go; the next step takes a new one.
class PulseBackdrop : public QObject
{
public:
    explicit PulseBackdrop(QGraphicsView* view);
    ~PulseBackdrop() override;

    // For each step of the pulse of item: true when every view of its scene
    // that shows the pulse repaints it, false when the item is to ask for
    // its own repaint (a view without a backdrop).
    static bool repaintPulse(QGraphicsItem* item);
    // The view shows no pulse: the steps repaint nothing of it.
    static void passOver(QGraphicsView* view);
    static bool passesOver(const QGraphicsView* view);

    // Called first in the paint of each map item: true when the item is set
    // aside in a paint that keeps the picture beneath the pulse; it paints
    // nothing then.
    static bool setsAside(QGraphicsItem* item, QPainter* painter, const QStyleOptionGraphicsItem* option,
                          QWidget* widget);
    // Whether the item paints through setsAside, and so can be painted
    // again from what it was given, or left out of a paint.
    static bool paintsThroughSetsAside(const QGraphicsItem* item);

    // While one lives, the items paint a picture that shows no pulse (the
    // overview's): a pulse waiting for the paint that shows its item waits
    // on. Started there, its steps would repaint the map view about the item
    // when nothing else does.
    class Unshown
    {
    public:
        Unshown();
        ~Unshown();
        Unshown(const Unshown&) = delete;
        Unshown& operator=(const Unshown&) = delete;
    };
    static bool paintsUnshown();

    // The viewport's paint event, before the view's own paint: true when it
    // was painted from the kept picture.
    bool paintKept(QPaintEvent* event);
    // Around the view's own paint: whether this paint keeps the picture, and
    // after it, the picture kept and the items set aside painted.
    bool beginKeeping(QPaintEvent* event);
    void endKeeping();

    bool isKept() const { return m_kept; }
    void drop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One item set aside, with the painter's state the view painted it with.
    struct SetAside
    {
        QPointer<QGraphicsObject> item;
        QTransform transform;
        qreal opacity = 1.0;
        QPainter::RenderHints hints;
        bool clipped = false;
        QPainterPath clip;
        QStyleOptionGraphicsItem option;
        QPointer<QWidget> widget;
    };

    bool repaint(QGraphicsItem* item);
    // The item's area repainted without keeping anything.
    void repaintPlainly(const QGraphicsItem* item);
    // The viewport's area a repaint of the item covers.
    QRect areaOf(const QGraphicsItem* item) const;
    bool viewUnchanged() const;
    // The items above the pulsing one (and itself) within its area, as the
    // view paints them; false when one of them cannot be set aside.
    bool findItemsAbove();
    void paintSetAside(QPainter* painter) const;

    QGraphicsView* m_view = nullptr;
    QPointer<QObject> m_watchedScene;

    // The item whose pulse is kept or to be kept, and its area.
    QGraphicsItem* m_item = nullptr;
    QPointer<QGraphicsObject> m_itemObject;
    QRect m_area;
    QTransform m_viewTransform;
    QSize m_viewportSize;

    bool m_kept = false;
    bool m_wanted = false;
    bool m_pulsePending = false;
    QImage m_beneath;
    QList<SetAside> m_setAside;

    // An item whose area could not be kept, at the view's transform then:
    // not tried again until one of them changes.
    const QGraphicsItem* m_refusedItem = nullptr;
    QRect m_refusedArea;
    QTransform m_refusedTransform;

    // The items repainted plainly in this turn.
    TurnCounter m_plainRepaints{ this };

    // While keeping: the items to set aside, and whether one could not be.
    QSet<const QGraphicsItem*> m_aside;
    bool m_keepingFailed = false;
};

} // namespace Orbel::MMView
