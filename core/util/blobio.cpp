/*
 * Moves whole files between disk and memory and turns each failed step into an exception. Reading
 * checks the byte count against the file size; writing collects the data in a QSaveFile, which
 * touches the target only at commit.
 */
#include "core/util/blobio.h"

#include "core/util/exception.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace Orbel::Util {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Orbel::Util::BlobIO", text);
}

// Qt's own error text is looked up again in the QFile context, so a loaded translation is used and
// the text stands unchanged otherwise.
QString fileError(const QFileDevice& file)
{
    return QCoreApplication::translate("QFile", file.errorString().toUtf8().constData());
}

} // namespace

QByteArray BlobIO::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(tr("Failed to open file %1 for reading.\n%2").arg(path, fileError(file)));
    const QByteArray data = file.readAll();
    // readAll has no error result of its own, so a short read shows only as a difference from the
    // size.
    const qint64 size = file.size();
    if (data.size() != size) {
        throw Exception(tr("Failed to read file %1 (read %2 of %3 bytes).")
                            .arg(path)
                            .arg(data.size())
                            .arg(size));
    }
    return data;
}

bool BlobIO::writeFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(tr("Failed to open file %1 for writing.\n%2").arg(path, fileError(file)));
    const qint64 written = file.write(data);
    if (written != data.size()) {
        file.cancelWriting();
        throw Exception(tr("Failed to write data to file %1 (written %2 of %3 bytes).")
                            .arg(path)
                            .arg(written)
                            .arg(data.size()));
    }
    // Most write failures (a full disk) only show when the data is flushed.
    if (!file.commit())
        throw Exception(tr("Failed to save file %1.\n%2").arg(path, fileError(file)));
    return true;
}

} // namespace Orbel::Util
