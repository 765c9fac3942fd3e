/*
 * Runs a complete map view on a new document inside a test container, with shortcuts to fill,
 * link, select and inspect the map. The fixture holds only the container and the view; canvas,
 * document, layers and undo stack are looked up through the view at each call, so pointers to them
 * should not be kept past the fixture's life. The container is made before the view that receives
 * it, and teardown runs the other way round.
 */
#include "tests/mapview/helper_viewfixture.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/ribboncontainer.h"

#include <QTest>

namespace Orbel::Test {

ViewFixture::ViewFixture()
    : m_container(std::make_unique<RibbonTestContainer>())
{
    // The view's document holder owns the document from here on.
    auto* document = new Orbel::Document::DocumentObj;
    document->createDefaultNodes();
    document->setState(Orbel::Document::Node::Active);
    m_view = std::make_unique<Orbel::MMView::MindmapViewImpl>(nullptr, "mindmapview", Qt::WindowFlags(),
                                                              m_container.get(), document);
    m_view->resize(800, 600);
    m_view->show();
    // Not being exposed in time only warns; the test carries on with the view as it is.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        qWarning("The map view was not exposed.");
}

ViewFixture::~ViewFixture()
{
    // The view's teardown deletes the canvas while the canvas view still
    // shows it, and the view then scrolls into the half-destroyed scene;
    // until the view detaches it itself, the fixture does.
    if (m_view && m_view->canvasView())
        m_view->canvasView()->setScene(nullptr);
    // The view was given a plain pointer to the container, so it has to go first. flushDeletes()
    // comes last to finish deletions that either of them put off.
    m_view.reset();
    m_container.reset();
    flushDeletes();
}

Orbel::MMView::Canvas* ViewFixture::canvas() const
{
    return m_view->canvas();
}

QWidget* ViewFixture::viewport() const
{
    return m_view->canvasView()->viewport();
}

Orbel::Document::DocumentObj* ViewFixture::document() const
{
    return m_view->documentObj();
}

Orbel::Document::LayeredNode* ViewFixture::layers() const
{
    return document()->documentNode();
}

Orbel::Document::DocumentUndoStack* ViewFixture::stack() const
{
    return document()->undoStack();
}

Orbel::Document::IdeaNode* ViewFixture::addIdea(const QString& title, const Orbel::UIUtil::Vec2D& at, int kind)
{
    Orbel::Document::IdeaNode* idea = Orbel::Document::createIdeaUndoable(kind, layers(), 0, at);
    if (idea)
        idea->setTitle(title);
    return idea;
}

Orbel::Document::LinkNode* ViewFixture::link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to)
{
    // Both ideas must be non-null, and the id of from appears again as the parent end.
    return Orbel::Document::addLinkBetween(layers(), 0, from->id(), to->id(), Orbel::UIUtil::Vec2DList(),
                                           from->id());
}

QList<Orbel::Document::IdeaNode*> ViewFixture::ideas() const
{
    QList<Orbel::Document::IdeaNode*> found;
    // ideaNodeCast() gives null for a child that is not an idea, which leaves the other nodes out
    // of the list.
    for (Orbel::Document::NodeVectorIterator it = layers()->childIterator(); !it.atEnd(); it.next(1)) {
        if (Orbel::Document::IdeaNode* idea = Orbel::Document::ideaNodeCast(it.currentNode()))
            found.append(idea);
    }
    return found;
}

void ViewFixture::clearHistory()
{
    // Only the undo stack is emptied; unlike InputFixture::clearHistory(), this does not mark the
    // document clean.
    document()->clearUndoStack();
}

void ViewFixture::select(const QList<Orbel::Document::Node*>& nodes)
{
    // Clearing first keeps an earlier selection from mixing in, so an empty list simply deselects.
    // The entries must not be null.
    layers()->clearSelection();
    for (Orbel::Document::Node* node : nodes)
        node->setSelected(true, false);
}

} // namespace Orbel::Test
