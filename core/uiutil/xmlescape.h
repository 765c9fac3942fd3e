// Free text stored in XML escaped once more than the XML writer escapes it.
#pragma once

#include <QString>

namespace Orbel::UIUtil {

// "&", "<", ">" and the double quote as entities; the apostrophe stays.
QString escapeXmlEntities(const QString& text);
// The five predefined entities and decimal references of up to three digits;
// "&amp;" last, so escaped entity texts come back as written.
QString unescapeXmlEntities(const QString& text);

} // namespace Orbel::UIUtil
