// The items' side of the map's accessibility: names, states and the
// interfaces a screen reader is given.
#include "core/global/ideanodetypes.h"
#include "mapview/access/accessiblecanvasitem.h"
#include "mapview/access/accessiblecanvastitleedit.h"
#include "mapview/access/canvasaccessiblefactory.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvasitem.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitletextedit.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

namespace Orbel::MMView {

// Answers what a screen reader asks about ideas, links and their title editors: name, state,
// description and the interface object that represents them. The accessibleInterface() methods go
// through one shared helper, handing it the object and the address of its own id, while the
// createAccessibleInterface() methods build the wrapper. For ideas and title editors, building it
// also connects the signals that later report changes. States are layered: the base item sets the
// common flags, then ideas and links add theirs. A link's description is built from the names of
// the ideas at its ends.
QAccessibleInterface* CanvasItem::accessibleInterface()
{
    return keptAccessibleInterface(this, &m_accessibleId);
}

QAccessible::State CanvasItem::accessibleState() const
{
    QAccessible::State state;
    state.selectable = true;
    state.hotTracked = true;
    state.multiLine = true;
    state.selected = isSelected();
    // The reverse of isVisible(), which is also false while a parent item is hidden.
    state.invisible = !isVisible();
    return state;
}

QString CanvasIdeaNode::accessibleName() const
{
    const Document::IdeaNode* idea = ideaNode();
    // Without the idea node there is no type to name, so this has to come before ideaType() is
    // read.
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
    // Starts from the base state so that selection and visibility stay in step with the other
    // items.
    QAccessible::State state = CanvasItem::accessibleState();
    state.sizeable = true;
    state.movable = true;
    return state;
}

// The unique connections keep a repeated call on the same idea from reporting each change twice.
QAccessibleInterface* CanvasIdeaNode::createAccessibleInterface()
{
    // Made only once a client asks: a map nobody reads carries none of
    // these connections.
    connect(this, &QGraphicsObject::enabledChanged, this, &CanvasIdeaNode::onAccessibleEnabledChanged,
            Qt::UniqueConnection);
    connect(this, &QGraphicsObject::rotationChanged, this, &CanvasIdeaNode::onAccessibleRotationChanged,
            Qt::UniqueConnection);
    connect(this, &QGraphicsObject::scaleChanged, this, &CanvasIdeaNode::onAccessibleScaleChanged,
            Qt::UniqueConnection);
    connect(this, &QGraphicsObject::visibleChanged, this, &CanvasIdeaNode::onAccessibleVisibleChanged,
            Qt::UniqueConnection);
    // The three coordinates share one slot, so a move that changes both x and y runs it twice.
    connect(this, &QGraphicsObject::xChanged, this, &CanvasIdeaNode::onAccessibleXYZChanged, Qt::UniqueConnection);
    connect(this, &QGraphicsObject::yChanged, this, &CanvasIdeaNode::onAccessibleXYZChanged, Qt::UniqueConnection);
    connect(this, &QGraphicsObject::zChanged, this, &CanvasIdeaNode::onAccessibleXYZChanged, Qt::UniqueConnection);
    return new AccessibleCanvasIdea(this);
}

void CanvasIdeaNode::onAccessibleVisibleChanged()
{
    // The signal carries no value, so the visibility the item has now decides which event is sent.
    tellScreenReaders(this, isVisible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

void CanvasIdeaNode::onAccessibleXYZChanged()
{
    tellScreenReaders(this, QAccessible::LocationChanged);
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
    // A selected link gives up the focus while its title editor is open: it then reports selected
    // but not focused.
    state.focused = isSelected() && !isTitleEditOpen();
    state.selected = isSelected();
    return state;
}

QAccessibleInterface* CanvasLinkNode::createAccessibleInterface()
{
    return new AccessibleCanvasLink(this);
}

// The argument is ignored, so whichever kind of description is asked for, the text is the same.
QString CanvasLinkNode::accessibleDescription(int) const
{
    const CanvasIdeaNode* from = fromItem();
    const CanvasIdeaNode* to = toItem();
    // A missing end reads as "Unknown", while an end that has lost its idea node reads as "Unknown
    // item", from its own accessibleName().
    const QString fromName = from ? from->accessibleName() : tr("Unknown");
    const QString toName = to ? to->accessibleName() : tr("Unknown");
    const Document::LinkNode* link = linkNode();
    // A link without its node is described as an ordinary link.
    const bool reference = link && link->isReference();
    if (!title().isEmpty()) {
        // One arg() call fills all the markers without searching the inserted text again. With
        // chained calls, a title such as "Plan %2" would have its own marker replaced by the first
        // idea's name.
        return reference ? tr("Reference link with title %1 from %2 to %3").arg(title(), fromName, toName)
                         : tr("Link with title %1 from %2 to %3").arg(title(), fromName, toName);
    }
    return reference ? tr("Unnamed reference link from %1 to %2").arg(fromName, toName)
                     : tr("Unnamed link from %1 to %2").arg(fromName, toName);
}

// --- The title editors' text widgets ----------------------------------------------------

QAccessibleInterface* CanvasIdeaTitleTextEdit::accessibleInterface()
{
    return keptAccessibleInterface(this, &m_accessibleId);
}

QAccessibleInterface* CanvasIdeaTitleTextEdit::createAccessibleInterface()
{
    // Without an owner nothing is connected, but an interface is still returned, with a null
    // owner.
    if (CanvasIdeaNode* owner = m_ownerItem.data()) {
        // The owner's coordinates are watched here, not the editor's own.
        connect(owner, &QGraphicsObject::xChanged, this, &CanvasIdeaTitleTextEdit::onAccessibleXYZChanged,
                Qt::UniqueConnection);
        connect(owner, &QGraphicsObject::yChanged, this, &CanvasIdeaTitleTextEdit::onAccessibleXYZChanged,
                Qt::UniqueConnection);
        connect(owner, &QGraphicsObject::zChanged, this, &CanvasIdeaTitleTextEdit::onAccessibleXYZChanged,
                Qt::UniqueConnection);
        connect(owner, &CanvasItem::titleEditOpenChanged, this,
                &CanvasIdeaTitleTextEdit::onAssessibleTitleEditOpenChanged, Qt::UniqueConnection);
    }
    return new AccessibleCanvasIdeaTitleEdit(this, m_ownerItem.data());
}

QAccessibleInterface* CanvasLinkTitleTextEdit::accessibleInterface()
{
    return keptAccessibleInterface(this, &m_accessibleId);
}

QAccessibleInterface* CanvasLinkTitleTextEdit::createAccessibleInterface()
{
    if (m_linkItem) {
        connect(m_linkItem, &CanvasItem::titleEditOpenChanged, this,
                &CanvasLinkTitleTextEdit::onAssessibleTitleEditOpenChanged, Qt::UniqueConnection);
        // The editor stands between the ideas: it moves with them.
        for (CanvasIdeaNode* end : {m_linkItem->fromItem(), m_linkItem->toItem()}) {
            // A link with one end missing still follows the other. If both ends are the same idea,
            // the unique connections leave just one per signal.
            if (!end)
                continue;
            connect(end, &QGraphicsObject::xChanged, this, &CanvasLinkTitleTextEdit::onAccessibleXYZChanged,
                    Qt::UniqueConnection);
            connect(end, &QGraphicsObject::yChanged, this, &CanvasLinkTitleTextEdit::onAccessibleXYZChanged,
                    Qt::UniqueConnection);
            connect(end, &QGraphicsObject::zChanged, this, &CanvasLinkTitleTextEdit::onAccessibleXYZChanged,
                    Qt::UniqueConnection);
        }
    }
    return new AccessibleCanvasLinkTitleEdit(this, m_linkItem);
}

} // namespace Orbel::MMView
