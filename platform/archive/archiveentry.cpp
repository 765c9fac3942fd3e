/*
 * Stores name, path and parent as given; the date starts null, the permissions 0.
 */
#include "platform/archive/archiveentry.h"

namespace Orbel::Archive {

ArchiveEntry::ArchiveEntry(const QString& name, const QString& path, ArchiveDirectory* parent)
    : m_name(name)
    , m_path(path)
    , m_parent(parent)
{
}

ArchiveEntry::~ArchiveEntry() = default;

} // namespace Orbel::Archive
