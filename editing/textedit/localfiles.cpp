/*
 * Reads a local file whole after checking its kind and size, and returns either its bytes or a
 * translated reason for the refusal, never both.
 */
#include "editing/textedit/localfiles.h"

#include "core/uiutil/binarytext.h"
#include "core/util/wholefileio.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Orbel::TextEditUI {

QImage LocalFileRead::image() const
{
    // Empty bytes, as after a refusal, give a null picture without any decoding.
    return bytes.isEmpty() ? QImage() : UIUtil::imageFromBytes(bytes, QString());
}

LocalFileRead readLocalFile(const QString& path)
{
    LocalFileRead read;
    const QFileInfo info(path);
    // isFile() is false for folders, devices, pipes and sockets, which could
    // block or never end.
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        read.error = QCoreApplication::translate("Orbel::TextEditUI::TextEditRC",
                                                 "'%1' is not a readable file.")
                         .arg(path);
        return read;
    }
    if (info.size() > maxInsertedFileSize) {
        read.error = QCoreApplication::translate("Orbel::TextEditUI::TextEditRC",
                                                 "'%1' is larger than %2 MB and was not inserted.")
                         .arg(path)
                         .arg(maxInsertedFileSize / (1024 * 1024));
        return read;
    }
    // The file may have grown since its size was taken. Asking for one byte more than the limit
    // shows this without reading on: 16777216 bytes are accepted, 16777217 are refused and
    // dropped.
    read.bytes = Util::readFileBytes(path, maxInsertedFileSize + 1);
    if (read.bytes.size() > maxInsertedFileSize) {
        read.bytes.clear();
        read.error = QCoreApplication::translate("Orbel::TextEditUI::TextEditRC",
                                                 "'%1' is larger than %2 MB and was not inserted.")
                         .arg(path)
                         .arg(maxInsertedFileSize / (1024 * 1024));
    }
    return read;
}

} // namespace Orbel::TextEditUI
