// The pointer's cursor over an idea while it is dragged and hovered: the
// canvas sets it on the viewport, and no item keeps one, since Qt searches
// the scene for the items at the pointer each time an item under it changes
// its cursor. A counting item beneath the map sees each search.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "model/idea/ideanode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QGraphicsSceneHoverEvent>
#include <QSignalSpy>
#include <QTest>

using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Lies under the whole map and counts the shape tests of the scene's
// searches that reach it.
class SearchCounter : public QGraphicsRectItem
{
public:
    SearchCounter()
        : QGraphicsRectItem(-4000, -4000, 8000, 8000)
    {
        setZValue(-1.0e6);
        setPen(Qt::NoPen);
    }
    bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const override
    {
        ++searches;
        return QGraphicsRectItem::collidesWithPath(path, mode);
    }
    mutable int searches = 0;
};

bool hasShape(const QWidget* viewport, Qt::CursorShape shape)
{
    return viewport->testAttribute(Qt::WA_SetCursor) && viewport->cursor().shape() == shape;
}

} // namespace

class TestReleaseCursor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    SearchCounter* m_counter = nullptr;
    IdeaNode* m_idea = nullptr;

    // The platform's pointer rests on the viewport point: the view is under
    // the mouse, as in a session, and the items learn of it by hover.
    void pointerAt(const QPoint& at)
    {
        QWidget* viewport = m_fixture->viewport();
        QCursor::setPos(viewport->mapToGlobal(at));
        QTRY_VERIFY(m_fixture->view()->underMouse());
        QTRY_COMPARE(viewport->mapFromGlobal(QCursor::pos()), at);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QGraphicsSceneHoverEvent*>();
    }
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
        InputFixture& f = *m_fixture;
        m_idea = f.addIdea(QStringLiteral("dragged idea"), Vec2D(0, 0));
        IdeaNode* other = f.addIdea(QStringLiteral("other"), Vec2D(300, 0));
        f.link(m_idea, other);
        // Ideas far out: the map is larger than the view, which keeps its
        // centre when the scene's rectangle is measured again.
        f.addIdea(QStringLiteral("far left"), Vec2D(-1500, -1200));
        f.addIdea(QStringLiteral("far right"), Vec2D(1500, 1200));
        f.clearHistory();
        f.centreOn(QPointF(0, 0));
        m_counter = new SearchCounter;
        f.canvas()->addItem(m_counter);
    }
    void cleanup()
    {
        m_fixture.reset();
        m_counter = nullptr;
        Orbel::Util::Singleton::destroyAll();
    }

    // The idea takes the closed hand at the first step past the drag
    // distance and keeps it: the later steps ask the scene nothing for the
    // cursor. The release gives the hand back and writes the move.
    void dragStepsKeepTheClosedHand()
    {
        InputFixture& f = *m_fixture;
        CanvasIdeaNode* item = f.itemOf(m_idea);
        QVERIFY(item);
        const QPoint from = f.viewPoint(m_idea);
        pointerAt(from);
        // The pointer came over the idea before the press.
        QSignalSpy entered(item->titleItem(), &Orbel::MMView::CanvasIdeaTitle::hoverEntered);
        f.move(from, Qt::NoButton);
        QCOMPARE(entered.count(), 1);
        f.press(from);
        const int first = QApplication::startDragDistance();
        f.move(from + QPoint(first, 0));
        QVERIFY(hasShape(f.viewport(), Qt::ClosedHandCursor));
        QVERIFY(item->isLocalMoveActive());
        const int before = m_counter->searches;
        const int last = first + 9;
        for (int i = first + 1; i <= last; ++i) {
            f.move(from + QPoint(i, 0));
            QVERIFY(hasShape(f.viewport(), Qt::ClosedHandCursor));
        }
        // Each step moved the idea under the resting pointer.
        QVERIFY(item->sceneBoundingRect().contains(f.view()->mapToScene(from)));
        QCOMPARE(m_counter->searches, before);
        // The release's own hover pass reaches the title under the pointer,
        // and moving away is heard as a leave.
        QSignalSpy moved(item->titleItem(), &Orbel::MMView::CanvasIdeaTitle::hoverMoved);
        QSignalSpy left(item->titleItem(), &Orbel::MMView::CanvasIdeaTitle::hoverLeft);
        const QPointF sceneBefore = f.view()->mapToScene(from);
        f.release(from + QPoint(last, 0));
        QCOMPARE(f.view()->mapToScene(from), sceneBefore);
        QCOMPARE(f.stack()->undoText(), QStringLiteral("Move Ideas"));
        QVERIFY(!hasShape(f.viewport(), Qt::ClosedHandCursor));
        QVERIFY(!item->hasCursor());
        QCOMPARE(moved.count(), 1);
        QCOMPARE(left.count(), 0);
        f.move(f.viewPoint(QPointF(0, -250)), Qt::NoButton);
        QCOMPARE(left.count(), 1);
    }

    // The item under the pointer hears the hover: over the title the pointer
    // shows the text cursor, or with the title hidden over the idea the open
    // hand. The scene itself searches nothing, neither for hover nor for a
    // cursor, and the canvas's hover search asks the shape of items that
    // take hover only: the counting item beneath, which does not, is never
    // asked. Leaving takes the cursor away again.
    void hoverMovesLeaveTheSceneUnsearched_data()
    {
        QTest::addColumn<bool>("titleShown");
        QTest::newRow("over the title") << true;
        QTest::newRow("over the idea, title hidden") << false;
    }
    void hoverMovesLeaveTheSceneUnsearched()
    {
        QFETCH(bool, titleShown);
        InputFixture& f = *m_fixture;
        CanvasIdeaNode* item = f.itemOf(m_idea);
        QVERIFY(item && item->titleItem());
        item->titleItem()->setVisible(titleShown);
        const Qt::CursorShape shape = titleShown ? Qt::IBeamCursor : Qt::OpenHandCursor;
        const QPoint at = f.viewPoint(m_idea);
        pointerAt(at);
        // Entering sets no cursor; the first move over the item does.
        f.move(at, Qt::NoButton);
        QVERIFY(hasShape(f.viewport(), shape));
        const int before = m_counter->searches;
        const int moves = 5;
        for (int i = 1; i <= moves; ++i) {
            f.move(at + QPoint(i, 0), Qt::NoButton);
            QVERIFY(hasShape(f.viewport(), shape));
        }
        QCOMPARE(m_counter->searches - before, 0);
        // Away from every item: the viewport shows its own cursor again, and
        // no item ever kept one.
        f.move(f.viewPoint(QPointF(0, -250)), Qt::NoButton);
        QVERIFY(!f.viewport()->testAttribute(Qt::WA_SetCursor));
        QVERIFY(!item->hasCursor() && !item->titleItem()->hasCursor());
    }
};

ORBEL_TEST_MAIN(TestReleaseCursor)

#include "tst_releasecursor.moc"
