// The table content of an idea: its table as stored text, the live table
// made from it, and its table-style set.
#include "model/idea/ideanode.h"

#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/ops/operationhandle.h"
#include "model/idea/ideacreation.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/tablenodetablepatchop.h"
#include "model/ops/tablenodetablesetop.h"
#include "model/ops/tablenodetablexmlop.h"
#include "model/settings/documentsettings.h"
#include "model/style/textviewstyle.h"
#include "model/tableinterface.h"

#include <QCoreApplication>
#include <QSize>
#include <QUuid>

namespace Orbel::Document {

// Null until ensureTable() has made the live table; this getter never makes one.
TableInterface* IdeaNode::table() const
{
    return m_table.data();
}

TableInterface* IdeaNode::ensureTable()
{
    if (m_table)
        return m_table.data();
    TableInterface* live = createTable(QUuid::createUuid(), this, QSize(8, 20));
    // On failure m_table stays unset, so a later call tries again.
    if (!live)
        return nullptr;
    m_table = live;
    m_tableMacroDepth = 0;
    m_tableChangeNoted = false;
    if (const DocumentSettings* settings = documentSettings()) {
        if (const TextViewStyle* style = settings->textViewStyle()) {
            live->setDefaultFont(style->textViewTextFont());
            live->setDefaultColor(style->textViewTextColor());
            live->setDefaultBackgroundColor(style->textViewBackgroundColor());
        }
    }
    live->readFromXmlString(m_tableXML);
    // A new table's first edit needs the text it started from to be undone.
    if (m_tableXML.isEmpty())
        m_tableXML = live->toXmlString();
    // Connected only now: setting up and loading the table are no edits.
    connect(live, &TableInterface::contentsChanged, this, &IdeaNode::handleTableContentsChanged,
            Qt::UniqueConnection);
    connect(live, &TableInterface::decorationChanged, this, &IdeaNode::handleTableDecorationChanged,
            Qt::UniqueConnection);
    connect(live, &TableInterface::wordCountChanged, this, &IdeaNode::handleTableWordCountChanged,
            Qt::UniqueConnection);
    connect(live, &TableInterface::beginMacroSignal, this, &IdeaNode::handleTableBeginMacro, Qt::UniqueConnection);
    connect(live, &TableInterface::endMacroSignal, this, &IdeaNode::handleTableEndMacro, Qt::UniqueConnection);
    connect(live, qOverload<const QString&>(&TableInterface::tableChanged), this, &IdeaNode::handleTableChanged,
            Qt::UniqueConnection);
    return live;
}

// The live table is written out anew on each call, so during a table macro this can be ahead of
// m_tableXML, which is updated only when the change is recorded.
QString IdeaNode::tableXML() const
{
    return m_table ? m_table->toXmlString() : m_tableXML;
}

void IdeaNode::setTableXML_p(const QString& xml)
{
    if (xml == m_tableXML)
        return;
    if (m_table) {
        // While the flag is set, the table's change and macro reports are ignored, so loading a
        // text records no undo step. The former value is put back rather than false, so that a
        // nested load does not end the outer one's protection.
        const bool wasReading = m_readingTable;
        m_readingTable = true;
        m_table->readFromXmlString(xml);
        m_readingTable = wasReading;
    }
    m_tableXML = xml;
    m_storedTableWords = -1;
    if (state() == Active)
        emitTableChanged();
}

void IdeaNode::setTableSet_p(int set)
{
    if (set == m_tableSetIndex)
        return;
    // The index is stored in any state; the signals and the refresh below are for active ideas
    // only.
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
    if (mayBeHeard<&IdeaNode::tableChanged>())
        emit tableChanged();
    return ChangeContent;
}

// A layer outside the stored numbers gives 0. With two numbers stored, layers 0 and 1 give theirs,
// while -1 and 2 give 0. tableContentHtml() leaves out the caption row for 0 if there is no
// caption or reference either.
int IdeaNode::tableNo(int layer) const
{
    return layer >= 0 && layer < m_tableNumbers.size() ? m_tableNumbers.at(layer) : 0;
}

void IdeaNode::setTableNo(int layer, int number)
{
    if (!isStorableLayer(layer))
        return;
    // Makes room before at() reads the entry: layer 2 asks for a count of 3, so that index 2
    // exists.
    ensureLayerCount(layer + 1);
    if (m_tableNumbers.at(layer) == number)
        return;
    m_tableNumbers[layer] = number;
    if (state() == Active)
        emit tableNoChanged(id(), layer, number);
}

int IdeaNode::emitTableNoChanged(int layer)
{
    if (mayBeHeard<&IdeaNode::tableNoChanged>())
        emit tableNoChanged(id(), layer, tableNo(layer));
    return ChangeContent;
}

int IdeaNode::emitTableSetChanged()
{
    if (mayBeHeard<&IdeaNode::tableSetChanged>())
        emit tableSetChanged(id(), m_tableSetIndex);
    return ChangeContent;
}

// The undoable way to replace the text: the change is pushed as an operation, and an equal text
// pushes none. setTableXML_p() is the bare setter without an undo step.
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

// The live table's reports ------------------------------------------------

void IdeaNode::handleTableContentsChanged()
{
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    emit tableChanged();
    notifyNodeChanged(ChangeContent);
}

void IdeaNode::handleTableDecorationChanged()
{
    if (state() != Active)
        return;
    emit contentsChanged();
    emit contentsChanged(id());
    notifyNodeChanged(ChangeContent);
    emit tableChanged();
    // Without a separate title the title is announced too, since it may follow from the content.
    if (!m_hasSeparateTitle)
        emit titleChanged(id(), title());
}

void IdeaNode::handleTableWordCountChanged()
{
    if (state() != Active)
        return;
    // Recounted before the signals, so that listeners find the new count.
    recountWords();
    emit contentsChanged();
    emit contentsChanged(id());
    notifyNodeChanged(ChangeContent);
    emit tableChanged();
}

void IdeaNode::handleTableChanged(const QString& text)
{
    if (!m_table || m_readingTable)
        return;
    // Inside a macro the changes are only noted, and the first one's text names the step. Changes
    // reported as "a" and then "b" become one step called "a", recorded when the outermost macro
    // ends.
    if (m_tableMacroDepth > 0) {
        if (!m_tableChangeNoted)
            m_notedTableChangeText = text;
        m_tableChangeNoted = true;
        return;
    }
    recordTableChange(text);
}

void IdeaNode::recordTableChange(const QString& text)
{
    if (!m_table)
        return;
    // The whole table is compared with the text last recorded, so a report that changed nothing,
    // or whose changes cancelled out, leaves no step.
    const QString xml = m_table->toXmlString();
    if (xml == m_tableXML)
        return;
    // An undo or redo loading the table: the step is on the stack already.
    const DocumentObj* owner = document();
    const DocumentUndoStack* stack = owner ? owner->undoStack() : nullptr;
    if (stack && stack->isBusy()) {
        // The stored text still has to follow, or the next edit would be recorded as starting from
        // an outdated one.
        m_tableXML = xml;
        return;
    }
    beginMacro(text);
    // The step takes both the new text and the old, so m_tableXML may be overwritten only after it
    // is made. The live table already shows the change.
    pushOp(new TableNodeTablePatchOp(this, TableNodeTablePatchOp::menuText(), true, xml, m_tableXML), false);
    m_tableXML = xml;
    recountWords();
    endMacro();
}

void IdeaNode::handleTableBeginMacro(const QString& text)
{
    if (m_readingTable)
        return;
    // Each table macro opens one in the document as well, and the depth tells the outermost: after
    // two begins the first end brings it to 1 and records nothing, the second brings it to 0 and
    // records the noted change.
    ++m_tableMacroDepth;
    beginMacro(text);
}

void IdeaNode::handleTableEndMacro()
{
    if (m_readingTable)
        return;
    if (m_tableMacroDepth > 0)
        --m_tableMacroDepth;
    // The step goes into the document's macro before it closes.
    if (m_tableMacroDepth == 0 && m_tableChangeNoted) {
        // Cleared first, so that the noted change is recorded once and the next macro starts
        // without one.
        m_tableChangeNoted = false;
        recordTableChange(m_notedTableChangeText);
    }
    endMacro();
}

IdeaNode* addTableIdea(Node* parent, int layer, const UIUtil::Vec2D& position)
{
    if (!parent)
        return nullptr;
    // The handle lives until the function returns, so the operation spans both the creation and
    // the visibility changes below.
    OrbelUtil::OperationHandle handle =
        parent->startOperation(QCoreApplication::translate("Orbel::Document::IdeaNode", "add table idea"));
    IdeaNode* idea = createIdeaUndoable(IdeaNodeTypes::Table, parent, layer, position);
    if (!idea)
        return nullptr;
    // The idea is also shown on each of the parent's layers of type AllTablesLayer, whichever
    // layer it was created on. A parent that has no layers skips this and the idea is returned as
    // created.
    if (const LayeredNode* layers = layeredNodeCast(parent)) {
        for (int index = 0; index < layers->layerCount(); ++index) {
            if (layers->layerType(index) == Global::Enums::AllTablesLayer)
                idea->setVisible(index, true);
        }
    }
    return idea;
}

} // namespace Orbel::Document
