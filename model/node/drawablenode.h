#pragma once

#include "core/global/enums.h"
#include "model/node/layerednodechild.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

class QDomNode;

namespace Orbel::Document {

class SpellCheckerInterface;

// The node class of everything drawn on the map: ideas and links derive
// from it. It holds what they share: the appearance values, the display
// state of every layer (visible, collapsed, shown in the text view), the
// neighbour lists that join ideas and links on each layer, the style and
// lock flags, the tip, three dates and the spelling state of the title.
//
// Every stored value has a getter, an undoable setter that pushes its
// operation only when the value differs, and a _p slot that stores without
// an operation and, only while the node is active, emits the value's signal
// and reports change flags. Per-layer lists grow when a layer beyond their
// end is written; a negative layer or one not below LayeredNode's
// MaxLayerCount is never written.
//
// Neighbours are mutual: when a node holds another as a neighbour on a layer,
// the other holds it too. Entries are guarded, so a deleted neighbour leaves
// a dead entry that every query skips and addNeighbour_p reuses.
class DrawableNode : public LayeredNodeChild
{
    Q_OBJECT

public:
    // A null id is replaced by a new one.
    explicit DrawableNode(const QUuid& id = QUuid());
    ~DrawableNode() override;

    int type() const override;
    // Reads the drawable part of the node's element; the per-layer forms
    // ("...v") only when allLayers is set, and then the single-layer forms
    // of the four per-layer values are ignored when any "...v" form is there.
    void readDom(const QDomNode& element, QMap<QUuid, QUuid>* idMap, bool asTemplate, bool allLayers,
                 bool skipMetaData, bool renewIds, QList<Node*>* readList) override;
    // Pending neighbour ids that are keys of the map become their values.
    void resolveIdsAfterLoad(const QMap<QUuid, QUuid>& idMap) override;
    void replaceReferences(Node* old, Node* replacement) override;
    // Node's, then the pending neighbour ids become live neighbours.
    void initChildren() override;
    void appendCreationOps(QList<NodeOp*>& ops) override;
    // Deselecting also closes the title editor.
    void setSelected(bool selected, bool exclusive) override;
    int emitChangeSignals(int groups) override;
    void acceptPre(NodeActor* actor) override;
    void acceptPost(NodeActor* actor) override;

    void onCurrentLayerChanged(int fromLayer, int toLayer) override;
    void ensureLayerCount(int count) override;
    int storedLayerCount() const override;
    void insertLayer(int before, int templateLayer) override;
    void removeLayer(int layer) override;
    void pushLayerStateOps(int layer) override;
    QList<int> visibleLayers() const override;
    void setVisibleOnLayer(int layer, bool visible) override;

    // The colours the node is drawn with on a layer.
    virtual QColor effectiveFillColor(int layer) const = 0;
    virtual QColor effectiveTextColor(int layer) const = 0;
    virtual QColor effectiveLineColor(int layer) const = 0;
    // The base ignores its arguments and shows the marked title.
    virtual QString tooltipHtml(int layer, int shortFlags, bool withWordCount, bool withDateModified) const;

    // Getters.
    QColor lineColor() const { return m_lineColor; }
    QColor fillColor() const { return m_fillColor; }
    QColor textColor() const { return m_textColor; }
    QFont font() const { return m_font; }
    int lineWidth() const { return m_lineWidth; }
    int fillStyle() const { return m_fillStyle; }
    Qt::PenStyle penStyle() const { return m_penStyle; }
    // False outside the stored layers.
    bool isVisible(int layer) const;
    // False outside the stored layers and the layer count.
    bool isCollapsed(int layer) const;
    // True outside the stored layers.
    bool showInTextView(int layer) const;
    QList<bool> visibleList() const { return m_visible; }
    QList<bool> showInTextViewList() const { return m_showInTextView; }
    QList<bool> collapsedList() const { return m_collapsed; }
    QList<bool> expandedList() const;
    // The one layer on which the node is visible; -1 for none or several.
    int onlyOnLayer() const { return m_onlyOnLayer; }
    bool isStyle() const { return m_isStyle; }
    bool isLocked() const { return m_isLocked; }
    QString tip() const { return m_tip; }
    // Every HTML text the node keeps, for finding the stored images they
    // show: the tips here; a class with a body adds it.
    virtual QStringList htmlTexts() const { return QStringList{ m_tip }; }
    QDateTime dateAdded() const { return m_dateAdded; }
    QDateTime dateModified() const { return m_dateModified; }
    QDateTime dateVisited() const { return m_dateVisited; }
    Global::Enums::SpellingStatus spellingStatus() const { return m_spellingStatus; }
    // HTML: the title in bold, misspelt words marked.
    QString titleTip() const { return m_titleTip; }
    // The layers below the layer count on which the node is visible.
    QList<int> visibleLayerIndexes() const;

    // Whole per-layer lists, without operation or signal (reading).
    void setVisibleList(const QList<bool>& list);
    void setCollapsedList(const QList<bool>& list);
    void setExpandedList(const QList<bool>& list);
    void setShowInTextViewList(const QList<bool>& list);

    // Undoable setters: each pushes its operation when the value differs.
    void setLineColor(const QColor& color);
    void setFillColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setLineWidth(int width);
    void setFillStyle(int style);
    void setPenStyle(Qt::PenStyle style);
    void setFont(const QFont& font);
    void setCollapsed(int layer, bool collapsed);
    void setShowInTextView(int layer, bool show);
    // Hiding an idea also deletes its links on the layer; the text view
    // follows the map's visibility.
    void setVisible(int layer, bool visible);
    void setIsStyle(bool isStyle);
    void setLocked(bool locked);
    void setTip(const QString& tip);
    void setDateAdded(const QDateTime& date);
    void setDateModified(const QDateTime& date);
    void setDateVisited(const QDateTime& date);
    void setTitle(const QString& title) override;

    // One step thicker for a factor above 1, one thinner for a factor below
    // 1 (never below 1), undoably.
    void stepLineWidth(double factor);
    // Font commands: one font operation each, when the font changes.
    void increaseFontSize();
    void decreaseFontSize();
    void setFontBold(bool bold);
    void setFontItalic(bool italic);
    void setFontUnderline(bool underline);
    void setFontFamily(const QString& family);
    void setFontFromString(const QString& text);

    // Visible on that layer alone; the links of an idea on the other layers
    // are deleted. Layer -1 only forgets the single layer.
    void showOnlyOnLayer(int layer);
    // Takes over the values of the other node, undoably.
    void copyFrom(const DrawableNode* other);
    // Asks a selected node to open its title editor.
    void titleEditAction(int layer, const QUuid& originator);
    void titleEditCloseAction();

    // Neighbours. The queries skip dead entries and answer empty, 0 or none
    // for a layer outside the lists.
    QList<DrawableNode*> neighbours(int layer) const;
    // The layer's stored list itself, for walks that look at many nodes and
    // cannot afford a copy per node: dead entries are still in it and are
    // skipped with isLivingNeighbour, which gives neighbours(). Empty for a
    // layer outside the lists; valid while the lists are unchanged.
    const QList<QPointer<DrawableNode>>& neighbourEntries(int layer) const;
    // The layers that have a stored neighbour list.
    int neighbourLayerCount() const { return int(m_neighbours.size()); }
    static bool isLivingNeighbour(const DrawableNode* node) { return node && node->state() != Zombie; }
    QList<QUuid> neighbourIds(int layer) const;
    int neighbourCount(int layer) const;
    DrawableNode* neighbourAt(int layer, int index) const;
    DrawableNode* adjacentNeighbour(int layer, const DrawableNode* node, bool forward) const;
    bool isNeighbour(int layer, const DrawableNode* node) const;
    // The stored ids that wait to become live neighbours.
    QList<QUuid> pendingNeighbourIds(int layer) const;
    bool hasPendingNeighbourIds() const;

    // Undoable linking of the two nodes on a layer.
    virtual void linkTo(int layer, DrawableNode* node);
    virtual void unlinkFrom(int layer, DrawableNode* node);
    // Replaces the layer's pending ids undoably when they differ from the
    // live neighbour ids.
    void setNeighbourIds(int layer, const QList<QUuid>& ids);
    void setNeighbourIds_p(int layer, const QList<QUuid>& ids);
    // Turns the pending ids of every layer into live neighbours among the
    // parent's children; ids that name none are dropped.
    void resolveNeighbours();

    // Changes of the neighbour lists without operation; each keeps the
    // relation mutual by calling the other node.
    virtual void addNeighbour_p(int layer, DrawableNode* node);
    // As addNeighbour_p but always appending, and putting a two-entry list
    // back into the order of the pending ids (reading).
    virtual void insertNeighbour_p(int layer, DrawableNode* node);
    virtual void removeNeighbour_p(int layer, DrawableNode* node);
    // Exchanges the living entries with the two ids.
    virtual void moveNeighbour(int layer, const QUuid& id, const QUuid& otherId);
    virtual void notifyLinkedTo(const QUuid& otherId, int layer);
    virtual void notifyUnlinkedFrom(const QUuid& otherId, int layer);

public slots:
    void setLineColor_p(const QColor& color);
    void setFillColor_p(const QColor& color);
    void setTextColor_p(const QColor& color);
    void setLineWidth_p(int width);
    // -1 is ignored.
    void setFillStyle_p(int style);
    void setPenStyle_p(Qt::PenStyle style);
    virtual void setFont_p(const QFont& font);
    // An idea stays hidden on a layer whose type does not admit its kind.
    void setVisible_p(int layer, bool visible);
    void setCollapsed_p(int layer, bool collapsed);
    void setExpanded_p(int layer, bool expanded);
    void setShowInTextView_p(int layer, bool show);
    void setIsStyle_p(bool isStyle);
    void setIsLocked_p(bool locked);
    void setTip_p(const QString& tip);
    void setDateAdded_p(const QDateTime& date);
    void setDateModified_p(const QDateTime& date);
    void setDateVisited_p(const QDateTime& date);
    // Undoable, and only while the node is active in a document whose undo
    // stack is idle.
    void markDateAdded();
    void markDateVisited();
    // Checks the words of the title and marks the misspelt ones in the
    // title tip.
    virtual void updateSpelling();

signals:
    void visibilityChanged(const QUuid& id, int layer, bool visible);
    void collapsedChanged(const QUuid& id, int layer, bool collapsed);
    void textColorChanged(const QUuid& id, const QColor& color);
    void fillColorChanged(const QUuid& id, const QColor& color);
    void lineColorChanged(const QUuid& id, const QColor& color);
    void fontChanged(const QUuid& id, const QFont& font);
    void lineWidthChanged(const QUuid& id, int width);
    void fillStyleChanged(const QUuid& id, int style);
    void penStyleChanged(const QUuid& id, Qt::PenStyle style);
    void showInTextViewChanged(const QUuid& id, int layer, bool show);
    void isStyleChanged(const QUuid& id, bool isStyle);
    void isLockedChanged(const QUuid& id, bool locked);
    void tipChanged(const QUuid& id, const QString& tip);
    void dateAddedChanged(const QUuid& id, const QDateTime& date);
    void dateModifiedChanged(const QUuid& id, const QDateTime& date);
    void dateVisitedChanged(const QUuid& id, const QDateTime& date);
    // Never emitted here; ideas announce their subtrees per layer.
    void subtreeCollapsedChanged(const QUuid& id, bool collapsed);
    void spellingStatusChanged(const QUuid& id, Orbel::Global::Enums::SpellingStatus status);
    void titleTipChanged(const QUuid& id, const QString& tip);
    void titleEditActionSignal(const QUuid& id, int layer, const QUuid& originator);
    void titleEditCloseActionSignal(const QUuid& id);
    // The id is that of the other node.
    void linkedToNode(const QUuid& otherId, int layer);
    void unlinkedFromNode(const QUuid& otherId, int layer);
    void neighbourOrderChanged(const QUuid& id, int layer);

protected:
    // Stores the status and announces it, without checking anything.
    void setSpellingStatus_p(Global::Enums::SpellingStatus status);
    // Whether the layer may be stored: not negative and below the cap.
    static bool isStorableLayer(int layer);
    // The entry at the index of the layer's list, dead ones counted; none for
    // a dead entry or outside the list.
    DrawableNode* neighbourEntry(int layer, int index) const;
    void updateOnlyOnLayer();
    // Runs after an undoable title edit has been applied.
    virtual void afterTitleEdit() {}
    // Marks the spelling for the new state before listeners hear of it.
    void prepareStateAnnouncement() override;
    // The node lives on no single layer any more (a link whose layer was
    // deleted).
    void clearOnlyOnLayer() { m_onlyOnLayer = -1; }

private:
    // Collects the links of an idea on the layer and deletes them undoably.
    void deleteLinksOnLayer(int layer);
    void pushFontOp(const QFont& font);
    DrawableNode(const QUuid& id, int layers);
    // The entry index of the living neighbour, or -1.
    int neighbourIndex(int layer, const DrawableNode* node) const;
    bool isIdea() const;

    QColor m_lineColor = Qt::black;
    QColor m_fillColor = Qt::white;
    QColor m_textColor = Qt::black;
    QFont m_font;
    int m_lineWidth = 2;
    int m_fillStyle = 0;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    QList<bool> m_visible{ true };
    QList<bool> m_collapsed{ false };
    QList<bool> m_showInTextView{ true };
    int m_onlyOnLayer = 0;
    bool m_isStyle = false;
    bool m_isLocked = false;
    QString m_tip;
    QDateTime m_dateAdded;
    QDateTime m_dateModified;
    QDateTime m_dateVisited;
    Global::Enums::SpellingStatus m_spellingStatus = Global::Enums::NotChecked;
    QString m_titleTip;
    QList<QList<QUuid>> m_pendingNeighbourIds;
    QList<QList<QPointer<DrawableNode>>> m_neighbours;
    QPointer<SpellCheckerInterface> m_spellChecker;
};

// The node as a drawable node when its type holds every drawable bit, or none.
DrawableNode* drawableNodeCast(Node* node);
const DrawableNode* drawableNodeCast(const Node* node);

} // namespace Orbel::Document
