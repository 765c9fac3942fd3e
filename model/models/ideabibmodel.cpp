#include "model/models/ideabibmodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QColor>

namespace Orbel::Document {

namespace {

constexpr int IndexColumn = 0;
constexpr int TitleColumn = 1;
constexpr int TypeColumn = 2;
constexpr int FirstFieldColumn = 3;

QVariant alignment(Qt::Alignment flags)
{
    return QVariant::fromValue(flags);
}

} // namespace

IdeaBibModel::IdeaBibModel(IdeaNode* bibIdea, int layer, QObject* parent)
    : QAbstractTableModel(parent)
    , m_idea(bibIdea)
    , m_layer(layer)
{
    if (!m_idea)
        return;
    // The views must not keep rows of a bibliography that is gone.
    connect(m_idea.data(), &QObject::destroyed, this, [this] {
        beginResetModel();
        clearRows();
        m_fieldColumns.clear();
        m_followed.clear();
        endResetModel();
    });
    rebuild();
    connect(m_idea.data(), &IdeaNode::bibContentsChanged, this, &IdeaBibModel::onBibIdeaNodeContentsChanged,
            Qt::UniqueConnection);
    connect(m_idea.data(), &IdeaNode::bibIdeaListChanged, this, &IdeaBibModel::onBibIdeaNodeContentsChanged,
            Qt::UniqueConnection);
}

IdeaBibModel::~IdeaBibModel() = default;

int IdeaBibModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_idea ? 0 : int(m_entries.size());
}

int IdeaBibModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FirstFieldColumn + int(m_fieldColumns.size());
}

QUuid IdeaBibModel::referenceIdeaId(int row) const
{
    if (!m_idea || row < 0 || row >= m_entries.size())
        return {};
    return m_entries.at(row).id;
}

QUuid IdeaBibModel::citingIdeaId(int row, int n) const
{
    if (!m_idea || row < 0 || row >= m_entries.size() || n < 0)
        return {};
    return m_entries.at(row).referrers.value(n);
}

int IdeaBibModel::rowOfId(const QUuid& id) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).id == id)
            return row;
    }
    return -1;
}

QVariant IdeaBibModel::data(const QModelIndex& index, int role) const
{
    if (!m_idea || !index.isValid() || index.row() >= m_entries.size() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        const DocumentSettings* settings = m_idea->documentSettings();
        const TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
        if (!style)
            return {};
        return role == Qt::BackgroundRole ? style->textViewBackgroundColor() : style->textViewTextColor();
    }
    if (role == Qt::ToolTipRole)
        return m_records.at(row).toHtmlTable(true);
    if (role == Qt::TextAlignmentRole)
        return alignment(column == IndexColumn ? Qt::AlignRight : Qt::AlignLeft);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (column) {
    case IndexColumn: {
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

bool IdeaBibModel::setData(const QModelIndex& /*index*/, const QVariant& /*value*/, int /*role*/)
{
    return false;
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

Qt::ItemFlags IdeaBibModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

void IdeaBibModel::stopFollowingIdeas()
{
    for (const QPointer<IdeaNode>& idea : std::as_const(m_followed)) {
        // The bibliography's own connections stay.
        if (idea && idea != m_idea)
            QObject::disconnect(idea.data(), nullptr, this, nullptr);
    }
    m_followed.clear();
}

void IdeaBibModel::clearRows()
{
    m_entries.clear();
    m_indexes.clear();
    m_titles.clear();
    m_refTypes.clear();
    m_records.clear();
}

void IdeaBibModel::rebuild()
{
    if (!m_idea)
        return;
    beginResetModel();
    stopFollowingIdeas();
    clearRows();
    const CitationTable table = m_idea->cachedBibTable(m_layer);
    int cited = 1;
    int uncited = -1;
    for (const CitationEntry& entry : table) {
        IdeaNode* reference = ideaNodeCast(m_idea->siblingById(entry.id));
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
        m_followed.append(reference);
        connect(reference, &Node::titleChanged, this, &IdeaBibModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
        connect(reference, &IdeaNode::refTypeChanged, this, &IdeaBibModel::onIdeaNodeRefTypeChanged,
                Qt::UniqueConnection);
        connect(reference, &IdeaNode::refFieldValueChanged, this, &IdeaBibModel::onIdeaNodeRefFieldValueChanged,
                Qt::UniqueConnection);
    }
    m_fieldColumns.clear();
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
    case IndexColumn: {
        const int a = qAbs(m_indexes.at(first));
        const int b = qAbs(m_indexes.at(second));
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    case TitleColumn:
        return m_titles.at(first).toLower().compare(m_titles.at(second).toLower(), Qt::CaseSensitive);
    case TypeColumn:
        return BibRefLib::refTypeLabel(m_refTypes.at(first))
            .compare(BibRefLib::refTypeLabel(m_refTypes.at(second)), Qt::CaseSensitive);
    default:
        if (column < FirstFieldColumn || column - FirstFieldColumn >= m_fieldColumns.size())
            return 0;
        return m_records.at(first).compareField(m_records.at(second), m_fieldColumns.at(column - FirstFieldColumn));
    }
}

void IdeaBibModel::swapRows(int first, int second)
{
    m_entries.swapItemsAt(first, second);
    m_indexes.swapItemsAt(first, second);
    m_titles.swapItemsAt(first, second);
    m_refTypes.swapItemsAt(first, second);
    m_records.swapItemsAt(first, second);
}

void IdeaBibModel::sort(int column, Qt::SortOrder order)
{
    beginResetModel();
    const int rows = int(m_entries.size());
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 1; i < rows; ++i) {
            const int comparison = compareRows(column, i - 1, i);
            const bool swap = order == Qt::AscendingOrder ? comparison > 0 : comparison < 0;
            if (swap) {
                swapRows(i - 1, i);
                exchanged = true;
            }
        }
    }
    endResetModel();
    m_sortColumn = column;
    m_sortOrder = int(order);
}

void IdeaBibModel::onBibIdeaNodeContentsChanged(const QUuid& /*id*/, int layer)
{
    if (m_idea && layer == m_layer)
        rebuild();
}

void IdeaBibModel::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_titles[row] = title;
    const QModelIndex cell = index(row, TitleColumn);
    emit dataChanged(cell, cell);
    if (m_sortColumn == TitleColumn)
        sort(TitleColumn, Qt::SortOrder(m_sortOrder));
}

void IdeaBibModel::onIdeaNodeRefTypeChanged(const QUuid& /*id*/, Orbel::BibRefLib::BibUtils::RefType /*type*/)
{
    if (m_idea)
        rebuild();
}

void IdeaBibModel::onIdeaNodeRefFieldValueChanged(const QUuid& id, Orbel::BibRefLib::BibUtils::FieldType field,
                                                  const QVariant& value)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_records[row].setFieldValue(field, value, true);
    // The views see a field that has its column at once; a new field gets
    // its column at the next rebuild.
    const int column = int(m_fieldColumns.indexOf(int(field)));
    if (column >= 0) {
        const QModelIndex cell = index(row, FirstFieldColumn + column);
        emit dataChanged(cell, cell);
    }
    if (m_sortColumn >= FirstFieldColumn)
        sort(m_sortColumn, Qt::SortOrder(m_sortOrder));
}

} // namespace Orbel::Document
