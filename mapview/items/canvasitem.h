#pragma once

#include "mapview/canvas/canvashoverindex.h"
#include "mapview/canvas/canvasstate.h"
#include "mapview/items/canvasitemlistener.h"
#include "mapview/items/selectionpulse.h"

#include <QAccessible>
#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEasingCurve>
#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QMetaMethod>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <initializer_list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QTimer;

namespace Orbel::Document {
class DrawableNode;
class IdeaMapStyle;
}

namespace Orbel::UIUtil {
class VariantAnimation;
}

namespace Orbel::MMView {

class Canvas;
class CanvasIdeaNode;
class CanvasLinkNode;
class CanvasStyleRelay;
class CanvasTitleEdit;

// Base of the graphics items that show a document's ideas and links on the
// map canvas. An item keeps a copy of its node's drawable values, follows the
// node's signals and the canvas's view state, fades with the node's
// visibility, pulses while selected, and commits its in-place title editor.
// It changes the document only through the node's own setters.
//
// The fades, the pulse and the idle timer of the editor are made on first
// use: a map of many ideas builds no animation that is not running.
class CanvasItem : public CanvasItemListener, public CanvasState, public SelectionPulse::Member
{
    Q_OBJECT

public:
    // The item registers with the canvas's view state; both may be none.
    // The subclass's own flags come with the item's, in one change.
    CanvasItem(Canvas* canvas, Document::DrawableNode* drawable, GraphicsItemFlags ownFlags = {});
    ~CanvasItem() override;

    // The document node shown, or none once it is gone.
    virtual Document::DrawableNode* node() const = 0;
    // Whether the node is shown on the layer: visible there and not
    // collapsed away.
    bool isShownOnLayer(int layer) const;
    // A rectangle of the size centred on the item's origin, the halves
    // truncated towards zero.
    virtual QRectF centredRect(const QSizeF& size) const;
    // Takes the item and its children out of the scene and deletes it later.
    virtual void removeFromCanvas() = 0;
    // Recomputes what the item draws inside one geometry-change bracket.
    virtual void refreshGeometry() = 0;

    virtual bool isIdea() const { return false; }
    virtual CanvasIdeaNode* asIdea() { return nullptr; }
    virtual bool isLink() const { return false; }
    virtual CanvasLinkNode* asLink() { return nullptr; }

    // Out of line: the guarded pointer needs the complete scene class.
    Canvas* canvas() const;
    QUuid nodeId() const { return m_id; }
    QString title() const { return m_title; }
    QFont font() const { return m_font; }
    bool isLocked() const { return m_locked; }
    bool isStyle() const { return m_isStyle; }
    QDateTime dateModified() const { return m_dateModified; }
    // Hidden under a collapsed subtree on the current layer.
    bool isCollapsed() const { return m_collapsed; }
    // Whether the fade that runs or ran last makes the item visible.
    bool targetVisible() const { return m_targetVisible; }
    // The node's current layer: the view state's, 0 without one.
    int currentLayer() const;
    // Set while the canvas has the item among those moved since it last
    // measured the map.
    bool isNotedAsMoved() const { return m_notedAsMoved; }
    void setNotedAsMoved(bool noted) { m_notedAsMoved = noted; }

    // Stored colours and line values of the node.
    virtual QColor textColor() const { return m_textColor; }
    virtual QColor fillColor() const { return m_fillColor; }
    QColor lineColor() const { return m_lineColor; }
    virtual double effectiveLineWidth() const { return m_lineWidth; }
    int fillStyle() const { return m_fillStyle; }
    int penStyle() const { return m_penStyle; }
    // The fill style as a Qt brush style.
    Qt::BrushStyle brushStyle() const;
    virtual int itemWidth() const { return -1; }
    virtual int itemHeight() const { return -1; }
    virtual QSizeF itemSize() const { return {}; }
    QColor canvasSuggestedTextColor() const { return m_canvasSuggestedTextColor; }
    virtual void setCanvasSuggestedTextColor(const QColor& color);
    // Stores the fill colour without repainting (the layer transition
    // interpolates it).
    void setFillColor(const QColor& color) { m_fillColor = color; }
    void setNode(Document::DrawableNode* drawable);
    // Modified-age colouring: long ago, just now; minutes over which it fades.
    QColor ageColorLongAgo() const { return m_ageColors[0]; }
    QColor ageColorJustNow() const { return m_ageColors[1]; }
    int ageNoOfMins() const { return m_ageNoOfMins; }

    // Fades. A plain curve type is kept as its type: an easing curve object
    // allocates, and a map of many ideas runs few fades.
    void setShowAnimation(const QEasingCurve& curve, int milliseconds);
    void setHideAnimation(const QEasingCurve& curve, int milliseconds);
    void setShowAnimation(QEasingCurve::Type curve, int milliseconds);
    void setHideAnimation(QEasingCurve::Type curve, int milliseconds);
    bool isFading() const;

    // Selection pulse: 1.0 while it does not run. An idea's pulse is built
    // when the item is next painted (a click on a large map builds nothing
    // it does not show); until then it counts as running, at its start.
    double selectionAnimationValue() const;
    bool isSelectionAnimationRunning() const;
    bool selectionAnimationEnabled() const { return m_selectionAnimationEnabled; }
    // Whether the pulse steps with the shared pulse's ticks (not waiting for
    // its first paint).
    bool selectionPulseStarted() const { return pulses(); }
    void startSelectionAnimation();

    // What a screen reader hears and sees of the item.
    virtual QString accessibleName() const = 0;
    virtual QAccessible::State accessibleState() const;
    // A new interface on the item; Qt keeps it, asked through the canvas's
    // accessibility factory.
    virtual QAccessibleInterface* createAccessibleInterface() = 0;
    // The item's interface, made on the first request and kept by its id
    // (Qt deletes an interface whose object goes); none where the canvas's
    // factory is not installed.
    QAccessibleInterface* accessibleInterface();

    // The in-place title editor.
    virtual CanvasTitleEdit* titleEdit() const { return nullptr; }
    bool isTitleEditOpen() const;
    // Whether an idle title editor closes by itself: only while the map
    // holds an idea besides the one being titled. A walk over many items
    // counts the canvas's idea items once and hands the count in.
    bool closesIdleTitleEdit() const;
    bool closesIdleTitleEdit(int ideaItemCount) const;
    void refreshTitleEdit();
    virtual void updateTitleEditState();
    // Milliseconds after which an open editor closes by itself: with text
    // and without (the timer runs again on every change); tests shorten them.
    static void setTitleEditIdleTimes(int openMs, int emptyMs);

    // The node's tooltip, without anything active in it.
    QString tooltipText() const;

    // Geometry bracket: the first level announces the change, each close
    // repaints.
    void beginGeometryChange();
    void endGeometryChange();
    // The close for a change whose whole repaint Qt has asked for already
    // (a selection flag turned): only the bracket ends.
    void endGeometryChangeRepainted();
    int geometryChangeDepth() const { return m_geometryChangeDepth; }

    // Whether the item tells its canvas of collapse, context menus, moves
    // and title-edit endings by calling it: set by the canvas that posts
    // the item.
    bool tellsCanvas() const { return m_tellsCanvas; }
    void setTellsCanvas(bool tells) { m_tellsCanvas = tells; }

    // CanvasState.
    void canvasStateChanged(int changes) override;
    void canvasModeChanged() override {}
    void displayOptionsChanged(int options) override;

    // Document::SelectionFollower.
    void followSelection(Document::Node* node, const QUuid& id, bool selected) override;

public slots:
    void onIdChanged(const QUuid& oldId, const QUuid& newId);
    void handleOpacityAnimationValueChanged(const QVariant& value);
    void handleOpacityAnimationFinished();
    void onTitleEditAction(const QUuid& id, int layer, const QUuid& originator);
    void onTitleEditCloseAction(const QUuid& id);
    void showTitleEdit();
    // Writes what the open title editor holds to the node and leaves the
    // editor open; nothing when none is open.
    void commitTitleEdit();
    // Commits and closes the in-place title editor; nothing when none is open.
    void hideTitleEdit();
    void hideTitleEditByReturn(bool makeAnother);
    void hideTitleEditByCtrlReturn();
    void hideTitleEdit(bool returnHit, bool drillDown);

    virtual void handleNodeStateChanged(int state);
    virtual void handleTitleChanged(const QUuid& id, const QString& title);
    virtual void handleVisibilityChanged(const QUuid& id, int layer, bool visible);
    virtual void handleCollapsedChanged(const QUuid& id, int layer, bool collapsed);
    virtual void handleFontChanged(const QUuid& id, const QFont& font);
    virtual void handleFillColorChanged(const QUuid& id, const QColor& color);
    virtual void handleTextColorChanged(const QUuid& id, const QColor& color);
    virtual void handleLineColorChanged(const QUuid& id, const QColor& color);
    virtual void handleLineWidthChanged(const QUuid& id, int width);
    virtual void handleFillStyleChanged(const QUuid& id, int style);
    virtual void handlePenStyleChanged(const QUuid& id, Qt::PenStyle style);
    virtual void handleIsSelectedChanged(const QUuid& id, bool selected);
    virtual void handleIsStyleChanged(const QUuid& id, bool isStyle);
    virtual void handleIsLockedChanged(const QUuid& id, bool locked);
    virtual void handleTitleEditChanged(const QString& text);
    virtual void handleDateModifiedChanged(const QUuid& id, const QDateTime& date);
    virtual void handleTitleTipChanged(const QUuid& id, const QString& tip);
    virtual void setModifiedAgeColors(const QColor& longAgo, const QColor& justNow);
    virtual void setModifiedAgeNoMins(int minutes);
    virtual void doAction() {}
    virtual void editAction() {}
    virtual void closeAction() {}

signals:
    // The endings of the title edit, sent after the item's canvas heard them.
    void titleEditClosed(Orbel::MMView::CanvasItem* item);
    void titleEditClosedByReturn(Orbel::MMView::CanvasItem* item);
    void titleEditClosedByCtrlReturn(Orbel::MMView::CanvasItem* item);
    void showSelectionContextMenu(const QPoint& screenPos);
    void collapsedChanged(const QUuid& id, int layer, bool collapsed);
    // Declared for the canvas, which follows it; the node's own visibility
    // signal is what the item reacts to.
    void visibilityChanged(const QUuid& id, int layer, bool visible);
    void titleEditOpenChanged(bool open);

protected:
    // The node's signals the base follows; subclasses call it once their own
    // members are set up.
    virtual void connectToNode();
    virtual void disconnectFromNode();
    // What connectToNode does after the node's own routes: the map style.
    void connectToNodeStyle();
    // The map style's signals the item follows, connected once for each
    // style by connectToNode. Every item of a map shares the style: a unique
    // connection would walk all the other items' connections each time.
    virtual void connectToStyle(Document::IdeaMapStyle* style);
    // The first level of a geometry bracket tells the scene the bounds are
    // about to change; an item that learns its new bounds only at the end
    // tells it in boundsChangeEnded instead. False when the item knows its
    // bounds stay as they are through the change.
    virtual bool announceBoundsChange()
    {
        prepareGeometryChange();
        return true;
    }
    virtual void boundsChangeEnded() {}
    // Creates the title editor when there is none; none by default.
    virtual void createTitleEdit() {}
    virtual void applyDefaultTitleAlignment(int) {}
    void setCollapsed(bool collapsed);
    // Whether the layer transition of the canvas is moving the items.
    bool layerTransitionRunning() const;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    // Not visible, or hidden under a collapse: takes no pointer input.
    bool isInactive() const { return !isVisible() || m_collapsed; }
    void fade(bool show);
    // The pulse value a paint uses: starts a pulse waiting for that paint.
    double selectionPulseForPaint();
    void stopSelectionAnimation();

    // A signal of the node and the slot of this item it reaches. A map of
    // many ideas makes tens of connections per item: they are made by
    // method indices looked up once per table, highest signal first so
    // that the sender's signal list grows once. Should a slot's signature
    // not resolve, the pair connects as member pointers instead.
    struct SignalRoute
    {
        QMetaMethod signal;
        const char* slot = nullptr;
        void (*connectByPointers)(QObject* sender, CanvasItem* receiver) = nullptr;
    };
    template<auto Signal, auto Slot>
    static SignalRoute route(const char* slotSignature);
    struct ResolvedRoute
    {
        int signal = -1;
        int slot = -1;
        void (*connectByPointers)(QObject* sender, CanvasItem* receiver) = nullptr;
    };
    // The routes from the node that connectToNode connects.
    static const std::vector<ResolvedRoute>& nodeRoutes();
    static std::vector<ResolvedRoute> resolveRoutes(const QMetaObject& receiverClass,
                                                    std::initializer_list<SignalRoute> routes);
    void connectRoutes(QObject* sender, const std::vector<ResolvedRoute>& routes);
    // Takes away every connection from the sender to this item, those of
    // connectRoutes with them.
    void disconnectRoutes(QObject* sender);
    // Hears the style through the canvas's relay rather than by connections
    // of its own; false without a canvas, where connectToStyle connects.
    bool joinStyleRelay(Document::IdeaMapStyle* style);
    // Calls the canvas with call(canvas) when the item tells it; false when
    // the call deleted the item.
    template<typename Call>
    bool tellCanvas(Call call);
    void tellTitleEditClosed(bool returnHit, bool drillDown);
    void writeTitleEditText(const QString& text);
    // startSelectionAnimation, without asking for the repaint that shows an
    // idea's pulse where one follows anyway.
    void startSelectionPulse(bool repaint);
    // The canvas hears it first, as the first receiver it always was.
    void tellCollapsedChanged(const QUuid& id, int layer, bool collapsed);

    // What a selection change reads of the item, side by side: find all
    // and select all turn thousands of items, each read cold.
    int m_geometryChangeDepth = 0;
    bool m_ready = false;
    // Asked for and not yet painted, since m_selectionPulseAsked started.
    bool m_selectionPulsePending = false;
    QElapsedTimer m_selectionPulseAsked;
    bool m_selectionAnimationEnabled = true;
    bool m_notedAsMoved = false;
    bool m_passingSelection = false;
    // The node's answer to a passed change came while the item's flag had
    // not turned yet: itemChange hands it on once the flag has.
    bool m_selectionNoticeHeld = false;
    QPointer<Canvas> m_canvas;
    // The raise of a selected idea reaches its family through it.
    CanvasHoverIndex::FamilyHold m_hoverFamily;
    // Past the fields above: a selection change passes it on unread.
    QUuid m_id;
    std::unique_ptr<UIUtil::VariantAnimation> m_showAnimation;
    std::unique_ptr<UIUtil::VariantAnimation> m_hideAnimation;
    bool m_targetVisible = true;
    QString m_title;
    QAccessible::Id m_accessibleId = 0;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_fillColor = Qt::white;
    QColor m_lineColor = Qt::black;
    int m_lineWidth = 2;
    int m_fillStyle = 0;
    int m_penStyle = 1;
    bool m_collapsed = false;
    bool m_locked = false;
    bool m_isStyle = false;
    QPointer<Document::DrawableNode> m_node;
    QDateTime m_dateModified;
    QColor m_ageColors[2] = { QColor(QStringLiteral("darkblue")), QColor(QStringLiteral("red")) };
    int m_ageNoOfMins = 20160;
    QColor m_canvasSuggestedTextColor = Qt::black;
    QTimer* m_editCloseTimer = nullptr;

private:
    friend class CanvasStyleRelay;
    bool pulseGoesOn() const override;
    void pulseStepped() override;
    // Stops hearing the style it follows, by connection or through a relay.
    void leaveStyle();
    UIUtil::VariantAnimation* showAnimation();
    UIUtil::VariantAnimation* hideAnimation();
    QTimer* editCloseTimer();
    QPointer<Document::IdeaMapStyle> m_connectedStyle;
    QEasingCurve::Type m_showCurveType = QEasingCurve::Linear;
    std::unique_ptr<QEasingCurve> m_showCurve;
    int m_showDuration = 250;
    QEasingCurve::Type m_hideCurveType = QEasingCurve::Linear;
    std::unique_ptr<QEasingCurve> m_hideCurve;
    int m_hideDuration = 250;
    QPointer<CanvasStyleRelay> m_styleRelay;
    quint64 m_styleRelayKey = 0;
    bool m_tellsCanvas = false;
};

// One per canvas: connects once to each map style its idea items follow and
// hands every signal on to those items in the order they joined, as their
// own connections did. A map of many ideas so makes a handful of
// connections to the style instead of six per idea.
class CanvasStyleRelay : public QObject
{
public:
    explicit CanvasStyleRelay(QObject* parent);

    // The item hears the style from now on, after every item already here.
    void add(CanvasIdeaNode* item, Document::IdeaMapStyle* style);
    void remove(CanvasItem* item);
    int listenerCount() const { return int(m_items.entries.size() - m_items.gone); }
    // Link items hear the style here too, each signal after the idea items.
    void addLink(CanvasLinkNode* item, Document::IdeaMapStyle* style);
    int linkListenerCount() const { return int(m_links.entries.size() - m_links.gone); }

private:
    // The items by the key they joined with, keys rising; an item that left
    // keeps a null entry until no signal is being handed on.
    template<typename Item>
    struct Members
    {
        std::vector<std::pair<quint64, Item*>> entries;
        size_t gone = 0;
    };
    // Calls call for each of the items that hears style.
    template<typename Item, typename Call>
    void forwardAmong(Members<Item>& items, const Document::IdeaMapStyle* style, Call call);
    template<typename Call>
    void forward(const Document::IdeaMapStyle* style, Call call)
    {
        forwardAmong(m_items, style, call);
    }
    template<typename Call>
    void forwardToLinks(const Document::IdeaMapStyle* style, Call call)
    {
        forwardAmong(m_links, style, call);
    }
    // Takes the item's entry out; false when it has none there.
    template<typename Item>
    bool leave(Members<Item>& items, const CanvasItem* item, quint64 key);
    // Drops the null entries once they are many and no signal is handed on.
    template<typename Item>
    void sweep(Members<Item>& items);
    // Connects once to each style an item joins with.
    void hearStyle(Document::IdeaMapStyle* style);
    Members<CanvasLinkNode> m_links;

    Members<CanvasIdeaNode> m_items;
    QList<QPointer<Document::IdeaMapStyle>> m_styles;
    int m_forwarding = 0;
    quint64 m_nextKey = 1;
};

template<typename Call>
bool CanvasItem::tellCanvas(Call call)
{
    Canvas* owner = m_tellsCanvas ? canvas() : nullptr;
    if (!owner)
        return true;
    const QPointer<CanvasItem> self(this);
    call(owner);
    return !self.isNull();
}

template<auto Signal, auto Slot>
CanvasItem::SignalRoute CanvasItem::route(const char* slotSignature)
{
    using Sender = typename QtPrivate::FunctionPointer<decltype(Signal)>::Object;
    using Receiver = typename QtPrivate::FunctionPointer<decltype(Slot)>::Object;
    return { QMetaMethod::fromSignal(Signal), slotSignature, [](QObject* sender, CanvasItem* receiver) {
                QObject::connect(static_cast<Sender*>(sender), Signal, static_cast<Receiver*>(receiver), Slot,
                                 Qt::UniqueConnection);
            } };
}

} // namespace Orbel::MMView
