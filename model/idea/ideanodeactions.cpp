// The user actions of an idea (do, edit, close) and their menu texts. The
// views open the editors; the idea only asks for them.

#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "model/document/documentobj.h"
#include "model/node/canvasnode.h"

namespace Orbel::Document {

void IdeaNode::doAction(int layer, const QUuid& originator)
{
    switch (m_kind) {
    case IdeaNodeTypes::Hyperlink:
        followHyperlink(layer, originator);
        break;
    case IdeaNodeTypes::Text:
    case IdeaNodeTypes::TOC:
    case IdeaNodeTypes::Bib:
    case IdeaNodeTypes::BibRef:
    case IdeaNodeTypes::Table:
    case IdeaNodeTypes::LOT:
    case IdeaNodeTypes::Image:
    case IdeaNodeTypes::LOI:
        emit doActionSignal(id(), layer, originator);
        break;
    default:
        break;
    }
}

QString IdeaNode::doActionText() const
{
    switch (m_kind) {
    case IdeaNodeTypes::Text:
        return tr("&Edit Idea");
    case IdeaNodeTypes::Hyperlink:
        return tr("&Follow Hyperlink");
    case IdeaNodeTypes::TOC:
        return tr("&Show Table of Contents");
    case IdeaNodeTypes::Bib:
        return tr("Show Reference &List");
    case IdeaNodeTypes::BibRef:
        return tr("Edit &Reference");
    case IdeaNodeTypes::Table:
        return tr("Edit &Table");
    case IdeaNodeTypes::LOT:
        return tr("Show Tables &List");
    case IdeaNodeTypes::Image:
        return tr("Edit &Image");
    case IdeaNodeTypes::LOI:
        return tr("Show Images &List");
    default:
        return QString();
    }
}

void IdeaNode::editAction(int layer, const QUuid& originator)
{
    emit editActionSignal(id(), layer, originator);
}

QString IdeaNode::editActionText() const
{
    switch (m_kind) {
    case IdeaNodeTypes::Hyperlink:
        return tr("Edit H&yperlink");
    case IdeaNodeTypes::Table:
        // A table is edited in place; the action opens it.
        return QString();
    default:
        return doActionText();
    }
}

void IdeaNode::closeAction(int layer, const QUuid& originator)
{
    emit closeActionSignal(id(), layer, originator);
}

void IdeaNode::editBodyTextAction(int layer)
{
    emit editBodyTextActionSignal(id(), layer);
    if (DocumentObj* owner = document())
        emit owner->editBodyTextRequested(id(), layer);
}

void IdeaNode::announceLinkComplete(int layer)
{
    emit linkComplete(id(), layer);
}

void IdeaNode::requestRotationCenter(int layer)
{
    // The following canvas hears the request first, as the first listener
    // of the signal would.
    if (CanvasNode* canvas = signalsBlocked() ? nullptr : m_followingCanvas.data())
        canvas->handleIdeaSetAsRotationCenter(id(), layer);
    emit setAsRotationCenter(id(), layer);
}

bool IdeaNode::usesCitations() const
{
    return m_kind == IdeaNodeTypes::BibRef;
}

} // namespace Orbel::Document
