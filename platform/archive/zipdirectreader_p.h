// Internal: the zip reader's quick road for large files. Not part of the
// layer's interface.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QtGlobal>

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
// libarchive reads the entry and reports what is wrong as before.
class ZipDirectReader
{
public:
    // Files smaller than this are left to libarchive: the checksum and the
    // copy the quick road saves are worth little on them.
    static constexpr qint64 MinimumSize = 64 * 1024;

    // Reads the central directory of the archive that starts at base in the
    // device; false (and nothing taken) for one it does not take whole.
    bool readCentralDirectory(QIODevice* device, qint64 base);

    // The data of the file of that raw name and declared size; false when the
    // quick road declines it (*data is then left as it was).
    bool read(const QByteArray& rawName, qint64 size, QByteArray* data);

    // The CRC-32 of zip and gzip (zlib's crc32() with the same arguments),
    // sixty-four bytes a step with carry-less multiplication where the
    // processor has it.
    static quint32 crc32(quint32 crc, const char* data, qsizetype size);

private:
    struct Record
    {
        qint64 localOffset = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
        quint32 crc = 0;
        quint16 flags = 0;
        quint16 method = 0;
        // A name that stands twice is declined: which copy libarchive gives
        // is its own affair.
        bool ambiguous = false;
    };

    // The bytes at the offset from the archive's start, or none when they
    // are not all there; held in *holder when they had to be read.
    const char* bytesAt(qint64 offset, qint64 length, QByteArray* holder) const;

    QIODevice* m_device = nullptr;
    qint64 m_base = 0;
    // Where the central directory starts: file data ends before it.
    qint64 m_directoryStart = 0;
    QHash<QByteArray, Record> m_records;
};

} // namespace Orbel::Archive
