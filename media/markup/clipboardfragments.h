// Whether HTML that a web browser put on the clipboard is just one image or
// just one hyperlink, so that a paste can make an image or a link instead of
// rich text.
//
// A browser fragment comes in one of two forms. Windows browsers and Firefox
// wrap it in html and body elements and mark it with "<!--StartFragment-->"
// and "<!--EndFragment-->". Chromium on Linux puts the bare fragment, usually
// after a meta element, with neither the markers nor html or body; then the
// whole text is the fragment. A text with only one of the markers, or with
// html or body elements but no markers, is no browser fragment.
#pragma once

#include <QImage>
#include <QPair>
#include <QString>
#include <QUrl>

namespace Orbel::UIUtil {

// True when the text, read as a rich-text document, holds at most one image
// and nothing else (an empty text counts).
bool isSingleImageHtml(const QString& html);

// The image of the fragment's only image tag when its src is a
// "data:<type>/<format>;base64,<data>" URI, and its name (title, else alt,
// else "image"). A null image and an empty name when the fragment is not a
// single image in that form or the data is too large; a null image with the
// name when the data does not decode.
QPair<QImage, QString> dataUriImageFromHtmlFragment(const QString& html);

// The address of the fragment's only image and its name as above. Only http
// and https addresses are given, as the caller fetches them; others give an
// empty URL and an empty name.
QPair<QUrl, QString> imageUrlFromHtmlFragment(const QString& html);

// The target and the text of the fragment's only hyperlink; an empty URL and
// an empty text unless there is exactly one.
QPair<QUrl, QString> anchorUrlFromHtmlFragment(const QString& html);

} // namespace Orbel::UIUtil
