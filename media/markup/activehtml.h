// Rich text that came with a document, made safe to put into a page that a
// browser opens.
#pragma once

#include <QString>

namespace Orbel::UIUtil {

// The HTML without what a browser could run or be sent elsewhere by: script,
// style, iframe, noscript, template and noframes elements with their
// content; object, embed, applet, param, frame, frameset, base, meta, link
// and form controls' form tags; event handler attributes (on...); and
// link and source attributes whose URL is javascript:, vbscript: or data:
// other than a picture; comments and other markup declarations. A "<" that
// starts no tag is written as "&lt;", as a browser reads it. Everything else
// is kept as it stands (a tag that loses an attribute is written again with
// the others' values in double quotes), so rich text that held none of these
// comes back unchanged. Tags are read as a browser's tokenizer reads them. A
// tag or element left open at the end goes with the rest.
QString removeActiveHtml(const QString& html);

} // namespace Orbel::UIUtil
