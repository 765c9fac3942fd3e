#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QGraphicsScene;
class QVariant;

namespace Orbel::MMView {

// Where the canvas's hover search looks first: the canvas's own items filed
// in a grid of square cells, so that the search at a pixel asks only the
// items filed in its cell instead of the scene's index, which on a map of
// long links hands back thousands whose bounds hold the pixel.
//
// What is filed is the item standing on its own in the scene (an idea, a
// link, a link's title, a drag point, an editor) with everything it carries
// (an idea's title, size handles and editor): its family. A family is filed
// by the union of its members' bounds; a link by the boxes about its centre
// line's segments, as far as its hit area reaches. Items tell the index when
// they enter or leave the scene, take a new parent, move or change their
// bounds; filing waits for the next search. Families with a member that
// moves without telling (an editor, whose widget Qt lays out) are asked at
// every search.
//
// The search hands back the families at the pixel in the scene's stacking
// order, topmost first: by stacking value, then by the order in which the
// families' items came into the scene, as Qt stacks items of equal value.
// Each cell keeps its families with what they are stacked by (told by the
// items when it changes) and in that order, so that the search at a pixel
// within one cell reads no item to order them.
// Where it cannot be sure (an item of the canvas carried by an item it does
// not know), it refuses, and the caller asks the scene.
class CanvasHoverIndex : public QObject
{
    struct Family;

public:
    explicit CanvasHoverIndex(QObject* parent = nullptr);
    ~CanvasHoverIndex() override;

    // Where an idea or link item finds its own family while it stands on
    // its own in a canvas's scene, so that the changes it tells (the raise
    // of every idea find all selects) reach the family without a look-up.
    // Set and cleared by the index alone: empty while the item is carried
    // by another or outside a canvas. Whichever of the two goes first lets
    // go of the other.
    class FamilyHold
    {
    public:
        FamilyHold() = default;
        ~FamilyHold();
        FamilyHold(const FamilyHold&) = delete;
        FamilyHold& operator=(const FamilyHold&) = delete;

    private:
        friend class CanvasHoverIndex;
        Family* m_family = nullptr;
    };

    // The index of the canvas, made on first use; none for another scene.
    static CanvasHoverIndex* of(QGraphicsScene* scene);

    // From the itemChange of the canvas's item classes: entering or leaving
    // the scene, a new parent, a move or turn, a child added. An item with
    // a hold of its own passes it each time.
    static void follow(QGraphicsItem* item, QGraphicsItem::GraphicsItemChange change, const QVariant& value,
                       FamilyHold* hold = nullptr)
    {
        if (follows(change))
            followChange(item, change, value, hold);
    }
    // Whether follow() has anything to do for a change. Find all turns
    // thousands of items, each telling its selection changes, which no
    // index follows: callers ask this before they look up their scene.
    static constexpr bool follows(QGraphicsItem::GraphicsItemChange change)
    {
        const auto bit = unsigned(change);
        return bit < 64 && ((followedChanges >> bit) & 1U) != 0;
    }
    // The item's bounds changed (or may have).
    static void noteGeometry(QGraphicsItem* item, FamilyHold* hold = nullptr);
    // Room for this many more top-level items, so that a map's items come
    // in without the index growing step by step.
    void reserve(std::size_t more);

    // Whether the item is of the canvas's own classes (ideas, links, their
    // titles, drag points, title editors), which tell the index when they
    // enter the scene.
    static bool isCanvasItem(const QGraphicsItem* item);
    // The item's bounds in the scene as the scene's search tests them
    // against a pixel: a side of length 0 widened a little.
    static QRectF searchedBounds(const QGraphicsItem* item);

    // Hands the top-level items whose families may hold an item under the
    // pixel (a scene rectangle) to visit, topmost first, until it returns
    // true; false where the index cannot answer.
    bool familiesAt(const QRectF& pixel, const std::function<bool(QGraphicsItem*)>& visit);

    // Hands the top-level idea items whose families are filed in the cells
    // the area meets or asked at every search, each once, in no order:
    // among them is every one whose bounds, or whose members' bounds, meet
    // the area. False where it cannot answer without filing the whole map
    // again (the hover search will), with many families waiting to be filed
    // again, or where an item of the canvas is carried by one it does not
    // know.
    bool ideasMeeting(const QRectF& area, std::vector<QGraphicsItem*>* ideas);

    // Whether every idea item in the scene but the one given stands on its
    // own, neither ignoring transformations nor clipped to its shape: the
    // scene searches those as it searches any top-level item.
    bool ideasPlainBut(const QGraphicsItem* except) const;

    // For tests: how many families are filed, and how many are asked at
    // every search.
    int familyCount() const { return int(m_families.size()); }
    int askedAlwaysCount() const { return int(m_always.size()); }

private:
    static void followChange(QGraphicsItem* item, QGraphicsItem::GraphicsItemChange change, const QVariant& value,
                             FamilyHold* hold);
    // The changes followChange handles; it ignores every other one.
    static constexpr std::uint64_t followedChanges = (std::uint64_t(1) << QGraphicsItem::ItemSceneChange)
        | (std::uint64_t(1) << QGraphicsItem::ItemSceneHasChanged) | (std::uint64_t(1) << QGraphicsItem::ItemParentChange)
        | (std::uint64_t(1) << QGraphicsItem::ItemChildRemovedChange)
        | (std::uint64_t(1) << QGraphicsItem::ItemVisibleHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemOpacityHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemParentHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemPositionHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemTransformHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemRotationHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemScaleHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemTransformOriginPointHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemChildAddedChange)
        | (std::uint64_t(1) << QGraphicsItem::ItemZValueHasChanged)
        | (std::uint64_t(1) << QGraphicsItem::ItemFlagsHaveChanged);

    // What a family is stacked by, as its top-level item last told it.
    struct Stacking
    {
        double z = 0.0;
        // Qt's order of top-level items of equal stacking value.
        std::uint64_t order : 63 = 0;
        // The root carries ItemStacksBehindParent.
        std::uint64_t behind : 1 = 0;
    };
    struct Family
    {
        QGraphicsItem* root = nullptr;
        // What a raise reads and marks, side by side.
        Stacking stacking;
        bool dirty = false;
        bool always = false;
        // Its stacking changed: filed again even where its cells did not.
        bool restack = false;
        // Its top-level item is an idea item: filed in the ideas' own cells
        // too, where ideaCells says, again once ideaDirty.
        bool idea = false;
        bool ideaDirty = false;
        bool ideaAlways = false;
        // The item's own hold on this family, if it keeps one.
        FamilyHold* hold = nullptr;
        // What its entries in the cells carry.
        Stacking filed;
        std::vector<std::uint64_t> cells;
        std::vector<std::uint64_t> ideaCells;
        std::uint32_t mark = 0;
    };
    // Small, so that a crowded cell spans few cache lines: the family's
    // node is read only for the families a search hands out.
    struct Entry
    {
        Family* family;
        Stacking stacking;
    };
    // A cell's entries: the first `ordered` stand topmost first, those
    // after them as they were filed. An entry taken out of the ordered part
    // is left there without a family until the cell is put in order again,
    // so that neither taking out nor filing walks the cell.
    struct Cell
    {
        std::vector<Entry> entries;
        std::size_t ordered = 0;
        std::size_t gone = 0;
    };
    void putInOrder(Cell* cell);

    void entered(QGraphicsItem* item, bool topLevelNow, FamilyHold* hold);
    void leaving(QGraphicsItem* item);
    void changed(QGraphicsItem* item, const FamilyHold* hold);
    void stackingChanged(QGraphicsItem* item, const FamilyHold* hold);
    void setStacking(Family* family, bool behind, double z);
    void dropFamily(QGraphicsItem* root);
    void markDirty(Family* family);
    void refresh(Family* family);
    // The cells of the family as it stands; false where it is to be asked
    // at every search instead.
    bool cellsOf(const Family* family, std::vector<std::uint64_t>* cells) const;
    // Takes the family out of the cells, or files it in them, with the
    // stacking it was filed by.
    void unfile(Family* family, const std::vector<std::uint64_t>& keys);
    void file(Family* family, const std::vector<std::uint64_t>& keys);
    void setAlways(Family* family, bool always);
    // Chooses the cell size for the map as it stands and files every family
    // again.
    void rebuild();
    bool settleStrays();
    // Files the family of every item that told of a change.
    void refreshDirty();
    // Files the idea family in the ideas' cells (filed false: asked at
    // every search of them instead).
    void placeIdea(Family* family, bool filed, const std::vector<std::uint64_t>& cells);
    // Keeps m_unplainIdeas: the item is an idea item in the scene.
    void noteIdeaPlainness(QGraphicsItem* item);

    // Node-based: a family stays where it is while others come and go.
    std::unordered_map<const QGraphicsItem*, Family> m_families;
    std::vector<Family*> m_dirty;
    std::vector<Family*> m_always;
    std::unordered_map<std::uint64_t, Cell> m_cells;
    // The idea families alone, in cells of the same size: the search for
    // the ideas near a dragged one reads no link, and a moved idea is
    // filed again without touching cells crowded with long links.
    std::unordered_map<std::uint64_t, std::vector<Family*>> m_ideaCells;
    std::vector<Family*> m_ideaDirty;
    std::vector<Family*> m_ideaAlways;
    // Items of the canvas whose top-level item has no family (yet).
    std::unordered_set<QGraphicsItem*> m_strays;
    // Idea items in the scene carried by another item, ignoring
    // transformations or clipped to their shape.
    std::unordered_set<const QGraphicsItem*> m_unplainIdeas;
    std::uint64_t m_nextOrder = 0;
    // Counts the changes to the cells' entries: a search that hands out
    // families a few at a time sees whether a visit changed them.
    std::uint64_t m_changes = 0;
    std::uint32_t m_mark = 0;
    double m_cellSize = 0.0;
    // Families whose stacking value is no number.
    int m_unordered = 0;
};

} // namespace Orbel::MMView
