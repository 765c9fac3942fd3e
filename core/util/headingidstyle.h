#pragma once

#include "core/util/headingid.h"
#include "core/util/numberstyle.h"

#include <QList>
#include <QString>

namespace Orbel::Util {

// How heading numbers are written: a number style per level (nine levels,
// deeper levels use the last one) and whether all levels are shown.
// Its text form is "all,1.a.i..." or "drop,...".
class HeadingIdStyle
{
public:
    static constexpr int LevelCount = 9;

    HeadingIdStyle();
    HeadingIdStyle(const HeadingIdStyle&) = default;
    explicit HeadingIdStyle(const QString& text);
    virtual ~HeadingIdStyle() = default;

    HeadingIdStyle& operator=(const HeadingIdStyle&) = default;

    // Reads a style text onto this style; levels the text does not reach keep their style.
    void parse(const QString& text);

    NumberStyle levelStyle(int level) const;
    void setLevelStyle(int level, NumberStyle style);

    bool allLevels() const { return m_allLevels; }
    void setAllLevels(bool allLevels) { m_allLevels = allLevels; }

    // "all," or "drop," followed by levelKeys().
    QString toString() const;
    // The nine key characters joined by "."; a level in no style writes "?".
    QString levelKeys() const;

    QString format(const HeadingId& id, bool noTrailingDot, bool allLevels) const;
    HeadingId parseHeadingId(const QString& text) const;

private:
    QList<NumberStyle> m_levelStyles;
    bool m_allLevels = true;
};

} // namespace Orbel::Util
