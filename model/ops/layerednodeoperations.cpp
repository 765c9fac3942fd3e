/*
 * Gives the operation registry a name, a type id and a creator function for each layered node
 * operation.
 */
#include "model/ops/layerednodeoperations.h"

#include "model/ops/layerednodedeletelayerop.h"
#include "model/ops/layerednodeinsertlayerop.h"
#include "model/ops/layerednodesetlayernameop.h"
#include "model/ops/layerednodesetlayertypeop.h"
#include "model/ops/opregistry.h"

namespace Orbel::Document {

namespace {

// Each instantiation has the same signature, so its address serves as a creator whatever T is; T
// needs a default constructor.
template <typename T>
std::unique_ptr<DocumentOp> make()
{
    return std::make_unique<T>();
}

} // namespace

void registerLayeredNodeOperations()
{
    // The name is spelled out here as well as in ElementName, so a rename has to change both.
    registerOpCreator(QStringLiteral("LayeredNodeInsertLayerOp"), LayeredNodeInsertLayerOp::TypeId, &make<LayeredNodeInsertLayerOp>);
    registerOpCreator(QStringLiteral("LayeredNodeDeleteLayerOp"), LayeredNodeDeleteLayerOp::TypeId, &make<LayeredNodeDeleteLayerOp>);
    registerOpCreator(QStringLiteral("LayeredNodeSetLayerNameOp"), LayeredNodeSetLayerNameOp::TypeId, &make<LayeredNodeSetLayerNameOp>);
    registerOpCreator(QStringLiteral("LayeredNodeSetLayerTypeOp"), LayeredNodeSetLayerTypeOp::TypeId, &make<LayeredNodeSetLayerTypeOp>);
}

} // namespace Orbel::Document
