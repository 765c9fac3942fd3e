#pragma once

#include "platform/archive/archive.h"

#include <QByteArray>
#include <QDateTime>

namespace Orbel::Archive {

// A zip archive: read (see Archive) or written entry by entry, compressed with
// deflate (an entry under 128 bytes is stored as it is). Entry names are
// written as UTF-8.
class ZipArchive : public Archive
{
    Q_OBJECT

public:
    explicit ZipArchive(const QString& fileName, QObject* parent = nullptr);
    explicit ZipArchive(QIODevice* device, QObject* parent = nullptr);
    ~ZipArchive() override;

    // Unix permission bits of new entries (the file-type bits are ignored).
    static constexpr int DefaultFilePermissions = 0644;
    static constexpr int DefaultDirectoryPermissions = 0755;

    // Only while open for writing. The path is normalised as for reading and
    // refused when it climbs out with ".." or is empty. A null time means now.
    // False with errorString() on failure; the archive is then unusable and
    // close() fails as well.
    // Set before opening for writing: zlib's level for the deflated entries,
    // 1 (fastest) to 9 (smallest); any other value keeps zlib's default (6).
    void setCompressionLevel(int level);
    // Set before opening for reading, by a reader that reads every file: each
    // file's data is read with its header when the archive opens, in one pass
    // over it, and handed out by the file's first readData(). Opening and
    // reading succeed or fail as they do without it.
    void setReadsFilesWhenOpened(bool reads);

    bool writeFile(const QString& path, const QByteArray& data,
                   int permissions = DefaultFilePermissions, const QDateTime& modified = {});
    bool writeDirectory(const QString& path, int permissions = DefaultDirectoryPermissions,
                        const QDateTime& modified = {});
};

} // namespace Orbel::Archive
