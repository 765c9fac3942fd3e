#pragma once

#include "format/nodetreewriter.h"

#include <functional>
#include <memory>

class QString;
class QXmlStreamWriter;

namespace Orbel::Persistence {

class XMLStreamNodeAttribWriter;
class XMLStreamNodeContentWriter;

// Writes a subtree of the document model as native XML into a stream writer
// the caller owns and has positioned: one element per node, named after its
// class, with its attributes, then its content elements, then its children.
// One streaming pass over the live model; the caller writes the declaration,
// the enclosing elements and checks the stream for errors afterwards.
//
// Exceptions of the model pass through and leave elements open; a caller
// that catches them discards what was written.
class XMLStreamNodeTreeWriter : public NodeTreeWriter
{
public:
    explicit XMLStreamNodeTreeWriter(QXmlStreamWriter* writer);
    ~XMLStreamNodeTreeWriter() override;
    XMLStreamNodeTreeWriter(const XMLStreamNodeTreeWriter&) = delete;
    XMLStreamNodeTreeWriter& operator=(const XMLStreamNodeTreeWriter&) = delete;

    // Writes the node and its subtree; nothing for a null node.
    void writeNode(Document::Node* node) override;

    // The layer whose values fill the single-value attributes. Kept as given;
    // a negative one is written as layer 0.
    void setLayer(int layer);
    int layer() const { return m_layer; }
    // Also the per-layer lists, the layer names and types and the canvas
    // pictures of every layer.
    void setAllLayers(bool allLayers);
    bool allLayers() const { return m_allLayers; }

    // Set by the caller before the first writeNode.
    // The root's variable elements also cover the flagged variables of the
    // document settings.
    bool includeSettingsVariables = false;
    // Ideas, links, shape and blob nodes are left out of the walk.
    bool skipContentNodes = false;
    // Called after each node's element is closed: where a caller that
    // collects the text may hand it on.
    std::function<void()> nodeWritten;
    // The text the stream writer writes into, when it writes into a QString:
    // the nodes' attributes then go into it directly (the same text).
    void setDirectText(QString* text);

private:
    int m_layer = 0;
    bool m_allLayers = false;
    QXmlStreamWriter* m_writer;
    std::unique_ptr<XMLStreamNodeContentWriter> m_contentWriter;
    std::unique_ptr<XMLStreamNodeAttribWriter> m_attribWriter;
};

} // namespace Orbel::Persistence
