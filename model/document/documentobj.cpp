/*
 * Holds a document's node tree, undo stack, settings and reference table models together and
 * passes changes between them. createDefaultNodes fills the gaps in the tree's skeleton;
 * setState(Active) then switches on the tree and the table models, and until that moment node
 * reports are dropped. Settings, watcher and models are made when first asked for and held in
 * QPointers, so each may be null again later and is then made anew. When the document or a node
 * gets a new id, the commands on the undo stack are rewritten to match.
 */
#include "model/document/documentobj.h"

#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "model/document/wordcountmemo.h"
#include "model/idea/ideanode.h"
#include "model/modellog.h"
#include "model/models/ideabibreftablemodel.h"
#include "model/models/ideaimagereftablemodel.h"
#include "model/models/ideareftablemodel.h"
#include "model/models/ideatablereftablemodel.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/rootnode.h"
#include "model/ops/deferredstep.h"
#include "model/ops/documentundostack.h"
#include "model/ops/nodedeletechildop.h"
#include "model/ops/nodeop.h"
#include "model/settings/documentsettings.h"
#include "model/settings/documentsettingswatcher.h"
#include "model/style/textviewstyle.h"
#include "model/style/tocstyle.h"

#include <QPointer>
#include <QUndoCommand>

#include <functional>

namespace Orbel::Document {

namespace {

// Every operation held by the command: itself, the commands of a macro and,
// with embedded, the recorded operations of a node deletion.
void forEachOperation(QUndoCommand* command, bool embedded, const std::function<void(DocumentOp*)>& visit)
{
    if (!command)
        return;
    // A command that is no DocumentOp, such as a plain macro, is not visited itself, but its
    // children still are in the loop below.
    if (auto* op = dynamic_cast<DocumentOp*>(command)) {
        visit(op);
        if (auto* deletion = dynamic_cast<NodeDeleteChildOp*>(op); deletion && embedded) {
            // The recorded operations are kept apart from the command's children, so the child
            // loop alone would miss them.
            const QList<NodeOp*> recorded = deletion->operations();
            for (NodeOp* inner : recorded)
                forEachOperation(inner, embedded, visit);
        }
    }
    for (int i = 0; i < command->childCount(); ++i)
        forEachOperation(const_cast<QUndoCommand*>(command->child(i)), embedded, visit);
}

} // namespace

DocumentObj::DocumentObj(QObject* windowContainer)
    : DocLib::Doc(windowContainer, nullptr)
{
    createUndoStack();
}

DocumentObj::~DocumentObj()
{
    // Whatever was deleted elsewhere before this reads as null through its QPointer and is
    // skipped, so nothing is deleted twice.
    if (m_undoStack)
        m_undoStack->deleteLater();
    if (m_settingsWatcher)
        m_settingsWatcher->deleteLater();
    if (m_documentSettings)
        m_documentSettings->deleteLater();
    if (m_root)
        m_root->deleteLater();
    for (const QPointer<IdeaRefTableModel>& model : std::as_const(m_refTableModels)) {
        if (model)
            model->deleteLater();
    }
}

DocumentObj* DocumentObj::toDocumentObj(DocLib::Doc* doc)
{
    return qobject_cast<DocumentObj*>(doc);
}

RootNode* DocumentObj::rootNode() const
{
    return m_root.data();
}

LayeredNode* DocumentObj::documentNode() const
{
    // Looked up by title on each call, not cached. The titles given in createDefaultNodes
    // therefore act as keys: a node under another title counts as missing, and the next
    // createDefaultNodes makes a second one.
    return m_root ? layeredNodeCast(m_root->childByTitle(QStringLiteral("document"), Node::LayeredNodeType, false))
                  : nullptr;
}

Node* DocumentObj::resourcesNode() const
{
    return m_root ? m_root->childByTitle(QStringLiteral("resources"), Node::PlainNodeType, true) : nullptr;
}

DocumentSettings* DocumentObj::documentSettings()
{
    // If the settings were deleted meanwhile, the whole block runs again, so the connections below
    // are also made to the styles of the new settings.
    if (!m_documentSettings) {
        // The root holds no document variables and the settings declare
        // none, so they work without a store.
        UIUtil::VariableDeclarationTable* declarations = nullptr;
        if (UIUtil::SettingsVariableContainerSingleton::hasInstance())
            declarations = UIUtil::SettingsVariableContainerSingleton::Instance()->declarationTable();
        m_documentSettings = new DocumentSettings(this, nullptr, declarations);
        // Which ideas carry a label number, and so every number after them,
        // follows these values.
        const auto stale = [this] { markHeadingNumbersStale(); };
        if (const TextViewStyle* textView = m_documentSettings->textViewStyle()) {
            connect(textView, &TextViewStyle::includeIdeaTitlesInTextChanged, this, stale);
            connect(textView, &TextViewStyle::includeLabelNumbersInTextChanged, this, stale);
            connect(textView, &TextViewStyle::ideaTitlesMaxLevelChanged, this, stale);
            connect(textView, &TextViewStyle::labelNumbersMaxLevelChanged, this, stale);
        }
        if (const TOCStyle* toc = m_documentSettings->tocStyle())
            connect(toc, &TOCStyle::ideaTypeUsesLabelChanged, this, stale);
    }
    return m_documentSettings.data();
}

void DocumentObj::markHeadingNumbersStale()
{
    LayeredNode* layers = documentNode();
    if (!layers)
        return;
    const int layerCount = layers->layerCount();
    for (NodeVectorIterator it = layers->childIterator(); !it.atEnd(); it.next(1)) {
        // Children of the document node that are not ideas, such as the canvas, fail the cast and
        // are passed over.
        if (IdeaNode* idea = ideaNodeCast(it.currentNode())) {
            for (int layer = 0; layer < layerCount; ++layer)
                idea->setHeadingIdStale(layer, true);
        }
    }
}

DocumentSettingsWatcher* DocumentObj::settingsWatcher()
{
    if (!m_settingsWatcher) {
        // The watcher receives the root as it is at this moment; createDefaultNodes makes the root
        // before it calls this.
        m_settingsWatcher =
            new DocumentSettingsWatcher(nullptr, m_root.data(), QStringLiteral("DocumentSettingsWatcher"));
    }
    return m_settingsWatcher.data();
}

DocumentUndoStack* DocumentObj::undoStack() const
{
    return m_undoStack.data();
}

CanvasNode* DocumentObj::canvasNode() const
{
    LayeredNode* layers = documentNode();
    return layers ? canvasNodeCast(layers->childByTitle(QStringLiteral("canvas"), Node::CanvasNodeType, false))
                  : nullptr;
}

bool DocumentObj::hasCanvasNode() const
{
    return canvasNode() != nullptr;
}

bool DocumentObj::hasDefaultNodes() const
{
    return m_root && documentNode() && resourcesNode() && canvasNode();
}

bool DocumentObj::isValidLayerIndex(int layer) const
{
    const LayeredNode* layers = documentNode();
    return layers && layer >= 0 && layer < layers->layerCount();
}

bool DocumentObj::createCanvasNode()
{
    LayeredNode* layers = documentNode();
    if (!layers)
        return false;
    CanvasNode* canvas = Node::createCanvasNode(layers);
    if (!canvas) {
        qCWarning(lcModel, "failed to find node by id %s", "canvas");
        return false;
    }
    // canvasNode() searches for exactly this title. Without it the new canvas would not be found,
    // and each later check would make another one.
    canvas->setTitle(QStringLiteral("canvas"));
    return true;
}

void DocumentObj::initCanvasNode()
{
    LayeredNode* layers = documentNode();
    if (CanvasNode* canvas = canvasNode())
        canvas->fetchSettings(layers);
}

void DocumentObj::createDefaultNodes()
{
    // Records whether anything was made, so that a tree that was already complete keeps its undo
    // history at the end.
    bool created = false;
    if (!m_root) {
        m_root = new RootNode();
        m_root->setOwner(this);
        m_root->setTitle(QStringLiteral("root"));
        // Connected only where the root is made, so calling this method again does not add a
        // second connection and double the reports.
        connect(m_root.data(), &Node::nodeChanged, this, &DocumentObj::handleNodeChanged);
        connect(m_root.data(), &Node::idChanged, this, &DocumentObj::onNodeIdChanged, Qt::UniqueConnection);
        created = true;
    }
    if (!documentNode()) {
        // The id is chosen here so that the new child can be fetched by it on the next lines and
        // given its title.
        const QUuid id = QUuid::createUuid();
        m_root->createChild(Node::LayeredNodeType, id);
        if (Node* layers = m_root->childById(id)) {
            layers->setTitle(QStringLiteral("document"));
            created = true;
        }
    }
    if (!resourcesNode()) {
        if (Node* resources = m_root->createPlainChild()) {
            resources->setTitle(QStringLiteral("resources"));
            created = true;
        }
    }
    // The call stands left of the || on purpose: for a new document created is already true, and
    // with the operands swapped the canvas would never be made.
    if (documentNode() && !canvasNode())
        created = createCanvasNode() || created;
    // The variables are added before the canvas takes its defaults from the settings.
    documentSettings()->addVariables();
    initCanvasNode();
    settingsWatcher();
    if (created)
        clearUndoStack();
}

void DocumentObj::ensureDefaultNodes()
{
    // A missing canvas alone does not lead to createDefaultNodes; ensureCanvasNode covers that
    // case.
    if (m_root && documentNode() && resourcesNode())
        return;
    createDefaultNodes();
}

void DocumentObj::ensureCanvasNode()
{
    ensureDefaultNodes();
    // Passed only by a tree that had its root, document and resources nodes but no canvas, or
    // whose canvas could not be made just now.
    if (!documentNode() || canvasNode())
        return;
    createCanvasNode();
    initCanvasNode();
    // The added canvas leaves neither a dirty mark nor an undo step behind.
    setClean();
    clearUndoStack();
    settingsWatcher();
}

void DocumentObj::setState(int state)
{
    const int oldState = m_state;
    // Set before onStateChanged, because handleNodeChanged checks m_state: reports sent while the
    // tree becomes active must already pass. setClean comes last so that version changes made
    // during the activation count as clean too.
    m_state = state;
    onStateChanged(oldState, state);
    setClean();
}

void DocumentObj::onStateChanged(int, int newState)
{
    if (newState != Node::Active)
        return;
    if (m_root) {
        // Every idea that becomes active announces its visibility and its
        // collapsed state on each layer, and the canvas would fit its rect
        // over all ideas for each announcement: ideas squared times layers.
        // It fits once, after the last.
        const CanvasFitHold hold(canvasNode());
        // Each idea counts its own words on becoming active; those the
        // repair after the read counted from the same texts are taken.
        const WordCountMemo::Scope counted(m_wordCountMemo.get());
        m_root->setStateRecursive(Node::Active);
    }
    // Released only after the block above has closed, since the scope there was given the memo's
    // raw pointer. The counts serve one activation; later ones count afresh.
    m_wordCountMemo.reset();
    for (const QPointer<IdeaRefTableModel>& model : std::as_const(m_refTableModels)) {
        if (model)
            model->setActive(true);
    }
}

IdeaRefTableModel* DocumentObj::ideaRefTableModel(int kind)
{
    if (kind < 0 || kind >= m_refTableModels.size()) {
        qCWarning(lcModel) << "no reference table model of kind" << kind;
        return nullptr;
    }
    // A reference into the list, so the assignments below fill the entry itself and the next
    // request finds the same model.
    QPointer<IdeaRefTableModel>& slot = m_refTableModels[kind];
    if (!slot) {
        switch (kind) {
        case 1:
            slot = new IdeaBibRefTableModel(this);
            break;
        case 2:
            slot = new IdeaImageRefTableModel(this);
            break;
        case 3:
            slot = new IdeaTableRefTableModel(this);
            break;
        // Only kind 0 gets here, as the range check has turned away everything outside 0 to 3.
        default:
            slot = new IdeaRefTableModel(this);
            break;
        }
        slot->attachToDocument();
    }
    return slot.data();
}

void DocumentObj::setNeighbourSequenceUpdatesEnabled(bool enabled, int layer)
{
    // An equal value ends here, so switching on twice does not update the ideas twice.
    if (enabled == m_neighbourSequenceUpdatesEnabled)
        return;
    // Must change before the loop below: updateNeighbourSequence does nothing while the flag is
    // off, so the catching up would have no effect.
    m_neighbourSequenceUpdatesEnabled = enabled;
    if (!enabled)
        return;
    // Catch up on what was skipped while it was off.
    for (NodeVectorIterator it = IdeaNode::centralIdeaIterator(layer, documentNode()); !it.atEnd(); it.next(0)) {
        if (IdeaNode* central = ideaNodeCast(it.currentNode()))
            central->updateNeighbourSequence(layer, true, false);
    }
}

void DocumentObj::emitStructureChanged()
{
    emit documentChanged(Node::ChangeStructure);
}

void DocumentObj::handleDocumentSettingsDirtyChanged(bool dirty)
{
    // The false case is ignored: settings that become clean say nothing about other unsaved
    // changes in the document.
    if (dirty)
        setDirty(true);
}

void DocumentObj::createUndoStack()
{
    // Guards against a second stack, which would drop the history, and against connecting the
    // handlers twice.
    if (m_undoStack)
        return;
    m_undoStack = new DocumentUndoStack(this);
    connect(m_undoStack.data(), &OrbelUtil::OperationStack::canRedoChanged, this,
            &DocumentObj::handleCanRedoChanged);
    connect(m_undoStack.data(), &OrbelUtil::OperationStack::canUndoChanged, this,
            &DocumentObj::handleCanUndoChanged);
    connect(m_undoStack.data(), &OrbelUtil::OperationStack::cleanChanged, this,
            &DocumentObj::handleCleanChanged);
    connect(m_undoStack.data(), &OrbelUtil::OperationStack::indexChanged, this,
            &DocumentObj::handleIndexChanged);
    connect(m_undoStack.data(), &OrbelUtil::OperationStack::redoTextChanged, this,
            &DocumentObj::handleRedoTextChanged);
    connect(m_undoStack.data(), &OrbelUtil::OperationStack::undoTextChanged, this,
            &DocumentObj::handleUndoTextChanged);
}

void DocumentObj::clearUndoStack()
{
    if (m_undoStack)
        m_undoStack->clear();
    // Sent even without a stack. With one, clearing may already have announced changes through the
    // handlers, so listeners can hear this more than once.
    emit undoStackChanged();
}

bool DocumentObj::isUndoIdle() const
{
    // Without a stack nothing can be undoing or redoing, so the document counts as idle.
    return !m_undoStack || !m_undoStack->isBusy();
}

void DocumentObj::setUuid(const QUuid& uuid)
{
    DocLib::Doc::setUuid(uuid);
    if (!m_undoStack)
        return;
    // The id is read back from the base class, so the operations follow the value the document
    // really holds.
    const QUuid documentId = this->uuid();
    // Walks the whole stack regardless of the current position, and with true also enters the
    // operations recorded inside deletions.
    for (int i = 0; i < m_undoStack->count(); ++i) {
        forEachOperation(m_undoStack->command(i), true,
                         [&documentId](DocumentOp* op) { op->setDocumentId(documentId); });
    }
}

void DocumentObj::setSafe()
{
    if (m_root)
        m_root->emitGetMyValuesFromClients();
    // Typing held back from the history is written with the rest.
    OpMan::DeferredStep::make(m_undoStack.data());
}

void DocumentObj::addResourceImage(const QString& name, const QImage& image)
{
    // The container's own version: registering must never store a blob.
    ResourceContainer::addImage(name, image);
}

void DocumentObj::addResourceData(const QString& name, const QByteArray& bytes)
{
    // Qualified for the same reason as the image call above: the plain name would reach this
    // class's own addData, which stores a blob under the resources node.
    ResourceContainer::addData(name, bytes);
}

void DocumentObj::handleNodeChanged(int flags)
{
    if (m_state != Node::Active)
        return;
    // Compared as whole values, not tested as bits: a batch mark counts only when it comes without
    // other flags.
    if (flags == Node::ChangeBatchBegin) {
        // Only the outermost beginning clears the gathered flags; a nested one must keep what its
        // outer batch has collected.
        if (m_changeBatchDepth == 0)
            m_changeFlags = 0;
        ++m_changeBatchDepth;
        return;
    }
    if (flags == Node::ChangeBatchEnd) {
        // An end whose beginning came before the document was active
        // closes nothing.
        if (m_changeBatchDepth <= 0)
            return;
        // Begin, begin, a report a, end, a report b, end: the depth runs 1, 2, 2, 1, 1, 0, and one
        // documentChanged with a | b goes out at the last end.
        --m_changeBatchDepth;
        if (m_changeBatchDepth > 0)
            return;
        // The end mark is replaced by the gathered flags and falls through to the emit below. A
        // batch without changes leaves 0 and announces nothing.
        flags = m_changeFlags;
    }
    if (m_changeBatchDepth > 0)
        m_changeFlags |= flags;
    else if (flags != 0)
        emit documentChanged(flags);
}

// This handler and the five after it drop the value they receive and send the same signal. One
// step on the stack can therefore be announced several times, and listeners should read the
// current state from undoStack().
void DocumentObj::handleCanRedoChanged(bool)
{
    emit undoStackChanged();
}

void DocumentObj::handleCanUndoChanged(bool)
{
    emit undoStackChanged();
}

void DocumentObj::handleCleanChanged(bool)
{
    emit undoStackChanged();
}

void DocumentObj::handleIndexChanged(int)
{
    emit undoStackChanged();
}

void DocumentObj::handleRedoTextChanged(const QString&)
{
    emit undoStackChanged();
}

void DocumentObj::handleUndoTextChanged(const QString&)
{
    emit undoStackChanged();
}

void DocumentObj::onNodeIdChanged(const QUuid& oldId, const QUuid& newId)
{
    if (!m_undoStack)
        return;
    for (int i = 0; i < m_undoStack->count(); ++i) {
        // With false, operations recorded inside a deletion are not visited here, unlike in
        // setUuid; commands nested in a macro are.
        forEachOperation(m_undoStack->command(i), false, [&oldId, &newId](DocumentOp* op) {
            // Operations that do not concern a node fail the cast and stay as they are.
            auto* nodeOp = dynamic_cast<NodeOp*>(op);
            if (nodeOp && nodeOp->nodeId() == oldId)
                nodeOp->setNodeId(newId);
        });
    }
}

} // namespace Orbel::Document
