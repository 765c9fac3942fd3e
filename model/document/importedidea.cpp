/*
 * A default-made record gets a fresh random id; copies keep it.
 */
#include "model/document/importedidea.h"

namespace Orbel::Document {

ImportedIdea::ImportedIdea()
    : id(QUuid::createUuid())
{
}

} // namespace Orbel::Document
