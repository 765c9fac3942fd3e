// The rows of a list-of-images idea's view: the image ideas its table lists
// on one layer, with their image number and title. IdeaLOTModel is the same
// for a list of tables.
#pragma once

#include "model/idea/citationentry.h"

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

// Every per-row value lives in parallel lists that are reordered together,
// and every list has one entry per row: table entries whose idea is gone, or
// is not of the listed kind, get no row at all.
class IdeaLOIModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent = nullptr);
    ~IdeaLOIModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Bubble passes inside one model reset; equal rows keep their order.
    // A rebuild keeps the table's order and does not sort again.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void rebuild();
    int layer() const { return m_layer; }
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }

    // The listed idea of a row; null outside the rows.
    QUuid ideaId(int row) const;
    // The n-th idea whose text refers to the row's idea; null outside the
    // rows, for a negative n or past the last one.
    QUuid referencingIdeaId(int row, int n) const;

public slots:
    void onIdeaNodeListChanged(const QUuid& id, int layer);
    void onIdeaNodeContentsChanged();
    void onIdeaNodeTitleChanged(const QUuid& id, const QString& title);
    void onIdeaNodeImageSetChanged(const QUuid& id, int set);
    void onIdeaNodeImageNoChanged(const QUuid& id, int layer, int number);

protected:
    // For a derived model: stores the idea and the layer and nothing else;
    // the derived constructor connects the list idea and rebuilds.
    struct Deferred
    {
    };
    IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent, Deferred);

    // The kind of idea the list holds.
    virtual int listedKind() const;
    // The list idea's table on the layer.
    virtual CitationTable listTable() const;
    virtual int numberOf(const IdeaNode* idea) const;
    // Follows a listed idea's changes.
    virtual void followIdea(IdeaNode* idea);
    virtual bool showsTooltips() const { return true; }
    virtual QString indexTooltip() const;
    virtual QString titleHeader() const;
    virtual QString titleTooltip() const;

    // The list idea, while it exists.
    IdeaNode* listIdea() const;
    void changeNumber(const QUuid& id, int number);
    // Keeps the row of each followed idea, so that deleted ideas can be cut
    // off too.
    void rememberFollowed(IdeaNode* idea);

private:
    void connectListIdea();
    void stopFollowingIdeas();
    void clearRows();
    int rowOfId(const QUuid& id) const;
    // Below 0 when the first row is smaller, above 0 when it is greater.
    int compareRows(int column, int first, int second) const;
    void swapRows(int first, int second);

    QPointer<IdeaNode> m_idea;
    int m_layer = 0;
    CitationTable m_entries;
    QStringList m_titles;
    QList<int> m_numbers;
    int m_sortColumn = 0;
    int m_sortOrder = 0;
    QList<QPointer<IdeaNode>> m_followed;
};

} // namespace Orbel::Document
