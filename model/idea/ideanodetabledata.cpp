// The table content of an idea: its table as stored text, the live table
// made from it, and its table-style set.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "model/idea/ideacreation.h"
#include "model/node/layerednode.h"
#include "model/ops/tablenodetablesetop.h"
#include "model/ops/tablenodetablexmlop.h"
#include "model/tableinterface.h"

#include <QCoreApplication>

namespace Orbel::Document {

TableInterface* IdeaNode::table() const
{
    return m_table.data();
}

QString IdeaNode::tableXML() const
{
    return m_table ? m_table->toXmlString() : m_tableXML;
}

void IdeaNode::setTableXML_p(const QString& xml)
{
    if (xml == m_tableXML)
        return;
    if (m_table)
        m_table->readFromXmlString(xml);
    m_tableXML = xml;
    if (state() == Active)
        emitTableChanged();
}

void IdeaNode::setTableSet_p(int set)
{
    if (set == m_tableSetIndex)
        return;
    m_tableSetIndex = set;
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    emit tableSetChanged(id(), m_tableSetIndex);
    notifyNodeChanged(ChangeContent);
    if (m_kind == IdeaNodeTypes::LOT) {
        for (int layer = 0; layer < layerCount(); ++layer)
            updateCachedListOfTablesTable(layer);
    }
}

int IdeaNode::emitTableChanged()
{
    emit tableChanged();
    return ChangeContent;
}

void IdeaNode::setTableXML(const QString& xml)
{
    if (xml == m_tableXML)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change table"));
    pushOp(new TableNodeTableXMLOp(this, xml), true);
}

void IdeaNode::setTableSet(int set)
{
    if (set == m_tableSetIndex)
        return;
    OrbelUtil::OperationHandle handle = startOperation(tr("change table set to %1").arg(set));
    pushOp(new TableNodeTableSetOp(this, set), true);
}

IdeaNode* addTableIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    OrbelUtil::OperationHandle handle =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::IdeaNode", "add table idea"));
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Table, parent, layer, position);
    if (!idea)
        return nullptr;
    if (const LayeredNode* layers = layeredNodeCast(parent)) {
        for (int index = 0; index < layers->layerCount(); ++index) {
            if (layers->layerType(index) == Global::Enums::AllTablesLayer)
                idea->setVisible(index, true);
        }
    }
    return idea;
}

} // namespace Orbel::Document
