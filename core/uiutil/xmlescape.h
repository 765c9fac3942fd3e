// Free text stored in XML escaped once more than the XML writer escapes it.
#pragma once

#include <QString>

namespace Orbel::UIUtil {

// "&", "<", ">" and the double quote as entities; the apostrophe stays.
QString escapeXmlEntities(const QString& text);
// The five predefined entities and decimal references of up to three digits;
// "&amp;" last, so escaped entity texts come back as written.
QString unescapeXmlEntities(const QString& text);

// Whether an XML 1.0 document can hold every character of the text (as such
// or as a reference): no control characters but tab, line feed and carriage
// return, no lone surrogates, neither U+FFFE nor U+FFFF.
bool isXmlText(const QString& text);
// The text without the characters isXmlText refuses, for writers whose output
// must open again whatever a user typed or pasted.
QString toXmlText(const QString& text);

} // namespace Orbel::UIUtil
