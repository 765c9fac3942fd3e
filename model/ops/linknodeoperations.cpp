/*
 * Enters the operations on links in the operation registry through a single registerOps call. The
 * classes travel as template arguments, not objects, so no operation is created at the call site.
 */
#include "model/ops/linknodeoperations.h"

#include "model/ops/linknodearrowstyleop.h"
#include "model/ops/linknodedefaultshapeop.h"
#include "model/ops/linknodedirectionop.h"
#include "model/ops/linknodefirstdownlinkop.h"
#include "model/ops/linknodefromideaop.h"
#include "model/ops/linknodelastdownlinkop.h"
#include "model/ops/linknodelinecoloralgorithmop.h"
#include "model/ops/linknodelinestyleop.h"
#include "model/ops/linknodelinewidthstyleop.h"
#include "model/ops/linknodepointsop.h"
#include "model/ops/linknodereferenceop.h"
#include "model/ops/linknodetitlefillcoloralgorithmop.h"
#include "model/ops/linknodetitlelocationop.h"
#include "model/ops/linknodetitletextcoloralgorithmop.h"
#include "model/ops/opregistry.h"

namespace Orbel::Document {

void registerLinkNodeOperations()
{
    // Listed by ascending type id, from 273 for the direction to 286 for the from idea operation.
    // A new link operation needs its header included above and its class added to this list.
    registerOps<LinkNodeDirectionOp,
                LinkNodeArrowStyleOp,
                LinkNodeLineStyleOp,
                LinkNodeLineColorAlgorithmOp,
                LinkNodeLineWidthStyleOp,
                LinkNodeReferenceOp,
                LinkNodePointsOp,
                LinkNodeLastDownLinkOp,
                LinkNodeTitleLocationOp,
                LinkNodeTitleFillColorAlgorithmOp,
                LinkNodeTitleTextColorAlgorithmOp,
                LinkNodeDefaultShapeOp,
                LinkNodeFirstDownLinkOp,
                LinkNodeFromIdeaOp>();
}

} // namespace Orbel::Document
