// What the selected ideas and links have in common, for the command states
// of the map view manager. No query changes the document.
#include "mapview/view/mindmapviewimpl.h"

#include "mapview/canvas/canvas.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"

namespace Orbel::MMView {

namespace {

constexpr int anyNode = 1;

// The value shared by the entries a walk looked at.
template <typename Value>
struct Common
{
    bool found = false;
    bool mixed = false;
    Value value{};

    void take(const Value& next)
    {
        if (!found) {
            found = true;
            value = next;
        } else if (!(next == value)) {
            mixed = true;
        }
    }
};

enum class Kinds {
    Ideas,
    Links,
    IdeasAndLinks,
};

// Walks the selection list and reads each entry of the kinds; stops at the
// first difference. read(node) returns false to pass an entry over.
template <typename Value, typename Read>
Common<Value> commonValue(const Document::LayeredNode* documentNode, Kinds kinds, Read read)
{
    Common<Value> common;
    forEachSelected(documentNode, [&](Document::Node* node) {
        Document::DrawableNode* drawable = nullptr;
        if (kinds != Kinds::Links)
            drawable = Document::ideaNodeCast(node);
        if (!drawable && kinds != Kinds::Ideas)
            drawable = Document::linkNodeCast(node);
        if (!drawable)
            return true;
        Value value{};
        if (read(drawable, value))
            common.take(value);
        return !common.mixed;
    });
    return common;
}

// Answer of a common-value query once the walk ran.
template <typename Value>
Value answer(const Common<Value>& common, const Value& mixed, const Value& fallback, bool fallbackWhenNone)
{
    if (common.mixed)
        return mixed;
    if (!common.found)
        return fallbackWhenNone ? fallback : mixed;
    return common.value;
}

template <typename Value, typename Getter>
Value linkValue(const MindmapViewImpl* view, Getter getter, const Value& mixed, const Value& fallback,
                bool fallbackWhenNone)
{
    const Common<Value> common
        = commonValue<Value>(view->documentNode(), Kinds::Links, [&](Document::DrawableNode* node, Value& out) {
              out = getter(static_cast<Document::LinkNode*>(node));
              return true;
          });
    return answer(common, mixed, fallback, fallbackWhenNone);
}

template <typename Value, typename Getter>
Value ideaValue(const MindmapViewImpl* view, Getter getter, const Value& mixed, const Value& fallback,
                bool fallbackWhenNone)
{
    const Common<Value> common
        = commonValue<Value>(view->documentNode(), Kinds::Ideas, [&](Document::DrawableNode* node, Value& out) {
              out = getter(static_cast<Document::IdeaNode*>(node));
              return true;
          });
    return answer(common, mixed, fallback, fallbackWhenNone);
}

} // namespace

// --- Link values ---

int MindmapViewImpl::linkLineColorAlgorithm() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkLineColorAlgorithm();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->lineColorAlgorithm(); }, -1,
                          fallback, false);
}

int MindmapViewImpl::linkLineStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkLineStyle();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->lineStyle(); }, -1, fallback,
                          false);
}

QColor MindmapViewImpl::linkTitleFillColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::magenta);
    const QColor fallback = m_ideaMapStyle->defaultLinkFillColor();
    if (!anySelectedLink())
        return fallback;
    return linkValue<QColor>(this, [](const Document::LinkNode* link) { return link->fillColor(); }, QColor(),
                             fallback, false);
}

QColor MindmapViewImpl::linkTextColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::black);
    const QColor fallback = m_ideaMapStyle->defaultLinkTextColor();
    if (!anySelectedLink())
        return fallback;
    return linkValue<QColor>(this, [](const Document::LinkNode* link) { return link->textColor(); }, QColor(),
                             fallback, false);
}

int MindmapViewImpl::linkLineWidthStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkLineWidthStyle();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->lineWidthStyle(); }, -1, fallback,
                          false);
}

int MindmapViewImpl::linkTitleLocation() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkTitleLocation();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->titleLocation(); }, -1, fallback,
                          false);
}

int MindmapViewImpl::linkTitleFillColorAlgorithm() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkTitleFillColorAlgorithm();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->titleFillColorAlgorithm(); }, -1,
                          fallback, false);
}

int MindmapViewImpl::linkTitleTextColorAlgorithm() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkTitleTextColorAlgorithm();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->titleTextColorAlgorithm(); }, -1,
                          fallback, false);
}

int MindmapViewImpl::linkDirection() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkDirection();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->direction(); }, -1, fallback,
                          true);
}

int MindmapViewImpl::linkArrowStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultLinkArrowStyle();
    if (!anySelectedLink())
        return fallback;
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->arrowStyle(); }, -1, fallback,
                          true);
}

Qt::PenStyle MindmapViewImpl::penStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return Qt::NoPen;
    const Qt::PenStyle fallback = m_ideaMapStyle->defaultLinkLinePenStyle();
    if (!anySelectedLink())
        return fallback;
    // A link without a pen gives no value of its own.
    const Common<Qt::PenStyle> common = commonValue<Qt::PenStyle>(
        m_documentNode.data(), Kinds::Links, [](Document::DrawableNode* node, Qt::PenStyle& out) {
            out = node->penStyle();
            return out != Qt::NoPen;
        });
    return answer(common, Qt::NoPen, fallback, true);
}

int MindmapViewImpl::itemLineWidth() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return 1;
    const int fallback = m_ideaMapStyle->defaultLinkLineWidth();
    if (!anySelectedLink())
        return fallback;
    const Common<int> common = commonValue<int>(m_documentNode.data(), Kinds::IdeasAndLinks,
                                                [](Document::DrawableNode* node, int& out) {
                                                    out = node->lineWidth();
                                                    return true;
                                                });
    return answer(common, -1, fallback, true);
}

QColor MindmapViewImpl::lineColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::black);
    const QColor fallback = m_ideaMapStyle->defaultLinkLineColor();
    if (!anySelectedLink())
        return fallback;
    const Common<QColor> common = commonValue<QColor>(m_documentNode.data(), Kinds::IdeasAndLinks,
                                                      [](Document::DrawableNode* node, QColor& out) {
                                                          out = node->lineColor();
                                                          return true;
                                                      });
    return answer(common, QColor(), fallback, false);
}

// --- Idea values ---

QColor MindmapViewImpl::fillColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::magenta);
    const QColor fallback = m_ideaMapStyle->ideaFillColorForLevel(0);
    if (!anySelectedIdea())
        return fallback;
    const int layer = currentLayer();
    const Common<QColor> common = commonValue<QColor>(m_documentNode.data(), Kinds::IdeasAndLinks,
                                                      [layer](Document::DrawableNode* node, QColor& out) {
                                                          out = node->effectiveFillColor(layer);
                                                          return true;
                                                      });
    return answer(common, QColor(), fallback, false);
}

QColor MindmapViewImpl::ideaLineColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::transparent);
    const QColor fallback = m_ideaMapStyle->ideaLineColorForLevel(0);
    if (!anySelectedIdea())
        return fallback;
    const int layer = currentLayer();
    const Common<QColor> common = commonValue<QColor>(m_documentNode.data(), Kinds::IdeasAndLinks,
                                                      [layer](Document::DrawableNode* node, QColor& out) {
                                                          out = node->effectiveLineColor(layer);
                                                          return true;
                                                      });
    return answer(common, QColor(), fallback, false);
}

int MindmapViewImpl::titleLocation() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultIdeaTitleAlignment();
    if (!anySelectedIdea())
        return fallback;
    return ideaValue<int>(this, [](const Document::IdeaNode* idea) { return idea->titleLocation(); }, -1, fallback,
                          true);
}

int MindmapViewImpl::fitTitleOption() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int fallback = m_ideaMapStyle->defaultIdeaFitTitleOption();
    if (!anySelectedIdea())
        return fallback;
    return ideaValue<int>(this, [](const Document::IdeaNode* idea) { return idea->fitTitle(); }, -1, fallback,
                          false);
}

int MindmapViewImpl::subtreeLayout() const
{
    if (!m_documentNode || !m_ideaMapStyle || !anySelectedIdea())
        return -1;
    const int layer = currentLayer();
    return ideaValue<int>(this, [layer](const Document::IdeaNode* idea) { return idea->subtreeLayout(layer); }, -1,
                          -1, false);
}

int MindmapViewImpl::orientation() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return 0;
    if (!anySelectedIdea())
        return 1;
    const int layer = currentLayer();
    return ideaValue<int>(this, [layer](const Document::IdeaNode* idea) { return idea->orientation(layer); }, 0, 0,
                          false);
}

// --- Single style values ---

QList<QColor> MindmapViewImpl::ideaFillColorPalette() const
{
    return m_ideaMapStyle ? m_ideaMapStyle->ideaFillColorPalette() : QList<QColor>();
}

QList<QColor> MindmapViewImpl::ideaTextColorPalette() const
{
    return m_ideaMapStyle ? m_ideaMapStyle->ideaTextColorPalette() : QList<QColor>();
}

QList<QColor> MindmapViewImpl::ideaLineColorPalette() const
{
    return m_ideaMapStyle ? m_ideaMapStyle->ideaLineColorPalette() : QList<QColor>();
}

bool MindmapViewImpl::dottedReferenceLink() const
{
    return m_documentNode && m_ideaMapStyle && m_ideaMapStyle->dottedReferenceLink();
}

double MindmapViewImpl::constantLinkWidthFactor() const
{
    // The style's own default when it is missing.
    return m_documentNode && m_ideaMapStyle ? m_ideaMapStyle->constantLinkWidthFactor() : 2.0;
}

double MindmapViewImpl::graduatedLinkWidthFactor() const
{
    return m_documentNode && m_ideaMapStyle ? m_ideaMapStyle->graduatedLinkWidthFactor() : 1.0;
}

int MindmapViewImpl::defaultSubtreeLayout() const
{
    if (!m_documentNode)
        return -1;
    const Document::DocumentSettings* settings = m_documentNode->documentSettings();
    const Document::IdeaMapStyle* style = settings ? settings->ideaMapStyle() : nullptr;
    return style ? int(style->defaultSubtreeLayout()) : -1;
}

int MindmapViewImpl::automaticFillColorAlgorithm() const
{
    return m_documentNode && m_ideaMapStyle ? int(m_ideaMapStyle->ideaColorAlgorithm()) : -1;
}

int MindmapViewImpl::mainIdeaSubtreeLayout() const
{
    const Document::IdeaNode* main = mainCentralIdea();
    return main ? main->subtreeLayout(currentLayer()) : -1;
}

// --- Flags of the selection ---

bool MindmapViewImpl::isLinkSelected() const
{
    bool found = false;
    forEachSelected(m_documentNode.data(), [&found](Document::Node* node) {
        found = Document::linkNodeCast(node) != nullptr;
        return !found;
    });
    return found;
}

bool MindmapViewImpl::hasStyleIdeas() const
{
    if (!m_documentNode)
        return false;
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (idea && idea->isStyle())
            return true;
    }
    return false;
}

bool MindmapViewImpl::hasStyleLinks() const
{
    if (!m_documentNode)
        return false;
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        const Document::LinkNode* link = Document::linkNodeCast(it.currentNode());
        if (link && link->isStyle())
            return true;
    }
    return false;
}

namespace {

// 0 without entries of the kind, else the shared locked flag, -1 mixed.
int lockedState(const Document::LayeredNode* documentNode, Kinds kinds)
{
    const Common<bool> common
        = commonValue<bool>(documentNode, kinds, [](Document::DrawableNode* node, bool& out) {
              out = node->isLocked();
              return true;
          });
    if (common.mixed)
        return -1;
    return common.found && common.value ? 1 : 0;
}

} // namespace

int MindmapViewImpl::ideasLocked() const
{
    if (!m_documentNode)
        return 0;
    if (isReadOnly())
        return 1;
    if (m_documentNode->selectionCount() == 0)
        return 0;
    return lockedState(m_documentNode.data(), Kinds::Ideas);
}

int MindmapViewImpl::linksLocked() const
{
    if (!m_documentNode)
        return 0;
    if (isReadOnly())
        return 1;
    if (m_documentNode->selectionCount() == 0)
        return 0;
    return lockedState(m_documentNode.data(), Kinds::Links);
}

namespace {

bool firstSelectedIdeaFlag(const Document::LayeredNode* documentNode, bool (Document::IdeaNode::*flag)() const)
{
    bool answer = false;
    forEachSelected(documentNode, [&](Document::Node* node) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(node);
        if (!idea)
            return true;
        answer = (idea->*flag)();
        return false;
    });
    return answer;
}

} // namespace

bool MindmapViewImpl::useAutomaticFillColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return false;
    if (!anySelectedIdea())
        return m_ideaMapStyle->defaultIdeaUseAutomaticFillColor();
    return firstSelectedIdeaFlag(m_documentNode.data(), &Document::IdeaNode::useAutomaticFillColor);
}

bool MindmapViewImpl::useAutomaticLineColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return false;
    if (!anySelectedIdea())
        return m_ideaMapStyle->defaultIdeaUseAutomaticLineColor();
    return firstSelectedIdeaFlag(m_documentNode.data(), &Document::IdeaNode::useAutomaticLineColor);
}

bool MindmapViewImpl::useAutomaticTextColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return false;
    if (!anySelectedIdea())
        return m_ideaMapStyle->defaultIdeaUseAutomaticTextColor();
    return firstSelectedIdeaFlag(m_documentNode.data(), &Document::IdeaNode::useAutomaticTextColor);
}

bool MindmapViewImpl::isAutomaticColor() const
{
    bool found = false;
    forEachSelected(m_documentNode.data(), [&found](Document::Node* node) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(node);
        found = idea && !idea->useAutomaticFillColor();
        return !found;
    });
    return found;
}

namespace {

// -1 without a selected idea; else whether some selected idea has a
// collapsed (expand) or an expanded (collapse) idea below it.
int subtreeCollapseAnswer(const Document::LayeredNode* documentNode, int layer, bool lookForCollapsed)
{
    bool anyIdea = false;
    bool found = false;
    forEachSelected(documentNode, [&](Document::Node* node) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(node);
        if (!idea)
            return true;
        anyIdea = true;
        const Document::IdeaNode::CollapseState state = idea->linkedIdeasCollapseState(layer);
        found = lookForCollapsed ? state.anyCollapsed : state.anyExpanded;
        return !found;
    });
    if (found)
        return 1;
    return anyIdea ? 0 : -1;
}

} // namespace

int MindmapViewImpl::canCollapseSubtreeIdeas() const
{
    if (!m_documentNode || !anySelectedIdea())
        return -1;
    return subtreeCollapseAnswer(m_documentNode.data(), currentLayer(), false);
}

int MindmapViewImpl::canExpandSubtreeIdeas() const
{
    if (!m_documentNode || !anySelectedIdea())
        return -1;
    return subtreeCollapseAnswer(m_documentNode.data(), currentLayer(), true);
}

// --- Enabling queries of the selecting commands ---

namespace {

// Whether the idea's subtree holds an idea besides itself: the subtree walk's
// first step from the idea, instead of counting a subtree that may be the
// whole map. A step back to the idea itself ends that walk.
bool hasIdeaBelow(const Document::IdeaNode* idea, int layer)
{
    const Document::IdeaNode* following = idea->constAdjacentIdeaInTree(layer, idea, true);
    return following && following->id() != idea->id();
}

} // namespace

bool MindmapViewImpl::canSelectAllIdeas() const
{
    return visibleIdeaCountUpTo(1) > 0;
}

bool MindmapViewImpl::canSelectAllLinks() const
{
    return visibleLinkCountUpTo(1) > 0;
}

bool MindmapViewImpl::canSelectSameIdeas() const
{
    return m_documentNode && selectedIdeaCountUpTo(2) == 1;
}

bool MindmapViewImpl::canSelectSubtreeIdeas() const
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    bool found = false;
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(node);
        found = idea && idea->isVisible(layer) && hasIdeaBelow(idea, layer);
        return !found;
    });
    return found;
}

bool MindmapViewImpl::canSelectSubtreeLinks() const
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    bool found = false;
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        if (Document::linkNodeCast(node)) {
            found = true;
        } else {
            const Document::IdeaNode* idea = Document::ideaNodeCast(node);
            found = idea && hasIdeaBelow(idea, layer);
        }
        return !found;
    });
    return found;
}

bool MindmapViewImpl::canSelectConnectedIdeas() const
{
    if (!m_documentNode)
        return false;
    const int layer = currentLayer();
    bool found = false;
    forEachSelected(m_documentNode.data(), [&](Document::Node* node) {
        const Document::IdeaNode* idea = Document::ideaNodeCast(node);
        found = idea && idea->neighbourCount(layer) > 0;
        return !found;
    });
    return found;
}

// --- Ideas for other commands ---

Document::IdeaNode* MindmapViewImpl::firstSelectedIdea() const
{
    Document::IdeaNode* first = nullptr;
    forEachSelected(m_documentNode.data(), [&first](Document::Node* node) {
        first = Document::ideaNodeCast(node);
        return !first;
    });
    return first;
}

Document::IdeaNode* MindmapViewImpl::mainCentralIdea() const
{
    if (!m_documentNode)
        return nullptr;
    const int layer = currentLayer();
    Document::IdeaNode* best = nullptr;
    int bestSize = -1;
    for (Document::NodeVectorIterator it = m_documentNode->childIterator(); !it.atEnd(); it.next(anyNode)) {
        Document::IdeaNode* idea = Document::ideaNodeCast(it.currentNode());
        if (!idea || !idea->isVisibleCentral(layer))
            continue;
        const int size = idea->subtreeIdeaCount(layer);
        if (size > bestSize) {
            best = idea;
            bestSize = size;
        }
    }
    return best;
}

void MindmapViewImpl::selectMainCentralIdea()
{
    if (Document::IdeaNode* main = mainCentralIdea())
        main->setSelected(true, false);
}

bool MindmapViewImpl::canEditLinkPoints(const Document::Node* link) const
{
    const auto* linkNode = dynamic_cast<const Document::LinkNode*>(link);
    return linkNode && linkNode->canEditPoints();
}

} // namespace Orbel::MMView
