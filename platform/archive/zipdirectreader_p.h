// Internal: the zip reader's quick road, past libarchive, for plain archives
// and large files. Not part of the layer's interface.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <utility>

class QIODevice;

namespace Orbel::Archive {

// Deflate unpacks at most about 1,032 bytes from one byte of an archive: a
// larger declared size is not trusted with memory before the data comes.
inline constexpr qint64 MaxUnpackRatio = 1032;

// Reads a large deflated or stored zip entry straight from the archive's
// bytes into a buffer of its declared size, with its checksum computed over
// big blocks, where libarchive would inflate it block by block into a buffer
// of its own and checksum every block. It takes only the plain case: the
// central directory, the local header and the data descriptor agree on the
// name, method, sizes and checksum, the data inflates to exactly the declared
// size and its checksum matches. Anything else (zip64, encryption, another
// method, a damaged or unusual entry) it declines without a message, and
// libarchive reads the entry and reports what is wrong as before. For a whole
// archive of the plain kind it also gives the entries themselves (walk()),
// so that libarchive need not walk the headers at all.
class ZipDirectReader
{
public:
    // Files smaller than this are left to libarchive by read(): the checksum
    // and the copy it saves are worth little on them.
    static constexpr qint64 MinimumSize = 64 * 1024;

    // One entry of a walked archive, in the order of its data, which is the
    // order libarchive gives the headers in.
    struct Listed
    {
        // The name as the archive holds it, decoded (valid UTF-8 only).
        QString path;
        bool isDirectory = false;
        qint64 size = 0;
        qint64 modified = 0;
        int permissions = 0;
    };

    // Reads the central directory of the archive that starts at base in the
    // device; false (and nothing taken) for one it does not take whole.
    bool readCentralDirectory(QIODevice* device, qint64 base);

    // The data of the file of that raw name and declared size; false when the
    // quick road declines it (*data is then left as it was).
    bool read(const QByteArray& rawName, qint64 size, QByteArray* data);

    // Every entry of the central directory read last, with what libarchive
    // would give for it, when the whole archive is of the plain kind: one
    // disk, no zip64, stored or deflated Unix files and folders with valid
    // UTF-8 names and no other extra fields than times and owners, whose
    // local headers agree with the directory and whose data lie one after
    // the other. False for anything else, and libarchive walks it.
    bool walk(QList<Listed>* entries);
    // The data of the walked entry at that index, inflated into place and its
    // checksum checked; false when it does not read as declared (libarchive
    // then reads it and names the fault).
    bool readListed(qsizetype index, QByteArray* data) const;

    // Reads the archive read last into memory at once, up to the end of the
    // device, for a walk that reads every file: each header and each file's
    // data would otherwise be a seek and a read of its own on a file. Not for
    // a buffer, whose bytes are looked at in place, nor for an archive larger
    // than it may unpack to; releaseBytes() lets go of them again.
    void holdBytes();
    void releaseBytes() { m_held = QByteArray(); }
    // Whether the entries of the archive read last are small on average:
    // then one read of the whole archive costs less than the seek and the
    // read each header takes, even where only the headers are wanted.
    bool entriesSmallOnAverage() const;

    // The CRC-32 of zip and gzip (zlib's crc32() with the same arguments),
    // sixty-four bytes a step with carry-less multiplication where the
    // processor has it.
    static quint32 crc32(quint32 crc, const char* data, qsizetype size);

private:
    struct Record
    {
        QByteArray name;
        qint64 localOffset = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
        quint32 crc = 0;
        // The MS-DOS time in the low half and date in the high half.
        quint32 dosTime = 0;
        quint32 externalAttributes = 0;
        // The modification time of an extended time field, or -1.
        qint64 modified = -1;
        quint16 flags = 0;
        quint16 method = 0;
        quint16 madeBy = 0;
        // Zip64 fields, another disk, or extra fields other than times
        // and owners: the walk declines the archive.
        bool unusual = false;
        // A name that stands twice is declined by read(): which copy
        // libarchive gives is its own affair.
        bool ambiguous = false;
    };

    // The local header of a record as far as it agrees with the directory:
    // where its data start, and the modification time of its own extended
    // time field (-1 for none). False when they disagree.
    bool localHeader(const Record& entry, qint64* dataStart, qint64* modified) const;
    // The record's data from that offset, inflated to its declared size and
    // its checksum checked.
    bool inflated(const Record& entry, qint64 dataStart, QByteArray* data) const;

    // The bytes at the offset from the archive's start, or none when they
    // are not all there; held in *holder when they had to be read.
    const char* bytesAt(qint64 offset, qint64 length, QByteArray* holder) const;

    QIODevice* m_device = nullptr;
    qint64 m_base = 0;
    // The device's bytes from the archive's start, while held.
    QByteArray m_held;
    // Where the central directory starts: file data ends before it.
    qint64 m_directoryStart = 0;
    // In directory order.
    QList<Record> m_records;
    QHash<QByteArray, qsizetype> m_byName;
    // The walked entries' records and where their data start.
    QList<std::pair<qsizetype, qint64>> m_listed;
};

} // namespace Orbel::Archive
