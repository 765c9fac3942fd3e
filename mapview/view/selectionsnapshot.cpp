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
    forEachSelectedAt(parent, [this](Document::Node* node, int place) {
        Entry entry;
        entry.index = place;
        readKinds(node, entry);
        m_entries.push_back(entry);
        return true;
    });
}

void SelectionSnapshot::readKinds(Document::Node* node, Entry& entry)
{
    entry.idea = Document::ideaNodeCast(node);
    entry.link = entry.idea ? nullptr : Document::linkNodeCast(node);
}

} // namespace Orbel::MMView
