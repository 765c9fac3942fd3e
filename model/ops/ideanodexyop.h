#pragma once

#include "core/uiutil/vec2d.h"
#include "model/ops/typednodeop.h"

#include <QString>

#include <cstddef>
#include <memory>

class QDomElement;
class QXmlStreamWriter;

namespace Orbel::Document {

class IdeaNode;
class Node;
struct SideMoves;

// Moves an idea on one layer. The position is swapped at every
// application; the three flags (move the subtree along, part of an
// automatic arrangement, snapping to the grid) are handed on unchanged each
// time. What a move with the subtree took along is recorded at its first
// application and set back exactly by undo and again by redo. Never merged.
class IdeaNodeXYOp : public TypedNodeOp<IdeaNodeXYOp>
{
public:
    static constexpr int TypeId = 209;
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "IdeaNodeXYOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change position");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeXYOp;

    // With a parent the operation is made as its last child.
    IdeaNodeXYOp(IdeaNode* idea, int layer, const UIUtil::Vec2D& position, bool moveSubtree, bool autoArrange,
                 bool snapToGrid, QUndoCommand* parent = nullptr);
    // A move without flags but autoArrange that its maker applied itself
    // (position is where the idea was), made as the last child of an open
    // step for a StampBatch to stamp at once; documentId is the idea's
    // document's.
    IdeaNodeXYOp(IdeaNode* idea, const QUuid& documentId, int layer, const UIUtil::Vec2D& position, bool autoArrange,
                 QUndoCommand* step);
    // A blank operation, with its menu text, layer -1, (0, 0) and no flags.
    IdeaNodeXYOp();
    ~IdeaNodeXYOp() override;

    // The memory of dropped moves is reused for the next ones made on the
    // thread: an arrangement makes one per idea, and the step after an undo
    // drops them all.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);

    void writeAttributes(QXmlStreamWriter* writer) const override;
    // Another move never merges: the undo stack offers every move to the one
    // before it, and an arrangement pushes one per idea, so the answer comes
    // without the type test the base makes.
    bool mergeWith(const QUndoCommand* other) override;
    // The same swap both ways.
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    // While one lives, new operations take the menu text translated when it
    // was made instead of translating it each: an arrangement makes one
    // operation per idea. Scopes nest.
    class MenuTextScope
    {
    public:
        MenuTextScope();
        ~MenuTextScope();
        MenuTextScope(const MenuTextScope&) = delete;
        MenuTextScope& operator=(const MenuTextScope&) = delete;

    private:
        QString m_previous;
        bool m_wasHeld = false;
    };

    int layer() const { return m_layer; }
    UIUtil::Vec2D position() const { return m_position; }
    bool moveSubtree() const { return m_moveSubtree; }
    bool autoArrange() const { return m_autoArrange; }
    bool snapToGrid() const { return m_snapToGrid; }

protected:
    // Only "layer" is required; a flag or position that is missing keeps its
    // default.
    bool readAttributes(const QDomElement& element) override;

private:
    int m_layer = -1;
    UIUtil::Vec2D m_position;
    bool m_moveSubtree = false;
    bool m_autoArrange = false;
    bool m_snapToGrid = false;
    std::unique_ptr<SideMoves> m_sideMoves;
};

} // namespace Orbel::Document
