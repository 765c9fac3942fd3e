// Opening links with the handler the desktop registers for them.
#pragma once

#include <QUrl>

class QString;

namespace Orbel::UIUtil {

// The text with every line feed replaced by "%0D%0A", then every tab by
// "%09", then every blank by "%20".
QString encodeLinkText(const QString& text);

// What openLink makes of a link text, without opening anything.
struct LinkTarget
{
    // The URL handed to the desktop; empty when the text gives none.
    QUrl url;
    // True when the target is a local file that would run as a program
    // (a program, a script or a launcher): links that documents carry never
    // start those.
    bool refused = false;
};

// An existing path, and a text beginning with "file:" that is not
// "file:///", become the file URL of the absolute path ("file://host/..."
// passes unchanged); any other text is read as a URL in tolerant mode.
LinkTarget linkTarget(const QString& text);

// Opens a path or URL text with the desktop's handler. True when the
// desktop accepted it; on failure, or for a refused target, *errorCode
// (when given) becomes -1. Shows nothing: callers report failures.
bool openLink(const QString& text, int* errorCode = nullptr);

// The URL's text, encoded with encodeLinkText, through openLink.
bool openUrl(const QUrl& url, int* errorCode = nullptr);

} // namespace Orbel::UIUtil
