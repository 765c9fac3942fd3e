// The model keeps counts about the children a node lists, so that the map
// view asks "is anything folded here", "is there any style item" and "are
// there children of this type" without a walk of thousands of ideas. The
// counts must follow every way a flag, an idea, a link or a layer changes:
// each step here compares them with a walk of the children, for each kind of
// count in turn. The type counts are also checked through childNodesOfType,
// which they spare a walk.
#include "core/global/ideanodetypes.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "core/util/singleton.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/keptchildcounts.h"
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
#include <utility>

using namespace Orbel::Document;
using Orbel::Test::DocumentFixture;
using Orbel::Test::FixedTypeNode;
using Orbel::UIUtil::Vec2D;

namespace {

enum class Kind {
    Folds,
    Styles,
    Types,
};

// Every mask the model asks for, the numbered kinds first.
const QList<int> masks = { Node::ImageIdeaType,  Node::TableIdeaType,   Node::LOIIdeaType,
                           Node::LOTIdeaType,    Node::BibliographyIdeaType, Node::TextIdeaType,
                           Node::IdeaNodeType,   Node::LinkNodeType,    Node::DrawableNodeType,
                           Node::CanvasNodeType, Node::PlainNodeType };

// The children a walk of every listed child finds for the mask.
QList<Node*> ofTypeWalked(const Node* parent, int mask)
{
    QList<Node*> found;
    for (Node* child : parent->childNodes()) {
        if (child->isOfType(mask))
            found.append(child);
    }
    return found;
}

// What a walk of the parent's children finds, as the counts should say it.
// Folds: per layer, the living ideas collapsed there. Styles: the living
// ideas and links with the flag. Types: per mask, whether any listed child
// (deleted ones too, as childNodesOfType walks them) is of it.
QList<int> walked(Kind kind, const LayeredNode* parent)
{
    const QList<Node*> children = parent->childNodes();
    QList<int> found;
    switch (kind) {
    case Kind::Folds:
        found.resize(parent->layerCount(), 0);
        for (Node* child : children) {
            const IdeaNode* idea = ideaNodeCast(child);
            for (int layer = 0; idea && idea->state() != Node::Zombie && layer < found.size(); ++layer)
                found[layer] += idea->isCollapsed(layer) ? 1 : 0;
        }
        break;
    case Kind::Styles:
        found = { 0, 0 };
        for (Node* child : children) {
            if (child->state() == Node::Zombie)
                continue;
            if (const IdeaNode* idea = ideaNodeCast(child))
                found[0] += idea->isStyle() ? 1 : 0;
            else if (const LinkNode* link = linkNodeCast(child))
                found[1] += link->isStyle() ? 1 : 0;
        }
        break;
    case Kind::Types:
        for (const int mask : masks)
            found.append(!ofTypeWalked(parent, mask).isEmpty());
        break;
    }
    return found;
}

QList<int> counted(Kind kind, const LayeredNode* parent)
{
    QList<int> found;
    switch (kind) {
    case Kind::Folds:
        for (int layer = 0; layer < parent->layerCount(); ++layer)
            found.append(KeptChildCounts::collapsed(parent, layer));
        break;
    case Kind::Styles:
        found = { KeptChildCounts::styled(parent, KeptChildCounts::StyleIdeas),
                  KeptChildCounts::styled(parent, KeptChildCounts::StyleLinks) };
        break;
    case Kind::Types:
        for (const int mask : masks)
            found.append(KeptChildCounts::mayHoldType(parent, mask));
        break;
    }
    return found;
}

// Gives the node the kind's mark (on) or takes it (off): folded on the first
// and last of three layers, the style flag, or an image idea instead of a
// text idea. quietly: without an operation, as readers and repairs do.
void mark(Kind kind, DrawableNode* node, bool on, bool quietly = false)
{
    IdeaNode* idea = ideaNodeCast(node);
    switch (kind) {
    case Kind::Folds:
        for (const int layer : { 0, 2 }) {
            if (quietly)
                node->setCollapsed_p(layer, on);
            else
                node->setCollapsed(layer, on);
        }
        break;
    case Kind::Styles:
        if (quietly)
            node->setIsStyle_p(on);
        else
            node->setIsStyle(on);
        break;
    case Kind::Types:
        // A link has no kind to change.
        if (!idea)
            break;
        if (quietly)
            idea->setIdeaType_p(on ? IdeaNodeTypes::Image : IdeaNodeTypes::Text);
        else
            idea->setIdeaType(on ? IdeaNodeTypes::Image : IdeaNodeTypes::Text);
        break;
    }
}

// Fails the running test where the counts and a walk disagree. exact: the
// counts must also say "none" wherever the walk finds none.
void verifyCounts(const Node* parent, bool exact = true)
{
    for (const int mask : masks) {
        const QList<Node*> expected = ofTypeWalked(parent, mask);
        QCOMPARE(parent->childNodesOfType(mask), expected);
        if (exact)
            QCOMPARE(KeptChildCounts::mayHoldType(parent, mask), !expected.isEmpty());
        else
            QVERIFY(KeptChildCounts::mayHoldType(parent, mask) || expected.isEmpty());
    }
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestKeptChildCounts : public QObject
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

    // Three layers, four ideas, the first two marked, and a marked link
    // between the last two. Each row changes the map one way for one kind of
    // count, and the counts equal the walk after every step, undo and redo
    // included.
    void countsFollowTheMap_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("change");
        const QList<const char*> changes = {
            "marked", "unmarked", "mark undone", "mark redone", "marked quietly", "marked idea deleted",
            "deletion undone", "deletion redone", "deleted idea destroyed", "made a zombie in place and back",
            "copied from another",
            "taken off the list", "link unmarked", "link deleted", "link deletion undone", "layer inserted",
            "layer insertion undone", "layer deleted", "layer deletion undone"
        };
        for (const auto& [kind, name] : { std::pair{ Kind::Folds, "folds" }, std::pair{ Kind::Styles, "styles" },
                                          std::pair{ Kind::Types, "types" } }) {
            for (const char* change : changes)
                QTest::addRow("%s: %s", name, change) << kind << QString::fromLatin1(change);
        }
        // As a reader sets them: expanded everywhere but the last layer.
        QTest::newRow("folds: whole list set") << Kind::Folds << QStringLiteral("whole list set");
    }
    void countsFollowTheMap()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, change);
        layers()->ensureLayerCount(3);
        const QList<int> unmarked = walked(kind, layers());
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 4; ++i) {
            ideas.append(createTextIdeaAt(layers(), 0, Vec2D(100.0 * i, 0)));
            QVERIFY(ideas.last());
        }
        IdeaNode* first = ideas.at(0);
        IdeaNode* second = ideas.at(1);
        const QUuid from = ideas.at(2)->id();
        LinkNode* link = addLinkBetween(layers(), 0, from, ideas.at(3)->id(), Orbel::UIUtil::Vec2DList(), from);
        QVERIFY(link);
        mark(kind, first, true);
        mark(kind, second, true);
        mark(kind, link, true);
        const QList<int> start = walked(kind, layers());
        QVERIFY(start != unmarked);
        QCOMPARE(counted(kind, layers()), start);

        const auto step = [&](const char* what) {
            const QList<int> expected = walked(kind, layers());
            QVERIFY2(counted(kind, layers()) == expected, what);
        };
        if (change == QLatin1String("marked")) {
            mark(kind, ideas.at(2), true);
        } else if (change == QLatin1String("unmarked")) {
            mark(kind, first, false);
        } else if (change.startsWith(QLatin1String("mark "))) {
            mark(kind, ideas.at(3), true);
            step("marked");
            stack()->undo();
            step("undone");
            if (change == QLatin1String("mark redone"))
                stack()->redo();
        } else if (change == QLatin1String("marked quietly")) {
            mark(kind, ideas.at(3), true, true);
        } else if (change.contains(QLatin1String("delet")) && !change.startsWith(QLatin1String("l"))) {
            // The link goes with its idea.
            deleteIdea(ideas.at(2));
            deleteIdea(second);
            step("deleted");
            if (change == QLatin1String("deleted idea destroyed")) {
                Orbel::Test::flushDeferredDeletes();
            } else if (change != QLatin1String("marked idea deleted")) {
                stack()->undo();
                stack()->undo();
                step("deletion undone");
                QCOMPARE(walked(kind, layers()), start);
                if (change == QLatin1String("deletion redone")) {
                    stack()->redo();
                    stack()->redo();
                    step("deletion redone");
                    Orbel::Test::flushDeferredDeletes();
                }
            }
        } else if (change == QLatin1String("made a zombie in place and back")) {
            // As a replayed state operation does: still listed, no longer living.
            second->setState(Node::Zombie);
            step("a zombie in place");
            QVERIFY(walked(kind, layers()) != start || kind == Kind::Types);
            second->setState(Node::Active);
            QCOMPARE(walked(kind, layers()), start);
        } else if (change == QLatin1String("copied from another")) {
            ideas.at(3)->copyFrom(second);
        } else if (change == QLatin1String("taken off the list")) {
            layers()->removeChild_p(first);
            step("taken off");
            // Its mark changes while no list holds it.
            mark(kind, first, false, true);
            mark(kind, first, true, true);
            delete first;
            // An idea changing its type off the list leaves the type counts
            // unable to tell: they may say "may hold", never "none" wrongly.
            if (kind == Kind::Types) {
                const QList<int> kept = counted(kind, layers());
                const QList<int> expected = walked(kind, layers());
                for (qsizetype i = 0; i < expected.size(); ++i)
                    QVERIFY(kept.at(i) >= expected.at(i));
                return;
            }
        } else if (change == QLatin1String("link unmarked")) {
            mark(kind, link, false);
        } else if (change.startsWith(QLatin1String("link delet"))) {
            layers()->deleteChild(link);
            step("link deleted");
            if (change == QLatin1String("link deletion undone"))
                stack()->undo();
        } else if (change.startsWith(QLatin1String("layer insert"))) {
            layers()->insertLayer(1, -1);
            QCOMPARE(layers()->layerCount(), 4);
            step("layer inserted");
            if (change == QLatin1String("layer insertion undone")) {
                stack()->undo();
                QCOMPARE(layers()->layerCount(), 3);
            }
        } else if (change.startsWith(QLatin1String("layer delet"))) {
            layers()->deleteLayer(1);
            QCOMPARE(layers()->layerCount(), 2);
            step("layer deleted");
            if (change == QLatin1String("layer deletion undone")) {
                stack()->undo();
                QCOMPARE(layers()->layerCount(), 3);
            }
        } else if (change == QLatin1String("whole list set")) {
            second->setExpandedList({ true, true, false });
            first->setCollapsedList({ true, true, true });
            QCOMPARE(walked(kind, layers()), (QList<int>{ 1, 1, 2 }));
        } else {
            QFAIL("unknown change");
        }
        QCOMPARE(counted(kind, layers()), walked(kind, layers()));
    }

    // A read document counts its own, as the file gives them; a second
    // document's counts are its own.
    void readDocumentsCountTheirOwn_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("folds") << Kind::Folds;
        QTest::newRow("styles") << Kind::Styles;
        QTest::newRow("types") << Kind::Types;
    }
    void readDocumentsCountTheirOwn()
    {
        QFETCH(Kind, kind);
        QDomDocument file;
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(
            QStringLiteral("<Text title=\"a\" visiblev=\"false;true;false\" isstyle=\"true\"/>"
                           "<Image title=\"b\" visiblev=\"true;false;true\"/>"
                           "<Text title=\"c\" visible=\"false\" isstyle=\"1\"/><Table title=\"d\"/>"),
            QStringLiteral("layernames=\"a;b;c\""))));
        const QList<int> empty = walked(kind, layers());
        m_fixture->document()->readDom(file, false, true, false, false, nullptr);
        QCOMPARE(layers()->layerCount(), 3);
        const QList<int> read = walked(kind, layers());
        QVERIFY(read != empty);
        QCOMPARE(counted(kind, layers()), read);

        DocumentFixture other;
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(QStringLiteral("<Text title=\"a\"/>"))));
        other.document()->readDom(file, false, true, false, false, nullptr);
        QCOMPARE(counted(kind, other.document()->documentNode()), walked(kind, other.document()->documentNode()));
        QCOMPARE(counted(kind, layers()), read);
    }

    // Ideas of each numbered kind made, deleted, and both undone and redone.
    void countsFollowAddsRemovesUndoAndRedo()
    {
        verifyCounts(layers());
        QVERIFY(!KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        const int base = stack()->count();
        IdeaNode* image = addImageIdea(layers(), 0, Vec2D(10, 10), QStringLiteral("Photo"));
        QVERIFY(image);
        verifyCounts(layers());
        QVERIFY(KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        QVERIFY(addTableIdea(layers(), 0, Vec2D(40, 10)));
        QVERIFY(addListOfImagesIdea(layers(), 0, Vec2D(70, 10)));
        QVERIFY(addListOfTablesIdea(layers(), 0, Vec2D(100, 10)));
        QVERIFY(addBibliographyIdea(layers(), 0, Vec2D(130, 10)));
        QVERIFY(createTextIdeaAt(layers(), 0, Vec2D(160, 10)));
        verifyCounts(layers());

        deleteIdea(image);
        verifyCounts(layers());
        QVERIFY(!KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        stack()->undo();
        verifyCounts(layers());
        QVERIFY(KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        stack()->redo();
        verifyCounts(layers());

        // Back to the start and forward again, one step at a time.
        while (stack()->index() > base) {
            stack()->undo();
            verifyCounts(layers());
        }
        QVERIFY(!KeptChildCounts::mayHoldType(layers(), Node::TableIdeaType));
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
        QVERIFY(KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        idea->setIdeaType(IdeaNodeTypes::Table);
        verifyCounts(layers());
        QVERIFY(!KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        stack()->undo();
        verifyCounts(layers());
        QVERIFY(KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        stack()->undo();
        verifyCounts(layers());
        QVERIFY(!KeptChildCounts::mayHoldType(layers(), Node::ImageIdeaType));
        stack()->redo();
        stack()->redo();
        verifyCounts(layers());
        QVERIFY(KeptChildCounts::mayHoldType(layers(), Node::TableIdeaType));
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
        QCOMPARE(ofTypeWalked(read, Node::IdeaNodeType).size(), 5);
        verifyCounts(read);
        QVERIFY(KeptChildCounts::mayHoldType(read, Node::ImageIdeaType));
        QVERIFY(!KeptChildCounts::mayHoldType(read, Node::LOTIdeaType));
        // Another document read with text ideas alone.
        DocumentFixture other;
        QVERIFY(file.setContent(
            Orbel::Test::nativeDocumentText(QStringLiteral("<Text title=\"a\"/><Text title=\"b\"/>"))));
        other.document()->readDom(file, false, true, false, false, nullptr);
        Node* plain = other.document()->documentNode();
        QCOMPARE(ofTypeWalked(plain, Node::IdeaNodeType).size(), 2);
        verifyCounts(plain);
        QVERIFY(!KeptChildCounts::mayHoldType(plain, Node::ImageIdeaType));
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
        QVERIFY(!KeptChildCounts::mayHoldType(&parent, Node::TableIdeaType));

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

ORBEL_TEST_MAIN(TestKeptChildCounts)
#include "tst_keptchildcounts.moc"
