/*
 * Supplies fixed start-up data: file type lists whose three strings are told apart only by
 * position, and a colour table handed slot by slot to UIUtil's theme colours.
 */
#include "app/applicationdefaults.h"

#include "core/uiutil/themecolors.h"

namespace Orbel::OrbelApp {

QStringList documentFileTypeDescriptor()
{
    return { QStringLiteral("vlod"), QStringLiteral("Conflora.Document"), QStringLiteral("application/x-conflora-doc") };
}

QStringList templateFileTypeDescriptor()
{
    return { QStringLiteral("vlot"), QStringLiteral("Conflora.Template"),
             QStringLiteral("application/x-conflora-template") };
}

void applyApplicationDefaults()
{
    // In this order: the first call makes the table.
    static const struct
    {
        // Each slot appears once, so no entry overrides another; the slots are not in ascending
        // order, as 1 comes before 0 and 7 before 6.
        int slot;
        const char* color;
    } colors[] = {
        { 1, "#F7B280" },  { 0, "#80F7B280" }, { 2, "#F7B280" },  { 3, "#F7B280" },  { 4, "#FAD3B7" },
        { 5, "#FAD3B7" },  { 7, "#47474d" },   { 6, "#000000" },  { 8, "#000000" },  { 9, "#000000" },
        { 10, "#000000" }, { 13, "#000000" },  { 14, "#47474d" }, { 15, "#B3A9A2" }, { 12, "#ffffff" },
        { 11, "#F7B280" }, { 16, "#000000" },  { 17, "#595857" }, { 24, "#efefef" },
    };
    for (const auto& entry : colors)
        Orbel::UIUtil::setThemeColor(entry.slot, QString::fromLatin1(entry.color));
}

} // namespace Orbel::OrbelApp
