#pragma once

#include "model/ops/nodeop.h"

namespace Orbel::Document {

// The empty node operation: a marker between operations on the undo
// stack. Applying and reverting it change nothing; consecutive markers merge.
class NodeNopOp : public NodeOp
{
public:
    static constexpr int TypeId = 0;

    explicit NodeNopOp(Node* node);
    // A blank operation, with its menu text.
    NodeNopOp();
    ~NodeNopOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;
    int kindFlags() const override;
    void undoOnNode(Node* node) override;
    void redoOnNode(Node* node) override;
};

} // namespace Orbel::Document
