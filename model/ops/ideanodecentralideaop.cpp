#include "model/ops/ideanodecentralideaop.h"

#include "core/uiutil/valuetext.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

namespace Orbel::Document {

IdeaNodeCentralIdeaOp::IdeaNodeCentralIdeaOp(IdeaNode* idea, int layer, bool central)
    : TypedNodeOp(idea, menuText())
    , m_central(central)
    , m_layer(layer)
{
}

IdeaNodeCentralIdeaOp::IdeaNodeCentralIdeaOp()
{
    setText(menuText());
}

IdeaNodeCentralIdeaOp::~IdeaNodeCentralIdeaOp() = default;

void IdeaNodeCentralIdeaOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val"), UIUtil::boolToString(m_central));
    writer->writeAttribute(QStringLiteral("layer"), UIUtil::intToString(m_layer));
}

bool IdeaNodeCentralIdeaOp::readAttributes(const QDomElement& element)
{
    const bool hasValue = readAttribute(element, QStringLiteral("val"), &UIUtil::stringToBool, &m_central);
    return readAttribute(element, QStringLiteral("layer"), &UIUtil::stringToInt, &m_layer) && hasValue;
}

void IdeaNodeCentralIdeaOp::undoOnNode(Node* node)
{
    if (IdeaNode* idea = ideaNodeCast(node)) {
        const bool previous = idea->isCentral(m_layer);
        const int previousPriority = idea->storedPriority(m_layer);
        const DocumentObj* document = idea->document();
        idea->setCentral_p(m_layer, m_central, !document || document->isUndoIdle());
        // Leaving "central" clears the stored priority; the place the idea
        // had on the side this swap returns to comes back with the flag. The
        // first run has no such place yet and keeps the clearing.
        if (m_priorityKnown)
            idea->setPriority_p(m_layer, m_priority);
        m_central = previous;
        m_priority = previousPriority;
        m_priorityKnown = true;
    }
}

void IdeaNodeCentralIdeaOp::redoOnNode(Node* node)
{
    undoOnNode(node);
}

} // namespace Orbel::Document
