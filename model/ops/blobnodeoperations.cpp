/*
 * Registers a creator that makes blank blob operations.
 */
#include "model/ops/blobnodeoperations.h"

#include "model/ops/blobnodeblobop.h"
#include "model/ops/opregistry.h"

#include <memory>

namespace Orbel::Document {

void registerBlobNodeOperations()
{
    // The same name as elementName() returns; change the two together.
    registerOpCreator(QStringLiteral("BlobNodeBlobOp"), BlobNodeBlobOp::TypeId,
                      []() -> std::unique_ptr<DocumentOp> { return std::make_unique<BlobNodeBlobOp>(); });
}

} // namespace Orbel::Document
