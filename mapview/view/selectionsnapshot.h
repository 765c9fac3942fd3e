#pragma once

// The selected entries of the document node read once, for the many
// selection queries one notice of a selection change brings.
#include "mapview/view/selectionwalk.h"
#include "model/node/node.h"

#include <QList>
#include <QPointer>
#include <QVarLengthArray>

namespace Orbel::Document {
class IdeaNode;
class LinkNode;
} // namespace Orbel::Document

namespace Orbel::MMView {

// The entries forEachSelected visits, with each one's idea or link already
// found. The snapshot keeps a share of the node's selection list: a change
// of the list gives the node a list of its own, so a changed selection is
// seen by comparing the two lists' data, without being told of it.
class SelectionSnapshot
{
public:
    struct Entry
    {
        qsizetype index = 0;
        Document::IdeaNode* idea = nullptr;
        Document::LinkNode* link = nullptr;
    };

    // Reads the selection of parent as forEachSelected walks it.
    explicit SelectionSnapshot(const Document::Node* parent);

    // Whether the snapshot still is parent's selection.
    bool isCurrentFor(const Document::Node* parent) const
    {
        if (!parent || parent != m_parent || parent->selectionCount() != m_count)
            return false;
        const QList<QPointer<Document::Node>>& list = parent->selectionEntries();
        return list.constData() == m_list.constData() && list.size() == m_list.size();
    }

    // The one entry while the reading holds a single living one (a click's
    // selection): visited at once, without the walk. False otherwise.
    bool soleEntry(Document::Node*& node, Document::IdeaNode*& idea, Document::LinkNode*& link) const
    {
        if (m_entries.size() != 1)
            return false;
        const Entry& entry = m_entries.front();
        node = m_list.at(entry.index).data();
        idea = entry.idea;
        link = entry.link;
        return node != nullptr;
    }

    // Whether the reading holds no entry at all.
    bool holdsNoEntry() const { return m_entries.isEmpty(); }

    // Whether soleEntry's idea or link (candidate; none for the other kind)
    // counts as selected on the layer, as countsAsSelected decides. With
    // keep the first answer for a layer serves the later questions: for a
    // reader that changes nothing while it holds the reading (a refresh of
    // the command states).
    bool soleCounts(const Document::DrawableNode* candidate, int layer, bool keep) const
    {
        if (!candidate)
            return false;
        if (keep && layer >= 0 && layer == m_countedLayer)
            return m_soleCounts;
        int lockedCounts = -1;
        const bool counts = countsAsSelected(candidate, layer, lockedCounts);
        if (keep) {
            m_countedLayer = layer;
            m_soleCounts = counts;
        }
        return counts;
    }
    // Forgets what soleCounts kept: a new refresh looks again, since a lock
    // or a visibility may have changed since the last one read.
    void forgetKept() const { m_countedLayer = -1; }

    // visit(node, idea, link) for the entries forEachSelected would visit
    // now, until visit returns false.
    template <typename Visit>
    void forEach(Visit visit) const;

    // The idea or the link the node is (both none for other nodes).
    static void readKinds(Document::Node* node, Entry& entry);

private:
    const Document::Node* m_parent = nullptr;
    QList<QPointer<Document::Node>> m_list;
    int m_count = 0;
    // A click selects one entry: no allocation for a few.
    QVarLengthArray<Entry, 4> m_entries;
    // soleCounts' kept answer and its layer (none kept while below 0).
    mutable int m_countedLayer = -1;
    mutable bool m_soleCounts = false;
};

template <typename Visit>
void SelectionSnapshot::forEach(Visit visit) const
{
    int left = m_count;
    for (qsizetype at = 0; at < m_entries.size(); ++at) {
        const Entry& entry = m_entries[at];
        Document::Node* node = m_list.at(entry.index).data();
        if (!node) {
            // Deleted since the reading: the walk itself, its first steps
            // (already answered) passed over.
            qsizetype skip = at;
            forEachSelected(m_parent, [&](Document::Node* living) {
                if (skip > 0) {
                    --skip;
                    return true;
                }
                Entry kinds;
                readKinds(living, kinds);
                return visit(living, kinds.idea, kinds.link);
            });
            return;
        }
        if (!visit(node, entry.idea, entry.link) || --left <= 0)
            return;
    }
}

// visit(node, idea, link) for every living selected child of parent, in the
// order of the selection list, until visit returns false: from the snapshot
// when there is one, else by walking the list.
template <typename Visit>
void forEachSelectedEntry(const Document::Node* parent, const SelectionSnapshot* snapshot, Visit visit)
{
    if (snapshot) {
        Document::Node* node = nullptr;
        Document::IdeaNode* idea = nullptr;
        Document::LinkNode* link = nullptr;
        if (snapshot->soleEntry(node, idea, link))
            visit(node, idea, link);
        else
            snapshot->forEach(visit);
        return;
    }
    forEachSelected(parent, [&](Document::Node* node) {
        SelectionSnapshot::Entry kinds;
        SelectionSnapshot::readKinds(node, kinds);
        return visit(node, kinds.idea, kinds.link);
    });
}

} // namespace Orbel::MMView
