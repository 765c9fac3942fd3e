/*
 * Connects libarchive to a QIODevice and turns its names and messages into QString. The read, skip
 * and seek callbacks share one DeviceSource: skip and seek only move its pos, and the next read
 * brings the device there before it fetches a chunk. Writing needs no such state and goes straight
 * to the device. normalizePath() stands apart from libarchive and gives paths the one form that
 * tree lookups use.
 */
#include "platform/archive/archiveio_p.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>

namespace Orbel::Archive::Detail {

namespace {

constexpr int ChunkSize = 64 * 1024;

locale_t utf8Locale()
{
    // Made once, on first use, and kept for the life of the process. It stays null when the system
    // has neither locale.
    static const locale_t locale = [] {
        locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (!made)
            made = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", locale_t(nullptr));
        return made;
    }();
    return locale;
}

bool syncPosition(DeviceSource* source)
{
    QIODevice* device = source->device;
    if (device->isSequential())
        return true;
    // Positions count from base: with base 100 and pos 50 the device must stand at 150. Checking
    // before each read keeps this right even if something else has moved the device.
    const qint64 wanted = source->base + source->pos;
    return device->pos() == wanted || device->seek(wanted);
}

la_ssize_t readCallback(struct archive* a, void* client, const void** buffer)
{
    auto* source = static_cast<DeviceSource*>(client);
    if (!syncPosition(source)) {
        archive_set_error(a, EIO, "%s", "cannot seek in the archive's device");
        return -1;
    }
    // libarchive uses the block after this callback returns, so the bytes live in the source and
    // not in a local.
    if (source->buffer.size() != ChunkSize)
        source->buffer.resize(ChunkSize);
    const qint64 read = source->device->read(source->buffer.data(), ChunkSize);
    if (read < 0) {
        archive_set_error(a, EIO, "%s", source->device->errorString().toUtf8().constData());
        return -1;
    }
    source->pos += read;
    *buffer = source->buffer.constData();
    return la_ssize_t(read);
}

la_int64_t skipCallback(struct archive*, void* client, la_int64_t request)
{
    auto* source = static_cast<DeviceSource*>(client);
    if (source->device->isSequential() || request <= 0)
        return 0; // libarchive reads over what it cannot skip
    // The answer is capped at what is left: a request for 150 bytes with 100 remaining skips 100.
    const qint64 available = qMax<qint64>(0, source->device->size() - source->base - source->pos);
    const qint64 skipped = qMin<qint64>(request, available);
    source->pos += skipped;
    return skipped;
}

la_int64_t seekCallback(struct archive* a, void* client, la_int64_t offset, int whence)
{
    auto* source = static_cast<DeviceSource*>(client);
    // Size and target are relative to base too. In an archive of 1000 bytes, SEEK_END with -22
    // gives 978; a target equal to the size is allowed.
    const qint64 size = source->device->size() - source->base;
    qint64 target = offset;
    if (whence == SEEK_CUR)
        target = source->pos + offset;
    else if (whence == SEEK_END)
        target = size + offset;
    if (target < 0 || target > size) {
        archive_set_error(a, EINVAL, "%s", "seek outside the archive");
        return ARCHIVE_FATAL;
    }
    source->pos = target;
    return target;
}

la_ssize_t writeCallback(struct archive* a, void* client, const void* buffer, size_t length)
{
    auto* device = static_cast<QIODevice*>(client);
    const qint64 written = device->write(static_cast<const char*>(buffer), qint64(length));
    // A short write counts as a failure as well, since the rest of the block would be lost.
    if (written != qint64(length)) {
        archive_set_error(a, EIO, "%s", device->errorString().toUtf8().constData());
        return -1;
    }
    return la_ssize_t(written);
}

} // namespace

Utf8Locale::Utf8Locale()
{
    // uselocale() switches this thread alone and returns the locale it replaces, which the
    // destructor puts back. Without a UTF-8 locale nothing is switched.
    if (locale_t locale = utf8Locale())
        m_previous = uselocale(locale);
}

Utf8Locale::~Utf8Locale()
{
    if (m_previous)
        uselocale(m_previous);
}

int openReader(struct archive* reader, DeviceSource* source)
{
    archive_read_set_callback_data(reader, source);
    archive_read_set_read_callback(reader, readCallback);
    archive_read_set_skip_callback(reader, skipCallback);
    // A stream gets no seek callback, so libarchive must read it from front to back.
    if (!source->device->isSequential())
        archive_read_set_seek_callback(reader, seekCallback);
    return archive_read_open1(reader);
}

int openWriter(struct archive* writer, QIODevice* device)
{
    // The null open and close callbacks leave opening and closing the device to the caller.
    return archive_write_open(writer, device, nullptr, writeCallback, nullptr);
}

QString entryPath(struct archive_entry* entry)
{
    const char* utf8 = archive_entry_pathname_utf8(entry);
    if (utf8)
        return QString::fromUtf8(utf8);
    // Reached when libarchive cannot give the name as UTF-8. The raw bytes are tried as UTF-8
    // first, then as Latin-1, which has a character for each byte and so cannot fail: a lone E9
    // becomes "é".
    const char* raw = archive_entry_pathname(entry);
    if (!raw)
        return {};
    const QByteArray bytes(raw);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    if (!decoder.hasError())
        return decoded;
    return QString::fromLatin1(bytes);
}

QString errorText(struct archive* a, const QString& fallback)
{
    const char* text = a ? archive_error_string(a) : nullptr;
    return text && *text ? QString::fromUtf8(text) : fallback;
}

// On false *normalized is left untouched.
bool normalizePath(const QString& path, QString* normalized)
{
    // Most names are normalised already: levels between single slashes,
    // none of them empty, "." or "..", and no backslash or colon.
    const auto alreadyNormal = [&path] {
        if (path.isEmpty() || path.contains(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
            return false;
        qsizetype start = 0;
        for (;;) {
            qsizetype end = path.indexOf(QLatin1Char('/'), start);
            if (end < 0)
                end = path.size();
            // The last level of "a/b/" is empty, so that path goes on to the slower loop, which
            // drops the slash and gives "a/b".
            const QStringView level = QStringView(path).sliced(start, end - start);
            if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String(".."))
                return false;
            if (end == path.size())
                return true;
            start = end + 1;
        }
    };
    if (alreadyNormal()) {
        *normalized = path;
        return true;
    }
    QStringList kept;
    const QStringList levels = path.split(QLatin1Char('/'));
    // Backslashes are examined but not converted: "a\..\b" is refused, while "a\b" stays one level
    // with its backslash.
    for (const QString& level : levels) {
        if (level.isEmpty() || level == QLatin1String("."))
            continue;
        // A backslash is a separator where the archive may be unpacked later.
        if (level.split(QLatin1Char('\\')).contains(QLatin1String("..")))
            return false;
        // Tested on the first level that is kept, so "./C:/x" is refused just like "C:/x", while
        // "ab:c" passes because its colon is not the second character.
        if (kept.isEmpty() && level.size() >= 2 && level.at(1) == QLatin1Char(':')
            && level.at(0).isLetter() && level.at(0).unicode() < 128)
            return false;
        kept << level;
    }
    *normalized = kept.join(QLatin1Char('/'));
    return true;
}

} // namespace Orbel::Archive::Detail
