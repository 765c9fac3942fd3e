#pragma once

namespace Orbel::Document {

class IdeaNode;
class Node;

// A new idea of the kind under parent, made undoably with a new id (a kind
// outside the table makes a text idea). None without a parent, when the
// idea cannot be found after its creation, or when what was found is not an
// idea.
IdeaNode* createIdea(Node* parent, int kind);

} // namespace Orbel::Document
