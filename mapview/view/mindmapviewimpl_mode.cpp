// Interaction modes, the permission answers that follow them, and inserting
// an idea of a kind.
#include "mapview/view/mindmapviewimpl.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/ideanodetypes.h"
#include "core/options/optionssettingscontainer.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/view/selectionsnapshot.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/programoptions.h"

namespace Orbel::MMView {

namespace {

using Mode = CanvasStateRoot::Mode;
namespace Kind = Document::IdeaNodeTypes;

// Result of a walk that may end early. ideas tells none, one and several apart but is no total,
// since it stops at 2, and links counts only the links met before the walk ended. idea is the last
// idea met, so it is the sole selected idea only when ideas is 1.
struct SelectedKinds
{
    int ideas = 0;
    int links = 0;
    Document::IdeaNode* idea = nullptr;
};

// The ideas and links of the selection list, until a second idea: from the
// view's shared reading of the selection while it holds one.
SelectedKinds selectedKinds(const MindmapViewImpl* view)
{
    SelectedKinds kinds;
    forEachSelectedEntry(view->documentNode(), view->selectionSnapshot(),
                         [&kinds](Document::Node*, Document::IdeaNode* idea, Document::LinkNode* link) {
                             if (idea) {
                                 ++kinds.ideas;
                                 kinds.idea = idea;
                             } else if (link) {
                                 ++kinds.links;
                             }
                             // Returning false ends the walk. With idea A, link L, idea B and idea
                             // C selected in that order, the result is ideas 2, links 1, and C is
                             // never visited; the callers only need to know that there is more
                             // than one idea.
                             return kinds.ideas < 2;
                         });
    return kinds;
}

} // namespace

// --- Modes ---

// The presentation owns the no-edit mode: while it shows the map no other
// mode command may end it, or a brainstorm would add ideas to the presented
// map. Only setNoEditMode(false) leaves it.
void MindmapViewImpl::switchMode(int mode, bool on)
{
    if (!m_canvas || m_canvas->mode() == Mode::ReadOnlyMode)
        return;
    // Switching off goes to NormalMode from whichever mode is active, not only from the one passed
    // in: with BrainstormMode running, setStickyIdeas(false) ends the brainstorm as well.
    m_canvas->setMode(on ? mode : Mode::NormalMode);
}

void MindmapViewImpl::setCreateLinks(bool on)
{
    if (isReadOnly())
        return;
    switchMode(Mode::LinkStartMode, on);
}

bool MindmapViewImpl::createLinks() const
{
    // Drawing a link spans two canvas modes. setCreateLinks enters LinkStartMode, and the answer
    // has to stay true once the canvas is in LinkEndMode.
    return m_canvas && (m_canvas->mode() == Mode::LinkStartMode || m_canvas->mode() == Mode::LinkEndMode);
}

void MindmapViewImpl::setBrainstormMode(bool on)
{
    switchMode(Mode::BrainstormMode, on);
}

bool MindmapViewImpl::brainstormMode() const
{
    return m_canvas && m_canvas->mode() == Mode::BrainstormMode;
}

// Refused while read-only when switching on.
void MindmapViewImpl::setCreateLinkedIdeas(bool on)
{
    if (on && isReadOnly())
        return;
    switchMode(Mode::LinkedBrainstormMode, on);
}

bool MindmapViewImpl::createLinkedIdeas() const
{
    return m_canvas && m_canvas->mode() == Mode::LinkedBrainstormMode;
}

void MindmapViewImpl::setRotateAndTilt(bool on)
{
    switchMode(Mode::RotateTiltMode, on);
}

bool MindmapViewImpl::rotateAndTilt() const
{
    return m_canvas && m_canvas->mode() == Mode::RotateTiltMode;
}

void MindmapViewImpl::setNoEditMode(bool on)
{
    // Sets the mode on the canvas directly, because switchMode returns at once in ReadOnlyMode and
    // could never leave it. Leaving goes to NormalMode; a mode that was active before the
    // presentation is not restored.
    if (m_canvas)
        m_canvas->setMode(on ? Mode::ReadOnlyMode : Mode::NormalMode);
}

bool MindmapViewImpl::noEditMode() const
{
    return m_canvas && m_canvas->mode() == Mode::ReadOnlyMode;
}

void MindmapViewImpl::setStickyIdeas(bool on)
{
    switchMode(Mode::StickyMode, on);
}

bool MindmapViewImpl::stickyIdeas() const
{
    return m_canvas && m_canvas->mode() == Mode::StickyMode;
}

// --- Permission answers ---

bool MindmapViewImpl::removeAllowedInMode() const
{
    // Without a canvas there is no mode that could forbid the removal.
    if (!m_canvas)
        return true;
    const int mode = m_canvas->mode();
    // A list of the modes that permit removal, so a newly added mode refuses until it is named
    // here.
    return mode == Mode::NormalMode || mode == Mode::BrainstormMode || mode == Mode::StickyMode;
}

bool MindmapViewImpl::editAllowedInMode() const
{
    if (!m_canvas)
        return true;
    const int mode = m_canvas->mode();
    // StickyMode is missing here although removeAllowedInMode names it: while ideas are sticky the
    // mode permits removing them but not editing them.
    return mode == Mode::NormalMode || mode == Mode::BrainstormMode;
}

bool MindmapViewImpl::canCreateLinkedIdeas() const
{
    if (!m_documentNode)
        return false;
    // LinkedBrainstormMode passes as well as NormalMode, so the answer does not turn false merely
    // because the mode it permits has been switched on.
    if (m_canvas && m_canvas->mode() != Mode::NormalMode && m_canvas->mode() != Mode::LinkedBrainstormMode)
        return false;
    if (!FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::CreateLinkedIdeas))
        return false;
    const SelectedKinds kinds = selectedKinds(this);
    // One link is enough to refuse, even beside a single idea. The early end of the walk does no
    // harm, as a second idea refuses by itself.
    if (kinds.ideas > 1 || kinds.links > 0)
        return false;
    // An empty selection leaves idea null and is accepted; a single idea is accepted only if its
    // type takes linked ideas.
    return !kinds.idea || Kind::acceptsLinkedIdeas(kinds.idea->ideaType());
}

// --- Inserting ideas by kind ---

// A single selected idea that takes the kind gets the new idea as its
// child; any other selection places a free idea at the canvas's centre.
void MindmapViewImpl::insertIdeaOfKind(int kind)
{
    if (!m_canvas || !commandAllowed())
        return;
    // The check must come first, because addSubSectionIdea does not itself compare the kind with
    // the selected idea's type.
    if (canAddSubSectionIdea(kind)) {
        addSubSectionIdea(kind);
        return;
    }
    const QPointF centre = m_canvas->defaultCentrePoint();
    switch (kind) {
    case Kind::Text:
        m_canvas->addTextIdeaAt(centre);
        break;
    case Kind::Hyperlink:
        m_canvas->addHyperlinkIdeaAt(centre);
        break;
    case Kind::TOC:
        m_canvas->addTocIdeaAt(centre);
        break;
    case Kind::Bib:
        m_canvas->addBibliographyIdeaAt(centre);
        break;
    case Kind::BibRef:
        m_canvas->addReferenceIdeaAt(centre);
        break;
    case Kind::Table:
        m_canvas->addTableIdeaAt(centre);
        break;
    case Kind::LOT:
        m_canvas->addLotIdeaAt(centre);
        break;
    case Kind::Image:
        m_canvas->addImageIdeaAt(centre);
        break;
    case Kind::LOI:
        m_canvas->addLoiIdeaAt(centre);
        break;
    // A kind without a case of its own places nothing and reports nothing.
    default:
        break;
    }
}

// This and the following slots only pass on their kind. Whether a command is offered is answered
// separately by the matching canInsert method or by readInsertableKinds.
void MindmapViewImpl::insertTextIdea()
{
    insertIdeaOfKind(Kind::Text);
}

void MindmapViewImpl::insertTableIdea()
{
    insertIdeaOfKind(Kind::Table);
}

void MindmapViewImpl::insertImageIdea()
{
    insertIdeaOfKind(Kind::Image);
}

void MindmapViewImpl::insertHyperlinkIdea()
{
    insertIdeaOfKind(Kind::Hyperlink);
}

void MindmapViewImpl::insertBibIdea()
{
    insertIdeaOfKind(Kind::Bib);
}

void MindmapViewImpl::insertLOTIdea()
{
    insertIdeaOfKind(Kind::LOT);
}

void MindmapViewImpl::insertLOIIdea()
{
    insertIdeaOfKind(Kind::LOI);
}

void MindmapViewImpl::insertTOCIdea()
{
    insertIdeaOfKind(Kind::TOC);
}

void MindmapViewImpl::insertBibRefIdea()
{
    insertIdeaOfKind(Kind::BibRef);
}

// Adds a child of the given kind to the one selected idea. The caller must have asked
// canAddSubSectionIdea, since only the number of ideas is checked here and not whether the two
// types may be linked.
void MindmapViewImpl::addSubSectionIdea(int kind)
{
    if (!m_canvas || !commandAllowed())
        return;
    const SelectedKinds kinds = selectedKinds(this);
    if (kinds.ideas != 1 || !kinds.idea)
        return;
    // The insertion runs code that may delete the idea, so a guarded pointer is kept and tested
    // again before arranging.
    const QPointer<Document::IdeaNode> idea(kinds.idea);
    // Read once, so that the child is added and the subtree arranged on the same layer.
    const int layer = currentLayer();
    idea->addSubSectionIdea(layer, kind);
    if (idea && m_canvas && m_canvas->autoArrange())
        idea->autoArrangeQuietly(layer, true, 0.0, false);
}

bool MindmapViewImpl::canAddSubSectionIdea(int kind) const
{
    if (!m_documentNode)
        return false;
    const SelectedKinds kinds = selectedKinds(this);
    // Links in the selection are not counted: one idea and two links still give that idea the
    // child, whereas canCreateLinkedIdeas refuses the same selection.
    return kinds.ideas == 1 && kinds.idea && Kind::canLinkIdeaTypes(kinds.idea->ideaType(), kind);
}

namespace {

// The kind's feature, then what the layer's type admits (anything without
// a map).
bool insertable(int kind, int feature, bool withMap, int layerType)
{
    // Without a map the second test is skipped, so layerType is never looked at and the feature
    // alone decides.
    return FeatureMan::FeatureManager::isEnabled(feature)
           && (!withMap || Document::LayeredNode::isIdeaTypeAllowed(layerType, kind));
}

bool hyperlinksAllowed()
{
    // Missing program options count as permission; only an existing container can turn hyperlinks
    // off.
    const OptionsUI::OptionsSettingsContainer* options = Document::programOptions();
    return !options || options->enableAddHyperlinks();
}

} // namespace

bool MindmapViewImpl::canInsertIdeaOfKind(int kind, int feature) const
{
    // The 0 only fills the argument when there is no document; insertable ignores it then.
    return insertable(kind, feature, m_documentNode, m_documentNode ? m_documentNode->layerType(currentLayer()) : 0);
}

// Fills in the same answers as the single canInsert methods below. Each kind is paired with its
// feature in both places, so a changed pairing must be changed in both or the two will disagree.
void MindmapViewImpl::readInsertableKinds(CommandStates& states) const
{
    // The layer's type once for every kind.
    const bool withMap = m_documentNode;
    const int type = withMap ? m_documentNode->layerType(currentLayer()) : 0;
    using Features = FeatureMan::Features;
    states.canInsertTextIdea = insertable(Kind::Text, Features::NewTextIdea, withMap, type);
    states.canInsertTableIdea = insertable(Kind::Table, Features::NewTableIdea, withMap, type);
    states.canInsertImageIdea = insertable(Kind::Image, Features::NewImageIdea, withMap, type);
    states.canInsertLOIIdea = insertable(Kind::LOI, Features::NewLOIIdea, withMap, type);
    states.canInsertLOTIdea = insertable(Kind::LOT, Features::NewLOTIdea, withMap, type);
    states.canInsertTOCIdea = insertable(Kind::TOC, Features::NewTOCIdea, withMap, type);
    states.canInsertBibIdea = insertable(Kind::Bib, Features::NewBibIdea, withMap, type);
    // Hyperlinks need the program option in addition to the feature and the layer type, as in
    // canInsertHyperlinkIdea.
    states.canInsertHyperlinkIdea
        = hyperlinksAllowed() && insertable(Kind::Hyperlink, Features::NewHyperlinkIdea, withMap, type);
    states.canInsertBibRefIdea = insertable(Kind::BibRef, Features::NewBibRefIdea, withMap, type);
}

bool MindmapViewImpl::canInsertTextIdea() const
{
    return canInsertIdeaOfKind(Kind::Text, FeatureMan::Features::NewTextIdea);
}

bool MindmapViewImpl::canInsertHyperlinkIdea() const
{
    return hyperlinksAllowed() && canInsertIdeaOfKind(Kind::Hyperlink, FeatureMan::Features::NewHyperlinkIdea);
}

bool MindmapViewImpl::canInsertTOCIdea() const
{
    return canInsertIdeaOfKind(Kind::TOC, FeatureMan::Features::NewTOCIdea);
}

bool MindmapViewImpl::canInsertBibRefIdea() const
{
    return canInsertIdeaOfKind(Kind::BibRef, FeatureMan::Features::NewBibRefIdea);
}

bool MindmapViewImpl::canInsertBibIdea() const
{
    return canInsertIdeaOfKind(Kind::Bib, FeatureMan::Features::NewBibIdea);
}

bool MindmapViewImpl::canInsertImageIdea() const
{
    return canInsertIdeaOfKind(Kind::Image, FeatureMan::Features::NewImageIdea);
}

bool MindmapViewImpl::canInsertLOIIdea() const
{
    return canInsertIdeaOfKind(Kind::LOI, FeatureMan::Features::NewLOIIdea);
}

bool MindmapViewImpl::canInsertTableIdea() const
{
    return canInsertIdeaOfKind(Kind::Table, FeatureMan::Features::NewTableIdea);
}

bool MindmapViewImpl::canInsertLOTIdea() const
{
    return canInsertIdeaOfKind(Kind::LOT, FeatureMan::Features::NewLOTIdea);
}

} // namespace Orbel::MMView
