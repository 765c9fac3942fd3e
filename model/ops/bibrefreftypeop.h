#pragma once

#include "model/bibref/bibutils.h"
#include "model/ops/ideacontentvalueop.h"

namespace Orbel::Document {

// Changes the type of an idea's reference record; "val" holds the type's key
// name, and a name that is no key reads as type 0.
class BibRefRefTypeOp
    : public IdeaContentValueOp<BibRefRefTypeOp, int, &IdeaNode::refType, &IdeaNode::setRefType_p,
                                &BibRefLib::refTypeName, &BibRefLib::refTypeFromName>
{
public:
    static constexpr int TypeId = 337;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "BibRefRefTypeOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change reference type");
    static constexpr auto Handler = &DocumentOpActor::handleBibRefRefTypeOp;

    using IdeaContentValueOp::IdeaContentValueOp;
    ~BibRefRefTypeOp() override;
};

} // namespace Orbel::Document
