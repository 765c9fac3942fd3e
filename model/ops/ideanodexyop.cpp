#include "model/ops/ideanodexyop.h"

#include "core/uiutil/valuetext.h"
#include "core/util/recycledblocks.h"
#include "model/idea/ideanode.h"
#include "model/idea/sidemoves.h"

#include <QDomElement>
#include <QString>
#include <QXmlStreamWriter>

namespace Orbel::Document {

namespace {

// The menu text of the innermost living MenuTextScope (GUI thread only).
struct HeldMenuText
{
    bool held = false;
    QString text;
};
HeldMenuText heldMenuText;

// Handed to the operation by reference: an arrangement makes one operation
// per idea, and a copy of the held text for each would raise and drop the
// count of its shared data every time. Without a scope the text is
// translated into the thread's own string, which the operation copies at
// once.
const QString& currentMenuText()
{
    if (heldMenuText.held)
        return heldMenuText.text;
    thread_local QString translated;
    translated = IdeaNodeXYOp::menuText();
    return translated;
}

} // namespace

void* IdeaNodeXYOp::operator new(std::size_t size)
{
    return Util::RecycledBlocks<IdeaNodeXYOp>::take(size);
}

void IdeaNodeXYOp::operator delete(void* block, std::size_t size)
{
    Util::RecycledBlocks<IdeaNodeXYOp>::give(block, size);
}

IdeaNodeXYOp::MenuTextScope::MenuTextScope()
    : m_previous(heldMenuText.text)
    , m_wasHeld(heldMenuText.held)
{
    heldMenuText.text = menuText();
    heldMenuText.held = true;
}

IdeaNodeXYOp::MenuTextScope::~MenuTextScope()
{
    heldMenuText.text = m_previous;
    heldMenuText.held = m_wasHeld;
}

IdeaNodeXYOp::IdeaNodeXYOp(IdeaNode* idea, int layer, const UIUtil::Vec2D& position, bool moveSubtree,
                           bool autoArrange, bool snapToGrid, QUndoCommand* parent)
    : TypedNodeOp(idea, currentMenuText(), false, parent)
    , m_layer(layer)
    , m_position(position)
    , m_moveSubtree(moveSubtree)
    , m_autoArrange(autoArrange)
    , m_snapToGrid(snapToGrid)
{
}

IdeaNodeXYOp::IdeaNodeXYOp(IdeaNode* idea, const QUuid& documentId, int layer, const UIUtil::Vec2D& position,
                           bool autoArrange, QUndoCommand* step)
    : TypedNodeOp(idea, documentId, currentMenuText(), step)
    , m_layer(layer)
    , m_position(position)
    , m_autoArrange(autoArrange)
{
}

IdeaNodeXYOp::IdeaNodeXYOp()
{
    setText(menuText());
}

IdeaNodeXYOp::~IdeaNodeXYOp() = default;

void IdeaNodeXYOp::writeAttributes(QXmlStreamWriter* writer) const
{
    NodeOp::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("layer"), UIUtil::intToString(m_layer));
    writer->writeAttribute(QStringLiteral("xy"), UIUtil::vec2DToString(m_position));
    writer->writeAttribute(QStringLiteral("movesubtree"), UIUtil::boolToString(m_moveSubtree));
    writer->writeAttribute(QStringLiteral("autoarrange"), UIUtil::boolToString(m_autoArrange));
    writer->writeAttribute(QStringLiteral("issnaptogrid"), UIUtil::boolToString(m_snapToGrid));
}

bool IdeaNodeXYOp::readAttributes(const QDomElement& element)
{
    readAttribute(element, QStringLiteral("xy"), &UIUtil::stringToVec2D, &m_position);
    readAttribute(element, QStringLiteral("movesubtree"), &UIUtil::stringToBool, &m_moveSubtree);
    readAttribute(element, QStringLiteral("autoarrange"), &UIUtil::stringToBool, &m_autoArrange);
    readAttribute(element, QStringLiteral("issnaptogrid"), &UIUtil::stringToBool, &m_snapToGrid);
    return readAttribute(element, QStringLiteral("layer"), &UIUtil::stringToInt, &m_layer);
}

bool IdeaNodeXYOp::mergeWith(const QUndoCommand* other)
{
    // Only the empty operation merges, and its id is not this one's.
    if (other && other->id() == TypeId)
        return false;
    return NodeOp::mergeWith(other);
}

void IdeaNodeXYOp::undoOnNode(Node* node)
{
    redoOnNode(node);
}

void IdeaNodeXYOp::redoOnNode(Node* node)
{
    if (IdeaNode* idea = ideaNodeCast(node)) {
        const UIUtil::Vec2D previous = idea->position(m_layer);
        if (m_moveSubtree) {
            if (!m_sideMoves)
                m_sideMoves = std::make_unique<SideMoves>();
            const SideMovesScope record(*m_sideMoves);
            idea->moveTo_p(m_layer, m_position, m_moveSubtree, m_autoArrange, m_snapToGrid);
        } else {
            idea->moveTo_p(m_layer, m_position, m_moveSubtree, m_autoArrange, m_snapToGrid);
        }
        m_position = previous;
    }
}

} // namespace Orbel::Document
