// The pictures of the link width, pen style and arrow style commands, drawn
// rather than loaded so that they show exactly what the command sets.
#pragma once

#include <QPixmap>

namespace Orbel::MMView::CommandIcons {

// The side of every command icon: the icon database's icon size, 16
// without one.
int iconSide();

// A black line of that width (at most the side) from the left edge to three
// quarters of the side; a transparent square for a negative width.
QPixmap linkWidthIcon(int width, int side = iconSide());
// A black one-pixel line across the middle in the pen style.
QPixmap penStyleIcon(int penStyle, int side = iconSide());
// A line across the middle with heads of the style a third of the side in
// size: at the right end for direction 1, the left end for 2, both for 3.
// A transparent square when either is -1.
QPixmap arrowStyleIcon(int direction, int arrowStyle, int side = iconSide());

} // namespace Orbel::MMView::CommandIcons
