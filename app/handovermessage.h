// The message a second start hands to the running instance: "show", or
// "open " followed by the files joined by "?", each path percent-encoded
// (paths on this system may hold "?" themselves). The sender encodes with
// encodeHandOverMessage; the receiver decodes with decodeHandOverMessage,
// which holds the limits.
#pragma once

#include <QString>
#include <QStringList>

namespace Orbel::OrbelApp {

// Limits of a message; one that breaks any decodes to an error.
inline constexpr qsizetype MaxHandOverMessageBytes = 1024 * 1024; // UTF-8
inline constexpr qsizetype MaxHandOverPaths = 1000;
inline constexpr qsizetype MaxHandOverPathLength = 4096; // characters

struct HandOverMessage
{
    enum Kind {
        Invalid,
        Show, // bring the running instance's window to the front
        Open, // open the files
    };
    Kind kind = Invalid;
    QStringList files;
    // Why the message is Invalid (for the log).
    QString error;
};

// "show" for no files; otherwise "open " and the encoded paths. Empty paths
// are left out.
QString encodeHandOverMessage(const QStringList& files);

// Every message that does not begin with "open" is Show. An "open" message
// gives all its paths, or none and an error when it breaks a limit or holds
// an empty path or one with a NUL: never a partial list.
HandOverMessage decodeHandOverMessage(const QString& message);

} // namespace Orbel::OrbelApp
