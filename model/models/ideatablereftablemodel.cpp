/*
 * Adds two columns to the base reference table, holding the numbers of columns and rows of each
 * listed table idea. The base class decides when rows are appended, cleared, swapped and compared,
 * and reaches this class through the virtual methods overridden here. Both count lists run
 * parallel to the base's row lists, so an override that changes rows calls the base and then makes
 * the same change to the counts. While the model is active, a changed table set leads to a full
 * rebuild.
 */
#include "model/models/ideatablereftablemodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/tableinterface.h"

namespace Orbel::Document {

namespace {

constexpr int WidthColumn = 2;
constexpr int HeightColumn = 3;

} // namespace

IdeaTableRefTableModel::IdeaTableRefTableModel(DocumentObj* document)
    : IdeaRefTableModel(document)
{
}

IdeaTableRefTableModel::~IdeaTableRefTableModel() = default;

int IdeaTableRefTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : HeightColumn + 1;
}

QVariant IdeaTableRefTableModel::data(const QModelIndex& index, int role) const
{
    // A row the count lists do not have goes to the base as well, which keeps the at() calls below
    // within range.
    if (!index.isValid() || index.column() < WidthColumn || index.column() > HeightColumn
        || index.row() >= m_columnCounts.size())
        return IdeaRefTableModel::data(index, role);
    if (role == Qt::TextAlignmentRole)
        return rightAligned();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const int count = index.column() == WidthColumn ? m_columnCounts.at(index.row()) : m_rowCounts.at(index.row());
        return QString::number(count);
    }
    return IdeaRefTableModel::data(index, role);
}

QVariant IdeaTableRefTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (section == WidthColumn || section == HeightColumn)) {
        const bool width = section == WidthColumn;
        if (role == Qt::DisplayRole)
            return width ? tr("Width") : tr("Height");
        if (role == Qt::ToolTipRole)
            return width ? tr("Number of columns") : tr("Number of rows");
    }
    return IdeaRefTableModel::headerData(section, orientation, role);
}

bool IdeaTableRefTableModel::acceptsIdeaType(int kind) const
{
    return kind == IdeaNodeTypes::Table;
}

void IdeaTableRefTableModel::swapRows(int first, int second)
{
    IdeaRefTableModel::swapRows(first, second);
    m_columnCounts.swapItemsAt(first, second);
    m_rowCounts.swapItemsAt(first, second);
}

void IdeaTableRefTableModel::appendIdea(IdeaNode* idea)
{
    IdeaRefTableModel::appendIdea(idea);
    const TableInterface* table = idea->table();
    // Zeros are appended even without a table: a skipped entry would shift the counts of the rows
    // after it.
    if (!table) {
        m_columnCounts.append(0);
        m_rowCounts.append(0);
        return;
    }
    // The counts are copied here, so the cells show a later change only after a rebuild.
    m_columnCounts.append(table->columnCount());
    m_rowCounts.append(table->rowCount());
    connect(idea, &IdeaNode::tableSetChanged, this, &IdeaTableRefTableModel::onIdeaNodeTableSetChanged,
            Qt::UniqueConnection);
}

void IdeaTableRefTableModel::clearRows()
{
    IdeaRefTableModel::clearRows();
    m_columnCounts.clear();
    m_rowCounts.clear();
}

std::optional<int> IdeaTableRefTableModel::compareRows(int column, int first, int second) const
{
    const auto compare = [](int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); };
    // Compares the stored integers rather than the cells' text, so 9 columns sort before 10.
    if (column == WidthColumn)
        return compare(m_columnCounts.at(first), m_columnCounts.at(second));
    if (column == HeightColumn)
        return compare(m_rowCounts.at(first), m_rowCounts.at(second));
    return IdeaRefTableModel::compareRows(column, first, second);
}

void IdeaTableRefTableModel::onIdeaNodeTableSetChanged(const QUuid& /*id*/, int /*set*/)
{
    // An inactive model can ignore the change because setActive(true) rebuilds.
    if (isActive())
        rebuild();
}

} // namespace Orbel::Document
