/*
 * Registers the document style and print settings operations, giving the registry a name, type id
 * and creator for each.
 */
#include "model/ops/styleoperations.h"

#include "model/ops/documentprintsettingschangeop.h"
#include "model/ops/documentstylechangeop.h"
#include "model/ops/opregistry.h"

#include <memory>

namespace Orbel::Document {

namespace {

// The return type is the base pointer, which gives both creators one common function signature.
template <typename T>
std::unique_ptr<DocumentOp> make()
{
    return std::make_unique<T>();
}

} // namespace

void registerStyleOperations()
{
    registerOpCreator(QStringLiteral("DocumentStyleChangeOp"), DocumentStyleChangeOp::TypeId,
                      &make<DocumentStyleChangeOp>);
    registerOpCreator(QStringLiteral("DocumentPrintSettingsChangeOp"), DocumentPrintSettingsChangeOp::TypeId,
                      &make<DocumentPrintSettingsChangeOp>);
}

} // namespace Orbel::Document
