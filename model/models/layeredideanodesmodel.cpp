/*
 * Presents ideas as rows and layers as check-box columns, computing every cell from the ideas
 * themselves and caching no values. The list m_ideas holds guarded pointers in the order of
 * adding, and a row number counts just the entries that still live, so all row lookups go through
 * livingIdeas. setLayeredNode fills the list and connects the node and its ideas; later changes
 * come back as signals, which mostly end in a model reset. An edit in setData calls a setter of
 * the idea and leaves it to the idea's signal to refresh the views. Column positions depend on the
 * two show flags and the layer count.
 */
#include "model/models/layeredideanodesmodel.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"

namespace Orbel::Document {

namespace {

// Just these two columns have fixed places. With status and lock both shown the order is title 0,
// type 1, status 2, locked 3 and the layers from 4 on.
constexpr int TitleColumn = 0;
constexpr int TypeColumn = 1;
// logMessage: shown in the status bar for two seconds.
constexpr int StatusBarMessage = 0x800;

} // namespace

// With a node given, checkBoxColumnsChanged is already emitted in here, before anyone can have
// connected to it; whoever builds the model asks checkBoxColumns() for the first state.
LayeredIdeaNodesModel::LayeredIdeaNodesModel(QObject* parent, LayeredNode* layeredNode, bool showLocked,
                                             bool showStatus)
    : QAbstractTableModel(parent)
    , m_showLocked(showLocked)
    , m_showStatus(showStatus)
{
    // A node given here is listed at once: holding it unlisted would make a
    // later setLayeredNode with the same node a no-op that lists nothing.
    setLayeredNode(layeredNode);
}

LayeredIdeaNodesModel::~LayeredIdeaNodesModel() = default;

LayeredNode* LayeredIdeaNodesModel::layeredNode() const
{
    return m_layeredNode.data();
}

void LayeredIdeaNodesModel::setLogWindow(QObject* window)
{
    // The old window is cut off first, so that messages reach one window at a time. A window
    // destroyed in the meantime has left a null pointer here and took its connections with it.
    if (m_logWindow)
        disconnect(this, SIGNAL(logMessage(int,QString)), m_logWindow.data(), SLOT(logMessage(int,QString)));
    m_logWindow = window;
    // The window belongs to a later layer of the program: reached by name.
    if (window)
        connect(this, SIGNAL(logMessage(int,QString)), window, SLOT(logMessage(int,QString)), Qt::UniqueConnection);
}

// There is nothing to change between begin and end, as no cell values are stored: the pair makes
// the views read everything again. Persistent indexes do not survive it.
void LayeredIdeaNodesModel::reset()
{
    beginResetModel();
    endResetModel();
}

// May be called again for an idea that is already connected, since the unique connections do not
// double up. handleChildReady relies on this to restore the signals that handleChildDeleted has
// cut.
void LayeredIdeaNodesModel::connectIdea(IdeaNode* idea)
{
    connect(idea, &Node::titleChanged, this, &LayeredIdeaNodesModel::handleIdeaTitleChanged, Qt::UniqueConnection);
    connect(idea, &DrawableNode::visibilityChanged, this, &LayeredIdeaNodesModel::handleIdeaVisibilityChanged,
            Qt::UniqueConnection);
    connect(idea, &DrawableNode::isLockedChanged, this, &LayeredIdeaNodesModel::handleIdeaIsLockedChanged,
            Qt::UniqueConnection);
    connect(idea, &IdeaNode::statusChanged, this, &LayeredIdeaNodesModel::handleIdeaStatusChanged,
            Qt::UniqueConnection);
    connect(idea, &QObject::destroyed, this, &LayeredIdeaNodesModel::handleIdeaDestroyed, Qt::UniqueConnection);
}

void LayeredIdeaNodesModel::setLayeredNode(LayeredNode* node)
{
    // Setting none again still goes on while ideas are listed: after the layered node was
    // destroyed the pointer is null by itself, but m_ideas can still hold ideas that must be
    // disconnected and dropped.
    if (node == m_layeredNode.data() && (node || m_ideas.isEmpty()))
        return;
    beginResetModel();
    // Without this, signals of the former node and its ideas would go on resetting the model and
    // could add foreign children as rows.
    if (m_layeredNode)
        disconnect(m_layeredNode.data(), nullptr, this, nullptr);
    for (const QPointer<IdeaNode>& idea : std::as_const(m_ideas)) {
        if (idea)
            disconnect(idea.data(), nullptr, this, nullptr);
    }
    m_ideas.clear();
    m_layeredNode = node;
    if (node) {
        connect(node, &QObject::destroyed, this, &LayeredIdeaNodesModel::handleLayeredNodeDestroyed);
        connect(node, &LayeredNode::layerDeleted, this, &LayeredIdeaNodesModel::handleLayerDeleted,
                Qt::UniqueConnection);
        connect(node, &LayeredNode::layerInserted, this, &LayeredIdeaNodesModel::handleLayerInserted,
                Qt::UniqueConnection);
        connect(node, &LayeredNode::noOfLayersChanged, this, &LayeredIdeaNodesModel::handleNoOfLayersChanged,
                Qt::UniqueConnection);
        connect(node, &LayeredNode::layerNameChanged, this, &LayeredIdeaNodesModel::handleLayerNameChanged,
                Qt::UniqueConnection);
        connect(node, &Node::childReady, this, &LayeredIdeaNodesModel::handleChildReady, Qt::UniqueConnection);
        connect(node, &Node::childDeleted, this, &LayeredIdeaNodesModel::handleChildDeleted, Qt::UniqueConnection);
        const QList<Node*> children = node->childNodes();
        for (Node* child : children) {
            // Children that are not ideas, and zombies, get no row here. One that is announced
            // later through childReady is appended then.
            IdeaNode* idea = ideaNodeCast(child);
            if (!idea || idea->state() == Node::Zombie)
                continue;
            m_ideas.append(idea);
            connectIdea(idea);
        }
        // Sent before the reset ends, so that directly connected listeners know the new check-box
        // columns before the views read the model again.
        emit checkBoxColumnsChanged(checkBoxColumns());
    }
    endResetModel();
}

// Showing or hiding this column moves every layer column by one, so the whole model is reset
// instead of a single column being announced.
void LayeredIdeaNodesModel::setShowLocked(bool show)
{
    beginResetModel();
    m_showLocked = show;
    emit checkBoxColumnsChanged(checkBoxColumns());
    endResetModel();
}

void LayeredIdeaNodesModel::setShowStatus(bool show)
{
    beginResetModel();
    m_showStatus = show;
    emit checkBoxColumnsChanged(checkBoxColumns());
    endResetModel();
}

// The one place that turns m_ideas into rows. Without a layered node the result is empty even if
// ideas are still listed, which is how the table empties itself when the node is destroyed.
QList<IdeaNode*> LayeredIdeaNodesModel::livingIdeas() const
{
    QList<IdeaNode*> ideas;
    if (!m_layeredNode)
        return ideas;
    ideas.reserve(m_ideas.size());
    for (const QPointer<IdeaNode>& idea : m_ideas) {
        if (idea)
            ideas.append(idea.data());
    }
    return ideas;
}

// The result is a position among the living ideas, not an index into m_ideas: with the entries A,
// destroyed, C the idea C is in row 1.
int LayeredIdeaNodesModel::rowOfIdea(const QUuid& id) const
{
    const QList<IdeaNode*> ideas = livingIdeas();
    for (int row = 0; row < ideas.size(); ++row) {
        if (ideas.at(row)->id() == id)
            return row;
    }
    return -1;
}

IdeaNode* LayeredIdeaNodesModel::ideaAt(int row) const
{
    // value() answers null for a negative or too large row, so callers test the pointer instead of
    // the range.
    return livingIdeas().value(row, nullptr);
}

int LayeredIdeaNodesModel::statusColumn() const
{
    return m_showStatus ? 2 : -1;
}

// The locked column follows the status column if there is one: 3 with status shown, 2 without.
int LayeredIdeaNodesModel::lockedColumn() const
{
    if (!m_showLocked)
        return -1;
    return m_showStatus ? 3 : 2;
}

int LayeredIdeaNodesModel::firstLayerColumn() const
{
    return 2 + (m_showStatus ? 1 : 0) + (m_showLocked ? 1 : 0);
}

// The inverse of firstLayerColumn() + layer. With just the status shown the layers start at column
// 3, so column 4 is layer 1, while column 2 gives -1 before the range check and is no layer.
int LayeredIdeaNodesModel::layerOfColumn(int column) const
{
    const int layer = column - firstLayerColumn();
    return m_layeredNode && layer >= 0 && layer < m_layeredNode->layerCount() ? layer : -1;
}

// With both optional columns and two layers the result is 3, 4, 5; the status column, 2, is left
// out because it holds a number and not a check state.
QList<int> LayeredIdeaNodesModel::checkBoxColumns() const
{
    QList<int> columns;
    if (m_showLocked)
        columns.append(lockedColumn());
    const int layers = m_layeredNode ? m_layeredNode->layerCount() : 0;
    for (int layer = 0; layer < layers; ++layer)
        columns.append(firstLayerColumn() + layer);
    return columns;
}

int LayeredIdeaNodesModel::rowCount(const QModelIndex& parent) const
{
    // A table: rows have no children.
    return parent.isValid() ? 0 : int(livingIdeas().size());
}

int LayeredIdeaNodesModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return firstLayerColumn() + (m_layeredNode ? m_layeredNode->layerCount() : 0);
}

QVariant LayeredIdeaNodesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columnCount())
        return {};
    const IdeaNode* idea = ideaAt(index.row());
    if (!idea)
        return {};
    const int column = index.column();
    // A hidden column has the number -1, which no valid index carries, so the comparisons with
    // lockedColumn() and statusColumn() need no extra test of the flags.
    if (column == TitleColumn || column == TypeColumn || column == lockedColumn()) {
        if (role != Qt::DisplayRole)
            return {};
        if (column == TitleColumn)
            return idea->title();
        if (column == TypeColumn)
            return IdeaNodeTypes::ideaTypeTitle(idea->ideaType());
        return idea->isLocked();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (column == statusColumn())
        return idea->status();
    const int layer = layerOfColumn(column);
    return layer >= 0 ? QVariant(idea->isVisible(layer)) : QVariant();
}

// Values must have exactly the expected type, int for the status and bool for the others; nothing
// is converted. Title and type are refused because layerOfColumn gives -1 for them.
bool LayeredIdeaNodesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !m_layeredNode)
        return false;
    IdeaNode* idea = ideaAt(index.row());
    if (!idea || role != Qt::EditRole)
        return false;
    const int column = index.column();
    if (column == statusColumn()) {
        if (value.typeId() != QMetaType::Int)
            return false;
        idea->setStatus(value.toInt());
        return true;
    }
    if (column == lockedColumn()) {
        if (value.typeId() != QMetaType::Bool)
            return false;
        idea->setLocked(value.toBool());
        return true;
    }
    // Only switching a layer off can break the rule of one visible layer, so switching on returns
    // before the count.
    const int layer = layerOfColumn(column);
    if (layer < 0 || value.typeId() != QMetaType::Bool)
        return false;
    if (value.toBool()) {
        idea->setVisible(layer, true);
        return true;
    }
    // The count includes the layer being switched off. Visible on layers 0 and 2 makes 2, so
    // hiding layer 2 is allowed; visible on layer 2 alone makes 1, and hiding it is refused.
    int visibleLayers = 0;
    for (int other = 0; other < idea->layerCount(); ++other) {
        if (idea->isVisible(other))
            ++visibleLayers;
    }
    if (visibleLayers > 1) {
        idea->setVisible(layer, false);
        return true;
    }
    emit logMessage(StatusBarMessage, tr("Idea must remain visible on at least one layer."));
    return false;
}

QVariant LayeredIdeaNodesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole) || section < 0
        || section >= columnCount())
        return {};
    const bool tip = role == Qt::ToolTipRole;
    if (section == TitleColumn)
        return tip ? tr("Idea title.") : tr("Title");
    if (section == TypeColumn)
        return tip ? tr("The kind of idea.") : tr("Type");
    if (section == statusColumn())
        return tip ? tr("Shows the idea status.") : tr("Status");
    if (section == lockedColumn())
        return tip ? tr("Shows whether an idea is locked.") : tr("Locked?");
    const int layer = layerOfColumn(section);
    if (layer < 0)
        return QString();
    if (tip)
        return tr("Whether the idea is visible on this layer.");
    // The node is not null here, since layerOfColumn gives a layer only while there is one. The
    // number counts from 0, so a first layer without a name reads "0:[unnamed layer]".
    const QString name = m_layeredNode->layerName(layer);
    return QStringLiteral("%1:%2").arg(layer).arg(name.isEmpty() ? tr("[unnamed layer]") : name);
}

Qt::ItemFlags LayeredIdeaNodesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return result;
    const int column = index.column();
    // While the status column is hidden this compares with -1, and no column becomes editable.
    if (column == statusColumn())
        result |= Qt::ItemIsEditable;
    else if (column != TitleColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

// Qt clears guarded pointers before it emits destroyed, so m_layeredNode is null by now and the
// reset shows a table without rows or layer columns.
void LayeredIdeaNodesModel::handleLayeredNodeDestroyed(QObject* /*node*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleCurrentLayerChanged(int /*layer*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleOrderLayerChanged(int /*layer*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleLayerDeleted(int /*layer*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleLayerInserted(int /*layer*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleNoOfLayersChanged(int /*count*/)
{
    // The layer columns have changed in number, so the new list goes out before the views are
    // reset.
    emit checkBoxColumnsChanged(checkBoxColumns());
    reset();
}

void LayeredIdeaNodesModel::handleLayerNameChanged(int /*layer*/, const QString& /*name*/)
{
    reset();
}

void LayeredIdeaNodesModel::refresh()
{
    reset();
}

void LayeredIdeaNodesModel::handleChildReady(const QUuid& id)
{
    if (!m_layeredNode)
        return;
    IdeaNode* idea = ideaNodeCast(m_layeredNode->childById(id));
    if (!idea)
        return;
    // A child announced twice, or restored while its object still lives,
    // keeps its one row.
    for (const QPointer<IdeaNode>& listed : std::as_const(m_ideas)) {
        if (listed == idea) {
            connectIdea(idea);
            return;
        }
    }
    // Appended after the last living row, and announced, so that views never
    // meet a row they were not told of.
    const int row = rowCount();
    // The row is the number of living ideas, as views count them; the size of m_ideas could be
    // larger while it holds an entry of a destroyed idea.
    beginInsertRows(QModelIndex(), row, row);
    m_ideas.append(idea);
    endInsertRows();
    connectIdea(idea);
}

// The row stays while the object lives, but changes of the idea no longer reset the model. If the
// child comes back, handleChildReady finds the entry and connects it again.
void LayeredIdeaNodesModel::handleChildDeleted(const QUuid& id)
{
    for (const QPointer<IdeaNode>& idea : std::as_const(m_ideas)) {
        if (idea && idea->id() == id) {
            // This also cuts the destroyed signal, which is therefore connected anew below;
            // without it the row's end would go unannounced.
            disconnect(idea.data(), nullptr, this, nullptr);
            // The row goes with the object, which is destroyed later.
            connect(idea.data(), &QObject::destroyed, this, &LayeredIdeaNodesModel::handleIdeaDestroyed,
                    Qt::UniqueConnection);
            return;
        }
    }
}

void LayeredIdeaNodesModel::handleIdeaDestroyed()
{
    // The object is gone already and its row no longer counts: a reset is
    // the one notice that fits after the fact.
    beginResetModel();
    // The destroyed idea's pointer is null already, so it cannot be looked up by id; removing the
    // null entries takes it out.
    m_ideas.removeAll(QPointer<IdeaNode>());
    endResetModel();
}

// Which idea changed is of no interest here or in the handlers below, because a reset makes the
// views read all rows again.
void LayeredIdeaNodesModel::handleIdeaTitleChanged(const QUuid& /*id*/, const QString& /*title*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleIdeaVisibilityChanged(const QUuid& /*id*/, int /*layer*/, bool /*visible*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleIdeaIsLockedChanged(const QUuid& /*id*/, bool /*locked*/)
{
    reset();
}

void LayeredIdeaNodesModel::handleIdeaStatusChanged(const QUuid& /*id*/, int /*status*/)
{
    reset();
}

} // namespace Orbel::Document
