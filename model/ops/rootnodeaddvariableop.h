#pragma once

#include "model/ops/rootnodevariableop.h"

namespace Orbel::Document {

// Adds a document variable to a root node; undoing it removes the variable
// again, but only when this operation was the one that added it.
class RootNodeAddVariableOp : public RootNodeVariableOp
{
public:
    static constexpr int TypeId = 33;

    RootNodeAddVariableOp(RootNode* node, const QString& name, const QString& notifyName, const QVariant& value);
    // A blank operation, with its menu text.
    RootNodeAddVariableOp();
    ~RootNodeAddVariableOp() override;

    int typeId() const override;
    QString elementName() const override;
    QString defaultText() const override;
    void accept(DocumentOpActor* actor) override;

protected:
    void redoOnRoot(RootNode* root) override;
    void undoOnRoot(RootNode* root) override;

private:
    // The last redo added the variable (it was not held before).
    bool m_added = false;
};

} // namespace Orbel::Document
