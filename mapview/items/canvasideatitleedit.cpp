/*
 * Embeds a text widget in a graphics proxy so an idea's title can be typed in place on the canvas.
 * Calls for font, colours, limits and text are forwarded to the widget through a guarded pointer
 * and do nothing once it is gone. What is typed goes out as textChanged, and Return goes out as a
 * signal whose receiver may close the editor while the key is still being handled. When the widget
 * resizes itself, the event filter moves the proxy to match.
 */
#include "mapview/items/canvasideatitleedit.h"

#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasstateroot.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "media/markup/texteditstyle.h"

#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QTextCursor>

namespace Orbel::MMView {

CanvasIdeaTitleEdit::CanvasIdeaTitleEdit(CanvasIdeaNode* item, bool iconInBackground, double iconBrightness)
    : CanvasTitleEdit(item ? item->root() : nullptr, item)
    , m_item(item)
    , m_openTime(QTime::currentTime())
{
    m_textEdit = new CanvasIdeaTitleTextEdit(item, iconInBackground, iconBrightness);
    m_textEdit->setPlaceholderText(tr("[Idea Title]"));
    embed(m_textEdit);
    // Made closed: the owner opens it.
    setVisible(false);
    // ClickFocus leaves the proxy out of the Tab chain: a click focuses it, tabbing does not.
    setFocusPolicy(Qt::ClickFocus);
    setFlag(ItemIsFocusable);
    connect(m_textEdit, &QTextEdit::textChanged, this, &CanvasIdeaTitleEdit::onTextChanged, Qt::UniqueConnection);
    // Installed after the proxy's own filter, so it sees a growth of the
    // widget before the proxy follows it.
    m_textEdit->installEventFilter(this);
}

CanvasIdeaTitleEdit::~CanvasIdeaTitleEdit()
{
    // The text widget may have been destroyed first. Otherwise the filter comes off here, while
    // this object is still whole, before the base destructors run.
    if (m_textEdit)
        m_textEdit->removeEventFilter(this);
}

CanvasIdeaTitleTextEdit* CanvasIdeaTitleEdit::textEdit() const
{
    return m_textEdit.data();
}

void CanvasIdeaTitleEdit::showEdit()
{
    // Redrawn before showing, so the first paint already has the idea's current shape and fill.
    if (m_textEdit)
        m_textEdit->updateBackground();
    show();
    if (m_textEdit)
        m_textEdit->setFocus(Qt::MouseFocusReason);
    // Restarted at each opening; the constructor's time counts only until the first one.
    m_openTime = QTime::currentTime();
}

void CanvasIdeaTitleEdit::hideEdit()
{
    hide();
    setEditZoom(1.0);
}

bool CanvasIdeaTitleEdit::isEditVisible() const
{
    return isVisible();
}

void CanvasIdeaTitleEdit::setEditFont(const QFont& font)
{
    if (m_textEdit)
        UIUtil::setTextEditFontStyle(m_textEdit, font);
}

void CanvasIdeaTitleEdit::setEditColors(const QColor& background, const QColor& selectionBackground,
                                        const QColor& selectedText, const QColor& text)
{
    if (!m_textEdit)
        return;
    // The colour must be in the palette before updateBackground() runs, because the picture is
    // filled from the palette; the other way round it would keep the old colour.
    CanvasIdeaTitleTextEdit::setWidgetBackgroundColor(m_textEdit, background);
    m_textEdit->setTextColor(text);
    UIUtil::setTextEditSelectionColors(m_textEdit, selectionBackground, selectedText);
    m_textEdit->updateBackground();
}

void CanvasIdeaTitleEdit::setEditBackgroundColor(const QColor& color)
{
    if (!m_textEdit)
        return;
    CanvasIdeaTitleTextEdit::setWidgetBackgroundColor(m_textEdit, color);
    m_textEdit->updateBackground();
}

void CanvasIdeaTitleEdit::setEditTextColor(const QColor& color)
{
    if (m_textEdit)
        UIUtil::setTextEditTextColor(m_textEdit, color);
}

void CanvasIdeaTitleEdit::setEditFrameStyle(int style)
{
    if (m_textEdit)
        m_textEdit->setFrameStyle(style);
}

void CanvasIdeaTitleEdit::setEditLineWidth(int width)
{
    if (m_textEdit)
        m_textEdit->setLineWidth(width);
}

void CanvasIdeaTitleEdit::setEditMinimumSize(const QSizeF& size)
{
    // Each side is limited on its own: with a growth limit of 800 × 600, a request for 1000 × 200
    // becomes 800 × 200.
    if (m_textEdit)
        m_textEdit->setMinimumSize(size.toSize().boundedTo(m_textEdit->growthLimit()));
}

void CanvasIdeaTitleEdit::setEditMaximumSize(const QSizeF& size)
{
    if (m_textEdit)
        m_textEdit->setMaximumSize(size.toSize().boundedTo(m_textEdit->growthLimit()));
}

void CanvasIdeaTitleEdit::setEditMinimumWidth(int width)
{
    if (m_textEdit)
        m_textEdit->setMinimumWidth(width);
}

void CanvasIdeaTitleEdit::setEditMaximumWidth(int width)
{
    if (m_textEdit)
        m_textEdit->setMaximumWidth(width);
}

QSizeF CanvasIdeaTitleEdit::editSize() const
{
    // Without the widget the size is invalid (-1 × -1), not zero.
    return m_textEdit ? QSizeF(m_textEdit->size()) : QSizeF();
}

void CanvasIdeaTitleEdit::setEditGeometry(const QRectF& rect)
{
    // The origin is taken from the new bounds, so it must follow setGeometry(); scaling then works
    // about the editor's centre.
    setGeometry(rect);
    setTransformOriginPoint(boundingRect().center());
}

void CanvasIdeaTitleEdit::setText(const QString& text)
{
    if (m_textEdit)
        m_textEdit->setPlainText(text);
}

QString CanvasIdeaTitleEdit::text() const
{
    // Line breaks count as white space, so "Two", a newline and "words" come back as "Two words".
    return m_textEdit ? m_textEdit->toPlainText().simplified() : QString();
}

void CanvasIdeaTitleEdit::setReadOnly(bool readOnly)
{
    if (m_textEdit)
        m_textEdit->setReadOnly(readOnly);
}

void CanvasIdeaTitleEdit::setWordWrap(bool wrap)
{
    // When wrapping, a word wider than the widget is broken inside the word.
    if (m_textEdit)
        m_textEdit->setWordWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
}

QMenu* CanvasIdeaTitleEdit::createContextMenu(const QPoint& point)
{
    // The caller owns the returned menu.
    return m_textEdit ? m_textEdit->createStandardContextMenu(point) : nullptr;
}

void CanvasIdeaTitleEdit::setTitleEditFocus()
{
    if (!m_textEdit)
        return;
    // textCursor() hands out a copy, so the move takes effect only once it is set back. MoveAnchor
    // also drops the selection, so the next key appends instead of replacing.
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    m_textEdit->setTextCursor(cursor);
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void CanvasIdeaTitleEdit::onTextChanged()
{
    // setText() leads here too, as setPlainText() fires the widget's signal. The text sent is the
    // simplified one, so typing a trailing space sends the same title again.
    if (m_textEdit && m_textEdit->document())
        emit textChanged(text());
}

void CanvasIdeaTitleEdit::handleTitleEditSizeChangeRequest(const QSize& size)
{
    // Changing the proxy's geometry can resize the widget, which comes back here through the event
    // filter; the flag ends that round trip.
    if (m_recentring || !size.isValid())
        return;
    m_recentring = true;
    const QRectF old = geometry();
    // The centre stays put: left 100 and width 200 growing to 260 gives 100 + 100 - 130 = 70, so
    // the editor spans 70 to 330 around 200 as before.
    const QRectF next(old.left() + int(old.width() / 2) - size.width() / 2,
                      old.top() + int(old.height() / 2) - size.height() / 2, size.width(), size.height());
    setGeometry(next);
    resize(size);
    setTransformOriginPoint(boundingRect().center());
    m_recentring = false;
}

void CanvasIdeaTitleEdit::keyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    const int key = event->key();
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int mode = root() ? root()->mode() : CanvasStateRoot::NormalMode;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ctrl counts only in linked brainstorming; in the other modes Ctrl+Return commits like a
        // plain Return.
        if (control && mode == CanvasStateRoot::LinkedBrainstormMode)
            emit ctrlReturnPressed();
        else
            emit returnPressed(mode == CanvasStateRoot::BrainstormMode || mode == CanvasStateRoot::LinkedBrainstormMode);
        // Directly connected receivers have run by now, so visibility shows what they decided. If
        // the editor is still open, the key falls through to the text widget below.
        if (!isEditVisible()) {
            // The owner took the title and closed the editor: the key is not
            // typed into the hidden text. A plain Return goes on to the
            // canvas, which knows it closed an editor and opens nothing;
            // Ctrl+Return, which the canvas reads as "open the idea's
            // window", ends here.
            if (control) {
                event->accept();
                // The accepted key does not travel on to the canvas, so the mark is cleared here.
                if (auto* canvas = qobject_cast<Canvas*>(scene()))
                    canvas->setReturnClosedTitleEdit(false);
            } else {
                event->ignore();
            }
            return;
        }
    } else if (key == Qt::Key_Escape) {
        // Escape drops what was typed; the canvas then closes the editor.
        if (const auto* owner = qobject_cast<const CanvasItem*>(parentObject()))
            setText(owner->title());
        // Left unaccepted so that Escape reaches the canvas. Putting the stored title back has
        // already sent textChanged with it.
        event->ignore();
        return;
    }
    QGraphicsProxyWidget::keyPressEvent(event);
}



void CanvasIdeaTitleEdit::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (event && m_textEdit)
        m_textEdit->selectMisspelledWordAt(event->pos().toPoint());
    CanvasTitleEdit::contextMenuEvent(event);
}

bool CanvasIdeaTitleEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The filter only watches: the resize still goes to the base filter, whose answer decides
    // whether the widget receives it.
    if (watched == m_textEdit && event && event->type() == QEvent::Resize)
        handleTitleEditSizeChangeRequest(static_cast<QResizeEvent*>(event)->size());
    return CanvasTitleEdit::eventFilter(watched, event);
}

} // namespace Orbel::MMView
