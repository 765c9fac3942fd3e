// IdeaNode's word counts: its own, its subtree's per layer and the required
// counts of a central idea's main branches.
#include "model/idea/ideanode.h"

#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "core/util/exception.h"
#include "core/util/uuidkey.h"
#include "core/util/wordcount.h"
#include "media/markup/htmltagfinders.h"
#include "media/textdocument/textdocumentrc.h"
#include "model/document/documentobj.h"
#include "model/document/wordcountmemo.h"
#include "model/idea/ideacreation.h"
#include "model/idea/linknode.h"
#include "model/idea/treewalkcache.h"
#include "model/idea/wordcountclimb.h"
#include "model/modellog.h"
#include "model/node/ideanodeneighbourconstiterator.h"
#include "model/node/ideanodeneighbouriterator.h"
#include "model/ops/documentundostack.h"
#include "model/tableinterface.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <exception>
#include <optional>

namespace Orbel::Document {

namespace {

Util::Exception corruptStructure()
{
    return Util::Exception(QStringLiteral("Document structure corrupt, cannot continue."), Util::Exception::NoCode);
}

// The words of a text idea's body or a table's cells. A table's are
// counted by its live table, or, for a table read from a file before it is
// opened, as the reader counted them, else by a live table made here from
// the stored text; a table without text, or without a tables library to
// make one, has none.
int bodyWordsOf(IdeaNode* idea)
{
    if (idea->ideaType() == IdeaNodeTypes::Text)
        return idea->countBodyWords();
    if (idea->ideaType() == IdeaNodeTypes::Table) {
        const TableInterface* table = idea->table();
        if (!table && idea->storedTableWords() >= 0)
            return idea->storedTableWords();
        if (!table && !idea->tableXML().isEmpty())
            table = idea->ensureTable();
        return table ? table->wordCount() : 0;
    }
    return 0;
}

// The words of a table's or an image's caption, 0 without one.
int captionWordsOf(const IdeaNode* idea)
{
    return Util::countWords(idea->caption());
}

// Adds the own counts of root and every idea below it on the layer. The
// walk keeps its own stack, so a file with a very deep tree cannot exhaust
// the call stack. An idea already in visited, or met twice, means the links
// do not form a tree. known, when given, is a child whose subtree was summed
// before into visited: its sum knownSum is taken instead of a second walk,
// which keeps a climb up a long chain linear.
int sumSubtree(const IdeaNode* root, int layer, Util::UuidSet& visited, const IdeaNode* known, int knownSum)
{
    qint64 sum = 0;
    bool knownTaken = false;
    QList<const IdeaNode*> pending{ root };
    while (!pending.isEmpty()) {
        const IdeaNode* idea = pending.takeLast();
        if (idea == known && !knownTaken) {
            knownTaken = true;
            sum += knownSum;
            continue;
        }
        if (visited.contains(idea->id()))
            throw corruptStructure();
        visited.insert(idea->id());
        sum += idea->wordCount();
        for (IdeaNodeNeighbourConstIterator it = idea->childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
            if (const IdeaNode* child = it.neighbourIdea())
                pending.append(child);
        }
    }
    return int(std::clamp<qint64>(sum, 0, INT_MAX));
}

int clampedInt(double value)
{
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

} // namespace

void IdeaNode::updateWordCount(bool propagate)
{
    // All three parts are recounted before the total is formed: a text idea
    // without a separate title takes its title from its body, so one edit
    // can change both.
    const bool titled = m_kind == IdeaNodeTypes::Text || m_kind == IdeaNodeTypes::Table;
    int titleWords = 0;
    int bodyWords = 0;
    WordCountMemo* memo = WordCountMemo::current();
    if (memo && m_kind == IdeaNodeTypes::Text && m_textDocument.isNull()) {
        // A text idea's counts are those of its title and its body alone;
        // without a live document the plain body follows from the stored
        // HTML.
        const QString titleText = title();
        if (const std::optional<WordCountMemo::Counts> known = memo->recall(this, titleText, m_text)) {
            titleWords = known->title;
            bodyWords = known->body;
        } else {
            titleWords = Util::countWords(titleText);
            bodyWords = countBodyWords();
            memo->remember(this, titleText, m_text, { titleWords, bodyWords });
        }
    } else if (titled) {
        titleWords = Util::countWords(title());
        bodyWords = bodyWordsOf(this);
    }
    const int captionWords =
        (m_kind == IdeaNodeTypes::Table || m_kind == IdeaNodeTypes::Image) ? captionWordsOf(this) : 0;

    if (titleWords != m_titleWordCount || bodyWords != m_bodyWordCount || captionWords != m_captionWordCount) {
        m_titleWordCount = titleWords;
        m_bodyWordCount = bodyWords;
        m_captionWordCount = captionWords;
        m_wordCount = titleWords + bodyWords + captionWords;
        emit wordCountChanged(id(), m_wordCount);
    }

    if (!propagate)
        return;
    // After a change of an idea's own words, its subtree count on the layer
    // and those above it, each formed from the idea's own words and its
    // children's stored counts (the child just recounted with its new sum).
    // Every change to a tree keeps each stored count equal to what a walk of
    // the subtree sums, so this equals the full walks below at the cost of
    // the children on the way up instead of the whole tree. The climb stops,
    // as theirs does, at the first count that stays. False, with nothing
    // stored, where the full walks might answer otherwise: a layer not
    // stored, an idea on the way reached by a second tree link or met again,
    // a child that is on the way; the full walks then run (and throw where
    // the tree is damaged).
    const auto climbSubtreeWordCounts = [](IdeaNode* idea, int layer) {
        struct Step
        {
            IdeaNode* idea;
            int value;
        };
        QVarLengthArray<Step, 32> steps;
        QSet<const IdeaNode*> onTheWay;
        const IdeaNode* below = nullptr;
        qint64 belowValue = 0;
        while (idea) {
            if (layer < 0 || layer >= idea->m_subtreeWordCounts.size() || onTheWay.contains(idea))
                return false;
            onTheWay.insert(idea);
            // A second tree link into the idea: the walk from above meets it twice.
            int upLinks = 0;
            for (const QPointer<DrawableNode>& entry : idea->neighbourEntries(layer)) {
                DrawableNode* node = entry.data();
                const LinkNode* link = DrawableNode::isLivingNeighbour(node) ? linkNodeCast(node) : nullptr;
                if (link && !link->isReference() && link->constFromIdea() != idea)
                    ++upLinks;
            }
            if (upLinks > 1)
                return false;
            IdeaNode* parent = idea->parentIdea(layer);
            qint64 sum = idea->wordCount();
            bool belowTaken = false;
            for (const ChildLink& entry : childLinksOf(idea, layer)) {
                const IdeaNode* child = entry.child;
                if (!child)
                    continue;
                // The up link out of its place makes the walk climb.
                if (child == parent)
                    return false;
                if (child == below && !belowTaken) {
                    belowTaken = true;
                    sum += belowValue;
                    continue;
                }
                if (onTheWay.contains(child) || layer >= child->m_subtreeWordCounts.size())
                    return false;
                sum += child->m_subtreeWordCounts.at(layer);
            }
            const int value = int(std::clamp<qint64>(sum, 0, INT_MAX));
            if (value == idea->m_subtreeWordCounts.at(layer))
                break;
            steps.append({ idea, value });
            below = idea;
            belowValue = value;
            idea = parent;
        }
        for (const Step& step : std::as_const(steps)) {
            step.idea->m_subtreeWordCounts[layer] = step.value;
            emit step.idea->subtreeWordCountChanged(step.idea->id(), layer, step.value);
        }
        return true;
    };
    // Each layer's subtree count is recounted in full, hidden parts
    // included, as a whole-tree recount forms it: both ways agree. Where
    // the way up is plain, only the ideas on it are recounted.
    const int layers = layerCount();
    for (int layer = 0; layer < layers; ++layer) {
        if (climbSubtreeWordCounts(this, layer))
            continue;
        Util::UuidSet counted;
        const int value = sumSubtreeWordCount(layer, counted);
        Util::UuidSet climbed;
        setSubtreeWordCount(layer, value, climbed);
    }
}

void IdeaNode::recountWords()
{
    if (state() != Active)
        return;
    try {
        updateWordCount(true);
    } catch (const Util::Exception& error) {
        qCWarning(lcModel, "updateWordCount aborted: %s", qUtf8Printable(error.message()));
    }
}

void recountWordsAfterChildChange(IdeaNode* parentEnd)
{
    if (!parentEnd || parentEnd->state() != Node::Active)
        return;
    // The parent end's own words stay; each layer's climb from it stops at
    // once where nothing changed.
    try {
        parentEnd->updateWordCount(true);
    } catch (const Util::Exception& error) {
        qCWarning(lcModel, "updateWordCount aborted: %s", qUtf8Printable(error.message()));
    }
}

void IdeaNode::afterTitleEdit()
{
    recountWords();
}

void IdeaNode::setTitle_p(const QString& title)
{
    const QString before = DrawableNode::title();
    DrawableNode::setTitle_p(title);
    // The links to this idea in its siblings' bodies show its title.
    if (state() == Active && DrawableNode::title() != before)
        updateReferencesToTitle();
    // An edit recounts where it is made; undoing or redoing it stores the
    // title through here.
    const DocumentObj* owner = document();
    const DocumentUndoStack* stack = owner ? owner->undoStack() : nullptr;
    if (stack && (stack->isUndoing() || stack->isRedoing()))
        recountWords();
}

void IdeaNode::onStateChanged(int oldState, int newState)
{
    DrawableNode::onStateChanged(oldState, newState);
    if (newState == Zombie && oldState != Zombie)
        noteIdeaDeparting(this);
    else if (oldState == Zombie && newState != Zombie)
        noteIdeaArrived(this);
    if (newState != Active || oldState == Active)
        return;
    // Changes of the live document made while the idea was not active were
    // not seen: the next patch starts from the body as it is now.
    m_lastDocumentHtml = text();
    // A change re-reads the links only when it touches a tag: those the
    // body gained or lost meanwhile are read now.
    if (m_textDocument) {
        m_bodyAnchors = UIUtil::findUuidAnchorTags(m_lastDocumentHtml);
        updateAllReferencedNodeIds();
    }
    // Only a change of the idea's own words needs to climb; an idea whose
    // words were counted before (an undone deletion, a document whose trees
    // were recounted after reading) costs no subtree walk.
    const int before = m_wordCount;
    updateWordCount(false);
    if (m_wordCount != before)
        recountWords();
}

int IdeaNode::sumSubtreeWordCount(int layer, Util::UuidSet& visited) const
{
    return sumSubtree(this, layer, visited, nullptr, 0);
}

void IdeaNode::setSubtreeWordCount(int layer, int value, Util::UuidSet& visited)
{
    // A loop rather than a call per ancestor: a crafted file may hold a
    // chain deeper than the call stack.
    IdeaNode* idea = this;
    Util::UuidSet counted; // the ideas summed into countedSum
    int countedSum = 0;
    while (idea) {
        if (visited.contains(idea->id()))
            return;
        visited.insert(idea->id());
        if (layer < 0 || layer >= idea->m_subtreeWordCounts.size())
            return;
        if (value == idea->m_subtreeWordCounts.at(layer))
            return;
        idea->m_subtreeWordCounts[layer] = value;
        emit idea->subtreeWordCountChanged(idea->id(), layer, value);

        IdeaNode* parent = idea->parentIdea(layer);
        if (!parent)
            return;
        // The parent recounts its whole subtree; the part below the idea
        // just stored has been summed already (from the second step on).
        if (idea == this)
            countedSum = sumSubtree(idea, layer, counted, nullptr, 0);
        countedSum = sumSubtree(parent, layer, counted, idea, countedSum);
        value = countedSum;
        idea = parent;
    }
}

void IdeaNode::recalculateTreeWordCount(int layer)
{
    if (!isCentral(layer)) {
        IdeaNode* central = centralIdea(layer);
        if (central && central != this && central->isCentral(layer))
            central->recalculateTreeWordCount(layer);
        return;
    }

    recountSubtreeWordCounts(layer, "recalculateTreeWordCount");
}

bool IdeaNode::recountSubtreeWordCounts(int layer, const char* caller)
{
    // An idea without links on the layer (each idea as it is read, when it
    // takes a layer) is its whole subtree: the walk and the sums below would
    // find it alone.
    if (state() != Zombie && neighbourEntries(layer).isEmpty()) {
        updateWordCount(false);
        const int value = std::max(wordCount(), 0);
        if (layer >= 0 && layer < m_subtreeWordCounts.size() && m_subtreeWordCounts.at(layer) != value) {
            m_subtreeWordCounts[layer] = value;
            emit subtreeWordCountChanged(id(), layer, value);
        }
        return true;
    }
    try {
        // The ideas IdeaNodeSubtreeIterator gives, in its order, found in one
        // pass: counting words changes no link.
        // The renumbering that just marked this tree may have kept its walk.
        std::optional<QList<IdeaNode*>> marked = MarkedWalkMemo::take(this, layer);
        const QList<IdeaNode*> walk = marked ? std::move(*marked) : subtreeInWalkOrder(this, layer);
        for (IdeaNode* idea : walk)
            idea->updateWordCount(false);
        // The walk also passes ideas below links hidden on the layer, which
        // the idea's own count leaves out; each such branch is summed on
        // its own.
        Util::UuidSet stored;
        stored.reserve(walk.size());
        for (IdeaNode* idea : walk) {
            if (!stored.contains(idea->id()))
                idea->storeSubtreeWordCounts(layer, stored);
        }
        return true;
    } catch (const Util::Exception& error) {
        qCWarning(lcModel, "%s aborted: %s", caller, qUtf8Printable(error.message()));
    } catch (const std::exception& error) {
        qCWarning(lcModel, "%s aborted: %s", caller, error.what());
    }
    return false;
}

void IdeaNode::storeSubtreeWordCounts(int layer, Util::UuidSet& stored)
{
    struct Entry
    {
        IdeaNode* idea;
        qsizetype parent;
        qint64 sum;
    };
    QList<Entry> order;
    Util::UuidSet visited;
    QList<QPair<IdeaNode*, qsizetype>> pending{ { this, -1 } };
    while (!pending.isEmpty()) {
        const auto [idea, parent] = pending.takeLast();
        // An insertion that does not grow the set met the idea before.
        const qsizetype before = visited.size();
        visited.insert(idea->id());
        if (visited.size() == before)
            throw corruptStructure();
        order.append({ idea, parent, idea->wordCount() });
        const qsizetype at = order.size() - 1;
        for (const ChildLink& entry : childLinksOf(idea, layer)) {
            if (IdeaNode* child = entry.child)
                pending.append({ child, at });
        }
    }
    // Children stand after their parent, so one backward pass sums.
    for (qsizetype i = order.size() - 1; i > 0; --i)
        order[order.at(i).parent].sum += order.at(i).sum;
    for (const Entry& entry : std::as_const(order)) {
        IdeaNode* idea = entry.idea;
        stored.insert(idea->id());
        const int value = int(std::clamp<qint64>(entry.sum, 0, INT_MAX));
        if (layer < 0 || layer >= idea->m_subtreeWordCounts.size() || idea->m_subtreeWordCounts.at(layer) == value)
            continue;
        idea->m_subtreeWordCounts[layer] = value;
        emit idea->subtreeWordCountChanged(idea->id(), layer, value);
    }
}

void IdeaNode::recalculateWordCountFrom(int layer)
{
    // The ideas above, up to the central idea, each with a stored count on
    // the layer for itself and its children; else the whole tree is
    // recounted, which also logs what is wrong.
    IdeaNode* central = centralIdea(layer);
    QList<IdeaNode*> above;
    const auto storesLayer = [layer](const IdeaNode* idea) {
        return layer >= 0 && layer < idea->m_subtreeWordCounts.size();
    };
    bool plain = central && central != this && central->isCentral(layer) && storesLayer(this);
    for (IdeaNode* idea = plain ? parentIdea(layer) : nullptr; idea; idea = idea->parentIdea(layer)) {
        if (idea == this || above.contains(idea) || !storesLayer(idea)) {
            plain = false;
            break;
        }
        for (IdeaNodeNeighbourConstIterator it = idea->childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
            if (const IdeaNode* child = it.neighbourIdea(); child && !storesLayer(child))
                plain = false;
        }
        above << idea;
        if (idea == central || !plain)
            break;
    }
    if (!plain || above.isEmpty() || above.last() != central) {
        recalculateTreeWordCount(layer);
        return;
    }
    // The subtree as the whole-tree recount treats it, ideas below hidden
    // links included.
    if (!recountSubtreeWordCounts(layer, "recalculateWordCountFrom"))
        return;
    // Each idea above sums its own words and its children's subtree counts,
    // all current: no other subtree changed.
    for (IdeaNode* idea : std::as_const(above)) {
        idea->updateWordCount(false);
        qint64 sum = idea->wordCount();
        for (IdeaNodeNeighbourConstIterator it = idea->childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
            if (const IdeaNode* child = it.neighbourIdea())
                sum += child->m_subtreeWordCounts.at(layer);
        }
        const int value = int(std::clamp<qint64>(sum, 0, INT_MAX));
        if (idea->m_subtreeWordCounts.at(layer) != value) {
            idea->m_subtreeWordCounts[layer] = value;
            emit idea->subtreeWordCountChanged(idea->id(), layer, value);
        }
    }
}

void IdeaNode::normalizeRequiredWordCounts(int layer)
{
    if (!isCentral(layer))
        return;
    // The main branches: children shown on the layer at level 2.
    const auto isMainBranch = [layer](const IdeaNode* child) {
        return child && child->isVisible(layer) && !child->isCentral(layer) && child->level(layer) == 2;
    };

    qint64 sum = 0;
    int branches = 0;
    for (IdeaNodeNeighbourConstIterator it = childIdeaConstIterator(layer); !it.atEnd(); it.next()) {
        const IdeaNode* child = it.neighbourIdea();
        if (!isMainBranch(child))
            continue;
        sum += child->requiredWordCount(layer);
        ++branches;
    }
    if (sum == 100 || branches == 0)
        return;

    const OrbelUtil::OperationHandle handle = startOperation(tr("adjust required number of words"));
    const double divisor = sum == 0 ? 1.0 : double(sum);
    qint64 total = 0;
    IdeaNode* greatest = nullptr;
    int greatestValue = 0;
    for (IdeaNodeNeighbourIterator it = childIdeaIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode* child = it.neighbourIdea();
        if (!isMainBranch(child))
            continue;
        // Values from a file can be anything: keep the arithmetic in range.
        const int value = clampedInt(child->requiredWordCount(layer) / divisor * 100.0 + 0.5);
        child->setRequiredWordCount(layer, value);
        total += value;
        if (!greatest || value > greatestValue) {
            greatest = child;
            greatestValue = value;
        }
    }
    if (greatest && total != 100)
        greatest->setRequiredWordCount(layer, clampedInt(double(greatestValue) + double(100 - total)));
}

} // namespace Orbel::Document
