#pragma once

#include <QDateTime>
#include <QString>

namespace Orbel::Archive {

class ArchiveDirectory;

// One entry of an archive's tree: a file (ArchiveFileEntry) or a folder
// (ArchiveDirectory). Owned by its archive.
class ArchiveEntry
{
public:
    virtual ~ArchiveEntry();

    ArchiveEntry(const ArchiveEntry&) = delete;
    ArchiveEntry& operator=(const ArchiveEntry&) = delete;

    // The last level of the path; empty for the root.
    QString name() const { return m_name; }
    // The normalised path from the root, levels separated by "/", no leading
    // or trailing "/"; empty for the root.
    QString path() const { return m_path; }
    // The modification time stored in the archive; null when none was stored
    // (folders the archive only implies).
    QDateTime date() const { return m_date; }
    // Unix permission bits (0 to 07777) as stored.
    int permissions() const { return m_permissions; }
    // The folder that holds this entry; none for the root.
    const ArchiveDirectory* parentDirectory() const { return m_parent; }

    virtual bool isFile() const = 0;
    virtual bool isDirectory() const = 0;

protected:
    ArchiveEntry(const QString& name, const QString& path, ArchiveDirectory* parent);

private:
    friend class ArchivePrivate;

    QString m_name;
    QString m_path;
    QDateTime m_date;
    int m_permissions = 0;
    ArchiveDirectory* m_parent;
};

} // namespace Orbel::Archive
