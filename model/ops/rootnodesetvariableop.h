#pragma once

#include "model/ops/rootnodevariableop.h"

namespace Orbel::Document {

// Sets a document variable of a root node (a global one goes to the program
// settings store, unless the operation was read from a file). Applying it
// swaps the stored value with the current one, which for a name the root
// does not hold is the program settings' value.
class RootNodeSetVariableOp : public RootNodeVariableOp
{
public:
    static constexpr int TypeId = 35;

    RootNodeSetVariableOp(RootNode* node, const QString& name, const QString& notifyName, const QVariant& value);
    // A blank operation, with its menu text.
    RootNodeSetVariableOp();
    ~RootNodeSetVariableOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;

protected:
    void redoOnRoot(RootNode* root) override;
    void undoOnRoot(RootNode* root) override;
};

} // namespace Orbel::Document
