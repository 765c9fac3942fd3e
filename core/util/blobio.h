#pragma once

#include <QByteArray>
#include <QString>

namespace Orbel::Util {

// Reads and writes a whole file in one piece; every failure throws
// Orbel::Util::Exception with a translated message.
class BlobIO
{
public:
    static QByteArray readFile(const QString& path);
    // Replaces the file's content. The new content is written beside it and
    // moved into place only when complete, so a failed write leaves the old
    // file as it was. Does not create folders. Answers true.
    static bool writeFile(const QString& path, const QByteArray& data);
};

} // namespace Orbel::Util
