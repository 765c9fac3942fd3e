// The items' side of the map's accessibility: names, states and the
// interfaces a screen reader is given.
#include "core/global/ideanodetypes.h"
#include "mapview/access/accessiblecanvasitem.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/canvaslinknode.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

namespace Orbel::MMView {

QAccessibleInterface* CanvasItem::accessibleInterface()
{
    if (m_accessibleId != 0) {
        if (QAccessibleInterface* kept = QAccessible::accessibleInterface(m_accessibleId))
            return kept;
    }
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
    m_accessibleId = made ? QAccessible::uniqueId(made) : 0;
    return made;
}

QAccessible::State CanvasItem::accessibleState() const
{
    QAccessible::State state;
    state.selectable = true;
    state.hotTracked = true;
    state.multiLine = true;
    state.selected = isSelected();
    state.invisible = !isVisible();
    return state;
}

QString CanvasIdeaNode::accessibleName() const
{
    const Document::IdeaNode* idea = ideaNode();
    if (!idea)
        return tr("Unknown item");
    const QString kind = Document::IdeaNodeTypes::ideaTypeTitle(idea->ideaType());
    // Kept untranslated: the kind's name is translated already and screen
    // readers' users search for these words.
    if (title().isEmpty())
        return QStringLiteral("Unnamed %1 idea").arg(kind);
    return QStringLiteral("%1 idea with title %2").arg(kind, title());
}

QAccessible::State CanvasIdeaNode::accessibleState() const
{
    QAccessible::State state = CanvasItem::accessibleState();
    state.sizeable = true;
    state.movable = true;
    return state;
}

QAccessibleInterface* CanvasIdeaNode::createAccessibleInterface()
{
    return new AccessibleCanvasIdea(this);
}

QString CanvasLinkNode::accessibleName() const
{
    if (title().isEmpty())
        return tr("Unnamed link");
    return tr("Link with title %1").arg(title());
}

QAccessible::State CanvasLinkNode::accessibleState() const
{
    QAccessible::State state = CanvasItem::accessibleState();
    state.focusable = true;
    state.selectable = true;
    state.editable = true;
    state.selectableText = true;
    state.focused = isSelected() && !isTitleEditOpen();
    state.selected = isSelected();
    return state;
}

QAccessibleInterface* CanvasLinkNode::createAccessibleInterface()
{
    return new AccessibleCanvasLink(this);
}

QString CanvasLinkNode::accessibleDescription(int) const
{
    const CanvasIdeaNode* from = fromItem();
    const CanvasIdeaNode* to = toItem();
    const QString fromName = from ? from->accessibleName() : tr("Unknown");
    const QString toName = to ? to->accessibleName() : tr("Unknown");
    const Document::LinkNode* link = linkNode();
    const bool reference = link && link->isReference();
    if (!title().isEmpty()) {
        return reference ? tr("Reference link with title %1 from %2 to %3").arg(title(), fromName, toName)
                         : tr("Link with title %1 from %2 to %3").arg(title(), fromName, toName);
    }
    return reference ? tr("Unnamed reference link from %1 to %2").arg(fromName, toName)
                     : tr("Unnamed link from %1 to %2").arg(fromName, toName);
}

} // namespace Orbel::MMView
