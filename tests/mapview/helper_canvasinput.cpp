/*
 * Drives a canvas the way a user's mouse would: it builds a document, its canvas and a shown view,
 * then delivers hand-made events straight to the view's viewport. Press, move, release, click and
 * drag all go through send(), which stamps each event from the shared m_clock, while doubleClick()
 * advances that clock itself for the event in the middle. They take viewport pixels, which
 * viewPoint() works out from scene points or idea items, so the view has to be placed, for
 * instance with centreOn(), before the points are computed. sendMouse() and the message box
 * helpers need no fixture.
 */
#include "tests/mapview/helper_canvasinput.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/items/canvasideanode.h"
#include "model/document/documentobj.h"
#include "model/idea/ideacreation.h"
#include "model/idea/ideanode.h"
#include "model/idea/linksbetweenideas.h"
#include "model/node/layerednode.h"
#include "model/ops/documentundostack.h"
#include "tests/mapview/helper_canvasfixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

namespace Orbel::Test {

InputFixture::InputFixture(const QSize& size)
    : m_document(std::make_unique<Orbel::Document::DocumentObj>())
{
    m_document->createDefaultNodes();
    m_document->setState(Orbel::Document::Node::Active);
    m_canvas = new Orbel::MMView::Canvas(nullptr, m_document->documentNode(), nullptr, QUuid::createUuid());
    m_view = std::make_unique<Orbel::MMView::CanvasView>(m_canvas, nullptr);
    m_view->setFitOnNextShow(false);
    m_view->resize(size);
    m_canvas->setDocumentNode(m_document->documentNode());
    m_view->show();
    // A timeout only warns, so the fixture still comes up and the test goes on.
    if (!QTest::qWaitForWindowExposed(m_view.get()))
        qWarning("the canvas view was not exposed");
}

InputFixture::~InputFixture()
{
    // The view goes before the canvas it shows, and the canvas before the document whose node it
    // was given. A QGraphicsView does not own its scene, hence the explicit delete; flushDeletes()
    // then finishes what was put off.
    m_view.reset();
    delete m_canvas;
    m_document.reset();
    flushDeletes();
}

Orbel::Document::LayeredNode* InputFixture::layers() const
{
    return m_document->documentNode();
}

Orbel::Document::DocumentUndoStack* InputFixture::stack() const
{
    return m_document->undoStack();
}

QWidget* InputFixture::viewport() const
{
    return m_view->viewport();
}

Orbel::Document::IdeaNode* InputFixture::addIdea(const QString& title, const Orbel::UIUtil::Vec2D& at, int kind)
{
    Orbel::Document::IdeaNode* idea = Orbel::Document::createIdeaUndoable(kind, layers(), 0, at);
    if (idea)
        idea->setTitle(title);
    return idea;
}

Orbel::Document::LinkNode* InputFixture::link(Orbel::Document::IdeaNode* from, Orbel::Document::IdeaNode* to)
{
    // The id of from is passed twice, as one end of the link and as its parent end. Both ideas are
    // dereferenced, so neither may be null.
    return Orbel::Document::addLinkBetween(layers(), 0, from->id(), to->id(), Orbel::UIUtil::Vec2DList(),
                                           from->id());
}

Orbel::MMView::CanvasIdeaNode* InputFixture::itemOf(const Orbel::Document::IdeaNode* idea) const
{
    return m_canvas->canvasItemForId(idea);
}

bool InputFixture::settled() const
{
    if (m_canvas->isAnimating())
        return false;
    // Items can move on their own while the canvas itself is at rest, so each is asked as well;
    // null entries are passed over.
    for (const Orbel::MMView::CanvasIdeaNode* item : m_canvas->ideaItems()) {
        if (item && item->isMoveAnimationRunning())
            return false;
    }
    return true;
}

void InputFixture::clearHistory()
{
    m_document->clearUndoStack();
    m_document->setClean();
}

void InputFixture::centreOn(const QPointF& scenePoint)
{
    m_canvas->recalculateSceneRect(false);
    // A scene larger than the view: growing it during a drag does not
    // shift the view under the pointer.
    const QRectF large = m_canvas->sceneRect().united(QRectF(-4000, -4000, 8000, 8000));
    // The union keeps a map that reaches further out whole: one spanning x from -100 to 5000 gives
    // -4000 to 5000, not a cut at 4000.
    m_canvas->setCanvasRect(large);
    m_canvas->setSceneRect(large);
    m_view->centerOn(scenePoint);
    QCoreApplication::processEvents();
}

QPoint InputFixture::viewPoint(const QPointF& scenePoint) const
{
    // Rounded to whole pixels, and valid only until the view scrolls or zooms.
    return m_view->mapFromScene(scenePoint);
}

QPoint InputFixture::viewPoint(const Orbel::Document::IdeaNode* idea) const
{
    const Orbel::MMView::CanvasIdeaNode* item = itemOf(idea);
    // An idea without an item gives (0, 0), which reads as the viewport's top left corner.
    return item ? viewPoint(item->pos()) : QPoint();
}

void sendMouse(QWidget* viewport, int type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // As in Qt, button is the one that changed and buttons are those held afterwards: a left
    // release has LeftButton and then NoButton. The event can live on the stack because
    // sendEvent() delivers it before returning.
    QMouseEvent event(QEvent::Type(type), QPointF(at), QPointF(viewport->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(viewport, &event);
}

bool clickMessageBoxButton(int standardButton)
{
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<QMessageBox*>(widget); shown && shown->isVisible())
            box = shown;
    }
    // button() gives null for a standard button the box lacks, so a missing box and a missing
    // button both end in false.
    QAbstractButton* button = box ? box->button(QMessageBox::StandardButton(standardButton)) : nullptr;
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void answerNextModalBox(int standardButton)
{
    // Polled from the box's own event loop once it runs.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // Start this before the code that opens the box, since exec() blocks its caller. A box without
    // the wanted button is left alone and the polling goes on.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, standardButton] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* button = box->button(QMessageBox::StandardButton(standardButton))) {
                // Stopped before the click, so that a box opened as a result of it is not answered
                // too. The timer's own slot is still running, hence deleteLater().
                poll->stop();
                poll->deleteLater();
                button->click();
            }
        }
    });
    poll->start();
}

bool InputFixture::drop(QMimeData* data, const QPoint& at)
{
    QWidget* target = viewport();
    // The drop comes last because a graphics scene by default hands it to the item that accepted
    // the preceding drag move. The data stays the caller's.
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent moved(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &moved);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

void InputFixture::send(int type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers modifiers)
{
    // Events carry a made-up clock, far enough apart that separate clicks
    // never make a double click unless asked for.
    m_clock += type == QEvent::MouseButtonPress ? 10000 : 10;
    QMouseEvent event(QEvent::Type(type), QPointF(at), QPointF(viewport()->mapToGlobal(at)), button, buttons,
                      modifiers, QPointingDevice::primaryPointingDevice());
    // From a clock at 0, one click is stamped 10000 and 10010, and the next press comes at 20010.
    event.setTimestamp(quint64(m_clock));
    QApplication::sendEvent(viewport(), &event);
}

void InputFixture::press(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
}

void InputFixture::move(const QPoint& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // No button changes during a move, so only the held ones are given; pass Qt::NoButton for a
    // plain hover.
    send(QEvent::MouseMove, at, Qt::NoButton, buttons, modifiers);
}

void InputFixture::release(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
}

void InputFixture::click(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    press(at, modifiers);
    release(at, modifiers);
}

void InputFixture::doubleClick(const QPoint& at)
{
    // Qt's sequence is press, release, double click, release, the third standing in for a second
    // press. From a clock at 0 the stamps are 10000, 10010, 10020 and 10040.
    press(at);
    release(at);
    m_clock += 10;
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(at), QPointF(viewport()->mapToGlobal(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
    event.setTimestamp(quint64(m_clock));
    QApplication::sendEvent(viewport(), &event);
    m_clock += 10;
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
}

void InputFixture::drag(const QPoint& from, const QPoint& to, int steps)
{
    press(from);
    // Counting from 1 makes the last move land exactly on to: from x 0 to 100 in 4 steps gives 25,
    // 50, 75, 100. With steps at 0 the release follows the press directly.
    for (int i = 1; i <= steps; ++i)
        move(from + (to - from) * i / steps);
    release(to);
}

} // namespace Orbel::Test
