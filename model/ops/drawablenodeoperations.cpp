/*
 * Gives the operation registry a name, a type number and a factory for each of twenty
 * drawable-node operations. The numbers come from the classes, while the names are spelled out
 * again here. A stored history element is turned back into an operation by its number or its name,
 * so a new operation class needs an entry here before histories that contain it can be read back.
 */
#include "model/ops/drawablenodeoperations.h"

#include "model/ops/drawablenodecollapsedop.h"
#include "model/ops/drawablenodedateaddedop.h"
#include "model/ops/drawablenodedatemodifiedop.h"
#include "model/ops/drawablenodedatevisitedop.h"
#include "model/ops/drawablenodefillcolorop.h"
#include "model/ops/drawablenodefillstyleop.h"
#include "model/ops/drawablenodefontop.h"
#include "model/ops/drawablenodeislockedop.h"
#include "model/ops/drawablenodeisstyleop.h"
#include "model/ops/drawablenodelinecolorop.h"
#include "model/ops/drawablenodelinewidthop.h"
#include "model/ops/drawablenodelinkop.h"
#include "model/ops/drawablenodeneighbourlistop.h"
#include "model/ops/drawablenodepenstyleop.h"
#include "model/ops/drawablenodeshowintextviewop.h"
#include "model/ops/drawablenodetextcolorop.h"
#include "model/ops/drawablenodetipop.h"
#include "model/ops/drawablenodetitleop.h"
#include "model/ops/drawablenodeunlinkop.h"
#include "model/ops/drawablenodevisibleop.h"
#include "model/ops/opregistry.h"

namespace Orbel::Document {

namespace {

// Each instantiation has the same signature, so its address can be passed whatever the operation
// type. T needs a default constructor, which builds a blank operation to be filled by reading. The
// caller owns the result and deletes it through the base pointer.
template <typename T>
std::unique_ptr<DocumentOp> make()
{
    return std::make_unique<T>();
}

} // namespace

void registerDrawableNodeOperations()
{
    registerOpCreator(QStringLiteral("DrawableNodeTitleOp"), DrawableNodeTitleOp::TypeId, &make<DrawableNodeTitleOp>);
    // The literal repeats DrawableNodeLineColorOp::ElementName, while the number, 66, is taken
    // from the class. Renaming the element therefore takes a change in both places.
    registerOpCreator(QStringLiteral("DrawableNodeLineColorOp"), DrawableNodeLineColorOp::TypeId, &make<DrawableNodeLineColorOp>);
    registerOpCreator(QStringLiteral("DrawableNodeFillColorOp"), DrawableNodeFillColorOp::TypeId, &make<DrawableNodeFillColorOp>);
    registerOpCreator(QStringLiteral("DrawableNodeTextColorOp"), DrawableNodeTextColorOp::TypeId, &make<DrawableNodeTextColorOp>);
    registerOpCreator(QStringLiteral("DrawableNodeLineWidthOp"), DrawableNodeLineWidthOp::TypeId, &make<DrawableNodeLineWidthOp>);
    registerOpCreator(QStringLiteral("DrawableNodeFillStyleOp"), DrawableNodeFillStyleOp::TypeId, &make<DrawableNodeFillStyleOp>);
    registerOpCreator(QStringLiteral("DrawableNodeFontOp"), DrawableNodeFontOp::TypeId, &make<DrawableNodeFontOp>);
    registerOpCreator(QStringLiteral("DrawableNodeShowInTextViewOp"), DrawableNodeShowInTextViewOp::TypeId, &make<DrawableNodeShowInTextViewOp>);
    registerOpCreator(QStringLiteral("DrawableNodeIsStyleOp"), DrawableNodeIsStyleOp::TypeId, &make<DrawableNodeIsStyleOp>);
    registerOpCreator(QStringLiteral("DrawableNodeIsLockedOp"), DrawableNodeIsLockedOp::TypeId, &make<DrawableNodeIsLockedOp>);
    registerOpCreator(QStringLiteral("DrawableNodeTipOp"), DrawableNodeTipOp::TypeId, &make<DrawableNodeTipOp>);
    registerOpCreator(QStringLiteral("DrawableNodeVisibleOp"), DrawableNodeVisibleOp::TypeId, &make<DrawableNodeVisibleOp>);
    registerOpCreator(QStringLiteral("DrawableNodeCollapsedOp"), DrawableNodeCollapsedOp::TypeId, &make<DrawableNodeCollapsedOp>);
    registerOpCreator(QStringLiteral("DrawableNodeDateAddedOp"), DrawableNodeDateAddedOp::TypeId, &make<DrawableNodeDateAddedOp>);
    registerOpCreator(QStringLiteral("DrawableNodeDateModifiedOp"), DrawableNodeDateModifiedOp::TypeId, &make<DrawableNodeDateModifiedOp>);
    registerOpCreator(QStringLiteral("DrawableNodeDateVisitedOp"), DrawableNodeDateVisitedOp::TypeId, &make<DrawableNodeDateVisitedOp>);
    // Number 81 replaces a whole list of neighbour ids; the link operation below, number 84,
    // changes one neighbour.
    registerOpCreator(QStringLiteral("DrawableNodeNeighbourListOp"), DrawableNodeNeighbourListOp::TypeId, &make<DrawableNodeNeighbourListOp>);
    registerOpCreator(QStringLiteral("DrawableNodePenStyleOp"), DrawableNodePenStyleOp::TypeId, &make<DrawableNodePenStyleOp>);
    // Linking and unlinking share one template and store the same "linkedid" and "layer"
    // attributes, which do not tell the direction. Separate names and numbers keep a stored link
    // from being read back as its opposite.
    registerOpCreator(QStringLiteral("DrawableNodeLinkOp"), DrawableNodeLinkOp::TypeId, &make<DrawableNodeLinkOp>);
    registerOpCreator(QStringLiteral("DrawableNodeUnlinkOp"), DrawableNodeUnlinkOp::TypeId, &make<DrawableNodeUnlinkOp>);
}

} // namespace Orbel::Document
