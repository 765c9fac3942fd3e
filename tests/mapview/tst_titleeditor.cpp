// Typing titles in place: the idea editor opened by Return on a selected
// idea or by a click on its title, its commit and cancel keys, focus leaving
// it, its growth and its limit, its shape background and what a paste puts
// into it.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvasideatitleedit.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitleedit.h"
#include "mapview/items/canvaslinktitletextedit.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "model/ops/documentundostack.h"
#include "shapes/shape.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMimeData>
#include <QPaintEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <algorithm>

using Orbel::Document::IdeaNode;
using Orbel::MMView::Canvas;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaTitleEdit;
using Orbel::MMView::CanvasIdeaTitleTextEdit;
using Orbel::MMView::CanvasLinkTitleEdit;
using Orbel::MMView::CanvasLinkTitleTextEdit;
using Orbel::MMView::CanvasStateRoot;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

Q_DECLARE_METATYPE(Qt::FocusReason)

namespace {

// Whether a text document holds a picture anywhere.
bool holdsImage(const QTextDocument* document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return true;
        }
    }
    return false;
}

// The number of different colours in the image, up to a few.
int colourCount(const QImage& image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            seen.insert(image.pixel(x, y));
            if (seen.size() > 8)
                return int(seen.size());
        }
    }
    return int(seen.size());
}

// A plain item that counts how often it is drawn.
class PaintCounter : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    int paints = 0;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override
    {
        ++paints;
        QGraphicsRectItem::paint(painter, option, widget);
    }
};

// Counts the events of one type the watched object takes (a scene takes a
// queued call for every change of its items it hears of), with the area of
// each paint.
class EventsSeen : public QObject
{
public:
    explicit EventsSeen(QEvent::Type type)
        : m_type(type)
    {
    }
    int count = 0;
    QList<QRect> areas;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == m_type) {
            ++count;
            if (m_type == QEvent::Paint)
                areas.append(static_cast<QPaintEvent*>(event)->region().boundingRect());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type m_type;
};

// A view state of its own, so that a mode is set without the canvas
// acting on it.
class PlainRoot : public CanvasStateRoot
{
public:
    PlainRoot()
        : CanvasStateRoot(nullptr, QUuid())
    {
    }
    Orbel::OrbelWidgets::MainWindow* mainWindow() const override { return nullptr; }
    QMainWindow* docWindow() const override { return nullptr; }
    void onCanvasStateChanged(int) override {}
    void onCanvasModeChanged() override {}
    void onDisplayOptionsChanged(int) override {}
};

} // namespace

class TestTitleEditor : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<InputFixture> m_fixture;
    IdeaNode* m_idea = nullptr;

    Canvas* canvas() const { return m_fixture->canvas(); }
    CanvasIdeaNode* item() const { return m_fixture->itemOf(m_idea); }
    CanvasIdeaTitleEdit* editor() const { return qobject_cast<CanvasIdeaTitleEdit*>(item()->titleEdit()); }
    int steps() const { return m_fixture->stack()->count(); }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_fixture->viewport(), Qt::Key(key), modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(m_fixture->viewport(), text); }

    // Return on the selected idea opens its editor, which takes the focus.
    bool openByReturn()
    {
        m_idea->setSelected(true, true);
        key(Qt::Key_Return);
        if (!QTest::qWaitFor([this] { return item()->isTitleEditOpen(); }, 2000))
            return false;
        CanvasIdeaTitleEdit* open = editor();
        // Focused, with the cursor put at the end of the title.
        auto ready = [&] {
            const QTextCursor cursor = open->textEdit()->textCursor();
            return open->hasFocus() && open->textEdit()->hasFocus()
                && cursor.position() == open->textEdit()->document()->characterCount() - 1;
        };
        if (!open || !QTest::qWaitFor(ready, 2000))
            return false;
        // Replace the old title as a user selecting it all would.
        key(Qt::Key_A, Qt::ControlModifier);
        return true;
    }

    // Opens the editor by Return, types the title and waits until the
    // editor has grown to its size at the zoom.
    bool openToBlink(const QString& title, double zoom)
    {
        if (!openByReturn())
            return false;
        type(title);
        const CanvasIdeaTitleEdit* open = editor();
        const double grown = zoom < 1 ? 1 / zoom : 1.0;
        if (!QTest::qWaitFor([open, grown] { return qFuzzyCompare(open->scale(), grown); }, 5000))
            return false;
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();
        return true;
    }

    // A rectangle of the open editor's text viewport, in the view's pixels.
    QRect inView(const QRect& inText) const
    {
        const CanvasIdeaTitleEdit* open = editor();
        const QTransform toView = open->deviceTransform(m_fixture->view()->viewportTransform());
        const QPointF origin = open->subWidgetRect(open->textEdit()->viewport()).topLeft();
        return toView.mapRect(QRectF(inText).translated(origin)).toAlignedRect();
    }

private slots:
    void init()
    {
        Orbel::Test::makeCanvasServices();
        m_fixture = std::make_unique<InputFixture>();
        m_fixture->view()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_fixture->view()));
        m_idea = m_fixture->addIdea(QStringLiteral("Old"), Vec2D(0, 0));
        QVERIFY(m_idea && item());
        m_fixture->centreOn(item()->pos());
        m_fixture->clearHistory();
    }
    void cleanup()
    {
        m_idea = nullptr;
        m_fixture.reset();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->close();
        }
        Orbel::Util::Singleton::destroyAll();
    }

    // Return opens the editor over the idea at the canvas zoom: zoomed out,
    // it is scaled back to its natural size; zoomed in, it stays at scale 1.
    // Typing and Return commit one step; the next Return opens it again.
    void typeTitleInPlace_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("scale");
        QTest::newRow("100 %") << 1.0 << 1.0;
        QTest::newRow("50 %") << 0.5 << 2.0;
        QTest::newRow("200 %") << 2.0 << 1.0;
    }
    void typeTitleInPlace()
    {
        QFETCH(double, zoom);
        QFETCH(double, scale);
        canvas()->CanvasStateRoot::setZoom(zoom);
        QVERIFY(openByReturn());
        CanvasIdeaTitleEdit* open = editor();
        QCOMPARE(open->parentItem(), item());
        QCOMPARE(open->text(), QStringLiteral("Old"));
        QTRY_COMPARE(open->scale(), scale);
        // Centred over the idea.
        const QPointF centre = open->mapToItem(item(), open->boundingRect().center());
        QVERIFY2(std::abs(centre.x()) <= 2 && std::abs(centre.y()) <= 2,
                 qPrintable(QStringLiteral("editor centre %1,%2").arg(centre.x()).arg(centre.y())));

        const int before = steps();
        type(QStringLiteral("New  title "));
        QCOMPARE(m_idea->title(), QStringLiteral("Old"));
        key(Qt::Key_Return);
        QVERIFY(!item()->isTitleEditOpen());
        QCOMPARE(m_idea->title(), QStringLiteral("New title"));
        QCOMPARE(steps(), before + 1);
        // Closed, the editor is back at its natural scale for the next time.
        QTRY_COMPARE(open->scale(), 1.0);

        m_fixture->stack()->undo();
        QCOMPARE(m_idea->title(), QStringLiteral("Old"));
        m_fixture->stack()->redo();
        QCOMPARE(m_idea->title(), QStringLiteral("New title"));

        // The Return that closed the editor is spent; the next one opens it.
        QVERIFY(openByReturn());
    }

    // The click rules hold at every zoom, also zoomed out to 20 %: a click
    // on the idea's shape selects it, a click on its title also opens the
    // title editor, and a release 10 scene units or more from the press (a
    // few pixels at this zoom) is no click on the title, so it only
    // selects. None of it is a step.
    void clickRulesZoomedOut_data()
    {
        QTest::addColumn<bool>("onTitle");
        QTest::addColumn<int>("jitter");
        QTest::addColumn<bool>("opens");
        QTest::newRow("shape") << false << 0 << false;
        QTest::newRow("title") << true << 0 << true;
        QTest::newRow("title, 1 pixel off") << true << 1 << true;
        QTest::newRow("title, 3 pixels off") << true << 3 << false;
    }
    void clickRulesZoomedOut()
    {
        QFETCH(bool, onTitle);
        QFETCH(int, jitter);
        QFETCH(bool, opens);
        m_idea->setTitle(QStringLiteral("A title of some length"));
        canvas()->setZoom(0.2);
        QTRY_VERIFY(m_fixture->settled());
        m_fixture->centreOn(item()->pos());
        m_fixture->clearHistory();
        QVERIFY(!m_idea->isSelected());

        // A pixel of the view that shows the title, or the shape around it.
        const QGraphicsItem* wanted = onTitle ? static_cast<const QGraphicsItem*>(item()->titleItem()) : item();
        const QRect shown = m_fixture->view()->mapFromScene(item()->sceneBoundingRect()).boundingRect();
        QPoint point(-1, -1);
        for (int y = shown.top(); y <= shown.bottom() && point.x() < 0; ++y) {
            for (int x = shown.left(); x <= shown.right() && point.x() < 0; ++x) {
                if (m_fixture->view()->itemAt(QPoint(x, y)) == wanted
                    && m_fixture->view()->itemAt(QPoint(x + jitter, y)) == wanted)
                    point = QPoint(x, y);
            }
        }
        QVERIFY2(point.x() >= 0, onTitle ? "no pixel shows the title" : "no pixel shows the shape alone");

        m_fixture->press(point);
        if (jitter != 0)
            m_fixture->move(point + QPoint(jitter, 0));
        m_fixture->release(point + QPoint(jitter, 0));

        QVERIFY(m_idea->isSelected());
        QCOMPARE(item()->isTitleEditOpen(), opens);
        QCOMPARE(steps(), 0);
    }

    // Escape drops what was typed and closes the editor: nothing changes.
    void escapeCancels()
    {
        QVERIFY(openByReturn());
        const int before = steps();
        type(QStringLiteral("Typed"));
        key(Qt::Key_Escape);
        QTRY_VERIFY(!item()->isTitleEditOpen());
        QCOMPARE(m_idea->title(), QStringLiteral("Old"));
        QCOMPARE(steps(), before);
    }

    // Tab leaves the open editor: its title is taken as one step, and the
    // canvas's next Return opens the editor again.
    void tabCommits()
    {
        QVERIFY(openByReturn());
        const int before = steps();
        type(QStringLiteral("Tabbed"));
        key(Qt::Key_Tab);
        QVERIFY(!item()->isTitleEditOpen());
        QCOMPARE(m_idea->title(), QStringLiteral("Tabbed"));
        QCOMPARE(steps(), before + 1);
        QVERIFY(!canvas()->returnClosedTitleEdit());
        QVERIFY(openByReturn());
        QCOMPARE(editor()->text(), QStringLiteral("Tabbed"));
    }

    // Focus leaving the open editor commits unless a click, another window
    // or a popup took it; an editor that is already closed reports nothing.
    void focusOutCommits_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("commits");
        QTest::newRow("tab") << Qt::TabFocusReason << true;
        QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
        QTest::newRow("other") << Qt::OtherFocusReason << true;
        QTest::newRow("mouse") << Qt::MouseFocusReason << false;
        QTest::newRow("active window") << Qt::ActiveWindowFocusReason << false;
        QTest::newRow("popup") << Qt::PopupFocusReason << false;
    }
    void focusOutCommits()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, commits);
        QVERIFY(openByReturn());
        type(QStringLiteral("Left"));
        const int before = steps();
        canvas()->setFocusItem(nullptr, reason);
        QCOMPARE(item()->isTitleEditOpen(), !commits);
        QCOMPARE(m_idea->title(), commits ? QStringLiteral("Left") : QStringLiteral("Old"));
        QCOMPARE(steps(), commits ? before + 1 : before);
        QVERIFY(!canvas()->returnClosedTitleEdit());

        // Closed by Return, a later loss of focus changes nothing.
        if (!commits) {
            editor()->setFocus(Qt::OtherFocusReason);
            key(Qt::Key_Return);
            QVERIFY(!item()->isTitleEditOpen());
        }
        const int closed = steps();
        canvas()->setFocusItem(nullptr, Qt::TabFocusReason);
        QCOMPARE(steps(), closed);
        QCOMPARE(m_idea->title(), QStringLiteral("Left"));
    }

    // A keystroke repaints the open editor alone: the map beneath it is not
    // drawn again, yet the view shows there exactly what a full repaint
    // shows, also after the editor grew with its text; an item stacked
    // above the editor is still drawn over it.
    void typingRepaintsTheEditorAlone_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("50 %") << 0.5;
    }
    void typingRepaintsTheEditorAlone()
    {
        QFETCH(double, zoom);
        canvas()->CanvasStateRoot::setZoom(zoom);
        const QRectF idea = item()->sceneBoundingRect();
        auto* below = new PaintCounter(idea.adjusted(-40, -40, 40, 40));
        below->setBrush(Qt::yellow);
        below->setZValue(-CanvasIdeaNode::MaxZ);
        canvas()->addItem(below);
        // Away from the idea at first.
        auto* above = new PaintCounter(QRectF(0, 0, 6, 6));
        above->setBrush(Qt::red);
        above->setZValue(2 * CanvasIdeaNode::MaxZ);
        above->setPos(idea.bottomRight() + QPointF(300, 300));
        canvas()->addItem(above);
        QVERIFY(openByReturn());
        CanvasIdeaTitleEdit* open = editor();
        QTRY_COMPARE(open->scale(), zoom < 1 ? 1 / zoom : 1.0);
        QWidget* viewport = m_fixture->viewport();
        EventsSeen events(QEvent::Paint);
        viewport->installEventFilter(&events);

        const QSize first = open->textEdit()->size();
        // Types the text and a space (which hangs at the line's end, so it
        // makes the editor no larger); the space repaints the editor alone,
        // and the viewport rendered over the editor's middle alone shows
        // what the whole viewport rendered shows there.
        const auto typeAndCompare = [&](const QString& text, bool alone) {
            type(text);
            for (int round = 0; round < 5; ++round)
                QApplication::processEvents();
            below->paints = 0;
            above->paints = 0;
            events.count = 0;
            key(Qt::Key_Space);
            QTRY_VERIFY(events.count > 0);
            QApplication::processEvents();
            QCOMPARE(below->paints == 0, alone);
            const QTransform toView = open->deviceTransform(m_fixture->view()->viewportTransform());
            const QRect inner = toView.mapRect(QRectF(open->rect())).toRect().adjusted(2, 2, -2, -2);
            QImage part(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            part.fill(Qt::magenta);
            below->paints = 0;
            viewport->render(&part, inner.topLeft(), QRegion(inner));
            QCOMPARE(below->paints == 0, alone);
            const QImage full = viewport->grab().toImage().convertToFormat(part.format());
            QVERIFY(below->paints > 0);
            QVERIFY(part.copy(inner) == full.copy(inner));
        };
        typeAndCompare(QStringLiteral("Typed"), true);
        // Over the editor, an item stacked above it keeps the map drawn.
        above->setPos(open->mapToScene(open->rect().topLeft()) + QPointF(20, 20));
        typeAndCompare(QStringLiteral(" more"), false);
        QVERIFY(above->paints > 0);
        above->setPos(idea.bottomRight() + QPointF(300, 300));
        // Long enough to make the editor grow while it repaints alone.
        const QString longer = QStringLiteral(" and a great many more words than the idea holds, typed one key at a time"
                                              " until the editor has to grow to show them all");
        typeAndCompare(longer, true);
        const QSize grown = open->textEdit()->size();
        QVERIFY2(grown.width() > first.width() || grown.height() > first.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(grown.width()).arg(grown.height())));
        viewport->removeEventFilter(&events);

        // Committed, the idea fits its new title; the view paints as before.
        const QSizeF size = item()->boundingRect().size();
        key(Qt::Key_Return);
        QVERIFY(!item()->isTitleEditOpen());
        QCOMPARE(m_idea->title(), QString(QStringLiteral("Typed more") + longer).simplified());
        QTRY_VERIFY(item()->boundingRect().size() != size);
        QCOMPARE(viewport->testAttribute(Qt::WA_OpaquePaintEvent), false);
    }

    // The text cursor's blink repaints its own few pixels and nothing more:
    // the scene hears of no change (on a large map each change it hears of
    // has it look over every item), nothing beneath the editor is drawn,
    // the cursor still goes on and off, and the area shows what a full
    // repaint shows there. A view the editor cannot paint alone (turned)
    // paints the cursor's area itself.
    void blinkRepaintsTheCursorAlone_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("turn");
        QTest::newRow("100 %") << 1.0 << 0.0;
        QTest::newRow("50 %") << 0.5 << 0.0;
        QTest::newRow("turned") << 1.0 << 10.0;
    }
    void blinkRepaintsTheCursorAlone()
    {
        QFETCH(double, zoom);
        QFETCH(double, turn);
        const int flashTime = QApplication::cursorFlashTime();
        // A blink each 60 ms.
        QApplication::setCursorFlashTime(120);
        const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        canvas()->CanvasStateRoot::setZoom(zoom);
        if (turn != 0.0)
            m_fixture->view()->rotate(turn);
        auto* below = new PaintCounter(item()->sceneBoundingRect().adjusted(-40, -40, 40, 40));
        below->setBrush(Qt::yellow);
        below->setZValue(-CanvasIdeaNode::MaxZ);
        canvas()->addItem(below);
        // Nothing selected: the cursor blinks.
        QVERIFY(openToBlink(QStringLiteral("Blink"), zoom));
        QWidget* viewport = m_fixture->viewport();
        const CanvasIdeaTitleTextEdit* text = editor()->textEdit();
        const QRect cursor = inView(text->cursorRect());
        // Qt's own repaint of the cursor leaves room on either side for
        // direction marks.
        const QRect reach = inView(text->cursorRect().adjusted(-6, -2, 6, 2)).adjusted(-3, -3, 3, 3);
        EventsSeen calls(QEvent::MetaCall);
        canvas()->installEventFilter(&calls);
        EventsSeen painted(QEvent::Paint);
        viewport->installEventFilter(&painted);
        below->paints = 0;
        const auto cursorArea = [&] {
            return viewport->grab().toImage().copy(cursor.adjusted(-2, -2, 2, 2));
        };
        // Pictures of the cursor's area after blinks: on and off. On a
        // loaded machine two blinks may come between pictures, so a few
        // more are waited for until both looks are seen.
        QSet<QByteArray> looks;
        for (int blink = 0; blink < 40 && (blink < 4 || looks.size() < 2); ++blink) {
            const qsizetype before = painted.areas.size();
            QTRY_VERIFY_WITH_TIMEOUT(painted.areas.size() > before, 5000);
            const QImage shown = cursorArea();
            looks.insert(QByteArray(reinterpret_cast<const char*>(shown.constBits()), shown.sizeInBytes()));
        }
        viewport->removeEventFilter(&painted);
        canvas()->removeEventFilter(&calls);
        QCOMPARE(looks.size(), 2);
        QCOMPARE(calls.count, 0);
        // Grabbing paints the whole viewport: only the blinks' own paints
        // are looked at, each within the cursor's area and its margin.
        for (const QRect& area : std::as_const(painted.areas)) {
            if (area.size() == viewport->size())
                continue;
            QVERIFY2(reach.contains(area),
                     qPrintable(QStringLiteral("%1,%2 %3 x %4 beyond the cursor at %5,%6 %7 x %8")
                                    .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                                    .arg(cursor.x()).arg(cursor.y()).arg(cursor.width()).arg(cursor.height())));
        }
        if (turn == 0.0) {
            // The grabs drew the map; the blinks did not.
            const int grabs = int(std::count_if(painted.areas.cbegin(), painted.areas.cend(),
                                                [&](const QRect& area) { return area.size() == viewport->size(); }));
            QCOMPARE(below->paints, grabs);
        }
        // What a blink's paint of the area shows is what the whole shows.
        const QRect area = cursor.adjusted(-2, -2, 2, 2) & viewport->rect();
        QImage part(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        part.fill(Qt::magenta);
        viewport->render(&part, area.topLeft(), QRegion(area));
        const QImage full = viewport->grab().toImage().convertToFormat(part.format());
        QVERIFY(part.copy(area) == full.copy(area));
    }

    // What the editor is drawn above stays as a full repaint has it while
    // the cursor blinks: an item stacked above the editor over the cursor
    // is drawn over it at every blink; one above the editor's far end, or
    // one beneath, leaves the blink to the editor alone. Far out, the
    // editor's area in the scene is large and the blink's few pixels small.
    void blinkKeepsWhatIsStackedAbove_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("above");
        QTest::addColumn<bool>("overCursor");
        for (const double zoom : { 1.0, 0.1 }) {
            const int percent = int(zoom * 100);
            QTest::addRow("above, over the cursor, %d %%", percent) << zoom << true << true;
            QTest::addRow("above, over the far end, %d %%", percent) << zoom << true << false;
            QTest::addRow("beneath, over the cursor, %d %%", percent) << zoom << false << true;
        }
    }
    void blinkKeepsWhatIsStackedAbove()
    {
        QFETCH(double, zoom);
        QFETCH(bool, above);
        QFETCH(bool, overCursor);
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(120);
        const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        canvas()->CanvasStateRoot::setZoom(zoom);
        QVERIFY(openToBlink(QStringLiteral("A title to blink at"), zoom));
        QWidget* viewport = m_fixture->viewport();
        const QRect cursor = inView(editor()->textEdit()->cursorRect());
        const QRect inner = editor()->deviceTransform(m_fixture->view()->viewportTransform())
                                .mapRect(QRectF(editor()->rect()))
                                .toAlignedRect()
                                .adjusted(2, 2, -2, -2);
        // A square of 6 pixels on the cursor, or in the editor's corner
        // farthest from it.
        QPoint corner = cursor.center() - QPoint(3, 3);
        if (!overCursor) {
            const QRect within = inner.adjusted(2, 2, -8, -8);
            int farthest = -1;
            for (const QPoint& at : { within.topLeft(), within.topRight(), within.bottomLeft(), within.bottomRight() }) {
                const int distance = (at - cursor.center()).manhattanLength();
                if (distance > farthest) {
                    farthest = distance;
                    corner = at;
                }
            }
            QVERIFY(!QRect(corner, QSize(6, 6)).intersects(cursor.adjusted(-12, -6, 12, 6)));
        }
        const QTransform toScene = m_fixture->view()->viewportTransform().inverted();
        auto* other = new PaintCounter(toScene.mapRect(QRectF(corner, QSizeF(6, 6))));
        other->setBrush(Qt::red);
        other->setZValue(above ? 2 * CanvasIdeaNode::MaxZ : -CanvasIdeaNode::MaxZ);
        canvas()->addItem(other);
        // The map beneath the whole editor: drawn by a blink only where the
        // editor does not paint it alone.
        auto* below = new PaintCounter(toScene.mapRect(QRectF(inner.adjusted(-20, -20, 20, 20))));
        below->setBrush(Qt::yellow);
        below->setZValue(-2 * CanvasIdeaNode::MaxZ);
        canvas()->addItem(below);
        for (int round = 0; round < 5; ++round)
            QApplication::processEvents();

        EventsSeen painted(QEvent::Paint);
        viewport->installEventFilter(&painted);
        other->paints = 0;
        below->paints = 0;
        for (int blink = 0; blink < 4; ++blink) {
            const qsizetype before = painted.areas.size();
            QTRY_VERIFY_WITH_TIMEOUT(painted.areas.size() > before, 5000);
        }
        viewport->removeEventFilter(&painted);
        const bool alone = !(above && overCursor);
        QCOMPARE(below->paints == 0, alone);
        QCOMPARE(other->paints > 0, !alone);
        // The cursor's area, and the editor's whole area, painted as a
        // blink paints them, show what the whole viewport shows.
        const QImage full = viewport->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (const QRect& area : { cursor.adjusted(-2, -2, 2, 2) & viewport->rect(), inner & viewport->rect() }) {
            QImage part(viewport->size(), QImage::Format_ARGB32_Premultiplied);
            part.fill(Qt::magenta);
            viewport->render(&part, area.topLeft(), QRegion(area));
            QVERIFY(part.copy(area) == full.copy(area));
        }
        if (above) {
            // Drawn over the editor where it lies.
            const QColor shown = full.pixelColor(corner + QPoint(3, 3));
            QCOMPARE(shown.red() > 200 && shown.green() < 60, true);
        }
    }

    // The selection pulse rests while the idea's editor is open (the editor
    // covers the idea) and goes on when it closes.
    void pulseRestsWhileEditing()
    {
        m_idea->setSelected(true, true);
        if (!item()->selectionAnimationEnabled())
            QSKIP("the selection pulse is off in this build");
        QTRY_VERIFY(item()->isSelectionAnimationRunning());
        QVERIFY(openByReturn());
        QVERIFY(!item()->isSelectionAnimationRunning());
        QCOMPARE(item()->selectionAnimationValue(), 1.0);
        type(QStringLiteral("Pulse"));
        QVERIFY(!item()->isSelectionAnimationRunning());
        key(Qt::Key_Return);
        QVERIFY(!item()->isTitleEditOpen());
        QVERIFY(item()->isSelected());
        QVERIFY(item()->isSelectionAnimationRunning());
    }

    // A title that would outgrow the view makes the editor no larger than
    // the viewport, its background no larger than 4096 device pixels a
    // side; the rest scrolls. Below the limit it keeps the shape's ratio.
    void growthStopsAtTheViewport()
    {
        QVERIFY(openByReturn());
        CanvasIdeaTitleTextEdit* text = editor()->textEdit();
        const QSize limit = m_fixture->viewport()->size();
        type(QStringLiteral("A somewhat longer title"));
        QTRY_VERIFY(text->width() > 0);
        QApplication::processEvents();
        const double ratio = item()->boundShape()->aspectRatio(item());
        if (ratio > 0 && text->width() < limit.width() && text->height() < limit.height())
            QVERIFY2(std::abs(text->width() - text->height() * ratio) <= ratio + 1
                         || std::abs(text->height() - text->width() / ratio) <= 1,
                     qPrintable(QStringLiteral("%1 x %2 for ratio %3")
                                    .arg(text->width())
                                    .arg(text->height())
                                    .arg(ratio)));

        QString longTitle;
        for (int i = 0; i < 2000; ++i)
            longTitle += QStringLiteral("word%1 ").arg(i);
        editor()->setText(longTitle);
        for (int round = 0; round < 20; ++round) {
            text->viewport()->repaint();
            QApplication::processEvents();
        }
        QVERIFY2(text->width() <= limit.width() && text->height() <= limit.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(text->width()).arg(text->height())));
        QVERIFY(text->document()->size().height() > text->viewport()->height());
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        const QBrush background = text->viewport()->palette().brush(text->viewport()->backgroundRole());
        const QImage picture = background.textureImage();
        QVERIFY(picture.width() <= CanvasIdeaTitleTextEdit::MaxBackgroundSide);
        QVERIFY(picture.height() <= CanvasIdeaTitleTextEdit::MaxBackgroundSide);
        // The whole title is still there and is taken whole.
        QCOMPARE(editor()->text(), longTitle.simplified());
    }

    // Every fill style gives a valid background brush; the gradients lie in
    // the editor and show more than one colour.
    void fillStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::newRow("solid") << 0;
        QTest::newRow("pattern") << 5;
        QTest::newRow("linear gradient") << 14;
        QTest::newRow("radial gradient") << 15;
        QTest::newRow("outline only") << 16;
    }
    void fillStyles()
    {
        QFETCH(int, style);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QBrush|QPainter|QImage")));
        m_idea->setFillStyle(style);
        QVERIFY(openByReturn());
        CanvasIdeaTitleTextEdit* text = editor()->textEdit();
        const QImage picture =
            text->viewport()->palette().brush(text->viewport()->backgroundRole()).textureImage();
        QVERIFY(!picture.isNull());
        if (style == 14 || style == 15)
            QVERIFY(colourCount(picture) > 2);
        QImage shown = text->grab().toImage();
        QVERIFY(!shown.isNull());
    }

    // Titles are text: pasted HTML enters as its plain text, a picture it
    // names is neither loaded nor kept.
    void pasteIsPlainText_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("html only") << QString() << QStringLiteral("<b>Bold</b> <img src=\"file:///etc/passwd\">words")
                                   << QStringLiteral("Bold words");
        QTest::newRow("text and html") << QStringLiteral("Plain") << QStringLiteral("<i>Rich</i>")
                                       << QStringLiteral("Plain");
        QTest::newRow("text only") << QStringLiteral("Just text") << QString() << QStringLiteral("Just text");
    }
    void pasteIsPlainText()
    {
        QFETCH(QString, plain);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QVERIFY(openByReturn());
        CanvasIdeaTitleTextEdit* text = editor()->textEdit();
        text->clear();
        auto* data = new QMimeData;
        if (!plain.isNull())
            data->setText(plain);
        if (!html.isNull())
            data->setHtml(html);
        QApplication::clipboard()->setMimeData(data);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor()->text(), expected);
        QVERIFY(!holdsImage(text->document()));
        QVERIFY(!text->toHtml().contains(QStringLiteral("passwd")));
        key(Qt::Key_Return);
        QCOMPARE(m_idea->title(), expected);
    }

    // Return asks for another idea in either brainstorm mode only;
    // Ctrl+Return drills down in focused brainstorming and is a plain Return
    // elsewhere. An editor left open gets the key as well.
    void returnKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("control");
        QTest::addColumn<int>("returns");
        QTest::addColumn<bool>("makeAnother");
        QTest::addColumn<int>("drillDowns");
        QTest::newRow("normal") << 0 << false << 1 << false << 0;
        QTest::newRow("brainstorm") << 3 << false << 1 << true << 0;
        QTest::newRow("focused brainstorm") << 4 << false << 1 << true << 0;
        QTest::newRow("Ctrl, normal") << 0 << true << 1 << false << 0;
        QTest::newRow("Ctrl, brainstorm") << 3 << true << 1 << true << 0;
        QTest::newRow("Ctrl, focused brainstorm") << 4 << true << 0 << false << 1;
    }
    void returnKeys()
    {
        QFETCH(int, mode);
        QFETCH(bool, control);
        QFETCH(int, returns);
        QFETCH(bool, makeAnother);
        QFETCH(int, drillDowns);
        PlainRoot state;
        state.setMode(mode);
        // An editor nobody closes: the key then reaches its text too.
        auto* edit = new CanvasIdeaTitleEdit(item(), false, 0.0);
        edit->setRoot(&state);
        edit->setEditGeometry(QRectF(-50, -20, 100, 40));
        edit->setText(QStringLiteral("Words"));
        edit->showEdit();
        edit->setTitleEditFocus();
        QTRY_VERIFY(edit->hasFocus());
        QSignalSpy returned(edit, &CanvasIdeaTitleEdit::returnPressed);
        QSignalSpy drilled(edit, &CanvasIdeaTitleEdit::ctrlReturnPressed);
        key(Qt::Key_Return, control ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(returned.count(), returns);
        if (returns > 0)
            QCOMPARE(returned.first().first().toBool(), makeAnother);
        QCOMPARE(drilled.count(), drillDowns);
        // The text widget breaks the line on Return; Ctrl+Return it passes over.
        QCOMPARE(edit->textEdit()->document()->blockCount(), control ? 1 : 2);
        edit->setRoot(nullptr);
        delete edit;
    }

    // The link editor: the link comes to the front while it is open, Return
    // commits without entering the text, the text is kept exactly, and it
    // grows keeping width = 1.6 × height, no larger than the view.
    void linkTitleEditor()
    {
        IdeaNode* other = m_fixture->addIdea(QStringLiteral("Other"), Vec2D(300, 0));
        Orbel::Document::LinkNode* link = m_fixture->link(m_idea, other);
        QVERIFY(other && link);
        Orbel::MMView::CanvasLinkNode* linkItem = canvas()->canvasLinkForNode(link);
        QVERIFY(linkItem);
        const double z = linkItem->zValue();
        auto* edit = new CanvasLinkTitleEdit(linkItem);
        QVERIFY(!edit->isEditVisible());
        edit->setEditGeometry(QRectF(-52, -14, 104, 29));
        edit->setText(QStringLiteral("  two  spaces "));
        QCOMPARE(edit->text(), QStringLiteral("  two  spaces "));
        QCOMPARE(edit->textEdit()->accessibleTitleName(), QStringLiteral("Link title editor,   two  spaces "));
        edit->showEdit();
        QCOMPARE(linkItem->zValue(), CanvasIdeaNode::MaxZ);
        edit->setTitleEditFocus();
        QTRY_VERIFY(edit->hasFocus());

        QSignalSpy returns(edit, &CanvasLinkTitleEdit::returnPressed);
        key(Qt::Key_Return);
        QCOMPARE(returns.count(), 1);
        QCOMPARE(returns.first().first().toBool(), false);
        QCOMPARE(edit->text(), QStringLiteral("  two  spaces "));

        CanvasLinkTitleTextEdit* text = edit->textEdit();
        QString longTitle;
        for (int i = 0; i < 40; ++i)
            longTitle += QStringLiteral("linkword%1 ").arg(i);
        edit->setText(longTitle);
        for (int round = 0; round < 20; ++round) {
            text->viewport()->repaint();
            QApplication::processEvents();
        }
        const QSize limit = m_fixture->viewport()->size();
        QVERIFY(text->width() > 104);
        QVERIFY(text->width() <= limit.width() && text->height() <= limit.height());
        if (text->width() < limit.width() && text->height() < limit.height())
            QVERIFY(std::abs(text->width() - text->height() * CanvasLinkTitleTextEdit::Ratio) <= 2);

        edit->hideEdit();
        QCOMPARE(linkItem->zValue(), z);
        QCOMPARE(edit->scale(), 1.0);
        delete edit;
        QCOMPARE(linkItem->zValue(), z);
    }

    // Closing every editor reaches each one open, also one opened, closed
    // and opened again, and commits what was typed; an editor closed on its
    // own is left as it is, and one hidden with its item is reached once the
    // item shows again.
    void closingAllReachesEachOpenEditor()
    {
        IdeaNode* other = m_fixture->addIdea(QStringLiteral("Other"), Vec2D(300, 0));
        IdeaNode* third = m_fixture->addIdea(QStringLiteral("Third"), Vec2D(0, 300));
        CanvasIdeaNode* otherItem = m_fixture->itemOf(other);
        CanvasIdeaNode* thirdItem = m_fixture->itemOf(third);
        QVERIFY(otherItem && thirdItem);
        thirdItem->showTitleEdit();
        thirdItem->hideTitleEdit();
        item()->showTitleEdit();
        item()->hideTitleEdit();
        item()->showTitleEdit();
        otherItem->showTitleEdit();
        QVERIFY(otherItem->isTitleEditOpen());
        editor()->setText(QStringLiteral("New"));
        canvas()->closeAllTitleEditors();
        QVERIFY(!item()->isTitleEditOpen());
        QVERIFY(!otherItem->isTitleEditOpen());
        QVERIFY(!thirdItem->isTitleEditOpen());
        QCOMPARE(m_idea->title(), QStringLiteral("New"));
        QCOMPARE(third->title(), QStringLiteral("Third"));
        // Opened again after all were closed, it is reached again.
        thirdItem->showTitleEdit();
        QVERIFY(thirdItem->isTitleEditOpen());
        canvas()->closeAllTitleEdits();
        QVERIFY(!thirdItem->isTitleEditOpen());
        // An editor hidden with its item is not closed then, but is once
        // the item shows again.
        otherItem->showTitleEdit();
        otherItem->hide();
        canvas()->closeAllTitleEditors();
        otherItem->show();
        QVERIFY(otherItem->isTitleEditOpen());
        canvas()->closeAllTitleEditors();
        QVERIFY(!otherItem->isTitleEditOpen());
    }

    // The editor's announced names, and its margin and wheel.
    void accessibleNamesAndBounds()
    {
        QVERIFY(openByReturn());
        CanvasIdeaTitleTextEdit* text = editor()->textEdit();
        text->clear();
        QCOMPARE(text->accessibleTitleName(), QStringLiteral("Empty idea title editor"));
        QCOMPARE(text->accessibleTitleDescription(), QStringLiteral("Idea title editor with no text"));
        type(QStringLiteral("Hi"));
        QCOMPARE(text->accessibleTitleName(), QStringLiteral("Idea title editor, Hi"));
        QVERIFY(text->accessibleTitleState().focused);
        const QRectF widget = editor()->QGraphicsProxyWidget::boundingRect();
        QCOMPARE(editor()->boundingRect(), widget.adjusted(-10, -10, 10, 10));
    }
};

ORBEL_TEST_MAIN(TestTitleEditor)
#include "tst_titleeditor.moc"
