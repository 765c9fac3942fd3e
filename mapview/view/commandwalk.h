#pragma once

// The walk of the map commands over the selection: locked items are named
// in the command's frame and left alone, the rest are changed.
#include "mapview/view/mindmapviewimpl.h"
#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <type_traits>

namespace Orbel::MMView {

// The selected ideas in selection order, links passed over.
inline QList<Document::IdeaNode*> selectedIdeasOf(const Document::Node* parent)
{
    QList<Document::IdeaNode*> ideas;
    forEachSelected(parent, [&ideas](Document::Node* node) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(node))
            ideas.append(idea);
        return true;
    });
    return ideas;
}

// Passed in place of a visitor for the kind a command leaves alone.
inline constexpr std::nullptr_t passOver = nullptr;

// Collects the titles of locked items for a change that opens no operation.
struct LockedTitles
{
    QStringList titles;
    void addLockedTitle(const QString& title) { titles.append(title); }
};

// Calls onIdea(idea) and onLink(link) for every unlocked selected idea and
// link, in selection order; a locked one of a kind the command changes is
// named in the frame (or LockedTitles) instead. passOver for a kind passes
// its items over.
template <typename Frame, typename OnIdea, typename OnLink>
void applyToSelected(Frame& frame, const Document::Node* parent, OnIdea onIdea, OnLink onLink)
{
    constexpr bool ideas = !std::is_same_v<OnIdea, std::nullptr_t>;
    constexpr bool links = !std::is_same_v<OnLink, std::nullptr_t>;
    forEachSelected(parent, [&](Document::Node* node) {
        if (Document::IdeaNode* idea = Document::ideaNodeCast(node)) {
            if constexpr (ideas) {
                if (idea->isLocked())
                    frame.addLockedTitle(idea->title());
                else
                    onIdea(idea);
            }
        } else if (Document::LinkNode* link = Document::linkNodeCast(node)) {
            if constexpr (links) {
                if (link->isLocked())
                    frame.addLockedTitle(link->title());
                else
                    onLink(link);
            }
        }
        return true;
    });
}

// What a style command decides by whether anything is selected.
enum class Selects {
    Ideas,
    Links,
    Items,
};

// A style command in its frame: with nothing of its kind selected the style
// default (fallback()) changes, else every unlocked selected item, and the
// locked ones are reported in the family. The caller has asked the guard
// and checked the argument.
template <typename Fallback, typename OnIdea, typename OnLink>
void runStyleCommand(MindmapViewImpl* view, const QString& name, Selects selects,
                     MindmapViewImpl::CommandFrame::Family family, Fallback fallback, OnIdea onIdea, OnLink onLink)
{
    MindmapViewImpl::CommandFrame frame(view, name, MindmapViewImpl::CommandFrame::CanvasUpdate);
    // Whether one is selected: counting them all would read every item once
    // more before the walk.
    const bool none = (selects == Selects::Links || !view->anySelectedIdea())
                      && (selects == Selects::Ideas || !view->anySelectedLink());
    if (none) {
        fallback();
        return;
    }
    applyToSelected(frame, view->documentNode(), onIdea, onLink);
    frame.reportLocked(family);
}

} // namespace Orbel::MMView
