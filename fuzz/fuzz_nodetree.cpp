// Node trees in the native format, as a document file and the clipboard hold
// them: read into a new document's root as when opening a file (ids kept),
// and into a document node as when pasting (ids renewed); a tree that reads
// is then resolved, loaded and activated. Every node class's reader runs
// under it: layered, canvas, drawable, idea, link, shape and blob nodes.
#include "core/util/exception.h"
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "model/document/documentobj.h"
#include "model/node/layerednode.h"
#include "model/node/node.h"
#include "model/node/nodetreereader.h"
#include "model/node/rootnode.h"

#include <QDomDocument>

#include <memory>

using namespace Orbel;
using Orbel::Document::DocumentObj;
using Orbel::Document::Node;
using Orbel::Document::NodeTreeReader;

namespace {

// Reads into target; true when the read succeeded and the tree was put to use.
bool readTree(Node* target, const QDomNode& element, bool renewIds)
{
    QMap<QUuid, QUuid> idMap;
    try {
        // The paste path also skips the metadata (the third reader flag).
        NodeTreeReader::readNode(target, element, &idMap, false, true, renewIds, renewIds, nullptr);
        // Kept ids need no translation.
        if (renewIds)
            target->resolveIdsAfterLoad(idMap);
        target->initChildren();
        target->afterLoad();
    } catch (const Util::Exception&) {
        // A damaged tree is a reported error, not a crash.
        return false;
    }
    target->setStateRecursive(Node::Active);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startDocumentServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QDomDocument dom;
    if (!dom.setContent(Fuzz::bytesOf(data, size)))
        return 0;
    {
        auto opened = std::make_unique<DocumentObj>();
        opened->createDefaultNodes();
        opened->rootNode()->setState(Node::Restoring);
        readTree(opened->rootNode(), dom.documentElement(), false);
    }
    {
        auto pasted = std::make_unique<DocumentObj>();
        pasted->createDefaultNodes();
        pasted->setState(Node::Active);
        if (Node* target = pasted->documentNode())
            readTree(target, dom, true);
    }
    Fuzz::flushDeletes();
    return 0;
}
