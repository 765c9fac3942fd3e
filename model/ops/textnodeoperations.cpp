/*
 * Registers the three text operations of ideas from a single type list, taking each name and id
 * from the class's own constants.
 */
#include "model/ops/textnodeoperations.h"

#include "model/ops/opregistry.h"
#include "model/ops/textnodephrasepathop.h"
#include "model/ops/textnodetextop.h"
#include "model/ops/textnodetextpatchop.h"

#include <QString>

#include <memory>

namespace Orbel::Document {

namespace {

// The fold over the comma operator makes one registration call per type, from left to right.
template <typename... Ops>
void registerAll()
{
    (registerOpCreator(QString::fromLatin1(Ops::ElementName), Ops::TypeId,
                       []() -> std::unique_ptr<DocumentOp> { return std::make_unique<Ops>(); }),
     ...);
}

} // namespace

void registerTextNodeOperations()
{
    registerAll<TextNodeTextOp, TextNodePhrasePathOp, TextNodeTextPatchOp>();
}

} // namespace Orbel::Document
