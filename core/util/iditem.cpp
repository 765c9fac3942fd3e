#include "core/util/iditem.h"

namespace Orbel::Util {

IDItem::IDItem(const QUuid& id)
    : m_id(id)
{
    // Inside the constructor this is always the base version.
    if (m_id.isNull())
        IDItem::assignId(QUuid::createUuid());
}

IDItem::~IDItem() = default;

void IDItem::assignId(const QUuid& id)
{
    m_id = id;
}

void IDItem::renewId()
{
    assignId(QUuid::createUuid());
}

} // namespace Orbel::Util
