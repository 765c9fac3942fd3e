#include "mapview/view/selectionsnapshot.h"

#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/nodevectoriterator.h"

namespace Orbel::MMView {

SelectionSnapshot::SelectionSnapshot(const Document::Node* parent)
    : m_parent(parent)
{
    if (!parent)
        return;
    m_list = parent->selectionEntries();
    m_count = parent->selectionCount();
    int left = m_count;
    if (left <= 0)
        return;
    // forEachSelected's walk, its places kept.
    for (Document::NodeVectorIterator it = parent->selectionIterator(); !it.atEnd(); it.next(1)) {
        Document::Node* node = it.currentNode();
        if (!node)
            continue;
        Entry entry;
        entry.index = it.position();
        readKinds(node, entry);
        m_entries.push_back(entry);
        if (--left <= 0)
            return;
    }
}

bool SelectionSnapshot::isCurrentFor(const Document::Node* parent) const
{
    if (!parent || parent != m_parent || parent->selectionCount() != m_count)
        return false;
    const QList<QPointer<Document::Node>>& list = parent->selectionEntries();
    return list.size() == m_list.size() && list.constData() == m_list.constData();
}

void SelectionSnapshot::readKinds(Document::Node* node, Entry& entry)
{
    entry.idea = Document::ideaNodeCast(node);
    entry.link = entry.idea ? nullptr : Document::linkNodeCast(node);
}

} // namespace Orbel::MMView
