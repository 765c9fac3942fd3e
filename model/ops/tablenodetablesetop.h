/*
 * Builds the table set operation by binding a shared value template to an integer index on the
 * idea. The template arguments supply the getter, the setter and the conversions to and from text,
 * while the class adds its constants and inherits the constructors.
 */
#pragma once

#include "core/uiutil/valuetext.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Moves a table idea to another table-style set.
class TableNodeTableSetOp
    : public IdeaContentValueOp<TableNodeTableSetOp, int, &IdeaNode::tableSetIndex, &IdeaNode::setTableSet_p,
                                &UIUtil::intToString, &UIUtil::stringToInt>
{
public:
    static constexpr int TypeId = 402;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "TableNodeTableSetOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change table set");
    static constexpr auto Handler = &DocumentOpActor::handleTableNodeTableSetOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~TableNodeTableSetOp() override;
};

} // namespace Orbel::Document
