#include "format/nodewriterregistration.h"

#include "format/xmlstreamnodetreewriter.h"
#include "model/node/nodewriterhook.h"

namespace Orbel::Persistence {

namespace {

// One layer's values only: what is copied or dragged is what the view shows.
void writeNodeForLayer(QXmlStreamWriter* stream, Document::Node* node, int layer)
{
    XMLStreamNodeTreeWriter writer(stream);
    writer.setLayer(layer);
    writer.setAllLayers(false);
    writer.writeNode(node);
}

} // namespace

void registerNodeWriter()
{
    Document::setNodeWriter(&writeNodeForLayer);
}

} // namespace Orbel::Persistence
