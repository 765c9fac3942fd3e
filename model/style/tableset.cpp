/*
 * Names the XML element in which a table set is stored.
 */
#include "model/style/tableset.h"

namespace Orbel::Document {

QString TableSet::elementName() const
{
    return QStringLiteral("TableSet");
}

} // namespace Orbel::Document
