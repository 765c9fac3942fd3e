/*
 * Ties the zip format to the shared Archive base and passes the write settings, the read setting
 * and each new entry on to the private object behind it.
 */
#include "platform/archive/ziparchive.h"

#include "platform/archive/archive_p.h"

namespace Orbel::Archive {

ZipArchive::ZipArchive(const QString& fileName, QObject* parent)
    : Archive(Format::Zip, fileName, parent)
{
}

ZipArchive::ZipArchive(QIODevice* device, QObject* parent)
    : Archive(Format::Zip, device, parent)
{
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::setCompressionLevel(int level)
{
    d_func()->compressionLevel = level;
}

void ZipArchive::setReadsFilesWhenOpened(bool reads)
{
    d_func()->readsFilesWhenOpened = reads;
}

bool ZipArchive::writeFile(const QString& path, const QByteArray& data, int permissions,
                           const QDateTime& modified)
{
    return d_func()->writeEntry(path, &data, permissions, modified);
}

bool ZipArchive::writeDirectory(const QString& path, int permissions, const QDateTime& modified)
{
    // Null data is what marks a directory; an empty file still passes a pointer to its array.
    return d_func()->writeEntry(path, nullptr, permissions, modified);
}

} // namespace Orbel::Archive
