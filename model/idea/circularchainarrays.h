// The circular chains of an arrangement nested level in level, worked out
// over arrays held by the arrangement's walk.
#pragma once

#include "core/uiutil/vec2d.h"

#include <QSizeF>

#include <vector>

namespace Orbel::UIUtil {
class RadialLayoutNode;
}

namespace Orbel::Document {

class IdeaNode;

// When the outermost arrangement places its idea's children on a circular
// chain and every idea below does the same, each nested arrangement boxes
// its children's subtrees and carries them round: every idea is read and
// written once per level above it. This class runs that arrangement with
// each idea's stored place, scratch layout position and circle centre held
// side by side in arrays indexed by the arrangement's walk. The arithmetic,
// its order and the float roundings of the stored places are those of the
// arrangements nested through the ideas, so the ideas end up holding the
// same values to the last bit; the caller writes them once at the end.
class CircularChainArrays
{
public:
    // What an idea holds after the arrangement.
    struct Place
    {
        // The scratch layout position and the circle centre.
        double x = 0.0;
        double y = 0.0;
        double centreX = 0.0;
        double centreY = 0.0;
        // The stored place on the layer.
        float storedX = 0.0F;
        float storedY = 0.0F;
        // A nested arrangement stored a place for the idea.
        bool stored = false;
        // The idea takes no room in the box of a subtree holding it.
        bool passedOver = false;
    };

    // Reads the walk of root's running arrangement when root is the idea of
    // the outermost arrangement and its walk is a plain tree whose ideas all
    // lay out circular chains, hold the layer and have no titled up-links.
    CircularChainArrays(IdeaNode* root, int layer, bool skipCollapsed);
    ~CircularChainArrays();
    CircularChainArrays(const CircularChainArrays&) = delete;
    CircularChainArrays& operator=(const CircularChainArrays&) = delete;

    bool holds() const { return m_holds; }
    // root's circular chain with the arrangements nested below it, as
    // arrangeCircularChain runs it. False where it meets what only the ideas
    // can answer; nothing of the run counts then.
    bool arrange(int layout, double angle);

    // The ideas of the walk and what each holds afterwards.
    qsizetype count() const { return qsizetype(m_ideas.size()); }
    IdeaNode* idea(qsizetype i) const { return m_ideas[std::size_t(i)]; }
    const Place& place(qsizetype i) const { return m_places[std::size_t(i)]; }
    // Logs the warnings of the arrangements refused for nesting too deeply,
    // in the order the nested arrangements would give them.
    void reportRefusals() const;

    // Whether arrangements take this path (a test compares it with the
    // arrangements nested through the ideas).
    static bool enabled();
    static void setEnabled(bool enabled);
    // How many arrangements this path has run to their end.
    static quint64 runs();

private:
    // One idea of the walk: what the arrangement reads of it and does not
    // change. The links and children are read for the ideas the
    // arrangements come to, as they read them.
    struct Idea
    {
        qsizetype parent = -1;
        qsizetype end = 0;
        int layout = 0;
        // The idea's parent places it on its ring (it is one of the
        // parent's layout children).
        bool onRing = false;
        // Its up-link was read: it joins the idea to its parent.
        bool linkRead = false;
        // Whether the up-link lists the parent before the idea.
        bool parentFirstOnLink = true;
        // Its children were read: childIdeasOf gives the children of the
        // walk, each once, in childList[childBegin, childEnd).
        bool childrenRead = false;
        // The first down-link's idea (-1 for none) and whether that link
        // is drawn organic; read when the idea's ring is made.
        qsizetype firstChild = -1;
        bool organic = false;
        qsizetype childBegin = 0;
        qsizetype childEnd = 0;
    };
    struct ChildBox;

    UIUtil::Vec2D storedAt(qsizetype i) const;
    bool readLink(qsizetype i);
    bool readChildren(qsizetype i);
    bool readRing(qsizetype r);
    UIUtil::Vec2D targetPoint(qsizetype linkOf, qsizetype end) const;
    UIUtil::Vec2D direction(qsizetype i) const;
    void setCentre(qsizetype i, double x, double y);
    bool arrangeNested(qsizetype r, double angle, int nesting, ChildBox& box);
    bool arrangeChain(qsizetype r, int layout, double angle, int nesting, ChildBox* box);
    bool addBoxNode(qsizetype c, UIUtil::RadialLayoutNode* parentNode, double angle, int nesting);
    void startBox(qsizetype r, ChildBox& box) const;
    template <bool Plain>
    void boxIdea(qsizetype i, bool turns, ChildBox& box);
    void writeBack(qsizetype i);
    void applyChain(qsizetype r, UIUtil::RadialLayoutNode* root, const std::vector<qsizetype>& nodeIdeas, int layout,
                    const UIUtil::Vec2D& origin, bool inside, ChildBox* box);

    int m_layer = 0;
    bool m_holds = false;
    // Every title shape size is a number above nothing.
    bool m_plainSizes = true;
    std::vector<IdeaNode*> m_ideas;
    std::vector<Idea> m_info;
    std::vector<Place> m_places;
    std::vector<QSizeF> m_sizes;
    std::vector<int> m_levels;
    std::vector<qsizetype> m_childList;
    std::vector<qsizetype> m_refused;
};

} // namespace Orbel::Document
