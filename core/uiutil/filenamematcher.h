// Tests file names against a search pattern of blank-separated words.
#pragma once

#include <QString>
#include <QStringList>

namespace Orbel::UIUtil {

class FileNameMatcher
{
public:
    enum Flag {
        WholeWords = 1, // each word must stand between blanks or the name's ends
        CaseSensitive = 2,
    };

    // The pattern is split at every blank; empty words (two blanks in a row, a
    // blank at either end) are kept.
    FileNameMatcher(const QString& pattern, int flags);

    // True when the name contains every word. With WholeWords only each word's
    // first occurrence is tested for the blanks around it.
    bool matches(const QString& name) const;

    QStringList words() const { return m_words; }
    int flags() const { return m_flags; }

private:
    QStringList m_words;
    int m_flags;
};

} // namespace Orbel::UIUtil
