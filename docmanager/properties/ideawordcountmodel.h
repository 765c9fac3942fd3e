// The word-count tree of one layer: each visible idea tree as a tree of
// sections, a row per text idea with its words and its share of its tree's
// words and of the tree's required word count. What a row shows of its
// idea (heading, counts, level) is read once, when the rows are made, so
// that measuring and painting thousands of rows read the rows alone; the
// heading's text is made then too, the counts' texts when asked for. The
// required word count of a central idea is edited in column 2.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <vector>

namespace Orbel::Document {
class IdeaNode;
class LayeredNode;
class Node;
}

namespace Orbel::DocMan {

class IdeaWordCountModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit IdeaWordCountModel(QObject* parent = nullptr);
    ~IdeaWordCountModel() override;

    // The rows of the trees shown on the layer, made afresh; none without a
    // map.
    void fill(Document::LayeredNode* map, int layer);
    int layer() const { return m_layer; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row's idea; null once it is gone.
    Document::IdeaNode* idea(const QModelIndex& index) const;
    // Takes the central idea's required word count again, for the row and
    // every row below it.
    void refreshRequiredWordCount(const QModelIndex& index);

private:
    struct Row
    {
        // The idea, read through liveIdea: a weak pointer per row cost the
        // fill of a large map more than its counts.
        mutable Document::IdeaNode* idea = nullptr;
        QUuid id;
        int owner = -1; // the idea's parent node, in m_owners
        // Column 0: its title and, below the central idea, its heading
        // number, as the row was made (written once: measuring the column
        // reads every row's).
        QString heading;
        int parent = -1;
        int place = 0; // among its parent's rows
        // Its rows: m_childRows from firstChild on.
        int firstChild = 0;
        int childCount = 0;
        int treeWords = 0;
        int treeRequiredWords = 0;
        // The idea's own, as the row was made (the required count kept
        // for a central idea, which alone shows it).
        int words = 0;
        int requiredWords = 0;
        int level = 0;
        bool central = false;
    };

    void addTree(Document::IdeaNode* central);
    // The level is the idea's, as the walk found it.
    void takeCounts(Row& row, const Document::IdeaNode* idea, int level) const;
    // likelyOwner: the owner's place in m_owners that is looked at first.
    void takeIdea(Row& row, Document::IdeaNode* idea, int likelyOwner);
    // The row's idea; null once it is gone.
    Document::IdeaNode* liveIdea(const Row& row) const;
    // Once any node was destroyed since the rows' ideas were last known to
    // live: each row keeps its idea only while its owner still holds a
    // living node of that id at that address.
    void forgetGoneIdeas() const;
    const Row* rowOf(const QModelIndex& index) const;
    static QString heading(bool central, const QString& number, const QString& title);
    void refreshRow(int row);

    // Column 1's text (count and share) and column 3's (the share of the
    // required count): of the counts alone, and most rows share them.
    QString wordCountText(int words, int treeWords) const;
    QString requiredShareText(int words, int treeRequiredWords) const;

    // Each tree's rows in the order its walk reached their ideas, a parent
    // before its children.
    std::vector<Row> m_rows;
    // The rows of each parent side by side, in their order.
    std::vector<int> m_childRows;
    // The texts made so far, by their counts; forgotten on a fill.
    mutable QHash<QPair<int, int>, QString> m_wordCountTexts;
    mutable QHash<QPair<int, int>, QString> m_requiredShareTexts;
    std::vector<int> m_top;
    QList<QPointer<Document::Node>> m_owners;
    // Document::destroyedNodeCount when the rows' ideas were last known
    // to live.
    mutable quint64 m_destroyedSeen = 0;
    int m_layer = 0;
};

} // namespace Orbel::DocMan
