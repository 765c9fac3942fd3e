#pragma once

#include "model/ops/rootnodevariableop.h"

namespace Orbel::Document {

// Removes a document variable from a root node; undoing it adds the variable
// back with the value it had, but only when there was one to remove.
class RootNodeRemoveVariableOp : public RootNodeVariableOp
{
public:
    static constexpr int TypeId = 34;

    RootNodeRemoveVariableOp(RootNode* node, const QString& name, const QString& notifyName, const QVariant& value);
    // A blank operation, with its menu text.
    RootNodeRemoveVariableOp();
    ~RootNodeRemoveVariableOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;

protected:
    void redoOnRoot(RootNode* root) override;
    void undoOnRoot(RootNode* root) override;

private:
    // The last redo removed a held variable.
    bool m_removed = false;
};

} // namespace Orbel::Document
