/*
 * Supplies the model tests with documents, nodes, links and operations whose effects can be
 * counted or logged. Text helpers turn XML and fixture files into elements or strings, and
 * DocumentFixture owns the document the tree helpers fill. Those helpers create a child under a
 * fresh id, look it up by that id and then set its properties directly, so a type code needs a
 * registered class before a child of it is requested. CountingOp and SignalLog then show what
 * operations and nodes did.
 */
#include "tests/model/helper_modelfixture.h"

#include "core/global/ideanodetypes.h"
#include "core/util/exception.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/node/rootnode.h"
#include "model/ops/documentundostack.h"
#include "model/ops/opregistry.h"

#include "tests/support/testenvironment.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QXmlStreamWriter>

using namespace Orbel::Document;

namespace Orbel::Test {

QDomElement parsedElement(const QString& text)
{
    QDomDocument document;
    const bool parsed = bool(document.setContent(text));
    return parsed ? document.documentElement() : QDomElement();
}

QString modelFixtureText(const QString& name)
{
    QFile file(testDataFolder() + QStringLiteral("/model/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString nativeDocumentText(const QString& ideas, const QString& documentAttributes)
{
    // The leading space keeps the tag well formed: x="1" gives <node title="document" x="1">, and
    // without attributes nothing is added. Both texts go into one arg call, so a "%2" inside the
    // attributes is not taken for the place of the ideas.
    const QString attributes = documentAttributes.isEmpty() ? QString() : u' ' + documentAttributes;
    return QStringLiteral("<Orbel version=\"1.19\"><node title=\"root\"><node title=\"document\"%1>%2</node>"
                          "</node><node title=\"resources\"/></Orbel>")
        .arg(attributes, ideas);
}

// A failed check returns from this function only, so the calling test runs on after it.
void verifyOperationIdentity(int typeId, const QString& elementName, const QString& menuText, int kind)
{
    std::unique_ptr<DocumentOp> blank = createOpById(typeId);
    QVERIFY2(blank, qPrintable(elementName));
    QCOMPARE(blank->elementName(), elementName);
    QCOMPARE(blank->text(), menuText);
    QCOMPARE(blank->kindFlags(), kind);
    std::unique_ptr<DocumentOp> byName = createOpByName(elementName.toLower());
    QVERIFY(byName);
    QCOMPARE(byName->typeId(), typeId);
}

QString xmlOf(const DocumentOp& op)
{
    QString text;
    QXmlStreamWriter writer(&text);
    op.writeXml(&writer);
    return text;
}

DocumentFixture::DocumentFixture(bool active)
    : m_document(std::make_unique<DocumentObj>())
{
    m_document->createDefaultNodes();
    if (active)
        m_document->setState(Node::Active);
}

DocumentFixture::~DocumentFixture()
{
    // The document is destroyed first, so that deletions it defers on its way out are flushed here
    // and do not reach the next test.
    m_document.reset();
    flushDeferredDeletes();
}

RootNode* DocumentFixture::root() const
{
    return m_document->rootNode();
}

DocumentUndoStack* DocumentFixture::stack() const
{
    return m_document->undoStack();
}

Node* addChild(Node* parent, const QString& title, int state)
{
    const QUuid id = QUuid::createUuid();
    parent->createChild_p(Node::PlainNodeType, id);
    Node* child = parent->childById(id);
    if (!child)
        return nullptr;
    // The title is set before the state, so the node already has it when it becomes active.
    child->setTitle_p(title);
    child->setState(state);
    return child;
}

FixedTypeNode::FixedTypeNode(int type, const QUuid& id)
    : Node(id)
    , m_type(type)
{
}

ProbeNode::ProbeNode(const QUuid& id)
    : Node(id)
{
}

void ProbeNode::registerClass()
{
    Node::registerNodeClass(TypeCode, [](const QUuid& id) -> std::unique_ptr<Node> {
        return std::make_unique<ProbeNode>(id);
    });
}

void ProbeNode::handleParentNodeChanged(int flags)
{
    parentChanges << flags;
}

// The counters are static so that a test can still read them after the stack has destroyed the
// operation. They carry over between tests until resetCounts is called.
int CountingOp::redone = 0;
int CountingOp::undone = 0;
int CountingOp::destroyed = 0;

CountingOp::CountingOp(Node* node, int kind, bool alreadyApplied)
    : NodeOp(node, QStringLiteral("count"), alreadyApplied)
    , m_kind(kind)
{
}

CountingOp::~CountingOp()
{
    ++destroyed;
}

void CountingOp::resetCounts()
{
    redone = 0;
    undone = 0;
    destroyed = 0;
}

void CountingOp::undoOnNode(Node*)
{
    // Counted before the throw, so a failed undo also adds one.
    ++undone;
    if (throwOnUndo)
        throw Orbel::Util::Exception(QStringLiteral("undo failed"));
}

void CountingOp::redoOnNode(Node*)
{
    ++redone;
}

// The log is the context object of each connection, so they end with it. Watching a node twice
// records its signals twice. Flags are written in hexadecimal: 16 on node "a" gives "a nodeChanged
// 0x10".
void SignalLog::watch(Node* node, const QString& name)
{
    connect(node, &Node::childRegistered, this, [this, name] { entries << name + QStringLiteral(" childRegistered"); });
    connect(node, &Node::childReady, this, [this, name] { entries << name + QStringLiteral(" childReady"); });
    connect(node, &Node::childDeleted, this, [this, name] { entries << name + QStringLiteral(" childDeleted"); });
    connect(node, &Node::titleChanged, this, [this, name](const QUuid&, const QString& title) {
        entries << name + QStringLiteral(" titleChanged ") + title;
    });
    connect(node, &Node::stateChanged, this, [this, name](int state) {
        entries << name + QStringLiteral(" stateChanged ") + QString::number(state);
    });
    connect(node, &Node::nodeChanged, this, [this, name](int flags) {
        entries << name + QStringLiteral(" nodeChanged 0x") + QString::number(flags, 16);
    });
}

TestDrawable::TestDrawable(const QUuid& id)
    : DrawableNode(id)
{
}

void TestDrawable::registerClass()
{
    Node::registerNodeClass(Node::DrawableNodeType, [](const QUuid& id) -> std::unique_ptr<Node> {
        return std::make_unique<TestDrawable>(id);
    });
}

// Returns null when no child turns up under the new id; the state is then left alone.
Node* addTypedChild(Node* parent, int type, int state)
{
    const QUuid id = QUuid::createUuid();
    parent->createChild_p(type, id);
    Node* child = parent->childById(id);
    if (child)
        child->setState(state);
    return child;
}

CanvasNode* documentCanvas(const DocumentFixture& fixture)
{
    LayeredNode* layers = fixture.document()->documentNode();
    if (!layers)
        return nullptr;
    if (CanvasNode* canvas =
            canvasNodeCast(layers->childByTitle(QStringLiteral("canvas"), Node::CanvasNodeType, true)))
        return canvas;
    CanvasNode* canvas = Node::createCanvasNode(layers);
    if (!canvas)
        return nullptr;
    canvas->setTitle_p(QStringLiteral("canvas"));
    canvas->fetchSettings(layers);
    canvas->setState(layers->state());
    // This empties the whole stack, not just the canvas step, so call the function before making
    // steps a test wants to keep. An existing canvas is returned earlier and leaves the stack as
    // it is.
    fixture.document()->clearUndoStack();
    return canvas;
}

IdeaNode* addTreeIdea(Node* layers, int kind)
{
    return ideaNodeCast(addTypedChild(layers, IdeaNodeTypes::nodeTypeOfIdeaType(kind)));
}

LinkNode* addTreeLink(Node* layers, IdeaNode* from, IdeaNode* to, int layer, bool reference)
{
    LinkNode* link = linkNodeCast(addTypedChild(layers, Node::LinkNodeType));
    if (!link)
        return nullptr;
    link->setVisible_p(layer, true);
    // For layer 2 the link is shown on 2 and hidden on 0. On layer 0 this call would hide the link
    // just shown.
    if (layer != 0)
        link->setVisible_p(0, false);
    link->setReference_p(reference);
    // Counted before the new link joins the list, or it would count itself. References and the
    // link from the idea's own parent are left out, so with two tree children the new one gets
    // priority 3.
    int children = 0;
    if (!reference) {
        for (const LinkNode* other : from->links(layer)) {
            if (!other->isReference() && other->fromIdea() == from)
                ++children;
        }
    }
    link->addNeighbour_p(layer, from);
    link->addNeighbour_p(layer, to);
    if (!reference) {
        to->setCentral_p(layer, false, false);
        // The level is taken from the parent as it stands now, so link trees from the top down: a
        // parent at level 1 puts the child at 2.
        to->setLevel_p(layer, from->level(layer) + 1);
        to->setPriority_p(layer, children + 1);
    }
    return link;
}

QStringList titlesOf(const QList<Orbel::Document::IdeaNode*>& ideas)
{
    QStringList titles;
    // A null idea keeps its place in the list, so positions still match.
    for (const Orbel::Document::IdeaNode* idea : ideas)
        titles << (idea ? idea->title() : QStringLiteral("-"));
    return titles;
}

} // namespace Orbel::Test
