/*
 * Turns the list idea's cached table into rows of number and title. A rebuild fetches the table,
 * looks up the idea behind each entry, fills three parallel lists and follows the ideas it listed.
 * A changed table, content or image set leads to a full rebuild, while a changed title or number
 * only patches one cell and sorts again if that column is the sorted one. Kind, table, number and
 * header texts come from virtual hooks, so a derived model can reuse the rebuild for another kind
 * of idea.
 */
#include "model/models/idealoimodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"

namespace Orbel::Document {

namespace {

constexpr int NumberColumn = 0;
constexpr int TitleColumn = 1;
constexpr int ColumnCount = 2;

} // namespace

// Builds no rows, because overrides of a derived class are not in force while its base is being
// constructed: a rebuild here would use the image hooks for a derived model too.
IdeaLOIModel::IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent, Deferred)
    : IdeaListTableModel(listIdea, layer, parent)
{
}

IdeaLOIModel::IdeaLOIModel(IdeaNode* listIdea, int layer, QObject* parent)
    : IdeaLOIModel(listIdea, layer, parent, Deferred{})
{
    if (!listIdea)
        return;
    // Within this constructor the hooks resolve to this class's own versions, so image ideas are
    // listed.
    rebuild();
    connectListIdea();
}

IdeaLOIModel::~IdeaLOIModel() = default;

// Runs once, from the constructor. The connections outlast each rebuild because stopFollowingIdeas
// spares the list idea.
void IdeaLOIModel::connectListIdea()
{
    IdeaNode* idea = listIdea();
    connect(idea, &IdeaNode::loiIdeaListChanged, this, &IdeaLOIModel::onIdeaNodeListChanged, Qt::UniqueConnection);
    connect(idea, qOverload<>(&Node::contentsChanged), this, &IdeaLOIModel::onIdeaNodeContentsChanged,
            Qt::UniqueConnection);
    connect(idea, &IdeaNode::imageSetChanged, this, &IdeaLOIModel::onIdeaNodeImageSetChanged, Qt::UniqueConnection);
    // Number changes are heard from the list idea, not from the listed ones; the id in the signal
    // finds the row.
    connect(idea, &IdeaNode::imageNoChanged, this, &IdeaLOIModel::onIdeaNodeImageNoChanged, Qt::UniqueConnection);
}

int IdeaLOIModel::listedKind() const
{
    return IdeaNodeTypes::Image;
}

CitationTable IdeaLOIModel::listTable() const
{
    const IdeaNode* idea = listIdea();
    return idea ? idea->cachedListOfImagesTable(layer()) : CitationTable();
}

int IdeaLOIModel::numberOf(const IdeaNode* idea) const
{
    return idea->imageNo(layer());
}

void IdeaLOIModel::followIdea(IdeaNode* idea)
{
    // An idea has to be remembered along with its connections, since stopFollowingIdeas works on
    // the remembered ideas.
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

void IdeaLOIModel::clearRows()
{
    m_entries.clear();
    m_titles.clear();
    m_numbers.clear();
}

int IdeaLOIModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QUuid IdeaLOIModel::ideaId(int row) const
{
    // The row is checked first because at() must not be called outside the list.
    if (!hasRow(row))
        return {};
    return m_entries.at(row).id;
}

QUuid IdeaLOIModel::referencingIdeaId(int row, int n) const
{
    if (!hasRow(row) || n < 0)
        return {};
    return m_entries.at(row).referrers.value(n);
}

QVariant IdeaLOIModel::data(const QModelIndex& index, int role) const
{
    const IdeaNode* list = listIdea();
    if (!list || !index.isValid() || index.row() >= m_entries.size() || index.column() >= ColumnCount)
        return {};
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return textViewColour(role);
    if (role == Qt::ToolTipRole) {
        if (!showsTooltips())
            return {};
        // The idea is looked up by id at each request, as the rows hold no pointers; one that has
        // gone since the last rebuild gives no tooltip.
        const IdeaNode* listed = constIdeaNodeCast(list->siblingById(m_entries.at(index.row()).id));
        return listed ? QVariant(listed->tooltipHtml(0, 0, false, false)) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return alignment(index.column() == NumberColumn ? Qt::AlignRight : Qt::AlignLeft);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The number is returned with its sign, although sorting ignores the sign.
    if (index.column() == NumberColumn)
        return m_numbers.at(index.row());
    return m_titles.at(index.row());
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

void IdeaLOIModel::rebuild()
{
    const IdeaNode* list = listIdea();
    if (!list)
        return;
    beginResetModel();
    // Old connections are cut before the new rows are followed; otherwise ideas that dropped out
    // of the table would go on reporting to this model.
    stopFollowingIdeas();
    clearRows();
    const CitationTable table = listTable();
    for (const CitationEntry& entry : table) {
        IdeaNode* listed = ideaNodeCast(list->siblingById(entry.id));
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
    // Numbers sort by size without their sign: -3 against 2 compares 3 with 2 and gives 1, while
    // -3 and 3 count as equal.
    if (column == NumberColumn)
        return compareNumbers(qAbs(m_numbers.at(first)), qAbs(m_numbers.at(second)));
    if (column == TitleColumn)
        return compareTitles(m_titles.at(first), m_titles.at(second));
    // Calling all rows equal for an unknown column makes the stable sort leave them as they are.
    return 0;
}

// The three lists must move together, or a row would show the title or number of another idea.
void IdeaLOIModel::swapRows(int first, int second)
{
    m_entries.swapItemsAt(first, second);
    m_titles.swapItemsAt(first, second);
    m_numbers.swapItemsAt(first, second);
}

void IdeaLOIModel::changeNumber(const QUuid& id, int number)
{
    // An id without a row is ignored, as the signal may concern an idea that this list does not
    // hold.
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_numbers[row] = number;
    refreshCell(row, NumberColumn);
}

void IdeaLOIModel::onIdeaNodeListChanged(const QUuid& /*id*/, int layer)
{
    // A change on another layer does not touch these rows.
    if (listIdea() && layer == this->layer())
        rebuild();
}

void IdeaLOIModel::onIdeaNodeContentsChanged()
{
    if (listIdea())
        rebuild();
}

void IdeaLOIModel::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    // The stored title is replaced first, because refreshCell may sort and compares the stored
    // titles.
    m_titles[row] = title;
    refreshCell(row, TitleColumn);
}

void IdeaLOIModel::onIdeaNodeImageSetChanged(const QUuid& /*id*/, int /*set*/)
{
    // A new image set is treated like changed contents: the rebuild reads all rows afresh, so the
    // arguments are not needed.
    onIdeaNodeContentsChanged();
}

void IdeaLOIModel::onIdeaNodeImageNoChanged(const QUuid& id, int layer, int number)
{
    if (layer == this->layer())
        changeNumber(id, number);
}

} // namespace Orbel::Document
