/*
 * Turns the citation table of one bibliography idea into rows held in parallel lists, where one
 * row number picks out the same reference in each. rebuild() fills the lists from the idea's
 * cached table and follows each reference it keeps; data(), headerData() and compareRows() then
 * answer from these copies. Signals from the ideas either patch one row (title, field value) or
 * run rebuild() again (type, table contents). Sorting works through compareRows() and swapRows(),
 * and the latter has to move every per-row list together.
 */
#include "model/models/ideabibmodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"

namespace Orbel::Document {

namespace {

constexpr int IndexColumn = 0;
constexpr int TitleColumn = 1;
constexpr int TypeColumn = 2;
// Field columns start here, so column c shows entry c - 3 of m_fieldColumns: column 4 shows entry
// 1.
constexpr int FirstFieldColumn = 3;

} // namespace

IdeaBibModel::IdeaBibModel(IdeaNode* bibIdea, int layer, QObject* parent)
    : IdeaListTableModel(bibIdea, layer, parent)
{
    if (!bibIdea)
        return;
    rebuild();
    // Both signals run the same slot, which drops those for other layers.
    connect(bibIdea, &IdeaNode::bibContentsChanged, this, &IdeaBibModel::onBibIdeaNodeContentsChanged,
            Qt::UniqueConnection);
    connect(bibIdea, &IdeaNode::bibIdeaListChanged, this, &IdeaBibModel::onBibIdeaNodeContentsChanged,
            Qt::UniqueConnection);
}

IdeaBibModel::~IdeaBibModel() = default;

int IdeaBibModel::columnCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent gets 0. With two fields in use the table has 3 + 2
    // = 5 columns.
    return parent.isValid() ? 0 : FirstFieldColumn + int(m_fieldColumns.size());
}

QUuid IdeaBibModel::referenceIdeaId(int row) const
{
    if (!hasRow(row))
        return {};
    return m_entries.at(row).id;
}

QUuid IdeaBibModel::citingIdeaId(int row, int n) const
{
    if (!hasRow(row) || n < 0)
        return {};
    return m_entries.at(row).referrers.value(n);
}

QVariant IdeaBibModel::data(const QModelIndex& index, int role) const
{
    // The column limit follows m_fieldColumns, which a rebuild may shorten, so the lookup in the
    // default branch below stays in range.
    if (!listIdea() || !index.isValid() || index.row() >= m_entries.size() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return textViewColour(role);
    if (role == Qt::ToolTipRole)
        return m_records.at(row).toHtmlTable(true);
    if (role == Qt::TextAlignmentRole)
        return alignment(column == IndexColumn ? Qt::AlignRight : Qt::AlignLeft);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case IndexColumn: {
        // The sign alone tells an uncited reference; its number is kept for sorting and not shown.
        const int number = m_indexes.at(row);
        return number < 0 ? QVariant(tr("unused")) : QVariant(number);
    }
    case TitleColumn:
        return m_titles.at(row);
    case TypeColumn:
        return BibRefLib::refTypeLabel(m_refTypes.at(row));
    default:
        return m_records.at(row).fieldValue(m_fieldColumns.at(column - FirstFieldColumn));
    }
}

QVariant IdeaBibModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return alignment(section == IndexColumn ? Qt::AlignCenter : Qt::AlignLeft);
    if (role == Qt::DisplayRole) {
        switch (section) {
        case IndexColumn:
            return tr("Index");
        case TitleColumn:
            return tr("Reference Title");
        case TypeColumn:
            return tr("Reference Type");
        default:
            return BibRefLib::fieldLabel(m_fieldColumns.at(section - FirstFieldColumn));
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case IndexColumn:
            return tr("Index of this reference");
        case TitleColumn:
            return tr("Reference Idea Title");
        case TypeColumn:
            return tr("Reference Idea Type");
        default:
            return BibRefLib::fieldHelp(m_fieldColumns.at(section - FirstFieldColumn));
        }
    }
    return {};
}

// Every per-row list must be emptied here, since rebuild() appends to them and a leftover value
// would shift one list against the others. The field columns go too, as they are gathered from the
// records.
void IdeaBibModel::clearRows()
{
    m_entries.clear();
    m_indexes.clear();
    m_titles.clear();
    m_refTypes.clear();
    m_records.clear();
    m_fieldColumns.clear();
}

void IdeaBibModel::rebuild()
{
    const IdeaNode* bib = listIdea();
    if (!bib)
        return;
    // The reset encloses all changes to rows and columns, since both counts may differ afterwards.
    // The return for a missing idea stands before it, so no reset is left open.
    beginResetModel();
    // Has to come before the loop, which follows the references anew.
    stopFollowingIdeas();
    clearRows();
    const CitationTable table = bib->cachedBibTable(layer());
    // Both counters move on with every row kept, so the magnitude is the row number and the sign
    // says whether the reference is cited: two cited references and then an uncited one give 1, 2,
    // -3. A skipped entry uses up no number.
    int cited = 1;
    int uncited = -1;
    for (const CitationEntry& entry : table) {
        IdeaNode* reference = ideaNodeCast(bib->siblingById(entry.id));
        // An entry whose reference idea is gone gets no row, so that every
        // row list, and the entries, keep one value per row.
        if (!reference || reference->ideaType() != IdeaNodeTypes::BibRef)
            continue;
        m_entries.append(entry);
        m_titles.append(reference->title());
        m_records.append(reference->bibRef());
        m_refTypes.append(reference->refType());
        m_indexes.append(entry.referrers.isEmpty() ? uncited : cited);
        ++cited;
        --uncited;
        rememberFollowed(reference);
        // Should two entries name the same reference, the unique connections still call each slot
        // once per signal.
        connect(reference, &Node::titleChanged, this, &IdeaBibModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
        connect(reference, &IdeaNode::refTypeChanged, this, &IdeaBibModel::onIdeaNodeRefTypeChanged,
                Qt::UniqueConnection);
        connect(reference, &IdeaNode::refFieldValueChanged, this, &IdeaBibModel::onIdeaNodeRefFieldValueChanged,
                Qt::UniqueConnection);
    }
    // Columns stand in the order their fields are first met: records with fields {5, 2} and {2, 9}
    // give the columns 5, 2, 9. Sorting the rows later leaves that order alone.
    for (const BibRefLib::BibRefStruct& record : std::as_const(m_records)) {
        const QList<int> fields = record.fieldIds();
        for (int field : fields) {
            if (!m_fieldColumns.contains(field))
                m_fieldColumns.append(field);
        }
    }
    endResetModel();
}

int IdeaBibModel::compareRows(int column, int first, int second) const
{
    switch (column) {
    case IndexColumn:
        // Absolute values bring back the order of the last rebuild: 1, 2, -3 compare as 1, 2, 3.
        // With the signs kept, the unused reference would come first.
        return compareNumbers(qAbs(m_indexes.at(first)), qAbs(m_indexes.at(second)));
    case TitleColumn:
        return compareTitles(m_titles.at(first), m_titles.at(second));
    case TypeColumn:
        return BibRefLib::refTypeLabel(m_refTypes.at(first))
            .compare(BibRefLib::refTypeLabel(m_refTypes.at(second)), Qt::CaseSensitive);
    default:
        // A column that stands for no field, below 3 or past the list, makes the rows equal
        // instead of reading outside m_fieldColumns.
        if (column < FirstFieldColumn || column - FirstFieldColumn >= m_fieldColumns.size())
            return 0;
        return m_records.at(first).compareField(m_records.at(second), m_fieldColumns.at(column - FirstFieldColumn));
    }
}

// m_fieldColumns stays out of the swap because it goes by column, not by row.
void IdeaBibModel::swapRows(int first, int second)
{
    m_entries.swapItemsAt(first, second);
    m_indexes.swapItemsAt(first, second);
    m_titles.swapItemsAt(first, second);
    m_refTypes.swapItemsAt(first, second);
    m_records.swapItemsAt(first, second);
}

void IdeaBibModel::onBibIdeaNodeContentsChanged(const QUuid& /*id*/, int layer)
{
    if (listIdea() && layer == this->layer())
        rebuild();
}

void IdeaBibModel::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    // Sorting moves rows, so the row is found by id each time; a negative answer means the
    // reference has none.
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_titles[row] = title;
    refreshCell(row, TitleColumn);
}

void IdeaBibModel::onIdeaNodeRefTypeChanged(const QUuid& /*id*/, Orbel::BibRefLib::BibUtils::RefType /*type*/)
{
    // The fields in use may differ afterwards, and only a rebuild gathers the columns anew.
    if (listIdea())
        rebuild();
}

void IdeaBibModel::onIdeaNodeRefFieldValueChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::FieldType field,
                                                  const QVariant& value)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    // Updated even when the field has no column, since the tooltip is made from the whole record.
    m_records[row].setFieldValue(field, value, true);
    // The views see a field that has its column at once; a new field gets
    // its column at the next rebuild.
    const int column = int(m_fieldColumns.indexOf(int(field)));
    if (column >= 0) {
        const QModelIndex cell = index(row, FirstFieldColumn + column);
        emit dataChanged(cell, cell);
    }
    // Any field column counts here, not just the changed one. Sorted by index, title or type, the
    // order does not depend on field values, so it can stay.
    if (sortColumn() >= FirstFieldColumn)
        sortAgain();
}

} // namespace Orbel::Document
