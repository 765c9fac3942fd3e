#include "model/document/docmetaobject.h"

namespace Orbel::DocLib {

DocMetaObject::DocMetaObject(QObject* parent)
    : QObject(parent)
    , m_cleanVersion(QStringLiteral("0.0.0"))
{
}

DocMetaObject::~DocMetaObject() = default;

QString DocMetaObject::versionText(const Util::VersionId& version)
{
    // Always three numbers, however many the version was read from.
    return QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patch());
}

void DocMetaObject::setUuid(const QUuid& uuid)
{
    if (uuid == this->uuid())
        return;
    DocMetaData::setUuid(uuid);
    emit uuidChanged(this->uuid());
}

void DocMetaObject::setVersion(const Util::VersionId& version)
{
    if (version == this->version())
        return;
    DocMetaData::setVersion(version);
    emit versionChanged(versionText(this->version()));
    emit dirtyChanged(isDirty());
}

void DocMetaObject::setModificationDateTime(const QDateTime& dateTime)
{
    if (dateTime == modificationDateTime())
        return;
    DocMetaData::setModificationDateTime(dateTime);
    emit modificationDateTimeChanged(modificationDateTime());
}

void DocMetaObject::setClean()
{
    m_cleanVersion = version();
    emit dirtyChanged(false);
}

} // namespace Orbel::DocLib
