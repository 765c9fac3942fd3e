#include "model/ops/ideanodexyop.h"

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"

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

QString currentMenuText()
{
    return heldMenuText.held ? heldMenuText.text : IdeaNodeXYOp::menuText();
}

// Address sanitizer builds allocate each operation anew, so that a use after
// free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool reusesMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool reusesMemory = false;
#else
constexpr bool reusesMemory = true;
#endif
#else
constexpr bool reusesMemory = true;
#endif

// The blocks of dropped operations, per thread. Only trivially destructible
// thread_locals are read after the thread's pool was closed (an operation
// dropped by a static's destructor), so the blocks go back to the heap then.
struct FreeBlock
{
    FreeBlock* next;
};
thread_local FreeBlock* freeBlocks = nullptr;
thread_local int freeBlockCount = 0;
thread_local bool poolClosed = false;
// At most this many are kept: a few arrangements of large maps.
constexpr int MaxFreeBlocks = 1 << 15;

struct PoolCloser
{
    ~PoolCloser()
    {
        poolClosed = true;
        while (FreeBlock* block = freeBlocks) {
            freeBlocks = block->next;
            ::operator delete(block);
        }
        freeBlockCount = 0;
    }
};
thread_local PoolCloser poolCloser;

} // namespace

void* IdeaNodeXYOp::operator new(std::size_t size)
{
    if (reusesMemory && size == sizeof(IdeaNodeXYOp) && freeBlocks) {
        FreeBlock* block = freeBlocks;
        freeBlocks = block->next;
        --freeBlockCount;
        return block;
    }
    return ::operator new(size);
}

void IdeaNodeXYOp::operator delete(void* block, std::size_t size)
{
    if (reusesMemory && block && size == sizeof(IdeaNodeXYOp) && !poolClosed && freeBlockCount < MaxFreeBlocks) {
        // Makes the closer of this thread's pool, which frees what is kept.
        static_cast<void>(&poolCloser);
        auto* kept = static_cast<FreeBlock*>(block);
        kept->next = freeBlocks;
        freeBlocks = kept;
        ++freeBlockCount;
        return;
    }
    ::operator delete(block);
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
        idea->moveTo_p(m_layer, m_position, m_moveSubtree, m_autoArrange, m_snapToGrid);
        m_position = previous;
    }
}

} // namespace Orbel::Document
