// Internal: the glue between libarchive and Qt devices, shared by the readers,
// the zip writer and the gzip device. Not part of the layer's interface.
#pragma once

#include <QByteArray>
#include <QString>

#include <locale.h>

struct archive;
struct archive_entry;
class QIODevice;

namespace Orbel::Archive::Detail {

// libarchive converts entry names through the C library's character set of
// the calling thread; a UTF-8 one keeps UTF-8 names intact whatever the
// process locale is. Held around every libarchive call that touches names.
class Utf8Locale
{
public:
    Utf8Locale();
    ~Utf8Locale();
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t m_previous = nullptr;
};

// A read position of its own on a shared device: several libarchive readers
// may read the same device in turns, each from where it left off. Offsets
// count from base, where the archive starts in the device.
struct DeviceSource
{
    QIODevice* device = nullptr;
    qint64 base = 0;
    qint64 pos = 0;
    QByteArray buffer;
};

// Sets the callbacks and opens the reader on the source; libarchive's result.
int openReader(struct archive* reader, DeviceSource* source);

// Sets the write callback to the device and opens the writer.
int openWriter(struct archive* writer, QIODevice* device);

// The entry's path as libarchive gives it, decoded as UTF-8 when it is valid
// UTF-8 and as Latin-1 otherwise.
QString entryPath(struct archive_entry* entry);

// libarchive's last error text, or the fallback when it has none.
QString errorText(struct archive* a, const QString& fallback);

// Normalises an entry path ("/" between levels, no leading "/", no empty or
// "." levels) into *normalized. False when the path climbs out with ".." (also
// between backslashes) or starts with a drive letter.
bool normalizePath(const QString& path, QString* normalized);

} // namespace Orbel::Archive::Detail
