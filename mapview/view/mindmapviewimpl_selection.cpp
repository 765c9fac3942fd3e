// What the selected ideas and links have in common, for the command states
// of the map view manager. No query changes the document.
#include "mapview/view/mindmapviewimpl.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/selectionsnapshot.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/ideanodeneighbourconstiterator.h"
#include "model/node/keptchildcounts.h"
#include "model/node/layerednode.h"
#include "model/node/nodevectoriterator.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace Orbel::MMView {

namespace {

// Whether an idea (ideas) or a link (links) of the map has the style flag;
// the model keeps the counts, so no walk of the map.
bool hasStyleNode(const Document::Node* documentNode, bool ideas, bool links)
{
    using Counts = Document::KeptChildCounts;
    return documentNode
           && ((ideas && Counts::styled(documentNode, Counts::StyleIdeas) > 0)
               || (links && Counts::styled(documentNode, Counts::StyleLinks) > 0));
}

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

// Reads the entry (idea or link, one of them set) into common when it is of
// the kinds read; false once the values differ.
template <typename Value, typename Read>
bool takeCommon(Common<Value>& common, Kinds kinds, Document::DrawableNode* idea, Document::DrawableNode* link,
                Read& read)
{
    Document::DrawableNode* drawable = kinds != Kinds::Links ? idea : nullptr;
    if (!drawable && kinds != Kinds::Ideas)
        drawable = link;
    if (!drawable)
        return true;
    Value value{};
    if (read(drawable, value))
        common.take(value);
    return !common.mixed;
}

// Walks the selection list and reads each entry of the kinds; stops at the
// first difference. read(node) returns false to pass an entry over.
template <typename Value, typename Read>
Common<Value> commonValue(const MindmapViewImpl* view, Kinds kinds, Read read)
{
    Common<Value> common;
    const SelectionSnapshot* snapshot = view->selectionSnapshot();
    Document::Node* soleNode = nullptr;
    Document::IdeaNode* soleIdea = nullptr;
    Document::LinkNode* soleLink = nullptr;
    if (snapshot && snapshot->soleEntry(soleNode, soleIdea, soleLink)) {
        takeCommon(common, kinds, soleIdea, soleLink, read);
        return common;
    }
    forEachSelectedEntry(view->documentNode(), snapshot,
                         [&](Document::Node*, Document::IdeaNode* idea, Document::LinkNode* link) {
                             return takeCommon(common, kinds, idea, link, read);
                         });
    return common;
}

template <typename Visit>
bool walkCountedEntries(const MindmapViewImpl* view, const SelectionSnapshot* snapshot, int layer, Kinds counted,
                        Visit& visit);

// One walk for a query that answers only when an idea (counted Ideas) or a
// link (counted Links) counts as selected, as anySelectedIdea and
// anySelectedLink decide, and that reads the entries: visit(idea, link),
// one of them set, returns false once it has its answer. The walk goes on
// past the answer only until an entry counted. Returns whether one did.
template <typename Visit>
bool walkCounted(const MindmapViewImpl* view, int layer, Kinds counted, Visit visit)
{
    const SelectionSnapshot* snapshot = view->selectionSnapshot();
    Document::Node* soleNode = nullptr;
    Document::IdeaNode* soleIdea = nullptr;
    Document::LinkNode* soleLink = nullptr;
    if (snapshot && snapshot->soleEntry(soleNode, soleIdea, soleLink)) {
        // The walk below, for its one entry.
        if (!soleIdea && !soleLink)
            return false;
        const Document::DrawableNode* candidate = counted == Kinds::Ideas
                                                      ? static_cast<const Document::DrawableNode*>(soleIdea)
                                                      : static_cast<const Document::DrawableNode*>(soleLink);
        const bool found = snapshot->soleCounts(candidate, layer, view->readingCommandStates());
        visit(static_cast<Document::DrawableNode*>(soleIdea), static_cast<Document::DrawableNode*>(soleLink));
        return found;
    }
    return walkCountedEntries(view, snapshot, layer, counted, visit);
}

// walkCounted's walk, out of line: a query answering a single entry sets
// none of it up.
template <typename Visit>
Q_NEVER_INLINE bool walkCountedEntries(const MindmapViewImpl* view, const SelectionSnapshot* snapshot, int layer,
                                       Kinds counted, Visit& visit)
{
    bool found = false;
    bool reading = true;
    int lockedCounts = -1;
    forEachSelectedEntry(view->documentNode(), snapshot, [&](Document::Node*, Document::IdeaNode* ideaNode,
                                                             Document::LinkNode* linkNode) {
        Document::DrawableNode* idea = ideaNode;
        Document::DrawableNode* link = linkNode;
        if (!idea && !link)
            return true;
        if (!found) {
            const Document::DrawableNode* candidate = counted == Kinds::Ideas ? idea : link;
            found = candidate && countsAsSelected(candidate, layer, lockedCounts);
        }
        if (reading)
            reading = visit(idea, link);
        return reading || !found;
    });
    return found;
}

// commonValue of the kinds read, with walkCounted's answer in counted.
template <typename Value, typename Read>
Common<Value> countedCommonValue(const MindmapViewImpl* view, int layer, Kinds counted, Kinds kinds, Read read,
                                 bool& anyCounted)
{
    Common<Value> common;
    anyCounted = walkCounted(view, layer, counted,
                             [&](Document::DrawableNode* idea, Document::DrawableNode* link) {
                                 return takeCommon(common, kinds, idea, link, read);
                             });
    return common;
}

// Answer of a common-value query once the walk ran; fallback() gives the
// style's default, asked only when the answer is it.
template <typename Value, typename Fallback>
Value answer(const Common<Value>& common, const Value& mixed, Fallback& fallback, bool fallbackWhenNone)
{
    if (common.mixed)
        return mixed;
    if (!common.found)
        return fallbackWhenNone ? Value(fallback()) : mixed;
    return common.value;
}

// The common value of the kinds read when an entry of the counted kind is
// selected, else the fallback.
template <typename Value, typename Read, typename Fallback>
Value selectedValue(const MindmapViewImpl* view, Kinds counted, Kinds kinds, Read read, const Value& mixed,
                    Fallback fallback, bool fallbackWhenNone)
{
    bool anyCounted = false;
    const Common<Value> common
        = countedCommonValue<Value>(view, view->currentLayer(), counted, kinds, read, anyCounted);
    if (!anyCounted)
        return Value(fallback());
    return answer(common, mixed, fallback, fallbackWhenNone);
}

template <typename Value, typename Getter, typename Fallback>
Value linkValue(const MindmapViewImpl* view, Getter getter, const Value& mixed, Fallback fallback,
                bool fallbackWhenNone)
{
    return selectedValue<Value>(
        view, Kinds::Links, Kinds::Links,
        [&](Document::DrawableNode* node, Value& out) {
            out = getter(static_cast<Document::LinkNode*>(node));
            return true;
        },
        mixed, fallback, fallbackWhenNone);
}

template <typename Value, typename Getter, typename Fallback>
Value ideaValue(const MindmapViewImpl* view, Getter getter, const Value& mixed, Fallback fallback,
                bool fallbackWhenNone)
{
    return selectedValue<Value>(
        view, Kinds::Ideas, Kinds::Ideas,
        [&](Document::DrawableNode* node, Value& out) {
            out = getter(static_cast<Document::IdeaNode*>(node));
            return true;
        },
        mixed, fallback, fallbackWhenNone);
}

} // namespace

// --- Link values ---

int MindmapViewImpl::linkLineColorAlgorithm() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkLineColorAlgorithm(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->lineColorAlgorithm(); }, -1,
                          fallback, false);
}

int MindmapViewImpl::linkLineStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkLineStyle(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->lineStyle(); }, -1, fallback,
                          false);
}

QColor MindmapViewImpl::linkTitleFillColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::magenta);
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkFillColor(); };
    return linkValue<QColor>(this, [](const Document::LinkNode* link) { return link->fillColor(); }, QColor(),
                             fallback, false);
}

QColor MindmapViewImpl::linkTextColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::black);
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkTextColor(); };
    return linkValue<QColor>(this, [](const Document::LinkNode* link) { return link->textColor(); }, QColor(),
                             fallback, false);
}

int MindmapViewImpl::linkLineWidthStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkLineWidthStyle(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->lineWidthStyle(); }, -1, fallback,
                          false);
}

int MindmapViewImpl::linkTitleLocation() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkTitleLocation(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->titleLocation(); }, -1, fallback,
                          false);
}

int MindmapViewImpl::linkTitleFillColorAlgorithm() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkTitleFillColorAlgorithm(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->titleFillColorAlgorithm(); }, -1,
                          fallback, false);
}

int MindmapViewImpl::linkTitleTextColorAlgorithm() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkTitleTextColorAlgorithm(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->titleTextColorAlgorithm(); }, -1,
                          fallback, false);
}

int MindmapViewImpl::linkDirection() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkDirection(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->direction(); }, -1, fallback,
                          true);
}

int MindmapViewImpl::linkArrowStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkArrowStyle(); };
    return linkValue<int>(this, [](const Document::LinkNode* link) { return link->arrowStyle(); }, -1, fallback,
                          true);
}

Qt::PenStyle MindmapViewImpl::penStyle() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return Qt::NoPen;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkLinePenStyle(); };
    // A link without a pen gives no value of its own.
    return selectedValue<Qt::PenStyle>(
        this, Kinds::Links, Kinds::Links,
        [](Document::DrawableNode* node, Qt::PenStyle& out) {
            out = node->penStyle();
            return out != Qt::NoPen;
        },
        Qt::NoPen, fallback, true);
}

int MindmapViewImpl::itemLineWidth() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return 1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkLineWidth(); };
    return selectedValue<int>(
        this, Kinds::Links, Kinds::IdeasAndLinks,
        [](Document::DrawableNode* node, int& out) {
            out = node->lineWidth();
            return true;
        },
        -1, fallback, true);
}

QColor MindmapViewImpl::lineColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::black);
    const auto fallback = [this] { return m_ideaMapStyle->defaultLinkLineColor(); };
    return selectedValue<QColor>(
        this, Kinds::Links, Kinds::IdeasAndLinks,
        [](Document::DrawableNode* node, QColor& out) {
            out = node->lineColor();
            return true;
        },
        QColor(), fallback, false);
}

// --- Idea values ---

QColor MindmapViewImpl::fillColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::magenta);
    const auto fallback = [this] { return m_ideaMapStyle->ideaFillColorForLevel(0); };
    const int layer = currentLayer();
    return selectedValue<QColor>(
        this, Kinds::Ideas, Kinds::IdeasAndLinks,
        [layer](Document::DrawableNode* node, QColor& out) {
            out = node->effectiveFillColor(layer);
            return true;
        },
        QColor(), fallback, false);
}

QColor MindmapViewImpl::ideaLineColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return QColor(Qt::transparent);
    const auto fallback = [this] { return m_ideaMapStyle->ideaLineColorForLevel(0); };
    const int layer = currentLayer();
    return selectedValue<QColor>(
        this, Kinds::Ideas, Kinds::IdeasAndLinks,
        [layer](Document::DrawableNode* node, QColor& out) {
            out = node->effectiveLineColor(layer);
            return true;
        },
        QColor(), fallback, false);
}

int MindmapViewImpl::titleLocation() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultIdeaTitleAlignment(); };
    return ideaValue<int>(this, [](const Document::IdeaNode* idea) { return idea->titleLocation(); }, -1, fallback,
                          true);
}

int MindmapViewImpl::fitTitleOption() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const auto fallback = [this] { return m_ideaMapStyle->defaultIdeaFitTitleOption(); };
    return ideaValue<int>(this, [](const Document::IdeaNode* idea) { return idea->fitTitle(); }, -1, fallback,
                          false);
}

int MindmapViewImpl::subtreeLayout() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return -1;
    const int layer = currentLayer();
    return ideaValue<int>(
        this, [layer](const Document::IdeaNode* idea) { return idea->subtreeLayout(layer); }, -1, [] { return -1; },
        false);
}

int MindmapViewImpl::orientation() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return 0;
    const int layer = currentLayer();
    bool anyCounted = false;
    const Common<int> common = countedCommonValue<int>(
        this, layer, Kinds::Ideas, Kinds::Ideas,
        [layer](Document::DrawableNode* node, int& out) {
            out = static_cast<Document::IdeaNode*>(node)->orientation(layer);
            return true;
        },
        anyCounted);
    if (!anyCounted)
        return 1;
    const auto none = [] { return 0; };
    return answer(common, 0, none, false);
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
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&found](Document::Node*, Document::IdeaNode*, Document::LinkNode* link) {
                             found = link != nullptr;
                             return !found;
                         });
    return found;
}

bool MindmapViewImpl::hasStyleIdeas() const
{
    return hasStyleNode(m_documentNode.data(), true, false);
}

bool MindmapViewImpl::hasStyleLinks() const
{
    return hasStyleNode(m_documentNode.data(), false, true);
}

bool MindmapViewImpl::hasStyleItems() const
{
    return hasStyleNode(m_documentNode.data(), true, true);
}

namespace {

// 0 without entries of the kind, else the shared locked flag, -1 mixed.
int lockedState(const MindmapViewImpl* view, Kinds kinds)
{
    const Common<bool> common
        = commonValue<bool>(view, kinds, [](Document::DrawableNode* node, bool& out) {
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
    return lockedState(this, Kinds::Ideas);
}

int MindmapViewImpl::linksLocked() const
{
    if (!m_documentNode)
        return 0;
    if (isReadOnly())
        return 1;
    if (m_documentNode->selectionCount() == 0)
        return 0;
    return lockedState(this, Kinds::Links);
}

namespace {

// The flag of the first selected idea while an idea counts as selected,
// else the style's default.
bool firstSelectedIdeaFlag(const MindmapViewImpl* view, int layer, bool (Document::IdeaNode::*flag)() const,
                           bool fallback)
{
    bool answer = false;
    const bool anyCounted
        = walkCounted(view, layer, Kinds::Ideas, [&](Document::DrawableNode* idea, Document::DrawableNode*) {
              if (!idea)
                  return true;
              answer = (static_cast<const Document::IdeaNode*>(idea)->*flag)();
              return false;
          });
    return anyCounted ? answer : fallback;
}

} // namespace

bool MindmapViewImpl::useAutomaticFillColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return false;
    return firstSelectedIdeaFlag(this, currentLayer(), &Document::IdeaNode::useAutomaticFillColor,
                                 m_ideaMapStyle->defaultIdeaUseAutomaticFillColor());
}

bool MindmapViewImpl::useAutomaticLineColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return false;
    return firstSelectedIdeaFlag(this, currentLayer(), &Document::IdeaNode::useAutomaticLineColor,
                                 m_ideaMapStyle->defaultIdeaUseAutomaticLineColor());
}

bool MindmapViewImpl::useAutomaticTextColor() const
{
    if (!m_documentNode || !m_ideaMapStyle)
        return false;
    return firstSelectedIdeaFlag(this, currentLayer(), &Document::IdeaNode::useAutomaticTextColor,
                                 m_ideaMapStyle->defaultIdeaUseAutomaticTextColor());
}

bool MindmapViewImpl::isAutomaticColor() const
{
    bool found = false;
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&found](Document::Node*, const Document::IdeaNode* idea, Document::LinkNode*) {
                             found = idea && !idea->useAutomaticFillColor();
                             return !found;
                         });
    return found;
}

namespace {

using NeighbourEntries = QList<QPointer<Document::DrawableNode>>;

// The first living link of the entries from at on, as IdeaNode::firstLink
// finds it; at ends past it.
const Document::LinkNode* firstLivingLink(const NeighbourEntries& entries, qsizetype& at)
{
    for (; at < entries.size(); ++at) {
        Document::DrawableNode* entry = entries.at(at).data();
        if (!Document::DrawableNode::isLivingNeighbour(entry))
            continue;
        if (const Document::LinkNode* link = Document::linkNodeCast(entry)) {
            ++at;
            return link;
        }
    }
    return nullptr;
}

// Whether an entry from at on is set at all, living or not.
bool anyEntryFrom(const NeighbourEntries& entries, qsizetype at)
{
    for (; at < entries.size(); ++at) {
        if (entries.at(at))
            return true;
    }
    return false;
}

// Whether the idea surely has no child idea, read from its neighbour list in
// place: the child walk starts at its first link and goes on only to links
// after it, and it passes the first one over unless the idea is central
// and that link no reference. False when a walk must decide.
bool surelyNoChildIdea(const Document::IdeaNode* idea, int layer)
{
    const NeighbourEntries& entries = idea->neighbourEntries(layer);
    qsizetype after = 0;
    const Document::LinkNode* firstLink = firstLivingLink(entries, after);
    if (!firstLink)
        return true;
    if (anyEntryFrom(entries, after))
        return false;
    return !idea->isCentral(layer) || firstLink->isReference();
}

// Looks below selected ideas for a collapsed (lookForCollapsed) or an
// expanded idea, depth first in the child order. One search serves all the
// selected ideas of a query: an idea whose children one walk went through
// is not walked again from another selected idea above it, so a select-all
// costs one walk of each tree instead of one per idea. Ask no more once it
// has found one.
class SubtreeSearch
{
public:
    // everyIdeaOpen: the caller knows that no idea is collapsed on the
    // layer, so that an expanded idea is any child met, its state unread.
    SubtreeSearch(int layer, bool lookForCollapsed, bool everyIdeaOpen = false)
        : m_layer(layer)
        , m_lookForCollapsed(lookForCollapsed)
        , m_anyChildAnswers(everyIdeaOpen && !lookForCollapsed)
    {
    }

    bool below(const Document::IdeaNode* top)
    {
        // Most selected ideas are leaves: no walk to set up for them.
        if (surelyNoChildIdea(top, m_layer) || m_walked.contains(top))
            return false;
        // At a click one of the idea's own children mostly answers: then no
        // set and no stack to make. The walk below looks at them again.
        for (auto children = top->childIdeaConstIterator(m_layer); !children.atEnd(); children.next()) {
            const Document::IdeaNode* child = children.neighbourIdea();
            if (child && answers(child))
                return true;
        }
        m_walked.insert(top);
        m_frames.clear();
        m_frames.push_back(top->childIdeaConstIterator(m_layer));
        while (!m_frames.empty()) {
            Document::IdeaNodeNeighbourConstIterator& children = m_frames.back();
            if (children.atEnd()) {
                m_frames.pop_back();
                continue;
            }
            const Document::IdeaNode* child = children.neighbourIdea();
            children.next();
            if (!child)
                continue;
            if (answers(child))
                return true;
            // Walked already (its subtree held no answer), or a loop of
            // tree links back to an idea on this walk.
            if (m_walked.contains(child))
                continue;
            m_walked.insert(child);
            m_frames.push_back(child->childIdeaConstIterator(m_layer));
        }
        return false;
    }

private:
    bool answers(const Document::IdeaNode* child) const
    {
        return m_anyChildAnswers || child->isCollapsed(m_layer) == m_lookForCollapsed;
    }

    int m_layer;
    bool m_lookForCollapsed;
    bool m_anyChildAnswers;
    QSet<const Document::IdeaNode*> m_walked;
    std::vector<Document::IdeaNodeNeighbourConstIterator> m_frames;
};

// Whether any idea of the map is collapsed on the layer: the model keeps
// the count, and on most maps it is the whole answer to "is anything folded
// below the selection".
bool anyIdeaCollapsed(const Document::LayeredNode* parent, int layer)
{
    return layer >= 0 && layer < parent->layerCount() && Document::KeptChildCounts::collapsed(parent, layer) > 0;
}

// -1 while no idea counts as selected; else whether some selected idea has
// a collapsed (expand) or an expanded (collapse) idea below it.
int subtreeCollapseAnswer(const MindmapViewImpl* view, int layer, bool lookForCollapsed)
{
    bool found = false;
    // Nothing folded anywhere: nothing to expand, and no walk to make. Asked
    // at the first selected idea with ideas below it.
    int searching = lookForCollapsed ? -1 : 1;
    SubtreeSearch search(layer, lookForCollapsed);
    const bool anyCounted
        = walkCounted(view, layer, Kinds::Ideas, [&](Document::DrawableNode* idea, Document::DrawableNode*) {
              if (!idea)
                  return true;
              const auto* top = static_cast<const Document::IdeaNode*>(idea);
              if (surelyNoChildIdea(top, layer))
                  return true;
              if (searching < 0)
                  searching = anyIdeaCollapsed(view->documentNode(), layer) ? 1 : 0;
              found = searching == 1 && search.below(top);
              return searching == 1 && !found;
          });
    if (!anyCounted)
        return -1;
    return found ? 1 : 0;
}

} // namespace

int MindmapViewImpl::canCollapseSubtreeIdeas() const
{
    if (!m_documentNode)
        return -1;
    return subtreeCollapseAnswer(this, currentLayer(), false);
}

int MindmapViewImpl::canExpandSubtreeIdeas() const
{
    if (!m_documentNode)
        return -1;
    return subtreeCollapseAnswer(this, currentLayer(), true);
}

bool MindmapViewImpl::isSubtreeCollapsed() const
{
    if (!m_documentNode)
        return false;
    // The layer shown: a branch folded on another layer is open here.
    const int layer = currentLayer();
    int searching = -1;
    SubtreeSearch search(layer, true);
    bool collapsed = false;
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&](Document::Node*, const Document::IdeaNode* idea, Document::LinkNode*) {
                             if (!idea || surelyNoChildIdea(idea, layer))
                                 return true;
                             if (searching < 0)
                                 searching = anyIdeaCollapsed(m_documentNode.data(), layer) ? 1 : 0;
                             collapsed = searching == 1 && search.below(idea);
                             return searching == 1 && !collapsed;
                         });
    return collapsed;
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

// What the subtree questions of one idea learn from its first links, read
// once: the child walk (the collapse answers) and the model's first step
// down (hasIdeaBelow) start at the same link unless links are hidden,
// references or point at the idea; there known stays false and the walks
// answer.
struct ChildLinkLook
{
    bool known = false;
    // !surelyNoChildIdea.
    bool childIdeas = false;
    // hasIdeaBelow.
    bool ideaBelow = false;
    // The child walk meets an idea first: with nothing folded on the layer,
    // SubtreeSearch's answer to the collapse question.
    bool firstChildIdea = false;
};

ChildLinkLook lookAtChildLinks(const Document::IdeaNode* idea, int layer)
{
    ChildLinkLook look;
    const NeighbourEntries& entries = idea->neighbourEntries(layer);
    qsizetype at = 0;
    const Document::LinkNode* first = firstLivingLink(entries, at);
    if (!first) {
        // No living link: no walk has a step to take.
        look.known = true;
        return look;
    }
    if (first->isReference())
        return look;
    // The up-link's place is the first link of an idea that is not central:
    // both walks go on from the first living link after it that is no
    // reference. A central idea's first link is its first child link.
    const Document::LinkNode* down = first;
    if (!idea->isCentral(layer)) {
        down = nullptr;
        for (qsizetype next = at; next < entries.size() && !down; ++next) {
            Document::DrawableNode* entry = entries.at(next).data();
            const Document::LinkNode* link
                = Document::DrawableNode::isLivingNeighbour(entry) ? Document::linkNodeCast(entry) : nullptr;
            if (link && !link->isReference())
                down = link;
        }
        if (!down) {
            // Neither walk finds a child link; set entries after the first
            // still keep surelyNoChildIdea from answering.
            look.known = true;
            look.childIdeas = anyEntryFrom(entries, at);
            return look;
        }
        // The child walk passes hidden links over, the first step down does
        // not. The walk's own step is asked: it also leaves the place it
        // remembers as the walk did.
        if (down == first || idea->nextDownLink(layer, first, true) != down)
            return look;
    }
    // The first step down passes over a link that points at the idea, the
    // child walk takes its other end.
    const Document::IdeaNode* child = down->constToIdea();
    if (!child || child == idea)
        return look;
    look.known = true;
    look.childIdeas = true;
    look.ideaBelow = child->id() != idea->id();
    look.firstChildIdea = true;
    return look;
}

// Whether the idea has a living neighbour on the layer: the first one found
// answers, where a count would read the whole list and every node on it (an
// idea with many children is clicked often).
bool hasNeighbour(const Document::IdeaNode* idea, int layer)
{
    const QList<QPointer<Document::DrawableNode>>& entries = idea->neighbourEntries(layer);
    return std::any_of(entries.cbegin(), entries.cend(), [](const QPointer<Document::DrawableNode>& entry) {
        return Document::DrawableNode::isLivingNeighbour(entry.data());
    });
}

} // namespace

namespace {

// Whether a child of the map is shown on the layer: the one seen last when
// it still is a child there (the id map lists exactly the children the
// child list holds), else the first the child list gives, kept in seen.
template <typename Kind, typename Cast>
bool anyVisibleChild(const Document::Node* parent, int layer, QPointer<const Kind>& seen, Cast cast)
{
    if (!parent)
        return false;
    if (const Kind* last = seen.data();
        last && parent->childById(last->id()) == last && last->isVisible(layer))
        return true;
    for (Document::NodeVectorIterator it = parent->childIterator(); !it.atEnd(); it.next(anyNode)) {
        const Kind* child = cast(it.currentNode());
        if (child && child->isVisible(layer)) {
            seen = child;
            return true;
        }
    }
    return false;
}

} // namespace

bool MindmapViewImpl::canSelectAllIdeas() const
{
    return anyVisibleChild(m_documentNode.data(), currentLayer(), m_visibleIdeaSeen,
                           [](Document::Node* node) { return Document::ideaNodeCast(node); });
}

bool MindmapViewImpl::canSelectAllLinks() const
{
    return anyVisibleChild(m_documentNode.data(), currentLayer(), m_visibleLinkSeen,
                           [](Document::Node* node) { return Document::linkNodeCast(node); });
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
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&](Document::Node*, const Document::IdeaNode* idea, Document::LinkNode*) {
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
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&](Document::Node*, const Document::IdeaNode* idea, const Document::LinkNode* link) {
                             found = link || (idea && hasIdeaBelow(idea, layer));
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
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&](Document::Node*, const Document::IdeaNode* idea, Document::LinkNode*) {
                             found = idea && hasNeighbour(idea, layer);
                             return !found;
                         });
    return found;
}

// --- Every command state at once ---

void MindmapViewImpl::readCommandStates(CommandStates& states) const
{
    const SelectionReading reading(this, SelectionReading::CommandStates);
    const SelectionSnapshot* snapshot = selectionSnapshot();
    Document::Node* node = nullptr;
    Document::IdeaNode* idea = nullptr;
    Document::LinkNode* link = nullptr;
    if (!m_documentNode || !m_ideaMapStyle || !snapshot
        || !(snapshot->soleEntry(node, idea, link) || snapshot->holdsNoEntry())) {
        readSelectionStates(states);
        readOwnViewStates(states);
        readInsertableKinds(states);
        return;
    }
    // Each answer below is its query's for a selection of one entry (or
    // none): the idea's or the link's own value while it counts as
    // selected, else the style's default.
    const Document::IdeaMapStyle& style = *m_ideaMapStyle;
    const Document::LayeredNode* documentNode = m_documentNode.data();
    const int layer = currentLayer();
    const bool ideaCounts = snapshot->soleCounts(idea, layer, true);
    const bool linkCounts = snapshot->soleCounts(link, layer, true);
    const bool oneEntry = documentNode->selectionCount() == 1;

    states.selectedIdeas = ideaCounts ? 1 : 0;
    states.selectedLinks = linkCounts ? 1 : 0;
    states.selectedCentrals = idea && idea->isVisible(layer) && idea->isCentral(layer) ? 1 : 0;

    // The subtree questions from one look at the idea's links; a walk below
    // only when they do not tell.
    // With nothing folded on the layer the first child idea met answers the
    // collapse question: its own state is not read (a cold node per click).
    ChildLinkLook look;
    if (idea) {
        look = lookAtChildLinks(idea, layer);
        if (!look.known) {
            look.childIdeas = !surelyNoChildIdea(idea, layer);
            look.ideaBelow = hasIdeaBelow(idea, layer);
        }
    }
    const bool childIdeas = look.childIdeas;
    const bool anyFolded = childIdeas && anyIdeaCollapsed(documentNode, layer);
    const bool foldedBelow = anyFolded && SubtreeSearch(layer, true).below(idea);
    states.subtreeCollapsed = foldedBelow;
    states.canExpandSubtree = ideaCounts ? int(foldedBelow) : -1;
    const bool openBelow = childIdeas
                           && (look.known && !anyFolded ? look.firstChildIdea
                                                        : SubtreeSearch(layer, false, !anyFolded).below(idea));
    states.canCollapseSubtree = ideaCounts ? int(openBelow) : -1;
    const bool ideaBelow = look.ideaBelow;
    states.canSelectSubtreeIdeas = ideaBelow && idea->isVisible(layer);
    states.canSelectSubtreeLinks = link || ideaBelow;
    states.canSelectConnected = idea && hasNeighbour(idea, layer);
    states.canSelectSame = ideaCounts;
    states.canSelectAllIdeas = canSelectAllIdeas();
    states.canSelectAllLinks = canSelectAllLinks();

    states.canSetAsCentral
        = ideaCounts
          && (documentNode->layerType(layer) > Global::Enums::PresentationLayer
              || (idea->isVisible(layer) && idea->ideaType() == Document::IdeaNodeTypes::Text));
    const bool butSubtree = oneEntry && idea && !idea->isVisibleCentral(layer);
    states.canCollapseButSubtree = butSubtree;
    states.canCollapseButNextSubtree = butSubtree;
    states.canCollapseButPreviousSubtree = butSubtree;
    states.canCreateLinkedIdeas = canCreateLinkedIdeas();
    const bool editablePoints = link && canEditLinkPoints(link);
    states.canAddLinkPoint = editablePoints;
    states.canRemoveLinkPoint = editablePoints && link->points().count() >= 3;
    const bool readOnly = isReadOnly();
    const bool anySelected = documentNode->selectionCount() != 0;
    states.ideasLocked = readOnly ? 1 : anySelected && idea && idea->isLocked() ? 1 : 0;
    states.linksLocked = readOnly ? 1 : anySelected && link && link->isLocked() ? 1 : 0;

    states.fillColor = ideaCounts ? idea->effectiveFillColor(layer) : style.ideaFillColorForLevel(0);
    states.ideaLineColor = ideaCounts ? idea->effectiveLineColor(layer) : style.ideaLineColorForLevel(0);
    states.useAutomaticFillColor
        = ideaCounts ? idea->useAutomaticFillColor() : style.defaultIdeaUseAutomaticFillColor();
    states.useAutomaticLineColor
        = ideaCounts ? idea->useAutomaticLineColor() : style.defaultIdeaUseAutomaticLineColor();
    states.useAutomaticTextColor
        = ideaCounts ? idea->useAutomaticTextColor() : style.defaultIdeaUseAutomaticTextColor();
    states.titleLocation = ideaCounts ? int(idea->titleLocation()) : int(style.defaultIdeaTitleAlignment());
    states.fitTitleOption = ideaCounts ? int(idea->fitTitle()) : int(style.defaultIdeaFitTitleOption());

    states.lineColor = linkCounts ? link->lineColor() : style.defaultLinkLineColor();
    states.itemLineWidth = linkCounts ? int(link->lineWidth()) : int(style.defaultLinkLineWidth());
    states.linkTitleFillColor = linkCounts ? link->fillColor() : style.defaultLinkFillColor();
    states.linkTextColor = linkCounts ? link->textColor() : style.defaultLinkTextColor();
    states.linkDirection = linkCounts ? int(link->direction()) : int(style.defaultLinkDirection());
    states.linkArrowStyle = linkCounts ? int(link->arrowStyle()) : int(style.defaultLinkArrowStyle());
    // A link without a pen gives no value of its own.
    const Qt::PenStyle pen = linkCounts ? link->penStyle() : Qt::NoPen;
    states.penStyle = pen != Qt::NoPen ? pen : Qt::PenStyle(style.defaultLinkLinePenStyle());
    states.linkLineColorAlgorithm
        = linkCounts ? int(link->lineColorAlgorithm()) : int(style.defaultLinkLineColorAlgorithm());
    states.linkLineStyle = linkCounts ? int(link->lineStyle()) : int(style.defaultLinkLineStyle());
    states.linkLineWidthStyle = linkCounts ? int(link->lineWidthStyle()) : int(style.defaultLinkLineWidthStyle());
    states.linkTitleLocation = linkCounts ? int(link->titleLocation()) : int(style.defaultLinkTitleLocation());
    states.linkTitleFillColorAlgorithm
        = linkCounts ? int(link->titleFillColorAlgorithm()) : int(style.defaultLinkTitleFillColorAlgorithm());
    states.linkTitleTextColorAlgorithm
        = linkCounts ? int(link->titleTextColorAlgorithm()) : int(style.defaultLinkTitleTextColorAlgorithm());

    readOwnViewStates(states);
    readInsertableKinds(states);
}

// --- Ideas for other commands ---

Document::IdeaNode* MindmapViewImpl::firstSelectedIdea() const
{
    Document::IdeaNode* first = nullptr;
    forEachSelectedEntry(m_documentNode.data(), selectionSnapshot(),
                         [&first](Document::Node*, Document::IdeaNode* idea, Document::LinkNode*) {
                             first = idea;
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
