// What the pointer tells the items of a small map in a shown view, along
// scripted paths: every hover event each item receives (kind, item, item
// and scene position, modifiers), in order, the viewport's cursor after
// each step and the tooltip of the topmost item under the pointer that has
// one. The paths cross ideas, titles, a link and its title, a drag point
// and empty canvas, hold modifiers, press, drag and release, open a title
// editor by a click and close it, leave the view and come back, and add
// and remove an idea under a pointer that rests. The platform's pointer is
// where the events say, as in a session.
// Set ORBEL_HOVER_RECORD=1 to print a row's log in the form of its table.
#include "core/util/singleton.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasdragpoint.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitle.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitle.h"
#include "mapview/items/canvastitleedit.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linknode.h"
#include "tests/mapview/helper_canvasfixture.h"
#include "tests/mapview/helper_canvasinput.h"
#include "tests/support/testenvironment.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneHoverEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointingDevice>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

using Orbel::Document::IdeaNode;
using Orbel::MMView::CanvasDragPoint;
using Orbel::MMView::CanvasIdeaNode;
using Orbel::MMView::CanvasIdeaTitle;
using Orbel::MMView::CanvasLinkNode;
using Orbel::Test::InputFixture;
using Orbel::UIUtil::Vec2D;

namespace {

// Notes each hover event an item of the canvas receives, whoever sends it:
// every item that takes the pointer is a graphics object.
class HoverRecorder : public QObject
{
public:
    // Must be set before the filter is installed: an event counts only if its item lies in this
    // scene, so items of other scenes add nothing to the log.
    QGraphicsScene* scene = nullptr;
    // Called during delivery, so it names the item by the state of the canvas at that moment. It
    // has to be set before the first hover event, because calling an empty std::function throws.
    std::function<QString(const QGraphicsItem*)> nameOf;
    // Holds the events since the last clear. pathsTellTheItems clears it before each step and then
    // copies it into the row's log.
    QStringList log;

protected:
    // Installed on the application, so it sees events for objects of every kind. The type is
    // checked first, so that the cast to a hover event further down is valid and everything else
    // passes at once.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QString kind;
        switch (event->type()) {
        case QEvent::GraphicsSceneHoverEnter:
            kind = QStringLiteral("enter");
            break;
        case QEvent::GraphicsSceneHoverMove:
            kind = QStringLiteral("move");
            break;
        case QEvent::GraphicsSceneHoverLeave:
            kind = QStringLiteral("leave");
            break;
        default:
            return false;
        }
        // A watched object that is not a graphics object has no scene to compare, so the null
        // check has to come before the scene test.
        const auto* item = qobject_cast<QGraphicsObject*>(watched);
        if (!item || item->scene() != scene)
            return false;
        const auto* hover = static_cast<QGraphicsSceneHoverEvent*>(event);
        // One fixed decimal makes the text comparable with the tables: 108.04 and 108.0 both read
        // "108.0", so rounding noise below that does not fail a row.
        const auto point = [](const QPointF& p) {
            return QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
        };
        // A line comes out as "enter link at 108.0,12.0 scene 108.0,12.0 mods 0". The modifiers
        // print as the integer of their flags, 0 when no key is held. Changing this form means
        // changing each table of expected lines.
        log.append(QStringLiteral("%1 %2 at %3 scene %4 mods %5")
                       .arg(kind, nameOf(item), point(hover->pos()), point(hover->scenePos()))
                       .arg(int(hover->modifiers())));
        // The recorder only listens: false lets the event go on to its item, which still has to
        // react to it for the cursor to come out right.
        return false;
    }
};

// Keeps the platform's own mouse events away from the viewport: the test's
// events drive the view, and the platform's pointer only says where it is.
class PlatformPointer : public QObject
{
public:
    // The viewport is borrowed and must outlive this object, since the destructor calls into it.
    // That is why init() and cleanup() reset the pointer before the fixture goes.
    explicit PlatformPointer(QWidget* viewport)
        : m_viewport(viewport)
    {
        m_viewport->installEventFilter(this);
    }
    ~PlatformPointer() override { m_viewport->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt marks events from the window system as spontaneous, and those sent with sendEvent are
        // not. Moving the real pointer would otherwise deliver a second mouse move beside the one
        // from send() and double the hover lines. Only the four mouse types are swallowed; the
        // platform's leave event must pass, because the "leave" step waits for it.
        const QEvent::Type type = event->type();
        if (event->spontaneous()
            && (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                || type == QEvent::MouseButtonDblClick))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_viewport;
};

// Gives the cursor shapes that the tables mention a readable name. Any other shape prints as its
// number, so an unexpected cursor still shows up in a failure message instead of being hidden.
QString shapeName(Qt::CursorShape shape)
{
    switch (shape) {
    case Qt::ArrowCursor:
        return QStringLiteral("arrow");
    case Qt::IBeamCursor:
        return QStringLiteral("ibeam");
    case Qt::OpenHandCursor:
        return QStringLiteral("open hand");
    case Qt::ClosedHandCursor:
        return QStringLiteral("closed hand");
    case Qt::SizeVerCursor:
        return QStringLiteral("size vertical");
    default:
        return QString::number(int(shape));
    }
}

} // namespace

// Each row of pathsTellTheItems_data runs on a new map. init() builds it and parks the pointer
// outside the window, run() carries out one step of the script at a time, and the recorder
// collects what the items hear. The test slot then adds the cursor and tooltip after each step and
// compares the whole log, line by line, with the row's table.
class TestHoverDelivery : public QObject
{
    Q_OBJECT

private:
    // Declared before the pointer filter and the recorder, so it is destroyed after them: members
    // go in reverse order, and the pointer filter needs the viewport while it is taken down.
    std::unique_ptr<InputFixture> m_fixture;
    std::unique_ptr<PlatformPointer> m_pointer;
    std::unique_ptr<HoverRecorder> m_recorder;
    // Not owned here. Both ideas are created anew by init() for each row, and pointOf() looks up
    // their current items through the fixture, so a place follows an idea that has been dragged.
    IdeaNode* m_alpha = nullptr;
    IdeaNode* m_beta = nullptr;
    // Belongs to the scene once added, but cleanup() deletes it while the scene still exists.
    // Deleting a graphics item takes it out of its scene, so it is not deleted twice.
    CanvasDragPoint* m_dragPoint = nullptr;
    // Milliseconds stamped on the events that send() makes. It is not reset between rows.
    qint64 m_clock = 0;
    // Where the last "press" step went down, in viewport pixels; places of the form "@dx,dy" count
    // from it. The click and double click steps leave it alone.
    QPoint m_pressAt;
    // Set by an "add" step and used by "remove", so a script must add before it removes.
    IdeaNode* m_gamma = nullptr;

    // Finds the item by comparing its address with those the canvas knows, one idea and one link
    // after the other. Callers pass real items, so a title or editor that is null simply matches
    // nothing.
    QString nameOf(const QGraphicsItem* item) const
    {
        Orbel::MMView::Canvas* canvas = m_fixture->canvas();
        for (CanvasIdeaNode* idea : canvas->ideaItems()) {
            // An item can be asked for its name while it has no idea node; it then goes by "?"
            // rather than reading a title through null.
            const QString title = idea->ideaNode() ? idea->ideaNode()->title() : QStringLiteral("?");
            if (item == idea)
                return QStringLiteral("idea:") + title;
            if (item == idea->titleItem())
                return QStringLiteral("title:") + title;
            if (item == idea->titleEdit())
                return QStringLiteral("editor:") + title;
        }
        for (CanvasLinkNode* link : canvas->linkItems()) {
            if (item == link)
                return QStringLiteral("link");
            if (item == link->titleItem())
                return QStringLiteral("linktitle");
        }
        if (item == m_dragPoint)
            return QStringLiteral("dragpoint");
        // Items without a branch above stay distinguishable by their type number. The size handle
        // in the row that drags an idea by its body appears this way, as "other:66036".
        return QStringLiteral("other:%1").arg(item->type());
    }

    // A viewport point by name, with an optional offset: "alpha+4,-2".
    QPoint pointOf(const QString& place) const
    {
        InputFixture& f = *m_fixture;
        // "@dx,dy": that far from the last press.
        if (place.startsWith(QLatin1Char('@'))) {
            // A missing number counts as zero, because value() gives an empty string past the end
            // and toInt() turns that into 0: "@20" means 20 to the right and none down.
            const QStringList parts = place.mid(1).split(QLatin1Char(','));
            // Viewport pixels from a fixed spot, not from an item: during a drag the idea moves
            // with the pointer, so a place tied to the idea would shift from step to step.
            return m_pressAt + QPoint(parts.value(0).toInt(), parts.value(1).toInt());
        }
        QString name = place;
        QPoint offset;
        // Only a plus sign starts an offset, so a leftward one is written "alpha+-4,0". For
        // "alpha+4,-2" the name is "alpha" and the offset is 4,-2.
        const qsizetype plus = place.indexOf(QLatin1Char('+'));
        if (plus >= 0) {
            name = place.left(plus);
            const QStringList parts = place.mid(plus + 1).split(QLatin1Char(','));
            offset = QPoint(parts.value(0).toInt(), parts.value(1).toInt());
        }
        // In scene coordinates, and mapped to the viewport only at the end. A new place name needs
        // a branch below; without one the point stays at the scene's origin.
        QPointF scene;
        if (name == QLatin1String("alpha.title") || name == QLatin1String("beta.title")) {
            // The middle of the rectangle the title is laid out in and drawn
            // (its bounds may hold its shadow besides).
            const CanvasIdeaNode* item = f.itemOf(name.startsWith(QLatin1String("alpha")) ? m_alpha : m_beta);
            // Both rectangles are joined before mapping, so the centre is that of everything laid
            // out and drawn. For alpha it falls on scene 0,0 and for beta on 360,40, where init()
            // puts the ideas.
            const CanvasIdeaTitle* title = item->titleItem();
            scene = title->mapRectToScene(title->shapeRect() | title->textRect()).center();
        } else if (name == QLatin1String("alpha") || name == QLatin1String("beta")) {
            // Inside the idea's outline, beside its title.
            const CanvasIdeaNode* item = f.itemOf(name == QLatin1String("alpha") ? m_alpha : m_beta);
            // Walks down the centre column from just below the top edge in steps of one unit, and
            // takes the first point that is inside the idea's shape and outside the title's. Two
            // more units down keep it clear of the edge once it is rounded to pixels. In the
            // tables this gives 0,-46 for alpha, so the walk stopped at about -48.
            const QRectF bounds = item->sceneDrawingRect();
            const QGraphicsItem* title = item->titleItem();
            for (double y = bounds.top() + 2; y < bounds.bottom() && scene.isNull(); y += 1.0) {
                const QPointF at(bounds.center().x(), y);
                if (item->contains(item->mapFromScene(at)) && !title->contains(title->mapFromScene(at)))
                    scene = at + QPointF(0, 2);
            }
        } else if (name == QLatin1String("link")) {
            // The scripts rely on there being exactly one link, the one that init() makes, so the
            // first is the one meant.
            const CanvasLinkNode* link = f.canvas()->linkItems().first();
            const QPolygonF& line = link->centreLine();
            // Three tenths of the way from the first to the last point of the line, to stay off
            // the title near the middle. Between 0,0 and 360,40 that is 0.3 * 360 = 108 and 0.3 *
            // 40 = 12, the 108,12 of the tables.
            scene = link->mapToScene(line.first() * 0.7 + line.last() * 0.3);
        } else if (name == QLatin1String("linktitle")) {
            scene = f.canvas()->linkItems().first()->titleItem()->sceneBoundingRect().center();
        } else if (name == QLatin1String("dragpoint")) {
            // The item's own origin, so the tables show it at 0.0,0.0 in item coordinates.
            scene = m_dragPoint->scenePos();
        } else if (name == QLatin1String("empty")) {
            // Well above alpha, whose outline starts at about -48, and clear of the other ideas,
            // the link and the drag point.
            scene = QPointF(0, -250);
        }
        // The offset is added after the mapping and so counts in viewport pixels. In these tables
        // a pixel equals one scene unit: "linktitle+2,0" moves the scene position from 181 to 183.
        return f.viewPoint(scene) + offset;
    }

    // Has to run before the matching event is sent, so that code asking QCursor::pos() finds the
    // pointer where the event says. Processing events lets the platform's own move arrive and be
    // swallowed by PlatformPointer now, not in the middle of a later step.
    void pointerTo(const QPoint& at)
    {
        QCursor::setPos(m_fixture->viewport()->mapToGlobal(at));
        QCoreApplication::processEvents();
    }

    // Delivers one mouse event to the viewport synchronously: when it returns, the view, the scene
    // and the items have handled it and the recorder holds the lines. "button" is the one that
    // changed, "buttons" those held after the event.
    void send(QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        QWidget* viewport = m_fixture->viewport();
        // A press comes ten seconds after the event before it, far beyond a usual double click
        // interval, so that two separate clicks do not merge into a double click. The other events
        // follow after ten milliseconds.
        m_clock += type == QEvent::MouseButtonPress ? 10000 : 10;
        QMouseEvent event(type, QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons, modifiers,
                          QPointingDevice::primaryPointingDevice());
        event.setTimestamp(quint64(m_clock));
        // sendEvent leaves the event non-spontaneous, which is what lets it through the
        // PlatformPointer filter.
        QApplication::sendEvent(viewport, &event);
    }

    // Carries out one step of a script: a verb, a place if the verb needs one, then modifier
    // words, as in "at link shift ctrl". A check that fails in here only returns from this method,
    // so the caller has to ask whether the test has failed.
    void run(const QString& command)
    {
        InputFixture& f = *m_fixture;
        const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString verb = words.value(0);
        // Worked out before the verb acts, so a place is taken from the map as it stands at the
        // start of the step. Verbs without a place, such as "leave" and "remove", ignore this
        // point.
        const QPoint at = words.size() > 1 ? pointOf(words.at(1)) : QPoint();
        Qt::KeyboardModifiers modifiers;
        // The modifier words are looked for anywhere in the step, so their order does not matter.
        if (words.contains(QLatin1String("shift")))
            modifiers |= Qt::ShiftModifier;
        if (words.contains(QLatin1String("ctrl")))
            modifiers |= Qt::ControlModifier;
        // A plain move with no button held, the step that drives most hover changes.
        if (verb == QLatin1String("at")) {
            pointerTo(at);
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        } else if (verb == QLatin1String("press")) {
            // Since the point is resolved already, storing it as the new anchor cannot affect this
            // step's own "@" place.
            pointerTo(at);
            m_pressAt = at;
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        } else if (verb == QLatin1String("drag")) {
            // Moves report no changed button, only the held one. The left button in the held set
            // is what makes this a drag rather than a hover move.
            pointerTo(at);
            send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, modifiers);
        } else if (verb == QLatin1String("release")) {
            // The held set is already empty on release, as Qt reports the state after the change.
            // That ends the drag, and the items may hear hover again.
            pointerTo(at);
            send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        } else if (verb == QLatin1String("click")) {
            // Press and release at one spot with no move between them, so this cannot be taken for
            // a drag.
            pointerTo(at);
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
            send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        } else if (verb == QLatin1String("dblclick")) {
            // The order in which Qt reports a double click: press, release, then a double click
            // event in place of the second press, and a final release.
            pointerTo(at);
            send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
            send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
            m_clock -= 9990;
            send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, modifiers);
            send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
        } else if (verb == QLatin1String("leave")) {
            // Off the window: the viewport hears the pointer leave. The
            // platform learns first that the pointer was on the window.
            pointerTo(f.viewport()->rect().center());
            // A point 40 pixels above and to the left of the window's corner. The leave event
            // comes from the platform some time later, so the check keeps processing events until
            // the viewport no longer counts as under the mouse, and fails the step if that never
            // happens.
            QCursor::setPos(f.view()->window()->mapToGlobal(QPoint(-40, -40)));
            QTRY_VERIFY(!f.viewport()->underMouse());
        } else if (verb == QLatin1String("add")) {
            // An idea comes up under the resting pointer.
            const QPointF scene = f.view()->mapToScene(at);
            // The place is mapped back from the viewport so that the idea's centre lies exactly
            // under the pointer. With "empty+0,40" that is scene 0,-210, since the empty spot is
            // at -250.
            m_gamma = f.addIdea(QStringLiteral("gamma"), Vec2D(scene.x(), scene.y()));
            // Gives the canvas the chance to react while no mouse event is sent. The table expects
            // no hover line here: the new idea hears of the pointer with the next move.
            QCoreApplication::processEvents();
        } else if (verb == QLatin1String("remove")) {
            // And goes again.
            Orbel::Document::deleteIdea(m_gamma);
            // After this the stored idea pointer is stale until another "add". The table expects
            // the items to hear nothing, and the cursor to stay as it was until the pointer moves.
            QCoreApplication::processEvents();
        } else {
            // Names the whole step, so a typing mistake in a script fails its row at once instead
            // of passing as a step without events.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + command));
        }
    }

    // The tooltip the scene would show at the pointer: the topmost item
    // under it that has one.
    QString tooltipAt(const QPoint& at) const
    {
        // QGraphicsView lists the items from the top down, so the first with a tooltip wins. A
        // title without one lets its idea's show through, which is why the tables read "tip
        // idea:alpha" over alpha's title. A point outside the viewport, as after "leave", finds
        // nothing and gives "none".
        for (const QGraphicsItem* item : m_fixture->view()->items(at)) {
            if (!item->toolTip().isEmpty())
                return nameOf(item);
        }
        return QStringLiteral("none");
    }

private slots:
    // The services and singletons are shared by all rows: made once before the first and destroyed
    // once after the last, when cleanup() has already taken down the last map.
    void initTestCase() { Orbel::Test::makeCanvasServices(); }
    void cleanupTestCase() { Orbel::Util::Singleton::destroyAll(); }

    void init()
    {
        // Assigning a new fixture below destroys any earlier one along with its viewport, so
        // filters that might still refer to it have to go first.
        m_pointer.reset();
        m_recorder.reset();
        m_fixture = std::make_unique<InputFixture>();
        InputFixture& f = *m_fixture;
        // With alpha at the origin, its item and scene coordinates read the same in the tables.
        // Beta's differ by 360,40: scene 0,-250 is -360,-290 for beta.
        m_alpha = f.addIdea(QStringLiteral("alpha"), Vec2D(0, 0));
        m_beta = f.addIdea(QStringLiteral("beta"), Vec2D(360, 40));
        Orbel::Document::LinkNode* link = f.link(m_alpha, m_beta);
        QVERIFY(link);
        // A link title item is needed for the "linktitle" place; the check further down makes sure
        // the canvas has made one.
        link->setTitle(QStringLiteral("relates"));
        // No path touches these two distant ideas, and no table names them.
        f.addIdea(QStringLiteral("far left"), Vec2D(-1500, -1200));
        f.addIdea(QStringLiteral("far right"), Vec2D(1500, 1200));
        f.clearHistory();
        // Halfway between alpha at 0,0 and beta at 360,40, so that both ideas, the link and the
        // empty spot above are in view.
        f.centreOn(QPointF(180, 20));
        // Pending work of the canvas runs now, before its link item is asked for its title and
        // before anything is recorded.
        QCoreApplication::processEvents();
        CanvasLinkNode* linkItem = f.canvas()->linkItems().first();
        QVERIFY(linkItem->titleItem());
        // A drag point on the link, below the middle of it.
        m_dragPoint = new CanvasDragPoint(nullptr, 8.0, QPointF(180, 120), Qt::red);
        // The scene takes ownership here.
        f.canvas()->addItem(m_dragPoint);
        // Scene and name function are filled in before the filter is installed, because the first
        // hover event uses both. A filter on the application sees an item's events whichever
        // object sends them.
        m_recorder = std::make_unique<HoverRecorder>();
        m_recorder->scene = f.canvas();
        m_recorder->nameOf = [this](const QGraphicsItem* item) { return nameOf(item); };
        qApp->installEventFilter(m_recorder.get());
        // Must exist before the first step runs, or the platform's own mouse events would reach
        // the view as well.
        m_pointer = std::make_unique<PlatformPointer>(f.viewport());
        // Each row starts with the pointer off the window, so its first step onto an item yields
        // an enter event, wherever the row before ended. What this step logs is cleared before the
        // first scripted one.
        run(QStringLiteral("leave"));
    }
    // Takes things down in reverse of their need: the filters while the viewport is alive, the
    // drag point while its scene is, and then the fixture with the rest of the map.
    void cleanup()
    {
        m_pointer.reset();
        m_recorder.reset();
        delete m_dragPoint;
        m_dragPoint = nullptr;
        m_fixture.reset();
        Orbel::Test::flushDeletes();
    }

    // A table repeats each step after "> ", then lists the hover events of that step in order,
    // then one line after "= " with the cursor and tooltip once the step is over. The text has to
    // match exactly, spaces included.
    void pathsTellTheItems_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        // Recorded while the scene delivered hover itself: the canvas gives
        // the items the same.
        QTest::newRow("over the link's middle") << QStringLiteral("at empty; at link; at linktitle; at linktitle+2,0; at link+0,-1; at empty") << QStringList{
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at link"),
            QStringLiteral("enter link at 108.0,12.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("move link at 108.0,12.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at linktitle"),
            QStringLiteral("leave link at 181.0,20.0 scene 181.0,20.0 mods 0"),
            QStringLiteral("enter linktitle at 25.0,11.0 scene 181.0,20.0 mods 0"),
            QStringLiteral("move linktitle at 25.0,11.0 scene 181.0,20.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at linktitle+2,0"),
            QStringLiteral("move linktitle at 27.0,11.0 scene 183.0,20.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at link+0,-1"),
            QStringLiteral("leave linktitle at -48.0,2.0 scene 108.0,11.0 mods 0"),
            QStringLiteral("enter link at 108.0,11.0 scene 108.0,11.0 mods 0"),
            QStringLiteral("move link at 108.0,11.0 scene 108.0,11.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave link at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Moving onto the title does not leave the idea: the title enters on top of it and from
        // then on alone receives the moves. Going back, only the title leaves and the idea gets
        // moves again without a second enter.
        QTest::newRow("over ideas and titles") << QStringLiteral("at empty; at alpha; at alpha+3,0; at alpha.title; at alpha.title+2,1; at alpha; at empty") << QStringList{
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at alpha"),
            QStringLiteral("enter idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> at alpha+3,0"),
            QStringLiteral("move idea:alpha at 3.0,-46.0 scene 3.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> at alpha.title"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at alpha.title+2,1"),
            QStringLiteral("move title:alpha at 2.0,1.0 scene 2.0,1.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at alpha"),
            QStringLiteral("leave title:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave idea:alpha at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Unlike an idea, the link is left when its title is entered. A leave gives the new
        // pointer position in the old item's coordinates: the title had 25,11 at scene 181,20, so
        // at scene 108,12 it reads 25 - 73 = -48 and 11 - 8 = 3. Leaving beta from its title goes
        // inside out, title first and then idea.
        QTest::newRow("over the link and its title") << QStringLiteral("at empty; at link; at link+1,0; at linktitle; at link; at beta; at beta.title; at empty") << QStringList{
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at link"),
            QStringLiteral("enter link at 108.0,12.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("move link at 108.0,12.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at link+1,0"),
            QStringLiteral("move link at 109.0,12.0 scene 109.0,12.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at linktitle"),
            QStringLiteral("leave link at 181.0,20.0 scene 181.0,20.0 mods 0"),
            QStringLiteral("enter linktitle at 25.0,11.0 scene 181.0,20.0 mods 0"),
            QStringLiteral("move linktitle at 25.0,11.0 scene 181.0,20.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at link"),
            QStringLiteral("leave linktitle at -48.0,3.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("enter link at 108.0,12.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("move link at 108.0,12.0 scene 108.0,12.0 mods 0"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at beta"),
            QStringLiteral("leave link at 360.0,-6.0 scene 360.0,-6.0 mods 0"),
            QStringLiteral("enter idea:beta at 0.0,-46.0 scene 360.0,-6.0 mods 0"),
            QStringLiteral("move idea:beta at 0.0,-46.0 scene 360.0,-6.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:beta"),
            QStringLiteral("> at beta.title"),
            QStringLiteral("enter title:beta at 0.0,0.0 scene 360.0,40.0 mods 0"),
            QStringLiteral("move title:beta at 0.0,0.0 scene 360.0,40.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:beta"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave title:beta at -360.0,-290.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("leave idea:beta at -360.0,-290.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // The drag point takes hover but has neither a cursor of its own nor a tooltip, so only
        // the event lines tell that the pointer is over it.
        QTest::newRow("over a drag point") << QStringLiteral("at empty; at dragpoint; at dragpoint+1,1; at empty") << QStringList{
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at dragpoint"),
            QStringLiteral("enter dragpoint at 0.0,0.0 scene 180.0,120.0 mods 0"),
            QStringLiteral("move dragpoint at 0.0,0.0 scene 180.0,120.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at dragpoint+1,1"),
            QStringLiteral("move dragpoint at 1.0,1.0 scene 181.0,121.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave dragpoint at -180.0,-370.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Shift is 33554432, Ctrl is 67108864, and both together are their sum, 100663296. A leave
        // event carries the modifiers of the step that causes it, not those held when the item was
        // entered.
        QTest::newRow("modifiers held") << QStringLiteral("at empty; at alpha shift; at alpha.title ctrl; at link shift ctrl; at empty") << QStringList{
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at alpha shift"),
            QStringLiteral("enter idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 33554432"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 33554432"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> at alpha.title ctrl"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 67108864"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 67108864"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at link shift ctrl"),
            QStringLiteral("leave title:alpha at 108.0,12.0 scene 108.0,12.0 mods 100663296"),
            QStringLiteral("leave idea:alpha at 108.0,12.0 scene 108.0,12.0 mods 100663296"),
            QStringLiteral("enter link at 108.0,12.0 scene 108.0,12.0 mods 100663296"),
            QStringLiteral("move link at 108.0,12.0 scene 108.0,12.0 mods 100663296"),
            QStringLiteral("= cursor arrow, tip link"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave link at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // While the button is held and the idea moves, no item hears hover. After a drag by 40,20
        // the pointer is at scene 40,-26, that is 0,-46 moved along with the idea. On the way out,
        // scene 0,-250 is -40,-270 for the idea, because its origin is now at 40,20.
        QTest::newRow("drag an idea by its body") << QStringLiteral("at alpha; press alpha; drag @20,10; drag @40,20; release @40,20; at @42,21; at empty") << QStringList{
            QStringLiteral("> at alpha"),
            QStringLiteral("enter idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> press alpha"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> drag @20,10"),
            QStringLiteral("= cursor closed hand, tip idea:alpha"),
            QStringLiteral("> drag @40,20"),
            QStringLiteral("= cursor closed hand, tip idea:alpha"),
            // Selected, the idea shows its size handles: the pointer rests
            // on the top one.
            QStringLiteral("> release @40,20"),
            QStringLiteral("enter other:66036 at 0.0,4.0 scene 40.0,-26.0 mods 0"),
            QStringLiteral("move other:66036 at 0.0,4.0 scene 40.0,-26.0 mods 0"),
            QStringLiteral("= cursor size vertical, tip idea:alpha"),
            QStringLiteral("> at @42,21"),
            QStringLiteral("move other:66036 at 2.0,5.0 scene 42.0,-25.0 mods 0"),
            QStringLiteral("= cursor size vertical, tip idea:alpha"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave other:66036 at -40.0,-220.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("leave idea:alpha at -40.0,-270.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Entering idea and title in one step goes outside in, and only the title gets the move.
        // The title travels with the idea, so after the release the pointer is still at its
        // 0.0,0.0, now at scene 40,20, and no new enter is due.
        QTest::newRow("drag an idea by its title") << QStringLiteral("at alpha.title; press alpha.title; drag @20,10; drag @40,20; release @40,20; at @41,20; at empty") << QStringList{
            QStringLiteral("> at alpha.title"),
            QStringLiteral("enter idea:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> press alpha.title"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> drag @20,10"),
            QStringLiteral("= cursor closed hand, tip idea:alpha"),
            QStringLiteral("> drag @40,20"),
            QStringLiteral("= cursor closed hand, tip idea:alpha"),
            QStringLiteral("> release @40,20"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 40.0,20.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at @41,20"),
            QStringLiteral("move title:alpha at 1.0,0.0 scene 41.0,20.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave title:alpha at -40.0,-270.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("leave idea:alpha at -40.0,-270.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // The editor opens within the click step: the title leaves and the editor enters at the
        // same scene point, while the idea stays entered. Its coordinates run from its own corner,
        // so scene 0,0 is 50,50 there and scene 3,1 is 53,51. Once the click on empty canvas has
        // closed it, the title takes hover again.
        QTest::newRow("click into the title editor and out") << QStringLiteral("at alpha.title; click alpha.title; at alpha.title+1,0; at alpha.title+3,1; at empty; click empty; at alpha.title; at empty") << QStringList{
            QStringLiteral("> at alpha.title"),
            QStringLiteral("enter idea:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> click alpha.title"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("leave title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("enter editor:alpha at 50.0,50.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move editor:alpha at 50.0,50.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at alpha.title+1,0"),
            QStringLiteral("move editor:alpha at 51.0,50.0 scene 1.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at alpha.title+3,1"),
            QStringLiteral("move editor:alpha at 53.0,51.0 scene 3.0,1.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave editor:alpha at 50.0,-200.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("leave idea:alpha at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> click empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at alpha.title"),
            QStringLiteral("enter idea:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave title:alpha at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("leave idea:alpha at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // The editor is open after the first click, so the second half of the double click falls
        // on it. That is the second move of the editor at the same point, which a single click
        // does not give.
        QTest::newRow("double click on the title") << QStringLiteral("at alpha.title; dblclick alpha.title; at alpha.title+2,0; at empty; click empty; at empty+1,0") << QStringList{
            QStringLiteral("> at alpha.title"),
            QStringLiteral("enter idea:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> dblclick alpha.title"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("leave title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("enter editor:alpha at 50.0,50.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move editor:alpha at 50.0,50.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move editor:alpha at 50.0,50.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at alpha.title+2,0"),
            QStringLiteral("move editor:alpha at 52.0,50.0 scene 2.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> at empty"),
            QStringLiteral("leave editor:alpha at 50.0,-200.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("leave idea:alpha at 0.0,-250.0 scene 0.0,-250.0 mods 0"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> click empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at empty+1,0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Leaving the window makes both title and idea leave, innermost first, with a position
        // outside the view. The viewport's cursor stays as it last was and only the next move over
        // empty canvas sets the arrow, so "open hand" together with "tip none" is right here.
        QTest::newRow("leave the view and come back") << QStringLiteral("at alpha; leave; at alpha; at alpha.title; leave; at empty") << QStringList{
            QStringLiteral("> at alpha"),
            QStringLiteral("enter idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> leave"),
            QStringLiteral("leave idea:alpha at -253.0,-313.0 scene -253.0,-313.0 mods 0"),
            QStringLiteral("= cursor open hand, tip none"),
            QStringLiteral("> at alpha"),
            QStringLiteral("enter idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("move idea:alpha at 0.0,-46.0 scene 0.0,-46.0 mods 0"),
            QStringLiteral("= cursor open hand, tip idea:alpha"),
            QStringLiteral("> at alpha.title"),
            QStringLiteral("enter title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("move title:alpha at 0.0,0.0 scene 0.0,0.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:alpha"),
            QStringLiteral("> leave"),
            QStringLiteral("leave title:alpha at -253.0,-313.0 scene -253.0,-313.0 mods 0"),
            QStringLiteral("leave idea:alpha at -253.0,-313.0 scene -253.0,-313.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip none"),
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Covers items that change while no mouse event arrives. After "add" the tooltip line
        // still says "none" and the cursor is still the arrow; the next move at the same point
        // brings the enter events. After "remove" the tooltip is gone at once, but the cursor
        // stays an ibeam until the pointer moves.
        QTest::newRow("ideas come and go under a still pointer") << QStringLiteral("at empty+0,40; add empty+0,40; at empty+0,40; at empty+1,40; remove; at empty+2,40; at empty+200,0") << QStringList{
            QStringLiteral("> at empty+0,40"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> add empty+0,40"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at empty+0,40"),
            QStringLiteral("enter idea:gamma at 0.0,0.0 scene 0.0,-210.0 mods 0"),
            QStringLiteral("enter title:gamma at 0.0,0.0 scene 0.0,-210.0 mods 0"),
            QStringLiteral("move title:gamma at 0.0,0.0 scene 0.0,-210.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:gamma"),
            QStringLiteral("> at empty+1,40"),
            QStringLiteral("move title:gamma at 1.0,0.0 scene 1.0,-210.0 mods 0"),
            QStringLiteral("= cursor ibeam, tip idea:gamma"),
            QStringLiteral("> remove"),
            QStringLiteral("= cursor ibeam, tip none"),
            QStringLiteral("> at empty+2,40"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at empty+200,0"),
            QStringLiteral("= cursor arrow, tip none"),
        };
        // Nothing lies under this path, so the row expects no hover event at all and the arrow
        // throughout, also while the button is held.
        QTest::newRow("rubber band on empty canvas") << QStringLiteral("at empty; press empty; drag @30,30; release @30,30; at @31,31") << QStringList{
            QStringLiteral("> at empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> press empty"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> drag @30,30"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> release @30,30"),
            QStringLiteral("= cursor arrow, tip none"),
            QStringLiteral("> at @31,31"),
            QStringLiteral("= cursor arrow, tip none"),
        };
    }
    void pathsTellTheItems()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QStringList log;
        for (const QString& command : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // The piece after a semicolon starts with a blank. It has to go because the step's
            // text is itself a line of the log.
            const QString step = command.trimmed();
            // Drops what init() or the step before left behind, so the lines copied below belong
            // to this step alone.
            m_recorder->log.clear();
            run(step);
            // A failed check inside run() returns only from run(). Without this test the remaining
            // steps would run on a map in an unknown state and bury the first failure.
            if (QTest::currentTestFailed())
                return;
            log.append(QStringLiteral("> ") + step);
            // No item takes hover from the scene or keeps a cursor, except an
            // editor's proxy the cursor of its widget: the scene then never
            // searches the items at the pointer for hover.
            for (const QGraphicsItem* item : m_fixture->canvas()->items()) {
                // Checked after every step and not once at the start, because steps create items,
                // such as the title editor and the size handles.
                QVERIFY2(!item->acceptHoverEvents(), qPrintable(nameOf(item)));
                QVERIFY2(!item->hasCursor() || item->type() == QGraphicsProxyWidget::Type, qPrintable(nameOf(item)));
            }
            log.append(m_recorder->log);
            // Read from the platform and not from the step, since "leave" and "remove" name no
            // place. After "leave" it lies outside the viewport, where no item is found.
            const QPoint pointer = m_fixture->viewport()->mapFromGlobal(QCursor::pos());
            log.append(QStringLiteral("= cursor %1, tip %2")
                           .arg(shapeName(m_fixture->viewport()->cursor().shape()), tooltipAt(pointer)));
        }
        // Prints the log in the layout of the rows above, indentation included, so it can be
        // pasted in. The comparison still runs afterwards, so a recording of changed behaviour
        // also reports a failure.
        if (qEnvironmentVariableIsSet("ORBEL_HOVER_RECORD")) {
            QString rows = QStringLiteral("        QTest::newRow(\"%1\") << QStringLiteral(\"%2\") << QStringList{\n")
                               .arg(QString::fromLatin1(QTest::currentDataTag()), script);
            for (const QString& line : std::as_const(log))
                rows += QStringLiteral("            QStringLiteral(\"%1\"),\n").arg(line);
            rows += QStringLiteral("        };\n");
            qInfo().noquote() << "\n" << rows;
        }
        for (qsizetype i = 0; i < std::max(log.size(), expected.size()); ++i) {
            if (log.value(i) != expected.value(i))
                QFAIL(qPrintable(QStringLiteral("line %1: got \"%2\", expected \"%3\"")
                                     .arg(i)
                                     .arg(log.value(i), expected.value(i))));
        }
    }
};

ORBEL_TEST_MAIN(TestHoverDelivery)

#include "tst_hoverdelivery.moc"
