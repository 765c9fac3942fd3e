/*
 * Gives a link element's attributes by name, looked up at each call in the map inherited from
 * XMLTag; a missing one reads as empty.
 */
#include "media/markup/linktag.h"

namespace Orbel::UIUtil {

LinkTag::LinkTag()
{
    name = QStringLiteral("link");
}

LinkTag::LinkTag(const XMLTag& tag)
    : XMLTag(tag)
{
}

LinkTag::~LinkTag() = default;

QString LinkTag::href() const
{
    return attributes.value(QStringLiteral("href"));
}

QString LinkTag::rel() const
{
    return attributes.value(QStringLiteral("rel"));
}

QString LinkTag::type() const
{
    return attributes.value(QStringLiteral("type"));
}

} // namespace Orbel::UIUtil
