// How an idea behaves as a node of the document tree: kind changes, the
// wiring to its siblings, parent, links and styles, the re-emission of its
// signals, the defaults it takes from the styles and its transforms.

#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanodesubtreeiterator.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/modellog.h"
#include "model/node/canvasnode.h"
#include "model/node/keptchildcounts.h"
#include "model/node/shapenode.h"
#include "model/settings/documentoptionscontainer.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "model/style/imagestyle.h"
#include "model/style/tablestyle.h"
#include "model/style/textviewstyle.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "shapes/shapesfactory.h"

#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QPointer>
#include <QUrl>

namespace Orbel::Document {

namespace {

// The kinds whose content is a list of their siblings.
bool isListKind(int kind)
{
    return kind == IdeaNodeTypes::TOC || kind == IdeaNodeTypes::Bib || kind == IdeaNodeTypes::LOT
        || kind == IdeaNodeTypes::LOI;
}

// The kinds that follow their parent's structure changes from the moment
// they become that kind or get a parent.
bool followsParent(int kind)
{
    return kind == IdeaNodeTypes::TOC || kind == IdeaNodeTypes::Bib;
}

// The living idea among the idea's siblings with the id; none without a
// parent or for anything else.
IdeaNode* siblingIdea(const IdeaNode* idea, const QUuid& id)
{
    if (!idea->parentNode())
        return nullptr;
    return ideaNodeCast(idea->siblingById(id));
}

// A deleted idea lingers as a zombie, out of its parent, until the event
// loop destroys it; from its deletion on, nothing it says is the list's: it
// must neither refresh the list's tables nor have a number relayed.
void watchSiblingDeletion(IdeaNode* list, IdeaNode* listed)
{
    QObject::connect(listed, &Node::stateChanged, list, [list, listed](int state) {
        if (state == Node::Zombie)
            QObject::disconnect(listed, nullptr, list, nullptr);
    });
}

void logMissingShape()
{
    qCWarning(lcModel, "fetchSettings - failed to find simple shape.");
}

// The factory's shape of the name, else its circle; none (logged) when
// neither exists.
const ShapeLib::Shape* factoryShape(const QString& name)
{
    const ShapeLib::ShapesFactory* factory = ShapeLib::ShapesFactory::Instance();
    const ShapeLib::Shape* shape = name.isEmpty() ? nullptr : factory->findShape(name);
    if (!shape)
        shape = factory->findShape(QStringLiteral("circle"));
    if (!shape)
        logMissingShape();
    return shape;
}

// The whole-number program setting "defaultideasize"; 0 without a settings
// store.
int defaultIdeaSize()
{
    if (!UIUtil::SettingsVariableContainerSingleton::hasInstance())
        return 0;
    UIUtil::SettingsVariableContainerSingleton* store = UIUtil::SettingsVariableContainerSingleton::Instance();
    const DocumentOptionsContainer options(store, store->declarationTable());
    return options.defaultIdeaSize();
}

} // namespace

// Kind --------------------------------------------------------------------

void IdeaNode::setIdeaType_p(int kind)
{
    if (kind == m_kind)
        return;
    if (followsParent(m_kind) && parentNode())
        disconnectFrom(parentNode(), SIGNAL(nodeChanged(int)), this, SLOT(handleParentNodeChanged(int)));
    resetContent();
    const int oldType = type();
    m_kind = kind;
    KeptChildCounts::typeChanged(this, oldType);
    // Whether the idea carries a label number follows its kind, and so do
    // the numbers of its parent's other children and their subtrees.
    for (int layer = 0; layer < layerCount(); ++layer) {
        const LinkNode* up = constUpLink(layer);
        IdeaNode* parent = up ? up->fromIdea() : nullptr;
        if (!parent || parent == this)
            continue;
        for (IdeaNode* below : subtreeInWalkOrder(parent, layer)) {
            if (below != parent)
                below->setHeadingIdStale(layer, true);
        }
    }
    // A kind that follows its siblings meets the ones already there.
    if (watchesSiblings() && parentNode())
        startWatchingSiblings();
    emit typeConverted();
    if (state() == Active)
        notifyNodeChanged(ChangeIdeaKind);
    if (followsParent(m_kind)) {
        connect_p(parentNode(), SIGNAL(nodeChanged(int)), this, SLOT(handleParentNodeChanged(int)));
        emit contentsChanged();
        emit contentsChanged(id());
    }
}

void IdeaNode::resetContent()
{
    for (int layer = 0; layer < layerCount(); ++layer)
        closeAction(layer, QUuid());
    switch (m_kind) {
    case IdeaNodeTypes::Text:
        setText(QString());
        break;
    case IdeaNodeTypes::Hyperlink:
        setURL(QUrl());
        setFileContained(false);
        setFileBlob(QByteArray());
        break;
    case IdeaNodeTypes::BibRef:
        setRefType(0);
        break;
    default:
        break;
    }
}

// Siblings, parent and styles ----------------------------------------------

void IdeaNode::connectToSiblings()
{
    DrawableNode::connectToSiblings();
    Node* parent = parentNode();
    if (parent && isListKind(m_kind)) {
        connect(parent, &Node::childReady, this, &IdeaNode::handleSiblingRegistered, Qt::UniqueConnection);
        connect(parent, &Node::childDeleted, this, &IdeaNode::handleSiblingDeleted, Qt::UniqueConnection);
    }
    const DocumentSettings* settings = documentSettings();
    if (!settings)
        return;
    // Made once, when the idea is attached: a unique connection would scan
    // every idea's connections to the shared style. The map style's own
    // signals change nothing in an idea (their handlers are empty), so only
    // the text view's numbering is heard: ten idle connections per idea
    // cost a large map time and memory.
    if (const TextViewStyle* style = settings->textViewStyle()) {
        connect(style, &TextViewStyle::includeLabelNumbersInTextChanged, this,
                &IdeaNode::handleIncludeLabelNumbersInTextChanged);
    }
}

bool IdeaNode::watchesSiblings() const
{
    return m_kind == IdeaNodeTypes::Bib || m_kind == IdeaNodeTypes::LOT || m_kind == IdeaNodeTypes::LOI;
}

void IdeaNode::onSibling(Node* sibling)
{
    DrawableNode::onSibling(sibling);
    IdeaNode* other = ideaNodeCast(sibling);
    if (!other || other == this)
        return;
    switch (m_kind) {
    case IdeaNodeTypes::Bib:
        connect(other, &IdeaNode::refTypeChanged, this, &IdeaNode::handleBibBibRefChanged, Qt::UniqueConnection);
        connect(other, &IdeaNode::refFieldValueChanged, this, &IdeaNode::handleBibBibRefChanged,
                Qt::UniqueConnection);
        connect(other, &IdeaNode::referencedNodeIdsChanged, this, &IdeaNode::handleSiblingReferencedNodeIdsChanged,
                Qt::UniqueConnection);
        break;
    case IdeaNodeTypes::LOT:
        followListedSibling(other, { IdeaNodeTypes::Table, &IdeaNode::tableNoChanged, &IdeaNode::tableSetChanged,
                                     &IdeaNode::updateCachedListOfTablesTables });
        break;
    case IdeaNodeTypes::LOI:
        followListedSibling(other, { IdeaNodeTypes::Image, &IdeaNode::imageNoChanged, &IdeaNode::imageSetChanged,
                                     &IdeaNode::updateCachedListOfImagesTables });
        break;
    default:
        break;
    }
}

void IdeaNode::followListedSibling(IdeaNode* other, const ListedKind& listed)
{
    if (other->ideaType() == IdeaNodeTypes::Text) {
        connect(other, &IdeaNode::referencedNodeIdsChanged, this, &IdeaNode::handleSiblingReferencedNodeIdsChanged,
                Qt::UniqueConnection);
        return;
    }
    if (other->ideaType() != listed.kind)
        return;
    // The list passes a listed idea's number on as its own, for the views
    // that show the list.
    connect(other, listed.numberChanged, this, listed.numberChanged, Qt::UniqueConnection);
    connect(other, listed.numberChanged, this, listed.refreshAll, Qt::UniqueConnection);
    connect(other, listed.setChanged, this, listed.refreshAll, Qt::UniqueConnection);
    connect(other, &DrawableNode::linkedToNode, this, listed.refreshAll, Qt::UniqueConnection);
    connect(other, &DrawableNode::unlinkedFromNode, this, listed.refreshAll, Qt::UniqueConnection);
    watchSiblingDeletion(this, other);
    (this->*listed.refreshAll)();
}

void IdeaNode::handleSiblingRegistered(const QUuid& siblingId)
{
    IdeaNode* sibling = siblingIdea(this, siblingId);
    if (!sibling)
        return;
    connect(sibling, &Node::titleChanged, this, &IdeaNode::handleSiblingTitleChanged, Qt::UniqueConnection);
    connect(sibling, qOverload<const QUuid&>(&Node::contentsChanged), this, &IdeaNode::handleSiblingContentsChanged,
            Qt::UniqueConnection);
    const int siblingKind = sibling->ideaType();
    switch (m_kind) {
    case IdeaNodeTypes::TOC:
        if (siblingKind != IdeaNodeTypes::BibRef && siblingKind != IdeaNodeTypes::Table
            && siblingKind != IdeaNodeTypes::Image) {
            for (int layer = 0; layer < layerCount(); ++layer)
                emit tocIdeaListChanged(id(), layer);
            emit contentsChanged();
        }
        break;
    case IdeaNodeTypes::Bib:
        if (siblingKind == IdeaNodeTypes::BibRef) {
            for (int layer = 0; layer < layerCount(); ++layer)
                emit bibIdeaListChanged(id(), layer);
        }
        break;
    case IdeaNodeTypes::LOT:
        if (siblingKind == IdeaNodeTypes::Table)
            updateCachedListOfTablesTables();
        break;
    case IdeaNodeTypes::LOI:
        if (siblingKind == IdeaNodeTypes::Image)
            updateCachedListOfImagesTables();
        break;
    default:
        break;
    }
}

void IdeaNode::handleSiblingDeleted(const QUuid& siblingId)
{
    // The sibling has already left its parent when its deletion is
    // announced and can no longer be looked up, so its kind is unknown: the
    // lists are rebuilt from what is left, whatever it was.
    Q_UNUSED(siblingId)
    if (!parentNode())
        return;
    switch (m_kind) {
    case IdeaNodeTypes::TOC:
        for (int layer = 0; layer < layerCount(); ++layer)
            emit tocIdeaListChanged(id(), layer);
        emit contentsChanged();
        break;
    case IdeaNodeTypes::Bib:
        for (int layer = 0; layer < layerCount(); ++layer)
            emit bibIdeaListChanged(id(), layer);
        break;
    case IdeaNodeTypes::LOT:
        // The deleted idea's connections to the list were cut when it
        // became a zombie (watchSiblingDeletion).
        updateCachedListOfTablesTables();
        break;
    case IdeaNodeTypes::LOI:
        updateCachedListOfImagesTables();
        break;
    default:
        break;
    }
}

void IdeaNode::handleSiblingTitleChanged(const QUuid& siblingId, const QString&)
{
    IdeaNode* sibling = siblingIdea(this, siblingId);
    if (!sibling)
        return;
    const int siblingKind = sibling->ideaType();
    switch (m_kind) {
    case IdeaNodeTypes::TOC:
        if (siblingKind != IdeaNodeTypes::BibRef && siblingKind != IdeaNodeTypes::Table
            && siblingKind != IdeaNodeTypes::Image) {
            for (int layer = 0; layer < layerCount(); ++layer)
                emit tocIdeaListChanged(id(), layer);
            emit contentsChanged();
        }
        break;
    case IdeaNodeTypes::Bib:
        if (siblingKind == IdeaNodeTypes::BibRef) {
            for (int layer = 0; layer < layerCount(); ++layer)
                emit bibContentsChanged(id(), layer);
        }
        break;
    case IdeaNodeTypes::LOT:
    case IdeaNodeTypes::LOI:
        if (siblingKind == (m_kind == IdeaNodeTypes::LOT ? IdeaNodeTypes::Table : IdeaNodeTypes::Image)) {
            emit contentsChanged();
            emit contentsChanged(id());
        }
        break;
    default:
        break;
    }
}

void IdeaNode::handleSiblingContentsChanged(const QUuid&)
{
    // The lists show titles and numbers, which have signals of their own.
}

void IdeaNode::handleSiblingReferencedNodeIdsChanged(const QUuid& siblingId, int layer)
{
    if (!siblingIdea(this, siblingId))
        return;
    switch (m_kind) {
    case IdeaNodeTypes::Bib:
        updateCachedConnectedBibRefIds(layer);
        break;
    case IdeaNodeTypes::LOT:
        updateCachedListOfTablesTable(layer);
        break;
    case IdeaNodeTypes::LOI:
        updateCachedListOfImagesTable(layer);
        break;
    default:
        break;
    }
}

void IdeaNode::handleParentNodeChanged(int flags)
{
    if (!isListKind(m_kind))
        return;
    const bool treeChanged = flags & ChangeStructure;
    const bool referencesChanged = m_kind != IdeaNodeTypes::TOC && (flags & ChangeReferences);
    if (treeChanged || referencesChanged) {
        emit contentsChanged();
        emit contentsChanged(id());
    }
}

// An idea reads the style's values when it needs them; nothing to do when
// they change.
void IdeaNode::handleDefaultIdeaFillColorChanged(const QColor&)
{
}

void IdeaNode::handleDefaultIdeaTextColorChanged(const QColor&)
{
}

void IdeaNode::handleDefaultIdeaFontChanged(const QFont&)
{
}

void IdeaNode::handleDefaultIdeaShapeUuidChanged(const QUuid&)
{
}

void IdeaNode::handleDefaultIdeaShapeNameChanged(const QString&)
{
}

void IdeaNode::handleDefaultIdeaTitleAlignmentChanged(int)
{
}

void IdeaNode::handleFillColorPaletteChanged()
{
}

void IdeaNode::handleTextColorPaletteChanged()
{
}

void IdeaNode::handleLineColorPaletteChanged()
{
}

void IdeaNode::handleIdeaColorAlgorithmChanged(int)
{
}

void IdeaNode::handleIdeaStatusMarkerChanged(int, const QString&, const QString&)
{
}

void IdeaNode::handleIdeaStatusMarkerTextChanged(int, const QString&)
{
}

void IdeaNode::handleIdeaStatusMarkerFileNameChanged(int, const QString&)
{
}

void IdeaNode::setParentNode(Node* parent)
{
    const bool follows = followsParent(m_kind) && parent;
    if (follows && parentNode())
        disconnectFrom(parentNode(), SIGNAL(nodeChanged(int)), this, SLOT(handleParentNodeChanged(int)));
    const bool moves = parent != parentNode();
    if (moves)
        noteIdeaDeparting(this);
    DrawableNode::setParentNode(parent);
    if (moves)
        noteIdeaArrived(this);
    if (follows && parentNode())
        connect_p(parentNode(), SIGNAL(nodeChanged(int)), this, SLOT(handleParentNodeChanged(int)));
    countInParent(hasBody(), bodyMayHoldAnchors());
}

// Links -------------------------------------------------------------------

namespace {

// Whether the link with the id hangs a subtree without a root below the
// idea: its far end is there, is no central idea and has no up-link but
// this one. A far end that is still a central idea belongs to a tree in the
// middle of being joined, and one with an up-link of its own to a tree that
// already has its order; linking and reading put those in order themselves.
bool hangsRootlessSubtree(IdeaNode* idea, int layer, const QUuid& linkId)
{
    LinkNode* link = linkNodeCast(idea->siblingById(linkId));
    if (!link || link->isReference())
        return false;
    for (DrawableNode* end : link->neighbours(layer)) {
        IdeaNode* far = ideaNodeCast(end);
        if (!far || far == idea)
            continue;
        if (far->isCentral(layer))
            return false;
        const LinkNode* up = far->upLink(layer);
        return !up || up == link;
    }
    return false;
}

} // namespace

void IdeaNode::addNeighbour_p(int layer, DrawableNode* node)
{
    DrawableNode::addNeighbour_p(layer, node);
    if (LinkNode* link = linkNodeCast(node))
        link->joinReferenceHearer(this);
}

void IdeaNode::insertNeighbour_p(int layer, DrawableNode* node)
{
    DrawableNode::insertNeighbour_p(layer, node);
    // The link's own insert calls back here for this idea and joins it
    // first; joining again changes nothing. Inserting runs while a document
    // is read: the idea joins without an undo step.
    if (LinkNode* link = linkNodeCast(node))
        link->joinReferenceHearer(this);
}

void IdeaNode::removeNeighbour_p(int layer, DrawableNode* node)
{
    if (!node || !isNeighbour(layer, node))
        return;
    const bool wasLastDownLink = node == lastDownLink(layer);
    // Where the base takes away every connection from the link.
    if (LinkNode* link = linkNodeCast(node))
        link->leaveReferenceHearer(this);
    DrawableNode::removeNeighbour_p(layer, node);
    disconnect_p(node, SIGNAL(moved(QUuid,int)), this, SLOT(handleLinkNodeMoved(QUuid,int)));
    disconnect_p(node, SIGNAL(isReferenceChanged(QUuid,int,bool)), this,
                 SLOT(handleLinkNodeIsReferenceChanged(QUuid,int,bool)));
    if (wasLastDownLink)
        emit lastDownLinkNodeMoved(id(), layer);
}

void IdeaNode::notifyLinkedTo(const QUuid& otherId, int layer)
{
    DrawableNode::notifyLinkedTo(otherId, layer);
    // A new subtree hung below this central idea has its links turned to
    // lead away from it (renumbered only when one had to be turned).
    if (isCentral(layer) && hangsRootlessSubtree(this, layer, otherId))
        orientTreeLinks(layer);
    moveRotationCenterToCentralIdea(layer);
}

void IdeaNode::notifyUnlinkedFrom(const QUuid& otherId, int layer)
{
    DrawableNode::notifyUnlinkedFrom(otherId, layer);
    moveRotationCenterToCentralIdea(layer);
}

void IdeaNode::handleLinkNodeMoved(const QUuid& linkId, int layer)
{
    const LinkNode* last = lastDownLink(layer);
    if (last && last->id() == linkId)
        emit lastDownLinkNodeMoved(id(), layer);
}

void IdeaNode::handleLinkNodeIsReferenceChanged(const QUuid& linkId, int layer, bool reference)
{
    if (!reference || isCentral(layer) || findConnectedCentralIdea(layer, nullptr))
        return;
    // A tree cut off from its central idea gets this idea as its own. Ideas
    // that had no central idea before (the far end reaches none either)
    // were not cut off from anything and stay as they are.
    LinkNode* link = linkNodeCast(siblingById(linkId));
    bool farEndRooted = false;
    if (link) {
        for (DrawableNode* end : link->neighbours(layer)) {
            IdeaNode* far = ideaNodeCast(end);
            if (far && far != this && far->findConnectedCentralIdea(layer, nullptr))
                farEndRooted = true;
        }
    }
    if (farEndRooted)
        setCentral(layer, true);
}

// Change signals -------------------------------------------------------------

int IdeaNode::emitChangeSignals(int groups)
{
    int result = DrawableNode::emitChangeSignals(groups);
    if (groups & ChangeAppearance) {
        result |= emitShapeIdChanged();
        result |= emitUseAutomaticFillColorChanged();
        result |= emitUseAutomaticTextColorChanged();
        result |= emitUseAutomaticLineColorChanged();
        result |= emitWMatrixChanged();
        result |= emitFitTitleChanged();
        result |= emitExamPointsChanged();
        result |= emitImageChanged();
        result |= emitTitleLocationChanged();
    }
    if (groups & ChangeContent) {
        result |= emitTaskDoneChanged();
        result |= emitStatusChanged();
        result |= emitUrlChanged();
        result |= emitFileContainedChanged();
        result |= emitFileBlobChanged();
        result |= emitPreviewChanged();
        result |= emitTextChanged();
        result |= emitPhrasePathChanged();
        result |= emitRefTypeChanged();
        result |= emitRefFieldValuesChanged();
        result |= emitTableChanged();
        result |= emitCaptionChanged();
        result |= emitPrintSizeChanged();
        result |= emitMovieChanged();
        result |= emitFrameWidthChanged();
    }
    if (groups & (ChangeAppearance | ChangeContent))
        result |= emitShowInTOCChanged();
    if (groups & (ChangeStructure | ChangeAppearance | ChangeContent))
        result |= emitHasSeparateTitleChanged();
    if (groups & (ChangeStructure | ChangeContent)) {
        result |= emitTableSetChanged();
        result |= emitImageSetChanged();
    }
    for (int layer = 0; layer < layerCount(); ++layer) {
        if (groups & ChangeGeometry) {
            result |= emitMovedTo(layer);
            if (mayBeHeard<&IdeaNode::rectChanged>())
                emit rectChanged(id(), layer, rect(layer, false));
            result |= ChangeGeometry;
            result |= emitZChanged(layer);
        }
        if (groups & (ChangeStructure | ChangeAppearance)) {
            result |= emitIsCentralChanged(layer);
            result |= emitSubtreeLayoutChanged(layer);
            result |= emitPriorityChanged(layer);
            result |= emitLevelChanged(layer);
            result |= emitOrientationChanged(layer);
            result |= emitTableNoChanged(layer);
            result |= emitImageNoChanged(layer);
        }
        if (groups & (ChangeAppearance | ChangeContent))
            result |= emitShowTitleInTextViewChanged(layer);
        if (groups & ChangeAppearance)
            result |= emitRequiredWordCountChanged(layer);
        if (groups & ChangeStructure) {
            switch (m_kind) {
            case IdeaNodeTypes::Bib:
                updateCachedConnectedBibRefIds(layer);
                break;
            case IdeaNodeTypes::LOI:
                updateCachedListOfImagesTable(layer);
                break;
            case IdeaNodeTypes::LOT:
                updateCachedListOfTablesTable(layer);
                break;
            default:
                break;
            }
        }
    }
    return result;
}

// Style defaults ---------------------------------------------------------------

void IdeaNode::fetchSettings(Node*)
{
    const DocumentSettings* settings = documentSettings();
    if (!settings) {
        setFillColor(QColor(QStringLiteral("white")));
        setTextColor(QColor(QStringLiteral("black")));
        setFillStyle(0);
        QFont font;
        font.fromString(QStringLiteral("Arial"));
        setFont(font);
        if (const ShapeLib::Shape* circle = ShapeLib::ShapesFactory::Instance()->findShape(QStringLiteral("circle")))
            setShape(circle, false);
        else
            logMissingShape();
        return;
    }
    if (const IdeaMapStyle* style = settings->ideaMapStyle()) {
        setFillColor(style->ideaFillColorForLevel(0));
        setUseAutomaticFillColor(style->defaultIdeaUseAutomaticFillColor());
        setTextColor(style->ideaTextColorForLevel(0));
        setUseAutomaticTextColor(style->defaultIdeaUseAutomaticTextColor());
        setLineColor(style->ideaLineColorForLevel(0));
        setUseAutomaticLineColor(style->defaultIdeaUseAutomaticLineColor());
        setFont(style->defaultIdeaFont());
        setSubtreeLayout(0, style->defaultSubtreeLayout(), true);
        useDefaultShape(true);
        if (style->defaultIdeaTitleAlignment() != -1)
            setTitleLocation(style->defaultIdeaTitleAlignment());
        if (style->defaultIdeaFitTitleOption() != -1)
            setFitTitle(style->defaultIdeaFitTitleOption());
    }
    if (const ImageStyle* style = settings->imageStyle())
        setImageSet(int(style->styleSetNames().indexOf(style->defaultImageSetName())));
    if (const TableStyle* style = settings->tableStyle())
        setTableSet(int(style->styleSetNames().indexOf(style->defaultTableSetName())));
}

void IdeaNode::useDefaultShape(bool takeDefaultSize)
{
    if (m_kind == IdeaNodeTypes::Image) {
        // The picture decides the outline; a placeholder stands in until
        // the idea has one.
        const ShapeLib::ShapeImage placeholder;
        setShape(&placeholder, false);
        return;
    }
    const DocumentSettings* settings = documentSettings();
    const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    // The style's alignment, when it sets one, is applied after the shape:
    // the shape's own title location must not win over it.
    const bool keepTitleLocation = style && style->defaultIdeaTitleAlignment() != -1;
    const QUuid styleShapeId = style && m_kind == IdeaNodeTypes::Text ? style->defaultIdeaShapeUuid() : QUuid();
    if (!styleShapeId.isNull() && resourceShapeNodeById(this, styleShapeId)) {
        setShapeNodeId(styleShapeId);
    } else {
        const QString name = style && m_kind == IdeaNodeTypes::Text ? style->defaultIdeaShapeName()
                                                                     : IdeaNodeTypes::defaultShapeName(m_kind);
        const ShapeLib::Shape* shape = factoryShape(name);
        if (!shape)
            return;
        setShape(shape, keepTitleLocation);
    }
    if (!takeDefaultSize)
        return;
    // Without a settings store the size reads 0, which would collapse the
    // idea to a point: it keeps its own size then.
    const int size = defaultIdeaSize();
    if (size > 0)
        setWMatrix(QTransform::fromScale(size, size));
}

void IdeaNode::applyStyleTitleAlignment()
{
    const DocumentSettings* settings = documentSettings();
    const IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    if (style && style->defaultIdeaTitleAlignment() != -1)
        setTitleLocation(style->defaultIdeaTitleAlignment());
}

// Spelling and paths -------------------------------------------------------

void IdeaNode::updateSpelling()
{
    if (m_kind == IdeaNodeTypes::BibRef) {
        // A reference holds names and titles as written; nothing to check.
        setSpellingStatus_p(Global::Enums::Checked);
        return;
    }
    DrawableNode::updateSpelling();
}

void IdeaNode::makePathsRelative(const QString& folder)
{
    DrawableNode::makePathsRelative(folder);
    if (folder.isEmpty() || !m_url.isLocalFile())
        return;
    const QString path = QDir::toNativeSeparators(m_url.path(QUrl::FullyDecoded));
    // Only a file inside the folder is rewritten: a path that merely holds
    // the folder's text elsewhere leads somewhere else, and the folder
    // itself has no name left to keep.
    if (path.size() <= folder.size() || !path.startsWith(folder))
        return;
    QUrl relative = m_url;
    relative.setPath(path.mid(folder.size()), QUrl::DecodedMode);
    setURL_p(relative);
}

// Transforms -----------------------------------------------------------------

void IdeaNode::scaleMatrix(double factor)
{
    if (isLocked())
        return;
    QTransform matrix = m_wMatrix;
    matrix.scale(factor, factor);
    setWMatrix(matrix);
}

void IdeaNode::mirrorHorizontally()
{
    if (isLocked())
        return;
    const QTransform& m = m_wMatrix;
    setWMatrix(QTransform(-m.m11(), m.m12(), m.m13(), -m.m21(), m.m22(), m.m23(), m.m31(), m.m32(), m.m33()));
}

void IdeaNode::mirrorVertically()
{
    if (isLocked())
        return;
    const QTransform& m = m_wMatrix;
    setWMatrix(QTransform(m.m11(), -m.m12(), m.m13(), m.m21(), -m.m22(), m.m23(), m.m31(), m.m32(), m.m33()));
}

void IdeaNode::rotateMatrix(double degrees)
{
    QTransform rotation;
    rotation.rotate(degrees, Qt::ZAxis);
    setWMatrix(m_wMatrix * rotation);
}

void IdeaNode::moveSubtreeBy(int layer, const UIUtil::Vec2D& centre, double angle, const UIUtil::Vec2D& offset,
                             bool quiet)
{
    for (IdeaNodeSubtreeIterator it(this, layer); !it.atEnd(); it.next()) {
        IdeaNode* idea = it.current();
        const UIUtil::Vec2D at = idea->position(layer);
        UIUtil::Vec2D target(at.x + offset.x, at.y + offset.y);
        if (angle != 0.0) {
            UIUtil::Vec2D turned(at.x - centre.x, at.y - centre.y);
            turned.rotate(angle);
            target = UIUtil::Vec2D(turned.x + offset.x + centre.x, turned.y + offset.y + centre.y);
        }
        idea->moveTo_p(layer, target, false, quiet, false);
    }
}

bool IdeaNode::isRotationCenter(int layer) const
{
    const CanvasNode* canvas = canvasNodeCast(siblingByTitle(QStringLiteral("canvas"), CanvasNodeType));
    return canvas && canvas->rotationCenterIdeaId(layer) == id();
}

} // namespace Orbel::Document
