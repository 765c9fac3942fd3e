// The ribbon as it was before it drew its look: one style sheet on the
// ribbon (kept here as the reference), group boxes with their own, and no
// drawn look on any of its widgets. And the palettes the ribbon tests switch
// between.
#pragma once

#include <QPalette>
#include <QString>

namespace Orbel::RibbonLib {
class Ribbon;
}

namespace Orbel::Test {

// The ribbon's sheet as the program set it.
QString oldRibbonSheet();
// Takes the drawn look off a ribbon and gives it its old sheets. Returns
// false when something of the look is left.
bool giveOldRibbonSheets(RibbonLib::Ribbon* ribbon);

// A test palette by name, made from light: "light" is light itself, "dark"
// and "dim" are dark ones, "custom" a light one of other colours.
QPalette namedTestPalette(const QPalette& light, const QString& name);

} // namespace Orbel::Test
