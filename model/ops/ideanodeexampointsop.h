/*
 * Binds an idea's exam points getter, store routine and integer text conversions to NodeValueOp as
 * template arguments, so the class itself adds only its identity, the inherited constructors and a
 * destructor.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes an idea's exam points.
class IdeaNodeExamPointsOp
    : public NodeValueOp<IdeaNodeExamPointsOp, IdeaNode, int,
                         &IdeaNode::examPoints, &IdeaNode::setExamPoints_p,
                         &UIUtil::intToString,
                         &UIUtil::stringToInt>
{
public:
    // Idea operations take ids from 209 in registration order; this one is eleventh, so 209 + 10 =
    // 219.
    static constexpr int TypeId = 219;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "IdeaNodeExamPointsOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change number of points");
    static constexpr auto Handler = &DocumentOpActor::handleIdeaNodeExamPointsOp;

    using NodeValueOp::NodeValueOp;
    ~IdeaNodeExamPointsOp() override;
};

} // namespace Orbel::Document
