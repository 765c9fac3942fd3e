// Language codes stored with documents ("en-GB", "pt_BR") as locales and as
// the names the home page shows.
#pragma once

class QLocale;
class QString;

namespace Orbel::UIUtil {

// The locale a language code stands for: the first of Qt's locales that the
// code names exactly (a BCP 47 name, "_" read as "-", letter case ignored;
// "pt-BR" and "sr-Latn-RS" name the locales Qt writes as "pt" and
// "sr-Latn"), else the first whose language is the code's first subtag;
// the default locale for an empty code or one that names no language.
QLocale localeForCode(const QString& code);

// The English name of the code's language, with " (%1)" and the code's last
// "-" or "_" part in upper case when the code has one: "English (GB)". The
// empty text for an empty code.
QString languageDisplayName(const QString& code);

} // namespace Orbel::UIUtil
