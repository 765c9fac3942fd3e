// The frame of a single-instance message: a 4-byte big-endian length, then
// that many bytes of UTF-8 text. The receiver answers a whole frame with one
// byte (AckByte).
#pragma once

#include <QByteArray>
#include <QString>

namespace Orbel::SingleApp {

class FrameReader
{
public:
    // The largest text a frame may carry, in bytes.
    static constexpr quint32 MaxFrameBytes = 1024 * 1024;
    static constexpr char AckByte = '\x01';

    enum State {
        NeedMore,
        Complete,
        Bad, // too long, empty or not UTF-8
    };

    // Takes the next bytes of the connection. The announced length is
    // checked before anything is kept for the text, so a peer announcing
    // more than MaxFrameBytes costs nothing. Once the state is Complete or
    // Bad, further bytes are ignored.
    State feed(const char* data, qsizetype size);
    State feed(const QByteArray& bytes) { return feed(bytes.constData(), bytes.size()); }

    State state() const { return m_state; }
    // The text of a complete frame; empty otherwise.
    QString message() const { return m_message; }
    // Bytes held for the text so far (never more than the announced length).
    qsizetype bufferedBytes() const { return m_body.size(); }

    // The frame of a text; empty when the text is empty or longer than
    // MaxFrameBytes in UTF-8.
    static QByteArray encode(const QString& message);

private:
    State m_state = NeedMore;
    char m_header[4] = {};
    int m_headerBytes = 0;
    quint32 m_length = 0;
    QByteArray m_body;
    QString m_message;
};

} // namespace Orbel::SingleApp
