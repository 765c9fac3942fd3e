#include "tests/model/helper_historyfuzz.h"

#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>

#include <memory>

namespace Orbel::Test {

namespace {

constexpr std::size_t maxInputSize = 64 * 1024;

Orbel::Document::Node* addNode(Orbel::Document::Node* parent, const QUuid& id, const QString& title)
{
    parent->createChild_p(Orbel::Document::Node::PlainNodeType, id);
    Orbel::Document::Node* node = parent->childById(id);
    if (node)
        node->setTitle_p(title);
    return node;
}

int nodeCount(const Orbel::Document::DocumentObj* document)
{
    const Orbel::Document::RootNode* root = document->rootNode();
    return root ? root->countDescendants(1) : 0;
}

// Undoes every step and redoes them again, twice. The second round must
// leave the tree as the first did: an undo that does not take back what its
// redo made (a creation whose child it cannot find again) grows the tree on
// every round.
void replay(Orbel::Document::DocumentObj* document)
{
    Orbel::Document::DocumentUndoStack* stack = document->undoStack();
    int undone = -1;
    int redone = -1;
    for (int cycle = 0; cycle < 2; ++cycle) {
        // Each step moves the index, so count + 1 rounds are enough either way.
        for (int round = 0; round <= stack->count() && stack->canUndo(); ++round)
            stack->undo();
        const int afterUndo = nodeCount(document);
        for (int round = 0; round <= stack->count() && stack->canRedo(); ++round)
            stack->redo();
        const int afterRedo = nodeCount(document);
        if (cycle == 1 && (afterUndo != undone || afterRedo != redone))
            __builtin_trap();
        undone = afterUndo;
        redone = afterRedo;
    }
}

} // namespace

int readHistoryFromBytes(const std::uint8_t* data, std::size_t size)
{
    if (size > maxInputSize)
        return 0;
    // The services a document's ideas use, as the program makes them at its
    // start: an undo that brings an idea back looks up its shape.
    Orbel::DocLib::DocRegistrySingleton::create();
    Orbel::ShapeLib::ShapesFactory::create();
    {
        auto document = std::make_unique<Orbel::Document::DocumentObj>();
        document->setUuid(historyFuzzDocumentId);
        document->createDefaultNodes();
        Orbel::Document::RootNode* root = document->rootNode();
        root->setId_p(historyFuzzRootId);
        Orbel::Document::Node* a = addNode(root, historyFuzzNodeA, QStringLiteral("a"));
        addNode(root, historyFuzzNodeB, QStringLiteral("b"));
        if (a)
            addNode(a, historyFuzzNodeC, QStringLiteral("c"));
        document->setState(Orbel::Document::Node::Active);

        QDomDocument dom;
        if (dom.setContent(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
            try {
                document->undoStack()->readHistory(dom.documentElement());
                replay(document.get());
            } catch (const Orbel::Util::Exception&) {
                // A failing operation is a reported error, not a crash.
            }
        }
    }
    for (int round = 0; round < 64; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace Orbel::Test
