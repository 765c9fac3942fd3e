/*
 * Answers lookups in one folder from two views of its children: a list that keeps archive order
 * and a hash keyed by name. entries() and entryList() copy the list, while entry() walks a path
 * level by level through each folder's hash. file() and directory() call entry() and then filter
 * by kind.
 */
#include "platform/archive/archivedirectory.h"

#include "platform/archive/archivefileentry.h"
#include "platform/archive/archiveio_p.h"

namespace Orbel::Archive {

ArchiveDirectory::ArchiveDirectory(const QString& name, const QString& path,
                                   ArchiveDirectory* parent)
    : ArchiveEntry(name, path, parent)
{
}

ArchiveDirectory::~ArchiveDirectory() = default;

QStringList ArchiveDirectory::entries() const
{
    QStringList names;
    names.reserve(m_children.size());
    for (const ArchiveEntry* child : m_children)
        names << child->name();
    return names;
}

QList<const ArchiveEntry*> ArchiveDirectory::entryList() const
{
    QList<const ArchiveEntry*> list;
    list.reserve(m_children.size());
    for (const ArchiveEntry* child : m_children)
        list << child;
    return list;
}

const ArchiveEntry* ArchiveDirectory::entry(const QString& path) const
{
    QString normalized;
    if (!Detail::normalizePath(path, &normalized))
        return nullptr;
    // Paths such as "/" or "./" normalise to nothing and so name this folder, not a missing entry.
    if (normalized.isEmpty())
        return this;
    const ArchiveEntry* current = this;
    const QStringList levels = normalized.split(QLatin1Char('/'));
    for (const QString& level : levels) {
        // Only folders have a hash, so this check makes the cast below valid. With "a.txt/b",
        // where "a.txt" is a file, the second level ends here.
        if (!current->isDirectory())
            return nullptr;
        current = static_cast<const ArchiveDirectory*>(current)->m_byName.value(level);
        if (!current)
            return nullptr;
    }
    return current;
}

const ArchiveFileEntry* ArchiveDirectory::file(const QString& path) const
{
    const ArchiveEntry* found = entry(path);
    return found && found->isFile() ? static_cast<const ArchiveFileEntry*>(found) : nullptr;
}

const ArchiveDirectory* ArchiveDirectory::directory(const QString& path) const
{
    const ArchiveEntry* found = entry(path);
    return found && found->isDirectory() ? static_cast<const ArchiveDirectory*>(found) : nullptr;
}

} // namespace Orbel::Archive
