/*
 * Gives image sets the element name that marks them in XML.
 */
#include "model/style/imageset.h"

namespace Orbel::Document {

QString ImageSet::elementName() const
{
    return QStringLiteral("ImageSet");
}

} // namespace Orbel::Document
