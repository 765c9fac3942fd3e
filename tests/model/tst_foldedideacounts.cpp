// The model counts, per layer, the ideas a node lists that are collapsed
// there, so that the map view asks "is anything folded here" without a walk
// of thousands of ideas at every click. The counts must follow every way a
// flag, an idea or a layer changes: each step here compares them with a walk
// of the living children.
#include "core/util/singleton.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/vec2dlist.h"
#include "model/document/docregistrysingleton.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/collapsedideacounts.h"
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
using Orbel::Test::DocumentFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Per layer, the living ideas the parent lists that are collapsed there.
QList<int> foldsWalked(const LayeredNode* parent)
{
    // One entry per layer, starting at zero, so the result has the same shape as that of
    // foldsCounted() and the two can be compared as lists.
    QList<int> counts(parent->layerCount(), 0);
    for (Node* child : parent->childNodes()) {
        const IdeaNode* idea = ideaNodeCast(child);
        // The node checks sit in the loop condition, so a child that is no idea, such as a link,
        // or one in the Zombie state adds nothing on any layer. A deleted idea kept for undo must
        // not be counted.
        for (int layer = 0; idea && idea->state() != Node::Zombie && layer < counts.size(); ++layer)
            counts[layer] += idea->isCollapsed(layer) ? 1 : 0;
    }
    return counts;
}

// Asks the model for its kept counts instead of looking at the children, so a difference from
// foldsWalked() means that some change did not reach the counts.
QList<int> foldsCounted(const LayeredNode* parent)
{
    QList<int> counts(parent->layerCount(), 0);
    for (int layer = 0; layer < counts.size(); ++layer)
        counts[layer] = CollapsedIdeaCounts::count(parent, layer);
    return counts;
}

} // namespace

class TestFoldedIdeaCounts : public QObject
{
    Q_OBJECT

private:
    // Owns the document. layers() and stack() go through it on each call, so they follow the
    // fixture that init() makes for each row.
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
        // The document goes before the singletons, in the reverse of the order in init().
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Three layers and four ideas, two folded: one on the first layer, one
    // on the second and third. Each row changes the map one way, and the
    // counts equal the walk after every step, undo and redo included.
    void countsFollowTheMap_data()
    {
        // The row name is also the data. The test picks its branch from exact texts, prefixes and
        // the fragment "delet", so a renamed row can land in another branch, and one that matches
        // none gets only the shared checks.
        QTest::addColumn<QString>("change");
        for (const char* change :
             { "folded", "unfolded", "fold undone", "fold redone", "folded idea deleted", "deletion undone",
               "deletion redone", "deleted idea destroyed", "layer inserted", "layer insertion undone",
               "layer deleted", "layer deletion undone", "whole list set", "copied from another",
               "taken off the list", "a link folded" })
            QTest::newRow(change) << QString::fromLatin1(change);
    }
    void countsFollowTheMap()
    {
        QFETCH(QString, change);
        layers()->ensureLayerCount(3);
        QList<IdeaNode*> ideas;
        for (int i = 0; i < 4; ++i) {
            ideas.append(createTextIdeaAt(layers(), 0, Vec2D(100.0 * i, 0)));
            QVERIFY(ideas.last());
        }
        IdeaNode* first = ideas.at(0);
        IdeaNode* second = ideas.at(1);
        // The first idea folds on layer 0 and the second on layers 1 and 2, which gives one fold
        // per layer.
        first->setCollapsed(0, true);
        second->setCollapsed(1, true);
        second->setCollapsed(2, true);
        // The walk is checked against fixed numbers first, since all later steps use it as the
        // measure for the counts.
        QCOMPARE(foldsWalked(layers()), (QList<int>{ 1, 1, 1 }));
        QCOMPARE(foldsCounted(layers()), foldsWalked(layers()));

        // QVERIFY2 returns from the lambda only, so a failed step is recorded and the test body
        // carries on.
        const auto step = [this](const char* what) {
            QVERIFY2(foldsCounted(layers()) == foldsWalked(layers()), what);
        };
        if (change == QLatin1String("folded")) {
            // Layer 0 now has the first and the third idea folded, hence 2.
            ideas.at(2)->setCollapsed(0, true);
            step("folded");
            QCOMPARE(foldsCounted(layers()).at(0), 2);
        } else if (change == QLatin1String("unfolded")) {
            first->setCollapsed(0, false);
            step("unfolded");
            QCOMPARE(foldsCounted(layers()).at(0), 0);
        } else if (change.startsWith(QLatin1String("fold "))) {
            // The space in the prefix keeps "folded idea deleted" out of this branch. Layer 1 goes
            // from 1 to 2 with this fold, back to 1 on undo, and to 2 again on redo.
            ideas.at(3)->setCollapsed(1, true);
            stack()->undo();
            step("undone");
            QCOMPARE(foldsCounted(layers()).at(1), 1);
            if (change == QLatin1String("fold redone")) {
                stack()->redo();
                QCOMPARE(foldsCounted(layers()).at(1), 2);
            }
        } else if (change.contains(QLatin1String("delet")) && !change.startsWith(QLatin1String("layer"))) {
            // Four rows come here; those for deleted layers are kept out by their prefix. The
            // second idea alone was folded on layers 1 and 2, so both drop to 0.
            deleteIdea(second);
            step("deleted");
            QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 0, 0 }));
            if (change == QLatin1String("deleted idea destroyed")) {
                // Destroys the deleted idea for real. The comparison at the end then shows that
                // its folds are not subtracted a second time.
                Orbel::Test::flushDeferredDeletes();
            } else if (change != QLatin1String("folded idea deleted")) {
                stack()->undo();
                step("deletion undone");
                QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 1, 1 }));
                if (change == QLatin1String("deletion redone")) {
                    stack()->redo();
                    step("deletion redone");
                    // The redone deletion is also followed by real destruction, this time of an
                    // idea that had been brought back once.
                    Orbel::Test::flushDeferredDeletes();
                }
            }
        } else if (change.startsWith(QLatin1String("layer insert"))) {
            // The new layer goes in at index 1 with nothing folded, and the later ones move up: 1,
            // 1, 1 becomes 1, 0, 1, 1.
            layers()->insertLayer(1, -1);
            QCOMPARE(layers()->layerCount(), 4);
            step("inserted");
            QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 0, 1, 1 }));
            if (change == QLatin1String("layer insertion undone")) {
                stack()->undo();
                QCOMPARE(layers()->layerCount(), 3);
            }
        } else if (change.startsWith(QLatin1String("layer delet"))) {
            // Removes the middle layer, so the second idea's fold on layer 2 moves down to layer
            // 1: 1, 1, 1 becomes 1, 1.
            layers()->deleteLayer(1);
            QCOMPARE(layers()->layerCount(), 2);
            step("layer deleted");
            QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 1 }));
            if (change == QLatin1String("layer deletion undone")) {
                // Undo has to bring back the second idea's flag on layer 1 as well as the layer
                // itself, or the middle count would be 0.
                stack()->undo();
                QCOMPARE(layers()->layerCount(), 3);
                step("layer deletion undone");
                QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 1, 1 }));
            }
        } else if (change == QLatin1String("whole list set")) {
            // As a reader sets them: expanded everywhere but the last layer.
            second->setExpandedList({ true, true, false });
            // The expanded list above is the inverse of a collapsed one, so the second idea is now
            // folded on layer 2 only. With the first folded everywhere, the counts are 1, 1, 2.
            first->setCollapsedList({ true, true, true });
            QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 1, 2 }));
        } else if (change == QLatin1String("copied from another")) {
            // The copy takes over the second idea's flags, folded on layers 1 and 2, and so adds
            // one on each: 1, 1, 1 becomes 1, 2, 2.
            ideas.at(3)->copyFrom(second);
            QCOMPARE(foldsCounted(layers()), (QList<int>{ 1, 2, 2 }));
        } else if (change == QLatin1String("taken off the list")) {
            layers()->removeChild_p(first);
            step("taken off");
            QCOMPARE(foldsCounted(layers()).at(0), 0);
            // Its flags change while no list holds it.
            first->setCollapsed_p(1, true);
            // With no parent list holding it, the idea is deleted by the test. Neither this nor
            // the flag set just before may alter the counts, which the last comparison checks.
            delete first;
        } else if (change == QLatin1String("a link folded")) {
            LinkNode* link =
                addLinkBetween(layers(), 0, first->id(), ideas.at(2)->id(), Orbel::UIUtil::Vec2DList(), first->id());
            QVERIFY(link);
            link->setCollapsed(0, true);
            QVERIFY(link->isCollapsed(0));
            // The link really is folded on layer 0, yet the count stays at 1 for the first idea,
            // because only ideas are counted.
            QCOMPARE(foldsCounted(layers()).at(0), 1);
        }
        // Covers every row, including the branches that end on an undo or a change without a check
        // of their own.
        QCOMPARE(foldsCounted(layers()), foldsWalked(layers()));
    }

    // A read document counts its folded ideas, per layer as the file gives
    // them; a second document's counts are its own.
    void readDocumentsCountTheirOwn()
    {
        QDomDocument file;
        // A "false" means folded on that layer: "a" on layers 0 and 2, "b" on layer 1. The single
        // visible="false" of "c" folds it on layer 0 only, and "d" is not folded, so the counts
        // are 2, 1, 1.
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(
            QStringLiteral("<Text title=\"a\" visiblev=\"false;true;false\"/><Text title=\"b\" visiblev=\"true;false;"
                           "true\"/><Text title=\"c\" visible=\"false\"/><Text title=\"d\"/>"),
            QStringLiteral("layernames=\"a;b;c\""))));
        m_fixture->document()->readDom(file, false, true, false, false, nullptr);
        QCOMPARE(layers()->layerCount(), 3);
        QCOMPARE(foldsWalked(layers()), (QList<int>{ 2, 1, 1 }));
        QCOMPARE(foldsCounted(layers()), foldsWalked(layers()));

        // The second document lives alongside the first, so counts shared between them would show
        // up in the checks below.
        DocumentFixture other;
        // The DOM can be reused because the first document has already been read from it.
        QVERIFY(file.setContent(Orbel::Test::nativeDocumentText(QStringLiteral("<Text title=\"a\"/>"))));
        other.document()->readDom(file, false, true, false, false, nullptr);
        QCOMPARE(CollapsedIdeaCounts::count(other.document()->documentNode(), 0), 0);
        // Reading the other document must have left the first one's counts as they were.
        QCOMPARE(foldsCounted(layers()), foldsWalked(layers()));
    }
};

ORBEL_TEST_MAIN(TestFoldedIdeaCounts)
#include "tst_foldedideacounts.moc"
