// Reading what is left of a device, with a size limit for untrusted input.
#pragma once

#include <QtGlobal>

class QByteArray;
class QIODevice;

namespace Orbel::UIUtil {

// Reads the device from its current position to its end into `bytes`. False,
// with `bytes` empty, when the device is missing or not readable, or holds
// more than maxBytes: the reading stops there instead of filling memory.
bool readDeviceToEnd(QIODevice* device, qint64 maxBytes, QByteArray* bytes);

} // namespace Orbel::UIUtil
