/*
 * Lists the ideas of a document that pass a kind and visibility test on one layer, with heading
 * number and title, and offers them for dragging. rebuild gathers the ideas, hands each to the
 * virtual appendIdea, which stores its values and follows its signals, and then applies the last
 * sort. Document changes arrive as flags and lead to a rebuild, a check of the order or a refresh
 * of titles, while signals of single ideas patch one row. Rows hold ids and copied values in
 * parallel lists, so derived models must extend appendIdea, swapRows and clearRows together.
 * attachToDocument or setActive has to switch the model on before most changes are acted on.
 */
#include "model/models/ideareftablemodel.h"

#include "core/global/ideanodetypes.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/models/stablerowsort.h"
#include "model/models/textviewcolourrole.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/settings/documentsettings.h"

#include <QMimeData>

namespace Orbel::Document {

namespace {

constexpr int HeadingColumn = 0;
constexpr int TitleColumn = 1;

// The node change flags (Node::ChangeFlag) that decide how much to redo.
constexpr int RebuildFlags = 0x01 | 0x02 | 0x04 | 0x20;
// These flags leave the stored values alone and lead to a check of which ideas are listed and in
// what order.
constexpr int OrderFlags = 0x08 | 0x10 | 0x40 | 0x100 | 0x200;
constexpr int TitleFlags = 0x800;

} // namespace

// Only stores the document. Building rows calls virtual methods, which would not yet reach a
// derived class from here; attachToDocument does it later.
IdeaRefTableModel::IdeaRefTableModel(DocumentObj* document)
    : QAbstractTableModel(document)
    , m_document(document)
{
}

IdeaRefTableModel::~IdeaRefTableModel() = default;

int IdeaRefTableModel::rowCount(const QModelIndex& parent) const
{
    // A table: rows have no children, whatever the views ask.
    return parent.isValid() ? 0 : int(m_ids.size());
}

int IdeaRefTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

// Gives the document only while it also has its document node, so callers can use that node
// without a further check.
DocumentObj* IdeaRefTableModel::liveDocument() const
{
    return m_document && m_document->documentNode() ? m_document.data() : nullptr;
}

IdeaNode* IdeaRefTableModel::ideaAt(int row) const
{
    DocumentObj* document = liveDocument();
    if (!document || row < 0 || row >= m_ids.size())
        return nullptr;
    // The idea is looked up by id each time, so that no row keeps a pointer to an idea that may be
    // destroyed. Callers must expect null.
    return ideaNodeCast(document->documentNode()->childById(m_ids.at(row)));
}

QVariant IdeaRefTableModel::leftAligned()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
}

QVariant IdeaRefTableModel::rightAligned()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
}

QVariant IdeaRefTableModel::centred()
{
    return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
}

QVariant IdeaRefTableModel::styleColour(int role) const
{
    DocumentObj* document = liveDocument();
    return textViewColourRole(document ? document->documentSettings() : nullptr, role);
}

QVariant IdeaRefTableModel::data(const QModelIndex& index, int role) const
{
    // columnCount is virtual, so the columns a derived model adds pass this check and get their
    // colours and tooltips here.
    if (!index.isValid() || index.row() >= m_ids.size() || index.column() >= columnCount())
        return {};
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return styleColour(role);
    if (role == Qt::ToolTipRole) {
        if (!liveDocument() || !m_document->documentSettings())
            return {};
        const IdeaNode* idea = ideaAt(index.row());
        return idea ? QVariant(idea->tooltipHtml(0, 0, false, false)) : QVariant();
    }
    // Values and alignment of added columns are left to the derived model.
    if (index.column() > TitleColumn)
        return {};
    if (role == Qt::TextAlignmentRole)
        return leftAligned();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == HeadingColumn)
        return m_headingIds.at(index.row()).toString();
    return m_titles.at(index.row());
}

QVariant IdeaRefTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::BackgroundRole)
        return styleColour(role);
    if (orientation != Qt::Horizontal)
        return {};
    // The range follows the virtual columnCount, so added columns are centred too.
    if (role == Qt::TextAlignmentRole)
        return section >= 0 && section < columnCount() ? centred() : QVariant();
    if (role == Qt::DisplayRole) {
        if (section == HeadingColumn)
            return tr("Id");
        if (section == TitleColumn)
            return tr("Title");
    } else if (role == Qt::ToolTipRole) {
        if (section == HeadingColumn)
            return tr("Chapter, section, subsection number");
        if (section == TitleColumn)
            return tr("Idea Title");
    }
    return {};
}

QStringList IdeaRefTableModel::mimeTypes() const
{
    return { QStringLiteral("application/orbel-space") };
}

QMimeData* IdeaRefTableModel::mimeData(const QModelIndexList& indexes) const
{
    auto* data = new QMimeData;
    // An empty object is still returned when there is no live document; the caller takes ownership
    // of it either way.
    if (!liveDocument())
        return data;
    QList<Node*> nodes;
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && index.model() == this) {
            // The clipboard writes a node selected in several columns once.
            if (IdeaNode* idea = ideaAt(index.row()))
                nodes.append(idea);
        }
    }
    if (!nodes.isEmpty())
        writeNodesToMimeData(data, nodes, m_layer);
    return data;
}

Qt::ItemFlags IdeaRefTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Only real cells can be dragged; the invalid index, which stands for the empty area, keeps
    // the default flags.
    if (index.isValid())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

void IdeaRefTableModel::sort(int column, Qt::SortOrder order)
{
    // Sorting rows that were never built for the layer would only store a
    // column; the heading number and title sorts wait for the first build.
    if ((column == HeadingColumn || column == TitleColumn) && !m_filled)
        return;
    beginResetModel();
    // Rows 0 and 1 serve as a probe, hence the need for two rows. The test is whether the optional
    // holds a value, not what the value is: two equal rows give 0 and are still sorted, while an
    // empty optional skips the sort.
    const int rows = int(m_ids.size());
    // A column the model cannot sort leaves the rows as they are.
    if (rows > 1 && compareRows(column, 0, 1)) {
        sortRowsStably(
            rows, order, [this, column](int first, int second) { return *compareRows(column, first, second); },
            [this](int first, int second) { swapRows(first, second); });
    }
    endResetModel();
    // The choice is kept even when nothing was moved, so the next rebuild applies it.
    m_sortColumn = column;
    m_sortOrder = order;
}

std::optional<int> IdeaRefTableModel::compareRows(int column, int first, int second) const
{
    if (column == HeadingColumn) {
        const Util::HeadingId& a = m_headingIds.at(first);
        const Util::HeadingId& b = m_headingIds.at(second);
        if (a > b)
            return 1;
        if (a < b)
            return -1;
        return 0;
    }
    // Lowering both titles makes the order blind to case: "Beta" and "beta" give 0.
    if (column == TitleColumn)
        return m_titles.at(first).toLower().compare(m_titles.at(second).toLower(), Qt::CaseSensitive);
    return std::nullopt;
}

// To be called once the object is fully constructed, since the rebuild relies on virtual methods.
// A repeated call adds no second connection and does not rebuild an active model.
void IdeaRefTableModel::attachToDocument()
{
    if (!m_document)
        return;
    connect(m_document.data(), &DocumentObj::documentChanged, this, &IdeaRefTableModel::handleDocumentChanged,
            Qt::UniqueConnection);
    if (m_document->state() == Node::Active && !m_active) {
        // Set before the rebuild so that the model already counts as active when signals arrive.
        m_active = true;
        rebuild();
    }
}

// Switching off cuts the connections to the ideas but keeps the rows. Changes missed in the
// meantime are picked up by the rebuild when it is switched on again.
void IdeaRefTableModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        rebuild();
    else
        stopFollowingIdeas();
}

void IdeaRefTableModel::setLayer(int layer)
{
    if (m_layer == layer)
        return;
    m_layer = layer;
    // Cleared first because rebuild returns early without a live document; sorts by heading or
    // title then leave the rows of the former layer alone.
    m_filled = false;
    rebuild();
}

bool IdeaRefTableModel::acceptsIdeaType(int kind) const
{
    // These three kinds are left out here; a derived model overrides this to choose its own.
    return kind != IdeaNodeTypes::BibRef && kind != IdeaNodeTypes::Table && kind != IdeaNodeTypes::Image;
}

bool IdeaRefTableModel::acceptsIdea(const IdeaNode* idea) const
{
    return !idea || idea->isVisible(m_layer);
}

// An override must call this as well as swap its own lists, or its values would end up beside
// another idea.
void IdeaRefTableModel::swapRows(int first, int second)
{
    m_ids.swapItemsAt(first, second);
    m_headingIds.swapItemsAt(first, second);
    m_titles.swapItemsAt(first, second);
}

Util::HeadingId IdeaRefTableModel::stampedHeadingId(const IdeaNode* idea) const
{
    Util::HeadingId headingId = idea->headingId(m_layer);
    const IdeaNode* central = idea->constCentralIdea(m_layer);
    // The heading number carries the id of the central idea on this layer, or the idea's own id if
    // it has none.
    headingId.setId(central ? central->id() : idea->id());
    return headingId;
}

// Adds one entry to each list and must do so for each idea it is given, as rows are matched by
// position alone. An override calls this first and then adds its own values.
void IdeaRefTableModel::appendIdea(IdeaNode* idea)
{
    m_ids.append(idea->id());
    m_headingIds.append(stampedHeadingId(idea));
    m_titles.append(idea->title());
    // The idea is recorded along with its connections so that stopFollowingIdeas can reach it
    // later.
    followIdea(idea);
    connect(idea, &Node::titleChanged, this, &IdeaRefTableModel::onIdeaNodeTitleChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::levelChanged, this, &IdeaRefTableModel::onIdeaNodeLevelChanged, Qt::UniqueConnection);
    connect(idea, &IdeaNode::priorityChanged, this, &IdeaRefTableModel::onIdeaNodePriorityChanged,
            Qt::UniqueConnection);
    connect(idea, &IdeaNode::headingIdChanged, this, &IdeaRefTableModel::onIdeaNodeHeadingIdChanged,
            Qt::UniqueConnection);
}

void IdeaRefTableModel::followIdea(IdeaNode* idea)
{
    m_followed.add(idea);
}

void IdeaRefTableModel::stopFollowingIdeas()
{
    m_followed.release(this);
}

void IdeaRefTableModel::clearRows()
{
    m_ids.clear();
    m_headingIds.clear();
    m_titles.clear();
}

// Collects the ideas in the order of the document's child nodes. It is used both to build the rows
// and to check later whether they still match.
QList<IdeaNode*> IdeaRefTableModel::listableIdeas() const
{
    QList<IdeaNode*> ideas;
    DocumentObj* document = liveDocument();
    if (!document)
        return ideas;
    const QList<Node*> children = document->documentNode()->childNodes();
    for (Node* child : children) {
        IdeaNode* idea = ideaNodeCast(child);
        // Deleted ideas linger as zombies until they are destroyed.
        if (idea && idea->state() != Node::Zombie && acceptsIdeaType(idea->ideaType()) && acceptsIdea(idea))
            ideas.append(idea);
    }
    return ideas;
}

void IdeaRefTableModel::rebuild()
{
    if (!liveDocument())
        return;
    beginResetModel();
    // The old ideas are released before the lists are emptied and filled, so that an idea no
    // longer listed stops reporting.
    stopFollowingIdeas();
    clearRows();
    const QList<IdeaNode*> ideas = listableIdeas();
    for (IdeaNode* idea : ideas)
        appendIdea(idea);
    // Has to be set before the sort below, which otherwise returns at once for the heading and
    // title columns.
    m_filled = true;
    endResetModel();
    // The sort opens a model reset of its own, so it follows the end of this one.
    sort(m_sortColumn, m_sortOrder);
}

void IdeaRefTableModel::handleDocumentChanged(int flags)
{
    if (!m_active || flags == 0)
        return;
    // One branch runs, the most thorough first: flags 0x801 hold a rebuild bit and the title bit,
    // and the rebuild reads the titles anyway. Flags outside the three groups, such as 0x80, do
    // nothing.
    if (flags & RebuildFlags)
        rebuild();
    else if (flags & OrderFlags)
        refreshOrder();
    else if (flags & TitleFlags)
        refreshTitles();
}

void IdeaRefTableModel::refreshOrder()
{
    if (!liveDocument())
        return;
    // The ideas a rebuild would list now: an idea hidden on the layer, or
    // shown again, changes the rows, not only their order.
    const QList<IdeaNode*> ideas = listableIdeas();
    QList<QUuid> ids;
    ids.reserve(ideas.size());
    for (const IdeaNode* idea : ideas)
        ids.append(idea->id());
    // A different count already proves that the rows are out of date. Once the counts agree,
    // finding each new id among the rows is enough to show that both hold the same ideas, given
    // that ids are unique. With rows A and B and the ideas now A and C, C is not found and the
    // rows are rebuilt.
    if (ids.size() != m_ids.size()) {
        rebuild();
        return;
    }
    bool sameSet = true;
    for (const QUuid& id : std::as_const(ids)) {
        if (!m_ids.contains(id)) {
            sameSet = false;
            break;
        }
    }
    // The rows stand in sort order and the ids in document order. If only the order differs,
    // sorting the stored values again is enough and no idea has to be read afresh.
    if (!sameSet)
        rebuild();
    else if (ids != m_ids)
        sort(m_sortColumn, m_sortOrder);
}

void IdeaRefTableModel::refreshTitles()
{
    if (!liveDocument())
        return;
    // A changed count means that ideas came or went, which copying titles cannot repair.
    if (listableIdeas().size() != m_ids.size()) {
        rebuild();
        return;
    }
    // Looks for a first difference before touching anything, so that unchanged titles cause
    // neither a signal nor a model reset.
    bool changed = false;
    for (int row = 0; row < m_ids.size(); ++row) {
        const IdeaNode* idea = ideaAt(row);
        if (idea && idea->title() != m_titles.at(row)) {
            changed = true;
            break;
        }
    }
    if (!changed)
        return;
    for (int row = 0; row < m_ids.size(); ++row) {
        // A row whose idea cannot be found keeps its last title.
        if (const IdeaNode* idea = ideaAt(row))
            m_titles[row] = idea->title();
    }
    // At least one title differed, so there is at least one row and the last index is not
    // negative.
    emit dataChanged(index(0, TitleColumn), index(int(m_ids.size()) - 1, TitleColumn));
    sort(m_sortColumn, m_sortOrder);
}

void IdeaRefTableModel::refreshHeadingId(const QUuid& id)
{
    const int row = rowOfId(id);
    if (row < 0 || !liveDocument())
        return;
    const IdeaNode* idea = ideaAt(row);
    // The new number is stored before refreshOrder, because a sort there compares the stored
    // numbers.
    if (idea && acceptsIdeaType(idea->ideaType()))
        m_headingIds[row] = stampedHeadingId(idea);
    const QModelIndex cell = index(row, HeadingColumn);
    emit dataChanged(cell, cell);
    // A changed heading may also change which ideas are listed, so the whole set is checked and
    // not just this row.
    refreshOrder();
}

void IdeaRefTableModel::onIdeaListChanged(const QUuid& /*id*/, int /*layer*/)
{
    if (m_document)
        rebuild();
}

void IdeaRefTableModel::onIdeaNodeTitleChanged(const QUuid& id, const QString& title)
{
    if (!m_active)
        return;
    const int row = rowOfId(id);
    // An idea that is not listed has no title to patch.
    if (row < 0)
        return;
    m_titles[row] = title;
    const QModelIndex cell = index(row, TitleColumn);
    emit dataChanged(cell, cell);
    // Another sort column does not depend on the title, so the model reset of a sort is spared.
    if (m_sortColumn == TitleColumn)
        sort(TitleColumn, m_sortOrder);
}

void IdeaRefTableModel::onIdeaNodeLevelChanged(const QUuid& id, int layer, int /*level*/)
{
    if (m_active && layer == m_layer)
        refreshHeadingId(id);
}

void IdeaRefTableModel::onIdeaNodePriorityChanged(const QUuid& id, int layer, int /*priority*/)
{
    if (m_active && layer == m_layer)
        refreshHeadingId(id);
}

void IdeaRefTableModel::onIdeaNodeHeadingIdChanged(const QUuid& id, int layer, const QString& /*headingId*/)
{
    // The text in the signal is not used; refreshHeadingId reads the number from the idea itself,
    // as it does for level and priority changes.
    if (m_active && layer == m_layer)
        refreshHeadingId(id);
}

void IdeaRefTableModel::onIdeaTypeChanged(int /*kind*/, bool /*on*/)
{
    // A change in the idea types can alter which ideas are listed, so the rows are gathered again.
    rebuild();
}

void IdeaRefTableModel::onIdeaTypeUsesLabelChanged(int /*kind*/, bool /*on*/)
{
    rebuild();
}

} // namespace Orbel::Document
