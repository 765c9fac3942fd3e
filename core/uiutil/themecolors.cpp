/*
 * Keeps one process-wide table of theme colours and hands them out as colours, names or style
 * sheet text. Text is parsed by colorFromName when a slot is set, and the name functions build on
 * themeColor. Fill the slots before reading them; callers on several threads must do their own
 * locking.
 */
#include "core/uiutil/themecolors.h"

#include "core/uiutil/colornames.h"

#include <QColor>
#include <QList>
#include <QtDebug>

#include <optional>

namespace Orbel::UIUtil {

namespace {

// Absent until the first setThemeColor; lives until the process ends.
std::optional<QList<QColor>>& table()
{
    static std::optional<QList<QColor>> colors;
    return colors;
}

bool isSlot(int slot)
{
    return slot >= 0 && slot < ThemeColorCount;
}

} // namespace

void setThemeColor(int slot, const QString& colorText)
{
    if (!isSlot(slot)) {
        qWarning("setThemeColor(): no theme colour %d", slot);
        return;
    }
    auto& colors = table();
    // Creates all 25 slots at once, so after setting only slot 3 the other 24 read as invalid, no
    // longer as black.
    if (!colors)
        colors.emplace(ThemeColorCount, QColor());
    (*colors)[slot] = colorFromName(colorText);
}

QColor themeColor(int slot)
{
    const auto& colors = table();
    if (!colors || !isSlot(slot))
        return QColor(Qt::black);
    return colors->at(slot);
}

QString themeColorName(int slot)
{
    return colorToName(themeColor(slot));
}

QString themeColorRgbName(int slot)
{
    return colorFromName(themeColorName(slot)).toRgb().name(QColor::HexRgb);
}

QString replaceThemePlaceholders(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("[THEMESTANDARDENABLED]"), themeColorName(1), Qt::CaseSensitive);
    result.replace(QLatin1String("[THEMEWHITEBACKDROUNDCOLOR]"), themeColorName(12), Qt::CaseSensitive);
    return result;
}

} // namespace Orbel::UIUtil
