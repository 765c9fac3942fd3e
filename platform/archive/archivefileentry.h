#pragma once

#include "platform/archive/archiveentry.h"

#include <QByteArray>

namespace Orbel::Archive {

class Archive;

// A file of an archive's tree. Its data is read from the archive on demand:
// reading files in archive order is cheapest, since a compressed tar must be
// inflated from its start to go back.
class ArchiveFileEntry : public ArchiveEntry
{
public:
    ~ArchiveFileEntry() override;

    bool isFile() const override { return true; }
    bool isDirectory() const override { return false; }

    // The size the archive declares (at most MaxEntrySize).
    qint64 size() const { return m_size; }

    // Reads the whole data into *data. False on failure (damaged or encrypted
    // data, a size other than declared, the archive closed), with the reason
    // in the archive's errorString(); *data is then empty.
    bool readData(QByteArray* data) const;
    // The whole data, or empty bytes on failure (see readData() to tell an
    // empty file from a failure).
    QByteArray data() const;

private:
    friend class ArchivePrivate;

    ArchiveFileEntry(const QString& name, const QString& path, ArchiveDirectory* parent,
                     Archive* archive, int headerIndex, qint64 size);

    Archive* m_archive;
    // Position of the entry's header in the archive, counting every header.
    int m_headerIndex;
    qint64 m_size;
};

} // namespace Orbel::Archive
