#pragma once

namespace Orbel::Document {
class Node;
}

namespace Orbel::Persistence {

// Writes a node with its whole subtree to some output.
class NodeTreeWriter
{
public:
    virtual ~NodeTreeWriter();

    virtual void writeNode(Document::Node* node) = 0;
};

} // namespace Orbel::Persistence
