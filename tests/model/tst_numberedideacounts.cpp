// A node counts its listed children by type, so that asking for children
// of a type none has (image, table and list ideas in most maps) needs no
// walk of a document's thousands of children. The counts must follow every
// way a child joins, leaves or changes its type: each step here compares
// childNodesOfType with a walk of all children, and ChildTypeCounts::mayHold with
// whether that walk found any.
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/node/childtypecounts.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shapesfactory.h"
#include "tests/model/helper_modelfixture.h"
#include "tests/support/testenvironment.h"

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QTest>

#include <memory>

using namespace Orbel::Document;
using Orbel::Test::addTreeIdea;
using Orbel::Test::DocumentFixture;
using Orbel::Test::FixedTypeNode;
using Orbel::UIUtil::Vec2D;

namespace {

// The children a walk of every listed child finds for the mask.
QList<Node*> walked(const Node* parent, int mask)
{
    QList<Node*> found;
    for (Node* child : parent->childNodes()) {
        if (child->isOfType(mask))
            found.append(child);
    }
    return found;
}

// Every mask the model asks for, the numbered kinds first.
const QList<int> masks = { Node::ImageIdeaType,  Node::TableIdeaType,   Node::LOIIdeaType,
                           Node::LOTIdeaType,    Node::BibliographyIdeaType, Node::TextIdeaType,
                           Node::IdeaNodeType,   Node::LinkNodeType,    Node::DrawableNodeType,
                           Node::CanvasNodeType, Node::PlainNodeType };

// Fails the running test where the counts and a walk disagree. exact: the
// counts must also say "none" wherever the walk finds none.
void verifyCounts(const Node* parent, bool exact = true)
{
    for (const int mask : masks) {
        const QList<Node*> expected = walked(parent, mask);
        QCOMPARE(parent->childNodesOfType(mask), expected);
        if (exact)
            QCOMPARE(ChildTypeCounts::mayHold(parent, mask), !expected.isEmpty());
        else
            QVERIFY(ChildTypeCounts::mayHold(parent, mask) || expected.isEmpty());
    }
}

} // namespace

class TestNumberedIdeaCounts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DocumentFixture> m_fixture;

    LayeredNode* layers() const { return m_fixture->document()->documentNode(); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

private slots:
    void init()
    {
        Orbel::DocLib::DocRegistrySingleton::create();
        Orbel::ShapeLib::ShapesFactory::create();
        m_fixture = std::make_unique<DocumentFixture>();
    }
    void cleanup()
    {
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Ideas of each numbered kind made, deleted, and both undone and redone.
    void countsFollowAddsRemovesUndoAndRedo()
    {
        verifyCounts(layers());
        QVERIFY(!ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        const int base = stack()->count();
        IdeaNode* image = addImageIdea(layers(), 0, Vec2D(10, 10), QStringLiteral("Photo"));
        QVERIFY(image);
        verifyCounts(layers());
        QVERIFY(ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        QVERIFY(addTableIdea(layers(), 0, Vec2D(40, 10)));
        QVERIFY(addListOfImagesIdea(layers(), 0, Vec2D(70, 10)));
        QVERIFY(addListOfTablesIdea(layers(), 0, Vec2D(100, 10)));
        QVERIFY(addBibliographyIdea(layers(), 0, Vec2D(130, 10)));
        QVERIFY(createTextIdeaAt(layers(), 0, Vec2D(160, 10)));
        verifyCounts(layers());

        deleteIdea(image);
        verifyCounts(layers());
        QVERIFY(!ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        stack()->undo();
        verifyCounts(layers());
        QVERIFY(ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        stack()->redo();
        verifyCounts(layers());

        // Back to the start and forward again, one step at a time.
        while (stack()->index() > base) {
            stack()->undo();
            verifyCounts(layers());
        }
        QVERIFY(!ChildTypeCounts::mayHold(layers(), Node::TableIdeaType));
        while (stack()->canRedo()) {
            stack()->redo();
            verifyCounts(layers());
        }
        Orbel::Test::flushDeferredDeletes();
        verifyCounts(layers());
    }

    // A text idea becomes an image idea and a table idea, undoably.
    void countsFollowKindChanges()
    {
        IdeaNode* idea = createTextIdeaAt(layers(), 0, Vec2D(10, 10));
        QVERIFY(idea);
        verifyCounts(layers());
        idea->setIdeaType(IdeaNodeTypes::Image);
        verifyCounts(layers());
        QVERIFY(ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        idea->setIdeaType(IdeaNodeTypes::Table);
        verifyCounts(layers());
        QVERIFY(!ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        stack()->undo();
        verifyCounts(layers());
        QVERIFY(ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        stack()->undo();
        verifyCounts(layers());
        QVERIFY(!ChildTypeCounts::mayHold(layers(), Node::ImageIdeaType));
        stack()->redo();
        stack()->redo();
        verifyCounts(layers());
        QVERIFY(ChildTypeCounts::mayHold(layers(), Node::TableIdeaType));
        // Without an operation, as the readers and repairs change kinds.
        idea->setIdeaType_p(IdeaNodeTypes::Text);
        verifyCounts(layers());
    }

    // A read document's children, each element of its own kind.
    void countsFollowReads()
    {
        QDomDocument file;
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(
            QStringLiteral("<Text title=\"a\"/><Image title=\"b\"/><Table title=\"c\"/><LOI title=\"d\"/>"
                           "<Text title=\"e\"/>"))));
        m_fixture->document()->readDom(file, false, true, false, false, nullptr);
        Node* read = m_fixture->document()->documentNode();
        QVERIFY(read);
        QCOMPARE(walked(read, Node::IdeaNodeType).size(), 5);
        verifyCounts(read);
        QVERIFY(ChildTypeCounts::mayHold(read, Node::ImageIdeaType));
        QVERIFY(!ChildTypeCounts::mayHold(read, Node::LOTIdeaType));
        // Another document read with text ideas alone.
        DocumentFixture other;
        QVERIFY(file.setContent(
            Orbel::Test::nativeDocumentText(QStringLiteral("<Text title=\"a\"/><Text title=\"b\"/>"))));
        other.document()->readDom(file, false, true, false, false, nullptr);
        Node* plain = other.document()->documentNode();
        QCOMPARE(walked(plain, Node::IdeaNodeType).size(), 2);
        verifyCounts(plain);
        QVERIFY(!ChildTypeCounts::mayHold(plain, Node::ImageIdeaType));
    }

    // Children taken off the list, deleted, destroyed in place, listed over
    // another's entry, and changing kind while their parent does not list
    // them: the answers hold throughout, from the counts where they can
    // tell and from walks where they cannot.
    void countsFollowRemovalDestructionAndReplacement()
    {
        Node parent;
        for (const int type : { Node::ImageIdeaType, Node::ImageIdeaType, Node::TableIdeaType, Node::LinkNodeType,
                                Node::TextIdeaType })
            parent.createChild_p(type, QUuid::createUuid());
        verifyCounts(&parent);
        const QList<Node*> images = parent.childNodesOfType(Node::ImageIdeaType);
        QCOMPARE(images.size(), 2);

        parent.removeChild_p(images.at(0));
        verifyCounts(&parent);
        // Off the list, it still names its parent.
        auto* orphan = ideaNodeCast(images.at(0));
        QVERIFY(orphan);
        QCOMPARE(orphan->parentNode(), &parent);
        delete orphan;
        verifyCounts(&parent);

        Node* table = parent.childNodesOfType(Node::TableIdeaType).constFirst();
        parent.deleteChild_p(table);
        verifyCounts(&parent);
        Orbel::Test::flushDeferredDeletes();
        verifyCounts(&parent);
        QVERIFY(!ChildTypeCounts::mayHold(&parent, Node::TableIdeaType));

        // Destroyed while listed: its type may stay counted.
        delete images.at(1);
        verifyCounts(&parent, false);

        // Off the list but still naming its parent, an idea changes kind:
        // the parent then answers from walks.
        auto* text = ideaNodeCast(parent.childNodesOfType(Node::TextIdeaType).constFirst());
        QVERIFY(text);
        parent.removeChild_p(text);
        text->setIdeaType_p(IdeaNodeTypes::Table);
        verifyCounts(&parent, false);
        delete text;

        // An entry replaced in place.
        Node other;
        other.createChild_p(Node::LinkNodeType, QUuid::createUuid());
        verifyCounts(&other);
        auto replacement = std::make_unique<FixedTypeNode>(Node::ImageIdeaType);
        Node* link = other.childNodesOfType(Node::LinkNodeType).constFirst();
        other.replaceReferences(link, replacement.get());
        verifyCounts(&other, false);
        QCOMPARE(other.childNodesOfType(Node::ImageIdeaType), QList<Node*>{ replacement.get() });
        replacement.reset();
        verifyCounts(&other, false);
        delete link;
    }
};

ORBEL_TEST_MAIN(TestNumberedIdeaCounts)

#include "tst_numberedideacounts.moc"
