/*
 * Reads files from the start and writes them whole. Both save functions prepare the folder, then
 * hand the complete bytes to replaceFile(), which writes through QSaveFile.
 */
#include "core/util/wholefileio.h"

#include "core/util/pathutils.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace Orbel::Util {

namespace {

bool prepareFolder(const QString& path, const char* function)
{
    // "a/b.txt" gives "a"; a bare "b.txt" gives ".", the current folder.
    const QString folder = QFileInfo(path).path();
    if (isWritableFolder(folder))
        return true;
    if (ensureFolderExists(folder))
        return true;
    qWarning("Util::%s() failed to create folder %s", function, folder.toLocal8Bit().constData());
    return false;
}

bool replaceFile(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // write() answers -1 on error, which no size equals, so errors and short writes both end here.
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // Success only once the data is flushed and the file moved into place.
    return file.commit();
}

} // namespace

QByteArray readFileBytes(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return maxBytes < 0 ? file.readAll() : file.read(maxBytes);
}

bool hasOleCompoundSignature(const QByteArray& data)
{
    static constexpr char signature[] = { '\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1' };
    // The array has no terminating zero, so sizeof is exactly 8; being static, it outlives the
    // uncopied view.
    return data.startsWith(QByteArray::fromRawData(signature, sizeof signature));
}

bool isOleCompoundFile(const QString& path)
{
    // Eight bytes cover the signature; a shorter file yields fewer and cannot match.
    return hasOleCompoundSignature(readFileBytes(path, 8));
}

bool saveByteArrayInFile(const QString& path, const QByteArray& data)
{
    if (!prepareFolder(path, "saveByteArrayInFile"))
        return false;
    return replaceFile(path, data);
}

bool saveStringInFile(const QString& path, const QString& text, const QString& encodingName,
                      bool writeByteOrderMark)
{
    Q_UNUSED(encodingName); // always UTF-8
    if (!prepareFolder(path, "saveStringInFile"))
        return false;
    QByteArray data;
    if (writeByteOrderMark)
        data = QByteArrayLiteral("\xEF\xBB\xBF");
    // Appended so that the mark stays first: "é" with it gives five bytes, EF BB BF C3 A9.
    data += text.toUtf8();
    return replaceFile(path, data);
}

} // namespace Orbel::Util
