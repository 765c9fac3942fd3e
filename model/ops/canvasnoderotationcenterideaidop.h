#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

#include <QUuid>

namespace Orbel::Document {

// Changes the idea one canvas layer rotates about; the id is written with
// braces, the null id too.
class CanvasNodeRotationCenterIdeaIdOp
    : public CanvasNodeValueOp<CanvasNodeRotationCenterIdeaIdOp, QUuid, &CanvasNode::rotationCenterIdeaId,
                               &CanvasNode::setRotationCenterIdeaId_p, &UIUtil::uuidToString, &UIUtil::stringToUuid>
{
public:
    static constexpr int TypeId = 153;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeRotationCenterIdeaIdOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change rotation centre");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeRotationCenterIdeaIdOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeRotationCenterIdeaIdOp() override;
};

} // namespace Orbel::Document
