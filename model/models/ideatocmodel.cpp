/*
 * Lists the ideas of a table of contents as rows with their position, heading number, title and,
 * when enabled, word counts and share of the total. rebuild() copies these values from the ideas
 * into parallel lists and connects to each idea; data() then reads the lists, while the change
 * handlers update a single value or rebuild. A row's place changes with sorting, so handlers find
 * it by id, and each row list has to be filled, swapped and cleared together with the others.
 * Handlers that receive a layer from an idea drop signals for layers other than the model's own.
 */
#include "model/models/ideatocmodel.h"

#include "core/util/headingidstyle.h"
#include "model/idea/ideanode.h"
#include "model/node/node.h"
#include "model/settings/documentsettings.h"
#include "model/style/tocstyle.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orbel::Document {

namespace {

constexpr int NumberColumn = 0;
constexpr int IdColumn = 1;
constexpr int TitleColumn = 2;
constexpr int SectionWordsColumn = 3;
constexpr int PercentColumn = 4;
constexpr int IdeaWordsColumn = 5;
// The last two constants are numbers of columns, not column indexes. The basic columns have to
// come first, because the shorter table is made by cutting columns off the end.
constexpr int AllColumns = 6;
constexpr int BasicColumns = 3;

} // namespace

IdeaTOCModel::IdeaTOCModel(IdeaNode* tocIdea, int layer, QObject* parent)
    : IdeaListTableModel(tocIdea, layer, parent)
{
    // Without an idea nothing is connected and the model stays without rows.
    if (!tocIdea)
        return;
    rebuild();
    connect(tocIdea, &IdeaNode::tocIdeaListChanged, this, &IdeaTOCModel::onIdeaListChanged);
    const DocumentSettings* settings = tocIdea->documentSettings();
    if (TOCStyle* style = settings ? settings->tocStyle() : nullptr) {
        connect(style, &TOCStyle::includeIdeaTypeInTOCChanged, this, &IdeaTOCModel::onIdeaTypeInTOCChanged,
                Qt::UniqueConnection);
        connect(style, &TOCStyle::ideaTypeUsesLabelChanged, this, &IdeaTOCModel::onIdeaTypeUsesLabelChanged,
                Qt::UniqueConnection);
        connect(style, &TOCStyle::showWordCountMaxLevelChanged, this,
                &IdeaTOCModel::onShowWordCountMaxLevelChanged);
        // This can follow the first rebuild because the limit is not stored in the rows: data()
        // applies it each time a cell is read.
        m_showWordCountMaxLevel = style->showWordCountMaxLevel();
    }
}

IdeaTOCModel::~IdeaTOCModel() = default;

int IdeaTOCModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return TOCStyle::showWordCountEnabled() ? AllColumns : BasicColumns;
}

QUuid IdeaTOCModel::ideaId(int row) const
{
    if (!hasRow(row))
        return {};
    return m_ids.at(row);
}

// Looks the idea up by id among the siblings of the table of contents instead of keeping a pointer
// per row. Callers have to expect null, which stands for an idea that is gone.
IdeaNode* IdeaTOCModel::listedIdea(const QUuid& id) const
{
    const IdeaNode* toc = listIdea();
    return toc ? ideaNodeCast(toc->siblingById(id)) : nullptr;
}

bool IdeaTOCModel::showsSectionCounts(int row) const
{
    // The limit is compared with one level added: with a limit of 2, rows at level 3 still show
    // their section counts and rows at level 4 leave them blank.
    return m_levels.at(row) <= m_showWordCountMaxLevel + 1;
}

QVariant IdeaTOCModel::data(const QModelIndex& index, int role) const
{
    // The column test matters when word counts are switched off: columnCount() is then 3, and an
    // index still pointing at column 4 gets no value.
    if (!listIdea() || !index.isValid() || index.row() >= m_ids.size() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    if (role == Qt::ToolTipRole) {
        const IdeaNode* idea = listedIdea(m_ids.at(row));
        return idea ? QVariant(idea->tooltipHtml(0, 0, false, false)) : QVariant();
    }
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return textViewColour(role);
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return alignment(column == IdColumn || column == TitleColumn ? Qt::AlignLeft : Qt::AlignRight);
    const bool display = role == Qt::DisplayRole;
    if (!display && role != Qt::EditRole)
        return {};
    switch (column) {
    case NumberColumn:
        return QString::number(m_sequenceNumbers.at(row));
    case IdColumn:
        // The row keeps the unformatted heading number and the style is fetched on each read, so
        // formatting is never stored in the row.
        return headingIdStyle(listIdea()).format(m_headingIds.at(row), false, true);
    case TitleColumn:
        return m_titles.at(row);
    case SectionWordsColumn:
        // Word counts answer the display role only; the edit role gets an empty value.
        if (!display || !showsSectionCounts(row))
            return {};
        return QString::number(m_sectionWordCounts.at(row));
    case PercentColumn:
        // A total below 1 leaves the cell blank and avoids a division by zero. With 50 words in a
        // section and a total of 400 the cell reads 12.5.
        if (!display || !showsSectionCounts(row) || m_totalWordCount < 1)
            return {};
        return QStringLiteral("%1").arg(m_sectionWordCounts.at(row) * 100.0 / m_totalWordCount, 0, 'f', 1);
    case IdeaWordsColumn:
        if (!display)
            return {};
        return QString::number(m_ideaWordCounts.at(row));
    default:
        return {};
    }
}

QVariant IdeaTOCModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Answered before the orientation and section tests, so vertical headers get the colour too.
    if (role == Qt::BackgroundRole)
        return textViewColour(role);
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == IdColumn || section == TitleColumn ? QVariant() : alignment(Qt::AlignCenter);
    if (role == Qt::DisplayRole) {
        switch (section) {
        case NumberColumn:
            return tr("Number");
        case IdColumn:
            return tr("Id");
        case TitleColumn:
            return tr("Title");
        case SectionWordsColumn:
            return tr("# Words / Section");
        case PercentColumn:
            return tr("% Words");
        case IdeaWordsColumn:
            return tr("# Words / Idea");
        default:
            return {};
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case NumberColumn:
            return tr("Sequence number of this section");
        case IdColumn:
            return tr("Chapter, section, subsection number");
        case TitleColumn:
            return tr("Section Title");
        case SectionWordsColumn:
            return tr("Number of words contained in this section and contained sub-sections.");
        case PercentColumn:
            return tr("Percent of words contained in this section of the total.");
        case IdeaWordsColumn:
            return tr("Number of words contained in this idea only.");
        default:
            return {};
        }
    }
    return {};
}

void IdeaTOCModel::setLayer(int layer)
{
    // A rebuild for the same layer would reset the model for nothing, and a reset makes views drop
    // their selection and current cell.
    if (layer == this->layer())
        return;
    // The new layer has to be stored first, since rebuild() reads it through layer().
    setLayerValue(layer);
    rebuild();
}

// Has to run before rebuild() connects again. The disconnect below drops every connection from the
// central idea to this model; if the central idea is the table of contents itself, that would
// include tocIdeaListChanged, which only the constructor connects, and later list changes would go
// unnoticed.
void IdeaTOCModel::stopFollowingAll()
{
    stopFollowingIdeas();
    // The table of contents' own connections stay.
    if (m_central && m_central != listIdea())
        QObject::disconnect(m_central.data(), nullptr, this, nullptr);
    m_central.clear();
}

void IdeaTOCModel::clearRows()
{
    m_ids.clear();
    m_sequenceNumbers.clear();
    m_headingIds.clear();
    m_levels.clear();
    m_titles.clear();
    m_ideaWordCounts.clear();
    m_sectionWordCounts.clear();
}

// The ids in list order, without those whose idea is gone: the same selection rebuild() makes, so
// that the result can be compared with the ids of the rows.
QList<QUuid> IdeaTOCModel::resolvedList() const
{
    QList<QUuid> ids;
    const IdeaNode* toc = listIdea();
    if (!toc)
        return ids;
    const QList<QUuid> listed = toc->tocIdeaList(layer());
    for (const QUuid& id : listed) {
        if (listedIdea(id))
            ids.append(id);
    }
    return ids;
}

void IdeaTOCModel::rebuild()
{
    const IdeaNode* toc = listIdea();
    // The rows stay as they are when the table of contents is gone; data() returns nothing for
    // them from then on.
    if (!toc)
        return;
    const int layer = this->layer();
    beginResetModel();
    stopFollowingAll();

    // Stays 0 when the layer has no central idea, which leaves the percentages blank.
    m_totalWordCount = 0;
    if (const IdeaNode* central = toc->constCentralIdea(layer)) {
        // The tree's ideas are the model's to follow: the central idea is
        // one of them.
        m_central = const_cast<IdeaNode*>(central);
        // The total comes from the central idea and is not summed from the rows, because sections
        // overlap: a chapter of 300 words that includes a section of 100 would add up to 400.
        m_totalWordCount = central->subtreeWordCount(layer);
        connect(m_central.data(), &IdeaNode::subtreeWordCountChanged, this, &IdeaTOCModel::onTotalWordCountChanged,
                Qt::UniqueConnection);
    }

    clearRows();
    const QList<QUuid> listed = toc->tocIdeaList(layer);
    int position = 0;
    for (const QUuid& id : listed) {
        // Counted before the lookup, so a missing idea still uses up its number: with the second
        // of three ideas gone, the rows are numbered 1 and 3.
        ++position;
        IdeaNode* idea = listedIdea(id);
        // An id whose idea is gone gets no row, so that every row list keeps
        // one value per row; the others keep their place in the list.
        if (!idea)
            continue;
        m_ids.append(id);
        m_sequenceNumbers.append(position);
        m_headingIds.append(idea->headingId(layer));
        m_levels.append(idea->level(layer));
        m_titles.append(idea->title());
        m_ideaWordCounts.append(idea->wordCount());
        m_sectionWordCounts.append(idea->subtreeWordCount(layer));
        rememberFollowed(idea);
        // The unique connections keep a handler from running twice for one signal when the idea is
        // already connected, for example because its id is listed twice.
        connect(idea, &Node::titleChanged, this, &IdeaTOCModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
        connect(idea, &IdeaNode::levelChanged, this, &IdeaTOCModel::onIdeaNodeLevelChanged, Qt::UniqueConnection);
        connect(idea, &IdeaNode::priorityChanged, this, &IdeaTOCModel::onIdeaNodePriorityChanged,
                Qt::UniqueConnection);
        connect(idea, &IdeaNode::headingIdChanged, this, &IdeaTOCModel::onIdeaNodeHeadingIdChanged,
                Qt::UniqueConnection);
        connect(idea, &IdeaNode::wordCountChanged, this, &IdeaTOCModel::onIdeaNodeWordCountChanged,
                Qt::UniqueConnection);
        connect(idea, &IdeaNode::subtreeWordCountChanged, this, &IdeaTOCModel::onIdeaNodeSubtreeWordCountChanged,
                Qt::UniqueConnection);
    }
    endResetModel();
    // The loop above fills the rows in list order, so the current sort has to be applied again
    // after each fill.
    sortAgain();
}

void IdeaTOCModel::refreshHeadingId(const QUuid& id)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    // If the idea can no longer be found, the row keeps its previous heading number.
    if (const IdeaNode* idea = listedIdea(id))
        m_headingIds[row] = idea->headingId(layer());
    emitCellsChanged(row, row, IdColumn, IdColumn);
    refreshOrder();
}

void IdeaTOCModel::refreshOrder()
{
    const IdeaNode* toc = listIdea();
    if (!toc)
        return;
    const QList<QUuid> ids = resolvedList();
    if (ids == m_ids)
        return;
    // With equal sizes, one row id missing from the new list is enough to show that the ideas
    // differ. Rows A and B against a new list of A and C have the same size, but B is not found,
    // so the model rebuilds.
    bool sameIdeas = ids.size() == m_ids.size();
    for (int i = 0; sameIdeas && i < m_ids.size(); ++i)
        sameIdeas = ids.contains(m_ids.at(i));
    // Another idea in the list would leave its row with the values of the
    // idea it replaced.
    if (!sameIdeas) {
        rebuild();
        return;
    }
    // The sequence numbers are the positions in the full list, as rebuild
    // gives them.
    const QList<QUuid> listed = toc->tocIdeaList(layer());
    // Positions are taken from the full list, not from the resolved one, which has no gaps. If the
    // list holds A, a missing idea and C, then C is at index 2 and gets number 3.
    for (int row = 0; row < m_ids.size(); ++row)
        m_sequenceNumbers[row] = int(listed.indexOf(m_ids.at(row))) + 1;
    sortAgain();
}

// Gives the ascending order of two rows: below 0, 0 or above 0. A column it does not know makes
// all rows equal.
int IdeaTOCModel::compareRows(int column, int first, int second) const
{
    switch (column) {
    case NumberColumn:
        return compareNumbers(m_sequenceNumbers.at(first), m_sequenceNumbers.at(second));
    case IdColumn: {
        const Util::HeadingId& a = m_headingIds.at(first);
        const Util::HeadingId& b = m_headingIds.at(second);
        return a > b ? 1 : (a < b ? -1 : 0);
    }
    case TitleColumn:
        return compareTitles(m_titles.at(first), m_titles.at(second));
    case SectionWordsColumn:
    // The percentages share one total, so they order as the counts.
    case PercentColumn:
        // Rows whose section count is hidden by the level limit still sort by their stored count,
        // so blank cells can stand between filled ones.
        return compareNumbers(m_sectionWordCounts.at(first), m_sectionWordCounts.at(second));
    case IdeaWordsColumn:
        return compareNumbers(m_ideaWordCounts.at(first), m_ideaWordCounts.at(second));
    default:
        return 0;
    }
}

// Any list with one value per row has to be swapped here, appended to in rebuild() and emptied in
// clearRows(). One left out would show its values beside the wrong idea after a sort.
void IdeaTOCModel::swapRows(int first, int second)
{
    m_ids.swapItemsAt(first, second);
    m_sequenceNumbers.swapItemsAt(first, second);
    m_headingIds.swapItemsAt(first, second);
    m_levels.swapItemsAt(first, second);
    m_titles.swapItemsAt(first, second);
    m_ideaWordCounts.swapItemsAt(first, second);
    m_sectionWordCounts.swapItemsAt(first, second);
}

void IdeaTOCModel::emitCellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    // Without the word-count columns their cells do not exist.
    lastColumn = qMin(lastColumn, columnCount() - 1);
    // With three columns, a call for columns 3 to 4 has its last column cut to 2, which is below
    // the first, so nothing is emitted. Callers therefore need not check whether word counts are
    // shown.
    if (firstRow < 0 || lastRow >= m_ids.size() || firstRow > lastRow || firstColumn > lastColumn)
        return;
    emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
}

void IdeaTOCModel::onIdeaListChanged(const QUuid& /*id*/, int /*layer*/)
{
    // A list change on any layer rebuilds, as the layer argument is not looked at.
    if (listIdea())
        rebuild();
}

void IdeaTOCModel::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_titles[row] = title;
    refreshCell(row, TitleColumn);
}

void IdeaTOCModel::onIdeaNodeLevelChanged(const QUuid& id, int layer, int /*level*/)
{
    if (layer == this->layer())
        refreshHeadingId(id);
}

void IdeaTOCModel::onIdeaNodePriorityChanged(const QUuid& id, int layer, int /*priority*/)
{
    if (layer == this->layer())
        refreshHeadingId(id);
}

void IdeaTOCModel::onIdeaNodeHeadingIdChanged(const QUuid& id, int layer, const QString& /*headingId*/)
{
    if (layer == this->layer())
        refreshHeadingId(id);
}

void IdeaTOCModel::onIdeaNodeWordCountChanged(const QUuid& id, int count)
{
    // An idea's own word count comes without a layer, unlike its subtree count, so there is no
    // layer to compare.
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_ideaWordCounts[row] = count;
    refreshCell(row, IdeaWordsColumn);
}

void IdeaTOCModel::onIdeaNodeSubtreeWordCountChanged(const QUuid& id, int layer, int count)
{
    if (layer != this->layer())
        return;
    const int row = rowOfId(id);
    if (row < 0)
        return;
    m_sectionWordCounts[row] = count;
    // The percentage is computed from the section count, so both cells change together, and
    // sorting by either column depends on this value.
    emitCellsChanged(row, row, SectionWordsColumn, PercentColumn);
    if (sortColumn() == SectionWordsColumn || sortColumn() == PercentColumn)
        sortAgain();
}

void IdeaTOCModel::onTotalWordCountChanged(const QUuid& /*id*/, int layer, int count)
{
    if (layer != this->layer())
        return;
    const int previous = m_totalWordCount;
    // Stored before the signals go out, because views answer dataChanged by calling data(), which
    // divides by this total.
    m_totalWordCount = count;
    // The percentages order as the section counts, which a new total leaves
    // as they are: no sort is needed.
    emitShareChanges(previous, count);
}

namespace {

// Whether a share shown with one decimal may read differently under the two
// totals: whether a rounding boundary lies between the two values (a hair
// wider, so that floating-point noise at a boundary counts as a change).
bool shownShareMayDiffer(int count, int previousTotal, int total)
{
    // Without a total the cell is blank, so going from 0 to 5 words changes it from blank to a
    // number.
    if (previousTotal < 1 || total < 1)
        return previousTotal != total;
    // In tenths of a percent a shown value is a whole number. For 50 words, totals of 400 and 401
    // give 125 and about 124.69, both shown as 12.5; a total of 410 gives about 121.95, shown as
    // 12.2.
    const double before = count * 1000.0 / previousTotal;
    const double after = count * 1000.0 / total;
    constexpr double hair = 1e-6;
    const double low = std::min(before, after) - hair;
    const double high = std::max(before, after) + hair;
    // Rounding boundaries lie at the halves; taking 0.5 off moves them to whole numbers, so
    // different floors mean that a boundary lies between the two values.
    return std::floor(high - 0.5) != std::floor(low - 0.5);
}

} // namespace

void IdeaTOCModel::emitShareChanges(int previousTotal, int total)
{
    if (PercentColumn >= columnCount() || previousTotal == total)
        return;
    // One word more in a large map moves few shares by a tenth of a percent:
    // announcing the whole column would repaint and measure every row shown.
    QList<std::pair<int, int>> runs;
    const int rows = int(m_ids.size());
    for (int row = 0; row < rows; ++row) {
        // Rows above the level limit are blank under both totals and need no signal.
        if (!showsSectionCounts(row) || !shownShareMayDiffer(m_sectionWordCounts.at(row), previousTotal, total))
            continue;
        // Neighbouring rows grow one run: changes in rows 2, 3, 4 and 7 become the runs 2 to 4 and
        // 7 to 7.
        if (!runs.isEmpty() && runs.last().second == row - 1)
            runs.last().second = row;
        else
            runs.append({ row, row });
    }
    // Scattered changes are announced as one range rather than as a flood
    // of signals.
    constexpr int mostRuns = 16;
    if (runs.size() > mostRuns) {
        // The runs are in row order, so the first start and the last end enclose them all;
        // unchanged rows in between are announced too.
        emitCellsChanged(runs.first().first, runs.last().second, PercentColumn, PercentColumn);
        return;
    }
    for (const auto& [first, last] : std::as_const(runs))
        emitCellsChanged(first, last, PercentColumn, PercentColumn);
}

void IdeaTOCModel::onIdeaTypeInTOCChanged(int /*kind*/, bool /*on*/)
{
    // The list of ideas is read again as a whole, so it does not matter which kind was switched.
    rebuild();
}

void IdeaTOCModel::onIdeaTypeUsesLabelChanged(int /*kind*/, bool /*on*/)
{
    rebuild();
}

void IdeaTOCModel::onShowWordCountMaxLevelChanged(int level)
{
    m_showWordCountMaxLevel = level;
    // The stored values do not depend on the limit; the reset makes views read the cells again,
    // and data() then applies the new limit.
    rebuild();
}

} // namespace Orbel::Document
