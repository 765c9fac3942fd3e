// The common ground of the table models over the ideas that one list idea
// (a bibliography, a table of contents, a list of images or tables) lists on
// one layer: the list idea and layer, the ideas followed, the last sort and
// the sort itself.
#pragma once

#include "model/models/followedideas.h"

#include <QAbstractTableModel>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace Orbel::Document {

class IdeaNode;

// Every per-row value of a derived model lives in parallel lists that are
// reordered together (swapRows), and every list has one entry per row.
// Without its list idea the model has no rows; when the list idea is
// destroyed the rows go at once.
class IdeaListTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    ~IdeaListTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Read-only: nothing is stored.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A stable sort inside one model reset: equal rows keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int layer() const { return m_layer; }
    int sortColumn() const { return m_sortColumn; }
    int sortOrder() const { return m_sortOrder; }

protected:
    // Stores the list idea and the layer; the derived constructor connects
    // the list idea and rebuilds.
    IdeaListTableModel(IdeaNode* listIdea, int layer, QObject* parent);

    // The rows the parallel lists hold.
    virtual int storedRowCount() const = 0;
    // The listed idea of a stored row.
    virtual QUuid storedIdeaId(int row) const = 0;
    virtual void clearRows() = 0;
    virtual void swapRows(int first, int second) = 0;
    // Below 0 when the first row is smaller, above 0 when it is greater.
    virtual int compareRows(int column, int first, int second) const = 0;

    // The list idea, while it exists.
    IdeaNode* listIdea() const;
    void setLayerValue(int layer) { m_layer = layer; }
    // Whether the list idea exists and the row is one of the rows.
    bool hasRow(int row) const;
    // The row of the listed id, or -1.
    int rowOfId(const QUuid& id) const;

    // Keeps each followed idea once, so that its connections can be cut off
    // again.
    void rememberFollowed(IdeaNode* idea);
    // Cuts the connections of the followed ideas but the list idea's own.
    void stopFollowingIdeas();

    // Applies the last sort again.
    void sortAgain();
    // A cell's value changed: the views hear of it when the column is shown,
    // and the rows are sorted again when they are sorted by it.
    void refreshCell(int row, int column);

    // The text-view background or text colour of the list idea's document;
    // invalid without its settings or for another role.
    QVariant textViewColour(int role) const;
    static QVariant alignment(Qt::Alignment flags);
    static int compareNumbers(int a, int b);
    // Case-blind title order.
    static int compareTitles(const QString& a, const QString& b);

private:
    QPointer<IdeaNode> m_idea;
    int m_layer = 0;
    int m_sortColumn = 0;
    int m_sortOrder = 0;
    FollowedIdeas m_followed;
};

} // namespace Orbel::Document
