#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QWidget>

#include <functional>

namespace Orbel::TView {

// The column that holds the text view's blocks: each block as wide as the
// column and as tall as it wants, one below the other in the order given,
// hidden blocks taking no room. The column places its blocks itself from
// their remembered heights: a box layout measured and moved all ten
// thousand blocks whenever one of them changed.
//
// Only the blocks near the visible part of the view are moved at once: a
// child widget's move costs, and a block inserted at the top moved every
// block below it. A block far away keeps its old place (where nothing of
// the view is seen) and is moved when the view scrolls near it, so every
// block that stands near the visible part stands where it belongs. Whoever
// needs a block's place asks the column (placeOf), not the block.
class BlockColumn : public QWidget
{
public:
    explicit BlockColumn(QWidget* parent);

    // The height a block takes at a width without asking its size limits
    // (a block that only estimates its height), or -1 to ask them.
    using HeightOf = std::function<int(const QWidget* block, int width)>;
    void setHeightOf(HeightOf heightOf) { m_heightOf = std::move(heightOf); }
    // A block's height (as heightOf answers it) changed: the column places
    // its blocks on the next turn, once however many blocks say so.
    void blockHeightChanged();

    // The blocks in display order, children of the column.
    void setBlocks(const QList<QWidget*>& blocks);
    void removeBlock(QWidget* block);
    // Places what changed since the last time: done on its own when a block
    // asks for a new size or is shown or hidden, and when the column's width
    // changes; called at once by whoever needs the places now.
    void place();

    qsizetype blockCount() const { return m_blocks.size(); }
    // The place of a block as last placed; a hidden block is 0 high.
    int blockTop(qsizetype index) const { return m_tops.at(index); }
    int blockHeight(qsizetype index) const { return m_heights.at(index); }
    // The first block whose bottom lies below y; blockCount() for none.
    qsizetype blockIndexAt(int y) const;
    // Where the block belongs as last placed, whether or not it was moved
    // there yet; a null rectangle for a hidden block or one not in the
    // column.
    QRect placeOf(const QWidget* block) const;
    int contentHeight() const { return m_contentHeight; }
    // How many blocks were moved or resized since the column was made.
    qsizetype blocksPlaced() const { return m_blocksPlaced; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The scroll area scrolls by moving the column.
    void moveEvent(QMoveEvent* event) override;

private:
    void placeOnce();
    // Moves the blocks that belong near the visible part, and those that
    // stand there but belong elsewhere.
    void placeNearBlocks();
    qsizetype indexOf(const QWidget* block) const;
    // Keeps the blocks near the visible part on top of the others: Qt finds
    // the widget under the mouse (for every mouse move, and for every block
    // shown) by trying the column's children from the top down.
    void raiseNearBlock(QWidget* block);

    HeightOf m_heightOf;
    QList<QWidget*> m_blocks;
    QList<int> m_tops;
    QList<int> m_heights;
    // Each block's index, made again when first asked after a change.
    mutable QHash<const QWidget*, qsizetype> m_indexes;
    mutable bool m_indexesValid = false;
    // The blocks raised since they came near, and the band they came into.
    QSet<const QWidget*> m_raised;
    // Blocks from here on have no valid place yet.
    qsizetype m_firstUnplaced = 0;
    int m_placedWidth = -1;
    int m_contentHeight = 0;
    qsizetype m_blocksPlaced = 0;
    bool m_placing = false;
    bool m_placeAgain = false;
    bool m_placeQueued = false;
};

} // namespace Orbel::TView
