#include "model/models/idealoimodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"

#include <QColor>

namespace Orbel::Document {

namespace {

constexpr int NumberColumn = 0;
constexpr int TitleColumn = 1;
constexpr int ColumnCount = 2;

QVariant alignment(Qt::Alignment flags)
{
    return QVariant::fromValue(flags);
}

} // namespace

IdeaLOIModel::IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent, Deferred)
    : QAbstractTableModel(parent)
    , m_idea(listIdea)
    , m_layer(layer)
{
    if (m_idea) {
        // The views must not keep rows of a list that is gone.
        connect(m_idea.data(), &QObject::destroyed, this, [this] {
            beginResetModel();
            clearRows();
            m_followed.clear();
            endResetModel();
        });
    }
}

IdeaLOIModel::IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent)
    : IdeaLOIModel(listIdea, layer, parent, Deferred{})
{
    if (!m_idea)
        return;
    rebuild();
    connectListIdea();
}

IdeaLOIModel::~IdeaLOIModel() = default;

IdeaNode* IdeaLOIModel::listIdea() const
{
    return m_idea.data();
}

void IdeaLOIModel::connectListIdea()
{
    IdeaNode* idea = m_idea.data();
    connect(idea, &IdeaNode::loiIdeaListChanged, this, &IdeaLOIModel::onIdeaNodeListChanged, Qt::UniqueConnection);
    connect(idea, qOverload<>(&Node::contentsChanged), this, &IdeaLOIModel::onIdeaNodeContentsChanged,
            Qt::UniqueConnection);
    connect(idea, &IdeaNode::imageSetChanged, this, &IdeaLOIModel::onIdeaNodeImageSetChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::imageNoChanged, this, &IdeaLOIModel::onIdeaNodeImageNoChanged, Qt::UniqueConnection);
}

int IdeaLOIModel::listedKind() const
{
    return IdeaNodeTypes::Image;
}

CitationTable IdeaLOIModel::listTable() const
{
    return m_idea ? m_idea->cachedListOfImagesTable(m_layer) : CitationTable();
}

int IdeaLOIModel::numberOf(const IdeaNode* idea) const
{
    return idea->imageNo(m_layer);
}

void IdeaLOIModel::followIdea(IdeaNode* idea)
{
    rememberFollowed(idea);
    connect(idea, &Node::titleChanged, this, &IdeaLOIModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::imageSetChanged, this, &IdeaLOIModel::onIdeaNodeImageSetChanged, Qt::UniqueConnection);
}

QString IdeaLOIModel::indexTooltip() const
{
    return tr("Index of this image");
}

QString IdeaLOIModel::titleHeader() const
{
    return tr("Image Title");
}

QString IdeaLOIModel::titleTooltip() const
{
    return tr("Image Idea Title");
}

void IdeaLOIModel::rememberFollowed(IdeaNode* idea)
{
    for (const QPointer<IdeaNode>& followed : std::as_const(m_followed)) {
        if (followed == idea)
            return;
    }
    m_followed.append(idea);
}

void IdeaLOIModel::stopFollowingIdeas()
{
    for (const QPointer<IdeaNode>& idea : std::as_const(m_followed)) {
        // The list idea's own connections stay.
        if (idea && idea != m_idea)
            QObject::disconnect(idea.data(), nullptr, this, nullptr);
    }
    m_followed.clear();
}

void IdeaLOIModel::clearRows()
{
    m_entries.clear();
    m_titles.clear();
    m_numbers.clear();
}

int IdeaLOIModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_idea ? 0 : int(m_entries.size());
}

int IdeaLOIModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QUuid IdeaLOIModel::ideaId(int row) const
{
    if (!m_idea || row < 0 || row >= m_entries.size())
        return {};
    return m_entries.at(row).id;
}

QUuid IdeaLOIModel::referencingIdeaId(int row, int n) const
{
    if (!m_idea || row < 0 || row >= m_entries.size() || n < 0)
        return {};
    return m_entries.at(row).referrers.value(n);
}

int IdeaLOIModel::rowOfId(const QUuid& id) const
{
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries.at(row).id == id)
            return row;
    }
    return -1;
}

QVariant IdeaLOIModel::data(const QModelIndex& index, int role) const
{
    if (!m_idea || !index.isValid() || index.row() >= m_entries.size() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        const DocumentSettings* settings = m_idea->documentSettings();
        const TextViewStyle* style = settings ? settings->textViewStyle() : nullptr;
        if (!style)
            return {};
        return role == Qt::BackgroundRole ? style->textViewBackgroundColor() : style->textViewTextColor();
    }
    if (role == Qt::ToolTipRole) {
        if (!showsTooltips())
            return {};
        const IdeaNode* listed = constIdeaNodeCast(m_idea->siblingById(m_entries.at(index.row()).id));
        return listed ? QVariant(listed->tooltipHtml(0, 0, false, false)) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column() == NumberColumn ? Qt::AlignRight : Qt::AlignLeft);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == NumberColumn)
        return m_numbers.at(index.row());
    return m_titles.at(index.row());
}

bool IdeaLOIModel::setData(const QModelIndex& /*index*/, const QVariant& /*value*/, int /*role*/)
{
    return false;
}

QVariant IdeaLOIModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (section == NumberColumn) {
        if (role == Qt::DisplayRole)
            return tr("Index");
        if (role == Qt::ToolTipRole)
            return indexTooltip();
        if (role == Qt::TextAlignmentRole)
            return alignment(Qt::AlignCenter);
    } else if (section == TitleColumn) {
        if (role == Qt::DisplayRole)
            return titleHeader();
        if (role == Qt::ToolTipRole)
            return titleTooltip();
        if (role == Qt::TextAlignmentRole)
            return alignment(Qt::AlignLeft);
    }
    return {};
}

Qt::ItemFlags IdeaLOIModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

void IdeaLOIModel::rebuild()
{
    if (!m_idea)
        return;
    beginResetModel();
    stopFollowingIdeas();
    clearRows();
    const CitationTable table = listTable();
    for (const CitationEntry& entry : table) {
        IdeaNode* listed = ideaNodeCast(m_idea->siblingById(entry.id));
        // An entry whose idea is gone gets no row: every row list, and the
        // entries, keep one value per row.
        if (!listed || listed->ideaType() != listedKind())
            continue;
        m_entries.append(entry);
        m_titles.append(listed->title());
        m_numbers.append(numberOf(listed));
        followIdea(listed);
    }
    endResetModel();
}

int IdeaLOIModel::compareRows(int column, int first, int second) const
{
    if (column == NumberColumn) {
        const int a = qAbs(m_numbers.at(first));
        const int b = qAbs(m_numbers.at(second));
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (column == TitleColumn)
        return m_titles.at(first).toLower().compare(m_titles.at(second).toLower(), Qt::CaseSensitive);
    return 0;
}

void IdeaLOIModel::swapRows(int first, int second)
{
    m_entries.swapItemsAt(first, second);
    m_titles.swapItemsAt(first, second);
    m_numbers.swapItemsAt(first, second);
}

void IdeaLOIModel::sort(int column, Qt::SortOrder order)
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

void IdeaLOIModel::changeNumber(const QUuid& id, int number)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_numbers[row] = number;
    const QModelIndex cell = index(row, NumberColumn);
    emit dataChanged(cell, cell);
    if (m_sortColumn == NumberColumn)
        sort(NumberColumn, Qt::SortOrder(m_sortOrder));
}

void IdeaLOIModel::onIdeaNodeListChanged(const QUuid& /*id*/, int layer)
{
    if (m_idea && layer == m_layer)
        rebuild();
}

void IdeaLOIModel::onIdeaNodeContentsChanged()
{
    if (m_idea)
        rebuild();
}

void IdeaLOIModel::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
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

void IdeaLOIModel::onIdeaNodeImageSetChanged(const QUuid& /*id*/, int /*set*/)
{
    onIdeaNodeContentsChanged();
}

void IdeaLOIModel::onIdeaNodeImageNoChanged(const QUuid& id, int layer, int number)
{
    if (layer == m_layer)
        changeNumber(id, number);
}

} // namespace Orbel::Document
