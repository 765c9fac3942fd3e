// The accessibility factory of the map canvas: Qt asks it, by class name,
// for the interfaces of the canvas view and of its idea and link items.
#pragma once

#include <QAccessible>
#include <QString>

class QAccessibleInterface;
class QObject;

namespace Orbel::MMView {

// None unless the name is one of the canvas classes' full names, exactly, and
// the object is of that class: Qt's own factories answer for the rest.
QAccessibleInterface* canvasAccessibleFactory(const QString& className, QObject* object);

// The object's interface kept by its id: Qt deletes an interface together
// with its object, so a raw pointer could outlive it. Asks Qt (and so the
// factory) only when none is kept.
QAccessibleInterface* keptAccessibleInterface(QObject* object, QAccessible::Id* id);

// An event about the object for screen readers, only while one listens:
// sending one makes the object's interface.
void tellScreenReaders(QObject* object, QAccessible::Event event);

} // namespace Orbel::MMView
