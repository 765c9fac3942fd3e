#include "model/models/idealisttablemodel.h"

#include "model/idea/ideanode.h"
#include "model/models/textviewcolourrole.h"
#include "model/settings/documentsettings.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace Orbel::Document {

IdeaListTableModel::IdeaListTableModel(IdeaNode* listIdea, int layer, QObject* parent)
    : QAbstractTableModel(parent)
    , m_idea(listIdea)
    , m_layer(layer)
{
    if (!m_idea)
        return;
    // The views must not keep rows of a list idea that is gone.
    connect(m_idea.data(), &QObject::destroyed, this, [this] {
        beginResetModel();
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
    const int rows = storedRowCount();
    // The new order is found on row numbers and then applied to the parallel
    // lists with at most one exchange per row; a stable sort keeps equal rows
    // in their present order, whichever the direction.
    std::vector<int> sorted(std::size_t(std::max(rows, 0)));
    std::iota(sorted.begin(), sorted.end(), 0);
    const bool ascending = order == Qt::AscendingOrder;
    std::stable_sort(sorted.begin(), sorted.end(), [&](int first, int second) {
        const int comparison = compareRows(column, first, second);
        return ascending ? comparison < 0 : comparison > 0;
    });
    // at[i] is the original row now at position i, where[r] the position of
    // original row r.
    std::vector<int> at(sorted.size());
    std::iota(at.begin(), at.end(), 0);
    std::vector<int> where = at;
    for (int position = 0; position < rows; ++position) {
        const int wanted = sorted[std::size_t(position)];
        const int from = where[std::size_t(wanted)];
        if (from == position)
            continue;
        swapRows(position, from);
        const int displaced = at[std::size_t(position)];
        at[std::size_t(from)] = displaced;
        where[std::size_t(displaced)] = from;
        at[std::size_t(position)] = wanted;
        where[std::size_t(wanted)] = position;
    }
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
    return a < b ? -1 : (a > b ? 1 : 0);
}

int IdeaListTableModel::compareTitles(const QString& a, const QString& b)
{
    return a.toLower().compare(b.toLower(), Qt::CaseSensitive);
}

} // namespace Orbel::Document
