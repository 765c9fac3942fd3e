// Captions of pictures and tables as they go into HTML.
#pragma once

#include <QString>

namespace Orbel::UIUtil {

// The caption as HTML: the bare inline tags a caption may use for emphasis
// (b, i, u, em, strong, sub, sup, opening and closing, without attributes,
// in any letter case) are kept; every other character that means something
// in HTML (& < > ") is escaped, so a caption can never carry other markup
// or script into a page.
QString captionToHtml(const QString& caption);

} // namespace Orbel::UIUtil
