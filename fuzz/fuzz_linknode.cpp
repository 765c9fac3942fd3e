// Link elements as a document file or pasted data holds them: read into a
// link between two ideas of a small document, then its route, colours,
// title and layers are computed, and every operation that re-creates it is
// written to its history element and read back.
#include "fuzz/fuzzdocument.h"
#include "fuzz/fuzzsupport.h"
#include "core/uiutil/vec2d.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/nodeop.h"
#include "model/ops/opregistry.h"

#include <QDomDocument>
#include <QString>
#include <QUuid>
#include <QXmlStreamWriter>

#include <memory>

using namespace Orbel::Document;
using Orbel::UIUtil::Vec2D;

namespace {

// The ids the seeds name in their "neighbours".
const QUuid fromId(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));
const QUuid toId(QStringLiteral("{00000000-0000-0000-0000-0000000000a2}"));
const QUuid linkId(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));

// Creates the idea under a fixed id, then finds it again by that id. Returns null when the lookup
// or the cast yields no idea; the position is then skipped.
IdeaNode* addIdea(Node* layers, const QUuid& id, const Vec2D& position)
{
    layers->createChild_p(Node::TextIdeaType, id);
    IdeaNode* idea = ideaNodeCast(layers->childById(id));
    if (idea)
        idea->moveTo_p(0, position, false, false, false);
    return idea;
}

// Neighbours are resolved first, because the route and target calls after it work with the link's
// two ends. The results are dropped: these calls only have to survive whatever was read.
void exercise(LinkNode* link)
{
    link->resolveNeighbours();
    (void)link->points();
    (void)link->absolutePoints();
    (void)link->toLinkFrame(Vec2D(7, -3));
    (void)link->canEditPoints();
    (void)link->targetPoint(link->fromIdea());
    (void)link->targetOffset(link->toIdea());
    // Runs over -1, 0, 1 and 2, so the colour getters also meet an index below the first layer.
    for (int layer = -1; layer < 3; ++layer) {
        (void)link->effectiveLineColor(layer);
        (void)link->effectiveFillColor(layer);
        (void)link->effectiveTextColor(layer);
    }
    link->checkSubtreeLayout();
    link->refreshLayoutPoints();
    link->updateAngles();
    link->setTitle_p(QStringLiteral("<b>title</b>"));
    link->emitChangeSignals(0xffff);

    QList<NodeOp*> ops;
    // The list receives operations that this function must delete, which qDeleteAll does below.
    link->appendCreationOps(ops);
    for (NodeOp* op : ops) {
        QString text;
        {
            QXmlStreamWriter writer(&text);
            op->writeXml(&writer);
        }
        // The lower-cased element name selects the operation to create. A name that yields none is
        // skipped, and the result of readXml is not compared with the original.
        std::unique_ptr<DocumentOp> again = createOpByName(op->elementName().toLower());
        if (again)
            (void)again->readXml(text);
    }
    qDeleteAll(ops);

    // Layers change only after the operations were written, so those describe the link as read.
    // The copy below is taken from the changed link.
    link->insertLayer(0, 0);
    link->removeLayer(1);
    link->insertLayer(-1, -1);
    std::unique_ptr<Node> copy = link->clone();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Orbel::Fuzz::startGuiApplication();
    Orbel::DocLib::DocRegistrySingleton::create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QDomDocument dom;
    // The size is tested first, so input over 8192 bytes never reaches the parser. Text that is
    // not well-formed XML ends here too.
    if (size > 8192 || !dom.setContent(Orbel::Fuzz::bytesOf(data, size)))
        return 0;
    {
        auto document = std::make_unique<DocumentObj>();
        document->createDefaultNodes();
        LayeredNode* layers = document->documentNode();
        if (layers) {
            // Both ends exist before the link is read and resolved. They lie 50 units apart, from
            // 30 and 40 as the legs of a right triangle.
            addIdea(layers, fromId, Vec2D(0, 0));
            addIdea(layers, toId, Vec2D(30, 40));
            layers->createChild_p(Node::LinkNodeType, linkId);
            if (LinkNode* link = linkNodeCast(layers->childById(linkId))) {
                // The root element is handed over whatever its tag is.
                link->readDom(dom.documentElement(), nullptr, false, true, false, false, nullptr);
                exercise(link);
            }
        }
        document->setState(Node::Active);
    }
    Orbel::Fuzz::flushDeletes();
    return 0;
}
