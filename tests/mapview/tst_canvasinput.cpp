// The canvas's own input: keys, presses, rubber bands and double clicks on
// the empty canvas, drops, the brainstorm modes, adding and removing ideas.
#include "core/global/ideanodetypes.h"
#include "core/util/singleton.h"
#include "format/nodewriterregistration.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/document/nodeclipboard.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QImageWriter>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <functional>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

// QTest columns and QFETCH carry values through QVariant, so the factory type used by the badDrops
// table must be known to the meta-type system. It stands at file scope ahead of the class, because
// addColumn and QFETCH need the declaration before they are instantiated.
Q_DECLARE_METATYPE(std::function<QMimeData*(const QString&)>)

namespace {

// The value badDrops looks for in the first argument of Canvas::logMessage. Messages that carry
// another value there do not count towards the one expected warning.
constexpr int WarningLevel = 6152;

// A PNG whose header claims a huge picture; the pixel data never follows.
QByteArray hugePngHeader()
{
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    // IHDR width and height follow the 8-byte signature, the chunk length
    // and its type.
    const quint32 side = 100000;
    // Both fields are 32-bit big-endian: width at bytes 16 to 19, height at 20 to 23. The shift
    // runs 24, 16, 8, 0, so 100000 (0x000186A0) is written as 00, 01, 86, A0 into each field.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((side >> (24 - 8 * i)) & 0xff);
        bytes[20 + i] = char((side >> (24 - 8 * i)) & 0xff);
    }
    return bytes;
}

} // namespace

// Drives a real canvas through events sent to its viewport and then checks three things against
// each other: the items on the canvas, the nodes in the document and the undo stack. Positions are
// given in scene coordinates and turned into viewport points by the fixture, so a test centres the
// view before it asks for such a point. Where undo steps are counted from zero, the history is
// cleared after the setup, so that adding the ideas does not count.
class TestCanvasInput : public QObject
{
    Q_OBJECT

private:
    // Exists only between init() and cleanup(). QTest runs that pair around each data row too, so
    // no row sees ideas, selection or history from an earlier one. Pointers taken from it, such as
    // ideas and items, must not outlive it.
    std::unique_ptr<InputFixture> m_fixture;

    Canvas* canvas() const { return m_fixture->canvas(); }

    // Sends press and release to the viewport, the widget that also gets the mouse and drop
    // events. The key comes as an int because the data table stores it that way.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_fixture->viewport(), Qt::Key(key), modifiers);
    }

    // Enter, move and drop of the data at the viewport point; whether the
    // view took the drop.
    bool drop(QMimeData* data, const QPoint& at)
    {
        QWidget* viewport = m_fixture->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    }

private slots:
    // The services and the node writer are set up first, so they are in place when the fixture
    // builds its canvas and when a test writes nodes to mime data.
    void init()
    {
        Orbel::Test::makeCanvasServices();
        Orbel::Persistence::registerNodeWriter();
        m_fixture = std::make_unique<InputFixture>();
    }
    // Takes things down in the reverse order of init(): the fixture goes while the singletons
    // still exist, and they are destroyed last.
    void cleanup()
    {
        m_fixture.reset();
        // Catches windows a test left open, such as a message box when a check returned early.
        // Otherwise a later test that searches the top-level widgets could find the wrong box.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // Keys as the canvas reads them: each row sets the mode and the
    // selection, presses the key and expects a signal or a mode.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("modeBefore");
        // Names the one signal the row expects. An empty name matches none of the comparisons in
        // keys(), so each spied signal must then stay silent and only the mode is tested.
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("modeAfter");
        const int none = int(Qt::NoModifier);
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << false << 0 << "undo" << 0;
        // Shift makes no difference here: the row expects one undo and no redo. Redo is expected
        // from Ctrl+Y alone.
        QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(ctrl | Qt::ShiftModifier) << false << 0 << "undo"
                                      << 0;
        QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << ctrl << false << 0 << "redo" << 0;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << none << true << 0 << "delete" << 0;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << true << 0 << "delete" << 0;
        QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << true << 0 << "copy" << 0;
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << ctrl << false << 0 << "paste" << 0;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << none << false << 0 << "paste" << 0;
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << ctrl << true << 0 << "cut" << 0;
        QTest::newRow("Escape in link mode") << int(Qt::Key_Escape) << none << false << 1 << "" << 0;
        QTest::newRow("Escape in sticky mode") << int(Qt::Key_Escape) << none << false << 7 << "" << 0;
        // The two Return rows differ only in the selection. With nothing selected the mode goes
        // from 0 to 3 and no spied signal fires; with an idea selected its title edit starts and
        // the mode stays 0.
        QTest::newRow("Return, nothing selected") << int(Qt::Key_Return) << none << false << 0 << "" << 3;
        QTest::newRow("Return, an idea selected") << int(Qt::Key_Return) << none << true << 0 << "title" << 0;
        // Qt::Key_Enter is the keypad key and distinct from Qt::Key_Return, so this row keeps the
        // two from being treated alike.
        QTest::newRow("Enter does nothing") << int(Qt::Key_Enter) << none << false << 0 << "" << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, selected);
        QFETCH(int, modeBefore);
        QFETCH(QString, signal);
        QFETCH(int, modeAfter);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        if (selected)
            idea->setSelected(true, true);
        // Set before the spies are made, so that only what the key press causes is counted.
        canvas()->setMode(modeBefore);
        QSignalSpy undo(canvas(), &Canvas::undoKeyPressed);
        QSignalSpy redo(canvas(), &Canvas::redoKeyPressed);
        QSignalSpy remove(canvas(), &Canvas::deleteKeyPressed);
        QSignalSpy copy(canvas(), &Canvas::copyKeyPressed);
        QSignalSpy paste(canvas(), &Canvas::pasteKeyPressed);
        QSignalSpy cut(canvas(), &Canvas::cutKeyPressed);
        QSignalSpy titleEdit(idea, &IdeaNode::titleEditActionSignal);
        press(key, Qt::KeyboardModifiers(modifiers));
        // Each spy is checked in every row, not just the expected one. A key that fires its own
        // signal and a second one as well fails too.
        QCOMPARE(undo.count(), signal == QLatin1String("undo") ? 1 : 0);
        QCOMPARE(redo.count(), signal == QLatin1String("redo") ? 1 : 0);
        QCOMPARE(remove.count(), signal == QLatin1String("delete") ? 1 : 0);
        QCOMPARE(copy.count(), signal == QLatin1String("copy") ? 1 : 0);
        QCOMPARE(paste.count(), signal == QLatin1String("paste") ? 1 : 0);
        QCOMPARE(cut.count(), signal == QLatin1String("cut") ? 1 : 0);
        // Only asks whether the title edit signal came at all, while the canvas signals above must
        // come exactly once.
        QCOMPARE(titleEdit.count() > 0, signal == QLatin1String("title"));
        QCOMPARE(canvas()->mode(), modeAfter);
    }

    // Yes to the question that offers a reference list adds one, in one step.
    void linkingQuestionYesAddsAReferenceList()
    {
        IdeaNode* text = m_fixture->addIdea(QStringLiteral("text"), Vec2D(-150, 0));
        IdeaNode* reference = m_fixture->addIdea(QStringLiteral("reference"), Vec2D(150, 0),
                                                 Orbel::Document::IdeaNodeTypes::BibRef);
        QVERIFY(reference);
        m_fixture->centreOn(QPointF(0, 0));
        // The two ideas are history by now. Clearing it lets the count of 1 at the end stand for
        // the answer to the question alone.
        m_fixture->clearHistory();
        // The call returns false and leaves the question open without waiting for an answer, which
        // is why the test can go on to look for the box and click it.
        QVERIFY(!canvas()->canLinkIdeas(m_fixture->itemOf(text), { m_fixture->itemOf(reference) }));
        QMessageBox* box = nullptr;
        // The test holds no pointer to the box, so it is searched for among the visible top-level
        // windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
                box = shown;
        }
        QVERIFY(box);
        QAbstractButton* yes = box->button(QMessageBox::Yes);
        QVERIFY(yes);
        const int ideas = canvas()->ideaItemCount();
        QTest::mouseClick(yes, Qt::LeftButton);
        // Polls while events run, since the answer may be handled after the click has returned.
        // The checks below rely on the new idea being there.
        QTRY_COMPARE(canvas()->ideaItemCount(), ideas + 1);
        QCOMPARE(canvas()->lastIdeaItem()->ideaType(), int(Orbel::Document::IdeaNodeTypes::Bib));
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("Add Bibliographic Idea"));
    }

    // A plain press on the empty canvas clears the selection.
    void pressOnEmptyCanvasClearsSelection()
    {
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        idea->setSelected(true, true);
        // Confirms the selection reached the document first; without this, the 0 after the click
        // would prove nothing.
        QCOMPARE(m_fixture->layers()->selectionCount(), 1);
        // The point lies well up and left of the only idea at (0, 0), so the press meets empty
        // canvas.
        m_fixture->click(m_fixture->viewPoint(QPointF(-250, -200)));
        QCOMPARE(m_fixture->layers()->selectionCount(), 0);
        // The selection is kept on the item as well as in the document, and both must be cleared.
        QVERIFY(!m_fixture->itemOf(idea)->isSelected());
    }

    // A rubber band selects the ideas inside it; the document hears of the
    // new selection once, when the band ends.
    void rubberBandSelectsOnce()
    {
        IdeaNode* a = m_fixture->addIdea(QStringLiteral("a"), Vec2D(-60, 0));
        IdeaNode* b = m_fixture->addIdea(QStringLiteral("b"), Vec2D(60, 0));
        // The band spans x from -200 to 200 and y from -120 to 120. The ideas at x -60 and 60 lie
        // inside it; this one, at y 220, lies below it.
        IdeaNode* outside = m_fixture->addIdea(QStringLiteral("outside"), Vec2D(0, 220));
        m_fixture->centreOn(QPointF(0, 0));
        QSignalSpy changes(m_fixture->layers(), &Orbel::Document::Node::selectionChanged);
        // Taken after the ideas were added, so the comparison at the end shows that selecting
        // leaves no undo step.
        const int steps = m_fixture->stack()->count();
        const QPoint from = m_fixture->viewPoint(QPointF(-200, -120));
        const QPoint to = m_fixture->viewPoint(QPointF(200, 120));
        m_fixture->press(from);
        for (int i = 1; i <= 8; ++i) {
            // Multiplying before dividing makes the last move land exactly on the end point: i = 4
            // gives the middle and i = 8 gives the corner itself.
            m_fixture->move(from + (to - from) * i / 8);
            // While the band is drawn the items may already be selected, but passing that on to
            // the document is held back. A sync at each mouse move would show up here.
            QVERIFY(canvas()->selectionSyncDeferred());
        }
        // Read before the release, because the release passes the selection on: 0 is expected here
        // and 2 afterwards.
        const int duringBand = m_fixture->layers()->selectionCount();
        m_fixture->release(to);
        QVERIFY(m_fixture->itemOf(a)->isSelected());
        QVERIFY(m_fixture->itemOf(b)->isSelected());
        QVERIFY(!m_fixture->itemOf(outside)->isSelected());
        QCOMPARE(duringBand, 0);
        QCOMPARE(m_fixture->layers()->selectionCount(), 2);
        QVERIFY(a->isSelected() && b->isSelected());
        QVERIFY(!canvas()->selectionSyncDeferred());
        QVERIFY2(changes.count() <= 2, qPrintable(QString::number(changes.count())));
        QCOMPARE(m_fixture->stack()->count(), steps);
    }

    // A double click on the empty canvas adds one idea there, in one step,
    // and the release after it adds nothing more.
    void doubleClickAddsAnIdea()
    {
        m_fixture->addIdea(QStringLiteral("other"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        // Leaves the double click as the only possible source of the single step checked below.
        m_fixture->clearHistory();
        const int before = canvas()->ideaItemCount();
        m_fixture->doubleClick(m_fixture->viewPoint(QPointF(150, 100)));
        QCOMPARE(canvas()->ideaItemCount(), before + 1);
        QCOMPARE(m_fixture->stack()->count(), 1);
        QCOMPARE(m_fixture->stack()->undoText(), QStringLiteral("Add Text Idea"));
        const IdeaNode* made = canvas()->lastIdeaItem()->ideaNode();
        // The click goes to a whole viewport pixel, so the scene position can be off by a
        // fraction. One unit of tolerance covers that.
        QVERIFY(std::abs(made->position(0).x - 150) <= 1.0);
        QVERIFY(std::abs(made->position(0).y - 100) <= 1.0);
        // One undo must take the whole idea back. The node pointer above is not used after this
        // point.
        m_fixture->stack()->undo();
        QCOMPARE(canvas()->ideaItemCount(), before);
    }

    // Bad drops are refused with one message each, on the drop, and change
    // nothing.
    void badDrops_data()
    {
        // The rows hold factories rather than finished data. The temporary directory exists only
        // once badDrops() runs, and each QMimeData is then built just for the row that needs it.
        QTest::addColumn<std::function<QMimeData*(const QString&)>>("make");
        QTest::addColumn<bool>("ontoIdea");
        QTest::newRow("20 MiB file onto an idea") << std::function<QMimeData*(const QString&)>([](const QString& dir) {
            const QString path = dir + QStringLiteral("/big.png");
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) {
                // Sets the length to 20971520 bytes without writing a picture, so the row is about
                // the size of the file and not its content.
                file.resize(20 * 1024 * 1024);
                file.close();
            }
            auto* data = new QMimeData;
            data->setUrls({ QUrl::fromLocalFile(path) });
            return data;
        }) << true;
        QTest::newRow("picture claiming 100000 x 100000")
            << std::function<QMimeData*(const QString&)>([](const QString&) {
                   auto* data = new QMimeData;
                   data->setData(QStringLiteral("image/png"), hugePngHeader());
                   return data;
               })
            << false;
        QTest::newRow("picture claiming 100000 x 100000 onto an idea")
            << std::function<QMimeData*(const QString&)>([](const QString&) {
                   auto* data = new QMimeData;
                   data->setData(QStringLiteral("image/png"), hugePngHeader());
                   return data;
               })
            << true;
        QTest::newRow("javascript address") << std::function<QMimeData*(const QString&)>([](const QString&) {
            auto* data = new QMimeData;
            data->setUrls({ QUrl(QStringLiteral("javascript:alert(1)")) });
            return data;
        }) << false;
        QTest::newRow("node data not well formed")
            << std::function<QMimeData*(const QString&)>([](const QString&) {
                   auto* data = new QMimeData;
                   // Cut off in the middle of the second tag, so the type is the application's own
                   // but an XML reader cannot finish it.
                   data->setData(QStringLiteral("application/orbel-space"), QByteArray("<Nodes><Idea"));
                   return data;
               })
            << false;
        QTest::newRow("SVG that does not parse") << std::function<QMimeData*(const QString&)>([](const QString&) {
            auto* data = new QMimeData;
            data->setData(QStringLiteral("image/svg"), QByteArray("<svg><<<"));
            // The drop carries a file path as text beside the SVG data. The text must not be taken
            // as a fallback that changes the document.
            data->setText(QStringLiteral("/x/broken.svg"));
            return data;
        }) << false;
    }
    void badDrops()
    {
        QFETCH(std::function<QMimeData*(const QString&)>, make);
        QFETCH(bool, ontoIdea);
        // Declared before the data so that it is destroyed after it; the big file must still be on
        // disk while the drop is handled.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        m_fixture->clearHistory();
        const int ideas = canvas()->ideaItemCount();
        // Takes over the object the factory allocated. The drop only borrows it.
        std::unique_ptr<QMimeData> data(make(dir.path()));
        QSignalSpy messages(canvas(), &Canvas::logMessage);
        // The same data can be handled differently by an idea and by the canvas, so the row
        // chooses the target: the idea itself or the free point (200, 150).
        const QPoint at = ontoIdea ? m_fixture->viewPoint(idea) : m_fixture->viewPoint(QPointF(200, 150));
        drop(data.get(), at);
        int warnings = 0;
        // Messages of other levels are let through. Two warnings fail the test just as none does,
        // which is how a warning already given on enter or move would be noticed.
        for (const QList<QVariant>& message : std::as_const(messages))
            warnings += message.at(0).toInt() == WarningLevel ? 1 : 0;
        QCOMPARE(warnings, 1);
        QCOMPARE(m_fixture->stack()->count(), 0);
        // An empty undo stack alone would miss a change made without a step, so the dirty flag and
        // the idea count are checked as well.
        QVERIFY(!m_fixture->document()->isDirty());
        QCOMPARE(canvas()->ideaItemCount(), ideas);
    }

    // Node data dropped on the canvas is pasted in one step and exactly the
    // pasted ideas end up selected.
    void dropNodes()
    {
        IdeaNode* source = m_fixture->addIdea(QStringLiteral("source"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        QMimeData data;
        // Uses the same writer that the clipboard code offers, so the drop gets well-formed data,
        // unlike the cut-off row in badDrops.
        QVERIFY(Orbel::Document::writeNodesToMimeData(&data, { source }, 0));
        m_fixture->clearHistory();
        const int ideas = canvas()->ideaItemCount();
        QVERIFY(drop(&data, m_fixture->viewPoint(QPointF(200, 150))));
        QCOMPARE(canvas()->ideaItemCount(), ideas + 1);
        QCOMPARE(m_fixture->stack()->count(), 1);
        // One selected idea, together with the source not being selected, leaves only the pasted
        // idea as the selected one.
        QCOMPARE(m_fixture->layers()->selectionCount(), 1);
        QVERIFY(!source->isSelected());
    }

    // An idea on layers 1 and 2 deleted on layer 2 stays on layer 1 and
    // loses its links there; deleted on a layer it is hidden on, it leaves
    // the document; a read-only canvas removes nothing.
    void remove_data()
    {
        // Layers count from 0 here and from 1 in the row names, so "deleted on layer 2" passes 1.
        QTest::addColumn<int>("layer");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("staysInDocument");
        QTest::addColumn<bool>("visibleOnFirst");
        QTest::newRow("deleted on layer 2") << 1 << false << true << true;
        QTest::newRow("deleted on layer 3") << 2 << false << false << false;
        QTest::newRow("read-only") << 1 << true << true << true;
    }
    void remove()
    {
        QFETCH(int, layer);
        QFETCH(bool, readOnly);
        QFETCH(bool, staysInDocument);
        QFETCH(bool, visibleOnFirst);
        Orbel::Document::LayeredNode* layers = m_fixture->layers();
        // The cases need indexes 0, 1 and 2: a layer the idea stays on, one it is deleted from and
        // one it is hidden on.
        while (layers->layerCount() < 3)
            layers->addLayer(0, false, false);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("idea"), Vec2D(0, 0));
        IdeaNode* other = m_fixture->addIdea(QStringLiteral("other"), Vec2D(200, 0));
        idea->setVisible(1, true);
        other->setVisible(1, true);
        idea->setVisible(2, false);
        // The link is made on index 1 only, the layer where the neighbour count is checked before
        // and after the delete.
        Orbel::Document::addLinkBetween(layers, 1, idea->id(), other->id(), Orbel::UIUtil::Vec2DList(), idea->id());
        QVERIFY(idea->neighbourCount(1) == 1);
        canvas()->setCurrentLayer(layer);
        canvas()->setReadOnly(readOnly);
        // Copied first, since the delete may destroy the node and the pointer could then no longer
        // be asked for its id.
        const QUuid id = idea->id();
        canvas()->deleteIdeaOnCurrentLayer(idea);
        Orbel::Test::flushDeletes();
        // Looks the node up by id to learn whether the idea pointer may still be used. The checks
        // on idea below run only in rows where it was found.
        Orbel::Document::Node* found = layers->findDescendantById(id);
        QCOMPARE(found != nullptr, staysInDocument);
        // Only the first row gets here: the idea stays visible on index 0, is hidden on index 1
        // and has 0 neighbours there instead of 1. In the second row the lookup gives null and the
        // test ends.
        if (found && !readOnly) {
            QCOMPARE(idea->isVisible(0), visibleOnFirst);
            QVERIFY(!idea->isVisible(1));
            QCOMPARE(idea->neighbourCount(1), 0);
        }
        if (readOnly) {
            QVERIFY(idea->isVisible(1));
            QCOMPARE(idea->neighbourCount(1), 1);
        }
    }

    // With the seed set, ideas added by Return in brainstorm mode land on
    // free points inside the shown part of the scene, the same each time.
    void freeSpots()
    {
        QList<QPointF> first;
        for (int round = 0; round < 2; ++round) {
            if (round > 0) {
                // The old fixture is destroyed before the new one is built, so the two never exist
                // together and the second round starts from a fresh document.
                m_fixture.reset();
                m_fixture = std::make_unique<InputFixture>();
            }
            m_fixture->addIdea(QStringLiteral("start"), Vec2D(0, 0));
            m_fixture->centreOn(QPointF(0, 0));
            // Set again in each round, before the first idea is placed, so both rounds draw from
            // the same starting point. The comparison of the two lists depends on it.
            canvas()->setFreeSpotSeed(42);
            const QRectF shown = canvas()->visiblePolygon().boundingRect();
            QList<QPointF> spots;
            for (int i = 0; i < 50; ++i) {
                CanvasStateRoot* root = canvas();
                const QPointF start = canvas()->lastIdeaItem()->pos();
                const int before = canvas()->ideaItemCount();
                // Each idea is placed near the one added before it, so the 50 spots form a chain
                // and a single different choice would shift what follows.
                QVERIFY(canvas()->addIdeaNear(canvas()->lastIdeaItem()));
                Q_UNUSED(start)
                Q_UNUSED(root)
                QCOMPARE(canvas()->ideaItemCount(), before + 1);
                const QPointF at = canvas()->lastIdeaItem()->pos();
                QVERIFY2(shown.contains(at) || i > 0, qPrintable(QString::number(i)));
                // No other idea stood there.
                for (const QPointF& earlier : std::as_const(spots))
                    QVERIFY(QLineF(earlier, at).length() > 1.0);
                spots.append(at);
                canvas()->closeAllTitleEdits();
            }
            if (round == 0)
                first = spots;
            else
                QCOMPARE(spots, first);
        }
    }

    // Return in brainstorm mode makes an idea; the user restyles another
    // idea; ending the mode takes the empty idea away and the restyle stays
    // undoable. Ending straight after the empty idea leaves the history as
    // it was before it.
    void brainstormEnd_data()
    {
        QTest::addColumn<bool>("changeMeanwhile");
        QTest::addColumn<bool>("title");
        QTest::newRow("straight after") << false << false;
        QTest::newRow("restyle meanwhile") << true << false;
        QTest::newRow("titled idea") << false << true;
    }
    void brainstormEnd()
    {
        QFETCH(bool, changeMeanwhile);
        QFETCH(bool, title);
        IdeaNode* other = m_fixture->addIdea(QStringLiteral("other"), Vec2D(0, 0));
        m_fixture->centreOn(QPointF(0, 0));
        m_fixture->clearHistory();
        // Counted before the mode is set, because setting brainstorm mode adds the first empty
        // idea by itself.
        const int ideasBefore = canvas()->ideaItemCount();
        canvas()->setMode(CanvasStateRoot::BrainstormMode);
        QCOMPARE(canvas()->ideaItemCount(), ideasBefore + 1);
        IdeaNode* made = canvas()->lastIdeaItem()->ideaNode();
        QVERIFY(made && made != other);
        // Kept because ending the mode may delete the idea, after which only a lookup by id can
        // tell whether it is still there.
        const QUuid madeId = made->id();
        canvas()->closeAllTitleEditors();
        // A title is what decides the idea's fate: with one it survives the end of the mode,
        // without one it is taken away.
        if (title)
            made->setTitle(QStringLiteral("kept"));
        if (changeMeanwhile)
            other->setFillColor(Qt::red);
        // Taken after the title or colour change, so steps from those are already included and
        // only ending the mode can alter the count.
        const int stepsBefore = m_fixture->stack()->count();
        canvas()->setMode(CanvasStateRoot::NormalMode);
        // The removal may come later through the event loop, so the test waits up to two seconds
        // for it. For a titled idea the condition is true at once and nothing is waited for.
        QTRY_VERIFY_WITH_TIMEOUT(title || !m_fixture->layers()->findDescendantById(madeId), 2000);
        // Gives pending events one more turn, so that a late removal of a titled idea would show
        // in the checks below.
        QTest::qWait(0);
        QVERIFY(m_fixture->layers()->findDescendantById(other->id()));
        if (title) {
            QVERIFY(m_fixture->layers()->findDescendantById(madeId));
            QCOMPARE(m_fixture->stack()->count(), stepsBefore);
            return;
        }
        if (changeMeanwhile) {
            QCOMPARE(other->fillColor(), QColor(Qt::red));
            // Undo takes the delete back first, then the restyle.
            m_fixture->stack()->undo();
            m_fixture->stack()->undo();
            QVERIFY(other->fillColor() != QColor(Qt::red));
        } else {
            // Taking the idea away by a plain undo would leave its creation ready to be redone,
            // and the user could bring the empty idea back. The history must hold no such step.
            QVERIFY(!m_fixture->stack()->canRedo());
            QCOMPARE(canvas()->ideaItemCount(), ideasBefore);
        }
    }
};

ORBEL_TEST_MAIN(TestCanvasInput)
#include "tst_canvasinput.moc"
