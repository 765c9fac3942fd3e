// The overview in a corner of the canvas view: it fits the whole scene,
// outlines what the main view shows while that can scroll, steers the main
// view, tilts and rotates the map with its wheels, and keeps its corner, size
// and visibility in the map-view options.
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/vec2d.h"
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/minicanvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvastitleedit.h"
#include "mapview/items/titleshadow.h"
#include "model/idea/ideanode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"
#include "widgets/controls/thumbwheel.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QGraphicsItem>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <memory>
#include <optional>

using Orbel::MMView::CanvasView;
using Orbel::MMView::MiniCanvasView;
using Orbel::MMView::MiniCanvasViewWidget;
using Orbel::Test::InputFixture;

namespace {

QAction* menuEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// How many pixels of the overview's picture differ between the two.
int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

// Whether the colours differ by at most the tolerance in every channel:
// the overview scales the map, so an idea's inside comes out a shade apart
// at another place.
bool nearColours(QRgb a, QRgb b, int tolerance)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Counts the paints of the main view's viewport and the area they cover.
class MainPaints : public QObject
{
public:
    explicit MainPaints(QWidget* port) { port->installEventFilter(this); }
    int count = 0;
    qint64 area = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                area += qint64(rect.width()) * rect.height();
        }
        return false;
    }
};

} // namespace

class TestMiniCanvasView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Orbel::Test::ViewOptionsInForce> m_options;
    std::unique_ptr<InputFixture> m_fixture;

    Orbel::MMViewOptionsUI::MMViewOptionsContainer& options() { return m_options->options(); }
    CanvasView* view() const { return m_fixture->view(); }
    MiniCanvasViewWidget* widget() const { return view()->miniCanvasView(); }
    MiniCanvasView* mini() const { return widget()->miniView(); }

    // Options set before the view is made, as the program reads them then.
    void makeView(int corner, bool alwaysVisible, int size = 1)
    {
        m_fixture.reset();
        options().setMiniCanvasViewEnabled(true);
        options().setMiniCanvasViewCorner(corner);
        options().setMiniCanvasViewAlwaysVisible(alwaysVisible);
        options().setMiniCanvasViewRelativeSize(size);
        m_fixture = std::make_unique<InputFixture>();
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_options = std::make_unique<Orbel::Test::ViewOptionsInForce>();
        options().restoreDefaults();
        makeView(Qt::BottomRightCorner, true);
    }
    void cleanup()
    {
        m_fixture.reset();
        if (m_options)
            options().restoreDefaults();
        m_options.reset();
        Orbel::Util::Singleton::destroyAll();
    }

    // A scene wider than the widget's proportions is fitted by its width,
    // a taller one by its height.
    void scalesToFit_data()
    {
        QTest::addColumn<QSizeF>("scene");
        QTest::addColumn<bool>("byWidth");
        QTest::newRow("wide") << QSizeF(4000, 1000) << true;
        QTest::newRow("tall") << QSizeF(1000, 4000) << false;
        QTest::newRow("square") << QSizeF(2000, 2000) << false;
    }
    void scalesToFit()
    {
        QFETCH(QSizeF, scene);
        QFETCH(bool, byWidth);
        // The medium widget of the 800 x 600 view: wider than tall.
        const QSize size = widget()->size();
        QVERIFY(size.width() > size.height() && size.height() > 0);
        m_fixture->canvas()->setSceneRect(QRectF(QPointF(-100, -50), scene));
        const double factor = byWidth ? size.width() / scene.width() : size.height() / scene.height();
        QCOMPARE(mini()->transform().m11(), factor);
        QCOMPARE(mini()->transform().m22(), factor);
        QVERIFY(mini()->mapFromScene(m_fixture->canvas()->sceneRect()).boundingRect().width() <= size.width() + 1);
    }

    // Nothing to fit: an empty scene leaves the scale as it was.
    void emptySceneKeepsTheScale()
    {
        m_fixture->canvas()->setSceneRect(QRectF(0, 0, 2000, 2000));
        const QTransform before = mini()->transform();
        m_fixture->canvas()->setSceneRect(QRectF(0, 0, 0, 500));
        QCOMPARE(mini()->transform(), before);
    }

    // The outline of what the main view shows is drawn while the main view
    // can scroll either way, wherever on its range the bar stands.
    void outlineWhileTheViewCanScroll()
    {
        QScrollBar* horizontal = view()->horizontalScrollBar();
        QScrollBar* vertical = view()->verticalScrollBar();
        const QSignalBlocker keepH(horizontal);
        const QSignalBlocker keepV(vertical);
        horizontal->setRange(0, 0);
        vertical->setRange(0, 0);
        widget()->onHorizontalScrollBarRangeChanged(0, 0);
        widget()->onVerticalScrollBarRangeChanged(0, 0);
        QVERIFY(!mini()->horizontalOverflow());
        QVERIFY(!mini()->verticalOverflow());
        const QImage without = mini()->viewport()->grab().toImage();

        horizontal->setRange(-500, 500);
        horizontal->setValue(0);
        widget()->onHorizontalScrollBarValueChanged(0);
        QVERIFY(mini()->horizontalOverflow());
        QVERIFY(!mini()->verticalOverflow());
        const QImage with = mini()->viewport()->grab().toImage();
        QVERIFY(differingPixels(without, with) > 0);

        horizontal->setRange(0, 0);
        widget()->onHorizontalScrollBarRangeChanged(0, 0);
        QVERIFY(!mini()->horizontalOverflow());
        QCOMPARE(differingPixels(without, mini()->viewport()->grab().toImage()), 0);
    }

    // The overview's picture of the scene is drawn anew once the scene's
    // changes pause, not at each change.
    void pictureWaitsForChangesToPause()
    {
        mini()->refreshPicture();
        QCoreApplication::processEvents();
        QVERIFY(!mini()->pictureRefreshPending());
        const int drawn = mini()->picturesDrawn();

        m_fixture->addIdea(QStringLiteral("Far out"), Orbel::UIUtil::Vec2D(900, 700));
        QTRY_VERIFY(mini()->pictureRefreshPending());
        QCOMPARE(mini()->picturesDrawn(), drawn);
        QTRY_COMPARE(mini()->picturesDrawn(), drawn + 1);
        // Its own paint asks for no other.
        QCoreApplication::processEvents();
        QVERIFY(!mini()->pictureRefreshPending());
    }

    // While a drag holds the button on the main view no picture is drawn,
    // however long its steps take (here the pause is 0 ms, so any step
    // would allow one); after the release the overview shows the map as the
    // drag left it.
    void pictureWaitsForTheDragsRelease()
    {
        Orbel::Document::IdeaNode* dragged =
            m_fixture->addIdea(QStringLiteral("Dragged"), Orbel::UIUtil::Vec2D(0, 0));
        m_fixture->addIdea(QStringLiteral("Still"), Orbel::UIUtil::Vec2D(300, 200));
        QTRY_VERIFY(m_fixture->settled());
        const QPoint from = m_fixture->viewPoint(dragged);
        QVERIFY(m_fixture->viewport()->rect().contains(from));
        mini()->setRefreshPause(0);
        mini()->refreshPicture();
        QTRY_VERIFY(!mini()->pictureRefreshPending());
        const QImage before = mini()->viewport()->grab().toImage();
        QTRY_VERIFY(!mini()->pictureRefreshPending());
        const int drawn = mini()->picturesDrawn();
        const Orbel::UIUtil::Vec2D start = dragged->position(0);
        const QRectF shape = m_fixture->itemOf(dragged)->sceneBoundingRect();
        const QPointF inside = shape.center() - QPointF(0, shape.height() / 4);
        // The overview fits the scene, which the drag may widen.
        const QPoint wasBefore = mini()->mapFromScene(inside);

        m_fixture->press(from);
        QVERIFY(mini()->pictureRefreshHeld());
        for (int step = 1; step <= 5; ++step) {
            m_fixture->move(from + QPoint(30, 20) * step);
            mini()->viewport()->repaint();
            QCoreApplication::processEvents();
            QVERIFY(mini()->pictureRefreshPending());
            QCOMPARE(mini()->picturesDrawn(), drawn);
        }
        m_fixture->release(from + QPoint(150, 100));
        QVERIFY(!mini()->pictureRefreshHeld());
        QVERIFY(dragged->position(0).x > start.x);
        // The first picture after the release shows the idea where the drag
        // left it (read off inside it, away from its title, since the pulse
        // of the selection changes its outline from paint to paint).
        QTRY_VERIFY(mini()->picturesDrawn() > drawn);
        const QImage after = mini()->viewport()->grab().toImage();
        const QPointF moved(dragged->position(0).x - start.x, dragged->position(0).y - start.y);
        const QPoint wasAt = mini()->mapFromScene(inside);
        const QPoint nowAt = mini()->mapFromScene(inside + moved);
        QVERIFY(after.rect().contains(wasAt) && after.rect().contains(nowAt));
        const QRgb ideaColour = before.pixel(wasBefore);
        QVERIFY(!nearColours(after.pixel(wasAt), ideaColour, 24));
        QVERIFY(nearColours(after.pixel(nowAt), ideaColour, 8));
    }

    // A selected idea pulses, painting the main view over and over: the
    // pulse changes nothing the overview shows, so the overview drawn before
    // the ideas came still catches up with the map. Rows: one idea keeping
    // what lies beneath its pulse, two selected ideas each asking for their
    // own repaint, and one lying under the overview.
    void pictureCatchesUpWhileASelectionPulses_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("underTheOverview");
        QTest::newRow("one idea") << 1 << false;
        QTest::newRow("two ideas") << 2 << false;
        QTest::newRow("under the overview") << 1 << true;
    }
    void pictureCatchesUpWhileASelectionPulses()
    {
        QFETCH(int, selected);
        QFETCH(bool, underTheOverview);
        options().setAnimateOpacityOfSelectedItems(true);
        mini()->refreshPicture();
        const QImage empty = mini()->viewport()->grab().toImage();
        mini()->setRefreshPause(100);
        Orbel::Document::IdeaNode* first = m_fixture->addIdea(QStringLiteral("First"), Orbel::UIUtil::Vec2D(0, 0));
        Orbel::Document::IdeaNode* second =
            m_fixture->addIdea(QStringLiteral("Second"), Orbel::UIUtil::Vec2D(300, 200));
        QTRY_VERIFY(m_fixture->settled());
        if (underTheOverview) {
            // The view moved so that the first idea lies in the middle of
            // the overview's corner.
            const QRect corner = widget()->geometry();
            const QPoint wanted = m_fixture->viewport()->mapFrom(view(), corner.center());
            const QPoint at = m_fixture->viewPoint(first);
            m_fixture->centreOn(view()->mapToScene(view()->viewport()->rect().center() + at - wanted));
            QVERIFY((m_fixture->viewPoint(first) - wanted).manhattanLength() <= 2);
        }
        first->setSelected(true, false);
        if (selected > 1)
            second->setSelected(true, false);
        Orbel::MMView::CanvasIdeaNode* item = m_fixture->itemOf(first);
        QTRY_VERIFY(item->selectionPulseStarted());
        const int drawn = mini()->picturesDrawn();
        // The overview's picture of the two ideas: it differs from the one
        // of the empty map, in a pulse's step or another.
        QTRY_VERIFY_WITH_TIMEOUT(mini()->picturesDrawn() > drawn, 5000);
        QVERIFY(item->selectionPulseStarted());
        QVERIFY(differingPixels(empty, mini()->viewport()->grab().toImage()) > 0);
        // And it is drawn once, not again after the steps of the pulse:
        // many steps, longer than the pause, ask for no other.
        const int caughtUp = mini()->picturesDrawn();
        const MainPaints mainPaints(m_fixture->viewport());
        QTRY_VERIFY_WITH_TIMEOUT(mainPaints.count >= 20, 10000);
        QVERIFY(item->selectionPulseStarted());
        QCOMPARE(mini()->picturesDrawn(), caughtUp);
        QVERIFY(!mini()->pictureRefreshPending());
    }

    // The pulse of a newly selected idea starts with the main view's paint
    // that shows it. The overview's picture shows no pulse: drawn first, it
    // starts none, whose steps would then repaint the main view about the
    // idea before anything else asks it to.
    void pictureStartsNoPulse()
    {
        options().setAnimateOpacityOfSelectedItems(true);
        Orbel::Document::IdeaNode* idea = m_fixture->addIdea(QStringLiteral("Picked"), Orbel::UIUtil::Vec2D(0, 0));
        QTRY_VERIFY(m_fixture->settled());
        Orbel::MMView::CanvasIdeaNode* item = m_fixture->itemOf(idea);
        idea->setSelected(true, false);
        const int drawn = mini()->picturesDrawn();
        mini()->refreshPicture();
        QCOMPARE(mini()->picturesDrawn(), drawn + 1);
        QVERIFY(!item->selectionPulseStarted());
        const MainPaints mainPaints(m_fixture->viewport());
        QTRY_VERIFY(mainPaints.count > 0);
        QVERIFY(item->selectionPulseStarted());
    }

    // A scroll of a few pixels moves the main view's pixels and paints the
    // strip it uncovers, the overview shown or not; the overview stays in
    // its corner, and the screen shows what a full paint shows.
    void scrollPaintsOnlyWhatItUncovers_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("shown, right") << true << QPoint(6, 0);
        QTest::newRow("shown, down") << true << QPoint(0, 4);
        QTest::newRow("hidden, right") << false << QPoint(6, 0);
    }
    void scrollPaintsOnlyWhatItUncovers()
    {
        QFETCH(bool, shown);
        QFETCH(QPoint, by);
        m_fixture->addIdea(QStringLiteral("First"), Orbel::UIUtil::Vec2D(0, 0));
        m_fixture->addIdea(QStringLiteral("Second"), Orbel::UIUtil::Vec2D(300, 200));
        QTRY_VERIFY(m_fixture->settled());
        m_fixture->canvas()->clearSelection();
        // Switched off, since a scroll shows it.
        if (!shown)
            widget()->setMiniCanvasViewEnabled(false);
        QCOMPARE(widget()->isVisible(), shown);
        mini()->refreshPicture();
        QWidget* port = m_fixture->viewport();
        QTRY_VERIFY(!mini()->pictureRefreshPending());
        port->repaint();
        QCoreApplication::processEvents();
        const QPoint placed = widget()->pos();

        const MainPaints paints(port);
        QScrollBar* horizontal = view()->horizontalScrollBar();
        QScrollBar* vertical = view()->verticalScrollBar();
        QVERIFY(horizontal->value() + by.x() <= horizontal->maximum());
        QVERIFY(vertical->value() + by.y() <= vertical->maximum());
        horizontal->setValue(horizontal->value() + by.x());
        vertical->setValue(vertical->value() + by.y());
        QTRY_VERIFY(paints.count > 0);
        QCoreApplication::processEvents();
        const qint64 whole = qint64(port->width()) * port->height();
        QVERIFY2(paints.area * 10 < whole, qPrintable(QStringLiteral("%1 of %2 pixels painted").arg(paints.area).arg(whole)));
        QCOMPARE(widget()->pos(), placed);
        QCOMPARE(widget()->isVisible(), shown);
        // What the scroll left on the screen is what a full paint shows.
        QWidget* window = view()->window();
        const QRect onWindow(port->mapTo(window, QPoint(0, 0)), port->size());
        const auto screen = [&] {
            return window->screen()
                ->grabWindow(window->winId(), onWindow.x(), onWindow.y(), onWindow.width(), onWindow.height())
                .toImage();
        };
        const QImage scrolled = screen();
        QCOMPARE(scrolled.size(), port->size() * window->devicePixelRatio());
        port->repaint();
        QCOMPARE(differingPixels(scrolled, screen()), 0);
    }

    // The overview draws the map without the titles' shadows, which are
    // measured in screen pixels and would stand around titles a pixel high;
    // otherwise its picture is what a render of the scene at its size gives.
    void pictureLeavesOutTitlesShadows()
    {
        options().setUseDropShadowEffect(true);
        for (int i = 0; i < 12; ++i) {
            m_fixture->addIdea(QStringLiteral("A title long enough to be seen %1").arg(i),
                               Orbel::UIUtil::Vec2D(-1800 + 330 * i, -900 + 160 * i));
        }
        QTRY_VERIFY(m_fixture->settled());
        m_fixture->canvas()->clearSelection();
        QCoreApplication::processEvents();
        mini()->refreshPicture();
        // Without the outline of what the main view shows.
        mini()->setHorizontalOverflow(false);
        mini()->setVerticalOverflow(false);
        QWidget* port = mini()->viewport();
        const QImage overview = port->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The same area rendered with the shadows and without.
        const auto render = [&](bool shadows) {
            QImage image(port->size(), QImage::Format_RGB32);
            image.fill(mini()->palette().window().color());
            std::optional<Orbel::MMView::TitleShadow::Omitted> omitted;
            if (!shadows)
                omitted.emplace();
            QPainter painter(&image);
            painter.setRenderHints(mini()->renderHints());
            m_fixture->canvas()->render(&painter, QRectF(port->rect()),
                                        mini()->mapToScene(port->rect()).boundingRect(), Qt::IgnoreAspectRatio);
            return image;
        };
        const QImage without = render(false);
        const QImage full = render(true);
        // The overview shows the render without them (up to the scaling of
        // its picture into place): nearer to it than to the one with them.
        const int toWithout = differingPixels(without, overview);
        const int toFull = differingPixels(full, overview);
        QVERIFY2(toWithout < toFull, qPrintable(QStringLiteral("%1, %2").arg(toWithout).arg(toFull)));
        // Each shadow is a faint halo of a few pixels about a title a pixel
        // high: at most one pixel in a hundred is more than a shade (48 of
        // 255 in a channel) apart from the picture with the shadows.
        int far = 0;
        for (int y = 0; y < full.height(); ++y) {
            for (int x = 0; x < full.width(); ++x) {
                if (!nearColours(full.pixel(x, y), without.pixel(x, y), 48))
                    ++far;
            }
        }
        QVERIFY2(far * 100 <= full.width() * full.height(), qPrintable(QString::number(far)));
    }

    // An overview hidden before its pause ends draws no picture; shown
    // again, it paints at once and draws a picture of the map as it is then
    // right after, on a queued call, as it does after the main view's first
    // paint of a map just opened.
    void hiddenOverviewDrawsNothing()
    {
        mini()->setRefreshPause(0);
        mini()->refreshPicture();
        // The picture's own paint, which asks for no other.
        mini()->viewport()->repaint();
        QVERIFY(!mini()->pictureRefreshPending());
        const int drawn = mini()->picturesDrawn();
        m_fixture->addIdea(QStringLiteral("Later"), Orbel::UIUtil::Vec2D(200, 100));
        m_fixture->canvas()->clearSelection();
        mini()->viewport()->repaint();
        QVERIFY(mini()->pictureRefreshPending());
        widget()->hideWidget();
        QTRY_VERIFY(!mini()->pictureRefreshPending());
        QCOMPARE(mini()->picturesDrawn(), drawn);

        widget()->show();
        mini()->viewport()->repaint();
        QCOMPARE(mini()->picturesDrawn(), drawn);
        QVERIFY(mini()->firstPicturePending());
        QTRY_COMPARE(mini()->picturesDrawn(), drawn + 1);
        QVERIFY(!mini()->firstPicturePending());
        const QImage shown = mini()->viewport()->grab().toImage();
        mini()->refreshPicture();
        QCOMPARE(differingPixels(shown, mini()->viewport()->grab().toImage()), 0);
    }

    // A focused title editor blinks its cursor: a change of the scene at
    // each blink that at the overview's size lies within the editor's pixel
    // or two. It asks for no picture however long it goes on (the blinking,
    // faster than the pause, drew the whole map again after every three
    // pauses), while a change elsewhere on the main view during the
    // blinking still gets one. A change beyond what the main view shows
    // repaints nothing there: while the editor blinks it waits for the
    // editor to lose the focus.
    void blinkingEditorDrawsNoPicture_data()
    {
        QTest::addColumn<QString>("otherChange");
        QTest::newRow("only the blinking") << QString();
        QTest::newRow("an idea in view repainted") << QStringLiteral("in view");
        QTest::newRow("an idea out of view repainted") << QStringLiteral("out of view");
    }
    void blinkingEditorDrawsNoPicture()
    {
        QFETCH(QString, otherChange);
        const int flashTime = QApplication::cursorFlashTime();
        // A blink each 50 ms.
        QApplication::setCursorFlashTime(100);
        const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        Orbel::Document::IdeaNode* edited = m_fixture->addIdea(QStringLiteral("Edited"), Orbel::UIUtil::Vec2D(0, 0));
        Orbel::Document::IdeaNode* near = m_fixture->addIdea(QStringLiteral("Near"), Orbel::UIUtil::Vec2D(200, 120));
        Orbel::Document::IdeaNode* far = m_fixture->addIdea(QStringLiteral("Far"), Orbel::UIUtil::Vec2D(4000, 2500));
        QTRY_VERIFY(m_fixture->settled());
        m_fixture->canvas()->clearSelection();
        m_fixture->centreOn(QPointF(0, 0));
        const QRect shown = m_fixture->viewport()->rect();
        QVERIFY(shown.contains(m_fixture->viewPoint(near)));
        QVERIFY(!shown.intersects(view()->mapFromScene(m_fixture->itemOf(far)->sceneBoundingRect()).boundingRect()));
        view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view()));
        Orbel::MMView::CanvasIdeaNode* item = m_fixture->itemOf(edited);
        item->showTitleEdit();
        QTRY_COMPARE(m_fixture->canvas()->focusItem(), static_cast<QGraphicsItem*>(item->titleEdit()));
        mini()->setRefreshPause(100);
        mini()->refreshPicture();
        const int drawn = mini()->picturesDrawn();
        // Twelve blinks, 600 ms: twice three pauses.
        const MainPaints blinks(m_fixture->viewport());
        QTRY_VERIFY_WITH_TIMEOUT(blinks.count >= 12, 10000);
        QCOMPARE(m_fixture->canvas()->focusItem(), static_cast<QGraphicsItem*>(item->titleEdit()));
        QCOMPARE(mini()->picturesDrawn(), drawn);
        if (otherChange.isEmpty())
            return;
        m_fixture->itemOf(otherChange == QLatin1String("in view") ? near : far)->update();
        if (otherChange == QLatin1String("out of view")) {
            const int later = blinks.count;
            QTRY_VERIFY_WITH_TIMEOUT(blinks.count >= later + 12, 10000);
            QCOMPARE(mini()->picturesDrawn(), drawn);
            m_fixture->canvas()->setFocusItem(nullptr);
        }
        QTRY_COMPARE_WITH_TIMEOUT(mini()->picturesDrawn(), drawn + 1, 5000);
    }

    // A release that went elsewhere (to a menu, another window): the next
    // move without a button ends the hold.
    void moveWithoutAButtonEndsTheHold()
    {
        QWidget* port = m_fixture->viewport();
        const QPoint middle(port->width() / 2, port->height() / 2);
        Orbel::Test::sendMouse(port, QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::RightButton);
        QVERIFY(mini()->pictureRefreshHeld());
        Orbel::Test::sendMouse(port, QEvent::MouseMove, middle + QPoint(5, 5), Qt::NoButton, Qt::NoButton);
        QVERIFY(!mini()->pictureRefreshHeld());
    }

    // A left-button press or drag on the overview brings that scene point
    // into the main view; other buttons only keep the overview shown.
    void clickSteersTheMainView()
    {
        m_fixture->canvas()->setSceneRect(QRectF(-5000, -5000, 10000, 10000));
        QCoreApplication::processEvents();
        QSignalSpy clicked(mini(), &MiniCanvasView::clicked);
        QSignalSpy keep(mini(), &MiniCanvasView::keepVisible);
        QWidget* port = mini()->viewport();
        // Near the scene's far corner, which the main view cannot show yet.
        const QPoint corner = mini()->mapFromScene(QPointF(4500, 4500));
        QVERIFY(port->rect().contains(corner));
        const QPointF target = mini()->mapToScene(corner);
        QVERIFY(!view()->mapToScene(view()->viewport()->rect()).boundingRect().contains(target));

        Orbel::Test::sendMouse(port, QEvent::MouseButtonPress, corner, Qt::RightButton, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        QCOMPARE(keep.count(), 1);
        Orbel::Test::sendMouse(port, QEvent::MouseButtonRelease, corner, Qt::RightButton, Qt::NoButton);

        Orbel::Test::sendMouse(port, QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(view()->mapToScene(view()->viewport()->rect()).boundingRect().contains(target));
        const QPoint middle(port->width() / 2, port->height() / 2);
        const QPointF centre = mini()->mapToScene(middle);
        Orbel::Test::sendMouse(port, QEvent::MouseMove, middle, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        QVERIFY(view()->mapToScene(view()->viewport()->rect()).boundingRect().contains(centre));
        Orbel::Test::sendMouse(port, QEvent::MouseButtonRelease, middle, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(keep.count(), 5);
    }

    // A turn of the mouse wheel over the overview, plain or with Ctrl,
    // neither scrolls nor zooms the map beneath it.
    void wheelOverTheOverviewLeavesTheMap()
    {
        m_fixture->canvas()->setSceneRect(QRectF(-5000, -5000, 10000, 10000));
        QCoreApplication::processEvents();
        const QTransform zoom = view()->transform();
        const int h = view()->horizontalScrollBar()->value();
        const int v = view()->verticalScrollBar()->value();
        QWidget* port = mini()->viewport();
        const QPoint at(port->width() / 2, port->height() / 2);
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            QWheelEvent turn(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                             Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &turn);
        }
        QCOMPARE(view()->transform(), zoom);
        QCOMPARE(view()->horizontalScrollBar()->value(), h);
        QCOMPARE(view()->verticalScrollBar()->value(), v);
    }

    // The wheels turn the map, and follow it when it turns otherwise
    // without turning it again.
    void wheelsTiltAndRotate()
    {
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        canvas->set3DMode(true);
        QTRY_VERIFY(m_fixture->settled());
        QVERIFY(widget()->threeDControlsVisible());
        QVERIFY(widget()->tiltWheel()->isVisible());
        QVERIFY(widget()->rotateWheel()->isVisible());

        widget()->tiltWheel()->setValue(-2500);
        QCOMPARE(canvas->tilt(), -2500.0);
        widget()->rotateWheel()->setValue(4200);
        QCOMPARE(canvas->rotation(), 4200.0);

        QSignalSpy tiltTurned(widget()->tiltWheel(), &QAbstractSlider::valueChanged);
        QSignalSpy rotateTurned(widget()->rotateWheel(), &QAbstractSlider::valueChanged);
        canvas->setTilt(-3100);
        canvas->setRotation(-1200);
        QCOMPARE(widget()->tiltWheel()->value(), -3100);
        QCOMPARE(widget()->rotateWheel()->value(), -1200);
        QCOMPARE(tiltTurned.count(), 0);
        QCOMPARE(rotateTurned.count(), 0);

        canvas->set3DMode(false);
        QTRY_VERIFY(m_fixture->settled());
        QVERIFY(!widget()->threeDControlsVisible());
        QVERIFY(!widget()->tiltWheel()->isVisible());
    }

    // The menu names the options and ticks the current ones; choosing the
    // current one again changes nothing, a new one is stored in the options
    // and moves the overview.
    void menuChangesAreStored()
    {
        std::unique_ptr<QMenu> menu(mini()->makeOptionsMenu());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Mini Mindmap View Options"));
        QVERIFY(menuEntry(menu.get(), QStringLiteral("Always Visible"))->isChecked());
        QVERIFY(!menuEntry(menu.get(), QStringLiteral("Show when mouse hovers in a corner or scrolling"))->isChecked());
        QVERIFY(menuEntry(menu.get(), QStringLiteral("Bottom Right"))->isChecked());
        QVERIFY(menuEntry(menu.get(), QStringLiteral("Medium"))->isChecked());

        QSignalSpy corner(widget(), &MiniCanvasViewWidget::cornerChanged);
        QSignalSpy size(widget(), &MiniCanvasViewWidget::relativeSizeChanged);
        menuEntry(menu.get(), QStringLiteral("Bottom Right"))->trigger();
        menuEntry(menu.get(), QStringLiteral("Medium"))->trigger();
        QCOMPARE(corner.count(), 0);
        QCOMPARE(size.count(), 0);

        menuEntry(menu.get(), QStringLiteral("Top Left"))->trigger();
        QCOMPARE(corner.count(), 1);
        QCOMPARE(corner.first().first().value<Qt::Corner>(), Qt::TopLeftCorner);
        QCOMPARE(options().miniCanvasViewCorner(), int(Qt::TopLeftCorner));
        QCOMPARE(widget()->pos(), QPoint(0, 0));

        menuEntry(menu.get(), QStringLiteral("Large"))->trigger();
        QCOMPARE(options().miniCanvasViewRelativeSize(), 2);
        const QSize port = view()->viewport()->size();
        QCOMPARE(widget()->size(), QSize(int(port.width() * 0.4), int(port.height() * 0.4)));

        menuEntry(menu.get(), QStringLiteral("Show when mouse hovers in a corner or scrolling"))->trigger();
        QVERIFY(!options().miniCanvasViewAlwaysVisible());
        QVERIFY(!widget()->isAlwaysVisible());
    }

    // The options reach the overview while the view lives: its corner and
    // size, its hide delay, and whether it shows at all.
    void followsTheOptions_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("factor");
        QTest::newRow("top left, small") << int(Qt::TopLeftCorner) << 0 << 0.1;
        QTest::newRow("top right, medium") << int(Qt::TopRightCorner) << 1 << 0.2;
        QTest::newRow("bottom left, large") << int(Qt::BottomLeftCorner) << 2 << 0.4;
        QTest::newRow("bottom right, unknown size") << int(Qt::BottomRightCorner) << -1 << 0.2;
    }
    void followsTheOptions()
    {
        QFETCH(int, corner);
        QFETCH(int, size);
        QFETCH(double, factor);
        options().setMiniCanvasViewRelativeSize(size);
        options().setMiniCanvasViewCorner(corner);
        const QSize port = view()->viewport()->size();
        const QSize expected(int(port.width() * factor), int(port.height() * factor));
        QCOMPARE(widget()->size(), expected);
        // In the viewport's corner, within it.
        QCOMPARE(widget()->parentWidget(), view()->viewport());
        const int right = port.width() - expected.width();
        const int bottom = port.height() - expected.height();
        const QPoint places[] = {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)};
        QCOMPARE(widget()->pos(), places[corner]);
        QVERIFY(widget()->isVisible());

        QCOMPARE(widget()->hideTimer().interval(), 10000);
        options().setMiniCanvasViewVisibleSeconds(3);
        QCOMPARE(widget()->hideTimer().interval(), 3000);

        QSignalSpy enabled(widget(), &MiniCanvasViewWidget::miniCanvasViewEnabledChanged);
        options().setMiniCanvasViewEnabled(false);
        QCOMPARE(enabled.count(), 1);
        QVERIFY(!widget()->isVisible());
        options().setMiniCanvasViewEnabled(true);
        QVERIFY(widget()->isVisible());
    }

    // The wheels lie on the sides facing the middle of the main view.
    void wheelsFaceTheMiddle_data()
    {
        QTest::addColumn<int>("corner");
        QTest::addColumn<QRect>("tilt");
        QTest::addColumn<QRect>("rotate");
        QTest::addColumn<QRect>("miniView");
        // (column, row, columns, rows)
        QTest::newRow("top left") << 0 << QRect(5, 0, 1, 6) << QRect(0, 5, 5, 1) << QRect(0, 0, 5, 5);
        QTest::newRow("top right") << 1 << QRect(0, 0, 1, 6) << QRect(1, 5, 5, 1) << QRect(1, 0, 5, 5);
        QTest::newRow("bottom left") << 2 << QRect(5, 0, 1, 6) << QRect(0, 0, 5, 1) << QRect(0, 1, 5, 5);
        QTest::newRow("bottom right") << 3 << QRect(0, 0, 1, 6) << QRect(1, 0, 5, 1) << QRect(1, 1, 5, 5);
    }
    void wheelsFaceTheMiddle()
    {
        QFETCH(int, corner);
        QFETCH(QRect, tilt);
        QFETCH(QRect, rotate);
        QFETCH(QRect, miniView);
        auto* grid = qobject_cast<QGridLayout*>(widget()->layout());
        QVERIFY(grid);
        auto cell = [grid](QWidget* child) {
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(child), &row, &column, &rows, &columns);
            return QRect(column, row, columns, rows);
        };
        // Another corner first, so that the arrangement is made anew.
        widget()->arrangeForCorner((corner + 1) % 4);
        widget()->arrangeForCorner(corner);
        QCOMPARE(cell(widget()->tiltWheel()), tilt);
        QCOMPARE(cell(widget()->rotateWheel()), rotate);
        QCOMPARE(cell(mini()), miniView);
        widget()->arrangeForCorner(7);
        QCOMPARE(cell(mini()), miniView);
    }

    // The wheels take a share of the widget, but never less than the
    // size's least.
    void wheelSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("rotate");
        QTest::addColumn<QSize>("tilt");
        QTest::newRow("small") << 0 << QSize(200, 22) << QSize(14, 150);
        QTest::newRow("medium") << 1 << QSize(200, 22) << QSize(24, 150);
        QTest::newRow("large") << 2 << QSize(200, 30) << QSize(42, 150);
    }
    void wheelSizes()
    {
        QFETCH(int, size);
        QFETCH(QSize, rotate);
        QFETCH(QSize, tilt);
        widget()->setRelativeSize(size);
        widget()->resize(200, 150);
        QCoreApplication::processEvents();
        QCOMPARE(widget()->size(), QSize(200, 150));
        QCOMPARE(widget()->rotateWheel()->size(), rotate);
        QCOMPARE(widget()->tiltWheel()->size(), tilt);
    }

    // Shown on hover: a pointer resting in the overview's corner shows it,
    // elsewhere it stays hidden; once shown, moves restart its hide timer,
    // which hides it.
    void showsWhenTheCornerIsHovered()
    {
        makeView(Qt::BottomLeftCorner, false);
        widget()->setVisibleSeconds(0);
        widget()->hideWidget();
        QVERIFY(widget()->isHidden());
        QWidget* port = m_fixture->viewport();
        const QPoint middle(port->width() / 2, port->height() / 2);
        Orbel::Test::sendMouse(port, QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
        QVERIFY(widget()->isHidden());
        const QPoint bottomRight(port->width() - 5, port->height() - 5);
        Orbel::Test::sendMouse(port, QEvent::MouseMove, bottomRight, Qt::NoButton, Qt::NoButton);
        QVERIFY(widget()->isHidden());
        const QPoint bottomLeft(5, port->height() - 5);
        Orbel::Test::sendMouse(port, QEvent::MouseMove, bottomLeft, Qt::NoButton, Qt::NoButton);
        QVERIFY(widget()->isVisible());
        QVERIFY(!widget()->hideTimer().isActive());
        Orbel::Test::sendMouse(port, QEvent::MouseMove, middle, Qt::NoButton, Qt::NoButton);
        QVERIFY(widget()->hideTimer().isActive());
        QTRY_VERIFY(widget()->isHidden());
    }
};

ORBEL_TEST_MAIN(TestMiniCanvasView)

#include "tst_minicanvasview.moc"
