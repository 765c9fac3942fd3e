// Walks of an idea tree in one pass for the automatic layouts and the
// renumbering, whose naive forms cost time quadratic in the children of one
// idea (every step searches the parent's neighbour list) or in the depth of
// the tree (every heading number climbs to the central idea).
#pragma once

#include <QList>
#include <QSizeF>
#include <QVarLengthArray>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace Orbel::Document {

class DocumentObj;
class IdeaNode;
class LinkNode;

// The ideas IdeaNodeSubtreeIterator gives from the root, in its order,
// collected in one pass: each idea's links are looked at once. Nothing may
// change the tree while the list is used in place of the iterator.
// Counts the renumberings (updateNeighbourSequence runs that went ahead),
// the only changes of a tree's links that an arrangement makes: a walk
// collected under the same count still holds.
quint64 neighbourSequenceRuns();

// With parents, each idea's parent idea too (as parentIdea gives it). With
// lone, for each idea whether its neighbour list was seen to hold no living
// tree link but its up-link (none at all for a central idea): such an idea
// has no child ideas. 0 says only that the walk did not see it so.
// expected: about how many ideas the walk will meet, the room its tables
// start with (a hint only).
QList<IdeaNode*> subtreeInWalkOrder(IdeaNode* root, int layer, QList<IdeaNode*>* parents = nullptr,
                                    std::vector<char>* lone = nullptr, qsizetype expected = 0);

// While one lives, the walk a renumbering collects to mark a tree's heading
// numbers stale is kept for the word count that follows it: taken once, for
// the same root and layer, only while no renumbering ran since. For a tree
// that nothing but renumberings changes while it lives (the repair of a
// document being read, which nothing shows yet). Scopes do not nest.
class MarkedWalkMemo
{
public:
    MarkedWalkMemo();
    ~MarkedWalkMemo();
    MarkedWalkMemo(const MarkedWalkMemo&) = delete;
    MarkedWalkMemo& operator=(const MarkedWalkMemo&) = delete;

    // Kept only while a memo lives.
    static void remember(const IdeaNode* root, int layer, const QList<IdeaNode*>& walk);
    // The walk kept for root and layer, forgotten once taken.
    static std::optional<QList<IdeaNode*>> take(const IdeaNode* root, int layer);
};

// subtreeInWalkOrder for the root of a running arrangement: the walk the
// arrangement collected at its start while the tree has not been renumbered
// since, else a new one. The layouts place the same subtree that autoArrange
// seeded, so they need not walk it again.
// lone is filled only when it walks the subtree anew, else emptied.
QList<IdeaNode*> arrangedSubtreeInWalkOrder(IdeaNode* root, int layer, QList<IdeaNode*>* parents = nullptr,
                                            std::vector<char>* lone = nullptr);

// The walk of the running arrangement of root itself and what it saw of
// lone ideas (see subtreeInWalkOrder), while the tree was not renumbered
// since; none otherwise (a slice among them). Copies, as nested
// arrangements move the running walks.
struct ArrangedLoneIdeas
{
    QList<IdeaNode*> walk;
    std::vector<char> lone;
};
std::optional<ArrangedLoneIdeas> arrangedLoneIdeas(const IdeaNode* root, int layer);

// How many ideas the running arrangement of root walked at its start, 0
// when none runs or it is a slice of another's walk: the room its tables
// reserve, nothing more.
qsizetype arrangedWalkSize(const IdeaNode* root, int layer);

// A subtree as a slice of the walk of the outermost running arrangement:
// ideas begin to end (excluded) of walk, in the order of subtreeInWalkOrder
// from the first of them; parentAt gives the place in walk of each idea's
// parent (-1 for the walk's root). Beside the walk, for each of its ideas on
// the arrangement's layer: the subtree layout, the level, and the up-link
// when it has a title (else null).
struct ArrangedSlice
{
    const QList<IdeaNode*>* walk = nullptr;
    const std::vector<qsizetype>* parentAt = nullptr;
    const std::vector<int>* layouts = nullptr;
    const std::vector<int>* levels = nullptr;
    const std::vector<const LinkNode*>* titledUpLinks = nullptr;
    qsizetype begin = 0;
    qsizetype end = 0;
    // For each idea of the walk: whether its layout lines up its children
    // (a list or chain), and its title shape size once asked for.
    const std::vector<char>* linesUp = nullptr;
    std::vector<QSizeF>* shapeSizes = nullptr;
    std::vector<char>* shapeSized = nullptr;
    // titleShapeSize(layer, false) of the idea at the place in walk, asked
    // of the idea once per arrangement.
    QSizeF shapeSize(qsizetype at) const
    {
        return (*shapeSized)[std::size_t(at)] ? (*shapeSizes)[std::size_t(at)] : firstShapeSize(at);
    }

private:
    QSizeF firstShapeSize(qsizetype at) const;
};
// None outside an arrangement, for an idea its walk does not hold, or when
// that walk is not a plain tree walk or the tree was renumbered since.
std::optional<ArrangedSlice> arrangedSlice(const IdeaNode* root, int layer);
// The slice only where arrangedSubtreeInWalkOrder would answer with those
// very ideas: the layouts then walk it in place instead of copying it.
std::optional<ArrangedSlice> arrangedSubtreeSlice(const IdeaNode* root, int layer);

// The ideas childIdeaIterator gives, in its order, from one copy of the
// parent's neighbour list (the iterator copies it at every step).
QList<IdeaNode*> childIdeasOf(IdeaNode* parent, int layer);

// The child ideas childIdeaIterator gives, in its order, each with the link
// it comes by (currentLink), read from the parent's neighbour list in place.
struct ChildLink
{
    LinkNode* link = nullptr;
    IdeaNode* child = nullptr;
};
using ChildLinks = QVarLengthArray<ChildLink, 16>;
ChildLinks childLinksOf(const IdeaNode* parent, int layer);
// Whether childLinksOf would give a child idea; the walk ends at the first.
bool hasChildIdea(const IdeaNode* parent, int layer);

// While one lives, what the climbs of heading numbers to the central idea
// found is kept, so that an arrangement climbs each chain once. Scopes nest;
// the last one to end forgets. Nothing but a renumbering (which calls
// forgetHeadingClimbs) may change the tree while one lives.
class HeadingClimbCache
{
public:
    HeadingClimbCache();
    ~HeadingClimbCache();
    HeadingClimbCache(const HeadingClimbCache&) = delete;
    HeadingClimbCache& operator=(const HeadingClimbCache&) = delete;
};
void forgetHeadingClimbs();

// While one lives, the heading numbers computed from the tree (those of
// ideas whose stored number is stale) are kept, each idea's being its
// parent's and one more, so that asking every idea of a tree climbs each
// chain once. Kept only while no renumbering ran since the outermost memo
// began (one that runs switches it off); nothing else may change the tree
// while one lives, nor may a renumbering that was running when it began.
// Scopes nest.
class HeadingNumberMemo
{
public:
    HeadingNumberMemo();
    ~HeadingNumberMemo();
    HeadingNumberMemo(const HeadingNumberMemo&) = delete;
    HeadingNumberMemo& operator=(const HeadingNumberMemo&) = delete;
};

// The keys that order the children by heading number as
// sortChildrenByHeadingId does, when every non-empty child's number is the
// parent's numbers and one more: then the last number alone orders them,
// and keys holds it (0 for an empty entry). False, and the full numbers are
// needed, otherwise.
bool sharedPrefixHeadingKeys(const IdeaNode* parent, const QList<IdeaNode*>& children, int layer, QList<int>& keys);

// For a walk down the tree along the up-links: the heading numbers a climb
// from each child gives, found from the parent's own (parentNumbers, valid
// when parentKnown). An entry is known only when the child's up-link comes
// from the parent and the parent's numbers are known; otherwise the child
// must climb on its own.
struct ChildHeadingNumbers
{
    QList<int> numbers;
    bool known = false;
};
QList<ChildHeadingNumbers> childHeadingNumbers(const IdeaNode* parent, const QList<IdeaNode*>& children, int layer,
                                               const QList<int>& parentNumbers, bool parentKnown);
// The same for children whose up-links are known to come from the parent
// (the parents subtreeInWalkOrder gave them): every entry is known when the
// parent's numbers are, and no child's neighbour list is read again.
QList<ChildHeadingNumbers> childHeadingNumbersFromParent(const IdeaNode* parent, const QList<IdeaNode*>& children,
                                                         int layer, const QList<int>& parentNumbers,
                                                         bool parentKnown);

// The heading numbers a climb from the idea to the top of its tree gives,
// top first, when that climb ends at an idea without a parent (not at one
// met before): then they are what the idea's children climb through too.
// False, and numbers empty, otherwise.
bool headingNumbersOfCleanClimb(const IdeaNode* idea, int layer, QList<int>& numbers);

// While one lives, a renumbering takes only the ideas in written to have
// changed place (nothing else): below an idea it walks only into children
// whose subtree holds a written idea, unless the idea was written, one of
// its children was, or its order, its children's places or its own heading
// number changed (then the children's keys or numbers may have). Used only
// where no image or table idea is numbered in the tree. Scopes do not nest.
class RenumberAroundWrittenIdeas
{
public:
    RenumberAroundWrittenIdeas(const QList<IdeaNode*>& written, int layer);
    ~RenumberAroundWrittenIdeas();
    RenumberAroundWrittenIdeas(const RenumberAroundWrittenIdeas&) = delete;
    RenumberAroundWrittenIdeas& operator=(const RenumberAroundWrittenIdeas&) = delete;
};

// While one lives, the renumberings of the document's ideas wait: when the
// last hold ends, each tree holding an idea a renumbering was asked for is
// renumbered once, whole, from its central idea. For a run of changes that
// reads no numbers between them, such as the links of a merge, below ideas
// whose children sort by place (not lists or chains, whose keys read the
// marks each renumbering sets). A hold of another document while one is
// open holds nothing.
class HoldNeighbourSequence
{
public:
    explicit HoldNeighbourSequence(const DocumentObj* document);
    ~HoldNeighbourSequence();
    HoldNeighbourSequence(const HoldNeighbourSequence&) = delete;
    HoldNeighbourSequence& operator=(const HoldNeighbourSequence&) = delete;

private:
    bool m_holds = false;
};

} // namespace Orbel::Document
