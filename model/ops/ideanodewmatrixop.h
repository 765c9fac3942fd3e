#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

#include <QTransform>

class QUndoCommand;

namespace Orbel::Document {

// Changes the transform of an idea's shape. A directly following change of
// the same idea's transform is absorbed (dragging a handle is one undo
// step): the absorbed change is already applied, and this operation keeps
// the transform from before the first change, which is what undo puts back.
class IdeaNodeWMatrixOp
    : public NodeValueOp<IdeaNodeWMatrixOp, IdeaNode, QTransform,
                         &IdeaNode::wMatrix, &IdeaNode::setWMatrix_p,
                         &UIUtil::transformToString,
                         &UIUtil::stringToTransform>
{
public:
    static constexpr int TypeId = 230;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeWMatrixOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change orientation");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeWMatrixOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeWMatrixOp() override;

    bool mergeWith(const QUndoCommand* other) override;
};

} // namespace Orbel::Document
