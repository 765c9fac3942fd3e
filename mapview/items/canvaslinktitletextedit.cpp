/*
 * Keeps the text widget of a link title large enough for its text, in the proportion given by
 * Ratio and within growthLimit. Growth starts in two places: resizeEvent corrects a size set from
 * outside, and viewportEvent enlarges the widget when a paint finds the document larger than the
 * viewport. Both also pass the new width to the title item. Pasted content is reduced to text, and
 * the accessibility methods describe the current text and report moves, opening and closing.
 */
#include "mapview/items/canvaslinktitletextedit.h"

#include "mapview/access/canvasaccessiblefactory.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideatitletextedit.h"
#include "mapview/items/canvaslinknode.h"

#include <QGraphicsTextItem>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// Cuts a length down to whole pixels: 12.9 gives 12 and -3 gives 0. Infinite or undefined values
// give 0 and large ones stop at a million, because converting a double outside the range of int is
// undefined.
int whole(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, 0.0, 1e6));
}

} // namespace

CanvasLinkTitleTextEdit::CanvasLinkTitleTextEdit(CanvasLinkNode* link, QWidget* parent)
    : QTextEdit(parent)
    , m_linkItem(link)
{
    // Windows opened as children of this editor are not embedded into the scene automatically.
    setWindowFlag(Qt::BypassGraphicsProxyWidget);
}

CanvasLinkTitleTextEdit::~CanvasLinkTitleTextEdit() = default;

QGraphicsTextItem* CanvasLinkTitleTextEdit::titleItem() const
{
    return m_titleItem.data();
}

// Null is allowed and leaves the editor without a title item; setTitleTextWidth then does nothing.
void CanvasLinkTitleTextEdit::setTitleItem(QGraphicsTextItem* item)
{
    m_titleItem = item;
}

void CanvasLinkTitleTextEdit::selectMisspelledWordAt(const QPoint&)
{
    // Without a spell adapter no word is misspelled.
}

QString CanvasLinkTitleTextEdit::accessibleTitleName() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? tr("Empty Link title editor") : tr("Link title editor, %1").arg(text);
}

QString CanvasLinkTitleTextEdit::accessibleTitleDescription() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? tr("Link title editor with no text") : tr("Link title editor with text %1").arg(text);
}

QAccessible::State CanvasLinkTitleTextEdit::accessibleTitleState() const
{
    QAccessible::State state;
    state.invisible = !isVisible();
    return state;
}

void CanvasLinkTitleTextEdit::onAccessibleXYZChanged()
{
    tellScreenReaders(this, QAccessible::LocationChanged);
}

void CanvasLinkTitleTextEdit::onAssessibleTitleEditOpenChanged(bool open)
{
    tellScreenReaders(this, open ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

// Asked anew at each use instead of being stored; without a link the limit is worked out with no
// canvas.
QSize CanvasLinkTitleTextEdit::growthLimit() const
{
    return titleEditSizeLimit(this, m_linkItem ? m_linkItem->canvas() : nullptr,
                              CanvasIdeaTitleTextEdit::MaxBackgroundSide);
}

void CanvasLinkTitleTextEdit::setTitleTextWidth(double width)
{
    if (m_titleItem)
        m_titleItem->setTextWidth(width);
}

void CanvasLinkTitleTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    const QSize before = event->oldSize();
    const QSize now = event->size();
    // Only growth is corrected: the first sizing, which has no valid old size, and pure shrinking
    // are left as they are.
    if (!before.isValid() || (before.width() >= now.width() && before.height() >= now.height()))
        return;
    // The side that grew sets the other, and width wins when both did. From 100 by 40 to 200 by 40
    // the height becomes 200 / Ratio; from 100 by 40 to 100 by 60 the width becomes 60 * Ratio.
    QSize grown = now.width() > before.width() ? QSize(now.width(), whole(now.width() / Ratio))
                                               : QSize(whole(now.height() * Ratio), now.height());
    grown = grown.boundedTo(growthLimit());
    setTitleTextWidth(grown.width());
    // The setGeometry call below brings a further resize event, and this test ends the chain once
    // the size needs no more correction.
    if (grown == now)
        return;
    // Grows about its centre.
    const int dw = grown.width() - now.width();
    const int dh = grown.height() - now.height();
    const QRect old = geometry();
    setGeometry(QRect(old.left() - dw / 2 - 1, old.top() - dh / 2 - 1, grown.width(), grown.height()));
}

bool CanvasLinkTitleTextEdit::viewportEvent(QEvent* event)
{
    // Checked at paint time, when the document's size can be compared with the viewport that is
    // about to show it.
    if (event && event->type() == QEvent::Paint && viewport() && document()) {
        const QSizeF doc = document()->size();
        const QSize port = viewport()->size();
        if (doc.width() > port.width() || doc.height() > port.height()) {
            QSize size;
            double textWidth = 0.0;
            if (doc.width() > port.width()) {
                size = QSize(whole(doc.width()), whole(doc.width() / Ratio));
                textWidth = doc.width();
            } else {
                size = QSize(whole(doc.height() * Ratio), whole(doc.height()));
                textWidth = doc.height() * Ratio;
            }
            const QSize limit = growthLimit();
            // Has to be found before the size is cut to the limit, since afterwards it always
            // fits. Text beyond the limit can then only be reached by scrolling.
            const bool capped = size.width() > limit.width() || size.height() > limit.height();
            size = size.boundedTo(limit);
            setVerticalScrollBarPolicy(capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            setTitleTextWidth(std::min(textWidth, double(size.width())));
            // Equal minimum and maximum pin the widget to this size. They are set before the
            // resize, which would otherwise be held to the old bounds.
            setMinimumSize(size);
            setMaximumSize(size);
            resize(size);
        }
    }
    // Passed on in every case, or the text would not be drawn.
    return QTextEdit::viewportEvent(event);
}

bool CanvasLinkTitleTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasText() || source->hasHtml());
}

void CanvasLinkTitleTextEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = titleTextFromMimeData(source);
    if (text.isEmpty())
        return;
    // Inserted as plain text at the cursor, in place of any selection.
    textCursor().insertText(text);
    ensureCursorVisible();
}

} // namespace Orbel::MMView
