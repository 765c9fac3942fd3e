/*
 * Turns a list of files into one line of text for the running instance, and such a line back into
 * files. Percent-encoding each path before joining keeps the separator unambiguous. Decoding
 * checks the limits from the cheapest to the most detailed, and each failure returns a fresh
 * result that carries only an error.
 */
#include "app/handovermessage.h"

#include <QByteArray>
#include <QUrl>

namespace Orbel::OrbelApp {

namespace {

const QLatin1String openWord("open");
const QLatin1Char separator('?');

HandOverMessage invalid(const QString& error)
{
    HandOverMessage result;
    result.error = error;
    return result;
}

} // namespace

QString encodeHandOverMessage(const QStringList& files)
{
    QStringList pieces;
    for (const QString& file : files) {
        if (!file.isEmpty())
            pieces.append(QString::fromLatin1(QUrl::toPercentEncoding(file)));
    }
    if (pieces.isEmpty())
        return QStringLiteral("show");
    // The paths "/a?b" and "/c" become "open %2Fa%3Fb?%2Fc": the only bare "?" left is the
    // separator.
    return openWord + QLatin1Char(' ') + pieces.join(separator);
}

HandOverMessage decodeHandOverMessage(const QString& message)
{
    // Counts UTF-8 bytes, not QString units, and does so before any splitting, so an oversized
    // message costs no further work.
    if (message.toUtf8().size() > MaxHandOverMessageBytes)
        return invalid(QStringLiteral("message longer than %1 bytes").arg(MaxHandOverMessageBytes));
    if (!message.startsWith(openWord)) {
        HandOverMessage result;
        result.kind = HandOverMessage::Show;
        return result;
    }

    // After "open" and its blank.
    const QString list = message.mid(openWord.size() + 1);
    if (list.isEmpty())
        return invalid(QStringLiteral("no files"));
    const QStringList pieces = list.split(separator);
    if (pieces.size() > MaxHandOverPaths)
        return invalid(QStringLiteral("more than %1 files").arg(MaxHandOverPaths));

    HandOverMessage result;
    result.files.reserve(pieces.size());
    for (const QString& piece : pieces) {
        const QString path = QUrl::fromPercentEncoding(piece.toUtf8());
        if (path.isEmpty())
            return invalid(QStringLiteral("an empty path"));
        // The length is checked after decoding, so "%2F" counts as one character.
        if (path.size() > MaxHandOverPathLength)
            return invalid(QStringLiteral("a path longer than %1 characters").arg(MaxHandOverPathLength));
        if (path.contains(QChar::Null))
            return invalid(QStringLiteral("a path holding a NUL character"));
        result.files.append(path);
    }
    result.kind = HandOverMessage::Open;
    return result;
}

} // namespace Orbel::OrbelApp
