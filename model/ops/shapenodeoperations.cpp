/*
 * Hands the operation registry a name, type id and creator function for both shape node
 * operations, so that blank instances can be made without naming their classes.
 */
#include "model/ops/shapenodeoperations.h"

#include "model/ops/opregistry.h"
#include "model/ops/shapenodemakeshapefromstringlistop.h"
#include "model/ops/shapenodemakeshapefromtypenameop.h"

#include <memory>

namespace Orbel::Document {

namespace {

// Each instantiation has the same signature, so its address can serve as a creator whatever the
// operation class.
template <typename T>
std::unique_ptr<DocumentOp> make()
{
    return std::make_unique<T>();
}

} // namespace

void registerShapeNodeOperations()
{
    registerOpCreator(QStringLiteral("ShapeNodeMakeShapeFromTypeNameOp"), ShapeNodeMakeShapeFromTypeNameOp::TypeId,
                      &make<ShapeNodeMakeShapeFromTypeNameOp>);
    registerOpCreator(QStringLiteral("ShapeNodeMakeShapeFromStringListOp"),
                      ShapeNodeMakeShapeFromStringListOp::TypeId, &make<ShapeNodeMakeShapeFromStringListOp>);
}

} // namespace Orbel::Document
