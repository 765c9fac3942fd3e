// Opening an idea's editor window from the map: the window of the idea's
// kind, or the one already open brought to the front; a text idea goes to
// the text view instead while the text view is shown.
#include "app/base/container.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/ideanodetypes.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "model/idea/ideanode.h"
#include "windows/docwindowmanager.h"

#include <QMainWindow>
#include <QWidget>

namespace Orbel::MMView {

using FeatureMan::FeatureManager;
using FeatureMan::Features;
namespace Kinds = Document::IdeaNodeTypes;

namespace {

CanvasIdeaNode::EditWindowCreator editWindowCreator = nullptr;

// The feature that must be on for a kind's window; 0 for none.
int requiredFeature(int kind)
{
    switch (kind) {
    case Kinds::TOC:
        return Features::TOCTableView;
    case Kinds::Bib:
        return Features::RefViewTableView;
    case Kinds::BibRef:
        return Features::ViewBibliography;
    case Kinds::Table:
    case Kinds::LOT:
        return Features::ViewTableIdeas;
    case Kinds::Image:
    case Kinds::LOI:
        return Features::ViewImageIdeas;
    default:
        return 0;
    }
}

} // namespace

void CanvasIdeaNode::setEditWindowCreator(EditWindowCreator creator)
{
    editWindowCreator = creator;
}

QWidget* CanvasIdeaNode::editWindow() const
{
    return m_editWindow.data();
}

void CanvasIdeaNode::handleDoAction(const QUuid&, int layer, const QUuid& originator)
{
    // Only the view that asked opens the window.
    if (m_canvas && ideaNode() && originator == m_canvas->containerId())
        openEditWindow(layer);
}

void CanvasIdeaNode::handleEditAction(const QUuid&, int layer, const QUuid& originator)
{
    if (m_canvas && ideaNode() && originator == m_canvas->containerId())
        openEditWindow(layer);
}

void CanvasIdeaNode::openEditWindow(int layer)
{
    Document::IdeaNode* idea = ideaNode();
    OrbelBase::Container* container = m_canvas ? m_canvas->container() : nullptr;
    if (!idea || !container)
        return;
    const int kind = idea->ideaType();
    if (const int feature = requiredFeature(kind); feature && !FeatureManager::isEnabled(feature))
        return;

    DocWindowMan::DocWindowManager* windows = container->docWindowManager();
    // Without separate editor windows, ideas are edited in the text view:
    // show it first.
    if (windows && !FeatureManager::isEnabled(Features::IdeaEditorSubWindows) && !windows->isTextViewShown())
        windows->showTextView();
    // While the text view is shown it edits text ideas (and shows the
    // reference list) in place; an open window steps aside.
    if (windows && windows->isTextViewShown()
        && ((kind == Kinds::Text && idea->showInTextView(layer)) || kind == Kinds::Bib)) {
        if (m_editWindow)
            m_editWindow->hide();
        if (kind == Kinds::Text)
            idea->editBodyTextAction(layer);
        return;
    }
    if (raiseEditWindow() || !editWindowCreator)
        return;
    m_editWindow = editWindowCreator(this, m_canvas->docWindow(), container, currentLayer());
    raiseEditWindow();
}

bool CanvasIdeaNode::raiseEditWindow()
{
    QWidget* window = m_editWindow.data();
    if (!window)
        return false;
    if (window->isHidden())
        window->show();
    window->raise();
    window->activateWindow();
    window->setFocus(Qt::OtherFocusReason);
    return true;
}

void CanvasIdeaNode::handleAnchorClicked(const QUuid& id)
{
    Document::IdeaNode* idea = ideaNode();
    if (id.isNull() || !idea)
        return;
    Document::Node* sibling = idea->siblingById(id);
    if (!sibling)
        return;
    if (Document::Node* parent = sibling->parentNode())
        parent->clearSelection();
    sibling->setSelected(true, false);
}

void CanvasIdeaNode::handleAnchorDoubleClicked(const QUuid& id)
{
    Document::IdeaNode* idea = ideaNode();
    if (id.isNull() || !idea || !m_canvas)
        return;
    if (Document::IdeaNode* sibling = Document::ideaNodeCast(idea->siblingById(id)))
        sibling->editAction(currentLayer(), m_canvas->containerId());
}

} // namespace Orbel::MMView
