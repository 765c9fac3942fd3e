/*
 * Binds CanvasNodeValueOp to a layer's background colour: the template arguments name the getter,
 * the setter and the two text conversions, and the class itself adds only its constants and
 * constructors.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/node/canvasnode.h"
#include "model/ops/canvasnodevalueop.h"

#include <QColor>

namespace Orbel::Document {

// Changes the background colour of one canvas layer.
class CanvasNodeColorOp
    : public CanvasNodeValueOp<CanvasNodeColorOp, QColor, &CanvasNode::backgroundColor,
                               &CanvasNode::setBackgroundColor_p, &UIUtil::colorToString, &UIUtil::stringToColor>
{
public:
    static constexpr int TypeId = 145;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "CanvasNodeColorOp";
    // QT_TRANSLATE_NOOP only marks the text for translation; the array holds the untranslated
    // source text.
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change canvas color");
    static constexpr auto Handler = &DocumentOpActor::handleCanvasNodeColorOp;

    using CanvasNodeValueOp::CanvasNodeValueOp;
    ~CanvasNodeColorOp() override;
};

} // namespace Orbel::Document
