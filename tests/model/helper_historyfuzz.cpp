#include "tests/model/helper_historyfuzz.h"

#include "core/util/exception.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/node/node.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"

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

void replay(Orbel::Document::DocumentUndoStack* stack)
{
    // Each step moves the index, so count + 1 rounds are enough either way.
    for (int round = 0; round <= stack->count() && stack->canUndo(); ++round)
        stack->undo();
    for (int round = 0; round <= stack->count() && stack->canRedo(); ++round)
        stack->redo();
}

} // namespace

int readHistoryFromBytes(const std::uint8_t* data, std::size_t size)
{
    if (size > maxInputSize)
        return 0;
    Orbel::DocLib::DocRegistrySingleton::create();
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
                replay(document->undoStack());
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
