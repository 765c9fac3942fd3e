#include "model/document/docmetadata.h"

namespace Orbel::DocLib {

DocMetaData::DocMetaData()
    : m_uuid(QUuid::createUuid())
    , m_version(QStringLiteral("0.0.0"))
{
}

DocMetaData::~DocMetaData() = default;

void DocMetaData::setUuid(const QUuid& uuid)
{
    m_uuid = uuid;
}

void DocMetaData::setVersion(const Util::VersionId& version)
{
    if (version != m_version)
        m_version = version;
}

QDateTime DocMetaData::modificationDateTime() const
{
    return m_modificationDateTime;
}

void DocMetaData::setModificationDateTime(const QDateTime& dateTime)
{
    if (dateTime != m_modificationDateTime)
        m_modificationDateTime = dateTime;
}

} // namespace Orbel::DocLib
