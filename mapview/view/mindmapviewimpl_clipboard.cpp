// The map view's edit commands: copy of the selected titles as text and
// HTML, cut, delete (children handed to the parent), select all, fit titles,
// their enabling answers, and the two redisplay slots.
#include "mapview/view/mindmapviewimpl.h"

#include "core/ops/operationstack.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/view/selectionwalk.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPolygonF>

#include <algorithm>

namespace Orbel::MMView {

namespace {

// The look of a child's link from the idea being cut out, put on the link
// that replaces it.
struct LinkStyle
{
    QFont font;
    QColor textColor;
    QColor fillColor;
    QColor lineColor;
    int lineWidthStyle = 0;
    int lineWidth = 0;
    int lineColorAlgorithm = 0;
    int titleFillColorAlgorithm = 0;
    int titleTextColorAlgorithm = 0;
    Qt::PenStyle penStyle = Qt::SolidLine;
    int lineStyle = 0;
    int arrowStyle = 0;
    bool reference = false;
    int titleLocation = 0;
    int direction = 0;

    // The values are copied out because commitDelete deletes the old link before its replacement
    // exists, so there is no link left to read from by then. A look added as a field has to be
    // read here and written in applyTo, or the new link silently keeps its own value for it.
    static LinkStyle of(const Document::LinkNode* link)
    {
        LinkStyle style;
        style.font = link->font();
        style.textColor = link->textColor();
        style.fillColor = link->fillColor();
        style.lineColor = link->lineColor();
        style.lineWidthStyle = link->lineWidthStyle();
        style.lineWidth = link->lineWidth();
        style.lineColorAlgorithm = link->lineColorAlgorithm();
        style.titleFillColorAlgorithm = link->titleFillColorAlgorithm();
        style.titleTextColorAlgorithm = link->titleTextColorAlgorithm();
        style.penStyle = link->penStyle();
        style.lineStyle = link->lineStyle();
        style.arrowStyle = link->arrowStyle();
        style.reference = link->isReference();
        style.titleLocation = link->titleLocation();
        style.direction = link->direction();
        return style;
    }

    void applyTo(Document::LinkNode* link) const
    {
        link->setFont(font);
        link->setTextColor(textColor);
        link->setFillColor(fillColor);
        link->setLineColor(lineColor);
        link->setLineWidthStyle(lineWidthStyle);
        link->setLineWidth(lineWidth);
        link->setLineColorAlgorithm(lineColorAlgorithm);
        link->setTitleFillColorAlgorithm(titleFillColorAlgorithm);
        link->setTitleTextColorAlgorithm(titleTextColorAlgorithm);
        link->setPenStyle(penStyle);
        link->setLineStyle(lineStyle);
        link->setArrowStyle(arrowStyle);
        link->setReference(reference);
        link->setTitleLocation(titleLocation);
        link->setDirection(direction);
    }
};

// Null ideas are dropped, so callers can pass the result of a lookup unchecked. The entries are
// QPointers because a listed idea may be destroyed later in the same command, and its entry then
// reads as null.
void appendOnce(QList<QPointer<Document::IdeaNode>>& list, Document::IdeaNode* idea)
{
    if (idea && !list.contains(idea))
        list.append(idea);
}

// The central idea of the link's from-idea, then its to-idea.
void noteArrangement(QList<QPointer<Document::IdeaNode>>& list, Document::LinkNode* link, int layer)
{
    // A link without a from-idea notes nothing, not even its to-idea.
    Document::IdeaNode* from = link ? link->fromIdea() : nullptr;
    if (!from)
        return;
    // Both ends are noted because removing the link can split one tree into two: the from-side
    // keeps its central idea, while the to-idea may end up heading a tree of its own.
    appendOnce(list, from->centralIdea(layer));
    appendOnce(list, link->toIdea());
}

} // namespace

// --- Clipboard forms ---

// The titles as lines of text, and as HTML with each idea a heading of its
// level (a paragraph without one); every title is escaped.
static void selectedTitlesAsText(const QList<Document::IdeaNode*>& ideas, int layer, QString& text, QString& html)
{
    // html is overwritten while text is only appended to, so the caller has to pass in an empty
    // text.
    html = QStringLiteral("<html><body>");
    for (const Document::IdeaNode* idea : ideas) {
        const QString title = idea->title();
        text += title + QLatin1Char('\n');
        const int level = idea->level(layer);
        // HTML has only six heading levels, so an idea at level 9 becomes h6, and one at level 0
        // or below becomes a paragraph.
        const QString tag = level >= 1 ? QStringLiteral("h%1").arg(std::clamp(level, 1, 6)) : QStringLiteral("p");
        html += QLatin1Char('<') + tag + QLatin1Char('>') + title.toHtmlEscaped() + QStringLiteral("</") + tag
            + QStringLiteral(">\n");
    }
    html += QStringLiteral("</body></html>");
}

// With nothing selected the whole map is copied as an image instead. Otherwise the selected ideas
// go to the clipboard as text and HTML together, so the pasting program can take the form it
// understands.
void MindmapViewImpl::editCopy()
{
    if (!m_documentNode || !m_resourcesNode || !m_canvas)
        return;
    if (m_documentNode->selectionCount() == 0) {
        m_canvas->copyMapAsImage();
        return;
    }
    // A title being typed in place is committed before it is copied.
    m_canvas->selectedItemsTitleEditCloseAction();
    // Closing the title editor runs canvas code, so the document is tested again before it is
    // used.
    if (!m_documentNode)
        return;
    QList<Document::IdeaNode*> ideas;
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode()))
            ideas.append(idea);
    }
    // A selection made up only of links ends here, and the clipboard keeps its earlier content.
    if (ideas.isEmpty())
        return;
    QString text;
    QString html;
    selectedTitlesAsText(ideas, currentLayer(), text, html);
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(html);
    // The clipboard takes ownership of the data in setMimeData. Without a clipboard nobody else
    // would free it, hence the delete in the other branch.
    if (QClipboard* clipboard = QApplication::clipboard())
        clipboard->setMimeData(data, QClipboard::Clipboard);
    else
        delete data;
}

// The copy has to come first, since it reads the titles of the items that the cut then removes.
// The canvas update and selection brackets are opened by hand and closed in reverse order;
// cutSelectedItems therefore asks its frame for no bracket.
void MindmapViewImpl::editCut()
{
    editCopy();
    beginCanvasUpdate();
    beginSelectionChange();
    cutSelectedItems();
    endSelectionChange();
    endCanvasUpdate();
}

void MindmapViewImpl::cutSelectedItems()
{
    // On a read-only map cut only copies, without an empty step.
    if (!m_canvas || !m_documentNode || isReadOnly())
        return;
    // The frame gathers the titles of locked items during the walk, so that they are reported once
    // at the end rather than one by one.
    CommandFrame frame(this, tr("cut items"), CommandFrame::NoBracket, true);
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        // The canvas is tested on every round because the delete calls below run code outside this
        // method.
        if (!m_canvas)
            break;
        // Unlike commitDelete, this walk does not relink the children of a removed idea to its
        // parent.
        if (Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode())) {
            if (idea->isLocked())
                frame.addLockedTitle(idea->title());
            else
                m_canvas->deleteIdeaOnCurrentLayer(idea);
        } else if (Document::LinkNode* link = Document::linkNodeCast(it.currentNode())) {
            if (link->isLocked())
                frame.addLockedTitle(link->title());
            else
                m_canvas->deleteNode(link);
        }
    }
    frame.reportLocked(CommandFrame::ItemFamily);
}

void MindmapViewImpl::editDelete()
{
    if (isReadOnly())
        return;
    CommandFrame frame(this, tr("Delete items"), CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
    commitDelete();
}

// The order of the passes matters. A first walk only checks and may refuse the whole command; then
// selected links go, then ideas that stand alone, and last the ideas inside trees are unlinked and
// their children moved up. Trees to be rearranged are collected along the way and arranged once at
// the end, when all links are in their final state.
void MindmapViewImpl::commitDelete()
{
    Document::DocumentObj* document = documentObj();
    if (!m_canvas || !m_documentNode || !document || isReadOnly())
        return;
    const int layer = currentLayer();
    const bool arrange = m_canvas->autoArrange();
    const QString operation = tr("commit delete");

    // A collapsed branch below a selected idea would be deleted unseen.
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        // One collapsed branch below any selected idea, locked or not, stops the whole command
        // before anything is changed. This return has to stay ahead of the call that switches the
        // neighbour sequence updates off, or they would remain off.
        if (idea && idea->subtreeIdeaCount(layer) > 1 && idea->linkedIdeasCollapseState(layer).anyCollapsed)
            return;
    }

    // The updates stay off until the matching call at the end, so no return may be added between
    // the two.
    document->setNeighbourSequenceUpdatesEnabled(false, layer);
    // The list is shared by the link pass and the idea pass, so each report names the locked
    // titles met so far.
    QStringList titles;
    QList<QPointer<Document::IdeaNode>> arrangeList;

    // Selected links.
    bool linkRemoved = false;
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::LinkNode* link = Document::linkNodeCast(it.currentNode());
        if (!link || !m_canvas)
            continue;
        if (link->isLocked()) {
            titles.append(link->title());
            reportLockedIdeas(operation, titles);
            continue;
        }
        // The link's ends must be noted before it is deleted, as they are read from the link
        // itself. Reference links are left out and cause no rearranging.
        if (arrange && !link->isReference())
            noteArrangement(arrangeList, link, layer);
        m_canvas->deleteNode(link);
        linkRemoved = true;
    }
    if (linkRemoved)
        emitSelectionChanged();

    // Selected ideas that stand alone.
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (!idea || !m_canvas)
            continue;
        if (idea->isLocked()) {
            titles.append(idea->title());
            reportLockedIdeas(operation, titles);
            continue;
        }
        // The count includes the idea itself, so a central idea with a count of 1 has no children.
        // Locked ideas were already reported just above, which is why the next pass skips them
        // without a word.
        if (idea->isCentral(layer) && idea->subtreeIdeaCount(layer) <= 1) {
            if (arrange)
                appendOnce(arrangeList, idea);
            m_canvas->deleteIdeaOnCurrentLayer(idea);
        }
    }

    // Every other selected idea is cut out of its tree; its children go to
    // its parent with the looks of their old links.
    for (Document::NodeVectorIterator it = m_documentNode->selectionIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (!idea || idea->isLocked() || !m_canvas)
            continue;
        // The cut idea's priority is remembered because its first child takes over exactly this
        // number.
        const int slot = idea->priority(layer);
        QList<QPointer<Document::LinkNode>> linksToDelete;
        QList<QPointer<Document::IdeaNode>> children;
        QList<LinkStyle> styles;
        QPointer<Document::IdeaNode> parent;
        Document::LinkNode* upLink = idea->isCentral(layer) ? nullptr : idea->upLink(layer);
        // An up-link that starts at the idea itself does not count as having a parent.
        if (upLink && upLink->fromIdea() && upLink->fromIdea() != idea) {
            parent = upLink->fromIdea();
            linksToDelete.append(upLink);
            for (Document::IdeaNodeNeighbourIterator child = idea->childIdeaIterator(layer); !child.atEnd();
                 child.next()) {
                Document::LinkNode* link = child.currentLink();
                Document::IdeaNode* childIdea = child.neighbourIdea();
                // The up-link is already in the delete list, and passing it on would also record a
                // wrong child.
                if (!link || !childIdea || link == upLink)
                    continue;
                // children and styles grow together, so one index serves both. linksToDelete holds
                // the up-link in front and is therefore one place ahead of them.
                children.append(childIdea);
                linksToDelete.append(link);
                styles.append(LinkStyle::of(link));
            }
        } else if (idea->isCentral(layer) && idea->subtreeIdeaCount(layer) > 1) {
            // A central idea has no parent to take its children, so only the links to them are
            // removed and nothing is relinked.
            for (Document::IdeaNodeNeighbourIterator child = idea->childIdeaIterator(layer); !child.atEnd();
                 child.next()) {
                if (Document::LinkNode* link = child.currentLink())
                    linksToDelete.append(link);
            }
        }
        // This has to run before the deletion below, which takes away the links whose ends are
        // being read.
        if (arrange) {
            for (const QPointer<Document::LinkNode>& link : std::as_const(linksToDelete))
                noteArrangement(arrangeList, link.data(), layer);
        }
        for (const QPointer<Document::LinkNode>& link : std::as_const(linksToDelete)) {
            if (link && m_canvas)
                m_canvas->deleteNode(link.data());
        }
        // From here on only a cut idea with both a parent and children needs work.
        if (!parent || children.isEmpty())
            continue;
        // The parent's later children make room for the relinked ones, which
        // take the cut idea's place in their old order.
        const int shift = int(children.size()) - 1;
        // Example: an idea with priority 2 and three children gives a shift of 2. A sibling at 3
        // moves to 5, and the children take 2, 3 and 4. A single child just takes the free place,
        // so nothing moves; a shift of -1 cannot occur because an empty list was left above.
        if (shift != 0) {
            for (Document::IdeaNodeNeighbourIterator sibling = parent->childIdeaIterator(layer); !sibling.atEnd();
                 sibling.next()) {
                Document::IdeaNode* other = sibling.neighbourIdea();
                // Siblings at or before the slot keep their priority; only those after it move.
                if (other && other != parent && !children.contains(other) && other->priority(layer) > slot)
                    other->setPriority(layer, other->priority(layer) + shift);
            }
        }
        for (qsizetype index = 0; index < children.size(); ++index) {
            Document::IdeaNode* child = children.at(index).data();
            // A vanished child is skipped rather than removed from the list, so that index still
            // points to the right style and priority.
            if (!child || !parent)
                continue;
            Document::LinkNode* link = Document::addLinkBetween(
                parent->parentNode(), layer, parent->id(), child->id(),
                UIUtil::Vec2DList(QPolygonF({ QPointF(0, 0), QPointF(0, 1) })), QUuid());
            // The priority is set even when no link could be made; the style needs the link and is
            // applied only if there is one.
            child->setPriority(layer, slot + int(index));
            if (link) {
                link->setState(Document::Node::Active);
                styles.at(index).applyTo(link);
            }
        }
    }

    if (arrange) {
        // The ideas were noted before the links changed, so each one's central idea is looked up
        // again now. Two noted ideas of the same tree lead to the same central idea, which is
        // listed once and arranged once.
        QList<Document::IdeaNode*> centrals;
        for (const QPointer<Document::IdeaNode>& idea : std::as_const(arrangeList)) {
            if (!idea)
                continue;
            Document::IdeaNode* central = idea->isCentral(layer) ? idea.data() : idea->centralIdea(layer);
            if (central && !centrals.contains(central))
                centrals.append(central);
        }
        for (Document::IdeaNode* central : std::as_const(centrals))
            central->autoArrangeQuietly(layer, true, 0.0, false);
    }
    // Updates come back on only after relinking and arranging are done, and the node tree is
    // repaired after that.
    document->setNeighbourSequenceUpdatesEnabled(true, layer);
    document->repairNodeTree(false);
}

void MindmapViewImpl::editSelectAll()
{
    setAllItemsSelected(true);
}

void MindmapViewImpl::editUnselectAll()
{
    setAllItemsSelected(false);
}

void MindmapViewImpl::setAllItemsSelected(bool selected)
{
    if (!m_documentNode)
        return;
    beginCanvasUpdate();
    beginSelectionChange();
    // The walk covers the document's ideas and links without asking for a layer, so items that are
    // not on the current one are selected too.
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::Node* node = it.currentNode();
        if (Document::ideaNodeCast(node) || Document::linkNodeCast(node))
            node->setSelected(selected, false);
    }
    endSelectionChange();
    endCanvasUpdate();
}

void MindmapViewImpl::editFitTitle()
{
    if (isReadOnly() || !m_canvas || !operationStack())
        return;
    CommandFrame frame(this, tr("Shrink items"), CommandFrame::NoBracket);
    m_canvas->titleFitSelectedItems();
    // Fitting can change the size of the titles, so the trees are arranged after it, and only when
    // automatic arranging is on.
    if (m_canvas && m_canvas->autoArrange())
        autoArrangeSelectedTrees();
}

// --- Enabling answers ---

bool MindmapViewImpl::canCopy() const
{
    // No state needs to be ruled out: editCopy copies an image when nothing is selected and
    // returns quietly without a document.
    return true;
}

bool MindmapViewImpl::canCut() const
{
    // Only the mode is asked, not the selection; hasSelection answers that separately. canDelete
    // follows this answer.
    return removeAllowedInMode();
}

bool MindmapViewImpl::canDelete() const
{
    return canCut();
}

bool MindmapViewImpl::canPaste() const
{
    return editAllowedInMode();
}

bool MindmapViewImpl::canPasteAtPos() const
{
    return canPaste();
}

bool MindmapViewImpl::canSelectAll() const
{
    // Selecting all is offered only where the mode also allows editing, because it shares the
    // answer for pasting.
    return canPaste();
}

bool MindmapViewImpl::hasSelection() const
{
    return m_canvas && m_documentNode && m_documentNode->selectionCount() > 0;
}

// --- Redisplay ---

void MindmapViewImpl::refresh(bool /*visible*/)
{
    if (m_canvas)
        m_canvas->refreshAllItems();
    // Invalidating all scene layers redraws the background and foreground along with the items.
    if (m_canvasView)
        m_canvasView->invalidateScene(m_canvasView->sceneRect(), QGraphicsScene::AllLayers);
}

void MindmapViewImpl::reload()
{
    if (!m_canvas)
        return;
    // The style options are applied before the redraw, so that the refresh already shows them.
    m_canvas->applyIdeaMapStyleOptions();
    refresh(true);
}

} // namespace Orbel::MMView
