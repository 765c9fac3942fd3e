/*
 * Carries a variable's name, signal name and value between XML and the derived operations, and
 * decides whether those get to act. Undo and redo pass two gates here, a node that is a root and
 * an operation that is usable, and quietly do nothing when either is closed. An operation made
 * from a root node is usable at once; a blank one becomes so through a complete read.
 */
#include "model/ops/rootnodevariableop.h"

#include "core/uiutil/binarytext.h"
#include "model/node/rootnode.h"
#include "model/ops/storedvaluetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

RootNode* rootOf(Node* node)
{
    if (!node || !node->isOfType(Node::RootNodeType))
        return nullptr;
    return qobject_cast<RootNode*>(node);
}

} // namespace

RootNodeVariableOp::RootNodeVariableOp(RootNode* node, const QString& text, const QString& name,
                                       const QString& notifyName, const QVariant& value)
    : NodeOp(node, text)
    , m_name(name)
    , m_notifyName(notifyName)
    , m_value(value)
{
}

RootNodeVariableOp::RootNodeVariableOp()
    : m_usable(false)
{
}

RootNodeVariableOp::~RootNodeVariableOp() = default;

int RootNodeVariableOp::kindFlags() const
{
    return PatchChange;
}

bool RootNodeVariableOp::readDom(const QDomNode& node)
{
    // Both flags are set before anything can fail, so each early return below leaves the operation
    // unusable, even one that was usable before, and marked as read from a file.
    m_fromFile = true;
    m_usable = false;
    if (!NodeOp::readDom(node))
        return false;
    const QDomElement element = node.toElement();
    if (element.isNull())
        return false;
    if (!element.hasAttribute(QStringLiteral("val1")))
        return false;
    m_name = element.attribute(QStringLiteral("val1"));
    if (!element.hasAttribute(QStringLiteral("val2")))
        return false;
    m_notifyName = element.attribute(QStringLiteral("val2"));
    if (!element.hasAttribute(QStringLiteral("val3")))
        return false;
    // The name has to be read by now, as it selects the declaration that says which type the text
    // must give.
    const QMetaType expected = declaredValueType(RootNode::declaration(m_name));
    if (!storedValueFromText(element.attribute(QStringLiteral("val3")), expected, &m_value))
        return false;
    m_usable = true;
    return true;
}

void RootNodeVariableOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("val1"), m_name);
    writer->writeAttribute(QStringLiteral("val2"), m_notifyName);
    writer->writeAttribute(QStringLiteral("val3"), UIUtil::variantToString(m_value));
}

void RootNodeVariableOp::undoOnNode(Node* node)
{
    if (RootNode* root = rootOf(node); root && m_usable)
        undoOnRoot(root);
}

void RootNodeVariableOp::redoOnNode(Node* node)
{
    // The derived step thus gets a root that is never null.
    if (RootNode* root = rootOf(node); root && m_usable)
        redoOnRoot(root);
}

} // namespace Orbel::Document
