// Reading compressed payloads that come from files, settings or the network.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace Orbel::UIUtil {

// Upper bound on the uncompressed size of one payload: a larger one is
// malformed, whatever its data claims.
inline constexpr qsizetype maxPayloadSize = qsizetype(256) * 1024 * 1024;

// The bytes of a qCompress stream (the uncompressed size as four big-endian
// bytes, then a zlib stream), checked as it is read: the declared size must
// not exceed maxSize, the stream must be complete with a matching checksum and
// inflate to exactly the declared size. Memory grows with the data actually
// inflated, never with the declared size alone. Anything else gives the empty
// array and ok false; the empty input and the empty payload give ok true.
QByteArray uncompressPayload(QByteArrayView data, qsizetype maxSize = maxPayloadSize,
                             bool* ok = nullptr);

} // namespace Orbel::UIUtil
