#include "widgets/text/languagenames.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Orbel::UIUtil {

namespace {

// Every name of every locale Qt knows, to its locale; built once, because
// listing Qt's locales is far slower than a look-up.
class LocaleNames
{
public:
    LocaleNames()
    {
        QList<QLocale> all = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                      QLocale::AnyTerritory);
        // The first entry is the C locale, which names no language.
        if (!all.isEmpty())
            all.removeFirst();
        for (const QLocale& locale : std::as_const(all)) {
            const QString language = QLocale::languageToCode(locale.language());
            const QString script = QLocale::scriptToCode(locale.script());
            const QString territory = QLocale::territoryToCode(locale.territory());
            // Qt writes the shortest name ("pt" for Portuguese in Brazil);
            // a stored code may spell out what that name implies.
            add(locale.bcp47Name(), locale);
            add(language + QLatin1Char('-') + script + QLatin1Char('-') + territory, locale);
            add(language + QLatin1Char('-') + territory, locale);
            add(language + QLatin1Char('-') + script, locale);
            // The first locale of each language is the language's own:
            // Qt lists it before the other territories.
            const QString languageKey = language.toCaseFolded();
            if (!m_languages.contains(languageKey))
                m_languages.insert(languageKey, locale);
        }
    }

    // The locale a whole code names, else none.
    const QLocale* byName(const QString& code) const
    {
        const auto found = m_names.constFind(code);
        return found == m_names.constEnd() ? nullptr : &found.value();
    }

    const QLocale* byLanguage(const QString& language) const
    {
        const auto found = m_languages.constFind(language);
        return found == m_languages.constEnd() ? nullptr : &found.value();
    }

private:
    void add(const QString& name, const QLocale& locale)
    {
        const QString key = name.toCaseFolded();
        if (!m_names.contains(key))
            m_names.insert(key, locale);
    }

    QHash<QString, QLocale> m_names;
    QHash<QString, QLocale> m_languages;
};

const LocaleNames& localeNames()
{
    static const LocaleNames names;
    return names;
}

} // namespace

QLocale localeForCode(const QString& code)
{
    if (code.isEmpty())
        return QLocale();
    QString normalised = code.toCaseFolded();
    normalised.replace(QLatin1Char('_'), QLatin1Char('-'));
    const LocaleNames& names = localeNames();
    if (const QLocale* locale = names.byName(normalised))
        return *locale;
    const QString language = normalised.section(QLatin1Char('-'), 0, 0);
    if (const QLocale* locale = names.byLanguage(language))
        return *locale;
    return QLocale();
}

QString languageDisplayName(const QString& code)
{
    if (code.isEmpty())
        return QString();
    QString name = QLocale::languageToString(localeForCode(code).language());
    if (code.contains(QLatin1Char('-')) || code.contains(QLatin1Char('_'))) {
        static const QRegularExpression separators(QStringLiteral("[-_]"));
        const QStringList parts = code.split(separators, Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            name += QStringLiteral(" (%1)").arg(parts.last().toUpper());
    }
    return name;
}

} // namespace Orbel::UIUtil
