// The rows of a table-of-contents idea's view: the ideas it lists on one
// layer, with their sequence number, heading number, title and word counts.
#pragma once

#include "core/util/headingid.h"

#include <QAbstractTableModel>
#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

class IdeaNode;

// Mirrors IdeaNode::tocIdeaList. Every per-row value lives in parallel lists
// that are reordered together, one entry per row: a listed id whose idea is
// gone gets no row. The last sort is applied again after every rebuild.
class IdeaTOCModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    IdeaTOCModel(IdeaNode* tocIdea, int layer, QObject* parent = nullptr);
    ~IdeaTOCModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // 6, or 3 (number, id, title) while the word-count columns are switched
    // off program-wide.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Bubble passes inside one model reset; equal rows keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void rebuild();
    int layer() const { return m_layer; }
    void setLayer(int layer);
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }
    int totalWordCount() const { return m_totalWordCount; }
    int showWordCountMaxLevel() const { return m_showWordCountMaxLevel; }

    // The listed idea of a row; null outside the rows.
    QUuid ideaId(int row) const;

    void refreshHeadingId(const QUuid& id);
    // Follows a new order of the list; a list of another length rebuilds.
    void refreshOrder();

public slots:
    void onIdeaListChanged(const QUuid& id, int layer);
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeLevelChanged(const QUuid& id, int layer, int level);
    void onIdeaNodePriorityChanged(const QUuid& id, int layer, int priority);
    void onIdeaNodeHeadingIdChanged(const QUuid& id, int layer, const QString& headingId);
    void onIdeaNodeWordCountChanged(const QUuid& id, int count);
    void onIdeaNodeSubtreeWordCountChanged(const QUuid& id, int layer, int count);
    void onTotalWordCountChanged(const QUuid& id, int layer, int count);
    void onIdeaTypeInTOCChanged(int kind, bool on);
    void onIdeaTypeUsesLabelChanged(int kind, bool on);
    void onShowWordCountMaxLevelChanged(int level);

private:
    // The ids of the list that name a living idea, in list order.
    QList<QUuid> resolvedList() const;
    IdeaNode* listedIdea(const QUuid& id) const;
    int rowOfId(const QUuid& id) const { return int(m_ids.indexOf(id)); }
    void follow(IdeaNode* idea);
    void stopFollowingIdeas();
    void clearRows();
    // Below 0 when the first row is smaller, above 0 when it is greater.
    int compareRows(int column, int first, int second) const;
    void swapRows(int first, int second);
    // Whether the row's level is shallow enough for its section counts.
    bool showsSectionCounts(int row) const;
    // dataChanged for the columns of the row that exist.
    void emitCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);

    QPointer<IdeaNode> m_idea;
    QPointer<IdeaNode> m_central;
    int m_layer = 0;
    int m_totalWordCount = 0;
    int m_showWordCountMaxLevel = 0;
    int m_sortColumn = 0;
    int m_sortOrder = 0;

    QList<QUuid> m_ids;
    QList<int> m_sequenceNumbers;
    QList<Util::HeadingId> m_headingIds;
    QList<int> m_levels;
    QStringList m_titles;
    QList<int> m_ideaWordCounts;
    QList<int> m_sectionWordCounts;

    QList<QPointer<IdeaNode>> m_followed;
};

} // namespace Orbel::Document
