/*
 * Splits a pattern into words once and then requires each of them somewhere in a name, in any
 * order. Without CaseSensitive both sides are lower-cased before they are compared.
 */
#include "core/uiutil/filenamematcher.h"

namespace Orbel::UIUtil {

// Reads the parameter flags because m_words is initialised before m_flags.
FileNameMatcher::FileNameMatcher(const QString& pattern, int flags)
    : m_words((flags & CaseSensitive ? pattern : pattern.toLower()).split(QLatin1Char(' ')))
    , m_flags(flags)
{
}

bool FileNameMatcher::matches(const QString& name) const
{
    const QString text = m_flags & CaseSensitive ? name : name.toLower();
    const QChar blank(QLatin1Char(' '));
    for (const QString& word : m_words) {
        const qsizetype at = text.indexOf(word);
        if (at < 0)
            return false;
        if (m_flags & WholeWords) {
            const qsizetype end = at + word.size();
            if (at > 0 && text.at(at - 1) != blank)
                return false;
            if (end < text.size() && text.at(end) != blank)
                return false;
        }
    }
    return true;
}

} // namespace Orbel::UIUtil
