// The accessibility factory of the map canvas: Qt asks it, by class name,
// for the interfaces of the canvas view and of its idea and link items.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace Orbel::MMView {

// None unless the name is one of the canvas classes' full names, exactly, and
// the object is of that class: Qt's own factories answer for the rest.
QAccessibleInterface* canvasAccessibleFactory(const QString& className, QObject* object);

} // namespace Orbel::MMView
