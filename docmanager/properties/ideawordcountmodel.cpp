#include "docmanager/properties/ideawordcountmodel.h"

#include "core/global/ideanodetypes.h"
#include "core/util/headingid.h"
#include "core/util/headingidstyle.h"
#include "core/util/numberstyle.h"
#include "model/idea/ideanode.h"
#include "model/idea/treewalkcache.h"
#include "model/node/destroyednodes.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QStringBuilder>
#include <QStringList>

#include <algorithm>

namespace Orbel::DocMan {

namespace {

constexpr int columns = 4;
constexpr int headingLength = 50;

QString percent(int part, int whole)
{
    return QString::number(double(part) / double(whole) * 100.0, 'f', 2);
}

// A row's index carries its place in the rows scattered over the id's bits.
// Qt keys persistent indexes (the view's expanded rows, selections, open
// editors) by a hash of row, column and id that it does not mix: the plain
// places of ten thousand rows fall onto one dense run of buckets, and every
// row the view expands then searches along that run. Multiplying by an odd
// number is undone by multiplying by its inverse modulo 2^bits.
constexpr quintptr idSpread = quintptr(0x9E3779B97F4A7C15ull);
constexpr quintptr inverseOf(quintptr odd)
{
    // Newton's steps: each doubles the bits that are right.
    quintptr inverse = odd;
    for (int step = 0; step < 6; ++step)
        inverse *= quintptr(2) - odd * inverse;
    return inverse;
}
constexpr quintptr idUnspread = inverseOf(idSpread);
static_assert(idSpread * idUnspread == 1);

constexpr quintptr idOfRow(size_t row)
{
    return quintptr(row) * idSpread;
}

constexpr size_t rowOfId(quintptr id)
{
    return size_t(id * idUnspread);
}

// A section's number as style.format(id, false, true) writes it, without
// the closing dot, from the levels of its id (levels, count) and of its
// parent's. Written out level by level for every row, the numbers cost a
// large map's page more than its rows: where id is the parent's number and
// one level more, the parent's text is taken and one level written.
QString sectionNumber(const Util::HeadingIdStyle& style, const int* levels, int count, const int* parentLevels,
                      int parentCount, QStringView parentJoined)
{
    if (count == 0)
        return QString();
    bool extendsParent = parentCount == count - 1;
    for (int k = 0; extendsParent && k < count - 1; ++k)
        extendsParent = parentLevels[k] == levels[k];
    const QString last = Util::numberToString(style.levelStyle(count - 1), levels[count - 1]);
    if (!style.allLevels() || count == 1)
        return last;
    if (extendsParent)
        return parentJoined % QLatin1Char('.') % last;
    QStringList parts;
    for (int k = 0; k < count; ++k)
        parts << Util::numberToString(style.levelStyle(k), levels[k]);
    return parts.join(QLatin1Char('.'));
}

} // namespace

IdeaWordCountModel::IdeaWordCountModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

IdeaWordCountModel::~IdeaWordCountModel() = default;

void IdeaWordCountModel::fill(Document::LayeredNode* map, int layer)
{
    beginResetModel();
    m_rows.clear();
    m_childRows.clear();
    m_top.clear();
    m_wordCountTexts.clear();
    m_requiredShareTexts.clear();
    m_owners.clear();
    m_destroyedSeen = Document::destroyedNodeCount();
    m_layer = layer;
    if (map) {
        for (Document::NodeVectorIterator it = map->childIterator(); !it.atEnd(); it.next(1)) {
            Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
            if (idea && idea->isVisibleCentral(layer))
                addTree(idea);
        }
    }
    endResetModel();
}

void IdeaWordCountModel::addTree(Document::IdeaNode* central)
{
    // One walk of the tree finds every section under its parent (walking
    // each section's subtree again to find its children made the page
    // quadratic in the depth), and each section's number is its parent's
    // and one more, not a climb of its own to the central idea.
    QList<Document::IdeaNode*> parents;
    const QList<Document::IdeaNode*> walk = Document::subtreeInWalkOrder(central, m_layer, &parents);
    struct Section
    {
        Document::IdeaNode* idea = nullptr;
        int parent = -1;
        // Its children's sections: childSections from firstChild on.
        int firstChild = 0;
        int childCount = 0;
        // The numbers of the climb from the idea, when that climb is sound.
        QList<int> numbers;
        bool numbered = false;
        // Its stored number is stale: its levels are found once the
        // parent's numbers are known.
        bool stale = false;
        // The levels of its heading number: levelPool from levelsAt on. Kept
        // apart from the idea's own, which every copy held and let go of
        // once more when the tree was done.
        int levelsAt = 0;
        int levelCount = 0;
        // Its number as its row shows it, without the closing dot: the
        // start of its row's heading (numberLength long), or, for a central
        // idea's row, which shows the title alone, in number.
        qsizetype numberLength = -1;
        QString number;
        // Its row's heading is written (from the title it held till then).
        bool written = false;
        int level = 0;
    };
    // In walk order, so that a parent comes before its children; the rows
    // too, the tree's rows from base on, one per section. A row is made
    // with all it shows of its idea (the title where the heading goes) as
    // the walk reaches the idea: the ideas lie far apart, and coming back
    // to each for the rest costs a large map more than reading it all at
    // once.
    std::vector<Section> sections;
    sections.reserve(size_t(walk.size()));
    const size_t base = m_rows.size();
    const size_t needed = base + size_t(walk.size());
    if (m_rows.capacity() < needed)
        m_rows.reserve(std::max(needed, 2 * m_rows.capacity()));
    // The section of a walked idea's parent (-1: none), found on the path
    // from the central idea to the idea walked last: the walk goes down the
    // tree before it goes on, so a parent is on that path. Should one not
    // be, sections are looked up by their ideas from then on.
    std::vector<std::pair<const Document::IdeaNode*, int>> path;
    QHash<const Document::IdeaNode*, int> sectionOf;
    bool byIdea = false;
    const auto sectionOfParent = [&](const Document::IdeaNode* parent) {
        if (!byIdea) {
            while (!path.empty() && path.back().first != parent)
                path.pop_back();
            if (!path.empty())
                return path.back().second;
            byIdea = true;
            for (size_t at = 0; at < sections.size(); ++at)
                sectionOf.insert(sections[at].idea, int(at));
        }
        return sectionOf.value(parent, -1);
    };
    std::vector<int> levelPool;
    levelPool.reserve(size_t(walk.size()) * 4);
    const auto keepLevels = [&levelPool](Section& section, const Util::HeadingId& id) {
        section.levelsAt = int(levelPool.size());
        section.levelCount = id.levelCount();
        for (int k = 0; k < section.levelCount; ++k)
            levelPool.push_back(id.level(k));
    };

    // Every row shares its tree's totals: counting the whole tree again for
    // each section made a large map's page quadratic.
    int treeWords = 0;
    int treeRequiredWords = 0;
    if (Document::IdeaNode* top = central->centralIdea(m_layer)) {
        treeWords = top->subtreeWordCount(m_layer);
        treeRequiredWords = top->requiredWordCount(m_layer);
    }
    const Util::HeadingIdStyle numbering = Document::headingIdStyle(central);
    // A level's number as numberToString writes it, written once for each
    // style and number: siblings share their parent's levels and the places
    // of their own.
    QHash<std::pair<int, int>, QString> levelTexts;
    const auto levelText = [&levelTexts, &numbering](int level, int number) {
        const int style = numbering.levelStyle(level);
        auto known = levelTexts.constFind({ style, number });
        if (known == levelTexts.constEnd())
            known = levelTexts.insert({ style, number }, Util::numberToString(style, number));
        return *known;
    };
    // The row's heading from its title, once its number's levels and its
    // parent's number are known; where the number is the parent's and one
    // level more, written at once (the number alone is never made).
    const auto writeHeading = [&](Section& section, Row& row, const Section& parent, QStringView parentNumber) {
        const int* levels = levelPool.data() + section.levelsAt;
        const int count = section.levelCount;
        const int* parentLevels = levelPool.data() + parent.levelsAt;
        section.written = true;
        if (!row.central && count > 1 && numbering.allLevels() && parent.levelCount == count - 1
            && std::equal(levels, levels + count - 1, parentLevels)) {
            const QString last = levelText(count - 1, levels[count - 1]);
            section.numberLength = parentNumber.size() + 1 + last.size();
            row.heading = parentNumber % QLatin1Char('.') % last % QLatin1String(". ") % row.heading;
            return;
        }
        const QString number = sectionNumber(numbering, levels, count, parentLevels, parent.levelCount, parentNumber);
        row.heading = heading(row.central, number, row.heading);
        if (row.central)
            section.number = number;
        else
            section.numberLength = number.size();
    };
    const auto numberOf = [this, base](const Section& section, size_t at) {
        return section.numberLength >= 0 ? QStringView(m_rows[base + at].heading).left(section.numberLength)
                                         : QStringView(section.number);
    };
    sections.push_back({ central, -1, 0, 0, {}, false, false, 0, 0, -1, {}, true, central->level(m_layer) });
    path.push_back({ central, 0 });
    sections.front().numbered = Document::headingNumbersOfCleanClimb(central, m_layer, sections.front().numbers);
    {
        Row& topRow = m_rows.emplace_back();
        takeIdea(topRow, central, base > 0 ? m_rows[base - 1].owner : -1);
        topRow.place = int(m_top.size());
        topRow.treeWords = treeWords;
        topRow.treeRequiredWords = treeRequiredWords;
        takeCounts(topRow, central, sections.front().level);
        topRow.heading = heading(topRow.central, QString(), central->title());
        m_top.push_back(int(base));
    }
    // The section the idea makes below the parent's, when its level is the
    // next one: its row made with all it shows.
    const auto addSection = [&](Document::IdeaNode* idea, int parent) {
        const int level = idea->level(m_layer);
        if (level != sections[size_t(parent)].level + 1)
            return -1;
        const int place = sections[size_t(parent)].childCount++;
        const int at = int(sections.size());
        Section& section = sections.emplace_back();
        section.idea = idea;
        section.parent = parent;
        section.level = level;
        // A number stored and not stale is what headingId gives.
        section.stale = idea->isHeadingIdStale(m_layer);
        if (!section.stale)
            keepLevels(section, idea->headingId(m_layer));
        const int likelyOwner = m_rows.back().owner;
        Row& row = m_rows.emplace_back();
        takeIdea(row, idea, likelyOwner);
        takeCounts(row, idea, level);
        row.parent = int(base) + parent;
        row.place = place;
        row.treeWords = treeWords;
        row.treeRequiredWords = treeRequiredWords;
        row.heading = idea->title();
        // Written while the title is at hand, unless a stale number waits
        // for the parent's numbers.
        const Section& above = sections[size_t(parent)];
        if (!section.stale && above.written)
            writeHeading(section, row, above, numberOf(above, size_t(parent)));
        return at;
    };
    for (qsizetype i = 1; i < walk.size(); ++i) {
        Document::IdeaNode* idea = walk.at(i);
        const int parent = sectionOfParent(parents.value(i));
        // Only text ideas are sections; another kind leaves out its subtree.
        const int made = parent >= 0 && idea->ideaType() == Document::IdeaNodeTypes::Text
                             ? addSection(idea, parent)
                             : -1;
        if (byIdea) {
            if (made >= 0)
                sectionOf.insert(idea, made);
        } else {
            path.push_back({ idea, made });
        }
    }
    // Each section's children side by side, in walk order: one list for the
    // whole tree instead of one per parent.
    std::vector<int> childSections(sections.size());
    {
        int next = 0;
        for (Section& section : sections) {
            section.firstChild = next;
            next += section.childCount;
        }
        std::vector<int> placed(sections.size(), 0);
        for (size_t at = 1; at < sections.size(); ++at) {
            const Section& parent = sections[size_t(sections[at].parent)];
            childSections[size_t(parent.firstChild + placed[size_t(sections[at].parent)]++)] = int(at);
        }
    }

    const Document::ChildHeadingNumbers stored;
    for (size_t at = 0; at < sections.size(); ++at) {
        const Section& parent = sections[at];
        if (parent.childCount == 0)
            continue;
        const auto children = childSections.cbegin() + parent.firstChild;
        // Numbers stored and not stale are what headingId gives: children
        // that all hold one need no numbers found from the parent's.
        const bool allStored = std::none_of(children, children + parent.childCount,
                                            [&sections](int child) { return sections[size_t(child)].stale; });
        // Every child came by an up-link from the parent (the walk's parent).
        QList<Document::ChildHeadingNumbers> numbers;
        if (!allStored) {
            QList<Document::IdeaNode*> ideas;
            ideas.reserve(parent.childCount);
            for (int i = 0; i < parent.childCount; ++i)
                ideas.append(sections[size_t(children[i])].idea);
            numbers = Document::childHeadingNumbersFromParent(parent.idea, ideas, m_layer, parent.numbers,
                                                              parent.numbered);
        }
        Row& parentRow = m_rows[base + at];
        parentRow.firstChild = int(m_childRows.size());
        parentRow.childCount = parent.childCount;
        const QStringView parentNumber = numberOf(parent, at);
        for (int i = 0; i < parent.childCount; ++i) {
            Section& section = sections[size_t(children[i])];
            const Document::ChildHeadingNumbers& found = allStored ? stored : numbers.at(i);
            section.numbers = found.numbers;
            section.numbered = found.known;
            if (!section.written) {
                if (section.stale) {
                    keepLevels(section, section.numbered ? Util::HeadingId(section.numbers)
                                                         : section.idea->headingId(m_layer));
                }
                writeHeading(section, m_rows[base + size_t(children[i])], parent, parentNumber);
            }
            m_childRows.push_back(int(base) + children[i]);
        }
    }
}

void IdeaWordCountModel::takeCounts(Row& row, const Document::IdeaNode* idea, int level) const
{
    row.central = idea->isCentral(m_layer);
    row.level = level;
    row.words = idea->subtreeWordCount(m_layer);
    row.requiredWords = row.central ? idea->requiredWordCount(m_layer) : 0;
}

void IdeaWordCountModel::takeIdea(Row& row, Document::IdeaNode* idea, int likelyOwner)
{
    row.idea = idea;
    row.id = idea->id();
    // Nearly always the map, for every row.
    Document::Node* owner = idea->parentNode();
    qsizetype at =
        likelyOwner >= 0 && m_owners.at(likelyOwner) == owner ? likelyOwner : m_owners.indexOf(owner);
    if (at < 0) {
        at = m_owners.size();
        m_owners.append(owner);
    }
    row.owner = int(at);
}

Document::IdeaNode* IdeaWordCountModel::liveIdea(const Row& row) const
{
    if (Document::destroyedNodeCount() != m_destroyedSeen)
        forgetGoneIdeas();
    return row.idea;
}

void IdeaWordCountModel::forgetGoneIdeas() const
{
    m_destroyedSeen = Document::destroyedNodeCount();
    for (const Row& row : m_rows) {
        if (!row.idea)
            continue;
        const Document::Node* owner = row.owner >= 0 ? m_owners.value(row.owner).data() : nullptr;
        // Only the found node is read: the row's own may be gone.
        Document::Node* found = owner ? owner->childById(row.id) : nullptr;
        if (Document::ideaNodeCast(found) != row.idea)
            row.idea = nullptr;
    }
}

const IdeaWordCountModel::Row* IdeaWordCountModel::rowOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    const size_t at = rowOfId(index.internalId());
    return at < m_rows.size() ? &m_rows[at] : nullptr;
}

QString IdeaWordCountModel::heading(bool central, const QString& number, const QString& title)
{
    if (central)
        return title;
    if (number.isEmpty())
        return QLatin1Char(' ') % title;
    return number % QLatin1String(". ") % title;
}

Document::IdeaNode* IdeaWordCountModel::idea(const QModelIndex& index) const
{
    const Row* row = rowOf(index);
    return row ? liveIdea(*row) : nullptr;
}

QModelIndex IdeaWordCountModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columns)
        return QModelIndex();
    if (!parent.isValid())
        return row < int(m_top.size()) ? createIndex(row, column, idOfRow(size_t(m_top[size_t(row)]))) : QModelIndex();
    const Row* above = rowOf(parent);
    if (!above || parent.column() != 0 || row >= above->childCount)
        return QModelIndex();
    return createIndex(row, column, idOfRow(size_t(m_childRows[size_t(above->firstChild + row)])));
}

QModelIndex IdeaWordCountModel::sibling(int row, int column, const QModelIndex& index) const
{
    // The same row: no walk to the parent and back.
    if (row == index.row() && rowOf(index) && column >= 0 && column < columns)
        return createIndex(row, column, index.internalId());
    return QAbstractItemModel::sibling(row, column, index);
}

QModelIndex IdeaWordCountModel::parent(const QModelIndex& child) const
{
    const Row* row = rowOf(child);
    if (!row || row->parent < 0)
        return QModelIndex();
    return createIndex(m_rows[size_t(row->parent)].place, 0, idOfRow(size_t(row->parent)));
}

int IdeaWordCountModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_top.size());
    const Row* row = rowOf(parent);
    return row && parent.column() == 0 ? row->childCount : 0;
}

int IdeaWordCountModel::columnCount(const QModelIndex&) const
{
    return columns;
}

bool IdeaWordCountModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant IdeaWordCountModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowOf(index);
    if (!row)
        return QVariant();
    const int column = index.column();
    if (!liveIdea(*row)) {
        // The idea is gone: the row keeps its heading, shortened.
        const QString& shown = row->heading;
        if (column == 0 && role == Qt::DisplayRole && !shown.isEmpty())
            return shown.size() > headingLength ? shown.left(headingLength) + QStringLiteral("...") : shown;
        if (column == 1 && role == Qt::TextAlignmentRole && !shown.isEmpty())
            return int(Qt::AlignRight);
        return QVariant();
    }
    switch (column) {
    case 0:
        if (role == Qt::DisplayRole)
            return row->heading;
        break;
    case 1:
        if (role == Qt::DisplayRole)
            return wordCountText(row->words, row->treeWords);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft);
        break;
    case 2:
        if (!row->central)
            break;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return row->requiredWords;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft);
        break;
    case 3:
        if (!row->central && row->level > 2)
            break;
        if (role == Qt::DisplayRole)
            return requiredShareText(row->words, row->treeRequiredWords);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignLeft);
        break;
    default:
        break;
    }
    return QVariant();
}

QString IdeaWordCountModel::wordCountText(int words, int treeWords) const
{
    auto known = m_wordCountTexts.constFind({ words, treeWords });
    if (known == m_wordCountTexts.constEnd()) {
        QString text = treeWords < 1 ? QString::number(words)
                                     : QString(QString::number(words) % QLatin1String("\t(")
                                               % percent(words, treeWords) % QLatin1String("%)"));
        known = m_wordCountTexts.insert({ words, treeWords }, text);
    }
    return *known;
}

QString IdeaWordCountModel::requiredShareText(int words, int treeRequiredWords) const
{
    if (treeRequiredWords < 1)
        return QString();
    auto known = m_requiredShareTexts.constFind({ words, treeRequiredWords });
    if (known == m_requiredShareTexts.constEnd()) {
        known = m_requiredShareTexts.insert({ words, treeRequiredWords },
                                            QString(percent(words, treeRequiredWords) % QLatin1Char('%')));
    }
    return *known;
}

bool IdeaWordCountModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const Row* row = rowOf(index);
    if (!row)
        return false;
    if (index.column() != 2 || role != Qt::EditRole)
        return true;
    Document::IdeaNode* node = liveIdea(*row);
    // Only a central idea's cell has the count to edit.
    if (node && node->isCentral(m_layer))
        node->setRequiredWordCount(m_layer, value.toInt());
    refreshRequiredWordCount(index);
    return true;
}

Qt::ItemFlags IdeaWordCountModel::flags(const QModelIndex& index) const
{
    const Row* row = rowOf(index);
    if (!row)
        return Qt::ItemIsDropEnabled;
    const Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled
                                | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEditable;
    // Said of a row without rows below it (the rows are made afresh on every
    // fill, never added to), so that expanding the whole tree stores only
    // the rows that can open: the view asks the first column.
    return row->childCount == 0 && index.column() == 0 ? flags | Qt::ItemNeverHasChildren : flags;
}

QVariant IdeaWordCountModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // The form's texts.
    static const char* const texts[columns] = { QT_TRANSLATE_NOOP("DocumentPropertiesWidgetBase", "Section"),
                                                QT_TRANSLATE_NOOP("DocumentPropertiesWidgetBase", "Word Count"),
                                                QT_TRANSLATE_NOOP("DocumentPropertiesWidgetBase",
                                                                  "Required Word Count"),
                                                QT_TRANSLATE_NOOP("DocumentPropertiesWidgetBase",
                                                                  "% of Required Word Count") };
    if (section < 0 || section >= columns)
        return QVariant();
    return QCoreApplication::translate("DocumentPropertiesWidgetBase", texts[section]);
}

void IdeaWordCountModel::refreshRequiredWordCount(const QModelIndex& index)
{
    if (const Row* row = rowOf(index))
        refreshRow(int(row - m_rows.data()));
}

void IdeaWordCountModel::refreshRow(int at)
{
    Row& row = m_rows[size_t(at)];
    Document::IdeaNode* node = liveIdea(row);
    Document::IdeaNode* central = node ? node->centralIdea(m_layer) : nullptr;
    const int required = central ? central->requiredWordCount(m_layer) : 0;
    const int own = node && row.central ? node->requiredWordCount(m_layer) : row.requiredWords;
    if (required != row.treeRequiredWords || own != row.requiredWords) {
        row.treeRequiredWords = required;
        row.requiredWords = own;
        emit dataChanged(createIndex(row.place, 0, idOfRow(size_t(at))),
                         createIndex(row.place, columns - 1, idOfRow(size_t(at))));
    }
    const int first = row.firstChild;
    const int count = row.childCount;
    for (int child = first; child < first + count; ++child)
        refreshRow(m_childRows[size_t(child)]);
}

} // namespace Orbel::DocMan
