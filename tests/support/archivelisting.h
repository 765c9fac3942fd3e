#pragma once

// Everything a zip's reader gives, as one text: whether it opens (or why
// not), and every entry of its tree in order with its kind, size, date,
// permissions and data (or why the data does not read). Two readers of the
// same bytes agree when their listings are equal.
#include "platform/archive/archivedirectory.h"
#include "platform/archive/archivefileentry.h"
#include "platform/archive/ziparchive.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace Orbel::Test {

inline void listArchiveFolder(const Archive::Archive& archive, const Archive::ArchiveDirectory* folder, qint64* budget,
                              QStringList* out)
{
    for (const Archive::ArchiveEntry* entry : folder->entryList()) {
        QString line = QStringLiteral("%1 %2 %3 %4")
                           .arg(entry->isDirectory() ? QStringLiteral("d") : QStringLiteral("f"), entry->path(),
                                QString::number(entry->date().toSecsSinceEpoch()),
                                QString::number(entry->permissions(), 8));
        if (entry->isDirectory()) {
            *out << line;
            listArchiveFolder(archive, static_cast<const Archive::ArchiveDirectory*>(entry), budget, out);
            continue;
        }
        const auto* file = static_cast<const Archive::ArchiveFileEntry*>(entry);
        line += QStringLiteral(" %1").arg(file->size());
        if (file->size() <= *budget) {
            *budget -= file->size();
            QByteArray data;
            if (file->readData(&data))
                line += QStringLiteral(" data %1").arg(QString::fromLatin1(
                            QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()));
            else
                line += QStringLiteral(" fails: ") + archive.errorString();
        }
        *out << line;
    }
}

// At most budget bytes of data are read; with readsFiles every file is read
// while opening, as the zipped document reader opens. The device is open
// and stands where the archive starts.
inline QString archiveListingOf(QIODevice* device, bool readsFiles, qint64 budget = qint64(64) * 1024 * 1024)
{
    Archive::ZipArchive zip(device);
    zip.setReadsFilesWhenOpened(readsFiles);
    if (!zip.open(QIODevice::ReadOnly))
        return QStringLiteral("refused: ") + zip.errorString();
    QStringList lines;
    listArchiveFolder(zip, zip.directory(), &budget, &lines);
    return lines.join(QLatin1Char('\n'));
}

inline QString archiveListing(const QByteArray& bytes, bool readsFiles, qint64 budget = qint64(64) * 1024 * 1024)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return archiveListingOf(&buffer, readsFiles, budget);
}

} // namespace Orbel::Test
