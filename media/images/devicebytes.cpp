/*
 * Collects the rest of a device in chunks of 64 KiB, checking the limit before each append.
 */
#include "media/images/devicebytes.h"

#include <QByteArray>
#include <QIODevice>

namespace Orbel::UIUtil {

bool readDeviceToEnd(QIODevice* device, qint64 maxBytes, QByteArray* bytes)
{
    bytes->clear();
    if (!device || !device->isReadable())
        return false;
    constexpr qint64 chunkSize = 64 * 1024;
    for (;;) {
        const QByteArray chunk = device->read(chunkSize);
        if (chunk.isEmpty())
            return true;
        // Exactly maxBytes still passes: with a limit of 10, 11 bytes fail.
        if (bytes->size() + chunk.size() > maxBytes) {
            bytes->clear();
            return false;
        }
        bytes->append(chunk);
    }
}

} // namespace Orbel::UIUtil
