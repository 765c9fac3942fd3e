/*
 * Keeps the sort state, the list idea and the followed ideas for models whose row values sit in
 * the derived class. Sorting works on row numbers only: the derived compareRows judges two rows
 * and swapRows moves them in the parallel lists. The column and order are remembered, so that a
 * changed cell can put the rows back in order through refreshCell and sortAgain.
 */
#include "model/models/idealisttablemodel.h"

#include "model/idea/ideanode.h"
#include "model/models/stablerowsort.h"
#include "model/models/textviewcolourrole.h"
#include "model/settings/documentsettings.h"

namespace Orbel::Document {

IdeaListTableModel::IdeaListTableModel(IdeaNode* listIdea, int layer, QObject* parent)
    : QAbstractTableModel(parent)
    , m_idea(listIdea)
    , m_layer(layer)
{
    // Without a list idea there is nothing to watch, and rowCount stays 0.
    if (!m_idea)
        return;
    // The views must not keep rows of a list idea that is gone.
    connect(m_idea.data(), &QObject::destroyed, this, [this] {
        beginResetModel();
        // This virtual call is made when the signal arrives, not during construction, so it
        // reaches the derived override.
        clearRows();
        m_followed.clear();
        endResetModel();
    });
}

IdeaListTableModel::~IdeaListTableModel() = default;

int IdeaListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_idea ? 0 : storedRowCount();
}

bool IdeaListTableModel::setData(const QModelIndex& /*index*/, const QVariant& /*value*/, int /*role*/)
{
    return false;
}

Qt::ItemFlags IdeaListTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

IdeaNode* IdeaListTableModel::listIdea() const
{
    return m_idea.data();
}

bool IdeaListTableModel::hasRow(int row) const
{
    return m_idea && row >= 0 && row < storedRowCount();
}

int IdeaListTableModel::rowOfId(const QUuid& id) const
{
    const int rows = storedRowCount();
    for (int row = 0; row < rows; ++row) {
        if (storedIdeaId(row) == id)
            return row;
    }
    return -1;
}

void IdeaListTableModel::rememberFollowed(IdeaNode* idea)
{
    m_followed.add(idea);
}

void IdeaListTableModel::stopFollowingIdeas()
{
    m_followed.release(this, m_idea.data());
}

void IdeaListTableModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    sortRowsStably(
        storedRowCount(), order, [this, column](int first, int second) { return compareRows(column, first, second); },
        [this](int first, int second) { swapRows(first, second); });
    endResetModel();
    m_sortColumn = column;
    m_sortOrder = int(order);
}

void IdeaListTableModel::sortAgain()
{
    sort(m_sortColumn, Qt::SortOrder(m_sortOrder));
}

void IdeaListTableModel::refreshCell(int row, int column)
{
    // The change is reported before sorting, because the sort may move the row and the index would
    // then point at another idea.
    if (column < columnCount()) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
    if (m_sortColumn == column)
        sortAgain();
}

QVariant IdeaListTableModel::textViewColour(int role) const
{
    return textViewColourRole(m_idea ? m_idea->documentSettings() : nullptr, role);
}

QVariant IdeaListTableModel::alignment(Qt::Alignment flags)
{
    return QVariant::fromValue(flags);
}

int IdeaListTableModel::compareNumbers(int a, int b)
{
    // Comparing instead of subtracting cannot overflow, however far apart the numbers are.
    return a < b ? -1 : (a > b ? 1 : 0);
}

int IdeaListTableModel::compareTitles(const QString& a, const QString& b)
{
    // Both sides are lowered first, so "Figure" and "figure" compare as 0 and a stable sort keeps
    // their order.
    return a.toLower().compare(b.toLower(), Qt::CaseSensitive);
}

} // namespace Orbel::Document
