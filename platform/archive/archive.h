// Reading zip and tar archives and writing zip archives, over libarchive.
//
// Classes (namespace Orbel::Archive):
//   Archive           the base of ZipArchive and TarArchive: open, close, error
//                     text, and the root directory of an archive open for reading.
//   ZipArchive        zip files: reading, and writing entry by entry (deflate).
//   TarArchive        tar files, read only; a gzip, bzip2, xz or zstd
//                     compression is recognised from the data itself, so
//                     ".tar", ".tgz" and ".tar.gz" files all open.
//   ArchiveEntry      one entry of the tree: name, path, date, permissions,
//                     isFile()/isDirectory().
//   ArchiveDirectory  a folder entry: its entry names in archive order and
//                     lookup by name or relative path.
//   ArchiveFileEntry  a file entry: its size and its data, read on demand.
//   GzipDevice        a read-only QIODevice that inflates a plain gzip stream.
//
// Reading:
//   Orbel::Archive::ZipArchive zip(path);            // or ZipArchive(device)
//   if (!zip.open(QIODevice::ReadOnly))
//       fail(zip.errorString());
//   const ArchiveDirectory* root = zip.directory();
//   for (const QString& name : root->entries()) ...
//   if (const ArchiveFileEntry* file = root->file(QStringLiteral("xl/workbook.xml"))) {
//       QByteArray bytes;
//       if (!file->readData(&bytes))
//           fail(zip.errorString());
//   }
//
// Writing:
//   ZipArchive zip(device);                         // or ZipArchive(path)
//   zip.open(QIODevice::WriteOnly);
//   zip.writeDirectory(QStringLiteral("word"));
//   zip.writeFile(QStringLiteral("word/document.xml"), xml);
//   if (!zip.close()) fail(zip.errorString());
//
// Archives come from outside and are not trusted:
// - Entry paths are normalised: "/" between levels, leading "/" and "./"
//   removed, empty and "." levels dropped. An archive that holds an entry whose
//   path climbs out with ".." (also as a level between backslashes) or starts
//   with a drive letter is refused: open() fails.
// - Symbolic links, hard links and special files are left out of the tree.
// - An entry may declare at most MaxEntrySize bytes and all entries together at
//   most MaxTotalSize; at most MaxEntryCount entries. A larger archive is
//   refused. Reading data never trusts the declared size: data that inflates to
//   more or fewer bytes than declared is an error.
// - A damaged archive (truncated, bad headers, a bad checksum) is an error:
//   open() or readData() fails with errorString(), never a partial result
//   reported as success. Zip entries and gzip streams carry checksums, which
//   are checked; a gzipped tar is inflated whole once by open(), so its
//   checksum is checked there. A plain tar has no checksum over its data.
//
// Entries belong to the archive: the pointers stay valid until close() or the
// archive's destruction. Everything here is for one thread at a time (the GUI
// thread in this program); an archive keeps its source device open while it is
// open and reads from it on demand, so the device must stay alive.
#pragma once

#include <QIODevice>
#include <QObject>
#include <QString>

#include <memory>

namespace Orbel::Archive {

class ArchiveDirectory;
class ArchiveFileEntry;
class ArchivePrivate;

// Limits that keep a hostile archive from exhausting memory.
inline constexpr qint64 MaxEntrySize = qint64(256) * 1024 * 1024;
inline constexpr qint64 MaxTotalSize = qint64(1024) * 1024 * 1024;
inline constexpr int MaxEntryCount = 100000;

class Archive : public QObject
{
    Q_OBJECT

public:
    ~Archive() override;

    // ReadOnly reads the archive's headers and builds the tree; WriteOnly
    // (zip only) starts a new archive. A file is made through QSaveFile and
    // only replaces the target when close() succeeds. A device that is not
    // open is opened with the mode and closed again by close(); an open
    // device is used from its current position. A sequential device (a
    // stream) is read to its current end into memory, at most MaxTotalSize
    // bytes. False with errorString() on failure; opening an open archive
    // fails.
    bool open(QIODevice::OpenMode mode);
    // Finishes a written archive and releases the tree; false when writing
    // failed. Closing an archive that is not open does nothing and answers
    // true. The destructor closes too, but only close() reports a failure.
    bool close();

    bool isOpen() const;
    QIODevice::OpenMode mode() const;
    // The file name given at construction, empty for a device.
    QString fileName() const;
    // The device given at construction, none for a file name.
    QIODevice* device() const;
    QString errorString() const;

    // The root of the tree (empty name and path) while open for reading,
    // else none.
    const ArchiveDirectory* directory() const;

protected:
    enum class Format { Zip, Tar };

    Archive(Format format, const QString& fileName, QObject* parent);
    Archive(Format format, QIODevice* device, QObject* parent);

    ArchivePrivate* d_func() const { return d.get(); }

private:
    friend class ArchiveFileEntry;
    friend class ArchivePrivate;
    std::unique_ptr<ArchivePrivate> d;
};

} // namespace Orbel::Archive
