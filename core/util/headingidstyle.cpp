#include "core/util/headingidstyle.h"

#include <QStringList>

namespace Orbel::Util {

HeadingIdStyle::HeadingIdStyle()
    : m_levelStyles(LevelCount, NumberStyleNone)
{
}

HeadingIdStyle::HeadingIdStyle(const QString& text)
    : HeadingIdStyle()
{
    parse(QString::fromLatin1(text.toLatin1()));
}

void HeadingIdStyle::parse(const QString& text)
{
    QString levelText = text;
    const QStringList prefixed = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Two pieces that do not start with "all" or "drop" are two levels
    // divided by a comma (as style detection writes them): read the whole text.
    if (prefixed.size() == 2) {
        if (prefixed.first() == QLatin1String("all")) {
            m_allLevels = true;
            levelText = prefixed.last();
        } else if (prefixed.first() == QLatin1String("drop")) {
            m_allLevels = false;
            levelText = prefixed.last();
        }
    }

    for (QChar divider : {u',', u':', u';', u'}', u']', u')', u'/', u'-'})
        levelText.replace(divider, QLatin1Char('.'));
    const QStringList pieces = levelText.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (int k = 0; k < pieces.size() && k < LevelCount; ++k)
        m_levelStyles[k] = keyToNumberStyle(pieces.at(k).at(0).toLatin1());
}

NumberStyle HeadingIdStyle::levelStyle(int level) const
{
    return m_levelStyles.at(qBound(0, level, LevelCount - 1));
}

void HeadingIdStyle::setLevelStyle(int level, NumberStyle style)
{
    if (level >= 0 && level < LevelCount)
        m_levelStyles[level] = style;
}

QString HeadingIdStyle::toString() const
{
    return (m_allLevels ? QStringLiteral("all,") : QStringLiteral("drop,")) + levelKeys();
}

QString HeadingIdStyle::levelKeys() const
{
    QStringList keys;
    for (NumberStyle style : m_levelStyles) {
        // A null character would make the stored style text invalid XML;
        // "?" reads back as no style just the same.
        const char key = numberStyleToKey(style);
        keys << QString(QLatin1Char(key ? key : '?'));
    }
    return keys.join(QLatin1Char('.'));
}

QString HeadingIdStyle::format(const HeadingId& id, bool noTrailingDot, bool allLevels) const
{
    const int count = id.levelCount();
    if (count == 0)
        return QString();
    const int first = m_allLevels && allLevels ? 0 : count - 1;
    QStringList parts;
    for (int k = first; k < count; ++k)
        parts << numberToString(levelStyle(k), id.level(k));
    QString text = parts.join(QLatin1Char('.'));
    if (!noTrailingDot && !text.isEmpty())
        text += QLatin1Char('.');
    return text;
}

HeadingId HeadingIdStyle::parseHeadingId(const QString& text) const
{
    QString plain = text;
    // "]" and "-" do not divide levels when numbers are read back.
    for (QChar divider : {u',', u':', u';', u'}', u')', u'/'})
        plain.replace(divider, QLatin1Char('.'));
    const QStringList pieces = plain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    HeadingId id;
    for (int k = 0; k < pieces.size() && k < LevelCount; ++k)
        id.append(stringToNumber(levelStyle(k), pieces.at(k)));
    return id;
}

} // namespace Orbel::Util
