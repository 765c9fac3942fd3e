// Local files that a paste or drop names, read with the same care as files
// dropped onto the map.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Orbel::TextEditUI {

// Files larger than this are refused, as the map refuses dropped ones.
inline constexpr qint64 maxInsertedFileSize = qint64(16) * 1024 * 1024;

struct LocalFileRead
{
    QByteArray bytes;
    // Why the file was refused, for the user; empty when it was read.
    QString error;
    // The bytes as a picture; null when they are none (SVG pictures are
    // read by the caller).
    QImage image() const;
};

// Regular files only (no folder, device or pipe), of at most
// maxInsertedFileSize bytes.
LocalFileRead readLocalFile(const QString& path);

} // namespace Orbel::TextEditUI
