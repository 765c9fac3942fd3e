// The layers of the map view: deleting a layer rescues the ideas shown
// only there, which layers may go, switching and stepping, renaming, and
// the layer commands on the selected ideas.
#include "core/global/enums.h"
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/layertransitionanimation.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/view/mindmapviewimpl.h"
#include "model/document/documentobj.h"
#include "model/idea/ideanode.h"
#include "model/node/canvasnode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_mapwindow.h"
#include "tests/mapview/helper_viewfixture.h"
#include "tests/support/testenvironment.h"
#include "tests/support/modaldriver.h"
#include "windows/docwindow.h"
#include "windows/layers/layerview.h"

#include <QAction>
#include <QGraphicsView>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::MindmapViewImpl;
using Orbel::Test::ViewFixture;
using Orbel::UIUtil::Vec2D;
namespace Enums = Orbel::Global::Enums;
namespace Kinds = Orbel::Document::IdeaNodeTypes;

namespace {

// Makes the layers of the types (layer 0 is there already).
void makeLayers(ViewFixture& fixture, const QList<int>& types)
{
    // Types are set in a second pass, by final index, so it does not matter where addLayer() puts
    // each new layer. For { Normal, AllImages, Normal } the first loop adds two layers and the
    // second sets three types, layer 0's among them.
    Orbel::Document::LayeredNode* layers = fixture.layers();
    for (qsizetype index = 1; index < types.size(); ++index)
        layers->addLayer(0, false, false);
    for (qsizetype index = 0; index < types.size(); ++index)
        layers->setLayerType(int(index), Enums::LayerType(types.at(index)));
}

// Shown only on the layer.
IdeaNode* ideaOnlyOn(ViewFixture& fixture, int layer, int kind)
{
    // The idea is put at the origin on creation; a test that needs it elsewhere moves it
    // afterwards. Null comes back when addIdea() gives null.
    IdeaNode* idea = fixture.addIdea(QStringLiteral("Stranded"), Vec2D(0, 0), kind);
    if (idea)
        idea->showOnlyOnLayer(layer);
    return idea;
}


// Three Normal layers, two ideas on all of them and three of the kind shown
// only on layer 2, far out, so that fitting any layer to its ideas changes
// its rect.
void makeDeletionMap(ViewFixture& fixture, int kind)
{
    makeLayers(fixture, { Enums::NormalLayer, Enums::NormalLayer, Enums::NormalLayer });
    fixture.addIdea(QStringLiteral("all"), Vec2D(0, 0));
    fixture.addIdea(QStringLiteral("left"), Vec2D(-600, 300));
    for (int index = 0; index < 3; ++index) {
        // The three land at x 2500, 2800 and 3100, all at y 1800, while the two shared ideas stay
        // within x -600 to 0. A rect fitted to layer 2 is therefore much larger than one fitted to
        // layer 0 or 1, until a rescue brings the far ideas there.
        IdeaNode* idea = fixture.addIdea(QStringLiteral("far %1").arg(index), Vec2D(2500 + 300 * index, 1800), kind);
        if (idea)
            idea->showOnlyOnLayer(2);
    }
}

// The two views show the same: the canvas rect of each layer, the camera,
// what the canvas remembers of each layer, and the items, with no
// transition running.
void verifySameShown(ViewFixture& actual, ViewFixture& expected)
{
    // A failing QCOMPARE here returns from this helper only, not from the test that called it.
    // Callers therefore ask QTest::currentTestFailed() after the call and return themselves.
    Orbel::MMView::Canvas* shown = actual.canvas();
    Orbel::MMView::Canvas* wanted = expected.canvas();
    // Both glides are stopped first, so that the camera is compared at rest and not at two
    // arbitrary moments of an animation.
    shown->layerTransition()->stop();
    wanted->layerTransition()->stop();
    // The counts have to agree before the loops below, which take their bound from the actual view
    // and use the same indexes on the expected one.
    QCOMPARE(actual.layers()->layerCount(), expected.layers()->layerCount());
    // Count and index together require both histories to hold as many commands and to stand at the
    // same place, so a deletion may not leave more or fewer undo steps than its counterpart.
    QCOMPARE(actual.stack()->count(), expected.stack()->count());
    QCOMPARE(actual.stack()->index(), expected.stack()->index());
    for (int layer = 0; layer < actual.layers()->layerCount(); ++layer)
        QCOMPARE(actual.document()->canvasNode()->canvasRect(layer), expected.document()->canvasNode()->canvasRect(layer));
    QCOMPARE(shown->currentLayer(), wanted->currentLayer());
    QCOMPARE(shown->previousLayer(), wanted->previousLayer());
    QCOMPARE(shown->zoom(), wanted->zoom());
    QCOMPARE(shown->rotationCentre(), wanted->rotationCentre());
    QCOMPARE(shown->canvasRect(), wanted->canvasRect());
    QCOMPARE(shown->previousCanvasRect(), wanted->previousCanvasRect());
    QCOMPARE(shown->sceneRect(), wanted->sceneRect());
    QCOMPARE(shown->layerViewStates().size(), wanted->layerViewStates().size());
    for (qsizetype layer = 0; layer < shown->layerViewStates().size(); ++layer) {
        const Orbel::MMView::LayerViewState& is = shown->layerViewStates().at(layer);
        const Orbel::MMView::LayerViewState& was = wanted->layerViewStates().at(layer);
        QCOMPARE(is.firstVisit, was.firstVisit);
        QCOMPARE(is.canvasRect, was.canvasRect);
        QCOMPARE(is.previousCanvasRect, was.previousCanvasRect);
    }
    // The two fixtures are separate documents, so ideas are paired by their place in the list and
    // each canvas is asked with its own idea's id. Both maps must have been built in the same
    // order.
    const QList<IdeaNode*> ideas = actual.ideas();
    const QList<IdeaNode*> others = expected.ideas();
    QCOMPARE(ideas.size(), others.size());
    for (qsizetype index = 0; index < ideas.size(); ++index) {
        for (int layer = 0; layer < actual.layers()->layerCount(); ++layer)
            QCOMPARE(ideas.at(index)->isVisible(layer), others.at(index)->isVisible(layer));
        const Orbel::MMView::CanvasIdeaNode* item = shown->findCanvasIdea(ideas.at(index)->id());
        const Orbel::MMView::CanvasIdeaNode* other = wanted->findCanvasIdea(others.at(index)->id());
        // A canvas may hold no item for an idea. This line makes both agree on that, so testing
        // item alone below is enough before other is used.
        QCOMPARE(bool(item), bool(other));
        if (!item)
            continue;
        QCOMPARE(item->isVisible(), other->isVisible());
        QCOMPARE(item->pos(), other->pos());
        QCOMPARE(item->opacity(), other->opacity());
    }
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row where a
// function has a _data table. Every run thus starts with a fixture of its own, and no row sees the
// layers or history of another.
class TestMapLayers : public QObject
{
    Q_OBJECT

private:
    // Made by init() and destroyed by cleanup(). windowRequestsReachTheMap() resets it early,
    // after which view(), undoAll(), redoAll() and verifyShows() must not be called, as they use
    // it without a null check.
    std::unique_ptr<ViewFixture> m_fixture;

    MindmapViewImpl* view() const { return m_fixture->view(); }

    // Goes back to the oldest state the stack still holds. Tests call clearHistory() after their
    // setup, so that this undoes the change under test and not the making of the layers and ideas.
    void undoAll() const
    {
        while (m_fixture->stack()->canUndo())
            m_fixture->stack()->undo();
    }
    void redoAll() const
    {
        while (m_fixture->stack()->canRedo())
            m_fixture->stack()->redo();
    }

    // The canvas shows the layer, as the view reports, with the items a
    // canvas made afresh on that layer shows, the marked idea among them.
    void verifyShows(int layer, const QString& mark) const
    {
        // The expected items come from a second canvas on the same layers, not from a written
        // list, so the check follows whatever a canvas shows for that document. Like
        // verifySameShown(), it returns only from itself on failure.
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        if (Orbel::MMView::LayerTransitionAnimation* transition = canvas->layerTransition())
            transition->stop();
        QVERIFY(layer < m_fixture->layers()->layerCount());
        QCOMPARE(canvas->currentLayer(), layer);
        QCOMPARE(view()->currentLayer(), layer);
        // The reference canvas is given its layer before its document, so no switch between two
        // layers of the map is asked of it.
        Orbel::MMView::Canvas fresh(nullptr, m_fixture->layers(), nullptr, QUuid::createUuid());
        fresh.setCurrentLayer(layer);
        fresh.setDocumentNode(m_fixture->layers());
        for (const IdeaNode* idea : m_fixture->ideas()) {
            const Orbel::MMView::CanvasIdeaNode* shown = canvas->findCanvasIdea(idea->id());
            const Orbel::MMView::CanvasIdeaNode* expected = fresh.findCanvasIdea(idea->id());
            // Either canvas may have no item for an idea, but both must agree; visibility is
            // compared only where the item exists.
            QCOMPARE(bool(shown), bool(expected));
            if (shown)
                QVERIFY2(shown->isVisible() == expected->isVisible(), qPrintable(idea->title()));
            if (idea->title() == mark)
                QVERIFY(shown && shown->isVisible());
        }
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<ViewFixture>();
    }
    void cleanup()
    {
        // A test can end with its message box still open, as hidingRefusesIdeasShownNowhereElse()
        // does, and it would be found by the next test that looks for one. topLevelWidgets()
        // returns a list of its own, so deleting widgets does not disturb the loop.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget))
                delete widget;
        }
        // The fixture goes while the singletons still exist, the reverse of the order in init().
        // Destroying the singletons first would leave the view and canvas to be torn down without
        // them.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // An idea shown only on the deleted layer is shown first on the first
    // layer of its kind, else the first Normal layer above 0, else layer 0.
    void deleteRescuesStrandedIdeas_data()
    {
        // The last layer of types is the one deleted, so target is always a lower index and means
        // the same layer before and after the deletion.
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("target");

        const int normal = Enums::NormalLayer;
        const int images = Enums::AllImagesLayer;
        // Layer 1 is deleted, which leaves no Images layer and no Normal layer above 0, so the
        // last choice, layer 0, is taken.
        QTest::newRow("image, no Images layer") << QList<int>{ normal, normal } << int(Kinds::Image) << 0;
        QTest::newRow("image to the Images layer") << QList<int>{ normal, images, normal } << int(Kinds::Image) << 1;
        // Layer 1 survives here but is an Images layer, so it is neither of the text's kind nor
        // Normal, and the idea ends on layer 0.
        QTest::newRow("text past the Images layer") << QList<int>{ normal, images, normal } << int(Kinds::Text) << 0;
        QTest::newRow("image to the first Normal above 0")
            << QList<int>{ normal, normal, normal } << int(Kinds::Image) << 1;
    }
    void deleteRescuesStrandedIdeas()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, kind);
        QFETCH(int, target);
        makeLayers(*m_fixture, types);
        const int deleted = int(types.size()) - 1;
        IdeaNode* idea = ideaOnlyOn(*m_fixture, deleted, kind);
        QVERIFY(idea);
        // The layer to be deleted is shown first, so the deletion also has to switch the canvas
        // away from it.
        m_fixture->canvas()->setCurrentLayer(deleted);
        m_fixture->clearHistory();
        // The string form of the signal picks the layerChanged() without arguments from its
        // overloads.
        QSignalSpy changed(view(), SIGNAL(layerChanged()));

        view()->deleteLayer(deleted);

        // The index of the last layer equals the number of layers left: with three types, deleted
        // is 2 and two layers remain, of which layer 1 is then shown.
        QCOMPARE(m_fixture->layers()->layerCount(), deleted);
        QVERIFY(idea->isVisible(target));
        QCOMPARE(view()->currentLayer(), deleted - 1);
        // The rescue, the switch and the removal together tell of one change of layer, not one for
        // each step.
        QCOMPARE(changed.count(), 1);
    }

    // The view's deletion leaves what its steps made one after the other
    // leave, the rescue and the switch each fitting the canvas on its own:
    // the same rects, camera, records and items, through undo and redo too.
    void deleteMatchesItsStepsOneByOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shown");

        // Text goes to layer 0, an image to the first Normal layer above 0:
        // the layer the deletion then shows.
        QTest::newRow("text, layer 0 shown") << int(Kinds::Text) << 0;
        QTest::newRow("image, layer 0 shown") << int(Kinds::Image) << 0;
        QTest::newRow("text, the deleted layer shown") << int(Kinds::Text) << 2;
        QTest::newRow("image, the deleted layer shown") << int(Kinds::Image) << 2;
    }
    void deleteMatchesItsStepsOneByOne()
    {
        QFETCH(int, kind);
        QFETCH(int, shown);
        // A second, independent map on which the deletion is carried out by hand, to be compared
        // with the one the view changes in a single call.
        ViewFixture steps;
        for (ViewFixture* fixture : { m_fixture.get(), &steps }) {
            makeDeletionMap(*fixture, kind);
            fixture->canvas()->setCurrentLayer(shown);
            fixture->canvas()->layerTransition()->stop();
            // Cleared in both maps, so that the stack counts compared later cover the deletion
            // alone.
            fixture->clearHistory();
        }
        // The maps must agree before anything is deleted; otherwise a difference found later could
        // come from the setup.
        verifySameShown(*m_fixture, steps);
        if (QTest::currentTestFailed())
            return;

        view()->deleteLayer(2);
        {
            Orbel::MMView::Canvas* canvas = steps.canvas();
            // beginUpdate() and endUpdate() must stay paired around the whole sequence, with the
            // switch made before the layer is removed, so that the canvas is not showing layer 2
            // when it goes.
            canvas->beginUpdate();
            {
                // The inner braces end the hold before setCurrentLayer(). Widening its scope to
                // the switch would merge the two fits that this sequence is meant to keep apart.
                const Orbel::Document::CanvasFitHold fitHold(steps.document()->canvasNode());
                for (IdeaNode* idea : steps.ideas()) {
                    // Picks the ideas seen on layer 2 and on neither other layer: the three far
                    // ones. The two shared ideas are visible on layer 0 and are left as they are.
                    if (idea->isVisible(2) && !idea->isVisible(0) && !idea->isVisible(1))
                        idea->setVisible(kind == Kinds::Image ? 1 : 0, true);
                }
            }
            canvas->setCurrentLayer(1);
            steps.layers()->deleteLayer(2);
            canvas->endUpdate();
        }
        // This holds for all rows: the view goes to the layer below the deleted one even when
        // layer 0 was shown before.
        QCOMPARE(view()->currentLayer(), 1);
        verifySameShown(*m_fixture, steps);
        if (QTest::currentTestFailed())
            return;

        // The first pass undoes everything in both maps and the second redoes it. They are
        // compared at each end of the history, not after single steps.
        for (const bool back : { true, false }) {
            for (ViewFixture* fixture : { m_fixture.get(), &steps }) {
                Orbel::Document::DocumentUndoStack* stack = fixture->stack();
                while (back ? stack->canUndo() : stack->canRedo())
                    back ? stack->undo() : stack->redo();
            }
            verifySameShown(*m_fixture, steps);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Which indexes may go: never 0, nothing outside the layers, never the
    // last Normal layer.
    void deleteIndexes_data()
    {
        // Each row is tried on exactly the layers in types; deleted tells whether the request is
        // expected to be carried out.
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("deleted");

        const QList<int> two{ Enums::NormalLayer, Enums::NormalLayer };
        const QList<int> references{ Enums::NormalLayer, Enums::AllReferencesLayer };
        QTest::newRow("-1") << two << -1 << false;
        QTest::newRow("0") << two << 0 << false;
        // With two layers the valid indexes are 0 and 1, so 2 is the first one past the end.
        QTest::newRow("count") << two << 2 << false;
        QTest::newRow("a second Normal layer") << two << 1 << true;
        QTest::newRow("a References layer") << references << 1 << true;
        // Layer 0 is an Images layer here, so layer 1 may not go although it is neither layer 0
        // nor the sole layer.
        QTest::newRow("the last Normal layer")
            << QList<int>{ Enums::AllImagesLayer, Enums::NormalLayer } << 1 << false;
    }
    void deleteIndexes()
    {
        QFETCH(QList<int>, types);
        QFETCH(int, index);
        QFETCH(bool, deleted);
        makeLayers(*m_fixture, types);
        // canDeleteCurrentLayer() answers for the shown layer, so only an index that can be shown
        // is asked about. Layer 0 has its own test, canDeleteOnLayerZero().
        if (index > 0 && index < types.size()) {
            m_fixture->canvas()->setCurrentLayer(index);
            QCOMPARE(view()->canDeleteCurrentLayer(), deleted);
        }
        m_fixture->clearHistory();

        view()->deleteLayer(index);

        // A refused request must change nothing: the layer count stays and no undo command is left
        // behind. A carried-out one takes 2 layers to 1 and can be undone.
        QCOMPARE(m_fixture->layers()->layerCount(), int(types.size()) - (deleted ? 1 : 0));
        QCOMPARE(m_fixture->stack()->count() > 0, deleted);
    }

    // What the canvas remembers of each layer (visited, its rectangles)
    // moves with the layers a deletion renumbers, and back with its undo.
    void deleteKeepsEachLayersView()
    {
        makeLayers(*m_fixture, { Enums::NormalLayer, Enums::NormalLayer, Enums::NormalLayer });
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        // Layer 2 visited, layer 1 only jumped over.
        canvas->setCurrentLayer(2);
        canvas->setCurrentLayer(0);
        QCOMPARE(canvas->layerViewStates().size(), 3);
        QVERIFY(canvas->layerViewStates().at(1).firstVisit);
        // Taken as a copy, since the list it comes from is renumbered by the deletion below and a
        // reference into it could end up on another layer or none.
        const Orbel::MMView::LayerViewState second = canvas->layerViewStates().at(2);
        QVERIFY(!second.firstVisit);
        m_fixture->clearHistory();

        // Old layer 2 becomes layer 1, so its visited state and rect must now be found at index 1.
        // Had the records stayed in place, index 1 would still say unvisited.
        view()->deleteLayer(1);
        QCOMPARE(m_fixture->layers()->layerCount(), 2);
        QCOMPARE(canvas->layerViewStates().size(), 2);
        QVERIFY(!canvas->layerViewStates().at(1).firstVisit);
        QCOMPARE(canvas->layerViewStates().at(1).canvasRect, second.canvasRect);

        while (m_fixture->stack()->canUndo())
            m_fixture->stack()->undo();
        QCOMPARE(m_fixture->layers()->layerCount(), 3);
        QCOMPARE(canvas->layerViewStates().size(), 3);
        // Undo puts the unvisited record back at index 1 and moves the visited one to 2 again,
        // with the rect it had before the deletion.
        QVERIFY(canvas->layerViewStates().at(1).firstVisit);
        QVERIFY(!canvas->layerViewStates().at(2).firstVisit);
        QCOMPARE(canvas->layerViewStates().at(2).canvasRect, second.canvasRect);
    }

    // A layer the document itself inserts or deletes (undo, redo, a model
    // call): the canvas goes on showing the same layer under its new number,
    // or, when the shown layer goes, the one below; the view tells of it.
    void documentLayerChangesMoveTheShownLayer_data()
    {
        // layer is the number the canvas must show afterwards, and mark the title of an idea found
        // on that layer alone. The title tells layers apart when their numbers shift.
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("layer");
        QTest::addColumn<QString>("mark");

        QTest::newRow("delete the shown layer by redo") << "redo delete" << 0 << "zero";
        // Layer 2 is shown and layer 1 deleted, so the same layer is now number 1 and still shows
        // "two".
        QTest::newRow("delete a layer below by model") << "delete below" << 1 << "two";
        QTest::newRow("insert below by undo of a deletion") << "undo delete" << 2 << "two";
        // Inserting at index 1 while layer 1 is shown pushes the shown layer up to 2, so "one"
        // stays in view and not the new layer.
        QTest::newRow("insert at the shown index") << "insert at" << 2 << "one";
        QTest::newRow("delete above the shown layer") << "delete above" << 1 << "one";
    }
    void documentLayerChangesMoveTheShownLayer()
    {
        QFETCH(QString, change);
        QFETCH(int, layer);
        QFETCH(QString, mark);
        makeLayers(*m_fixture, { Enums::NormalLayer, Enums::NormalLayer, Enums::NormalLayer });
        m_fixture->addIdea(QStringLiteral("all"), Vec2D(0, 0));
        const QStringList marks{ "zero", "one", "two" };
        for (int index = 0; index < marks.size(); ++index)
            ideaOnlyOn(*m_fixture, index, Kinds::Text)->setTitle(marks.at(index));
        Orbel::Document::LayeredNode* layers = m_fixture->layers();
        m_fixture->clearHistory();

        // Brings each row to the state just before its change. For the redo row the deletion is
        // made and undone, so that it waits on the redo side, and layer 1 is shown again because
        // the deletion had moved the view off it.
        if (change == "redo delete") {
            view()->setCurrentLayer(1);
            view()->deleteLayer(1);
            undoAll();
            view()->setCurrentLayer(1);
        } else if (change == "delete below") {
            view()->setCurrentLayer(2);
        } else if (change == "undo delete") {
            // After this deletion the layer holding "two" has number 1, which is why layer 1 is
            // shown next. The undo then puts the deleted layer back below it and makes it 2.
            view()->setCurrentLayer(1);
            view()->deleteLayer(1);
            view()->setCurrentLayer(1);
        } else {
            view()->setCurrentLayer(1);
        }
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        // The setup's own switches may still be gliding. They are stopped so that a running
        // transition found after the change can only come from the change.
        canvas->layerTransition()->stop();
        QSignalSpy changed(view(), SIGNAL(layerChanged()));
        const int before = view()->currentLayer();
        if (change == "redo delete")
            redoAll();
        else if (change == "delete below")
            layers->deleteLayer(1);
        else if (change == "undo delete")
            undoAll();
        else if (change == "insert at")
            layers->insertLayer(1, 0);
        else
            layers->deleteLayer(2);

        // Only a switch away from a vanished layer moves the map.
        QCOMPARE(canvas->layerTransitionRunning(), change == "redo delete");
        verifyShows(layer, mark);
        if (QTest::currentTestFailed())
            return;
        // Of the five rows only "delete above" expects silence, as the shown layer keeps both its
        // number and its place. The other four must be told of.
        QCOMPARE(changed.isEmpty(), layer == before && change != "redo delete");

        // Back and forth through the history, the same layer is shown.
        undoAll();
        redoAll();
        // The state to check in this row is the one before the deletion, so the redo just made has
        // to be undone again. The other rows end with their change redone.
        if (change == "undo delete")
            undoAll();
        verifyShows(layer, mark);
    }

    // A second Normal layer exists, so the refusal comes from the shown layer being 0 and not from
    // the rule on the last Normal layer.
    void canDeleteOnLayerZero()
    {
        makeLayers(*m_fixture, { Enums::NormalLayer, Enums::NormalLayer });
        QVERIFY(!view()->canDeleteCurrentLayer());
    }

    // Switching tells activated, layerChanged() and mindmapChanged() in
    // that order and turns continuous auto-arrange off; stepping stops at
    // the ends.
    void switchingAndStepping()
    {
        makeLayers(*m_fixture, { Enums::NormalLayer, Enums::NormalLayer });
        // Turned on first, since finding it off after the switch would otherwise prove nothing.
        m_fixture->canvas()->setAutoArrange(true);
        QStringList order;
        connect(view(), &MindmapViewImpl::activated, this, [&order] { order.append(QStringLiteral("activated")); });
        connect(view(), qOverload<>(&MindmapViewImpl::layerChanged), this,
                [&order] { order.append(QStringLiteral("layerChanged")); });
        connect(view(), &MindmapViewImpl::mindmapChanged, this,
                [&order] { order.append(QStringLiteral("mindmapChanged")); });

        view()->setCurrentLayer(1);
        QCOMPARE(view()->currentLayer(), 1);
        QCOMPARE(order, QStringList({ "activated", "layerChanged", "mindmapChanged" }));
        QVERIFY(!m_fixture->canvas()->autoArrange());

        order.clear();
        // Two layers exist, so 5 is no layer, and layer 1 is already the last one for nextLayer().
        // Both calls must leave the layer alone and emit none of the three signals.
        view()->setCurrentLayer(5);
        view()->nextLayer();
        QCOMPARE(view()->currentLayer(), 1);
        QVERIFY(order.isEmpty());
        view()->previousLayer();
        QCOMPARE(view()->currentLayer(), 0);
        view()->previousLayer();
        QCOMPARE(view()->currentLayer(), 0);
        // One entry for the two steps back: the first goes from 1 to 0 and tells layerChanged()
        // alone, without the other two signals of a direct switch; the second is already at the
        // start.
        QCOMPARE(order, QStringList({ "layerChanged" }));
    }

    // The ideas that differ between the two layers each announce it as
    // the switch reaches them; the new layer's canvas rect is fitted to the
    // ideas shown there once they all have.
    void switchFitsTheNewLayer()
    {
        makeLayers(*m_fixture, { Enums::NormalLayer, Enums::NormalLayer });
        m_fixture->addIdea(QStringLiteral("Both"), Vec2D(0, 0));
        QList<IdeaNode*> far;
        for (int i = 0; i < 5; ++i)
            far.append(ideaOnlyOn(*m_fixture, 1, Kinds::Text));
        // Positions are kept per layer, so the ideas are moved on layer 1, to x 2000 through 2400
        // at y 1500.
        for (int i = 0; i < far.size(); ++i)
            far.at(i)->moveTo(1, Vec2D(2000 + 100 * i, 1500), false, false, false);
        Orbel::Document::CanvasNode* canvas = m_fixture->document()->canvasNode();
        // The rect is forced to span -100 to 100 each way, which holds none of the moved ideas, so
        // the switch has something to fit. The spy is made afterwards and does not record this
        // change.
        canvas->setCanvasRect_p(1, QRectF(-100, -100, 200, 200));
        QSignalSpy fitted(canvas, &Orbel::Document::CanvasNode::rectChanged);

        view()->setCurrentLayer(1);

        // The switch announces the layer's rect, then the fit changes it.
        QVERIFY(!fitted.isEmpty());
        // Argument 1 of the signal is the layer and argument 2 its rect. The last announcement
        // must carry the rect the node ends with, so that a listener is not left with the one from
        // before the fit.
        QCOMPARE(fitted.constLast().at(1).toInt(), 1);
        QCOMPARE(fitted.constLast().at(2).toRectF(), canvas->canvasRect(1));
        for (const IdeaNode* idea : std::as_const(far))
            QVERIFY(canvas->canvasRect(1).contains(QPointF(idea->position(1).x, idea->position(1).y)));
    }

    // A switch while the last one still glides ends as a switch from rest
    // does: the camera at the fitting zoom of the new layer, the view scaled
    // to it, the records and the items the same.
    void switchWhileGlidingEndsAsFromRest()
    {
        // The reference map goes through the same two switches, but its first glide is stopped
        // before the second switch begins.
        ViewFixture rest;
        for (ViewFixture* fixture : { m_fixture.get(), &rest }) {
            makeDeletionMap(*fixture, Kinds::Text);
            fixture->clearHistory();
        }
        view()->setCurrentLayer(1);
        // Without a glide in progress at this point, both maps would take the same path and the
        // comparison would show nothing.
        QVERIFY(m_fixture->canvas()->layerTransitionRunning());
        view()->setCurrentLayer(2);
        rest.view()->setCurrentLayer(1);
        rest.canvas()->layerTransition()->stop();
        rest.view()->setCurrentLayer(2);
        verifySameShown(*m_fixture, rest);
        if (QTest::currentTestFailed())
            return;

        const Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        const QGraphicsView* shown = canvas->firstView();
        QVERIFY(shown);
        const QRectF map = m_fixture->document()->canvasNode()->canvasRect(2);
        // The expected zoom leaves 100 pixels of each view dimension free and takes the tighter
        // ratio, held between 0.1 and 1. A view of 800 by 600 on a map of 4000 by 2500 gives
        // min(500 / 2500, 700 / 4000) = 0.175.
        const double fit = std::clamp(
            std::min((shown->height() - 100) / map.height(), (shown->width() - 100) / map.width()), 0.1, 1.0);
        // At the upper limit of 1 many different rects would give the same zoom, so the map has to
        // be too large to fit unscaled for the next checks to mean anything.
        QVERIFY(fit < 1.0);
        QCOMPARE(canvas->zoom(), fit);
        QCOMPARE(shown->transform().m11(), fit);
    }

    void renamingTellsTheName()
    {
        QSignalSpy changed(view(), SIGNAL(layerChanged()));
        QSignalSpy renamed(view(), SIGNAL(layerNameChanged(int, QString)));
        view()->setLayerName(0, QStringLiteral("Plan"));
        QCOMPARE(m_fixture->layers()->layerName(0), QStringLiteral("Plan"));
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(renamed.at(0).at(0).toInt(), 0);
        // A new name is not a change of layer, so layerChanged() stays silent.
        QCOMPARE(changed.count(), 0);
        // The map has a single layer, so index 3 names none: the call is ignored and tells of no
        // new name.
        view()->setLayerName(3, QStringLiteral("Nowhere"));
        QCOMPARE(renamed.count(), 1);
    }

    void createLayerForSelectedIdeas()
    {
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("A"), Vec2D(0, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("B"), Vec2D(300, 0));
        IdeaNode* c = m_fixture->addIdea(QStringLiteral("C"), Vec2D(600, 0));
        m_fixture->select({ a, c });

        view()->createLayerForSelectedIdeas();

        // The new layer is number 1 and shows A and C but not the unselected B. It is made without
        // being switched to.
        QCOMPARE(m_fixture->layers()->layerCount(), 2);
        QVERIFY(a->isVisible(1));
        QVERIFY(!b->isVisible(1));
        QVERIFY(c->isVisible(1));
        QCOMPARE(view()->currentLayer(), 0);
    }

    // Ideas shown nowhere else are not hidden: an untitled one is named by
    // its number.
    void hidingRefusesIdeasShownNowhereElse()
    {
        IdeaNode* untitled = m_fixture->addIdea(QString(), Vec2D(0, 0));
        m_fixture->clearHistory();
        m_fixture->select({ untitled });

        view()->hideSelectedIdeasOnLayerActionClicked();

        // The box is still open once the call has returned, so the test can read it directly;
        // cleanup() deletes it.
        QMessageBox* box = Orbel::Test::shownMessageBox();
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Cannot hide this idea"));
        QVERIFY(box->text().contains(QStringLiteral("[Unnamed Idea 1]")));
        QVERIFY(untitled->isVisible(0));
        QCOMPARE(m_fixture->stack()->count(), 0);
    }

    void showAndHideOnLayers()
    {
        makeLayers(*m_fixture, { Enums::NormalLayer, Enums::NormalLayer });
        m_fixture->layers()->setLayerName(1, QStringLiteral("Second"));
        IdeaNode* idea = ideaOnlyOn(*m_fixture, 0, Kinds::Text);
        m_fixture->clearHistory();
        m_fixture->select({ idea });

        QAction outside;
        // The action's data is the layer index. 7 lies outside the two layers, so nothing is done
        // and no undo command is pushed.
        outside.setData(7);
        view()->showSelectedIdeasOnLayerActionClicked(&outside);
        QCOMPARE(m_fixture->stack()->count(), 0);

        QAction second;
        second.setData(1);
        view()->showSelectedIdeasOnLayerActionClicked(&second);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("Show ideas on layer 'Second'"));
        QVERIFY(idea->isVisible(1));

        // Hides on the shown layer, 0. It is allowed because the idea was just put on layer 1 as
        // well; made before that step, the request would be refused as in
        // hidingRefusesIdeasShownNowhereElse().
        view()->hideSelectedIdeasOnLayerActionClicked();
        QVERIFY(!idea->isVisible(0));
        QVERIFY(m_fixture->stack()->undoText().startsWith(QStringLiteral("Hide ideas on layer")));
    }

    // The window's layer requests reach its map view.
    void windowRequestsReachTheMap()
    {
        // What init() made is dropped so that the window fixture starts without the earlier view
        // and singletons. cleanup() still runs afterwards and copes with the empty m_fixture.
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
        Orbel::Test::MapWindowFixture windows;
        Orbel::DocWindowMan::DocWindow* window = Orbel::Test::MapWindowFixture::openWindow();
        MindmapViewImpl* map = Orbel::Test::MapWindowFixture::mapViewOf(window);
        QVERIFY(map);
        // The requests are made through the window's LayerView base and the results read from the
        // map view, so each check covers the way between the two.
        auto* layers = static_cast<Orbel::LayerMan::LayerView*>(window);

        layers->addEmptyLayer();
        QCOMPARE(map->layerCount(), 2);
        layers->setLayerName(1, QStringLiteral("Notes"));
        QCOMPARE(map->layerNames().value(1), QStringLiteral("Notes"));
        layers->setCurrentLayer(1);
        QCOMPARE(map->currentLayer(), 1);
        // Layer 1 is the one shown, so this also requires the map to fall back to layer 0.
        layers->deleteLayer(1);
        QCOMPARE(map->layerCount(), 1);
        QCOMPARE(map->currentLayer(), 0);
        window->close();
    }
};

ORBEL_TEST_MAIN(TestMapLayers)
#include "tst_maplayers.moc"
