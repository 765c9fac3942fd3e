#pragma once

#include "platform/archive/archiveentry.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace Orbel::Archive {

class ArchiveFileEntry;

// A folder of an archive's tree. Folders that the archive only implies (a file
// "a/b.txt" without an entry "a/") are made too.
class ArchiveDirectory : public ArchiveEntry
{
public:
    ~ArchiveDirectory() override;

    bool isFile() const override { return false; }
    bool isDirectory() const override { return true; }

    // The names of the direct entries, in the order they first appear in the
    // archive.
    QStringList entries() const;
    // The direct entries in the same order.
    QList<const ArchiveEntry*> entryList() const;

    // The entry at a path relative to this folder ("name" or "a/b/name";
    // leading "/", empty and "." levels are ignored; case-sensitive); none when
    // missing or when the path holds "..". An empty path names this folder.
    const ArchiveEntry* entry(const QString& path) const;
    // The same, answering none unless the entry is a file or a folder.
    const ArchiveFileEntry* file(const QString& path) const;
    const ArchiveDirectory* directory(const QString& path) const;

private:
    friend class ArchivePrivate;

    ArchiveDirectory(const QString& name, const QString& path, ArchiveDirectory* parent);

    QList<ArchiveEntry*> m_children;
    QHash<QString, ArchiveEntry*> m_byName;
};

} // namespace Orbel::Archive
