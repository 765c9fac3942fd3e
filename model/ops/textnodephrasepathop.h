#pragma once

#include "model/idea/ideanode.h"
#include "model/ops/nodevalueop.h"

namespace Orbel::Document {

// Changes the phrase path of an idea (its context in the phrase bank).
// Applying it, in redo and undo alike, swaps the held path with the idea's.
class TextNodePhrasePathOp
    : public NodeValueOp<TextNodePhrasePathOp, IdeaNode, QString, &IdeaNode::phrasePath, &IdeaNode::setPhrasePath_p,
                         &textAsIs, &textAsIs>
{
public:
    static constexpr int TypeId = 242;
    static constexpr int KindFlags = PatchChange;
    static constexpr char ElementName[] = "TextNodePhrasePathOp";
    static constexpr char MenuText[] = QT_TRANSLATE_NOOP("Orbel::Document::NodeOperations", "change phrase context");
    static constexpr auto Handler = &DocumentOpActor::handleTextNodePhrasePathOp;

    using NodeValueOp::NodeValueOp;
    ~TextNodePhrasePathOp() override;
};

} // namespace Orbel::Document
