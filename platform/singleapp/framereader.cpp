/*
 * Collects one length-prefixed text from chunks of any size, and builds such frames for sending.
 * Header and body progress survive between calls, so one object reads one frame.
 */
#include "platform/singleapp/framereader.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace Orbel::SingleApp {

FrameReader::State FrameReader::feed(const char* data, qsizetype size)
{
    if (m_state != NeedMore || size <= 0)
        return m_state;
    qsizetype offset = 0;
    if (m_headerBytes < 4) {
        // A first chunk of 6 bytes gives 4 to the header and leaves 2 for the body.
        const qsizetype take = std::min<qsizetype>(4 - m_headerBytes, size);
        std::copy(data, data + take, m_header + m_headerBytes);
        m_headerBytes += int(take);
        offset = take;
        if (m_headerBytes < 4)
            return m_state;
        m_length = qFromBigEndian<quint32>(m_header);
        if (m_length == 0 || m_length > MaxFrameBytes) {
            m_state = Bad;
            return m_state;
        }
        m_body.reserve(qsizetype(m_length));
    }

    const qsizetype wanted = qsizetype(m_length) - m_body.size();
    // Bytes past the announced length are dropped, not kept for another frame.
    m_body.append(data + offset, std::min(wanted, size - offset));
    if (m_body.size() < qsizetype(m_length))
        return m_state;

    // Decoding waits for the whole body, as a chunk can end inside a character; Stateless makes a
    // sequence cut short at the end an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(m_body);
    m_body.clear();
    m_body.squeeze();
    if (decoder.hasError()) {
        m_state = Bad;
        return m_state;
    }
    m_message = std::move(text);
    m_state = Complete;
    return m_state;
}

QByteArray FrameReader::encode(const QString& message)
{
    const QByteArray text = message.toUtf8();
    // feed() would answer either length with Bad.
    if (text.isEmpty() || text.size() > qsizetype(MaxFrameBytes))
        return QByteArray();
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    frame.append(text);
    return frame;
}

} // namespace Orbel::SingleApp
