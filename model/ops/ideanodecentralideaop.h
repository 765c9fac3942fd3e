#pragma once

#include "model/ops/typednodeop.h"

class QDomElement;
class QXmlStreamWriter;

namespace Orbel::Document {

class IdeaNode;
class Node;

// Makes an idea central on one layer or not. Applied as a new change,
// becoming central also makes the other central ideas of its tree
// non-central, each through an operation of its own recorded in the same
// step. Undone or redone, it swaps its own flag only: those operations give
// the other flags back themselves, and the step's other operations may not
// have restored the tree yet (a link is still a tree link when a follow-up
// of its change replays first), so a demotion then would take the flag of
// an idea that keeps it. Undo and redo also give back the idea's stored
// priority, which leaving "central" clears.
class IdeaNodeCentralIdeaOp : public TypedNodeOp<IdeaNodeCentralIdeaOp>
{
public:
    static constexpr int TypeId = 216;
    static constexpr int KindFlags = MinorChange;
    static constexpr char ElementName[] = "IdeaNodeCentralIdeaOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "set central");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeCentralIdeaOp;

    IdeaNodeCentralIdeaOp(IdeaNode* idea, int layer, bool central);
    // A blank operation, with its menu text and layer -1.
    IdeaNodeCentralIdeaOp();
    ~IdeaNodeCentralIdeaOp() override;

    void writeAttributes(QXmlStreamWriter* writer) const override;
    // The same swap both ways.
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;

    bool value() const { return m_central; }
    int layer() const { return m_layer; }

protected:
    bool readAttributes(const QDomElement& element) override;

private:
    bool m_central = false;
    int m_layer = -1;
    // The stored priority on the side the next swap returns to, known once
    // the operation has run (a history read from a file does not hold it).
    int m_priority = 0;
    bool m_priorityKnown = false;
};

} // namespace Orbel::Document
