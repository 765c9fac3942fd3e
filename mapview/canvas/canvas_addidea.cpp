// Canvas: the commands that add one new idea of a kind at a point, the
// free-spot search and the brainstorm steps that place new ideas beside
// others, and the copy of selected references that the linking rules offer.
#include "mapview/canvas/canvas.h"

#include "core/global/ideanodetypes.h"
#include "mapview/canvas/axisray.h"
#include "mapview/canvas/canvashoverindex.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/items/ideamovedriver.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/imagestyle.h"
#include "windows/docwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QHash>
#include <QMimeData>
#include <QPair>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

using namespace Document::IdeaNodeTypes;

// The square root of the item's shape area, whole numbers.
int itemSpan(const CanvasIdeaNode* item)
{
    const QSizeF size = item->itemSize();
    const double product = double(int(size.width())) * double(int(size.height()));
    return product > 0 ? int(std::sqrt(product)) : 0;
}

// The operation text of the add command of a kind, or none.
const char* addCommandText(int kind)
{
    switch (kind) {
    case Text:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Text Idea");
    case Hyperlink:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Hyperlink Idea");
    case TOC:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Table of Contents Idea");
    case Bib:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Bibliographic Idea");
    case BibRef:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Bibliographic Refence Idea");
    case Table:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Table Idea");
    case LOT:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add List of Tables Idea");
    case Image:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add Image Idea");
    case LOI:
        return QT_TRANSLATE_NOOP("Orbel::MMView::Canvas", "Add List of Images Idea");
    default:
        return nullptr;
    }
}

// Whether the item, or one it belongs to, is an idea, a link or a handle:
// what makes a spot taken.
bool marksSpot(const QGraphicsItem* item)
{
    for (const QGraphicsItem* at = item; at; at = at->parentItem()) {
        const int type = at->type();
        if (type == CanvasIdeaNode::Type || type == CanvasLinkNode::Type || type == CanvasDragPoint::Type)
            return true;
    }
    return false;
}

// Whether the item tells of its changes: editors are laid out by their
// widgets without a word.
bool tellsOfChanges(const QGraphicsItem* item)
{
    return item->type() != QGraphicsProxyWidget::Type && CanvasHoverIndex::isCanvasItem(item);
}

// Whether the scene's point query holds the item to bounds as the free-spot
// bounds take them: no members clipped to its shape, no bounds kept the
// same size on screen, no side of length 0 (which the query widens).
bool searchedByBounds(const QGraphicsItem* item)
{
    return !(item->flags()
             & (QGraphicsItem::ItemClipsChildrenToShape | QGraphicsItem::ItemContainsChildrenInShape
                | QGraphicsItem::ItemIgnoresTransformations));
}
bool searchedByBounds(const QRectF& rect)
{
    return rect.width() != 0.0 && rect.height() != 0.0;
}

} // namespace

int Canvas::defaultIdeaKind() const
{
    if (!m_documentNode)
        return Text;
    return Document::LayeredNode::defaultIdeaType(m_documentNode->layerType(currentLayer()));
}

void Canvas::addTextIdeaAt(const QPointF& scenePoint)
{
    Document::LayeredNode* parent = m_documentNode.data();
    const Document::DocumentObj* document = parent ? parent->document() : nullptr;
    if (!document || !document->undoStack() || isReadOnly())
        return;
    const OrbelUtil::OperationHandle operation = parent->startOperation(tr("Add Text Idea"));
    QPointF at = scenePoint;
    if (snapToGrid()) {
        const UIUtil::Vec2D snapped = snapToGridPoint(UIUtil::Vec2D(at.x(), at.y()));
        at = QPointF(snapped.x, snapped.y);
    }
    m_lastAddedIdea = createTextIdeaAtViewPos(at);
    refreshScene();
    finishAddedIdea(Text);
}

Document::IdeaNode* Canvas::addIdeaOfKindCommand(int kind, const QPointF& scenePoint, const QString& text)
{
    Document::LayeredNode* parent = m_documentNode.data();
    const Document::DocumentObj* document = parent ? parent->document() : nullptr;
    if (!document || !document->undoStack() || isReadOnly())
        return nullptr;
    const OrbelUtil::OperationHandle operation = parent->startOperation(text);
    QPointF at = scenePoint;
    if (snapToGrid()) {
        const UIUtil::Vec2D snapped = snapToGridPoint(UIUtil::Vec2D(at.x(), at.y()));
        at = QPointF(snapped.x, snapped.y);
    }
    Document::IdeaNode* idea = nullptr;
    if (m_documentNode && !isReadOnly()) {
        closeAllTitleEdits();
        const QPointF flat = mapFrom3D(at);
        const UIUtil::Vec2D position(flat.x(), flat.y());
        const int layer = currentLayer();
        QString title;
        switch (kind) {
        case Hyperlink:
            idea = Document::addHyperlinkIdea(parent, layer, position);
            break;
        case TOC:
            idea = Document::addTableOfContentsIdea(parent, layer, position);
            title = tr("Table of Contents");
            break;
        case Bib:
            idea = Document::addBibliographyIdea(parent, layer, position);
            break;
        case BibRef:
            idea = Document::addReferenceIdea(parent, layer, position);
            title = tr("[Bibliographic Reference]");
            break;
        case Table:
            idea = Document::addTableIdea(parent, layer, position);
            title = tr("[Table]");
            break;
        case LOT:
            idea = Document::addListOfTablesIdea(parent, layer, position);
            title = tr("List of Tables");
            break;
        case Image:
            idea = Document::addImageIdea(parent, layer, position, QString());
            title = tr("[Image]");
            break;
        case LOI: {
            idea = Document::addListOfImagesIdea(parent, layer, position);
            QString setName = tr("Image");
            Document::DocumentSettings* settings = parent->document()->documentSettings();
            const Document::ImageStyle* style = settings ? settings->imageStyle() : nullptr;
            const QStringList names = style ? style->styleSetNames() : QStringList();
            if (!names.isEmpty())
                setName = names.first();
            title = tr("List of %1s").arg(setName);
            if (idea)
                idea->setImageSet(0);
            break;
        }
        default:
            break;
        }
        if (idea) {
            idea->setSelected(true, false);
            if (!title.isEmpty())
                idea->setTitle(title);
        }
    }
    m_lastAddedIdea = idea;
    refreshScene();
    finishAddedIdea(kind);
    return idea;
}

void Canvas::finishAddedIdea(int kind)
{
    CanvasIdeaNode* item = m_ideaItems.isEmpty() ? nullptr : m_ideaItems.last().data();
    Document::IdeaNode* idea = item ? item->ideaNode() : nullptr;
    if (!idea)
        return;
    idea->setSelected(true, false);
    // A run of many new ideas (text pasted as ideas) edits none of them in
    // place and leaves the view where it was.
    if (m_spotIndex)
        return;
    item->ensureVisible(item->boundingRect(), 50, 50);
    switch (kind) {
    case Text:
    case TOC:
    case Bib:
        item->showTitleEdit();
        break;
    case LOT:
        break;
    default: {
        // Kinds edited in their own window open it when the map is shown
        // without the text view.
        int textShare = 0;
        int mapShare = 0;
        const auto* window = qobject_cast<const DocWindowMan::DocWindow*>(docWindow());
        if (window && window->splitShares(textShare, mapShare) && mapShare == 10000)
            item->doAction();
        break;
    }
    }
}

void Canvas::addHyperlinkIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(Hyperlink, scenePoint, tr("Add Hyperlink Idea"));
}

void Canvas::addTocIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(TOC, scenePoint, tr("Add Table of Contents Idea"));
}

void Canvas::addBibliographyIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(Bib, scenePoint, tr("Add Bibliographic Idea"));
}

void Canvas::addReferenceIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(BibRef, scenePoint, tr("Add Bibliographic Refence Idea"));
}

void Canvas::addTableIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(Table, scenePoint, tr("Add Table Idea"));
}

void Canvas::addLotIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(LOT, scenePoint, tr("Add List of Tables Idea"));
}

void Canvas::addImageIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(Image, scenePoint, tr("Add Image Idea"));
}

void Canvas::addLoiIdeaAt(const QPointF& scenePoint)
{
    addIdeaOfKindCommand(LOI, scenePoint, tr("Add List of Images Idea"));
}

void Canvas::addIdeaOfKind(int kind, const QPointF& scenePoint)
{
    m_lastAddedIdea = nullptr;
    // In 3D the new idea may become the layer's rotation centre: that choice
    // belongs to the same undo step as the idea.
    OrbelUtil::OperationHandle operation;
    Document::LayeredNode* documentNode = m_documentNode.data();
    const Document::DocumentObj* document = documentNode ? documentNode->document() : nullptr;
    if (threeDMode() && document && document->undoStack() && !isReadOnly()) {
        if (const char* text = addCommandText(kind))
            operation = documentNode->startOperation(tr(text));
    }
    switch (kind) {
    case Text:
        addTextIdeaAt(scenePoint);
        break;
    case Hyperlink:
        addHyperlinkIdeaAt(scenePoint);
        break;
    case TOC:
        addTocIdeaAt(scenePoint);
        break;
    case Bib:
        addBibliographyIdeaAt(scenePoint);
        break;
    case BibRef:
        addReferenceIdeaAt(scenePoint);
        break;
    case Table:
        addTableIdeaAt(scenePoint);
        break;
    case LOT:
        addLotIdeaAt(scenePoint);
        break;
    case Image:
        addImageIdeaAt(scenePoint);
        break;
    case LOI:
        addLoiIdeaAt(scenePoint);
        break;
    default:
        break;
    }
    if (threeDMode() && m_canvasNode && m_canvasNode->rotationCenterIdeaId(currentLayer()).isNull())
        m_canvasNode->chooseRotationCenterIdea(currentLayer());
}

QPointF Canvas::defaultCentrePoint()
{
    QPointF start = sceneRect().center();
    int size = 100;
    if (const CanvasIdeaNode* item = lastIdeaItem(); item && item->isVisible()) {
        start = item->pos();
        size = itemSpan(item);
    }
    QPoint spot;
    if (findFreeSpot(int(start.x()), int(start.y()), size, spot))
        return spot;
    return start;
}

bool Canvas::isSpotOccupied(const QPointF& scenePoint) const
{
    // Links held by an open batch take their places first.
    IdeaMoveDriver::followHeldLinks();
    const QList<QGraphicsItem*> found = items(scenePoint, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder);
    return std::any_of(found.cbegin(), found.cend(), marksSpot);
}

// Items are filed by the cells of this side their bounds meet; bounds that
// meet more cells than MaxSpotCells are tested one by one.
constexpr double SpotCell = 256.0;
constexpr qint64 MaxSpotCells = 64;

struct Canvas::SpotIndex
{
    bool built = false;
    // The items the canvas had when the bounds were gathered.
    qsizetype ideaItems = 0;
    qsizetype linkItems = 0;
    QList<QRectF> bounds;
    QHash<qint64, QList<qsizetype>> cells;
    QList<qsizetype> wide;
    // Items made since, filed by where they stood when first seen; one takes
    // a point only if it holds it now, so a stale filing costs a look at the
    // scene and never a wrong answer.
    QList<QPointer<QGraphicsObject>> recentItems;
    QHash<qint64, QList<qsizetype>> recentCells;
    QList<qsizetype> recentWide;
    qsizetype filedIdeas = 0;
    qsizetype filedLinks = 0;
    // Whether the gathered bounds still say which of the gathered items
    // hold a point as the scene's point query would: each was in the scene,
    // filed, searched by its bounds and told of its changes, and none has
    // told of one since (through its top-level item, kept here) nor left
    // the canvas's lists.
    bool gatheredExact = true;
    QSet<const QGraphicsItem*> gatheredRoots;
    quint64 gatheredListEdits = 0;

    static qint64 cellOf(double coordinate) { return qint64(std::floor(coordinate / SpotCell)); }
    static qint64 key(qint64 column, qint64 row) { return (column << 32) ^ (row & 0xffffffff); }

    // The bounds of the items the canvas made after the gathering, kept for
    // the whole run: each item's as addTree takes them now. An item is taken
    // again where it told of a change (its own or a member's: bounds, place,
    // visibility, opacity, a member come or gone, the item itself gone), and
    // at every search while a member moves without telling or the item is
    // outside this scene. The items are those the canvas's lists hold past
    // the gathered ones; when a list lost an entry they are all taken again.
    struct RunBounds
    {
        struct Item
        {
            QPointer<QGraphicsObject> item;
            QList<qsizetype> held;
            bool dirty = false;
            bool always = false;
            // A member the scene's point query tests otherwise than by its
            // bounds here.
            bool inexact = false;
        };
        QList<Item> items;
        QHash<const QGraphicsItem*, qsizetype> itemOf;
        QList<qsizetype> dirty;
        QList<qsizetype> always;
        // The bounds by slot, and the item each belongs to; a freed slot is
        // used again.
        QList<QRectF> rects;
        QList<qsizetype> owners;
        QList<qsizetype> freeSlots;
        qsizetype inexactItems = 0;
        QHash<qint64, QList<qsizetype>> cells;
        QList<qsizetype> wide;
        // The entries of the canvas's lists taken in, and the canvas's count
        // of entries lost when that was so.
        qsizetype ideas = 0;
        qsizetype links = 0;
        quint64 listEdits = 0;

        void reset(qsizetype ideaCount, qsizetype linkCount, quint64 edits)
        {
            *this = RunBounds();
            ideas = ideaCount;
            links = linkCount;
            listEdits = edits;
        }
        void take(QGraphicsObject* item)
        {
            const qsizetype index = items.size();
            items.append({ item, {}, false, false });
            // An item gone whose place a new one took is forgotten here;
            // its entry was taken again as the old one went.
            itemOf.insert(item, index);
            markDirty(index);
        }
        void note(const QGraphicsItem* root)
        {
            const auto found = itemOf.constFind(root);
            if (found != itemOf.cend())
                markDirty(*found);
        }
        void markDirty(qsizetype index)
        {
            Item& entry = items[index];
            if (entry.dirty)
                return;
            entry.dirty = true;
            dirty.append(index);
        }
        // Every item as addTree would take it now.
        void settle(const QGraphicsScene* scene)
        {
            for (qsizetype index : std::as_const(always))
                markDirty(index);
            for (qsizetype at = 0; at < dirty.size(); ++at)
                refresh(dirty.at(at), scene);
            dirty.clear();
        }
        void refresh(qsizetype index, const QGraphicsScene* scene)
        {
            Item& entry = items[index];
            entry.dirty = false;
            for (qsizetype slot : std::as_const(entry.held)) {
                place(slot, false);
                freeSlots.append(slot);
            }
            entry.held.clear();
            if (entry.inexact)
                --inexactItems;
            entry.inexact = false;
            bool tells = true;
            if (const QGraphicsObject* item = entry.item.data()) {
                gather(item, index, tells);
                tells = tells && item->scene() == scene;
            }
            if (entry.inexact)
                ++inexactItems;
            if (entry.always != !tells) {
                entry.always = !tells;
                if (entry.always)
                    always.append(index);
                else
                    always.removeOne(index);
            }
        }
        void gather(const QGraphicsItem* item, qsizetype index, bool& tells)
        {
            if (!item->isVisible())
                return;
            Item& entry = items[index];
            if (!tellsOfChanges(item))
                tells = false;
            if (!searchedByBounds(item))
                entry.inexact = true;
            if (item->effectiveOpacity() > 0.001) {
                const QRectF rect = item->sceneBoundingRect();
                if (!searchedByBounds(rect))
                    entry.inexact = true;
                if (isFiled(rect)) {
                    qsizetype slot = rects.size();
                    if (freeSlots.isEmpty()) {
                        rects.append(rect);
                        owners.append(index);
                    } else {
                        slot = freeSlots.takeLast();
                        rects[slot] = rect;
                        owners[slot] = index;
                    }
                    entry.held.append(slot);
                    place(slot, true);
                } else {
                    entry.inexact = true;
                }
            }
            for (const QGraphicsItem* child : item->childItems())
                gather(child, index, tells);
        }
        // Whether an item in this scene holds the point by its bounds as
        // they were settled.
        bool holds(const QPointF& point, const QGraphicsScene* scene) const
        {
            const auto held = [&](qsizetype slot) {
                if (!rects.at(slot).contains(point))
                    return false;
                const QGraphicsObject* item = items.at(owners.at(slot)).item.data();
                return item && item->scene() == scene;
            };
            const auto found = cells.constFind(key(cellOf(point.x()), cellOf(point.y())));
            if (found != cells.cend() && std::any_of(found->cbegin(), found->cend(), held))
                return true;
            return std::any_of(wide.cbegin(), wide.cend(), held);
        }
        // Files the slot's bounds by the cells they meet, or takes them out.
        // A unit more each way: a step whose point the bounds hold, as
        // heldSteps counts it, stands in one of those cells however the
        // division rounds.
        void place(qsizetype slot, bool filing)
        {
            const QRectF reach = rects.at(slot).adjusted(-1, -1, 1, 1);
            const qint64 left = cellOf(reach.left());
            const qint64 right = cellOf(reach.right());
            const qint64 top = cellOf(reach.top());
            const qint64 bottom = cellOf(reach.bottom());
            if ((right - left + 1) * (bottom - top + 1) > MaxSpotCells) {
                if (filing)
                    wide.append(slot);
                else
                    wide.removeOne(slot);
                return;
            }
            for (qint64 column = left; column <= right; ++column) {
                for (qint64 row = top; row <= bottom; ++row) {
                    if (filing) {
                        cells[key(column, row)].append(slot);
                        continue;
                    }
                    const auto found = cells.find(key(column, row));
                    if (found == cells.end())
                        continue;
                    found->removeOne(slot);
                    if (found->isEmpty())
                        cells.erase(found);
                }
            }
        }
    };
    RunBounds run;

    void add(const QRectF& rect)
    {
        if (!isFiled(rect))
            return;
        const qsizetype index = bounds.size();
        bounds.append(rect);
        file(rect, index, cells, wide);
    }
    static bool isFiled(const QRectF& rect)
    {
        return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right())
            && std::isfinite(rect.bottom()) && std::abs(rect.left()) <= MaxSceneCoordinate
            && std::abs(rect.right()) <= MaxSceneCoordinate && std::abs(rect.top()) <= MaxSceneCoordinate
            && std::abs(rect.bottom()) <= MaxSceneCoordinate;
    }
    static void file(const QRectF& rect, qsizetype index, QHash<qint64, QList<qsizetype>>& into,
                     QList<qsizetype>& wideInto)
    {
        const qint64 left = cellOf(rect.left());
        const qint64 right = cellOf(rect.right());
        const qint64 top = cellOf(rect.top());
        const qint64 bottom = cellOf(rect.bottom());
        if ((right - left + 1) * (bottom - top + 1) > MaxSpotCells) {
            wideInto.append(index);
            return;
        }
        for (qint64 column = left; column <= right; ++column) {
            for (qint64 row = top; row <= bottom; ++row)
                into[key(column, row)].append(index);
        }
    }
    bool covers(const QPointF& point) const
    {
        const auto contains = [&](qsizetype index) { return bounds.at(index).contains(point); };
        const auto found = cells.constFind(key(cellOf(point.x()), cellOf(point.y())));
        if (found != cells.cend() && std::any_of(found->cbegin(), found->cend(), contains))
            return true;
        return std::any_of(wide.cbegin(), wide.cend(), contains);
    }
    void fileRecent(QGraphicsObject* item)
    {
        QRectF reach = item->sceneBoundingRect();
        const auto unite = [&](const auto& self, const QGraphicsItem* part) -> void {
            for (const QGraphicsItem* child : part->childItems()) {
                reach |= child->sceneBoundingRect();
                self(self, child);
            }
        };
        unite(unite, item);
        if (!isFiled(reach))
            return;
        const qsizetype index = recentItems.size();
        recentItems.append(item);
        file(reach, index, recentCells, recentWide);
    }
    // Whether an item made since holds the point now, as the scene's point
    // query would find it: an item taken out of the scene (a deleted idea's
    // until it goes) holds none.
    bool recentHolds(const QPointF& point, const QGraphicsScene* scene) const
    {
        const auto holds = [&](qsizetype index) {
            const QGraphicsObject* item = recentItems.at(index);
            return item && item->scene() == scene && treeHolds(item, point);
        };
        const auto found = recentCells.constFind(key(cellOf(point.x()), cellOf(point.y())));
        if (found != recentCells.cend() && std::any_of(found->cbegin(), found->cend(), holds))
            return true;
        return std::any_of(recentWide.cbegin(), recentWide.cend(), holds);
    }
    static bool treeHolds(const QGraphicsItem* item, const QPointF& point)
    {
        if (!item->isVisible())
            return false;
        if (item->effectiveOpacity() > 0.001 && item->sceneBoundingRect().contains(point))
            return true;
        const QList<QGraphicsItem*> children = item->childItems();
        return std::any_of(children.cbegin(), children.cend(),
                           [&](const QGraphicsItem* child) { return treeHolds(child, point); });
    }
    // The first free step of the ray: from step to step, each point tested
    // against the bounds filed in its cell, here and in the run's kept
    // bounds, and those not filed by cell, leaping past the last step a
    // bound holds. A ray that cannot come nearer than `limit` (when not
    // negative), or whose steps leave the scene, is left with a step no
    // nearer than the free one.
    qint64 firstFreeStep(const AxisRay& ray, int step, const RunBounds& run, qint64 limit)
    {
        RayLeaps& gathered = leapsOf(ray, step);
        QList<QPair<qint64, qint64>> crossing;
        qint64 first = 0;
        qint64 last = 0;
        for (qsizetype slot : run.wide) {
            if (ray.heldSteps(run.rects.at(slot), step, first, last))
                crossing.append({ first, last });
        }
        for (qint64 k = 1;;) {
            if (double(k) * step > ray.reach || (limit >= 0 && k >= limit))
                return k;
            const double along = ray.origin + ray.sign * double(k) * step;
            const QPointF point = ray.alongX ? QPointF(along, ray.across) : QPointF(ray.across, along);
            const qint64 cellKey = key(cellOf(point.x()), cellOf(point.y()));
            qint64 next = gatheredLeap(gathered, ray, step, k, cellKey);
            const auto cover = [&](qint64 from, qint64 to) {
                if (from <= k && to >= k)
                    next = std::max(next, to + 1);
            };
            const auto runCell = run.cells.constFind(cellKey);
            if (runCell != run.cells.cend()) {
                for (qsizetype slot : *runCell) {
                    if (ray.heldSteps(run.rects.at(slot), step, first, last))
                        cover(first, last);
                }
            }
            for (const auto& [from, to] : std::as_const(crossing))
                cover(from, to);
            if (next == k)
                return k;
            k = next;
        }
    }
    // What the gathered bounds, the same for the whole run, say of a ray's
    // steps: the steps their bounds not filed by cell hold, and for each
    // step a walk met, the step past the last one the bounds holding it
    // hold (the step itself when none does). The searches from one idea
    // walk the same rays.
    struct RayLeaps
    {
        QList<QPair<qint64, qint64>> crossing;
        QHash<qint64, qint64> next;
    };
    QHash<QPair<qint64, qint64>, RayLeaps> rayLeaps;

    RayLeaps& leapsOf(const AxisRay& ray, int step)
    {
        // The ray's origin and direction, and the step, say all of it.
        const QPair<qint64, qint64> rayKey((qint64(ray.origin) << 32) ^ (qint64(ray.across) & 0xffffffff),
                                           (qint64(step) << 2) | (ray.alongX ? 2 : 0) | (ray.sign > 0 ? 1 : 0));
        const auto found = rayLeaps.find(rayKey);
        if (found != rayLeaps.end())
            return *found;
        RayLeaps& leaps = rayLeaps[rayKey];
        qint64 first = 0;
        qint64 last = 0;
        for (qsizetype index : std::as_const(wide)) {
            if (ray.heldSteps(bounds.at(index), step, first, last))
                leaps.crossing.append({ first, last });
        }
        return leaps;
    }
    qint64 gatheredLeap(RayLeaps& leaps, const AxisRay& ray, int step, qint64 k, qint64 cellKey) const
    {
        const auto known = leaps.next.constFind(k);
        if (known != leaps.next.cend())
            return *known;
        qint64 next = k;
        const auto cover = [&](qint64 from, qint64 to) {
            if (from <= k && to >= k)
                next = std::max(next, to + 1);
        };
        qint64 first = 0;
        qint64 last = 0;
        const auto cell = cells.constFind(cellKey);
        if (cell != cells.cend()) {
            for (qsizetype index : *cell) {
                if (ray.heldSteps(bounds.at(index), step, first, last))
                    cover(first, last);
            }
        }
        for (const auto& [from, to] : std::as_const(leaps.crossing))
            cover(from, to);
        leaps.next.insert(k, next);
        return next;
    }
    // The item and what belongs to it, as the scene's point query sees them.
    void addTree(const QGraphicsItem* item)
    {
        if (!item->isVisible())
            return;
        if (!tellsOfChanges(item) || !searchedByBounds(item))
            gatheredExact = false;
        if (item->effectiveOpacity() > 0.001) {
            const QRectF rect = item->sceneBoundingRect();
            if (!isFiled(rect) || !searchedByBounds(rect))
                gatheredExact = false;
            add(rect);
        }
        for (const QGraphicsItem* child : item->childItems())
            addTree(child);
    }
};

namespace {

// Canvases in a free-spot run: outside runs an item's change costs no look
// at its scene.
int freeSpotRuns = 0;

} // namespace

void Canvas::beginFreeSpotRun()
{
    if (!m_spotIndex)
        ++freeSpotRuns;
    m_spotIndex = std::make_shared<SpotIndex>();
}

void Canvas::endFreeSpotRun()
{
    if (m_spotIndex)
        --freeSpotRuns;
    m_spotIndex.reset();
}

bool Canvas::isSpotTaken(const QPointF& scenePoint)
{
    if (m_spotIndex) {
        if (!m_spotIndex->built) {
            m_spotIndex->built = true;
            m_spotIndex->ideaItems = m_ideaItems.size();
            m_spotIndex->linkItems = m_linkItems.size();
            m_spotIndex->filedIdeas = m_ideaItems.size();
            m_spotIndex->filedLinks = m_linkItems.size();
            m_spotIndex->gatheredListEdits = m_itemListEdits;
            const auto gather = [this](const QGraphicsItem* item) {
                if (item->scene() != this)
                    m_spotIndex->gatheredExact = false;
                m_spotIndex->gatheredRoots.insert(item->topLevelItem());
                m_spotIndex->addTree(item);
            };
            m_spotIndex->gatheredRoots.reserve(m_ideaItems.size() + m_linkItems.size());
            for (const QPointer<CanvasIdeaNode>& item : std::as_const(m_ideaItems)) {
                if (item)
                    gather(item);
            }
            for (const QPointer<CanvasLinkNode>& item : std::as_const(m_linkItems)) {
                if (item)
                    gather(item);
            }
        }
        // Taken then is taken now unless the item moved; a point free then
        // may have been taken since, by an item made since or one that moved,
        // which the scene answers.
        if (m_spotIndex->covers(scenePoint))
            return true;
        SpotIndex& index = *m_spotIndex;
        index.filedIdeas = std::min(index.filedIdeas, m_ideaItems.size());
        index.filedLinks = std::min(index.filedLinks, m_linkItems.size());
        for (; index.filedIdeas < m_ideaItems.size(); ++index.filedIdeas) {
            if (CanvasIdeaNode* item = m_ideaItems.at(index.filedIdeas))
                index.fileRecent(item);
        }
        for (; index.filedLinks < m_linkItems.size(); ++index.filedLinks) {
            if (CanvasLinkNode* item = m_linkItems.at(index.filedLinks))
                index.fileRecent(item);
        }
        if (index.recentHolds(scenePoint, this))
            return true;
    }
    return isSpotOccupied(scenePoint);
}

bool Canvas::findFreeSpot(int x, int y, int size, QPoint& spot)
{
    IdeaMoveDriver::followHeldLinks();
    if (size <= 0)
        size = 100;
    const QRectF shown = visiblePolygon().boundingRect();
    QPoint point(x, y);
    if (!shown.contains(point))
        point = QPoint(int(shown.center().x()), int(shown.center().y()));
    const QPoint start = point;
    if (!isSpotTaken(point)) {
        spot = point;
        return true;
    }
    const int step = int(1.5 * size);
    for (int attempt = 0; attempt < 50; ++attempt) {
        QPoint candidate = point;
        switch (m_freeSpotRandom.bounded(32768) % 4) {
        case 0:
            candidate.rx() += step;
            break;
        case 1:
            candidate.rx() -= step;
            break;
        case 2:
            candidate.ry() += step;
            break;
        default:
            candidate.ry() -= step;
            break;
        }
        if (!shown.contains(QRectF(candidate, QSizeF(size, size))))
            continue;
        point = candidate;
        if (!isSpotTaken(point)) {
            spot = point;
            return true;
        }
    }
    const QRectF scene = sceneRect();
    const int half = size / 2;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int px = int(m_freeSpotRandom.bounded(32768) / 32767.0 * scene.width());
        const int py = int(m_freeSpotRandom.bounded(32768) / 32767.0 * scene.height());
        if (px < half || px > scene.width() - half || py < half || py > scene.height() - half)
            continue;
        const QPoint candidate(int(scene.left()) + px, int(scene.top()) + py);
        if (!isSpotTaken(candidate)) {
            spot = candidate;
            return true;
        }
    }
    // The shown part and the scene are full: the nearest free step outward,
    // past the ideas already there if need be. Nothing is left unplaced.
    spot = freeSpotOutward(start, step);
    return true;
}

QList<QRectF> Canvas::spotBoundsOn(const QRectF& line) const
{
    QList<QRectF> taken;
    const QList<QGraphicsItem*> found = items(line, Qt::IntersectsItemBoundingRect, Qt::AscendingOrder);
    for (const QGraphicsItem* item : found) {
        if (marksSpot(item))
            taken.append(item->sceneBoundingRect());
    }
    return taken;
}

QPoint Canvas::freeSpotOutward(const QPoint& from, int step) const
{
    // Candidates stand every step along each axis from the point, and the
    // bounds of the items on the line say which steps they cover; past the
    // last item a step is free. In a run the gathered bounds and those kept
    // of the items made since give them without a query of the scene; the
    // one point found is checked against the items as they stand now.
    static constexpr QPoint directions[] = { QPoint(1, 0), QPoint(0, 1), QPoint(-1, 0), QPoint(0, -1) };
    const bool fromRun = m_spotIndex && m_spotIndex->built && m_ideaItems.size() >= m_spotIndex->ideaItems
        && m_linkItems.size() >= m_spotIndex->linkItems;
    if (fromRun) {
        SpotIndex::RunBounds& run = m_spotIndex->run;
        if (run.listEdits != m_itemListEdits || run.ideas < m_spotIndex->ideaItems
            || run.links < m_spotIndex->linkItems || run.ideas > m_ideaItems.size() || run.links > m_linkItems.size())
            run.reset(m_spotIndex->ideaItems, m_spotIndex->linkItems, m_itemListEdits);
        for (; run.ideas < m_ideaItems.size(); ++run.ideas) {
            if (CanvasIdeaNode* item = m_ideaItems.at(run.ideas))
                run.take(item);
        }
        for (; run.links < m_linkItems.size(); ++run.links) {
            if (CanvasLinkNode* item = m_linkItems.at(run.links))
                run.take(item);
        }
        run.settle(this);
    }
    const auto nearestOnAxes = [&](bool gathered, QPoint& best) {
        qint64 nearest = -1;
        for (const QPoint& direction : directions) {
            const AxisRay ray(from, direction, MaxSceneCoordinate);
            if (ray.reach <= step)
                continue;
            qint64 free = 0;
            if (gathered) {
                free = m_spotIndex->firstFreeStep(ray, step, m_spotIndex->run, nearest);
            } else {
                const QList<QRectF> taken = spotBoundsOn(ray.line());
                free = ray.firstFreeStep({ &taken }, step);
            }
            if (double(free) * step > ray.reach || (nearest >= 0 && free >= nearest))
                continue;
            nearest = free;
            best = from + direction * int(free * step);
        }
        return nearest >= 0;
    };
    QPoint best = from;
    if (fromRun && nearestOnAxes(true, best) && !isSpotHeldInRun(best))
        return best;
    best = from;
    nearestOnAxes(false, best);
    return best;
}

void Canvas::noteFreeSpotChange(const QGraphicsItem* item)
{
    if (freeSpotRuns == 0)
        return;
    auto* canvas = qobject_cast<Canvas*>(item->scene());
    if (!canvas || !canvas->m_spotIndex)
        return;
    SpotIndex& index = *canvas->m_spotIndex;
    const QGraphicsItem* root = item->topLevelItem();
    if (index.gatheredExact && index.gatheredRoots.contains(root))
        index.gatheredExact = false;
    index.run.note(root);
}

bool Canvas::isSpotHeldInRun(const QPointF& scenePoint) const
{
    // The gathered bounds and the run's kept ones answer as the scene would
    // while they are the items' bounds now; else the scene is asked.
    IdeaMoveDriver::followHeldLinks();
    SpotIndex& index = *m_spotIndex;
    SpotIndex::RunBounds& run = index.run;
    if (!index.gatheredExact || index.gatheredListEdits != m_itemListEdits || run.listEdits != m_itemListEdits
        || run.ideas != m_ideaItems.size() || run.links != m_linkItems.size())
        return isSpotOccupied(scenePoint);
    run.settle(this);
    if (run.inexactItems > 0)
        return isSpotOccupied(scenePoint);
    return index.covers(scenePoint) || run.holds(scenePoint, this);
}

bool Canvas::addIdeaAtFreeSpot(int x, int y, int size)
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    if (!document || !document->undoStack())
        return false;
    QPoint spot;
    if (!findFreeSpot(x, y, size, spot))
        return false;
    addIdeaOfKind(defaultIdeaKind(), spot);
    return true;
}

bool Canvas::addIdeaAtFreeSpot(const QPointF& scenePoint, int size)
{
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    if (!document || !document->undoStack())
        return false;
    // The point itself when it is shown and free: the search below works in
    // whole scene units, which the tilt and the zoom make more than half a
    // unit of the map.
    if (visiblePolygon().boundingRect().contains(scenePoint) && !isSpotOccupied(scenePoint)) {
        addIdeaOfKind(defaultIdeaKind(), scenePoint);
        return true;
    }
    return addIdeaAtFreeSpot(int(scenePoint.x()), int(scenePoint.y()), size);
}

bool Canvas::addIdeaNear(CanvasIdeaNode* item)
{
    QPointF start = sceneRect().center();
    int size = 0;
    if (item && item->ideaNode()) {
        const int layer = item->root() ? item->currentLayer() : 0;
        const Document::IdeaNode* idea = item->ideaNode();
        const UIUtil::Vec2D flat = layer < idea->layerCount() ? idea->position(layer) : UIUtil::Vec2D(0, 0);
        start = mapTo3D(QPointF(flat.x, flat.y));
        size = itemSpan(item);
        setItemSelected(item, false);
    }
    const Document::DocumentObj* document = m_documentNode ? m_documentNode->document() : nullptr;
    if (!document || !document->undoStack())
        return false;
    QPoint spot;
    if (!findFreeSpot(int(start.x()), int(start.y()), size, spot))
        return false;
    addIdeaOfKind(defaultIdeaKind(), spot);
    noteBrainstormIdea(m_lastAddedIdea.data());
    return true;
}

Document::IdeaNode* Canvas::addLinkedTextIdea(Document::IdeaNode* parentIdea)
{
    Document::LayeredNode* parent = m_documentNode.data();
    Document::DocumentObj* document = parent ? parent->document() : nullptr;
    if (!document || !parentIdea)
        return nullptr;
    const int layer = currentLayer();
    OrbelUtil::OperationHandle operation;
    if (document->undoStack())
        operation = parent->startOperation(tr("add linked text idea"));
    const UIUtil::Vec2D at = layer < parentIdea->layerCount() ? parentIdea->position(layer) : UIUtil::Vec2D(0, 0);
    Document::IdeaNode* idea = Document::createTextIdeaAt(parent, layer, at);
    if (!idea)
        return nullptr;
    idea->placeBeside(parentIdea, layer);
    parent->setState(Document::Node::Restoring);
    Document::addLinkBetween(parent, layer, parentIdea->id(), idea->id(), UIUtil::Vec2DList(), parentIdea->id());
    parent->setState(Document::Node::Active);
    if (autoArrange()) {
        if (Global::Enums::isListOrChainLayout(parentIdea->subtreeLayout(layer)))
            idea->placeAfterLastSibling(layer);
        int priority = 1;
        for (Document::IdeaNode* child : parentIdea->subtreeIdeas(layer, true)) {
            if (child != idea)
                child->setPriority(layer, priority++);
        }
        idea->setPriority(layer, priority);
        parentIdea->updateNeighbourSequence(layer, false, false);
        if (Document::IdeaNode* central = idea->centralIdea(layer))
            central->autoArrangeQuietly(layer, true, 0.0, false);
    } else {
        idea->placeAfterLastSibling(layer);
    }
    return idea;
}

bool Canvas::addLinkedIdeaToFocus()
{
    CanvasIdeaNode* focus = m_focusItem.data();
    Document::IdeaNode* focusIdea = focus ? focus->ideaNode() : nullptr;
    if (!focusIdea)
        return false;
    m_creatingFocusedIdea = true;
    focusIdea->titleEditCloseAction();
    closeAllTitleEdits();
    focus = m_focusItem.data();
    focusIdea = focus ? focus->ideaNode() : nullptr;
    m_creatingFocusedIdea = false;
    if (!focusIdea)
        return false;
    Document::IdeaNode* idea = addLinkedTextIdea(focusIdea);
    if (!idea)
        return false;
    noteBrainstormIdea(idea);
    idea->setSelected(true, false);
    idea->titleEditAction(currentLayer(), containerId());
    return true;
}

bool Canvas::hasVisibleTitleEditor() const
{
    for (const QPointer<CanvasIdeaNode>& item : m_ideaItems) {
        if (item && item->titleEdit() && item->titleEdit()->isVisible())
            return true;
    }
    for (const QPointer<CanvasLinkNode>& item : m_linkItems) {
        if (item && item->titleEdit() && item->titleEdit()->isVisible())
            return true;
    }
    return false;
}

// --- Remedies the linking questions offer ----------------------------------------------

void Canvas::createNewLOR()
{
    addBibliographyIdeaAt(defaultCentrePoint());
}

void Canvas::createCopyOfBibRefCopy()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!m_documentNode || !clipboard || m_documentNode->selectionCount() == 0)
        return;
    bool anyLive = false;
    for (const CanvasIdeaNode* item : selectedCanvasIdeas())
        anyLive = anyLive || item->ideaNode();
    if (!anyLive)
        return;
    selectedItemsTitleEditCloseAction();
    const int layer = currentLayer();
    QList<Document::Node*> nodes;
    Document::NodeVectorIterator selection = m_documentNode->selectionIterator();
    for (bool more = selection.toFirst(Document::Node::PlainNodeType); more;
         more = selection.next(Document::Node::PlainNodeType)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(selection.currentNode());
        if (!idea)
            continue;
        if (!nodes.contains(idea))
            nodes.append(idea);
        for (Document::IdeaNode* below : idea->subtreeIdeas(layer, false)) {
            if (!nodes.contains(below))
                nodes.append(below);
        }
    }
    auto data = std::make_unique<QMimeData>();
    if (Document::writeNodesToMimeData(data.get(), nodes, 0)) {
        clipboard->clear();
        clipboard->setMimeData(data.release());
    }
    createCopyOfBibRefPaste();
}

void Canvas::createCopyOfBibRefPaste()
{
    Document::DocumentObj* document = m_canvasNode ? m_canvasNode->document() : nullptr;
    QClipboard* clipboard = QApplication::clipboard();
    if (!document || !m_documentNode || !clipboard)
        return;
    const QPointF target = defaultCentrePoint();
    const QMimeData* data = clipboard->mimeData();
    if (!data)
        return;
    closeAllTitleEdits();
    if (Document::canReadNodesFromMimeData(data))
        pasteNodesAt(data, target, false);
}

} // namespace Orbel::MMView
