#pragma once

#include "core/uiutil/listtext.h"
#include "model/node/drawablenode.h"
#include "model/ops/nodevalueop.h"

#include <QList>
#include <QUuid>

namespace Orbel::Document {

// Changes a drawable node's neighbour ids of one layer. The swap reads the
// live neighbours but sets the pending ids: the live list follows when the
// pending ids are next resolved.
class DrawableNodeNeighbourListOp
    : public NodeValueOp<DrawableNodeNeighbourListOp, DrawableNode, QList<QUuid>, &DrawableNode::neighbourIds,
                         &DrawableNode::setNeighbourIds_p, &UIUtil::uuidListToString, &UIUtil::stringToUuidList>
{
public:
    static constexpr int TypeId = 81;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "DrawableNodeNeighbourListOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set neighbours");
    static constexpr auto Handler = &DocumentOpActor::handleDrawableNodeNeighbourListOp;

    using NodeValueOp::NodeValueOp;
    ~DrawableNodeNeighbourListOp() override;
};

} // namespace Orbel::Document
