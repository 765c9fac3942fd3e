#pragma once

#include "core/util/versionid.h"

#include <QDateTime>
#include <QUuid>

namespace Orbel::DocLib {

// The metadata of a document: its id, its content version and when its
// content last changed. The version is raised by every undoable operation
// and put back by its undo, so it tells whether the content differs from a
// saved state. The record's own setters store only a changed value and
// announce nothing; DocMetaObject adds the signals.
class DocMetaData
{
public:
    // A new random id, version 0.0.0, no modification time.
    DocMetaData();
    DocMetaData(const DocMetaData& other) = default;
    DocMetaData& operator=(const DocMetaData& other) = default;
    virtual ~DocMetaData();

    QUuid uuid() const { return m_uuid; }
    virtual void setUuid(const QUuid& uuid);

    Util::VersionId version() const { return m_version; }
    // Versions are equal when major, minor and patch are.
    virtual void setVersion(const Util::VersionId& version);

    virtual QDateTime modificationDateTime() const;
    virtual void setModificationDateTime(const QDateTime& dateTime);

private:
    QUuid m_uuid;
    Util::VersionId m_version;
    QDateTime m_modificationDateTime;
};

} // namespace Orbel::DocLib
