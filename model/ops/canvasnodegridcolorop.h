/*
 * Binds CanvasNodeValueOp to a layer's grid colour. Merging casts to this very class, so a grid
 * colour change does not absorb a background colour change, although both hold a QColor and may
 * concern the same layer.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

#include <QColor>

namespace Orbel::Document {

// Changes the grid colour of one canvas layer.
class CanvasNodeGridColorOp
    : public CanvasNodeValueOp<CanvasNodeGridColorOp, QColor, &CanvasNode::gridColor, &CanvasNode::setGridColor_p,
                               &UIUtil::colorToString, &UIUtil::stringToColor>
{
public:
    static constexpr int TypeId = 149;
    static constexpr int KindFlags = PatchChange;
    // Registered together with TypeId by registerCanvasNodeOperations().
    static constexpr char ElementName[] = "CanvasNodeGridColorOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change grid color");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeGridColorOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeGridColorOp() override;
};

} // namespace Orbel::Document
