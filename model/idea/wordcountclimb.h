#pragma once

namespace Orbel::Document {

class IdeaNode;

// After a tree link below parentEnd was taken away, hidden or shown, the
// subtree counts of parentEnd and of the ideas above it follow on every
// layer: the child's subtree keeps its own counts. Nothing for an idea that
// is not active; a damaged tree is logged.
void recountWordsAfterChildChange(IdeaNode* parentEnd);

} // namespace Orbel::Document
