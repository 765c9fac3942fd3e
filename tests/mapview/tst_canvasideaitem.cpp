/*
 * Tests the items that show ideas on a canvas: a test changes an idea, its item, the map style or
 * a view option, then compares what the others hold or paint. init() builds a fixture and a view
 * for each row, and makeThreeIdeas() adds a centre idea linked to two others and empties the undo
 * history, so stack counts start at zero. Painting is judged by rendering an area into an image
 * and counting or comparing pixels. Titles are edited through an editor without a widget,
 * installed by a global factory. cleanup() restores the global state and tears down view, fixture
 * and singletons, in that order.
 */
#include "core/features/featuremanager.h"
#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvastitleedit.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "model/settings/documentsettings.h"
#include "model/style/ideamapstyle.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QPointingDevice>
#include <QMouseEvent>
#include <QTest>
#include <QTransform>

#include <cmath>
#include <memory>

using namespace Orbel::Document;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasDragPoint;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaTitle;
using Orbel::MMView::CanvasItem;
using Orbel::MMView::CanvasStateRoot;
using Orbel::MMView::CanvasTitleEdit;
using Orbel::MMView::CanvasView;
using Orbel::Test::CanvasFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// An in-place editor without a widget: what the user types is set on it.
class TestTitleEdit : public CanvasTitleEdit
{
public:
    explicit TestTitleEdit(CanvasItem* owner)
        : CanvasTitleEdit(owner->root(), owner)
    {
        // Starts hidden, so isEditVisible() answers false until the owner opens the editor through
        // showEdit().
        setVisible(false);
    }
    void showEdit() override { setVisible(true); }
    void hideEdit() override
    {
        setVisible(false);
        // A zoom set while the editor was open is dropped on closing, so the next opening starts
        // from 1.0 again.
        setEditZoom(1.0);
    }
    bool isEditVisible() const override { return isVisible(); }
    void setEditFont(const QFont&) override {}
    void setEditColors(const QColor&, const QColor&, const QColor&, const QColor&) override {}
    void setEditBackgroundColor(const QColor&) override {}
    void setEditTextColor(const QColor&) override {}
    void setEditMinimumSize(const QSizeF&) override {}
    void setEditMaximumSize(const QSizeF&) override {}
    QSizeF editSize() const override { return size(); }
    void setEditGeometry(const QRectF&) override {}
    // Text put in by the program is stored without a signal. Only typeText() emits textChanged,
    // which keeps filling the editor apart from a user's typing.
    void setText(const QString& text) override { m_text = text; }
    QString text() const override { return m_text; }
    void setReadOnly(bool) override {}
    void setWordWrap(bool) override {}
    void setTitleEditFocus() override {}
    // Replaces the whole text, as if the user had selected all and typed. The text is stored
    // before the signal goes out, so a slot that calls text() instead of using the argument reads
    // the new words too.
    void typeText(const QString& text)
    {
        m_text = text;
        emit textChanged(text);
    }

private:
    QString m_text;
};

CanvasTitleEdit* makeTestTitleEdit(CanvasItem* owner)
{
    return new TestTitleEdit(owner);
}

// Reads the stored position under index 0, the same index the tests pass to moveTo(), setVisible()
// and setCollapsed(). The result is in document terms; run it through the canvas's mapTo3D()
// before comparing it with an item's pos().
QPointF flatOf(const IdeaNode* idea)
{
    const Vec2D at = idea->position(0);
    return { at.x, at.y };
}

// Compares each axis on its own, so with a tolerance of 0.01 the points (0, 0) and (0.01, 0.01)
// still count as near. A coordinate that is not a number makes its comparison false, so such a
// point is near nothing, not even itself.
bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-6)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

// The scene drawn into an image of the area, links hidden: what the idea
// items draw alone.
QImage renderIdeas(Canvas* canvas, const QRectF& area)
{
    return Orbel::Test::renderCanvasArea(canvas, area, false);
}

// Counts the pixels that are not exactly opaque white, so a faint smoothed edge counts as much as
// a solid line. The rectangle is clipped to the image first because pixel() needs valid
// coordinates. A rectangle wholly outside gives an empty intersection, whose bottom lies above its
// top, so the loops do not run and the result is 0.
int inkInside(const QImage& image, const QRect& rect)
{
    int ink = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
        }
    }
    return ink;
}

// The rows of mirrorAndFollow() carry these values as int, a type test columns take without
// registration, and the switch there casts them back. A new value needs both a row and a case.
enum Change { Title, FillColour, Font, TitleLocation, ShapeChange, Matrix, Position, Hidden, Collapsed };

} // namespace

class TestCanvasIdeaItem : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration, so the view goes before the fixture
    // whose canvas it shows even when cleanup() has not run. Keep this order when adding members.
    std::unique_ptr<CanvasFixture> m_fixture;
    std::unique_ptr<CanvasView> m_view;
    // Set by makeThreeIdeas() and not reset by cleanup(), so a test may read these three only
    // after it has called makeThreeIdeas() on its own fixture. Tests that add their own ideas keep
    // separate pointers.
    IdeaNode* m_centre = nullptr;
    IdeaNode* m_left = nullptr;
    IdeaNode* m_right = nullptr;

    // These helpers ask the fixture on each call and keep nothing, so they stay right in tests
    // that replace m_fixture halfway.
    Canvas* canvas() const { return m_fixture->canvas(); }
    CanvasIdeaNode* item(const IdeaNode* idea) const { return m_fixture->itemOf(idea); }
    DocumentUndoStack* stack() const { return m_fixture->stack(); }

    // Three ideas, the centre one linked to the others, shown in a view.
    void makeThreeIdeas()
    {
        // The centre stands at the origin with the other two placed evenly to its sides and lower
        // down. That leaves the space straight above the centre free, where paintingStructure()
        // looks for the ring.
        m_centre = m_fixture->addIdea(QStringLiteral("Centre"), Vec2D(0, 0));
        m_left = m_fixture->addIdea(QStringLiteral("Left"), Vec2D(-250, 120));
        m_right = m_fixture->addIdea(QStringLiteral("Right"), Vec2D(250, 120));
        QVERIFY(m_centre && m_left && m_right);
        QVERIFY(m_fixture->link(m_centre, m_left));
        QVERIFY(m_fixture->link(m_centre, m_right));
        // Adding and linking may leave undo steps of their own. With those dropped, a test can
        // expect an exact stack()->count() for its own change, and can undo until the stack is
        // empty without taking the three ideas away.
        m_fixture->clearHistory();
        QVERIFY(item(m_centre) && item(m_left) && item(m_right));
    }

private slots:
    void init()
    {
        // Every node signal reaches its item by the indices of its slot.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("connects by member pointers")));
        // The services and the editor factory are in place before the fixture is built, since its
        // canvas and items may ask for them. The view comes last because it needs the fixture's
        // canvas.
        Orbel::Test::makeCanvasServices();
        Orbel::MMView::setCanvasTitleEditFactory(&makeTestTitleEdit);
        m_fixture = std::make_unique<CanvasFixture>();
        m_view = std::make_unique<CanvasView>(canvas(), nullptr);
        m_view->resize(800, 600);
    }
    void cleanup()
    {
        // The idle times are static and so shared by all items. titleCommitRules() lowers them,
        // and cleanup() also runs after a failed check, so setting them here keeps short times out
        // of the tests that follow.
        CanvasItem::setTitleEditIdleTimes(30000, 20000);
        Orbel::MMView::setCanvasTitleEditFactory(nullptr);
        // The view goes first because it shows the fixture's canvas, and the singletons go last
        // because the canvas and document may still use them while being destroyed. The next
        // init() then starts with new services.
        m_view.reset();
        m_fixture.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // Every idea stands where the view state maps its stored position; each
    // undoable change of the idea shows on its item, and undo shows it as it
    // was.
    void mirrorAndFollow_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("title") << int(Title);
        QTest::newRow("fill colour") << int(FillColour);
        QTest::newRow("font") << int(Font);
        QTest::newRow("title location") << int(TitleLocation);
        QTest::newRow("shape") << int(ShapeChange);
        QTest::newRow("matrix") << int(Matrix);
        QTest::newRow("position") << int(Position);
        QTest::newRow("hidden") << int(Hidden);
        QTest::newRow("collapsed parent") << int(Collapsed);
    }
    void mirrorAndFollow()
    {
        QFETCH(int, change);
        makeThreeIdeas();
        for (IdeaNode* idea : { m_centre, m_left, m_right })
            QVERIFY(near(item(idea)->pos(), canvas()->mapTo3D(flatOf(idea))));

        // The values are copied before the change, because the item itself moves on with its idea.
        // After the undo loop they are what the item must show again.
        CanvasIdeaNode* shown = item(m_left);
        const QString title = shown->text();
        // Naming the base class picks the function of ShapeDrawData itself, whatever the item
        // declares under the same name, and calls it without virtual dispatch.
        const QColor fill = shown->Orbel::ShapeLib::ShapeDrawData::fillColor();
        const QFont font = shown->font();
        const int location = shown->titleLocation();
        const QString shapeName = shown->boundShape()->name();
        const QSizeF size = shown->itemSize();
        const QPointF at = shown->pos();

        switch (Change(change)) {
        case Title:
            m_left->setTitle(QStringLiteral("Renamed idea"));
            QCOMPARE(shown->text(), QStringLiteral("Renamed idea"));
            QCOMPARE(shown->titleItem()->toPlainText(), QStringLiteral("Renamed idea"));
            break;
        case FillColour:
            // Automatic colouring has to go off first: with it on, an idea takes its fill from the
            // map style, as itemsFollowTheMapStyle() shows, and the colour set next would not be
            // the one on view.
            m_left->setUseAutomaticFillColor(false);
            m_left->setFillColor(QColor(12, 200, 34));
            QCOMPARE(shown->Orbel::ShapeLib::ShapeDrawData::fillColor(), QColor(12, 200, 34));
            break;
        case Font: {
            QFont bigger = font;
            bigger.setPointSizeF(font.pointSizeF() * 2);
            m_left->setFont(bigger);
            QCOMPARE(shown->font(), bigger);
            break;
        }
        case TitleLocation:
            m_left->setTitleLocation(Orbel::Global::Enums::TitleInvisible);
            QCOMPARE(shown->titleLocation(), int(Orbel::Global::Enums::TitleInvisible));
            QCOMPARE(shown->titleItem()->titleLocation(), int(Orbel::Global::Enums::TitleInvisible));
            break;
        case ShapeChange: {
            // Picks whichever of the two shapes the idea does not have. If the default is the
            // ellipse, the square is set, and the other way round, so the row makes a real change
            // whatever the default is.
            const QString other = shapeName == QLatin1String("ellipse") ? QStringLiteral("square")
                                                                         : QStringLiteral("ellipse");
            m_left->setShapeById(Orbel::ShapeLib::ShapesFactory::Instance()->findShape(other)->id(), true);
            QCOMPARE(shown->boundShape()->name(), other);
            break;
        }
        case Matrix:
            m_left->setWMatrix(QTransform::fromScale(300, 200));
            QVERIFY(shown->itemSize() != size);
            break;
        case Position:
            m_left->moveTo(0, Vec2D(-400, 300), false, false, false);
            // The item may reach its new place only after the event loop has run, so position is
            // polled instead of read once, and the tolerance is wider than the default of near().
            // Visibility is polled below for the same reason.
            QTRY_VERIFY(near(shown->pos(), canvas()->mapTo3D(QPointF(-400, 300)), 0.01));
            break;
        case Hidden:
            m_left->setVisible(0, false);
            QTRY_VERIFY(!shown->isVisible());
            QVERIFY(!shown->isEnabled());
            break;
        case Collapsed:
            // Here the change is made on the parent and not on the left idea: both linked ideas
            // disappear while the centre itself stays in view. The last two checks of the test
            // make sure that undo brings both back.
            m_centre->setSubtreeCollapsed(0, true);
            QVERIFY(!item(m_left)->isVisible());
            QVERIFY(!item(m_right)->isVisible());
            QVERIFY(item(m_centre)->isVisible());
            break;
        }

        QVERIFY(stack()->canUndo());
        // A row may leave more than one step, as the fill colour row changes two properties. The
        // history was empty when the row began, so undoing down to the bottom must end in exactly
        // the state copied above.
        while (stack()->canUndo())
            stack()->undo();
        QTRY_VERIFY(near(shown->pos(), at, 0.01));
        QCOMPARE(shown->text(), title);
        QCOMPARE(shown->Orbel::ShapeLib::ShapeDrawData::fillColor(), fill);
        QCOMPARE(shown->font(), font);
        QCOMPARE(shown->titleLocation(), location);
        QCOMPARE(shown->boundShape()->name(), shapeName);
        QCOMPARE(shown->itemSize(), size);
        QTRY_VERIFY(shown->isVisible());
        QVERIFY(item(m_right)->isVisible());
    }

    // Selecting the node selects the item and starts the pulse; selecting the
    // item selects the node once; deselecting closes an open editor.
    void selectionBothWays()
    {
        makeThreeIdeas();
        CanvasIdeaNode* centre = item(m_centre);
        m_centre->setSelected(true, false);
        QVERIFY(centre->isSelected());
        QVERIFY(centre->isSelectionAnimationRunning());
        QVERIFY(centre->zValue() <= CanvasIdeaNode::MaxZ);

        QSignalSpy selected(m_left, &Node::isSelectedChanged);
        item(m_left)->setSelected(true);
        QVERIFY(m_left->isSelected());
        // The change runs from the item to the idea, and the idea in turn tells its item. A count
        // of 2 would mean that this echo had been taken for a new change.
        QCOMPARE(selected.count(), 1);

        centre->showTitleEdit();
        QVERIFY(centre->isTitleEditOpen());
        m_centre->setSelected(false, false);
        QVERIFY(!centre->isSelected());
        QVERIFY(!centre->isTitleEditOpen());
        QVERIFY(!centre->isSelectionAnimationRunning() || !centre->isSelected());
    }

    // Whichever side turns the selection (the idea, its item, the item's
    // title), the other two follow, the idea telling once; a collapsed
    // idea's item selected by the scene leaves the idea as it is (and so
    // its title, which follows the idea), while the idea selected still
    // selects its item.
    void selectionSyncRules_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("selectedBefore");
        QTest::addColumn<bool>("collapsed");
        QTest::addColumn<bool>("ideaAfter");
        QTest::addColumn<bool>("itemAfter");
        QTest::addColumn<bool>("titleAfter");
        QTest::newRow("idea selected") << "idea" << false << false << true << true << true;
        QTest::newRow("idea let go") << "idea" << true << false << false << false << false;
        QTest::newRow("item selected") << "item" << false << false << true << true << true;
        QTest::newRow("item let go") << "item" << true << false << false << false << false;
        QTest::newRow("title selected") << "title" << false << false << true << true << true;
        QTest::newRow("title let go") << "title" << true << false << false << false << false;
        QTest::newRow("collapsed idea selected") << "idea" << false << true << true << true << true;
        QTest::newRow("collapsed idea's item selected") << "item" << false << true << false << true << false;
        QTest::newRow("collapsed idea's title selected") << "title" << false << true << false << true << true;
    }
    void selectionSyncRules()
    {
        QFETCH(QString, side);
        QFETCH(bool, selectedBefore);
        QFETCH(bool, collapsed);
        QFETCH(bool, ideaAfter);
        QFETCH(bool, itemAfter);
        QFETCH(bool, titleAfter);
        makeThreeIdeas();
        CanvasIdeaNode* centre = item(m_centre);
        CanvasIdeaTitle* title = centre->titleItem();
        QVERIFY(title);
        // Collapsing and the first selection are both done before the spies and the listener are
        // attached, so what they count comes from the one turn made below.
        if (collapsed)
            m_centre->setCollapsed(0, true);
        if (selectedBefore)
            m_centre->setSelected(true, false);
        QCOMPARE(centre->isSelected(), selectedBefore);
        QCOMPARE(title->isSelected(), selectedBefore);

        QSignalSpy told(m_centre, &Node::isSelectedChanged);
        // The title tells its turn to whoever listens, through a spy or a
        // connection of its own.
        QSignalSpy titleTold(title, &CanvasIdeaTitle::selectedChanged);
        QList<bool> heard;
        // Declared after the list and so destroyed before it. The connection ends with this
        // object, which means the lambda can never append to a list that is already gone.
        QObject hearing;
        connect(title, &CanvasIdeaTitle::selectedChanged, &hearing,
                [&heard](bool selected) { heard.append(selected); });
        // Each row makes one turn, to the opposite of the starting state. Setting the state the
        // side already has would be no change and would prove nothing about the signals.
        const bool to = !selectedBefore;
        if (side == QLatin1String("idea"))
            m_centre->setSelected(to, false);
        else if (side == QLatin1String("item"))
            centre->setSelected(to);
        else
            title->setSelected(to);
        QCOMPARE(m_centre->isSelected(), ideaAfter);
        QCOMPARE(centre->isSelected(), itemAfter);
        QCOMPARE(title->isSelected(), titleAfter);
        // In the row where a collapsed idea's item is selected, the idea stays unselected as
        // before, so no signal is expected from it. The title stays unselected as well, so its
        // list must be empty, although the item itself ends up selected. In the plain item row
        // both idea and title turn, giving one signal from the idea and at least one from the
        // title.
        QCOMPARE(told.count(), ideaAfter != selectedBefore ? 1 : 0);
        // A title the scene turns hears its idea turn it again on the way,
        // so it may tell twice; always the new state.
        QCOMPARE(heard.isEmpty(), titleAfter == selectedBefore);
        QCOMPARE(titleTold.count(), heard.size());
        for (qsizetype k = 0; k < heard.size(); ++k) {
            QCOMPARE(heard.at(k), titleAfter);
            QCOMPARE(titleTold.at(k).first().toBool(), titleAfter);
        }
        // The scene keeps its own list of selected items, and the title and the idea item are
        // separate entries in it. The list has to agree with the flags checked above, as the title
        // can be in it without the item and the item without the title.
        QCOMPARE(canvas()->selectedItems().contains(title), titleAfter);
        QCOMPARE(canvas()->selectedItems().contains(centre), itemAfter);
    }

    // Without the feature no pulse runs.
    void noPulseWithoutTheFeature()
    {
        // Both lists are empty, and the call comes before any idea exists, so the items made next
        // find the feature for the pulse missing from the start.
        Orbel::FeatureMan::FeatureManager::readjust({}, {});
        makeThreeIdeas();
        canvas()->setDocumentNode(m_fixture->layers());
        CanvasIdeaNode* centre = item(m_centre);
        m_centre->setSelected(true, false);
        QVERIFY(centre->isSelected());
        QVERIFY(!centre->isSelectionAnimationRunning());
        // With no pulse running the value has to rest at 1.0, so the selection does not stay
        // frozen at some point within a pulse.
        QCOMPARE(centre->selectionAnimationValue(), 1.0);
    }

    // Opening and closing unchanged pushes nothing; a changed title is one
    // step; clearing the text hides the title and keeps its words; an idle
    // editor closes by itself.
    void titleCommitRules()
    {
        makeThreeIdeas();
        CanvasIdeaNode* left = item(m_left);
        QSignalSpy opened(left, &CanvasItem::titleEditOpenChanged);
        left->showTitleEdit();
        QVERIFY(left->isTitleEditOpen());
        left->hideTitleEdit();
        QVERIFY(!left->isTitleEditOpen());
        // One signal for opening and one for closing.
        QCOMPARE(opened.count(), 2);
        QCOMPARE(stack()->count(), 0);

        left->showTitleEdit();
        // The cast holds because init() installs makeTestTitleEdit() as the factory, and that
        // makes nothing but TestTitleEdit. The editor is fetched again after each showTitleEdit(),
        // so the test does not depend on one object being reused between openings.
        static_cast<TestTitleEdit*>(left->titleEdit())->typeText(QStringLiteral("Typed"));
        left->hideTitleEdit();
        QCOMPARE(m_left->title(), QStringLiteral("Typed"));
        QCOMPARE(stack()->count(), 1);
        // Takes the title back to its first words, so the next part, which empties the text, can
        // tell that these words are kept.
        stack()->undo();
        QCOMPARE(m_left->title(), QStringLiteral("Left"));

        left->showTitleEdit();
        static_cast<TestTitleEdit*>(left->titleEdit())->typeText(QString());
        left->hideTitleEdit();
        QCOMPARE(m_left->title(), QStringLiteral("Left"));
        QCOMPARE(m_left->titleLocation(), int(Orbel::Global::Enums::TitleInvisible));

        // Both times are short here, so the untouched editor has to close whichever of the two
        // applies to it. The wait of 5000 is only an upper limit that leaves room for a slow
        // machine.
        CanvasItem::setTitleEditIdleTimes(50, 50);
        CanvasIdeaNode* right = item(m_right);
        right->showTitleEdit();
        QVERIFY(right->isTitleEditOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!right->isTitleEditOpen(), 5000);
        // With text typed the editor stays until its open time ends; an
        // emptied one closes after the shorter time.
        CanvasItem::setTitleEditIdleTimes(60000, 50);
        // The first time is now far longer than the wait of 5000, so a close within that wait can
        // come only from the second, shorter one, which applies once the text has been emptied.
        right->showTitleEdit();
        static_cast<TestTitleEdit*>(right->titleEdit())->typeText(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!right->isTitleEditOpen(), 5000);
    }

    // The ideas draw inside their rectangles (the selection frame aside),
    // the ring only about a central idea heading a tree, at zoom 1 and at
    // zoom 2 with a tilt; painting emits no document signal.
    void paintingStructure_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("tilt");
        QTest::newRow("flat") << 1.0 << 0.0;
        QTest::newRow("zoom 2, tilted") << 2.0 << 3000.0;
    }
    void paintingStructure()
    {
        QFETCH(double, zoom);
        QFETCH(double, tilt);
        makeThreeIdeas();
        canvas()->set3DMode(tilt != 0.0);
        canvas()->setTilt(tilt);
        canvas()->Orbel::MMView::CanvasStateRoot::setZoom(zoom);
        QSignalSpy changed(m_fixture->document(), &DocumentObj::documentChanged);

        // The rectangles are gathered after tilt and zoom are set, since both can change where the
        // items lie in the scene and how large they are. Gathered earlier, the rendered area could
        // miss part of them.
        QRectF area;
        for (const IdeaNode* idea : { m_centre, m_left, m_right })
            area |= item(idea)->sceneBoundingRect();
        const CanvasIdeaNode* centre = item(m_centre);
        // The ring's radius is half the diagonal of the item, so the circle passes through the
        // corners of its rectangle. An item 60 wide and 80 high has a diagonal of 100 and a ring
        // of radius 50, which runs 10 above its top edge at 40.
        const double ring = 0.5 * std::hypot(double(centre->itemWidth()), double(centre->itemHeight()));
        area |= QRectF(centre->pos() - QPointF(ring, ring), QSizeF(2 * ring, 2 * ring));
        // The margin of 20 leaves empty space around the items and the ring. The blank corner
        // squares of 10 by 10 checked at the end rely on it.
        area.adjust(-20, -20, 20, 20);
        const QImage image = renderIdeas(canvas(), area);
        QCOMPARE(changed.count(), 0);

        const QPointF origin = area.topLeft();
        // Turns a scene rectangle into image pixels. Shifting is enough because the area is
        // rendered at one pixel to a scene unit, with its top left corner at pixel (0, 0).
        // toAlignedRect() rounds outwards, so pixels that are only partly covered are included.
        const auto local = [&](const QRectF& rect) { return rect.translated(-origin).toAlignedRect(); };
        for (const IdeaNode* idea : { m_centre, m_left, m_right })
            QVERIFY2(inkInside(image, local(item(idea)->sceneBoundingRect())) > 0, qPrintable(idea->title()));
        // The ring crosses the line straight above the centre idea, outside
        // its rectangle; a leaf has none.
        const QRectF above(centre->pos() + QPointF(-2, -ring - 3), QSizeF(4, 6));
        // The probe is 4 wide and reaches from 3 above the ring's line to 3 below it. With a ring
        // of 50 it spans heights 47 to 53 over the centre, clear of a top edge at 40, so the ink
        // in it is the ring's and not the shape's.
        QVERIFY(inkInside(image, local(above)) > 0);
        const CanvasIdeaNode* leaf = item(m_left);
        const double leafRing = 0.5 * std::hypot(double(leaf->itemWidth()), double(leaf->itemHeight()));
        const QRectF aboveLeaf(leaf->pos() + QPointF(-2, -leafRing - 3), QSizeF(4, 6));
        // Where the leaf's probe lies over the centre item, ink in it would be the centre's and
        // say nothing about the leaf, so the check is made only when the two are apart.
        if (!aboveLeaf.intersects(centre->sceneBoundingRect()))
            QCOMPARE(inkInside(image, local(aboveLeaf)), 0);
        // Far corners of the area stay blank.
        QCOMPARE(inkInside(image, QRect(0, 0, 10, 10)), 0);
        QCOMPARE(inkInside(image, QRect(image.width() - 10, image.height() - 10, 10, 10)), 0);
    }

    // The title's shadow shows around its text while the option is on and
    // not while it is off, and follows the option when it changes.
    void titleShadowFollowsTheOption()
    {
        Orbel::Test::ViewOptionsInForce inForce;
        Orbel::MMViewOptionsUI::MMViewOptionsContainer& options = inForce.options();
        // The options are set before the ideas are made, so the title has to take up the shadow
        // while it is being built. The later parts of the test change the options under a title
        // that already exists.
        options.setUseDropShadowEffect(true);
        options.setDropShadowBlurRadius(4.0);
        options.setDropShadowOffset(QPointF(2.0, 2.0));
        makeThreeIdeas();
        const CanvasIdeaNode* shown = item(m_left);
        const CanvasIdeaTitle* title = shown->titleItem();
        QVERIFY(title);
        QVERIFY(title->shadowShown());
        QCOMPARE(title->blurRadius(), 4.0);
        QCOMPARE(title->shadowOffset(), QPointF(2.0, 2.0));

        // One fixed area serves all the renderings, so a pixel stands for the same spot in each
        // image and they can be compared point by point.
        const QRectF area = shown->sceneBoundingRect().adjusted(-20, -20, 20, 20);
        const QImage on = renderIdeas(canvas(), area);
        options.setUseDropShadowEffect(false);
        QVERIFY(!title->shadowShown());
        const QImage off = renderIdeas(canvas(), area);
        const QRectF text = title->mapRectToScene(title->textRect());
        QVERIFY(!text.isEmpty());
        // The margin of 6 on each side takes in a blur of 4 plus an offset of 2, so the rectangle
        // covers the text and the reach of its shadow.
        const QRect around = text.adjusted(-6, -6, 6, 6).translated(-area.topLeft()).toAlignedRect();
        QVERIFY2(Orbel::Test::differingPixels(on, off, around) > 0, "no shadow around the title");
        // Far from the title the shadow changes nothing.
        QCOMPARE(Orbel::Test::differingPixels(on, off, QRect(0, 0, 10, 10)), 0);
        options.setUseDropShadowEffect(true);
        QVERIFY(title->shadowShown());
        // Switched on again, the shadow has to give the first image back pixel for pixel, not
        // merely some shadow.
        QCOMPARE(Orbel::Test::differingPixels(renderIdeas(canvas(), area), on, on.rect()), 0);

        // Later changes reach the titles that stay; one that left the map
        // hears nothing more.
        CanvasIdeaNode* leaving = item(m_right);
        const QPointer<CanvasIdeaTitle> gone = leaving->titleItem();
        QVERIFY(gone);
        leaving->removeFromCanvas();
        // Removing the item only schedules its deletion, and no event loop runs at this point to
        // carry it out. Delivering the pending delete events by hand destroys the item and its
        // title now, and the QPointer turns null. The option changes that follow would then run
        // into any connection left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!gone);
        options.setDropShadowBlurRadius(6.0);
        options.setDropShadowOffset(QPointF(3.0, 1.0));
        QCOMPARE(title->blurRadius(), 6.0);
        QCOMPARE(title->shadowOffset(), QPointF(3.0, 1.0));
        options.setUseDropShadowEffect(false);
        QVERIFY(!title->shadowShown());
    }

    // A title is laid out once and then drawn as laid out; a changed title,
    // font or font scale lays it out again, while the view's zoom scales the
    // laid-out title as it scales its idea.
    void titleLaysOutOnlyWhenChanged()
    {
        makeThreeIdeas();
        const CanvasIdeaNode* shown = item(m_left);
        const CanvasIdeaTitle* title = shown->titleItem();
        QVERIFY(title);
        // A function and not a fixed rectangle, because the item's bounds change with the title,
        // the font and the zoom set along the way.
        const auto area = [&] { return shown->sceneBoundingRect().adjusted(-20, -20, 20, 20); };
        renderIdeas(canvas(), area());
        // Taken as a baseline instead of a fixed number, since building the item may already have
        // laid out the title before the first painting. The later checks only ask whether the
        // count has stayed or grown.
        const int laidOut = title->layoutCount();
        QVERIFY(laidOut > 0);
        const QRectF before = title->textRect();
        renderIdeas(canvas(), area());
        renderIdeas(canvas(), area());
        QCOMPARE(title->layoutCount(), laidOut);

        m_left->setTitle(QStringLiteral("A title of many more words than before"));
        renderIdeas(canvas(), area());
        const int renamed = title->layoutCount();
        QVERIFY(renamed > laidOut);
        QVERIFY(title->textRect() != before);
        renderIdeas(canvas(), area());
        QCOMPARE(title->layoutCount(), renamed);

        QFont bigger = m_left->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        m_left->setFont(bigger);
        renderIdeas(canvas(), area());
        const int enlarged = title->layoutCount();
        QVERIFY(enlarged > renamed);

        const QRectF enlargedText = title->textRect();
        // The text rectangle is in the title's own coordinates, which the view's zoom does not
        // touch. A zoom of 2 must therefore leave both the rectangle and the layout count as they
        // were, whereas the font scale set afterwards changes the text itself and needs a new
        // layout.
        canvas()->Orbel::MMView::CanvasStateRoot::setZoom(2.0);
        renderIdeas(canvas(), area());
        QCOMPARE(title->layoutCount(), enlarged);
        QCOMPARE(title->textRect(), enlargedText);

        canvas()->setFontScale(1.5);
        renderIdeas(canvas(), area());
        QVERIFY(title->layoutCount() > enlarged);
    }

    // Every item follows the map style it shares with the others: a new
    // palette recolours each idea that takes its colour from the style.
    void itemsFollowTheMapStyle()
    {
        makeThreeIdeas();
        Orbel::Document::DocumentSettings* settings = m_centre->documentSettings();
        QVERIFY(settings && settings->ideaMapStyle());
        const QColor colour(201, 17, 99);
        // All 12 palette entries hold the same colour, so the expected result does not depend on
        // which entry an idea is given.
        settings->ideaMapStyle()->setIdeaFillColorPalette(QList<QColor>(12, colour));
        for (IdeaNode* idea : { m_centre, m_left, m_right }) {
            QVERIFY(idea->useAutomaticFillColor());
            QCOMPARE(idea->effectiveFillColor(0), colour);
            QCOMPARE(item(idea)->Orbel::ShapeLib::ShapeDrawData::fillColor(), colour);
        }
    }

    // A change of the map style reaches every idea item of every canvas
    // showing the document; an item taken off its canvas, and the items of
    // a canvas that is gone, hear nothing more.
    void styleReachesEveryCanvasButNotRemovedItems()
    {
        makeThreeIdeas();
        Orbel::Document::IdeaMapStyle* style = m_centre->documentSettings()->ideaMapStyle();
        QVERIFY(style);
        auto second = std::make_unique<Canvas>(nullptr, m_fixture->document()->documentNode(), nullptr,
                                               QUuid::createUuid());
        // Given the same layers as the fixture's canvas, the second one builds its own item for
        // each idea. There are then two items per idea, both following the same style object.
        second->setDocumentNode(m_fixture->layers());
        // Looks both items up anew on each call and reaches the second canvas by reference, so it
        // must not be called once that canvas has been reset.
        const auto itemsOf = [&](const IdeaNode* idea) {
            return QList<CanvasIdeaNode*>{ item(idea), second->findCanvasIdea(idea->id()) };
        };
        for (IdeaNode* idea : { m_centre, m_left, m_right }) {
            for (CanvasIdeaNode* each : itemsOf(idea))
                QVERIFY(each && each->canvas());
        }

        // The two age colours and the fill all differ, so a value that ends up in the wrong
        // property shows as a mismatch.
        const QColor longAgo(10, 20, 30);
        const QColor justNow(200, 100, 50);
        const QColor fill(201, 17, 99);
        style->setAgeColors({ longAgo, justNow });
        style->setAgeNoOfMins(77);
        style->setIdeaFillColorPalette(QList<QColor>(12, fill));
        for (IdeaNode* idea : { m_centre, m_left, m_right }) {
            for (CanvasIdeaNode* each : itemsOf(idea)) {
                QCOMPARE(each->ageColorLongAgo(), longAgo);
                QCOMPARE(each->ageColorJustNow(), justNow);
                QCOMPARE(each->ageNoOfMins(), 77);
                QCOMPARE(each->Orbel::ShapeLib::ShapeDrawData::fillColor(), fill);
            }
        }

        // Taken off the first canvas, the left item waits for its deletion.
        QPointer<CanvasIdeaNode> removed = item(m_left);
        // The item leaves the canvas at once but the object lives on until its pending deletion is
        // delivered. That gap allows the test to read from the removed item and see that style
        // changes no longer arrive.
        removed->removeFromCanvas();
        QVERIFY(removed);
        const QColor later(1, 2, 3);
        style->setAgeColors({ later, justNow });
        style->setAgeNoOfMins(5);
        // The removed item keeps the colour and the 77 it last heard, while the second canvas's
        // item for the same idea takes the new values. Removal cuts off one item, not the idea.
        QCOMPARE(removed->ageColorLongAgo(), longAgo);
        QCOMPARE(removed->ageNoOfMins(), 77);
        QCOMPARE(second->findCanvasIdea(m_left->id())->ageColorLongAgo(), later);
        for (CanvasIdeaNode* each : itemsOf(m_centre) + itemsOf(m_right)) {
            QCOMPARE(each->ageColorLongAgo(), later);
            QCOMPARE(each->ageNoOfMins(), 5);
        }

        // With the second canvas gone, the first still hears the style.
        second.reset();
        // Carries out the pending deletions, which turns the QPointer null. The style change after
        // it is then sent with both the removed item and the second canvas's items gone, so a
        // connection left over from either would be met here.
        Orbel::Test::flushDeletes();
        QVERIFY(!removed);
        style->setAgeNoOfMins(9);
        QCOMPARE(item(m_centre)->ageNoOfMins(), 9);
        QCOMPARE(item(m_right)->ageNoOfMins(), 9);
    }

    // Each badge appears in its corner when its display option is on, and
    // not when it is off.
    void badges_data()
    {
        QTest::addColumn<int>("badge");
        QTest::addColumn<int>("corner");
        QTest::newRow("lock") << 1 << int(CanvasIdeaNode::BottomRight);
        QTest::newRow("idea points") << 2 << int(CanvasIdeaNode::BelowBottomLeft);
    }
    void badges()
    {
        QFETCH(int, badge);
        QFETCH(int, corner);
        makeThreeIdeas();
        IdeaNode* idea = m_left;
        switch (badge) {
        case 0:
            idea->setTaskDone(true);
            break;
        case 1:
            idea->setLocked(true);
            break;
        default:
            idea->setExamPoints(7);
            break;
        }
        // The idea's property is set once and stays set. Between the two images only the display
        // option differs, so a change in the corner is due to the option and not to the property.
        const CanvasIdeaNode* shown = item(idea);
        const auto setOption = [&](bool on) {
            if (badge == 0)
                canvas()->setShowTaskDone(on);
            else if (badge == 1)
                canvas()->setShowLocks(on);
            else
                canvas()->setShowIdeaPoints(on);
        };
        const QRectF corner_ = shown->mapRectToScene(shown->badgeRect(corner));
        // A badge corner such as the one below the bottom left may reach outside the item's
        // rectangle. Uniting the two keeps the whole corner in the image, so the pixel reads below
        // stay in range.
        const QRectF area = shown->sceneBoundingRect().united(corner_).adjusted(-10, -10, 10, 10);
        // Rounding outwards can take in edge pixels that the badge's rectangle covers only in
        // part; one pixel is taken off each side to leave them out.
        const QRect inArea = corner_.translated(-area.topLeft()).toAlignedRect().adjusted(1, 1, -1, -1);
        setOption(false);
        const QImage off = renderIdeas(canvas(), area);
        setOption(true);
        const QImage on = renderIdeas(canvas(), area);
        int differing = 0;
        for (int y = inArea.top(); y <= inArea.bottom(); ++y) {
            for (int x = inArea.left(); x <= inArea.right(); ++x)
                differing += on.pixel(x, y) != off.pixel(x, y) ? 1 : 0;
        }
        QVERIFY2(differing > 0, "the badge does not show");
        // Outside the badge's corner nothing changes.
        const QRect elsewhere = QRect(0, 0, 8, 8);
        QCOMPARE(inkInside(on, elsewhere), inkInside(off, elsewhere));
    }

    // The bounds hold the outline of every shape the factory offers and of
    // the picture placeholder, at view scales 0.5, 1 and 2.
    void boundsHoldTheShape_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<double>("scale");
        // Data functions run before init(), so no services exist yet and the factory has to be
        // created here to list its shapes.
        Orbel::ShapeLib::ShapesFactory::create();
        QStringList names;
        for (const Orbel::ShapeLib::Shape* shape : Orbel::ShapeLib::ShapesFactory::Instance()->selectableShapes())
            names.append(shape->name());
        // The added entry without a name stands for the picture placeholder. Its rows are labelled
        // "placeholder at 0.5" and so on, and the test then sets a null shape on the item.
        names.append(QString());
        for (const QString& name : std::as_const(names)) {
            for (const double scale : { 0.5, 1.0, 2.0 })
                QTest::addRow("%s at %g", qPrintable(name.isEmpty() ? QStringLiteral("placeholder") : name), scale)
                    << name << scale;
        }
        // Only the names are kept, as strings, so the shapes may go now. Destroying the factory
        // lets init() create its services from a clean start.
        Orbel::Util::Singleton::destroyAll();
    }
    void boundsHoldTheShape()
    {
        QFETCH(QString, shape);
        QFETCH(double, scale);
        Orbel::ShapeLib::Shape* chosen =
            shape.isEmpty() ? nullptr : Orbel::ShapeLib::ShapesFactory::Instance()->findShape(shape);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("A title of some words"), Vec2D(10, 20));
        CanvasIdeaNode* shown = item(idea);
        QVERIFY(shown);
        // The shape is set on the item alone and not on the idea, which makes the null shape of
        // the placeholder possible too.
        shown->setShape(chosen);
        canvas()->setFontScale(scale);
        const QRectF bounds = shown->boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
        // The outline includes the item's position, while boundingRect() is in the item's own
        // coordinates, so the position is taken off before the two are compared. The bounds are
        // grown by 0.5 on each side to allow for rounding.
        const QPolygonF outline = shown->outlinePolygon().translated(-shown->pos());
        for (const QPointF& point : outline)
            QVERIFY2(bounds.contains(point), qPrintable(QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y())));
        // The hit shape may reach exactly to the edge of the bounds, so it is drawn in by 0.1 to
        // keep rounding from deciding the check.
        QVERIFY(bounds.contains(shown->shape().boundingRect().adjusted(0.1, 0.1, -0.1, -0.1)));
    }

    // Opening a map never writes to it: a degenerate matrix and titles that
    // do not fit their shapes are shown fitted, and the document stays clean
    // with an empty history.
    void openingShowsNeverWrites_data()
    {
        QTest::addColumn<int>("fitOption");
        QTest::addColumn<QTransform>("matrix");
        // The six numbers are m11, m12, m21, m22, dx and dy, so this matrix scales by 4 across and
        // 60 down. The next row scales by 0 and 50; its determinant is 0, so it has no inverse,
        // and code that maps back through it has to cope.
        QTest::newRow("short axis") << 0 << QTransform(4, 0, 0, 60, 0, 0);
        QTest::newRow("zero axis") << 0 << QTransform(0, 0, 0, 50, 0, 0);
        QTest::newRow("adjust shape") << 1 << QTransform::fromScale(40, 30);
        QTest::newRow("adjust font") << 2 << QTransform::fromScale(40, 30);
        QTest::newRow("single line") << 3 << QTransform::fromScale(40, 30);
    }
    void openingShowsNeverWrites()
    {
        QFETCH(int, fitOption);
        QFETCH(QTransform, matrix);
        // Made with false, this fixture leaves the canvas unattached until attach() is called. The
        // document can then be filled first and shown afterwards, the order in which a map is
        // opened.
        m_fixture = std::make_unique<CanvasFixture>(false);
        m_view = std::make_unique<CanvasView>(canvas(), nullptr);
        QList<IdeaNode*> ideas;
        // Lays the ideas out in ten columns and ten rows, 150 apart across and 120 down. Idea 37
        // falls in column 7 of row 3, at (1050, 360).
        for (int i = 0; i < 100; ++i)
            ideas.append(m_fixture->addIdea(QStringLiteral("Idea %1 with a title that is far too long to fit").arg(i),
                                            Vec2D(i % 10 * 150, i / 10 * 120)));
        for (IdeaNode* idea : std::as_const(ideas)) {
            idea->setWMatrix_p(matrix);
            idea->setFitTitle_p(fitOption);
        }
        // The set-up itself changes the document, so the history is emptied and the document
        // marked clean only after the last of it. Whatever is found later must then come from
        // showing the map.
        m_fixture->clearHistory();
        m_fixture->document()->setClean();
        QVERIFY(!m_fixture->document()->isDirty());

        // From here on the document is only shown: the items are built, fitted and painted. Any of
        // these steps that wrote a fitted size or font back to an idea would mark the document
        // dirty or push an undo step.
        m_fixture->attach();
        m_view->resize(800, 600);
        m_view->show();
        m_view->fitToView();
        QImage image(800, 600, QImage::Format_ARGB32);
        QPainter painter(&image);
        m_view->render(&painter);
        painter.end();

        QVERIFY(!m_fixture->document()->isDirty());
        QCOMPARE(stack()->count(), 0);
        QCOMPARE(ideas.first()->wMatrix(), matrix);
        for (IdeaNode* idea : std::as_const(ideas)) {
            const CanvasIdeaNode* shown = item(idea);
            QVERIFY(shown);
            QVERIFY(shown->itemWidth() >= 10 || shown->itemHeight() >= 10);
            // The fit is asked for only in the rows that adjust the shape or keep a single line;
            // the font row is held to the other checks alone.
            if (fitOption == 1 || fitOption == 3)
                QVERIFY(shown->titleFits(1.0));
        }
    }

    // Typing a longer title into an idea that fits its shape to its title is
    // one undo step holding title and matrix.
    void typedTitleFitsInOneStep()
    {
        makeThreeIdeas();
        m_left->setFitTitle(Orbel::Global::Enums::AdjustShape);
        // Turning the fit on is a change of its own and may leave a step. Clearing again makes the
        // count of 1 below stand for the typed title alone.
        m_fixture->clearHistory();
        // Read after the fit is turned on, since that may already resize the shape. The undo must
        // come back to this matrix and not to an earlier one.
        const QTransform before = m_left->wMatrix();
        CanvasIdeaNode* left = item(m_left);
        left->showTitleEdit();
        static_cast<TestTitleEdit*>(left->titleEdit())
            ->typeText(QStringLiteral("A much longer title that needs a much larger shape to hold it"));
        left->hideTitleEdit();
        QCOMPARE(stack()->count(), 1);
        QVERIFY(m_left->wMatrix() != before);
        QVERIFY(left->titleFits(1.0));
        stack()->undo();
        QCOMPARE(m_left->title(), QStringLiteral("Left"));
        QCOMPARE(m_left->wMatrix(), before);
    }

    // Values a file may hold are built, painted and hit-tested without a
    // crash; the document stays clean.
    void badValuesFromFiles_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("zero matrix") << 0;
        QTest::newRow("font size 0") << 1;
        QTest::newRow("font size 5000") << 2;
        QTest::newRow("100000 characters") << 3;
        QTest::newRow("not a number position") << 4;
    }
    void badValuesFromFiles()
    {
        QFETCH(int, kind);
        m_fixture = std::make_unique<CanvasFixture>(false);
        m_view = std::make_unique<CanvasView>(canvas(), nullptr);
        IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Bad"), Vec2D(0, 0));
        QFont font = idea->font();
        switch (kind) {
        case 0:
            idea->setWMatrix_p(QTransform(0, 0, 0, 0, 0, 0));
            break;
        case 1:
            // QFont accepts only point sizes above 0, so a tiny positive value stands in for the
            // size of 0 named in the row.
            font.setPointSizeF(0.0001);
            idea->setFont_p(font);
            break;
        case 2:
            font.setPointSize(5000);
            idea->setFont_p(font);
            break;
        case 3:
            idea->setTitle_p(QString(100000, QLatin1Char('w')));
            break;
        default:
            // Only the x coordinate is not a number; y is a plain 10. The item must still end up
            // at a finite position, which is checked with isfinite() because a comparison with
            // such a value is always false.
            idea->moveTo_p(0, Vec2D(std::nan(""), 10), false, false, false);
            break;
        }
        // Read after the bad value is in place. The comparison at the end shows that drawing a
        // title at some other size never changes the font the idea stores.
        const QFont stored = idea->font();
        m_fixture->clearHistory();
        m_fixture->document()->setClean();
        m_fixture->attach();
        CanvasIdeaNode* shown = item(idea);
        QVERIFY(shown);
        QVERIFY(std::isfinite(shown->pos().x()) && std::isfinite(shown->pos().y()));
        const QRectF bounds = shown->boundingRect();
        QVERIFY(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
        QImage image(400, 300, QImage::Format_ARGB32);
        QPainter painter(&image);
        canvas()->render(&painter);
        painter.end();
        (void)canvas()->items(shown->scenePos());
        (void)shown->outlinePolygon();
        QVERIFY(!m_fixture->document()->isDirty());
        QCOMPARE(idea->font(), stored);
    }

    // The tooltip is the node's rich tip with nothing active in it and no
    // picture from a file or the network.
    void tooltipHasNothingActive()
    {
        makeThreeIdeas();
        m_left->setTip(QStringLiteral("<b>Bold words</b><script>alert(1)</script>"
                                      "<span onclick=\"evil()\">kept</span><img src=\"file:///etc/passwd\">"
                                      "<img src=\"https://example.org/x.png\">"));
        // The word in the span has to survive although the attribute on the same element must go,
        // so dropping every element with its contents would fail here. The later searches ignore
        // case, so a tag written in capitals would be found as well.
        const QString tip = item(m_left)->tooltipText();
        QVERIFY2(tip.contains(QLatin1String("Bold words")), qPrintable(tip));
        QVERIFY(tip.contains(QLatin1String("kept")));
        QVERIFY(!tip.contains(QLatin1String("script"), Qt::CaseInsensitive));
        QVERIFY(!tip.contains(QLatin1String("onclick"), Qt::CaseInsensitive));
        QVERIFY(!tip.contains(QLatin1String("<img"), Qt::CaseInsensitive));
    }

    // A Shift+left click on a title is one press and one release for the
    // idea item: the link it starts is made once.
    void shiftClickOnTitleIsOneRelease()
    {
        makeThreeIdeas();
        CanvasIdeaTitle* title = item(m_left)->titleItem();
        QVERIFY(title);
        // A QSignalSpy records the arguments of each signal and needs their types to be known, so
        // the event pointer is registered before the spies are made.
        qRegisterMetaType<QGraphicsSceneMouseEvent*>();
        QSignalSpy pressed(title, &CanvasIdeaTitle::mousePressed);
        QSignalSpy released(title, &CanvasIdeaTitle::mouseReleased);
        // The point goes through three systems: from the title's own coordinates to the scene, and
        // from there to the viewport pixels that mouseClick() takes.
        const QPoint at = m_view->mapFromScene(title->mapToScene(title->textRect().center()));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        // The canvas takes no input while a zoom animates.
        QTRY_VERIFY(!canvas()->isAnimating());
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(released.count(), 1);
    }

    // A second plain click on an idea within the double-click interval, by
    // the events' own times and with no other click between, runs the
    // idea's action (its editor window); anything else is two clicks.
    void secondClickRunsTheAction_data()
    {
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("clickBetween");
        QTest::addColumn<int>("actions");
        QTest::newRow("quick second click") << 50 << false << 1;
        // The slow gap is derived from the platform's own double-click interval, so it stays too
        // long wherever the test runs.
        QTest::newRow("slow second click") << QApplication::doubleClickInterval() + 500 << false << 0;
        QTest::newRow("Shift-click on another idea between") << 50 << true << 0;
    }
    void secondClickRunsTheAction()
    {
        QFETCH(int, gap);
        QFETCH(bool, clickBetween);
        QFETCH(int, actions);
        makeThreeIdeas();
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY(!canvas()->isAnimating());
        const auto pointOn = [this](const IdeaNode* idea) {
            // Going up a quarter of the height lands halfway between the centre and the top edge:
            // in an item 80 high the point is 20 above the centre, with 20 still left to the edge.
            const QRectF bounds = item(idea)->boundingRect();
            // Above the title, inside the shape.
            return m_view->mapFromScene(item(idea)->mapToScene(bounds.center() - QPointF(0, bounds.height() / 4)));
        };
        // A clock of the test's own, in milliseconds, from which the events get their times. The
        // gap between clicks is then exact however long the machine really takes.
        quint64 clock = 1000000;
        // Moves the clock on by the time since the previous click, then sends a press and a
        // release with that same time. sendEvent() delivers directly, so the click has been
        // handled when this returns.
        const auto click = [this, &clock](const QPoint& at, Qt::KeyboardModifiers modifiers, quint64 after) {
            clock += after;
            for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
                // The buttons held are the left one on the press and none on the release, since Qt
                // gives the state after the event.
                QMouseEvent event(type, QPointF(at), QPointF(m_view->viewport()->mapToGlobal(at)), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers,
                                  QPointingDevice::primaryPointingDevice());
                event.setTimestamp(clock);
                QApplication::sendEvent(m_view->viewport(), &event);
            }
        };
        QSignalSpy done(m_left, &IdeaNode::doActionSignal);
        click(pointOn(m_left), Qt::NoModifier, 0);
        if (clickBetween)
            click(pointOn(m_right), Qt::ShiftModifier, quint64(gap) / 2);
        // With a click in between, the gap is split in two: 25 to the other idea and 25 back make
        // 50 between the clicks on the left idea. That is as quick as the first row, so only the
        // click in between can be what prevents the action.
        click(pointOn(m_left), Qt::NoModifier, clickBetween ? quint64(gap) / 2 : quint64(gap));
        QCOMPARE(done.count(), actions);
    }

    // A handle of odd size n is drawn from -(n/2) with width n; one destroyed
    // while in a scene leaves it.
    void dragPoint()
    {
        QGraphicsScene scene;
        auto* point = new CanvasDragPoint(nullptr, 7.0, QPointF(3, 4), Qt::red);
        scene.addItem(point);
        QCOMPARE(point->type(), int(QGraphicsItem::UserType + 500));
        QCOMPARE(point->boundingRect(), QRectF(-3.5, -3.5, 7, 7));
        QCOMPARE(point->pos(), QPointF(3, 4));
        QImage image(20, 20, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is filled with white before the pixel checks
        // below can mean anything.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(10, 10);
        point->paint(&painter, nullptr, nullptr);
        painter.end();
        // Halving 7 as a whole number gives 3, so the square is drawn from -3 with width 7 and
        // covers -3 to 3. Moved by 10, that is pixels 7 to 13; 14 is the first one outside and
        // stays white.
        QCOMPARE(image.pixel(7, 7), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(13, 13), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(14, 14), qRgb(255, 255, 255));
        // The scene owns an item added to it, but deleting the item directly is allowed: its
        // destructor takes it out of the scene, so the scene does not delete it a second time.
        delete point;
        QVERIFY(scene.items().isEmpty());
    }
};

ORBEL_TEST_MAIN(TestCanvasIdeaItem)

#include "tst_canvasideaitem.moc"
