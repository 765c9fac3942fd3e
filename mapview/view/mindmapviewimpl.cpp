/*
 * Shows one map document in a window frame and ties its canvas, its scrolling view and the
 * application's managers together. The constructor builds the canvas, then the view on it,
 * registers with the managers and finally takes up the document through onDocPtrChanged, which
 * needs both to exist. From then on, signals from the document node and the canvas drive it: keys
 * become undo or edit commands, and selection changes and wheel turns end in ensureIdeaVisible,
 * which scrolls through one shared animation. Canvas, view and document parts can each be absent,
 * so the methods test for them and do nothing or return a neutral value.
 */
#include "mapview/view/mindmapviewimpl.h"

#include "app/base/container.h"
#include "app/base/manager.h"
#include "app/logwindowsingleton.h"
#include "app/opman/operationmanager.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/options/mmviewoptionssignaller.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "mapview/mapviewlog.h"
#include "mapview/view/selectionsnapshot.h"
#include "mapview/view/selectionwalk.h"
#include "media/icons/icondatabase.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/drawablenode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "widgets/anim/smoothscrollareaanimation.h"
#include "windows/docwindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMimeData>
#include <QTransform>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace Orbel::MMView {

namespace {
// registerWithManagers looks up a manager in the container by this number and uses what it finds
// through the OrbelBase::Manager base type alone.
constexpr int editManagerSlot = 8;
} // namespace

// The order of the steps matters: the canvas comes before setRoot and before the view that is
// built on it, and both come before onDocPtrChanged, which returns early if either is missing. The
// document also goes to DocContainer in the initialiser list, but at that time there is nothing
// yet to show it in.
MindmapViewImpl::MindmapViewImpl(QWidget* parent, const char* name, Qt::WindowFlags flags,
                                 OrbelBase::Container* container, QObject* document)
    : DocWindowMan::DocViewFrame(parent, name, flags, container, true)
    , MindmapView(container)
    , DocLib::DocContainer(qobject_cast<DocLib::Doc*>(document), viewUseKind)
    , OpMan::UndoView(container)
    , EditMan::EditView(container)
    , DocLib::DocGuard(container, QStringLiteral("MindmapViewImpl"))
    , DockWidgetMan::DockView(container)
    , RibbonMan::RibbonView(container)
    , CanvasState(nullptr)
    , FindMan::FindView(container)
    , IdeaStatusMan::IdeaStatusView(container)
    , LayerMan::LayerViewMaster(container)
    , ViewMan::ManagedFocusView(container)
{
    setObjectName(QStringLiteral("MindmapViewImpl"));
    // With no icon database in place, m_icon stays a null pixmap and viewPixmap returns that.
    if (IconDB::IconDatabase::hasInstance())
        m_icon = IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("mindmapview"));

    // Null when the document is of another kind. Without a map document or a container no canvas
    // is made, m_canvas stays null, and the view is still built, only empty.
    auto* documentObj = Document::DocumentObj::toDocumentObj(qobject_cast<DocLib::Doc*>(document));
    if (container && documentObj) {
        m_canvas = new Canvas(this, documentObj->documentNode(), container, container->id());
        connect(m_canvas, &Canvas::logMessage, this, &DocViewFrame::logMessage, Qt::UniqueConnection);
        connect(m_canvas, &Canvas::currentLayerMoved, this, qOverload<>(&MindmapViewImpl::layerChanged),
                Qt::UniqueConnection);
        // The scene's changed signal is left unconnected here: while anything
        // listens to it, Qt delivers every item's repaint to the views as
        // scene rectangles and no longer repaints where an item's children
        // stood when the item moves, which left a dragged idea's title
        // shadow behind. handleCanvasChanged counts it for the update-rate
        // display: it is to be connected only while that rate is shown.
        connect(m_canvas, &Canvas::undoKeyPressed, this, &MindmapViewImpl::handleUndoKeyPressed,
                Qt::UniqueConnection);
        connect(m_canvas, &Canvas::redoKeyPressed, this, &MindmapViewImpl::handleRedoKeyPressed,
                Qt::UniqueConnection);
        connect(m_canvas, &Canvas::deleteKeyPressed, this, &MindmapViewImpl::handleDeletePressed,
                Qt::UniqueConnection);
        connect(m_canvas, &Canvas::copyKeyPressed, this, &MindmapViewImpl::handleCopyPressed,
                Qt::UniqueConnection);
        connect(m_canvas, &Canvas::pasteKeyPressed, this, &MindmapViewImpl::handlePastePressed,
                Qt::UniqueConnection);
        connect(m_canvas, &Canvas::cutKeyPressed, this, &MindmapViewImpl::handleCutPressed, Qt::UniqueConnection);
        connect(m_canvas, &Canvas::linkCreated, this, &MindmapViewImpl::linkCreated, Qt::UniqueConnection);
        MMViewOptionsUI::MMViewOptionsContainer* options = MMViewOptionsUI::mmViewOptions();
        // The signal tells of later changes only, so the present value of the option is also set
        // by hand below, and is false when there are no options. The canvas is the receiver here,
        // so Qt drops this connection when the canvas is destroyed.
        if (MMViewOptionsUI::MMViewOptionsSignaller* signaller = options ? options->signaller() : nullptr)
            connect(signaller, &MMViewOptionsUI::MMViewOptionsSignaller::highlightCentralIdeaChanged, m_canvas,
                    &Canvas::onHighlightCentralIdeaChanged);
        connect(m_canvas, &Canvas::selectedIsCentralChanged, this, &MindmapViewImpl::selectedIsCentralChanged,
                Qt::UniqueConnection);
        m_canvas->setHighlightCentralIdea(options && options->highlightCentralIdea());
    }
    setRoot(m_canvas.data());

    connect(&m_updateRateTimer, &QTimer::timeout, this, &MindmapViewImpl::handleCanvasRateTimerTimeout);
    // The timer repeats, so the counts it reports and clears are per-second rates.
    m_updateRateTimer.start(1000);

    m_canvasView = new CanvasView(m_canvas.data(), this);
    connect(m_canvasView, &CanvasView::logMessage, this, &DocViewFrame::logMessage, Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::swipeLeft, this, &MindmapViewImpl::swipeLeft, Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::swipeRight, this, &MindmapViewImpl::swipeRight, Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::swipeUp, this, &MindmapViewImpl::swipeUp, Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::swipeDown, this, &MindmapViewImpl::swipeDown, Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::rotChanged, this, &MindmapViewImpl::rotChanged, Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::tiltChanged, this, &MindmapViewImpl::tiltChanged, Qt::UniqueConnection);
    // The signal exists with and without a value, so qOverload has to pick the one that carries
    // the zoom. canvasStateChanged emits both forms for a zoom change made in the canvas state.
    connect(m_canvasView, &CanvasView::zoomChanged, this, qOverload<double>(&MindmapViewImpl::zoomChanged),
            Qt::UniqueConnection);
    connect(m_canvasView, &CanvasView::pinched, this, &MindmapViewImpl::handlePinched);
    // These two bracket a selection made with the pointer; handleDocumentSelectionChanged puts its
    // scrolling off while the hold count is above zero.
    connect(m_canvasView, &CanvasView::pointerSelectionBegins, this, &MindmapViewImpl::holdPointerSelectionNotices);
    connect(m_canvasView, &CanvasView::pointerSelectionEnds, this, &MindmapViewImpl::releasePointerSelectionNotices);
    connectContextMenuSignals();

    registerWithManagers();
    // The manager may be missing; the view then works without these collapse and expand commands.
    if (MindmapViewManager* manager = mindmapViewManager()) {
        connect(manager, &MindmapViewManager::collapseEverythingButSubtreeIdeasSignal, this,
                &MindmapViewImpl::collapseEverythingButSubtreeIdeas, Qt::UniqueConnection);
        connect(manager, &MindmapViewManager::collapseEverythingButNextSubtreeIdeasSignal, this,
                &MindmapViewImpl::collapseEverythingButNextSubtreeIdeas, Qt::UniqueConnection);
        connect(manager, &MindmapViewManager::collapseEverythingButPreviousSubtreeIdeasSignal, this,
                &MindmapViewImpl::collapseEverythingButPreviousSubtreeIdeas, Qt::UniqueConnection);
        connect(manager, &MindmapViewManager::expandSubtreeIdeasSignal, this, &MindmapViewImpl::expandSubtreeIdeas,
                Qt::UniqueConnection);
        connect(manager, &MindmapViewManager::expandEntireSubtreeIdeasSignal, this,
                &MindmapViewImpl::expandEntireSubtreeIdeas, Qt::UniqueConnection);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_canvasView);
    setLayout(layout);

    m_scrollAnimation = new UIUtil::SmoothScrollAreaAnimation(m_canvasView, this);
    connect(m_canvasView, &CanvasView::wheelDelta, this, &MindmapViewImpl::handleWheelDelta, Qt::UniqueConnection);

    // Called by hand to take up the document the view was constructed with. It must stay below the
    // creation of the canvas, the view and the scroll animation: moved above them, it would find
    // no canvas or view and leave the map unshown.
    onDocPtrChanged(nullptr, doc());

    m_rotationAnimation = new QVariantAnimation(this);
    connect(m_rotationAnimation, &QVariantAnimation::valueChanged, this,
            &MindmapViewImpl::handleValueChangedRotationAnimation);

    // Signal and slot are matched by their text at run time, so renaming either or changing its
    // parameters still compiles, and only a warning at run time tells that the connection failed.
    if (UIUtil::LogWindowSingleton::hasInstance() && UIUtil::LogWindowSingleton::hasLogWindow())
        connect(this, SIGNAL(logMessage(int, QString)), UIUtil::LogWindowSingleton::logWindow(),
                SLOT(logMessage(int, QString)));
    registerWithFindManager();
}

// Everything that could still call back into this object is cut off first, because QObject deletes
// the children only after this class's own members are gone.
MindmapViewImpl::~MindmapViewImpl()
{
    // The canvas goes with the children, after this class: it must not
    // reach the view's own slots on its way.
    if (m_canvas)
        disconnect(m_canvas, nullptr, this, nullptr);
    if (m_canvasView)
        disconnect(m_canvasView, nullptr, this, nullptr);
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
    // Deleted here rather than left to the children, so that no further animation value can arrive
    // during the rest of the teardown. The pointer is cleared so that it does not dangle in the
    // meantime.
    delete m_rotationAnimation;
    m_rotationAnimation = nullptr;
    // The canvas state leaves its root before the canvas goes with the
    // children.
    setRoot(nullptr);
}

// Names the base class in each call, because registerFocusWidget comes in through several bases
// and an unqualified call would not say which one is meant.
void MindmapViewImpl::registerWithManagers()
{
    // The order the managers hear of the view in; the layer view master is
    // reached through the window and the frame registered with the
    // document manager itself.
    DockWidgetMan::DockView::registerFocusWidget(this, this, true);
    MindmapView::registerFocusWidget(this, this, true);
    OpMan::UndoView::registerFocusWidget(this, this, true);
    if (OrbelBase::Container* container = mindmapContainer()) {
        // The edit manager is reached through the container and not through a base class, so both
        // the container and the slot may turn out empty; the remaining registrations go on
        // regardless.
        if (OrbelBase::Manager* editManager = container->manager(editManagerSlot))
            editManager->registerFocusWidget(this, this, true);
    }
    registerWithIdeaStatusManager();
    RibbonMan::RibbonView::registerFocusWidget(this, this, true);
    ViewMan::ManagedFocusView::registerFocusWidget(this, this, true);
}

Canvas* MindmapViewImpl::canvas() const
{
    return m_canvas.data();
}

// Gives the node that onDocPtrChanged last stored, as the canvas node, resources node, settings
// and style getters below do for theirs. A document that was refused does not replace them.
Document::LayeredNode* MindmapViewImpl::documentNode() const
{
    return m_documentNode.data();
}

Document::CanvasNode* MindmapViewImpl::canvasNode() const
{
    return m_canvasNode.data();
}

Document::Node* MindmapViewImpl::resourcesNode() const
{
    return m_resourcesNode.data();
}

Document::DocumentSettings* MindmapViewImpl::documentSettings() const
{
    return m_documentSettings.data();
}

Document::IdeaMapStyle* MindmapViewImpl::ideaMapStyle() const
{
    return m_ideaMapStyle.data();
}

// Converts doc() anew on each call, unlike the getters above, which return what was stored when a
// document was taken up. Null when there is no document or it is not a map.
Document::DocumentObj* MindmapViewImpl::documentObj() const
{
    return Document::DocumentObj::toDocumentObj(doc());
}

// Layer 0 also stands in when there is no root.
int MindmapViewImpl::currentLayer() const
{
    return root() ? root()->currentLayer() : 0;
}

// Finds a place for something new near the middle of what is visible. An 800 by 600 viewport is
// probed at pixel (400, 300), that point is mapped to the scene and rounded, and the canvas
// searches for a free spot from there. Failure gives (0, 0), which is also a valid scene point, so
// a caller cannot tell the two apart by the value.
QPointF MindmapViewImpl::viewCentreScenePoint() const
{
    if (!m_canvas || !m_canvasView || !m_canvasView->viewport())
        return {};
    const QWidget* viewport = m_canvasView->viewport();
    const QPointF centre = m_canvasView->mapToScene(QPoint(viewport->width() / 2, viewport->height() / 2));
    QPoint spot;
    if (!m_canvas->findFreeSpot(qRound(centre.x()), qRound(centre.y()), 0, spot))
        return {};
    return QPointF(spot);
}

// --- Taking up a document ---

bool MindmapViewImpl::isUsableDocument(const Document::DocumentObj* document, QString* reason)
{
    // Stores the reason only if the caller passed a string, and returns false so that each test
    // below can refuse in one statement. The texts are worded to end the warning that
    // onDocPtrChanged logs.
    auto refuse = [reason](const char* text) {
        if (reason)
            *reason = QString::fromLatin1(text);
        return false;
    };
    // Has to be the first test, since the ones after it call into the document.
    if (!document)
        return refuse("it is no map document");
    if (!document->documentNode())
        return refuse("it has no document node");
    if (!document->canvasNode())
        return refuse("it has no canvas node");
    if (!document->resourcesNode())
        return refuse("it has no resources node");
    // The settings are made on first use; reading them here changes no
    // content.
    auto* settings = const_cast<Document::DocumentObj*>(document)->documentSettings();
    // Both are checked because onDocPtrChanged later reads the style through the settings without
    // testing again.
    if (!settings || !settings->ideaMapStyle())
        return refuse("it has no idea map style");
    return true;
}

// Takes up a new document in a fixed order: check it, announce it, let go of the former parts,
// store and connect the new ones, hand the node to the canvas and the view, and clear the undo
// stack. A null or refused document returns before anything is touched, so the former parts stay
// stored and connected.
void MindmapViewImpl::onDocPtrChanged(DocLib::Doc* oldDoc, DocLib::Doc* newDoc)
{
    Q_UNUSED(oldDoc);
    if (!m_canvasView || !m_canvas || !newDoc)
        return;
    Document::DocumentObj* document = Document::DocumentObj::toDocumentObj(newDoc);
    QString reason;
    if (!isUsableDocument(document, &reason)) {
        qCWarning(lcMapView).noquote() << "The map view does not show the document:" << reason;
        return;
    }
    // Emitted before the parts are replaced: a slot called directly from here still gets the
    // former node, settings and style from the getters.
    emit hasNewDocument();

    // Must run while the members still point to the former parts. Once they are overwritten, the
    // former node could no longer be reached to disconnect it, and its selection changes would
    // keep arriving here.
    disconnectDocumentParts();

    m_documentNode = document->documentNode();
    // Qt calls directly connected slots in the order they were connected, so listeners hear of the
    // new selection before the view scrolls to it.
    connect(m_documentNode, &Document::Node::selectionChanged, this, &MindmapViewImpl::emitSelectionChanged,
            Qt::UniqueConnection);
    connect(m_documentNode, &Document::Node::selectionChanged, this,
            &MindmapViewImpl::handleDocumentSelectionChanged, Qt::UniqueConnection);
    connect(m_documentNode, &Document::LayeredNode::layerNameChanged, this, &MindmapViewImpl::layerNameChanged,
            Qt::UniqueConnection);
    connect(m_documentNode, &Document::LayeredNode::noOfLayersChanged, this,
            qOverload<>(&MindmapViewImpl::layerChanged), Qt::UniqueConnection);

    m_canvasNode = document->canvasNode();
    m_resourcesNode = document->resourcesNode();
    m_documentSettings = document->documentSettings();
    m_ideaMapStyle = m_documentSettings->ideaMapStyle();
    // A new colour algorithm is passed on as a selection change, so whoever listens to the
    // selection also hears that idea colours may differ.
    connect(m_ideaMapStyle, &Document::IdeaMapStyle::ideaColorAlgorithmChanged, this,
            &MindmapViewImpl::emitSelectionChanged, Qt::UniqueConnection);

    m_canvas->applyStyleDisplayOptions(m_ideaMapStyle.data());
    m_canvas->setDocumentNode(m_documentNode.data());
    m_canvasView->setDocumentNode(m_documentNode.data());
    m_canvasView->setFitOnNextShow(true);

    // Last on purpose: any step recorded while the settings were read or the canvas was filled
    // goes too, and the user's first undo cannot reach back behind the opened document.
    document->clearUndoStack();
}

// Cuts only the connections from these two objects to this view. The pointers stay set, so the
// getters still return the parts after disconnectDocument; the canvas and the view keep their own
// links to the document.
void MindmapViewImpl::disconnectDocumentParts()
{
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
    if (m_ideaMapStyle)
        disconnect(m_ideaMapStyle, nullptr, this, nullptr);
}

void MindmapViewImpl::resetView()
{
    closeEditors();
}

// --- Frame ---

void MindmapViewImpl::initConnections()
{
    DocViewFrame::initConnections();
}

void MindmapViewImpl::onWindowCreated()
{
    // A new window opens with the map filling its view splitter.
    if (auto* docWindow = qobject_cast<DocWindowMan::DocWindow*>(m_canvas ? m_canvas->docWindow() : nullptr))
        docWindow->maximiseMindmapView();
}

void MindmapViewImpl::onWindowShown()
{
    showDocument();
}

void MindmapViewImpl::showDocument()
{
    if (!m_canvas)
        return;
    // The window's first picture is the fitted map, not a zoom towards it;
    // outside any operation, so that a title typed next is a step of its
    // own.
    if (m_canvasView)
        m_canvasView->fitToView(false);
    // Normal mode needs at least one idea and a canvas that is not already brainstorming. An empty
    // map goes on to brainstorm mode below, and so does a map with ideas whose brainstorm is still
    // running.
    if (m_canvas->ideaItemCount() > 0 && m_canvas->mode() != CanvasStateRoot::BrainstormMode) {
        m_canvas->setMode(CanvasStateRoot::NormalMode);
        return;
    }
    // Showing never changes the document: the brainstorm's first, empty idea
    // leaves a clean document clean (its step stays undoable).
    Document::DocumentObj* document = documentObj();
    // Read before the mode changes, because entering the brainstorm can add the first idea and so
    // make the document dirty.
    const bool wasClean = document && !document->isDirty();
    m_canvas->setMode(CanvasStateRoot::BrainstormMode);
    // wasClean can be true only with a document, so the pointer needs no second test. A document
    // that was dirty before keeps that state, and real changes are not hidden.
    if (wasClean && document->isDirty())
        document->setClean();
}

void MindmapViewImpl::closeEditors()
{
    if (m_canvas)
        m_canvas->resetInteraction();
}

// Closes the title editors of the selected nodes when the frame loses its active state. It works
// in two passes, first collecting the nodes and then closing them, so that the selection is not
// changed while it is being walked.
void MindmapViewImpl::onDocViewFrameDeactivated()
{
    DocViewFrame::onDocViewFrameDeactivated();
    if (!m_canvas || !m_documentNode)
        return;
    // Closed empty, the only idea's editor would end a new map's brainstorm
    // with its first idea; open, it keeps whatever was typed in it.
    // Counted once: counting walks every idea item, and thousands may be
    // selected.
    const int ideaItems = m_canvas->ideaItemCount();
    // Guarded pointers, because committing one title may delete another node on the list; its
    // entry then reads as null and is skipped.
    QList<QPointer<Document::DrawableNode>> closing;
    forEachSelected(m_documentNode.data(), [this, ideaItems, &closing](Document::Node* node) {
        auto* drawable = qobject_cast<Document::DrawableNode*>(node);
        const CanvasItem* item = drawable ? m_canvas->canvasItemForId(drawable) : nullptr;
        // A node with no item on the canvas is always closed. Where there is an item, it decides
        // for itself from the number of ideas, which is how a lone empty idea can keep its editor
        // open.
        if (drawable && (!item || item->closesIdleTitleEdit(ideaItems)))
            closing.append(drawable);
        return true;
    });
    // Closing commits, which may change the selection.
    for (const QPointer<Document::DrawableNode>& drawable : std::as_const(closing)) {
        if (drawable)
            drawable->titleEditCloseAction();
    }
}

void MindmapViewImpl::disconnectDocument()
{
    disconnectDocumentParts();
}

// False only during a brainstorm; a view with no canvas answers true.
bool MindmapViewImpl::acceptsInput() const
{
    return !m_canvas || m_canvas->mode() != CanvasStateRoot::BrainstormMode;
}

QAbstractScrollArea* MindmapViewImpl::scrollArea() const
{
    return m_canvasView;
}

QString MindmapViewImpl::viewName() const
{
    return tr("Ideamap View");
}

QPixmap MindmapViewImpl::viewPixmap() const
{
    return m_icon;
}

bool MindmapViewImpl::allowsSplitChange() const
{
    return true;
}

// The font scale is the reciprocal of the factor: 1.25 gives 0.8, and 2.0 gives 0.5. A factor of
// zero or below leaves the font scale alone, which also keeps the division from being by zero, and
// the factor comes back unchanged in every case.
double MindmapViewImpl::setScaleFactor(double factor)
{
    if (m_canvas && factor > 0.0)
        m_canvas->setFontScale(1.0 / factor);
    return factor;
}

// With no canvas the view counts as read-only. handleDocumentSelectionChanged asks this too, so a
// read-only view does not follow selection changes by scrolling.
bool MindmapViewImpl::isReadOnly() const
{
    return !m_canvas || m_canvas->isReadOnly();
}

// The base class is named in the call, so an override in Canvas would be passed over.
void MindmapViewImpl::setReadOnly(bool readOnly)
{
    if (m_canvas)
        m_canvas->CanvasStateRoot::setReadOnly(readOnly);
}

// The frame has its turn first, then the focus moves on to the canvas view, where the keyboard
// input is needed.
void MindmapViewImpl::focusInEvent(QFocusEvent* event)
{
    DocViewFrame::focusInEvent(event);
    if (m_canvasView)
        m_canvasView->setFocus(Qt::OtherFocusReason);
}

// --- Document-manager view ---

bool MindmapViewImpl::canImport(int) const
{
    return true;
}

DocLib::Doc* MindmapViewImpl::importTargetDocument() const
{
    return doc();
}

bool MindmapViewImpl::insertUrl(const QUrl&)
{
    return false;
}

// --- Undo view ---

OrbelUtil::OperationStack* MindmapViewImpl::operationStack() const
{
    Document::DocumentObj* document = documentObj();
    return document ? document->undoStack() : nullptr;
}

void MindmapViewImpl::undoViewHook() {}

void MindmapViewImpl::repairDocument(bool force)
{
    if (Document::DocumentObj* document = documentObj())
        document->repairNodeTree(force);
}

void MindmapViewImpl::clearUndoHistory()
{
    if (Document::DocumentObj* document = documentObj())
        document->clearUndoStack();
}

// True while a title editor is showing. Undo in the view then means undoInView, which closes the
// editors, and not a step back on the document's own stack.
bool MindmapViewImpl::undoesItself() const
{
    return m_canvas && m_canvas->hasVisibleTitleEditor();
}

void MindmapViewImpl::undoInView()
{
    if (m_canvas)
        m_canvas->closeAllTitleEditors();
}

// --- Canvas state follower ---

void MindmapViewImpl::canvasStateChanged(int changes)
{
    // Each call counts once, whatever has changed. The argument is a set of flags tested one by
    // one, so a single call may report a new zoom, a switched 3D mode and a first visit together.
    ++m_cameraUpdateCount;
    if (changes & CanvasStateRoot::ZoomChanged) {
        emit zoomChanged(zoomFactor());
        emit zoomChanged();
    }
    // The signal carries the state read now, not a toggle; without a root it reports false.
    if (changes & CanvasStateRoot::ThreeDModeChanged)
        emit threeDEnabledChanged(root() && root()->threeDMode());
    // A layer shown for the first time is fitted once its ideas have moved
    // into place.
    if ((changes & CanvasStateRoot::FirstVisitChanged) && m_canvas)
        connect(m_canvas, &Canvas::ideaMoveAnimationFinished, this,
                &MindmapViewImpl::zoomToFitAfterMoveAnimationFinished, Qt::UniqueConnection);
}

void MindmapViewImpl::displayOptionsChanged(int) {}

// --- Keys the canvas passes on ---

void MindmapViewImpl::handleUndoKeyPressed()
{
    // Undo and redo keys go to the container's operation manager rather than straight to
    // operationStack(), and do nothing when the root, the container or the manager is missing.
    OrbelBase::Container* container = root() ? root()->container() : nullptr;
    if (OpMan::OperationManager* operations = container ? container->operationManager() : nullptr)
        operations->undo();
}

void MindmapViewImpl::handleRedoKeyPressed()
{
    OrbelBase::Container* container = root() ? root()->container() : nullptr;
    if (OpMan::OperationManager* operations = container ? container->operationManager() : nullptr)
        operations->redo();
}

void MindmapViewImpl::handleCopyPressed()
{
    // The key signal arrives whether or not there is something to copy, so the can-test is made
    // here; cut, delete and paste do the same.
    if (canCopy())
        editCopy();
}

void MindmapViewImpl::handleCutPressed()
{
    if (canCut())
        editCut();
}

void MindmapViewImpl::handleDeletePressed()
{
    if (canDelete())
        editDelete();
}

void MindmapViewImpl::handlePastePressed()
{
    if (!canPaste())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    // The mime data belongs to the clipboard and is valid only until its content changes, so it is
    // passed on at once and neither kept nor deleted.
    const QMimeData* data = clipboard ? clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (data)
        editPaste(data);
}

void MindmapViewImpl::handleCanvasChanged(const QList<QRectF>&)
{
    // Counts signals, not rectangles: one change with five rectangles adds 1.
    ++m_canvasChangeCount;
}

void MindmapViewImpl::handlePinched()
{
    ++m_pinchCount;
}

void MindmapViewImpl::handleCanvasRateTimerTimeout()
{
    // The counts restart every second, shown or not.
    if (m_updateRateShown)
        emit logMessage(2048, tr("%1 canvas changes %2 camera updates %3 pinch gestures")
                                  .arg(m_canvasChangeCount)
                                  .arg(m_cameraUpdateCount)
                                  .arg(m_pinchCount));
    m_canvasChangeCount = 0;
    m_cameraUpdateCount = 0;
    m_pinchCount = 0;
}

void MindmapViewImpl::handleDocumentSelectionChanged()
{
    // A command that selects many items scrolls once, at its end.
    if (m_selectionHoldCount > 0) {
        // Only the fact that a scroll is due is kept, not the idea, so any number of changes
        // during the hold leaves one pending scroll.
        m_scrollToSelectionPending = true;
        return;
    }
    if (!m_documentNode || isReadOnly())
        return;
    // The first selected child is nearly always the idea wanted; the walk
    // (over a copy of the selection list) only when it is a link.
    QPointer<Document::Node> first = m_documentNode->firstSelectedChild();
    // An idea at the front of the selection settles it here. If a link was selected first and an
    // idea second, the cast fails and the walk below finds the idea.
    if (const Document::IdeaNode* idea = Document::ideaNodeCast(first.data())) {
        ensureIdeaVisible(idea->id());
        return;
    }
    // Stops at the first idea in selection order; with nothing but links selected, or nothing at
    // all, the view stays where it is.
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(1)) {
        if (const Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode())) {
            ensureIdeaVisible(idea->id());
            return;
        }
    }
}

// With Control held the wheel zooms, otherwise it moves the selection through the ideas of the
// current layer. Only the sign of the delta counts: -120 and -240 both select the next idea, one
// step per call, and +120 selects the previous one.
void MindmapViewImpl::handleWheelDelta(int delta, Qt::KeyboardModifiers modifiers)
{
    if (!m_documentNode)
        return;
    if (modifiers & Qt::ControlModifier) {
        if (delta < 0)
            zoomOut();
        else if (delta > 0)
            zoomIn();
        return;
    }
    if (delta == 0)
        return;
    const bool moved = delta < 0 ? Document::IdeaNode::selectNextIdea(m_documentNode, currentLayer(), true, false)
                                 : Document::IdeaNode::selectPreviousIdea(m_documentNode, currentLayer(), true, false);
    // No idea was left to move to in that direction, so the view need not scroll either.
    if (!moved)
        return;
    // The selection signal may already have scrolled, but that path does nothing in a read-only
    // view or during a hold, so the wheel asks for the scroll itself. An id that belongs to no
    // idea on the canvas is ignored there.
    if (QPointer<Document::Node> first = m_documentNode->firstSelectedChild())
        ensureIdeaVisible(first->id());
}

// Scrolls the least needed to bring an idea into view with some room around it. It first tries a
// cheap test that ends the work for an idea already well inside, and otherwise hands the rectangle
// to the animation.
void MindmapViewImpl::ensureIdeaVisible(const QUuid& id)
{
    if (!m_canvas || !m_canvasView || !m_scrollAnimation || !m_documentNode)
        return;
    const CanvasIdeaNode* item = m_canvas->findCanvasIdea(id);
    if (!item)
        return;
    constexpr int margin = 50;
    const QRectF sceneRect = item->sceneBoundingRect();
    // An idea well inside the viewport, its margins included, scrolls
    // nothing: the transformed rectangle with a pixel to spare for the
    // rounding below tells so without building the mapped polygon.
    if (const QWidget* viewport = m_canvasView->viewport()) {
        const QRectF mapped = m_canvasView->viewportTransform().mapRect(sceneRect);
        // The margin is capped at half the viewport. At a width of 80 it is 40 instead of 50, no
        // rectangle can then pass the test below, and the animation decides.
        const int xMargin = std::min(margin, viewport->width() / 2);
        const int yMargin = std::min(margin, viewport->height() / 2);
        // In a viewport 800 wide the idea must lie right of 51 and left of 749 to count as inside,
        // and likewise for the height. Anything nearer to the edge takes the exact way below.
        if (mapped.left() - 1 > xMargin && mapped.right() + 1 < viewport->width() - xMargin
            && mapped.top() - 1 > yMargin && mapped.bottom() + 1 < viewport->height() - yMargin)
            return;
    }
    // The animation works in scroll-content coordinates: the viewport
    // rectangle moved by the present scroll position.
    const QRect viewRect = m_canvasView->mapFromScene(sceneRect).boundingRect();
    // An idea at x 900 in the viewport, with the content scrolled by 300, is at 1200 in
    // scroll-content coordinates. Without the shift the target would be off by the present scroll
    // position.
    m_scrollAnimation->ensureVisible(viewRect.translated(m_scrollAnimation->scrollPosition()), true, margin,
                                     margin);
}

} // namespace Orbel::MMView
