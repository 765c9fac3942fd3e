/*
 * Connects the canvas classes to Qt's accessibility: it makes interfaces by class name, finds them
 * again by id and sends events about their objects. The factory leaves the making to the object
 * itself, and Qt registers the result under an id that callers can keep in place of a pointer.
 */
#include "mapview/access/canvasaccessiblefactory.h"

#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitletextedit.h"

#include <QAccessible>
#include <QLatin1String>

namespace Orbel::MMView {

QAccessibleInterface* keptAccessibleInterface(QObject* object, QAccessible::Id* id)
{
    // An id of 0 means nothing is kept yet. An id whose interface Qt has since deleted finds
    // nothing, and a new interface is asked for below.
    if (*id != 0) {
        if (QAccessibleInterface* kept = QAccessible::accessibleInterface(*id))
            return kept;
    }
    QAccessibleInterface* made = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    *id = made ? QAccessible::uniqueId(made) : 0;
    return made;
}

void tellScreenReaders(QObject* object, QAccessible::Event event)
{
    if (!object || !QAccessible::isActive())
        return;
    // The event can live on the stack, as it is used only during the call below.
    QAccessibleEvent told(object, event);
    QAccessible::updateAccessibility(&told);
}

QAccessibleInterface* canvasAccessibleFactory(const QString& className, QObject* object)
{
    // Qt tries the names of the object's base classes too, so a null answer for one name lets its
    // search go on.
    if (!object)
        return nullptr;
    // Qt keeps what this makes, one interface per object, and asks again
    // only once the object is gone.
    if (className == QLatin1String("Orbel::MMView::CanvasView")) {
        auto* view = qobject_cast<CanvasView*>(object);
        return view ? view->createAccessibleInterface() : nullptr;
    }
    if (className == QLatin1String("Orbel::MMView::CanvasIdeaNode")) {
        auto* idea = qobject_cast<CanvasIdeaNode*>(object);
        return idea ? idea->createAccessibleInterface() : nullptr;
    }
    if (className == QLatin1String("Orbel::MMView::CanvasLinkNode")) {
        auto* link = qobject_cast<CanvasLinkNode*>(object);
        return link ? link->createAccessibleInterface() : nullptr;
    }
    if (className == QLatin1String("Orbel::MMView::CanvasIdeaTitleTextEdit")) {
        auto* edit = qobject_cast<CanvasIdeaTitleTextEdit*>(object);
        return edit ? edit->createAccessibleInterface() : nullptr;
    }
    if (className == QLatin1String("Orbel::MMView::CanvasLinkTitleTextEdit")) {
        auto* edit = qobject_cast<CanvasLinkTitleTextEdit*>(object);
        return edit ? edit->createAccessibleInterface() : nullptr;
    }
    return nullptr;
}

} // namespace Orbel::MMView
