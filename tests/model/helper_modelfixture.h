// Shared set-up of the model tests: a registered, active document and small
// node and operation classes that make effects countable.
#pragma once

#include "model/node/drawablenode.h"
#include "model/node/node.h"
#include "model/ops/nodeop.h"
#include "tests/support/deferreddeletes.h"

#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Orbel::Document {
class CanvasNode;
class IdeaNode;
class DocumentObj;
class DocumentOp;
class DocumentUndoStack;
class LinkNode;
class RootNode;
} // namespace Orbel::Document

namespace Orbel::Test {

// The document element of the XML text; a null element when it does not parse.
QDomElement parsedElement(const QString& text);
// The text of a fixture file in tests/data/model/; empty when it is missing.
QString modelFixtureText(const QString& name);
// A native file whose document node holds the idea elements, with the
// document node's attributes (its layers) when given.
QString nativeDocumentText(const QString& ideas, const QString& documentAttributes = QString());
// The operation written as its XML element.
QString xmlOf(const Orbel::Document::DocumentOp& op);

// Checks that the registry makes a blank operation under the type id and
// under its element name (in lower case), with the element name, menu text
// and kind of change given. Fails the running test otherwise.
void verifyOperationIdentity(int typeId, const QString& elementName, const QString& menuText, int kind);

// A document in the registry with a root, optionally active. The registry
// must exist (DocRegistrySingleton::create() in init()).
class DocumentFixture
{
public:
    explicit DocumentFixture(bool active = true);
    ~DocumentFixture();

    DocumentFixture(const DocumentFixture&) = delete;
    DocumentFixture& operator=(const DocumentFixture&) = delete;

    Orbel::Document::DocumentObj* document() const { return m_document.get(); }
    Orbel::Document::RootNode* root() const;
    Orbel::Document::DocumentUndoStack* stack() const;

private:
    std::unique_ptr<Orbel::Document::DocumentObj> m_document;
};

// A plain child made without an operation, titled and in the given state.
Orbel::Document::Node* addChild(Orbel::Document::Node* parent, const QString& title,
                                int state = Orbel::Document::Node::Active);

// A node whose type code the test chooses, for the type-mask lookups of
// classes that are not at hand.
class FixedTypeNode : public Orbel::Document::Node
{
    Q_OBJECT

public:
    explicit FixedTypeNode(int type, const QUuid& id = QUuid());
    int type() const override { return m_type; }

private:
    int m_type;
};

// A node with the slot a table-of-contents idea connects its parent's
// changes to, registered under a type code of its own.
class ProbeNode : public Orbel::Document::Node
{
    Q_OBJECT

public:
    static constexpr int TypeCode = 0x11;
    explicit ProbeNode(const QUuid& id = QUuid());
    int type() const override { return TypeCode; }
    // Makes createChild_p build probes for TypeCode.
    static void registerClass();

    QList<int> parentChanges;

public slots:
    void handleParentNodeChanged(int flags);
};

// A node operation that counts its applications and destructions, with a
// kind of the test's choosing; it can throw from undo.
class CountingOp : public Orbel::Document::NodeOp
{
public:
    CountingOp(Orbel::Document::Node* node, int kind, bool alreadyApplied = false);
    ~CountingOp() override;

    int typeId() const override { return 9001; }
    QString elementName() const override { return QStringLiteral("CountingOp"); }
    QString defaultText() const override { return QStringLiteral("count"); }
    void accept(Orbel::Document::DocumentOpActor*) override {}
    int kindFlags() const override { return m_kind; }
    void undoOnNode(Orbel::Document::Node* node) override;
    void redoOnNode(Orbel::Document::Node* node) override;

    bool throwOnUndo = false;

    static int redone;
    static int undone;
    static int destroyed;
    static void resetCounts();

private:
    int m_kind;
};

// Records, in order, the signals of the nodes it watches.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    void watch(Orbel::Document::Node* node, const QString& name);
    QStringList entries;
};

// A drawable node of no particular kind, for what ideas and links share.
class TestDrawable : public Orbel::Document::DrawableNode
{
    Q_OBJECT

public:
    explicit TestDrawable(const QUuid& id = QUuid());
    QColor effectiveFillColor(int) const override { return fillColor(); }
    QColor effectiveTextColor(int) const override { return textColor(); }
    QColor effectiveLineColor(int) const override { return lineColor(); }
    bool isLinkNode() const override { return false; }
    // Makes createChild_p build test drawables for the drawable type code.
    static void registerClass();
};

// A child of the class registered for the type code, made without an
// operation and in the given state; none when the code has no class.
Orbel::Document::Node* addTypedChild(Orbel::Document::Node* parent, int type,
                                     int state = Orbel::Document::Node::Active);

// The canvas of the fixture's document. A document without one is given one
// the way the document object makes it: titled "canvas", with no undo step
// left, in the document node's state.
Orbel::Document::CanvasNode* documentCanvas(const DocumentFixture& fixture);

// Idea trees built without operations, the way a read document holds them.
// An active idea of the kind among the children of the layered node,
// central on its layers until linked below another.
Orbel::Document::IdeaNode* addTreeIdea(Orbel::Document::Node* layers, int kind = 1);
// A link from one idea to another, shown on the layer alone and appended to
// both ideas' neighbour lists there. A tree link (not a reference) makes the
// to-idea a non-central child one level below the from-idea, with the next
// priority among the from-idea's children.
Orbel::Document::LinkNode* addTreeLink(Orbel::Document::Node* layers, Orbel::Document::IdeaNode* from,
                                       Orbel::Document::IdeaNode* to, int layer = 0, bool reference = false);

// The ideas' titles in order, "-" for a missing idea.
QStringList titlesOf(const QList<Orbel::Document::IdeaNode*>& ideas);

} // namespace Orbel::Test
