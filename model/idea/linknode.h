#pragma once

#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/idea/ideanodevectoriterator.h"
#include "model/node/drawablenode.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QVarLengthArray>

#include <memory>

class QDomNode;

namespace Orbel::Document {

class IdeaNode;
class NodeOp;

// A link joins two ideas on the one layer it lives on: its neighbour list on
// that layer holds the from-idea (the parent end of a tree link) first and
// the to-idea second. A reference link is a cross link that is not part of
// the idea tree.
//
// Every stored property has a getter, an undoable setter that pushes the
// property's operation only when the value differs, and a _p slot that
// stores without an operation and, only while the link is active, emits the
// property's signal (id, the link's layer, value) and reports its change
// flags. None of the link's own values is per layer: a link belongs to one
// layer, which is the drawable node's onlyOnLayer.
//
// Bend points are kept in the link's own frame, in which the from-idea is
// (0,0) and the to-idea (0,1), so that they follow the ideas when these
// move or turn. List and chain layouts route their middle children through
// layout points of their own, which are never saved.
//
// The meta-object is a contract: views connect to the signals and slots by
// name and index, in the order declared here.
class LinkNode : public DrawableNode
{
    Q_OBJECT

public:
    // A null id is replaced by a new one.
    explicit LinkNode(const QUuid& id = QUuid());
    ~LinkNode() override;

    int type() const override;
    bool isLinkNode() const override;
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;
    void setTitle_p(const QString& title) override;
    std::unique_ptr<Node> clone() const override;
    void appendCreationOps(QList<NodeOp*>& ops) override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;
    int emitChangeSignals(int groups) override;
    // The defaults for a new link from the document's idea map style, each
    // through its undoable setter; nothing without a document, settings or
    // style.
    void fetchSettings(Node* documentNode) override;
    // The link's layer moves with the layers inserted or removed before it;
    // a link without a layer takes an inserted one.
    void insertLayer(int before, int templateLayer) override;
    void removeLayer(int layer) override;
    void setFont_p(const QFont& font) override;

    // The colours the link is drawn with. The fill and text colours are its
    // title's; each falls back to the stored colour when an end idea, the
    // document or its canvas is missing.
    QColor effectiveFillColor(int layer) const override;
    QColor effectiveTextColor(int layer) const override;
    QColor effectiveLineColor(int layer) const override;

    // The layer the link lives on: its single visible layer, kept while it
    // is hidden there.
    int linkLayer() const { return onlyOnLayer(); }
    // The two ends on the link's layer; none when missing or not an idea.
    IdeaNode* fromIdea() const;
    IdeaNode* toIdea() const;
    const IdeaNode* constFromIdea() const;
    const IdeaNode* constToIdea() const;
    // The from-idea's subtree layout on the link's layer; -1 without one.
    int fromIdeaSubtreeLayout() const;
    // The link's end ideas on the layer, passing over the one with the id.
    IdeaNodeVectorIterator ideaIterator(int layer, const QUuid& excludedId) const;

    // Getters.
    int subtreeLayout() const { return m_subtreeLayout; }
    double angle() const { return m_angle; }
    QSizeF titleSize() const { return m_titleSize; }
    bool isReference() const { return m_isReference; }
    int titleFillColorAlgorithm() const { return m_titleFillColorAlgorithm; }
    int titleTextColorAlgorithm() const { return m_titleTextColorAlgorithm; }
    int titleLocation() const { return m_titleLocation; }
    int direction() const { return m_direction; }
    int arrowStyle() const { return m_arrowStyle; }
    int lineStyle() const { return m_lineStyle; }
    int lineColorAlgorithm() const { return m_lineColorAlgorithm; }
    int lineWidthStyle() const { return m_lineWidthStyle; }
    // The marks of the links that begin and end the row of children of a
    // list or chain subtree.
    bool isFirstDownLink() const { return m_isFirstDownLink; }
    bool isLastDownLink() const { return m_isLastDownLink; }
    bool useDefaultShape() const { return m_useDefaultShape; }
    UIUtil::Vec2DList storedPoints() const { return m_storedPoints; }
    UIUtil::Vec2DList layoutPoints() const { return m_layoutPoints; }
    // The route the link is drawn with: the layout route of a tree link
    // under a list or chain layout, else the stored points.
    UIUtil::Vec2DList points() const;
    // The length of the title laid along the link, measured by the view.
    double titleLength() const { return m_titleLength; }
    void setTitleLength(double length) { m_titleLength = length; }
    // The side sign the file recorded; 0 once the ends have been swapped.
    int linkDir() const { return m_linkDir; }

    // Undoable setters. Direction and title location ignore -1; the arrow
    // style pushes -1 all the same, and its store then leaves it unchanged.
    void setDirection(int direction);
    void setArrowStyle(int style);
    void setLineStyle(int style);
    void setLineColorAlgorithm(int algorithm);
    void setLineWidthStyle(int style);
    void setTitleFillColorAlgorithm(int algorithm);
    void setTitleTextColorAlgorithm(int algorithm);
    void setTitleLocation(int location);
    void setReference(bool reference);
    void setIsFirstDownLink(bool first);
    void setIsLastDownLink(bool last);
    void setUseDefaultShape(bool use);
    void setPoints(const UIUtil::Vec2DList& points);
    // The layout route, without an operation.
    void setLayoutPoints(const UIUtil::Vec2DList& points);

    // Store routines of the operations.
    void setDirection_p(int direction);
    void setArrowStyle_p(int style);
    void setLineStyle_p(int style);
    void setLineColorAlgorithm_p(int algorithm);
    void setLineWidthStyle_p(int style);
    void setTitleFillColorAlgorithm_p(int algorithm);
    void setTitleTextColorAlgorithm_p(int algorithm);
    void setTitleLocation_p(int location);
    void setReference_p(bool reference);
    void setIsFirstDownLink_p(bool first);
    void setIsLastDownLink_p(bool last);
    void setUseDefaultShape_p(bool use);
    void setPoints_p(const UIUtil::Vec2DList& points);

    // Copies the source's drawable values and link properties onto the
    // target through the undoable setters; the target's layout copy is
    // cleared until it has ends of its own.
    static void copyProperties(LinkNode* target, const LinkNode* source);

    // Geometry. A canvas point in the link frame; unchanged without both
    // ends.
    UIUtil::Vec2D toLinkFrame(const UIUtil::Vec2D& point) const;
    // The stored points on the canvas; empty without both ends.
    UIUtil::Vec2DList absolutePoints() const;
    // Bend-point edits; each pushes one points operation when the stored
    // points change, and all but clearPoints stop the default route.
    void addBendPointAt(const UIUtil::Vec2D& point);
    void addBendPointOnLongestSegment();
    void removeBendPointNear(const UIUtil::Vec2D& point);
    void removeBendPointAt(int index);
    void removeFlattestBendPoint();
    void clearPoints();
    // Whether the view may offer handles for the bend points.
    bool canEditPoints() const;

    // The route of a middle child of a list or chain layout.
    void refreshLayoutPoints();
    void updateLayoutPoints();
    void clearLayoutPoints();
    // In the frame of the from-idea at from and the to-idea at to: from the
    // parent along the line to the last child, branching off where that
    // line passes closest to the to-idea.
    static UIUtil::Vec2DList listRoutePoints(const UIUtil::Vec2D& from, const UIUtil::Vec2D& to,
                                             const UIUtil::Vec2D& lastChild);

    // The point towards which the link leaves the end idea, and the same
    // relative to that idea; (0,0) when it cannot be found.
    UIUtil::Vec2D targetPoint(const IdeaNode* end) const;
    UIUtil::Vec2D targetOffset(const IdeaNode* end) const;

    // The turn of the subtree below the link under a tree, sideways or
    // sandwich layout; updateAngles also turns every link below it.
    void updateAngle();
    void updateAngles();

    // The size of the title laid out in the link's font; (0,0) when empty.
    void updateTitleSize();

    // The to-ideas of the from-idea's first and last down links, or none.
    IdeaNode* firstChildOfFromIdea() const;
    const IdeaNode* constFirstChildOfFromIdea() const;
    IdeaNode* lastChildOfFromIdea() const;
    // False for a from-idea laid out left to right, right to left or
    // sideways; true otherwise, also without a from-idea.
    bool fromIdeaLayoutIsNotHorizontal() const;

    // Keeps the copy of the from-idea's subtree layout current.
    void checkSubtreeLayout();

    // Child order and subtree turning. The key by which the parent sorts
    // this down link among its children (smaller first); keyFlag pushes the
    // marked first and last items of a list far out. 0 without a parent.
    double sequenceKey(const IdeaNode* parent, bool keyFlag) const;
    // For a child dragged by delta: the turn (angle, about centre) and the
    // shift its subtree follows with; outputs a case leaves alone keep the
    // caller's values.
    void subtreeTurnForMove(const IdeaNode* child, const UIUtil::Vec2D& delta, double& angle,
                            UIUtil::Vec2D& centre, UIUtil::Vec2D& shift) const;

    // Linking ideas (linknodeconnect.cpp).
    // A new, unjoined link child of parent with a new id, made undoably;
    // none without a parent or when it cannot be found again.
    static LinkNode* createLink(Node* parent);
    // Joins the link to the two ideas on the layer and decides which end is
    // the parent: the preferred parent when it is one of them, else the end
    // whose tree's central idea outranks the other's kind, else the end in
    // the larger tree (ties: ideaA). connectLink is one undo step; both
    // answer false for a missing link or idea.
    static bool connectLink(LinkNode* link, int layer, IdeaNode* ideaA, IdeaNode* ideaB, IdeaNode* preferredParent);
    static bool connectLink_p(LinkNode* link, int layer, IdeaNode* ideaA, IdeaNode* ideaB,
                              IdeaNode* preferredParent);
    // Unjoins and deletes the link (kept as a zombie for undo); the to-idea
    // of a tree link becomes a central idea. deleteLink is one undo step.
    static void deleteLink(LinkNode* link);
    static void deleteLink_p(LinkNode* link);
    // Becomes a reference link when the ends are joined by tree links
    // without it; true when it did.
    bool becomeReferenceIfLoop();
    // The end idea's signals that the link follows, through recorded,
    // undoable connections; only an idea on the link's layer is connected.
    void connectEndIdea(int layer, DrawableNode* node);
    void disconnectEndIdea(DrawableNode* node);
    // The look of source, undoably; the arrow style only onto a link without
    // one and the direction only onto a link without one.
    static void copyAppearance(LinkNode* target, const LinkNode* source);

    // The end ideas that hear the reference flag (linknodeconnect.cpp). An
    // idea that joins while nothing listens to isReferenceChanged is called
    // by the link just before it emits, the place its connection would have
    // had; one that joins after a listener connects to the signal as ideas
    // always did, and so hears in its place among the listeners. Joining
    // again is harmless; leaving forgets the direct call only.
    void joinReferenceHearer(IdeaNode* idea);
    void leaveReferenceHearer(const IdeaNode* idea);
    bool hearsReferenceDirectly(const IdeaNode* idea) const;

    // The ends and their direction (linknodedirection.cpp).
    // Swapping the two ends on the link's layer also mirrors stored bend
    // points into the reversed link (undoably), unless the link follows its
    // default route or a list or chain layout routes it.
    void moveNeighbour(int layer, const QUuid& id, const QUuid& otherId) override;
    // Makes the idea the from-idea when it is the link's second end.
    void makeFromIdea(const IdeaNode* idea);
    // The same as one step of the document's history (with the bend points'
    // mirroring), so that undo turns the link back.
    void setFromIdea(const IdeaNode* idea);
    // The from-idea's id, null without one; the store routine swaps the ends
    // when the id names the second, and leaves the bend points alone.
    QUuid fromIdeaId() const;
    void setFromIdeaId_p(const QUuid& id);
    // +1 when the to-idea lies to the right of the from-idea, or straight
    // below it; -1 otherwise; 0 without both ends.
    int sideSign() const;
    // Left to right and right to left trade places, undoably; nothing on a
    // locked link or for the other directions.
    void reverseDirection();

signals:
    void titleFillColorAlgorithmChanged(const QUuid& id, int layer, int algorithm);
    void titleTextColorAlgorithmChanged(const QUuid& id, int layer, int algorithm);
    void titleLocationChanged(const QUuid& id, int layer, int location);
    void directionChanged(const QUuid& id, int layer, int direction);
    void isReferenceChanged(const QUuid& id, int layer, bool reference);
    void arrowStyleChanged(const QUuid& id, int layer, int style);
    void lineStyleChanged(const QUuid& id, int layer, int style);
    void linkLineColorAlgorithmChanged(const QUuid& id, int layer, int algorithm);
    void lineWidthStyleChanged(const QUuid& id, int layer, int style);
    void pointsChanged(const QUuid& id, int layer);
    void defaultShapeChanged(const QUuid& id, bool use);
    void subtreeLayoutChanged(const QUuid& id, int layer, int layout);
    // Ideas connect it to their handleLinkNodeMoved.
    void moved(const QUuid& id, int layer);
    void neighbourMoved(const QUuid& id, int layer);
    void isLastDownLinkChanged(const QUuid& id, int layer, bool last);
    void isFirstDownLinkChanged(const QUuid& id, int layer, bool first);
    void ideaAddedToChain(const QUuid& id, int layer);
    void subtreeWordCountChangedBy(int words);
    void resetSubtreeWordCount();
    void resendSubtreeWordCount();

public:
    // Makes the layer the link's layer without touching its visibility.
    void moveToLayer(int layer);

public slots:
    // Visible on its layer exactly when it has ends there and all are
    // visible; collapsed when an end is collapsed there. Both undoable.
    void checkVisibility();
    void checkCollapsed();
    // The handlers of the end ideas' signals; each ignores other layers.
    void handleVisibilityChanged(const QUuid& id, int layer, bool visible);
    void handleCollapsedChanged(const QUuid& id, int layer, bool collapsed);
    void handleSubtreeLayoutChanged(const QUuid& id, int layer, int layout);
    void handleNeighbourMovedTo(const QUuid& id, int layer, const Orbel::UIUtil::Vec2D& position);
    void handleLastDownLinkNodeMoved(const QUuid& id, int layer);
    void handleFirstDownLinkNodeMoved(const QUuid& id, int layer);

private:
    bool swapMirrorsPoints(const IdeaNode* from, int side) const;
    IdeaNode* end(int index) const;
    // The background of the document's canvas on the layer; invalid without
    // a document or a canvas.
    QColor canvasColor(int layer) const;
    // Inserts a link-frame point between the segment ends it is nearest to.
    void insertBendPoint(const UIUtil::Vec2D& point);
    // A list or chain layout, whose children are routed by the layout.
    static bool isListOrChain(int layout);
    // Tells the ideas that hear the reference flag directly, then emits it
    // (linknodeconnect.cpp).
    void announceReference();

    int m_subtreeLayout = 0;
    double m_angle = 0.0;
    QSizeF m_titleSize{ 0.0, 0.0 };
    bool m_isReference = false;
    int m_titleFillColorAlgorithm = Global::Enums::LinkTitleFillCanvasColor;
    int m_titleTextColorAlgorithm = Global::Enums::LinkTitleTextNone;
    int m_titleLocation = Global::Enums::LinkTitleCenter;
    int m_direction = Global::Enums::NoDirection;
    int m_arrowStyle = Global::Enums::NoArrowStyle;
    int m_lineStyle = Global::Enums::LinePolygon;
    int m_lineColorAlgorithm = Global::Enums::LinkLineColorNone;
    int m_lineWidthStyle = Global::Enums::LineWidthConstant;
    UIUtil::Vec2DList m_storedPoints;
    UIUtil::Vec2DList m_layoutPoints;
    bool m_isLastDownLink = false;
    bool m_isFirstDownLink = false;
    double m_titleLength = 0.0;
    bool m_useDefaultShape = true;
    int m_linkDir = 0;
    // The ideas joinReferenceHearer takes without a connection, in the
    // order they joined.
    QVarLengthArray<QPointer<IdeaNode>, 2> m_referenceHearers;
};

// The node as a link when its type holds every link bit, or none.
LinkNode* linkNodeCast(Node* node);
const LinkNode* constLinkNodeCast(const Node* node);

} // namespace Orbel::Document
