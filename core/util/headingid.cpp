/*
 * Reads, edits, compares and writes hierarchical heading numbers, held as a list of integers
 * beside an identity. Text is split at its level dividers into the list, and toString() joins the
 * list again with dots. The comparisons look at the identity first and at the levels only when the
 * identities match.
 */
#include "core/util/headingid.h"

#include <QStringList>

namespace Orbel::Util {

HeadingId::HeadingId(const QList<int>& levels)
    : m_levels(levels)
{
}

HeadingId::HeadingId(const QString& text)
{
    QString plain = QString::fromLatin1(text.toLatin1());
    // "]" and "-" do not divide levels here.
    for (QChar divider : {u',', u':', u';', u'}', u')', u'/'})
        plain.replace(divider, QLatin1Char('.'));
    // Empty pieces vanish: "1.2)" gives the levels 1 and 2, "1..3" gives 1 and 3.
    const QStringList pieces = plain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces)
        m_levels.append(piece.toInt());
}

void HeadingId::incrementLast()
{
    if (!m_levels.isEmpty())
        ++m_levels.last();
}

void HeadingId::removeLast()
{
    if (!m_levels.isEmpty())
        m_levels.removeLast();
}

QString HeadingId::toString() const
{
    QStringList parts;
    parts.reserve(m_levels.size());
    for (int number : m_levels)
        parts << QString::number(number);
    return parts.join(QLatin1Char('.'));
}

bool HeadingId::operator==(const HeadingId& other) const
{
    return m_id == other.m_id && m_levels == other.m_levels;
}

bool HeadingId::levelsDiffer(const HeadingId& other) const
{
    return m_id == other.m_id && m_levels != other.m_levels;
}

bool HeadingId::operator<(const HeadingId& other) const
{
    if (*this == other)
        return false;
    if (m_id != other.m_id)
        return m_id < other.m_id;
    // Levels compare as numbers, not as text, so 1.9 comes before 1.10. When all shared levels are
    // equal the shorter list orders first: 1.2 before 1.2.1.
    const qsizetype common = qMin(m_levels.size(), other.m_levels.size());
    for (qsizetype k = 0; k < common; ++k) {
        if (m_levels.at(k) != other.m_levels.at(k))
            return m_levels.at(k) < other.m_levels.at(k);
    }
    return m_levels.size() < other.m_levels.size();
}

bool HeadingId::operator>(const HeadingId& other) const
{
    return other < *this;
}

} // namespace Orbel::Util
