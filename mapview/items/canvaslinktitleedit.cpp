/*
 * Runs a text edit widget inside the scene as the in-place editor of a link title, from opening to
 * closing. showEdit remembers the link's z value before raising the link and hideEdit puts it
 * back, so the two calls go in pairs. Changed text leaves through the textChanged signal, while
 * Return and Escape are handled before the widget sees them. The link and the widget are held by
 * pointers that turn null when their object is destroyed, so the methods test them before use.
 */
#include "mapview/items/canvaslinktitleedit.h"

#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "mapview/items/canvaslinknode.h"
#include "mapview/items/canvaslinktitletextedit.h"

#include <QFocusEvent>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextFormat>

namespace Orbel::MMView {

CanvasLinkTitleEdit::CanvasLinkTitleEdit(CanvasLinkNode* link)
    : CanvasTitleEdit(link ? link->root() : nullptr, link)
    , m_linkItem(link)
    , m_savedLinkZValue(link ? link->zValue() : 0.0)
    , m_openTime(QTime::currentTime())
{
    m_textEdit = new CanvasLinkTitleTextEdit(link);
    // No scroll bars at first, because the text edit grows with its text; its viewportEvent lets
    // the vertical one back in once the growth limit is reached.
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setAcceptRichText(false);
    // Tab leaves the title (and so takes it) rather than typing into it.
    m_textEdit->setTabChangesFocus(true);
    m_textEdit->setFrameStyle(QFrame::Box);
    m_textEdit->setMinimumHeight(20);
    m_textEdit->setMinimumWidth(100);
    m_textEdit->setLineWidth(2);
    m_textEdit->setPlaceholderText(tr("[Link Title]"));
    embed(m_textEdit);
    // Made closed: the owner opens it.
    setVisible(false);
    setFocusPolicy(Qt::ClickFocus);
    setFlag(ItemIsFocusable);
    connect(m_textEdit, &QTextEdit::textChanged, this, &CanvasLinkTitleEdit::onTextChanged, Qt::UniqueConnection);
}

CanvasLinkTitleEdit::~CanvasLinkTitleEdit() = default;

CanvasLinkTitleTextEdit* CanvasLinkTitleEdit::textEdit() const
{
    return m_textEdit.data();
}

CanvasLinkNode* CanvasLinkTitleEdit::linkItem() const
{
    return m_linkItem.data();
}

// Saves the link's z value on every opening, since it may have changed since the constructor read
// it. The saving must come before the raise, or hideEdit would leave the link in front.
void CanvasLinkTitleEdit::showEdit()
{
    show();
    m_openTime = QTime::currentTime();
    if (m_linkItem) {
        m_savedLinkZValue = m_linkItem->zValue();
        // The whole link comes to the front while its title is typed.
        m_linkItem->setZValue(CanvasIdeaNode::MaxZ);
    }
    // Z values order siblings only: the editor stays at 0 among the link's children and is lifted
    // together with the link.
    setZValue(0);
}

void CanvasLinkTitleEdit::hideEdit()
{
    hide();
    setEditZoom(1.0);
    if (m_linkItem) {
        m_linkItem->setZValue(m_savedLinkZValue);
        // The title comes back only where the link shows one: an emptied
        // title stays away.
        m_linkItem->updateTitleVisibility();
    } else if (QGraphicsTextItem* title = m_textEdit ? m_textEdit->titleItem() : nullptr) {
        // With the link gone there is nothing left to decide on visibility, so the title item is
        // shown directly.
        title->show();
    }
}

bool CanvasLinkTitleEdit::isEditVisible() const
{
    return isVisible();
}

void CanvasLinkTitleEdit::setEditFont(const QFont& font)
{
    setFont(font);
}

// Ignores all four colours; setEditBackgroundColor and setEditTextColor are the setters here that
// reach the text edit.
void CanvasLinkTitleEdit::setEditColors(const QColor&, const QColor&, const QColor&, const QColor&)
{
}

void CanvasLinkTitleEdit::setEditBackgroundColor(const QColor& color)
{
    if (m_textEdit)
        m_textEdit->setTextBackgroundColor(color);
}

void CanvasLinkTitleEdit::setEditTextColor(const QColor& color)
{
    if (m_textEdit)
        m_textEdit->setTextColor(color);
}

// Rounds to whole pixels and holds the size to growthLimit, as the maximum size setter does; the
// two width setters pass their value on as given.
void CanvasLinkTitleEdit::setEditMinimumSize(const QSizeF& size)
{
    if (m_textEdit)
        m_textEdit->setMinimumSize(size.toSize().boundedTo(m_textEdit->growthLimit()));
}

void CanvasLinkTitleEdit::setEditMaximumSize(const QSizeF& size)
{
    if (m_textEdit)
        m_textEdit->setMaximumSize(size.toSize().boundedTo(m_textEdit->growthLimit()));
}

void CanvasLinkTitleEdit::setEditMinimumWidth(int width)
{
    if (m_textEdit)
        m_textEdit->setMinimumWidth(width);
}

void CanvasLinkTitleEdit::setEditMaximumWidth(int width)
{
    if (m_textEdit)
        m_textEdit->setMaximumWidth(width);
}

QSizeF CanvasLinkTitleEdit::editSize() const
{
    return size();
}

void CanvasLinkTitleEdit::setEditGeometry(const QRectF& rect)
{
    setGeometry(rect);
    // Scaling and rotation then work about the editor's middle. The centre depends on the size, so
    // this has to follow setGeometry.
    setTransformOriginPoint(boundingRect().center());
}

// Replaces the whole text and centres every paragraph. Merging the block format changes the
// alignment alone and keeps the other paragraph settings.
void CanvasLinkTitleEdit::setText(const QString& text)
{
    if (!m_textEdit)
        return;
    m_textEdit->setPlainText(text);
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    // A selection left over the whole document would be replaced by the next key typed.
    cursor.clearSelection();
    m_textEdit->setTextCursor(cursor);
}

QString CanvasLinkTitleEdit::text() const
{
    return m_textEdit ? m_textEdit->toPlainText() : QString();
}

void CanvasLinkTitleEdit::setReadOnly(bool readOnly)
{
    if (m_textEdit)
        m_textEdit->setReadOnly(readOnly);
}

// The caller owns the returned menu and has to delete it; null when the text edit is gone.
QMenu* CanvasLinkTitleEdit::createContextMenu(const QPoint&)
{
    return m_textEdit ? m_textEdit->createStandardContextMenu() : nullptr;
}

// Puts the cursor after the last character with nothing selected, so typing adds to the title.
void CanvasLinkTitleEdit::setTitleEditFocus()
{
    if (!m_textEdit)
        return;
    QTextCursor cursor = m_textEdit->textCursor();
    cursor.movePosition(QTextCursor::End, QTextCursor::MoveAnchor);
    m_textEdit->setTextCursor(cursor);
    m_textEdit->setFocus(Qt::OtherFocusReason);
}

void CanvasLinkTitleEdit::onTextChanged()
{
    emit textChanged(text());
}

// Resizes about the centre. An editor at (10, 20) of 100 by 40 asked for 200 by 60 moves to left
// 10 + 50 - 100 = -40 and top 20 + 20 - 30 = 10, so its centre stays at (60, 40). A size with a
// negative side is dropped.
void CanvasLinkTitleEdit::handleTitleEditSizeChangeRequest(const QSize& size)
{
    if (!size.isValid())
        return;
    const QRectF old = geometry();
    setGeometry(QRectF(old.left() + int(old.width() / 2) - size.width() / 2,
                       old.top() + int(old.height() / 2) - size.height() / 2, size.width(), size.height()));
    resize(size);
}

void CanvasLinkTitleEdit::keyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Never typed into the title: a Return commits it.
        event->ignore();
        emit returnPressed(false);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape drops what was typed; the canvas then closes the editor,
        // which takes the title back unchanged.
        if (m_linkItem)
            setText(m_linkItem->title());
        event->ignore();
        return;
    }
    // The other keys go through the proxy to the embedded text edit.
    QGraphicsProxyWidget::keyPressEvent(event);
}



// The text edit is asked before the base class handles the event, so that a menu would find the
// selection already settled; selectMisspelledWordAt itself leaves the selection alone.
void CanvasLinkTitleEdit::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (event && m_textEdit)
        m_textEdit->selectMisspelledWordAt(event->pos().toPoint());
    CanvasTitleEdit::contextMenuEvent(event);
}

} // namespace Orbel::MMView
