#include "core/util/iditem.h"

namespace Orbel::Util {

IDItem::IDItem(const QUuid& id)
    : m_id(id)
{
    // Inside the constructor this is always the base version.
    if (m_id.isNull())
        IDItem::setId(QUuid::createUuid());
}

IDItem::~IDItem() = default;

void IDItem::setId(const QUuid& id)
{
    m_id = id;
}

void IDItem::renewId()
{
    setId(QUuid::createUuid());
}

} // namespace Orbel::Util
