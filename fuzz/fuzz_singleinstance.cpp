// What another process can send to the running instance: bytes through the
// single-instance frame reader and, when they make a whole frame, the
// hand-over message decoder; and the same bytes, split at NUL, as a command
// line through the argument parser, whose files must travel in a hand-over
// message and come back unchanged.
#include "app/commandline.h"
#include "app/handovermessage.h"
#include "fuzz/fuzzsupport.h"
#include "platform/singleapp/framereader.h"

#include <QStringList>

#include <cstdlib>

using Orbel::OrbelApp::HandOverMessage;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkDecoded(const HandOverMessage& message)
{
    if (message.kind == HandOverMessage::Invalid) {
        check(message.files.isEmpty() && !message.error.isEmpty());
        return;
    }
    check(message.files.size() <= Orbel::OrbelApp::MaxHandOverPaths);
    for (const QString& file : message.files)
        check(!file.isEmpty() && file.size() <= Orbel::OrbelApp::MaxHandOverPathLength && !file.contains(QChar::Null));
    if (message.kind == HandOverMessage::Show)
        check(message.files.isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = Orbel::Fuzz::bytesOf(data, size);

    // As a peer sends them: in pieces whose sizes the first byte chooses.
    Orbel::SingleApp::FrameReader reader;
    const qsizetype piece = size > 0 ? qsizetype(data[0] % 16) + 1 : 1;
    for (qsizetype offset = 0; offset < bytes.size(); offset += piece)
        reader.feed(bytes.constData() + offset, std::min(piece, bytes.size() - offset));
    check(reader.bufferedBytes() <= qsizetype(Orbel::SingleApp::FrameReader::MaxFrameBytes));
    if (reader.state() == Orbel::SingleApp::FrameReader::Complete) {
        const HandOverMessage message = Orbel::OrbelApp::decodeHandOverMessage(reader.message());
        checkDecoded(message);
        if (message.kind == HandOverMessage::Open) {
            const HandOverMessage again =
                Orbel::OrbelApp::decodeHandOverMessage(Orbel::OrbelApp::encodeHandOverMessage(message.files));
            check(again.kind == HandOverMessage::Open && again.files == message.files);
        }
    }
    checkDecoded(Orbel::OrbelApp::decodeHandOverMessage(QString::fromUtf8(bytes)));

    // As a command line.
    QStringList arguments{ QStringLiteral("/usr/bin/orbel") };
    for (const QByteArray& argument : bytes.split('\0'))
        arguments.append(QString::fromLocal8Bit(argument));
    const Orbel::OrbelApp::CommandLine commandLine =
        Orbel::OrbelApp::readCommandLine(arguments, QStringLiteral("/home/user"));
    check(commandLine.arguments.size() == arguments.size());
    for (const QString& file : commandLine.files)
        check(file.startsWith(QLatin1Char('/')));
    const QString message = Orbel::OrbelApp::encodeHandOverMessage(commandLine.files);
    const HandOverMessage decoded = Orbel::OrbelApp::decodeHandOverMessage(message);
    checkDecoded(decoded);
    if (decoded.kind != HandOverMessage::Invalid)
        check(decoded.files == commandLine.files);
    return 0;
}
