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
