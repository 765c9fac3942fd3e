#include "mapview/view/selectionsnapshot.h"

#include "mapview/view/selectionwalk.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"

namespace Orbel::MMView {

SelectionSnapshot::SelectionSnapshot(const Document::Node* parent)
    : m_parent(parent)
{
    if (!parent)
        return;
    m_list = parent->selectionEntries();
    m_count = parent->selectionCount();
    // forEachSelectedAt's walk (every node type matches its mask), over the
    // list just shared instead of an iterator's copy.
    int left = m_count;
    for (qsizetype at = 0; at < m_list.size() && left > 0; ++at) {
        Document::Node* node = m_list.at(at).data();
        if (!node)
            continue;
        Entry entry;
        entry.index = at;
        readKinds(node, entry);
        m_entries.push_back(entry);
        --left;
    }
}

void SelectionSnapshot::readKinds(Document::Node* node, Entry& entry)
{
    entry.idea = Document::ideaNodeCast(node);
    entry.link = entry.idea ? nullptr : Document::linkNodeCast(node);
}

} // namespace Orbel::MMView
