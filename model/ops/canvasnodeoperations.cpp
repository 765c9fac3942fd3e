/*
 * Registers a creator for each canvas value operation under its ElementName and TypeId. A new
 * canvas operation needs its include and its own line here.
 */
#include "model/ops/canvasnodeoperations.h"

#include "model/ops/canvasnodecolorop.h"
#include "model/ops/canvasnodegridcolorop.h"
#include "model/ops/canvasnodegridlinedistanceop.h"
#include "model/ops/canvasnodegridlinewidthop.h"
#include "model/ops/canvasnodegridvisibilityop.h"
#include "model/ops/canvasnodeimagealignmentop.h"
#include "model/ops/canvasnodeimageop.h"
#include "model/ops/canvasnoderotationcenterideaidop.h"
#include "model/ops/canvasnodesnaptogridop.h"
#include "model/ops/opregistry.h"

#include <memory>

namespace Orbel::Document {

namespace {

// Op must derive from DocumentOp, be default constructible and have the constants ElementName and
// TypeId.
template <typename Op>
void registerOp()
{
    // The lambda captures nothing: Op is fixed at compile time, so each instantiation has its own
    // creator.
    registerOpCreator(QString::fromLatin1(Op::ElementName), Op::TypeId,
                      []() -> std::unique_ptr<DocumentOp> { return std::make_unique<Op>(); });
}

} // namespace

void registerCanvasNodeOperations()
{
    // Listed by type id, from 145 up to 153.
    registerOp<CanvasNodeColorOp>();
    registerOp<CanvasNodeImageAlignmentOp>();
    registerOp<CanvasNodeImageOp>();
    registerOp<CanvasNodeGridVisibilityOp>();
    registerOp<CanvasNodeGridColorOp>();
    registerOp<CanvasNodeGridLineDistanceOp>();
    registerOp<CanvasNodeGridLineWidthOp>();
    registerOp<CanvasNodeSnapToGridOp>();
    registerOp<CanvasNodeRotationCenterIdeaIdOp>();
}

} // namespace Orbel::Document
