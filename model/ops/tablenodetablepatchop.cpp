#include "model/ops/tablenodetablepatchop.h"

#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

void loadTableText(Node* node, const QString& text)
{
    IdeaNode* idea = ideaNodeCast(node);
    if (!idea || text.isEmpty())
        return;
    // The live table (made when needed) reads the text, and the stored text
    // follows it: the next recorded edit then starts from the table as this
    // step left it, not from the text of the edit undone. Without a tables
    // library the stored text is the table.
    idea->ensureTable();
    idea->setTableXML_p(text);
}

} // namespace

TableNodeTablePatchOp::TableNodeTablePatchOp(IdeaNode* idea, const QString& text, bool alreadyApplied,
                                             const QString& redoText, const QString& undoText)
    : TypedNodeOp(idea, text, alreadyApplied)
    , m_redoText(redoText)
    , m_undoText(undoText)
    , m_time(QTime::currentTime())
{
}

TableNodeTablePatchOp::TableNodeTablePatchOp()
{
    setText(menuText());
}

TableNodeTablePatchOp::~TableNodeTablePatchOp() = default;

bool TableNodeTablePatchOp::readAttributes(const QDomElement& element)
{
    const bool hasRedo = readAttribute(element, QStringLiteral("redopatch"), &textAsIs, &m_redoText);
    const bool hasUndo = readAttribute(element, QStringLiteral("undopatch"), &textAsIs, &m_undoText);
    return hasRedo && hasUndo;
}

void TableNodeTablePatchOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("redopatch"), m_redoText);
    writer->writeAttribute(QStringLiteral("undopatch"), m_undoText);
}

void TableNodeTablePatchOp::redoOnNode(Node* node)
{
    loadTableText(node, m_redoText);
}

void TableNodeTablePatchOp::undoOnNode(Node* node)
{
    loadTableText(node, m_undoText);
}

} // namespace Orbel::Document
