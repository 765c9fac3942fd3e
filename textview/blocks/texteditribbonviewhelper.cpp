/*
 * Picks the ribbon context for an idea block by comparing the kind number for equality, so a value
 * such as 160 (32 + 128) gets "text", not "table" or "image".
 */
#include "textview/blocks/texteditribbonviewhelper.h"

namespace Orbel::TView {

TextEditRibbonViewHelper::TextEditRibbonViewHelper(OrbelBase::Container* container)
    : RibbonMan::RibbonView(container)
{
}

TextEditRibbonViewHelper::~TextEditRibbonViewHelper() = default;

QStringList TextEditRibbonViewHelper::ribbonContexts(int ideaKind)
{
    if (ideaKind == 32)
        return {QStringLiteral("table")};
    if (ideaKind == 128)
        return {QStringLiteral("image")};
    return {QStringLiteral("text")};
}

} // namespace Orbel::TView
