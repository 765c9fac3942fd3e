// Link structure commands: curves and polygons, the arrow's way, and
// turning tree links into references and back, which may hang one tree
// under another.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "widgets/dialogs/messagebox.h"

#include <QPointer>
#include <QSet>

#include <utility>

namespace Orbel::MMView {

namespace {

using Frame = MindmapViewImpl::CommandFrame;
using Links = QList<QPointer<Document::LinkNode>>;

Links selectedLinks(const Document::Node* parent)
{
    Links links;
    forEachSelected(parent, [&links](Document::Node* node) {
        if (Document::LinkNode* link = Document::linkNodeCast(node))
            links.append(link);
        return true;
    });
    return links;
}

// Every selected link, locked ones too: the line's shape is no edit of
// what the link joins.
void setSelectedLineStyle(MindmapViewImpl* view, const QString& name, int style)
{
    if (!view->commandAllowed())
        return;
    const Frame frame(view, name, Frame::CanvasUpdate);
    for (const QPointer<Document::LinkNode>& link : selectedLinks(view->documentNode())) {
        if (link)
            link->setLineStyle(style);
    }
}

// The chain from start up to its central idea: each entry the link that
// joins the idea to the one before it (link first) and the idea. Empty
// when the up-links go round, which a damaged file may hold.
QList<std::pair<Document::LinkNode*, Document::IdeaNode*>> pathToCentral(Document::LinkNode* link,
                                                                           Document::IdeaNode* start,
                                                                           const Document::IdeaNode* central,
                                                                           int layer)
{
    QList<std::pair<Document::LinkNode*, Document::IdeaNode*>> path{ { link, start } };
    QSet<const Document::IdeaNode*> met{ start };
    for (Document::IdeaNode* idea = start; idea != central;) {
        Document::LinkNode* up = idea->upLink(layer);
        Document::IdeaNode* parent = idea->parentIdea(layer);
        if (!up || !parent)
            break;
        if (met.contains(parent))
            return {};
        met.insert(parent);
        path.append({ up, parent });
        idea = parent;
    }
    return path;
}

// A reference link becomes a tree link: the smaller of the two trees is
// hung under the other, its links from the link's end up to its central
// idea turned to point away from that end. False when the link stays a
// reference (one tree already, an end missing, no central idea on the
// side to hang, or a loop).
bool referenceToTreeLink(Document::LinkNode* link, int layer)
{
    Document::IdeaNode* from = link->fromIdea();
    Document::IdeaNode* to = link->toIdea();
    if (!from || !to)
        return false;
    if (from->constCentralIdea(layer) == to->constCentralIdea(layer))
        return false;
    const int fromSide = from->connectedIdeaCount(layer, link);
    const int toSide = to->connectedIdeaCount(layer, link);
    // Ties hang the from-side under the to-side.
    const bool hangToSide = toSide < fromSide;
    Document::IdeaNode* start = hangToSide ? to : from;
    Document::IdeaNode* central = start->findConnectedCentralIdea(layer, link);
    if (!central)
        return false;
    const auto path = pathToCentral(link, start, central, layer);
    if (path.isEmpty())
        return false;
    // Only now that the side can hang: the link runs from the other side,
    // as a step of its own so that undo turns it back.
    if (!hangToSide)
        link->setFromIdea(to);
    link->setReference(false);
    central->setCentral(layer, false);
    Document::IdeaNode* previous = nullptr;
    for (const auto& [joining, idea] : path) {
        if (previous && joining)
            joining->makeFromIdea(previous);
        idea->moveLinkToFront(layer, joining);
        previous = idea;
    }
    link->becomeReferenceIfLoop();
    return !link->isReference();
}

} // namespace

void MindmapViewImpl::turnLinkIntoCurve()
{
    setSelectedLineStyle(this, tr("turn links into curves"), Global::Enums::LineSpline);
}

void MindmapViewImpl::turnLinkIntoPolygon()
{
    setSelectedLineStyle(this, tr("turn curved links into polygons"), Global::Enums::LinePolygon);
}

// The model leaves locked links alone, without a notice.
void MindmapViewImpl::reverseLinkDirection()
{
    if (!commandAllowed())
        return;
    const Frame frame(this, tr("reverse link direction"), Frame::CanvasUpdate);
    for (const QPointer<Document::LinkNode>& link : selectedLinks(m_documentNode.data())) {
        if (link)
            link->reverseDirection();
    }
}

// A detached child becomes the central idea of its own tree. The tree is
// renumbered once, after all links changed.
void MindmapViewImpl::changeLinkToReference()
{
    Document::DocumentObj* document = documentObj();
    if (!document || !commandAllowed())
        return;
    const int layer = currentLayer();
    Frame frame(this, tr("change link into a reference"), Frame::CanvasUpdate);
    const bool held = document->neighbourSequenceUpdatesEnabled();
    if (held)
        document->setNeighbourSequenceUpdatesEnabled(false, layer);
    for (const QPointer<Document::LinkNode>& link : selectedLinks(m_documentNode.data())) {
        if (!link)
            continue;
        if (link->isLocked()) {
            frame.addLockedTitle(link->title());
            continue;
        }
        link->setReference(true);
        Document::IdeaNode* ends[] = { link->fromIdea(), link->toIdea() };
        if (!ends[0] || !ends[1])
            continue;
        for (Document::IdeaNode* end : ends) {
            if (!end->findConnectedCentralIdea(layer, link))
                end->setCentral(layer, true);
        }
    }
    if (held)
        document->setNeighbourSequenceUpdatesEnabled(true, layer);
    document->repairNodeTree(false);
    frame.reportLocked(Frame::LinkFamily);
}

void MindmapViewImpl::changeLinkToLink()
{
    Document::DocumentObj* document = documentObj();
    if (!document || !commandAllowed())
        return;
    const int layer = currentLayer();
    bool failed = false;
    {
        Frame frame(this, tr("turn reference into a link"), Frame::CanvasUpdate);
        for (const QPointer<Document::LinkNode>& link : selectedLinks(m_documentNode.data())) {
            if (!link)
                continue;
            if (link->isLocked()) {
                frame.addLockedTitle(link->title());
                continue;
            }
            if (!referenceToTreeLink(link, layer))
                failed = true;
        }
        document->repairNodeTree(false);
        frame.reportLocked(Frame::LinkFamily);
        // One box for the whole command, however many links failed.
        if (failed)
            UIUtil::MessageBox::warning(window(), tr("Failed to turn reference into link"),
                                        tr("Could not turn reference into link because this would result in a loop."));
    }
}

} // namespace Orbel::MMView
