// What the map view does when the canvas's interaction mode changes, the
// ribbon pages it asks for, and its click signals.
#include "mapview/view/mindmapviewimpl.h"

#include "app/base/container.h"
#include "app/logwindowimpl.h"
#include "app/logwindowsingleton.h"
#include "core/ops/operationhandle.h"
#include "core/ops/operationstack.h"
#include "core/uiutil/logclient.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "widgets/windows/mainwindow.h"
#include "windows/ribbon/ribbon.h"
#include "windows/ribbon/ribbonmanager.h"

namespace Orbel::MMView {

using Mode = CanvasStateRoot::Mode;

// --- Mode changes ---

void MindmapViewImpl::canvasModeChanged()
{
    if (!m_canvas)
        return;
    const int mode = m_canvas->mode();
    const int previous = m_canvas->previousMode();
    if (mode != Mode::NormalMode) {
        // A non-normal mode is only announced, and only if it really changed; the work of leaving
        // a mode is done below, on the return to NormalMode.
        if (previous != mode)
            emit stateChanged();
        return;
    }
    // The order of the operands matters: endStickyMode changes the map and may run only when
    // StickyMode was the mode just left.
    const bool arranged = previous == Mode::StickyMode && endStickyMode();
    if ((previous == Mode::BrainstormMode || previous == Mode::LinkedBrainstormMode) && m_canvas)
        m_canvas->selectedItemsTitleEditCloseAction();
    if (arranged && UIUtil::LogWindowSingleton::hasInstance())
        UIUtil::LogWindowSingleton::closeLogWindow();
    // Comes last, so listeners are told after the sticky arrangement has run and the title edit
    // was asked to close.
    if (previous != mode)
        emit stateChanged();
}

// Expands and arranges the ideas noted as sticky, then clears the list. Returns false, with
// nothing changed, when there is no document, undo stack or canvas.
bool MindmapViewImpl::endStickyMode()
{
    Document::DocumentObj* document = documentObj();
    OrbelUtil::OperationStack* stack = document ? document->undoStack() : nullptr;
    if (!stack || !m_canvas)
        return false;
    // The handle lives until the method returns, so it spans every expansion, arrangement and
    // canvas fitting below.
    OrbelUtil::OperationHandle operation = stack->createOperationHandle(tr("end sticky mode"), false);

    // The arrangement's messages go to a window of their own that shows
    // itself only once one arrives (none where the program's log services
    // are not made).
    UIUtil::LogClient log;
    QPointer<UIUtil::LogWindowImpl> window;
    if (UIUtil::LogWindowSingleton::hasInstance())
        window = UIUtil::LogWindowSingleton::createLogWindow(tr("Autoarrange Messages"), m_canvas->mainWindow(), 200);
    bool told = false;
    // The lambda refers to a local variable. That holds because the sender is local too, and its
    // connection ends with it.
    connect(&log, qOverload<int, const QString&>(&UIUtil::LogClient::logMessage), this, [&told] { told = true; });
    log.setLogWindow(window);

    // Ids are kept rather than node pointers, since the refresh and each arrangement may change
    // the map. Every id is looked up afresh, and one that no longer leads to an idea is skipped.
    const QList<QUuid> stuck = m_canvas->stickyIdeaIds();
    refresh(true);
    const int layer = currentLayer();
    for (const QUuid& id : stuck) {
        Document::IdeaNode* idea = m_documentNode ? Document::ideaNodeCast(m_documentNode->childById(id)) : nullptr;
        // An idea without a collapsed neighbour on this layer keeps its place.
        if (!idea || !idea->hasCollapsedNeighbour(layer))
            continue;
        idea->setSubtreeExpanded(layer, true, true);
        idea->autoArrangeQuietly(layer, true, 0.0, false);
    }
    if (m_canvas)
        m_canvas->clearStickyIdeaIds();
    if (m_canvasNode)
        m_canvasNode->fitCanvasRectToIdeas(layer);
    if (m_canvas)
        m_canvas->recalculateSceneRect(false);

    // Detached before the window may be deleted, so the log client is not left pointing at it.
    log.setLogWindow(nullptr);
    // A window that was never told anything is not kept for the session.
    if (window && !told)
        delete window.data();
    else if (window)
        window->setAttribute(Qt::WA_DeleteOnClose);
    return true;
}

// --- Ribbon pages ---

QStringList MindmapViewImpl::ribbonPages()
{
    const QStringList standard{ QString(), QStringLiteral("map"), QStringLiteral("layout"), QStringLiteral("link"),
                                QStringLiteral("idea") };
    OrbelBase::Container* container = ribbonContainer();
    RibbonMan::RibbonManager* ribbon = container ? container->ribbonManager() : nullptr;
    if (!root() || !ribbon || !ribbon->ribbonWidgets().ribbon || root()->mode() != Mode::NormalMode)
        return standard;
    const QString current = ribbon->currentPageName();
    // While one of these two pages is open, the selection does not reorder the pages.
    if (current == QLatin1String("quick") || current == QLatin1String("layout"))
        return standard;
    const bool ideas = anySelectedIdea();
    const bool links = anySelectedLink();
    // Only an unmixed selection moves its page to the front: two links and no idea give link, map,
    // layout, idea. Ideas together with links, or nothing selected, fall through to the standard
    // order.
    if (!ideas && links)
        return { QStringLiteral("link"), QStringLiteral("map"), QStringLiteral("layout"), QStringLiteral("idea") };
    if (ideas && !links)
        return { QStringLiteral("idea"), QStringLiteral("map"), QStringLiteral("layout"), QStringLiteral("link") };
    return standard;
}

// --- Click signals ---

void MindmapViewImpl::emitRightClicked()
{
    emit rightClicked();
}

void MindmapViewImpl::emitLeftClicked()
{
    emit leftClicked();
}

void MindmapViewImpl::emitDoubleClicked()
{
    emit doubleClicked();
}

void MindmapViewImpl::emitEscapeHit()
{
    emit escapeHit();
}

} // namespace Orbel::MMView
