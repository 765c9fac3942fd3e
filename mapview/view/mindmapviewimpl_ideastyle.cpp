// Idea style commands (colours, outlines, widths, shapes, title placement,
// fitting, automatic colours) and style items: marking items as styles,
// style defaults taken from an item, idea text and scaling.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/uiutil/mousecursorhandle.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/commandwalk.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/node/shapenode.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "widgets/dialogs/messagebox.h"

#include <QAction>
#include <QPointer>
#include <QUuid>

namespace Orbel::MMView {

namespace {

using Family = MindmapViewImpl::CommandFrame::Family;

// A width beyond this makes outlines and links wider than the canvas draws.
constexpr int maxLineWidth = 100;

// A shape node holds a copy of a library shape.
bool sameShape(const ShapeLib::Shape* held, const ShapeLib::Shape* shape)
{
    // The pointer comparison settles the cheap case first; a copy has another address and needs
    // isEqual(). A node that holds no shape matches nothing.
    return held && (held == shape || shape->isEqual(held));
}

// True for an empty palette as well, since there is no entry to object to.
bool allValid(const QList<QColor>& palette)
{
    for (const QColor& colour : palette) {
        if (!colour.isValid())
            return false;
    }
    return true;
}

} // namespace

// --- Colours and widths ---

void MindmapViewImpl::setFillColor(const QColor& colour)
{
    // An invalid colour, such as the one a cancelled colour dialog returns, leaves items and
    // default untouched.
    if (!commandAllowed(true) || !colour.isValid())
        return;
    // The three functions are, in order, for the style's default, for a selected idea and for a
    // selected link. The name passed here is also the one the user reads in a lock report.
    runStyleCommand(
        this, tr("set fill color"), Selects::Items, CommandFrame::ItemFamily,
        [&] { m_ideaMapStyle->setDefaultIdeaFillColor(colour); },
        [&](Document::IdeaNode* idea) {
            // A colour chosen by hand ends automatic colouring for this idea;
            // setUseAutomaticFillColor() can turn it on again.
            idea->setUseAutomaticFillColor(false);
            idea->setFillColor(colour);
        },
        // The title's own fill shows only without an algorithm.
        [&](Document::LinkNode* link) {
            link->setTitleFillColorAlgorithm(0);
            link->setFillColor(colour);
        });
}

void MindmapViewImpl::setIdeaLineColor(const QColor& colour)
{
    if (!commandAllowed(true) || !colour.isValid())
        return;
    // Ideas alone decide here, and passOver in the link place means that links selected along with
    // them are left as they are.
    runStyleCommand(
        this, tr("change idea outline color"), Selects::Ideas, CommandFrame::IdeaFamily,
        [&] { m_ideaMapStyle->setDefaultIdeaLineColor(colour); },
        [&](Document::IdeaNode* idea) {
            idea->setUseAutomaticLineColor(false);
            idea->setLineColor(colour);
        },
        passOver);
}

void MindmapViewImpl::setLineColor(const QColor& colour)
{
    if (!commandAllowed(true) || !colour.isValid())
        return;
    // The mirror image of the outline command: passOver stands in the idea place, so selected
    // ideas keep their outline when the line colour of links changes.
    runStyleCommand(
        this, tr("set line color"), Selects::Links, CommandFrame::LinkFamily,
        [&] { m_ideaMapStyle->setDefaultLinkLineColor(colour); }, passOver,
        [&](Document::LinkNode* link) {
            link->setLineColor(colour);
            link->setLineColorAlgorithm(0);
        });
}

void MindmapViewImpl::setLineColorToTransparent()
{
    // Concerns idea outlines, not links. Qt::transparent gives a valid colour with zero alpha, so
    // it gets past the validity check of the method it calls and is stored like another colour.
    if (commandAllowed(true))
        setIdeaLineColor(QColor(Qt::transparent));
}

// Links decide between items and the default; selected ideas take the
// width with them.
void MindmapViewImpl::setItemLineWidth(int width)
{
    // Widths from 1 to maxLineWidth are taken, so 100 passes while 0 and 101 are refused. A
    // refused width is ignored, not clamped to the nearest limit.
    if (!commandAllowed(true) || width <= 0 || width > maxLineWidth)
        return;
    runStyleCommand(
        this, tr("change line width"), Selects::Links, CommandFrame::LinkFamily,
        [&] { m_ideaMapStyle->setDefaultLinkLineWidth(width); },
        [&](Document::IdeaNode* idea) { idea->setLineWidth(width); },
        [&](Document::LinkNode* link) { link->setLineWidth(width); });
}

// A palette's entries are kept by place (the first is the default colour),
// so one unusable entry leaves the whole palette as it is.
void MindmapViewImpl::setIdeaFillColorPalette(const QList<QColor>& palette)
{
    // A palette belongs to the map style, not to items, so the selection is not consulted and
    // there are no locked titles to report.
    if (commandAllowed(true) && allValid(palette))
        m_ideaMapStyle->setIdeaFillColorPalette(palette);
}

void MindmapViewImpl::setIdeaTextColorPalette(const QList<QColor>& palette)
{
    if (commandAllowed(true) && allValid(palette))
        m_ideaMapStyle->setIdeaTextColorPalette(palette);
}

void MindmapViewImpl::setIdeaLineColorPalette(const QList<QColor>& palette)
{
    if (commandAllowed(true) && allValid(palette))
        m_ideaMapStyle->setIdeaLineColorPalette(palette);
}

// --- Automatic colours ---

// These open their operation before they look at the selection, so the
// style path runs inside it too.
void MindmapViewImpl::setUseAutomaticFillColor(bool on)
{
    if (!commandAllowed(true))
        return;
    // Only the flag is switched; the idea's own colour is not written here. The outline and text
    // commands below follow the same pattern.
    runStyleCommand(
        this, tr("toggle automatic fill color"), Selects::Ideas, CommandFrame::IdeaFamily,
        [&] { m_ideaMapStyle->setDefaultIdeaUseAutomaticFillColor(on); },
        [&](Document::IdeaNode* idea) { idea->setUseAutomaticFillColor(on); }, passOver);
}

void MindmapViewImpl::setUseAutomaticLineColor(bool on)
{
    if (!commandAllowed(true))
        return;
    runStyleCommand(
        this, tr("toggle automatic outline color"), Selects::Ideas, CommandFrame::IdeaFamily,
        [&] { m_ideaMapStyle->setDefaultIdeaUseAutomaticLineColor(on); },
        [&](Document::IdeaNode* idea) { idea->setUseAutomaticLineColor(on); }, passOver);
}

void MindmapViewImpl::setUseAutomaticTextColor(bool on)
{
    if (!commandAllowed(true))
        return;
    runStyleCommand(
        this, tr("toggle automatic text color"), Selects::Ideas, CommandFrame::IdeaFamily,
        [&] { m_ideaMapStyle->setDefaultIdeaUseAutomaticTextColor(on); },
        [&](Document::IdeaNode* idea) { idea->setUseAutomaticTextColor(on); }, passOver);
}

void MindmapViewImpl::setAutomaticFillColorAlgorithm(int algorithm)
{
    // Here -1 means no choice and changes nothing. Other numbers are cast to the enum unchecked,
    // so the caller has to pass one of its values.
    if (!commandAllowed(true) || algorithm == -1)
        return;
    // The algorithm is one setting for the whole map and touches no item, so the frame needs only
    // its name and no bracket.
    const CommandFrame frame(this, tr("change automatic fill color algorithm"), CommandFrame::NoBracket);
    m_ideaMapStyle->setIdeaColorAlgorithm(Global::Enums::IdeaColorAlgorithm(algorithm));
}

// --- Title placement and fitting ---

// With nothing selected (ideas and links together) the default changes
// without an operation; with a selection -1 means no change.
void MindmapViewImpl::setTitleLocation(int location)
{
    if (!commandAllowed(true))
        return;
    // The guard has made sure of the document node, so it is used without a test. Links count in
    // this test too: with only a link selected, neither the default nor an item changes.
    if (m_documentNode->selectionCount() < 1) {
        // -1 is the style's own "the shape decides".
        m_ideaMapStyle->setDefaultIdeaTitleAlignment(Global::Enums::IdeaTitleLocation(location));
        return;
    }
    if (location == -1)
        return;
    // Built after the early returns, so a call that changes nothing opens no operation.
    CommandFrame frame(this, tr("set title location"), CommandFrame::CanvasUpdate);
    applyToSelected(
        frame, m_documentNode.data(), [location](Document::IdeaNode* idea) { idea->setTitleLocation(location); },
        passOver);
    // Must come after the walk, which gathers the locked titles; the same order holds in the other
    // commands that use a frame this way.
    frame.reportLocked(CommandFrame::IdeaFamily);
}

void MindmapViewImpl::setFitTitle(int option)
{
    // The style keeps no "no option": a stored -1 would come back as
    // "dontfit" from the saved file.
    if (!commandAllowed(true) || option == -1)
        return;
    if (m_documentNode->selectionCount() < 1) {
        m_ideaMapStyle->setDefaultIdeaFitTitleOption(Global::Enums::FitTitleOption(option));
        return;
    }
    CommandFrame frame(this, tr("set fit title"), CommandFrame::CanvasUpdate);
    applyToSelected(
        frame, m_documentNode.data(), [option](Document::IdeaNode* idea) { idea->setFitTitle(option); }, passOver);
    frame.reportLocked(CommandFrame::IdeaFamily);
}

void MindmapViewImpl::centerAlignTitle()
{
    // Centred means TitleOnTop in the enum. Like its three siblings it goes through
    // setTitleLocation(), so with nothing selected it changes the default placement.
    if (commandAllowed(true))
        setTitleLocation(Global::Enums::TitleOnTop);
}

void MindmapViewImpl::underneathAlignTitle()
{
    if (commandAllowed(true))
        setTitleLocation(Global::Enums::TitleUnderneath);
}

void MindmapViewImpl::aboveAlignTitle()
{
    if (commandAllowed(true))
        setTitleLocation(Global::Enums::TitleAbove);
}

void MindmapViewImpl::hideTitle()
{
    if (commandAllowed(true))
        setTitleLocation(Global::Enums::TitleInvisible);
}

void MindmapViewImpl::setIdeaManualAdjust()
{
    // Needs no guard of its own, as setFitTitle() checks first; the other three fitting commands
    // rely on the same check.
    setFitTitle(Global::Enums::DontFit);
}

void MindmapViewImpl::setIdeaAdjustShape()
{
    setFitTitle(Global::Enums::AdjustShape);
}

void MindmapViewImpl::setIdeaAdjustFont()
{
    setFitTitle(Global::Enums::AdjustFont);
}

void MindmapViewImpl::setIdeaAdjustShapeSingleLine()
{
    setFitTitle(Global::Enums::AdjustSingleLine);
}

// --- Shapes ---

void MindmapViewImpl::setShape(const QUuid& id)
{
    setShape(id, QStringList());
}

void MindmapViewImpl::setShape(const QUuid& id, const QStringList& definition)
{
    // Only the resources are asked for here. The style is needed just for the default, and
    // setDefaultShape() checks that itself.
    if (!commandAllowed(false, true))
        return;
    const ShapeLib::Shape* shape = findShape(id, definition);
    if (!shape)
        return;
    // From here on the command goes by the id of the shape that was found, which is why the
    // definition is no longer passed along.
    const QUuid shapeId = shape->id();
    // Ideas decide: with nothing but links selected, the default shape changes.
    if (!anySelectedIdea()) {
        setDefaultShape(shapeId, QStringList());
    } else {
        CommandFrame frame(this, tr("change idea shape"), CommandFrame::SelectionChange);
        applyToSelected(
            frame, m_documentNode.data(), [&shapeId](Document::IdeaNode* idea) { idea->setShapeById(shapeId, false); },
            passOver);
        frame.reportLocked(CommandFrame::IdeaFamily);
    }
    // Reached on both paths, after the frame's scope has closed, so the selection bracket has
    // ended before trees are arranged. With no idea selected there is no tree to collect and
    // nothing moves.
    if (m_canvas && m_canvas->autoArrange())
        autoArrangeSelectedTrees();
}

void MindmapViewImpl::setDefaultShape(const QUuid& id)
{
    setDefaultShape(id, QStringList());
}

// The default names a shape node of the document, made once for a shape the
// document does not hold yet.
void MindmapViewImpl::setDefaultShape(const QUuid& id, const QStringList& definition)
{
    // Both nodes are needed: the resources hold the shape nodes, and the style holds the reference
    // to one of them.
    if (!commandAllowed(true, true))
        return;
    const ShapeLib::Shape* shape = findShape(id, definition);
    if (!shape)
        return;
    QUuid shapeNodeId;
    // Looks for a node that already holds this shape, so choosing the same shape as default twice
    // does not add a second node.
    for (Document::NodeVectorIterator it = m_resourcesNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::ShapeNode* node = Document::shapeNodeCast(it.currentNode());
        if (node && sameShape(node->shape(), shape)) {
            shapeNodeId = node->id();
            break;
        }
    }
    if (shapeNodeId.isNull()) {
        Document::ShapeNode* node = Document::createShapeNode(m_resourcesNode.data(), QString());
        if (!node)
            return;
        node->setShapeTypeName(shape->name());
        // Announced only after the type name is set, so a listener that looks the node up by this
        // id finds it named.
        emit m_resourcesNode->childReady(node->id());
        shapeNodeId = node->id();
    }
    m_ideaMapStyle->setDefaultIdeaShapeName(shape->name());
    // This is the id of the document's shape node, not the id of the library shape. The two are
    // different, and setDefaultIdeaStyleFromIdea() stores the same kind of id.
    m_ideaMapStyle->setDefaultIdeaShapeUuid(shapeNodeId);
}

// --- Style items ---

void MindmapViewImpl::setIsStyleIdeas()
{
    setIsStyleIdeas(true);
}

void MindmapViewImpl::unsetIsStyleIdeas()
{
    setIsStyleIdeas(false);
}

void MindmapViewImpl::setIsStyleLinks()
{
    setIsStyleLinks(true);
}

void MindmapViewImpl::unsetIsStyleLinks()
{
    setIsStyleLinks(false);
}

// Locked ideas are marked too: the mark is no change of the idea's look.
void MindmapViewImpl::setIsStyleIdeas(bool define)
{
    // The guard comes first because the selection count is read through the document node it
    // checks.
    if (!commandAllowed() || m_documentNode->selectionCount() < 1)
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    const int layer = currentLayer();
    const CommandFrame frame(this, define ? tr("define as style") : tr("undefine as style"),
                             CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        Document::IdeaNode* idea = Document::ideaNodeCast(node);
        if (!idea)
            return true;
        idea->setIsStyle(define);
        // A stand-alone style idea is a pattern, no part of the text.
        if (idea->neighbourCount(layer) == 0) {
            // Marking clears both flags and unmarking sets both. An idea with at least one
            // neighbour on this layer keeps its flags either way.
            idea->setShowInTOC(!define);
            idea->setShowInTextView(layer, !define);
        }
        return true;
    });
    // The frame still holds notices here, so this only marks one as pending; it goes out once,
    // when the frame's selection bracket ends.
    emitSelectionChanged();
}

void MindmapViewImpl::setIsStyleLinks(bool define)
{
    if (!commandAllowed() || m_documentNode->selectionCount() < 1)
        return;
    // Counted outside the block below, because the message needs the number after the frame is
    // gone. It stays 0 when links are unmarked, so unmarking never warns.
    int untitled = 0;
    {
        const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
        const CommandFrame frame(this, define ? tr("define as style") : tr("undefine as style"),
                                 CommandFrame::CanvasUpdate | CommandFrame::SelectionChange, true);
        forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
            Document::LinkNode* link = Document::linkNodeCast(node);
            if (!link)
                return true;
            // A style link is offered by its title.
            if (define && link->title().isEmpty())
                ++untitled;
            else
                link->setIsStyle(define);
            return true;
        });
        // The block ends right after this, which closes the operation and brackets and restores
        // the cursor before the message box waits for the user.
        emitSelectionChanged();
    }
    if (untitled > 0)
        UIUtil::MessageBox::warning(this, tr("Failed to define link style"),
                                     tr("Failed to define link style for %1 links.<br>Style links must have a title.")
                                         .arg(untitled));
}

void MindmapViewImpl::setDefaultIdeaStyleFromIdea()
{
    if (!commandAllowed(true) || m_documentNode->selectionCount() != 1)
        return;
    // The one selected entry may be a link, so the count alone does not prove there is an idea.
    Document::IdeaNode* idea = firstSelectedIdea();
    if (!idea)
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    m_ideaMapStyle->setDefaultIdeaFillColor(idea->fillColor());
    m_ideaMapStyle->setDefaultIdeaLineColor(idea->lineColor());
    m_ideaMapStyle->setDefaultIdeaTextColor(idea->textColor());
    m_ideaMapStyle->setDefaultIdeaFont(idea->font());
    // An idea may have no shape, and the default shape name is then kept; the shape node id is
    // copied in either case.
    if (const ShapeLib::Shape* shape = idea->shape())
        m_ideaMapStyle->setDefaultIdeaShapeName(shape->name());
    m_ideaMapStyle->setDefaultIdeaShapeUuid(idea->shapeNodeId());
}

void MindmapViewImpl::setDefaultLinkStyleFromLink()
{
    if (!commandAllowed(true) || m_documentNode->selectionCount() != 1)
        return;
    Document::LinkNode* link = nullptr;
    forEachSelected(m_documentNode.data(), [&link](Document::Node* node) {
        link = Document::linkNodeCast(node);
        // Stops after the first entry, which is the only one because the count was checked above.
        // If it is no link, the cast leaves null and the defaults stay as they are.
        return false;
    });
    if (!link)
        return;
    const UIUtil::MouseCursorHandle cursor(Qt::WaitCursor);
    m_ideaMapStyle->setDefaultLinkFillColor(link->fillColor());
    m_ideaMapStyle->setDefaultLinkTextColor(link->textColor());
    m_ideaMapStyle->setDefaultLinkLineColor(link->lineColor());
    m_ideaMapStyle->setDefaultLinkLineWidth(link->lineWidth());
    m_ideaMapStyle->setDefaultLinkFont(link->font());
    // The item hands out plain values here, while the style takes enums, hence the casts on these
    // three.
    m_ideaMapStyle->setDefaultLinkDirection(Global::Enums::Direction(link->direction()));
    m_ideaMapStyle->setDefaultLinkArrowStyle(Global::Enums::ArrowStyle(link->arrowStyle()));
    m_ideaMapStyle->setDefaultLinkLineStyle(Global::Enums::LineStyle(link->lineStyle()));
}

// Titles are the user's text: shown as they are, never as markup or with
// mnemonics.
void MindmapViewImpl::fillStylePopup(QWidget* popup)
{
    addStyleEntries(popup, false, 0);
}

void MindmapViewImpl::stylePopupActivated() {}

// --- Idea text and scale ---

// Locked ideas keep their text and are named, as in every editing command.
void MindmapViewImpl::setText(const QString& text)
{
    if (!commandAllowed())
        return;
    CommandFrame frame(this, tr("set idea text"), CommandFrame::CanvasUpdate);
    applyToSelected(
        frame, m_documentNode.data(),
        [&text](Document::IdeaNode* idea) {
            // Only text ideas without a body take the new text. Others are passed over without a
            // message, since the report names locked items only.
            if (idea->ideaType() == Document::IdeaNodeTypes::Text && !idea->hasBody())
                idea->setText(text);
        },
        passOver);
    frame.reportLocked(CommandFrame::ItemFamily);
}

// The pinch: each change is a step of its own. Locked ideas and links keep
// their size and width and are named once.
void MindmapViewImpl::scale(double factor)
{
    if (!commandAllowed())
        return;
    // Pinches within two percent count as no change: 0.99 becomes 1.0, while 1.02 itself stays and
    // widens links. This must come before the functions below, which copy the factor when they are
    // made.
    if (factor > 0.98 && factor < 1.02)
        factor = 1.0;
    // No frame is used here, so the titles are gathered in a local list and the canvas update is
    // opened and closed by hand. A return added between the two calls would leave the canvas held.
    LockedTitles locked;
    beginCanvasUpdate();
    applyToSelected(
        locked, m_documentNode.data(), [factor](Document::IdeaNode* idea) { idea->scaleMatrix(factor); },
        [factor](Document::LinkNode* link) {
            // Links change by one whole step, whatever the factor: a width of 5 becomes 6 at 1.5
            // and 4 at 0.5. A width of 1 is not reduced further, so a link does not shrink to
            // nothing.
            if (factor > 1.0)
                link->setLineWidth(link->lineWidth() + 1);
            else if (factor < 1.0 && link->lineWidth() > 1)
                link->setLineWidth(link->lineWidth() - 1);
        });
    endCanvasUpdate();
    // Sent after the canvas update has ended, the same order that reportLocked() keeps for framed
    // commands. An empty list sends no message.
    reportLockedItems(tr("scale"), locked.titles);
}

} // namespace Orbel::MMView
