#include "model/idea/ideacreation.h"

#include "core/global/ideanodetypes.h"
#include "model/idea/ideanode.h"
#include "model/modellog.h"
#include "model/node/node.h"

#include <QUuid>

namespace Orbel::Document {

IdeaNode* createIdea(Node* parent, int kind)
{
    if (!parent)
        return nullptr;
    int type = IdeaNodeTypes::nodeTypeOfIdeaType(kind);
    if (type == 0)
        type = Node::TextIdeaType;
    const QUuid id = QUuid::createUuid();
    parent->createChild(type, id);
    Node* found = parent->findDescendantById(id);
    if (!found) {
        qCWarning(lcModel, "failed to find node by id %s", qPrintable(id.toString()));
        return nullptr;
    }
    return ideaNodeCast(found);
}

} // namespace Orbel::Document
