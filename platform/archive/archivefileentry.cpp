/*
 * Hands each read to the owning archive, passing the entry itself to say which data is wanted.
 */
#include "platform/archive/archivefileentry.h"

#include "platform/archive/archive_p.h"

namespace Orbel::Archive {

ArchiveFileEntry::ArchiveFileEntry(const QString& name, const QString& path,
                                   ArchiveDirectory* parent, Archive* archive, int headerIndex,
                                   qint64 size)
    : ArchiveEntry(name, path, parent)
    , m_archive(archive)
    , m_headerIndex(headerIndex)
    , m_size(size)
{
}

ArchiveFileEntry::~ArchiveFileEntry() = default;

bool ArchiveFileEntry::readData(QByteArray* data) const
{
    // A null argument still runs the whole read, so a caller can test the data without keeping it.
    QByteArray ignored;
    return m_archive->d->readEntryData(this, data ? data : &ignored);
}

QByteArray ArchiveFileEntry::data() const
{
    QByteArray bytes;
    readData(&bytes);
    return bytes;
}

} // namespace Orbel::Archive
