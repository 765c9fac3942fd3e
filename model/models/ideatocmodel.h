// The rows of a table-of-contents idea's view: the ideas it lists on one
// layer, with their sequence number, heading number, title and word counts.
#pragma once

#include "core/util/headingid.h"
#include "model/models/idealisttablemodel.h"

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

class IdeaNode;

// Mirrors IdeaNode::tocIdeaList: a listed id whose idea is gone gets no row.
// The last sort is applied again after every rebuild.
class IdeaTOCModel : public IdeaListTableModel
{
    Q_OBJECT

public:
    IdeaTOCModel(IdeaNode* tocIdea, int layer, QObject* parent = nullptr);
    ~IdeaTOCModel() override;

    // 6, or 3 (number, id, title) while the word-count columns are switched
    // off program-wide.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void rebuild();
    void setLayer(int layer);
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

protected:
    int storedRowCount() const override { return int(m_ids.size()); }
    QUuid storedIdeaId(int row) const override { return m_ids.at(row); }
    void clearRows() override;
    void swapRows(int first, int second) override;
    int compareRows(int column, int first, int second) const override;

private:
    // The ids of the list that name a living idea, in list order.
    QList<QUuid> resolvedList() const;
    IdeaNode* listedIdea(const QUuid& id) const;
    // Cuts the connections of the followed ideas and of the central idea.
    void stopFollowingAll();
    // Whether the row's level is shallow enough for its section counts.
    bool showsSectionCounts(int row) const;
    // dataChanged for the columns of the row that exist.
    void emitCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);
    // dataChanged for the percentages that may read differently under the
    // new total.
    void emitShareChanges(int previousTotal, int total);

    QPointer<IdeaNode> m_central;
    int m_totalWordCount = 0;
    int m_showWordCountMaxLevel = 0;

    QList<QUuid> m_ids;
    QList<int> m_sequenceNumbers;
    QList<Util::HeadingId> m_headingIds;
    QList<int> m_levels;
    QStringList m_titles;
    QList<int> m_ideaWordCounts;
    QList<int> m_sectionWordCounts;
};

} // namespace Orbel::Document
