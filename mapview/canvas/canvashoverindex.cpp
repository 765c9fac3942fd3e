#include "mapview/canvas/canvashoverindex.h"

#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/items/linkpath.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTransform>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// A family filed in more cells than this is asked at every search instead.
constexpr std::size_t MaxCellsPerFamily = 4096;
// Cells across the map's larger side, about.
constexpr double CellsAcross = 64.0;
constexpr double MinCellSize = 16.0;
// Room for rounding between filing and search, in scene units.
constexpr double Margin = 1.0;
// An area search meeting more cells than this is left to the caller.
constexpr double MaxCellsPerArea = 1024;
// With more families than this waiting to be filed again, an area search
// is left to the caller: filing them costs more than the caller's walk.
constexpr std::size_t MaxDirtyForArea = 2048;

std::uint64_t cellKey(std::int64_t x, std::int64_t y)
{
    return (std::uint64_t(std::uint32_t(std::int32_t(x))) << 32) | std::uint64_t(std::uint32_t(std::int32_t(y)));
}

bool finite(const QRectF& rect)
{
    return std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.right())
        && std::isfinite(rect.bottom());
}

// Items that tell the index of every change of their place and bounds (a
// link's title hears its text layout's size): the canvas's own but its
// title editors.
bool tellsChanges(const QGraphicsItem* item)
{
    return item->type() != QGraphicsProxyWidget::Type && CanvasHoverIndex::isCanvasItem(item);
}

// Gathers the cells of rectangles and link segments, refusing when there
// are too many or a coordinate is out of reach.
class CellSpan
{
public:
    CellSpan(double size, std::vector<std::uint64_t>* cells)
        : m_size(size)
        , m_cells(cells)
    {
    }

    bool addRect(const QRectF& rect)
    {
        if (!finite(rect))
            return false;
        std::int64_t x0, x1, y0, y1;
        if (!column(rect.left() - Margin, &x0) || !column(rect.right() + Margin, &x1)
            || !column(rect.top() - Margin, &y0) || !column(rect.bottom() + Margin, &y1))
            return false;
        if (std::uint64_t(x1 - x0 + 1) * std::uint64_t(y1 - y0 + 1) > MaxCellsPerFamily)
            return false;
        for (std::int64_t y = y0; y <= y1; ++y) {
            for (std::int64_t x = x0; x <= x1; ++x)
                push(cellKey(x, y));
        }
        return m_cells->size() <= MaxCellsPerFamily;
    }

    // The cells the segment meets, grown by reach on every side: row by row,
    // the part of the segment within the row's band, widened.
    bool addSegment(const QPointF& a, const QPointF& b, double reach)
    {
        const double r = reach + Margin;
        const double top = std::min(a.y(), b.y());
        const double bottom = std::max(a.y(), b.y());
        std::int64_t y0, y1;
        if (!column(top - r, &y0) || !column(bottom + r, &y1))
            return false;
        for (std::int64_t y = y0; y <= y1; ++y) {
            const double bandTop = std::max(top, double(y) * m_size - r);
            const double bandBottom = std::min(bottom, double(y + 1) * m_size + r);
            double left = std::min(a.x(), b.x());
            double right = std::max(a.x(), b.x());
            if (bandTop > bandBottom)
                continue;
            if (b.y() != a.y()) {
                const double u = a.x() + (b.x() - a.x()) * ((bandTop - a.y()) / (b.y() - a.y()));
                const double v = a.x() + (b.x() - a.x()) * ((bandBottom - a.y()) / (b.y() - a.y()));
                left = std::max(left, std::min(u, v));
                right = std::min(right, std::max(u, v));
            }
            std::int64_t x0, x1;
            if (!column(left - r, &x0) || !column(right + r, &x1))
                return false;
            if (m_cells->size() + std::uint64_t(x1 - x0 + 1) > MaxCellsPerFamily)
                return false;
            for (std::int64_t x = x0; x <= x1; ++x)
                push(cellKey(x, y));
        }
        return true;
    }

    double cellSize() const { return m_size; }

private:
    // The segments of a line mostly meet the cell the one before met last.
    void push(std::uint64_t key)
    {
        if (m_cells->empty() || m_cells->back() != key)
            m_cells->push_back(key);
    }

    bool column(double at, std::int64_t* index) const
    {
        const double cell = std::floor(at / m_size);
        if (!std::isfinite(cell) || std::abs(cell) > 1e9)
            return false;
        *index = std::int64_t(cell);
        return true;
    }

    double m_size;
    std::vector<std::uint64_t>* m_cells;
};

// Files a link by its centre line where the quick refusal of its hit area
// can be trusted; false to file it by its bounds.
bool addLinkSegments(const CanvasLinkNode* link, CellSpan* span, bool* ok)
{
    const QPolygonF& line = link->centreLine();
    if (line.size() < 2)
        return false;
    const QTransform toScene = link->sceneTransform();
    if (toScene.type() > QTransform::TxTranslate)
        return false;
    // A short link is filed by its bounds: as few cells, and no walk over
    // its line.
    const double cell = span->cellSize();
    const QRectF bounds = link->boundingRect();
    if (bounds.width() <= 2 * cell && bounds.height() <= 2 * cell)
        return false;
    for (const QPointF& point : line) {
        if (!LinkPath::isFinite(point))
            return false;
    }
    // As far as the link's own refusal reaches (CanvasLinkNode::mayMeet).
    const double width = std::max(0.0, std::floor(2.0 * link->effectiveLineWidth()));
    const double reach = width * 0.75 + 1.0;
    const QPointF shift(toScene.dx(), toScene.dy());
    // A curve is many short segments: runs of them within about a cell are
    // filed by the box about the run, longer segments cell by cell.
    QRectF run;
    bool inRun = false;
    const auto flush = [&] {
        if (inRun && *ok)
            *ok = span->addRect(run.adjusted(-reach, -reach, reach, reach));
        inRun = false;
    };
    for (qsizetype i = 1; i < line.size() && *ok; ++i) {
        const QPointF a = line.at(i - 1) + shift;
        const QPointF b = line.at(i) + shift;
        const QRectF box = QRectF(a, b).normalized();
        if (box.width() >= cell || box.height() >= cell) {
            flush();
            if (*ok)
                *ok = span->addSegment(a, b, reach);
            continue;
        }
        const QRectF grown = inRun ? run.united(box) : box;
        if (inRun && (grown.width() >= cell || grown.height() >= cell)) {
            flush();
            run = box;
        } else {
            run = grown;
        }
        inRun = true;
    }
    flush();
    return true;
}

// Whether a family is stacked above another: by the flag that puts an item
// behind its parent, the stacking value, then the later entry.
template<typename Stacking>
bool stackedAbove(const Stacking& a, const Stacking& b)
{
    if (a.behind != b.behind)
        return b.behind;
    // A value that is no number goes below the others, so that the cells
    // stay in one order (the search refuses while there is one).
    const bool nanA = std::isnan(a.z);
    const bool nanB = std::isnan(b.z);
    if (nanA != nanB)
        return nanB;
    if (!nanA && a.z != b.z)
        return a.z > b.z;
    return a.order > b.order;
}

} // namespace

CanvasHoverIndex::CanvasHoverIndex(QObject* parent)
    : QObject(parent)
{
}

CanvasHoverIndex::~CanvasHoverIndex()
{
    // The items outlive the index when the canvas empties itself whole.
    for (auto& [root, family] : m_families) {
        if (family.hold)
            family.hold->m_family = nullptr;
    }
}

CanvasHoverIndex::FamilyHold::~FamilyHold()
{
    if (m_family)
        m_family->hold = nullptr;
}

bool CanvasHoverIndex::isCanvasItem(const QGraphicsItem* item)
{
    switch (item->type()) {
    case CanvasIdeaNode::Type:
    case CanvasLinkNode::Type:
    case CanvasDragPoint::Type:
        return item->toGraphicsObject() != nullptr;
    case QGraphicsTextItem::Type:
        return dynamic_cast<const CanvasIdeaTitle*>(item) || dynamic_cast<const CanvasLinkTitle*>(item);
    case QGraphicsProxyWidget::Type:
        return dynamic_cast<const CanvasTitleEdit*>(item) != nullptr;
    default:
        return false;
    }
}

QRectF CanvasHoverIndex::searchedBounds(const QGraphicsItem* item)
{
    QRectF bounds = item->boundingRect();
    if (bounds.width() == 0.0)
        bounds.adjust(-0.00001, 0, 0.00001, 0);
    if (bounds.height() == 0.0)
        bounds.adjust(0, -0.00001, 0, 0.00001);
    const QTransform toScene = item->sceneTransform();
    if (toScene.type() <= QTransform::TxTranslate)
        return bounds.translated(toScene.dx(), toScene.dy());
    return toScene.mapRect(bounds);
}

CanvasHoverIndex* CanvasHoverIndex::of(QGraphicsScene* scene)
{
    auto* canvas = qobject_cast<Canvas*>(scene);
    if (!canvas || canvas->m_tearingDown)
        return nullptr;
    if (!canvas->m_hoverIndex)
        canvas->m_hoverIndex = new CanvasHoverIndex(canvas);
    return canvas->m_hoverIndex;
}

void CanvasHoverIndex::followChange(QGraphicsItem* item, QGraphicsItem::GraphicsItemChange change,
                                    const QVariant& value, FamilyHold* hold)
{
    // The free-spot run keeps its own bounds of the items, by what each one
    // shows: besides what the hover index follows, it hears of members
    // leaving and of visibility and opacity (a move or new bounds reach it
    // through noteGeometry).
    switch (change) {
    case QGraphicsItem::ItemSceneChange:
        Canvas::noteFreeSpotChange(item);
        // Leaving: the item is still in its old scene.
        if (item->scene() && value.value<QGraphicsScene*>() != item->scene()) {
            if (CanvasHoverIndex* index = of(item->scene()))
                index->leaving(item);
        }
        break;
    case QGraphicsItem::ItemSceneHasChanged:
        Canvas::noteFreeSpotChange(item);
        if (CanvasHoverIndex* index = of(item->scene()))
            index->entered(item, !item->parentItem(), hold);
        break;
    case QGraphicsItem::ItemParentChange:
    case QGraphicsItem::ItemChildRemovedChange:
    case QGraphicsItem::ItemVisibleHasChanged:
    case QGraphicsItem::ItemOpacityHasChanged:
        Canvas::noteFreeSpotChange(item);
        break;
    case QGraphicsItem::ItemParentHasChanged:
        Canvas::noteFreeSpotChange(item);
        if (CanvasHoverIndex* index = of(item->scene()))
            index->entered(item, !item->parentItem(), hold);
        break;
    case QGraphicsItem::ItemPositionHasChanged:
    case QGraphicsItem::ItemTransformHasChanged:
    case QGraphicsItem::ItemRotationHasChanged:
    case QGraphicsItem::ItemScaleHasChanged:
    case QGraphicsItem::ItemTransformOriginPointHasChanged:
    case QGraphicsItem::ItemChildAddedChange:
        noteGeometry(item, hold);
        break;
    case QGraphicsItem::ItemZValueHasChanged:
        if (CanvasHoverIndex* index = of(item->scene()))
            index->stackingChanged(item, hold);
        break;
    case QGraphicsItem::ItemFlagsHaveChanged:
        Canvas::noteFreeSpotChange(item);
        if (CanvasHoverIndex* index = of(item->scene())) {
            index->noteIdeaPlainness(item);
            index->stackingChanged(item, hold);
        }
        break;
    default:
        break;
    }
}

void CanvasHoverIndex::reserve(std::size_t more)
{
    // Only ever grows: a reserve below the buckets there are would rehash
    // the map smaller.
    const std::size_t wanted = m_families.size() + more;
    if (double(wanted) > double(m_families.bucket_count()) * double(m_families.max_load_factor()))
        m_families.reserve(wanted);
    m_dirty.reserve(m_dirty.size() + more);
}

void CanvasHoverIndex::noteGeometry(QGraphicsItem* item, FamilyHold* hold)
{
    if (!item)
        return;
    Canvas::noteFreeSpotChange(item);
    if (CanvasHoverIndex* index = of(item->scene()))
        index->changed(item, hold);
}

void CanvasHoverIndex::entered(QGraphicsItem* item, bool topLevelNow, FamilyHold* hold)
{
    noteIdeaPlainness(item);
    if (!topLevelNow) {
        // Now carried by another item: filed with that one's family.
        dropFamily(item);
        changed(item, nullptr);
        return;
    }
    // A top-level item takes the last place among items of its stacking
    // value, as the scene's list of top-level items grows at its end.
    dropFamily(item);
    m_strays.erase(item);
    Family& added = m_families[item];
    added.root = item;
    added.idea = item->type() == CanvasIdeaNode::Type;
    added.stacking.order = ++m_nextOrder;
    setStacking(&added, item->flags() & QGraphicsItem::ItemStacksBehindParent, item->zValue());
    if (hold) {
        if (hold->m_family)
            hold->m_family->hold = nullptr;
        hold->m_family = &added;
        added.hold = hold;
    }
    markDirty(&added);
}

void CanvasHoverIndex::leaving(QGraphicsItem* item)
{
    dropFamily(item);
    m_strays.erase(item);
    m_unplainIdeas.erase(item);
}

void CanvasHoverIndex::noteIdeaPlainness(QGraphicsItem* item)
{
    if (item->type() != CanvasIdeaNode::Type)
        return;
    const bool plain = !item->parentItem()
        && !(item->flags() & (QGraphicsItem::ItemIgnoresTransformations | QGraphicsItem::ItemClipsToShape));
    if (plain)
        m_unplainIdeas.erase(item);
    else
        m_unplainIdeas.insert(item);
}

bool CanvasHoverIndex::ideasPlainBut(const QGraphicsItem* except) const
{
    return m_unplainIdeas.empty() || (m_unplainIdeas.size() == 1 && m_unplainIdeas.count(except) == 1);
}

void CanvasHoverIndex::changed(QGraphicsItem* item, const FamilyHold* hold)
{
    // A hold that has a family belongs to a top-level item of this scene.
    if (hold && hold->m_family) {
        markDirty(hold->m_family);
        return;
    }
    QGraphicsItem* root = item->topLevelItem();
    const auto found = m_families.find(root);
    if (found != m_families.end())
        markDirty(&found->second);
    else if (!isCanvasItem(root))
        m_strays.insert(item);
}

void CanvasHoverIndex::stackingChanged(QGraphicsItem* item, const FamilyHold* hold)
{
    // Only a family's top-level item orders it among the others; an item it
    // carries is ordered among its siblings by the search itself.
    Family* family = hold ? hold->m_family : nullptr;
    if (!family) {
        const auto found = m_families.find(item);
        if (found == m_families.end())
            return;
        family = &found->second;
    }
    const bool behind = item->flags() & QGraphicsItem::ItemStacksBehindParent;
    const double z = item->zValue();
    const bool sameZ = z == family->stacking.z || (std::isnan(z) && std::isnan(family->stacking.z));
    if (behind == family->stacking.behind && sameZ)
        return;
    setStacking(family, behind, z);
    family->restack = true;
    markDirty(family);
}

void CanvasHoverIndex::setStacking(Family* family, bool behind, double z)
{
    // A stacking value that is no number orders nothing: while a family has
    // one, the scene answers every search.
    m_unordered -= std::isnan(family->stacking.z) ? 1 : 0;
    family->stacking.behind = behind;
    family->stacking.z = z;
    m_unordered += std::isnan(z) ? 1 : 0;
}

void CanvasHoverIndex::dropFamily(QGraphicsItem* root)
{
    const auto found = m_families.find(root);
    if (found == m_families.end())
        return;
    Family* family = &found->second;
    if (family->hold)
        family->hold->m_family = nullptr;
    unfile(family, family->cells);
    family->cells.clear();
    setAlways(family, false);
    m_unordered -= std::isnan(family->stacking.z) ? 1 : 0;
    if (family->dirty)
        std::erase(m_dirty, family);
    if (family->idea) {
        placeIdea(family, true, {});
        std::erase(m_ideaDirty, family);
    }
    m_families.erase(found);
}

void CanvasHoverIndex::markDirty(Family* family)
{
    // An idea family may be filed again among the ideas while it still
    // waits among all families.
    if (family->idea && !family->ideaDirty) {
        family->ideaDirty = true;
        m_ideaDirty.push_back(family);
    }
    if (family->dirty)
        return;
    family->dirty = true;
    m_dirty.push_back(family);
}

void CanvasHoverIndex::putInOrder(Cell* cell)
{
    std::vector<Entry>& entries = cell->entries;
    if (cell->ordered == entries.size() && cell->gone == 0)
        return;
    ++m_changes;
    const auto above = [](const Entry& a, const Entry& b) { return stackedAbove(a.stacking, b.stacking); };
    const auto head = entries.begin() + std::ptrdiff_t(cell->ordered);
    std::sort(head, entries.end(), above);
    std::inplace_merge(entries.begin(), head, entries.end(), above);
    std::erase_if(entries, [](const Entry& entry) { return !entry.family; });
    cell->ordered = entries.size();
    cell->gone = 0;
}

void CanvasHoverIndex::unfile(Family* family, const std::vector<std::uint64_t>& keys)
{
    ++m_changes;
    const Entry filed{ family, family->filed };
    const auto above = [](const Entry& a, const Entry& b) { return stackedAbove(a.stacking, b.stacking); };
    for (const std::uint64_t key : keys) {
        const auto found = m_cells.find(key);
        if (found == m_cells.end())
            continue;
        Cell& cell = found->second;
        std::vector<Entry>& entries = cell.entries;
        // In the ordered part the entry stands where its stacking puts it.
        const auto orderedEnd = entries.begin() + std::ptrdiff_t(cell.ordered);
        const auto at = std::lower_bound(entries.begin(), orderedEnd, filed, above);
        if (at != orderedEnd && at->family == family) {
            at->family = nullptr;
            ++cell.gone;
        } else {
            const auto late = std::find_if(orderedEnd, entries.end(),
                                           [family](const Entry& entry) { return entry.family == family; });
            if (late != entries.end()) {
                *late = entries.back();
                entries.pop_back();
            } else {
                // Where the ordered part does not hold it, looked for in
                // the whole part all the same.
                const auto anywhere = std::find_if(entries.begin(), orderedEnd,
                                                   [family](const Entry& entry) { return entry.family == family; });
                if (anywhere != orderedEnd) {
                    anywhere->family = nullptr;
                    ++cell.gone;
                }
            }
        }
        if (cell.gone == entries.size())
            m_cells.erase(found);
        else if (cell.gone > 32 && cell.gone > entries.size() / 2)
            putInOrder(&cell);
    }
}

void CanvasHoverIndex::file(Family* family, const std::vector<std::uint64_t>& keys)
{
    ++m_changes;
    family->filed = family->stacking;
    const Entry entry{ family, family->stacking };
    for (const std::uint64_t key : keys) {
        Cell& cell = m_cells[key];
        cell.entries.push_back(entry);
        // A long unordered part is put in order before a search meets it.
        if (cell.entries.size() - cell.ordered > 64 && cell.entries.size() - cell.ordered > cell.ordered)
            putInOrder(&cell);
    }
}

void CanvasHoverIndex::setAlways(Family* family, bool always)
{
    if (family->always == always)
        return;
    family->always = always;
    if (always)
        m_always.push_back(family);
    else
        std::erase(m_always, family);
}

bool CanvasHoverIndex::cellsOf(const Family* family, std::vector<std::uint64_t>* cells) const
{
    cells->clear();
    CellSpan span(m_cellSize, cells);
    QRectF area;
    bool hasArea = false;
    bool ok = true;
    std::vector<const QGraphicsItem*> pending{ family->root };
    while (!pending.empty() && ok) {
        const QGraphicsItem* item = pending.back();
        pending.pop_back();
        // An item that moves without telling, or whose place depends on
        // the view, is found by asking the family at every search.
        if (!tellsChanges(item) || (item->flags() & QGraphicsItem::ItemIgnoresTransformations))
            return false;
        const bool segments = item->type() == CanvasLinkNode::Type
            && addLinkSegments(static_cast<const CanvasLinkNode*>(item), &span, &ok);
        if (!segments) {
            area = hasArea ? area.united(searchedBounds(item)) : searchedBounds(item);
            hasArea = true;
        }
        const QList<QGraphicsItem*> children = item->childItems();
        pending.insert(pending.end(), children.cbegin(), children.cend());
    }
    if (ok && hasArea)
        ok = span.addRect(area);
    if (!ok)
        return false;
    std::sort(cells->begin(), cells->end());
    cells->erase(std::unique(cells->begin(), cells->end()), cells->end());
    return true;
}

void CanvasHoverIndex::refresh(Family* family)
{
    family->dirty = false;
    std::vector<std::uint64_t> cells;
    const bool filed = cellsOf(family, &cells);
    setAlways(family, !filed);
    if (!filed)
        cells.clear();
    if (family->ideaDirty)
        placeIdea(family, filed, cells);
    if (cells == family->cells && !family->restack)
        return;
    const bool sameStacking = !family->restack && family->filed.behind == family->stacking.behind
        && family->filed.z == family->stacking.z && family->filed.order == family->stacking.order;
    family->restack = false;
    if (!sameStacking) {
        unfile(family, family->cells);
        family->cells = std::move(cells);
        file(family, family->cells);
        return;
    }
    // Stacked as it was filed: its entries in the cells it keeps stand as
    // they are, and only the cells it left and those it came to change (a
    // dragged idea's link keeps most of its cells, each crowded on a map of
    // long links).
    std::vector<std::uint64_t> left;
    std::vector<std::uint64_t> came;
    std::set_difference(family->cells.cbegin(), family->cells.cend(), cells.cbegin(), cells.cend(),
                        std::back_inserter(left));
    std::set_difference(cells.cbegin(), cells.cend(), family->cells.cbegin(), family->cells.cend(),
                        std::back_inserter(came));
    unfile(family, left);
    file(family, came);
    family->cells = std::move(cells);
}

void CanvasHoverIndex::rebuild()
{
    // The cell size follows the map's extent as the scene shows it now.
    QRectF extent;
    for (const auto& [root, family] : m_families) {
        const QRectF bounds = root->sceneBoundingRect();
        if (finite(bounds) && bounds.isValid())
            extent = extent.isNull() ? bounds : extent.united(bounds);
    }
    const double side = std::max(extent.width(), extent.height()) / CellsAcross;
    m_cellSize = MinCellSize;
    while (m_cellSize < side && m_cellSize < 1e12)
        m_cellSize *= 2.0;
    ++m_changes;
    m_cells.clear();
    m_dirty.clear();
    m_ideaCells.clear();
    m_ideaDirty.clear();
    m_ideaAlways.clear();
    for (auto& [root, family] : m_families) {
        family.cells.clear();
        family.dirty = true;
        family.ideaCells.clear();
        family.ideaAlways = false;
        family.ideaDirty = family.idea;
        refresh(&family);
    }
}

void CanvasHoverIndex::placeIdea(Family* family, bool filed, const std::vector<std::uint64_t>& cells)
{
    family->ideaDirty = false;
    if (family->ideaAlways != !filed) {
        family->ideaAlways = !filed;
        if (family->ideaAlways)
            m_ideaAlways.push_back(family);
        else
            std::erase(m_ideaAlways, family);
    }
    static const std::vector<std::uint64_t> none;
    const std::vector<std::uint64_t>& now = filed ? cells : none;
    if (now == family->ideaCells)
        return;
    // Both sorted: only the cells left and those come to change.
    std::vector<std::uint64_t> left;
    std::vector<std::uint64_t> came;
    std::set_difference(family->ideaCells.cbegin(), family->ideaCells.cend(), now.cbegin(), now.cend(),
                        std::back_inserter(left));
    std::set_difference(now.cbegin(), now.cend(), family->ideaCells.cbegin(), family->ideaCells.cend(),
                        std::back_inserter(came));
    for (const std::uint64_t key : left) {
        const auto cell = m_ideaCells.find(key);
        if (cell == m_ideaCells.end())
            continue;
        std::vector<Family*>& held = cell->second;
        const auto at = std::find(held.begin(), held.end(), family);
        if (at != held.end()) {
            *at = held.back();
            held.pop_back();
        }
        if (held.empty())
            m_ideaCells.erase(cell);
    }
    for (const std::uint64_t key : came)
        m_ideaCells[key].push_back(family);
    family->ideaCells = now;
}

bool CanvasHoverIndex::settleStrays()
{
    for (auto it = m_strays.begin(); it != m_strays.end();) {
        QGraphicsItem* item = *it;
        const auto found = m_families.find(item->topLevelItem());
        if (found != m_families.end()) {
            markDirty(&found->second);
            it = m_strays.erase(it);
        } else {
            ++it;
        }
    }
    return m_strays.empty();
}

void CanvasHoverIndex::refreshDirty()
{
    for (Family* family : m_dirty)
        refresh(family);
    m_dirty.clear();
    // Every idea family waiting among the ideas waited among all families.
    m_ideaDirty.clear();
}

bool CanvasHoverIndex::ideasMeeting(const QRectF& area, std::vector<QGraphicsItem*>* ideas)
{
    ideas->clear();
    if (!settleStrays() || m_cellSize == 0.0 || m_ideaDirty.size() > MaxDirtyForArea || !finite(area))
        return false;
    // Filed among the ideas only: among all families they wait for the next
    // hover search.
    std::vector<std::uint64_t> cells;
    for (Family* family : m_ideaDirty) {
        if (!family->ideaDirty)
            continue;
        const bool filed = cellsOf(family, &cells);
        placeIdea(family, filed, cells);
    }
    m_ideaDirty.clear();
    const double x0 = std::floor(area.left() / m_cellSize);
    const double x1 = std::floor(area.right() / m_cellSize);
    const double y0 = std::floor(area.top() / m_cellSize);
    const double y1 = std::floor(area.bottom() / m_cellSize);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerArea || std::abs(x0) > 1e9 || std::abs(x1) > 1e9
        || std::abs(y0) > 1e9 || std::abs(y1) > 1e9)
        return false;
    if (++m_mark == 0)
        ++m_mark;
    const auto take = [&](Family* family) {
        if (family->mark == m_mark)
            return;
        family->mark = m_mark;
        ideas->push_back(family->root);
    };
    for (Family* family : m_ideaAlways)
        take(family);
    for (auto y = std::int64_t(y0); y <= std::int64_t(y1); ++y) {
        for (auto x = std::int64_t(x0); x <= std::int64_t(x1); ++x) {
            const auto cell = m_ideaCells.find(cellKey(x, y));
            if (cell == m_ideaCells.end())
                continue;
            for (Family* family : cell->second)
                take(family);
        }
    }
    return true;
}

bool CanvasHoverIndex::familiesAt(const QRectF& pixel, const std::function<bool(QGraphicsItem*)>& visit)
{
    // An item of the canvas carried by one the index does not know: the
    // scene knows where it stands.
    if (!settleStrays())
        return false;
    if (m_cellSize == 0.0 || m_dirty.size() > m_families.size() / 2)
        rebuild();
    else
        refreshDirty();
    if (!finite(pixel) || m_unordered > 0)
        return false;
    const double x0 = std::floor(pixel.left() / m_cellSize);
    const double x1 = std::floor(pixel.right() / m_cellSize);
    const double y0 = std::floor(pixel.top() / m_cellSize);
    const double y1 = std::floor(pixel.bottom() / m_cellSize);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64 || std::abs(x0) > 1e9 || std::abs(x1) > 1e9 || std::abs(y0) > 1e9
        || std::abs(y1) > 1e9)
        return false;

    // A pixel within one cell: its families, each once, stand there in
    // order already. Handed out a few at a time from a copy of their items,
    // which a visit may not disturb: the search mostly ends on one of the
    // first, and the rest of a crowded cell stays unread. A visit that
    // changed the cells leaves the rest to the scene.
    if (m_always.empty() && x0 == x1 && y0 == y1) {
        const auto found = m_cells.find(cellKey(std::int64_t(x0), std::int64_t(y0)));
        if (found == m_cells.end())
            return true;
        Cell* cell = &found->second;
        putInOrder(cell);
        const std::uint64_t changes = m_changes;
        constexpr std::size_t Batch = 8;
        QGraphicsItem* roots[Batch];
        for (std::size_t next = 0;;) {
            if (m_changes != changes)
                return false;
            const std::vector<Entry>& entries = cell->entries;
            if (next >= entries.size())
                return true;
            const std::size_t count = std::min(Batch, entries.size() - next);
            for (std::size_t k = 0; k < count; ++k)
                roots[k] = entries[next + k].family->root;
            next += count;
            for (std::size_t k = 0; k < count; ++k) {
                if (visit(roots[k]))
                    return true;
            }
        }
    }

    if (++m_mark == 0)
        ++m_mark;
    struct Found
    {
        Stacking stacking;
        QGraphicsItem* root;
    };
    std::vector<Found> found;
    const auto take = [&](const Entry& entry) {
        if (!entry.family || entry.family->mark == m_mark)
            return;
        entry.family->mark = m_mark;
        found.push_back({ entry.stacking, entry.family->root });
    };
    for (Family* family : m_always)
        take(Entry{ family, family->stacking });
    for (auto y = std::int64_t(y0); y <= std::int64_t(y1); ++y) {
        for (auto x = std::int64_t(x0); x <= std::int64_t(x1); ++x) {
            const auto cell = m_cells.find(cellKey(x, y));
            if (cell == m_cells.end())
                continue;
            for (const Entry& entry : cell->second.entries)
                take(entry);
        }
    }
    // Topmost first, as far as the caller goes: the search mostly ends on
    // one of the first, and a heap orders no more than it hands out.
    const auto below = [](const Found& a, const Found& b) { return stackedAbove(b.stacking, a.stacking); };
    std::make_heap(found.begin(), found.end(), below);
    for (auto end = found.end(); end != found.begin(); --end) {
        std::pop_heap(found.begin(), end, below);
        if (visit((end - 1)->root))
            break;
    }
    return true;
}

} // namespace Orbel::MMView
