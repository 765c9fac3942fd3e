/*
 * Runs a text widget that grows with its title and carries a picture of the owner's shape behind
 * the text. Growth starts at a paint: viewportEvent() finds the document larger than the viewport
 * and pins a new size through applyFixedSize(). The resize handler then fits the other side to the
 * shape's ratio and redraws the picture. Both take their ceiling from growthLimit(). Shape, ratio
 * and fill are read from the owner when needed, so without an owner the widget neither grows by
 * itself nor draws a picture.
 */
#include "mapview/items/canvasideatitletextedit.h"

#include "core/global/enums.h"
#include "mapview/access/canvasaccessiblefactory.h"
#include "mapview/canvas/canvas.h"
#include "mapview/items/canvasideanode.h"
#include "media/images/imageutils.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"

#include <QAbstractTextDocumentLayout>
#include <QFocusEvent>
#include <QGraphicsView>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>

namespace Orbel::MMView {

namespace {

// Shapes whose proportions are unknown keep the text's own.
constexpr double NoRatio = 0.0;

// Cuts a length to whole pixels: 12.9 gives 12, negative and non-finite values give 0. The upper
// bound keeps the conversion within the range of int, outside of which it would be undefined.
int whole(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(value, 0.0, 1e6));
}

} // namespace

QString titleTextFromMimeData(const QMimeData* source)
{
    if (!source)
        return {};
    if (source->hasText())
        return source->text();
    if (!source->hasHtml())
        return {};
    // The fragment is never laid out or painted, so no picture it names is
    // loaded; its objects leave replacement characters, which go.
    QString text = QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

CanvasIdeaTitleTextEdit::CanvasIdeaTitleTextEdit(CanvasIdeaNode* owner, bool iconInBackground,
                                                 double iconBrightness, QWidget* parent)
    : QTextEdit(parent)
    , m_ownerItem(owner)
    , m_iconInBackground(iconInBackground)
    , m_iconBrightness(iconBrightness)
{
    // Keeps this widget and the windows it opens from being embedded in a proxy automatically; the
    // editor embeds the widget itself.
    setWindowFlag(Qt::BypassGraphicsProxyWidget);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
    // A title is one line of words: Tab leaves the editor instead of
    // typing a character the title would drop.
    setTabChangesFocus(true);
    // Each key press arrives as its own event instead of being merged with others into one.
    setAttribute(Qt::WA_KeyCompression, false);
    setFrameStyle(0x10);
    setLineWidth(1);
    updateBackground();
}

CanvasIdeaTitleTextEdit::~CanvasIdeaTitleTextEdit() = default;

CanvasIdeaNode* CanvasIdeaTitleTextEdit::ownerItem() const
{
    return m_ownerItem.data();
}

void CanvasIdeaTitleTextEdit::selectMisspelledWordAt(const QPoint&)
{
    // Words are judged by a spell adapter; without one no word is
    // misspelled and the selection stays as it is.
}

QString CanvasIdeaTitleTextEdit::accessibleTitleName() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? tr("Empty idea title editor") : tr("Idea title editor, %1").arg(text);
}

QString CanvasIdeaTitleTextEdit::accessibleTitleDescription() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? tr("Idea title editor with no text") : tr("Idea title editor with text %1").arg(text);
}

QAccessible::State CanvasIdeaTitleTextEdit::accessibleTitleState() const
{
    QAccessible::State state;
    state.invisible = !isVisible();
    state.focusable = true;
    state.editable = !isReadOnly();
    state.focused = hasFocus();
    return state;
}

void CanvasIdeaTitleTextEdit::onAccessibleXYZChanged()
{
    tellScreenReaders(this, QAccessible::LocationChanged);
}

void CanvasIdeaTitleTextEdit::onAssessibleTitleEditOpenChanged(bool open)
{
    tellScreenReaders(this, open ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

ShapeLib::Shape* CanvasIdeaTitleTextEdit::ownerShape() const
{
    const CanvasIdeaNode* owner = m_ownerItem.data();
    return owner ? owner->boundShape() : nullptr;
}

double CanvasIdeaTitleTextEdit::ownerAspectRatio() const
{
    const ShapeLib::Shape* shape = ownerShape();
    if (!shape)
        return NoRatio;
    // The ratio is width over height. Zero, negative and non-finite answers become NoRatio, so a
    // caller that tests r > NoRatio can divide by it.
    const double ratio = shape->aspectRatio(m_ownerItem.data());
    return std::isfinite(ratio) && ratio > 0.0 ? ratio : NoRatio;
}

QSize titleEditSizeLimit(const QWidget* edit, const Canvas* canvas, int maxSide)
{
    // maxSide is in device pixels while widget sizes are logical: 4096 at a pixel ratio of 2
    // allows 2048 a side. Without a widget the ratio counts as 1.
    const double ratio = edit && edit->devicePixelRatioF() > 0.0 ? edit->devicePixelRatioF() : 1.0;
    const int side = int(maxSide / ratio);
    QSize limit(side, side);
    const QGraphicsView* view = canvas ? canvas->firstView() : nullptr;
    if (view && view->viewport()) {
        const QSize viewport = view->viewport()->size();
        // An empty viewport is passed over, since it would otherwise shrink the limit to nothing.
        if (viewport.width() > 0 && viewport.height() > 0)
            limit = limit.boundedTo(viewport);
    }
    return limit.expandedTo(QSize(1, 1));
}

QSize CanvasIdeaTitleTextEdit::growthLimit() const
{
    const CanvasIdeaNode* owner = m_ownerItem.data();
    return titleEditSizeLimit(this, owner ? owner->canvas() : nullptr, MaxBackgroundSide);
}

void CanvasIdeaTitleTextEdit::applyFixedSize(QSize size)
{
    const QSize limit = growthLimit();
    // Must be worked out before the size is cut, as nothing exceeds the limit afterwards. With a
    // limit of 1200 × 800, a request for 1500 × 300 counts as capped and becomes 1200 × 300.
    const bool capped = size.width() > limit.width() || size.height() > limit.height();
    size = size.boundedTo(limit).expandedTo(QSize(1, 1));
    // At the limit the rest of the text is reached by scrolling.
    setVerticalScrollBarPolicy(capped ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setMinimumSize(size);
    setMaximumSize(size);
}

void CanvasIdeaTitleTextEdit::setWidgetBackgroundColor(QWidget* widget, const QColor& color)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    // updateBackground() reads the colour back from this role; Base is what the text area is
    // painted with.
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(color, Qt::SolidPattern));
    palette.setBrush(QPalette::Active, QPalette::Base, QBrush(color, Qt::SolidPattern));
    palette.setBrush(QPalette::Inactive, QPalette::Base, QBrush(color, Qt::SolidPattern));
    widget->setPalette(palette);
}

void CanvasIdeaTitleTextEdit::updateBackground()
{
    CanvasIdeaNode* owner = m_ownerItem.data();
    if (!owner || !m_iconInBackground)
        return;
    const double ratio = devicePixelRatioF() > 0.0 ? devicePixelRatioF() : 1.0;
    const int side = int(MaxBackgroundSide / ratio);
    // The cap is taken in logical pixels, so the image stays within the limit once multiplied: at
    // a ratio of 1.5 the side is 2730, giving 4095 device pixels.
    const QSize size = this->size().boundedTo(QSize(side, side));
    // The shape is drawn in an area two pixels smaller each way, which must not be empty.
    if (size.width() <= 2 || size.height() <= 2)
        return;
    const QColor color = palette().color(backgroundRole());
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return;
    // Lets the painter below work in logical units on an image of device pixels. The fill shows
    // wherever the shape does not cover.
    image.setDevicePixelRatio(ratio);
    image.fill(color);
    QPainter painter(&image);
    // A fresh drawing data of the widget's inner size: the shape and its
    // brush are drawn centred in the widget. Gradient fills are built for
    // that size around the centre, so they lie inside the widget; a pattern
    // or solid style takes the colour.
    const QSizeF inner(size.width() - 2, size.height() - 2);
    ShapeLib::ShapeDrawData data;
    data.setSize(inner);
    data.setShapeSize(inner);
    // Half the inner size is its centre: a widget of 202 × 102 has an inner size of 200 × 100 and
    // an offset of (100, 50).
    data.setShapeOffset(QPointF(inner.width() / 2, inner.height() / 2));
    data.setFillColor(color);
    data.setFillStyle(owner->fillStyle());
    data.setLineColor(Qt::transparent);
    const int style = owner->fillStyle();
    painter.setBrush(style == 14 || style == 15 ? data.fillBrush() : QBrush(color, owner->brushStyle()));
    if (ShapeLib::Shape* shape = ownerShape()) {
        const QImage picture = owner->image();
        if (!picture.isNull())
            data.setImage(picture);
        shape->draw(&painter, inner, &data, 1.0, false, false, true, false, 1.0, false);
    }
    // The painter must let go of the image before it is replaced or turned into a brush.
    painter.end();
    if (m_iconBrightness != 0.0) {
        image = UIUtil::lightenImage(image, m_iconBrightness);
        // Set again on the new image: at a ratio of 2, a picture 400 device pixels wide would
        // otherwise count as 400 wide in a widget of 200.
        image.setDevicePixelRatio(ratio);
    }
    // The picture goes into the viewport's palette, not the widget's, so the next call still finds
    // the plain colour in the widget's own.
    QPalette palette = viewport()->palette();
    palette.setBrush(QPalette::All, viewport()->backgroundRole(), QBrush(image));
    viewport()->setPalette(palette);
}

void CanvasIdeaTitleTextEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    tellScreenReaders(this, QAccessible::Focus);
}

void CanvasIdeaTitleTextEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    tellScreenReaders(this, QAccessible::Focus);
}

void CanvasIdeaTitleTextEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    // Opened after the base class has painted, so the outline lies over the text and background.
    QPainter painter(viewport());
    painter.drawRect(1, 1, viewport()->width() - 2, viewport()->height() - 2);
}

void CanvasIdeaTitleTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    if (!m_ownerItem || !ownerShape()) {
        event->ignore();
        return;
    }
    const QSize before = event->oldSize();
    const QSize now = event->size();
    // A resize that enlarges neither side ends here. This also stops the nested resizes that
    // setGeometry() below sets off.
    if (before.width() >= now.width() && before.height() >= now.height())
        return;
    const double r = ownerAspectRatio();
    QSize grown;
    // Width leads when both sides grew. With a ratio of 1.5, growing from 150 × 100 to 200 × 100
    // asks for 200 × 133; the nested resize then asks for 199 × 133, which grows nothing and ends
    // the chain.
    if (now.width() > before.width())
        grown = QSize(now.width(), r > NoRatio ? whole(now.width() / r) : now.height());
    else
        grown = QSize(r > NoRatio ? whole(now.height() * r) : now.width(), now.height());
    // Each side is cut separately, so at the limit the shape's ratio gives way.
    grown = grown.boundedTo(growthLimit());
    if (grown != now)
        setGeometry(QRect(geometry().topLeft(), grown));
    updateBackground();
}

bool CanvasIdeaTitleTextEdit::viewportEvent(QEvent* event)
{
    if (event && event->type() == QEvent::Paint && m_ownerItem && ownerShape() && document()) {
        // Asking for the document's size completes its layout, so the comparison includes what was
        // just typed.
        const QSizeF doc = document()->size();
        const QSize port = viewport()->size();
        if (doc.width() > port.width() || doc.height() > port.height()) {
            QSize size;
            const CanvasIdeaNode* owner = m_ownerItem.data();
            if (owner->fitTitleOption() == Global::Enums::AdjustSingleLine) {
                // A single line ignores the shape's ratio and is rounded up so that no part of a
                // pixel is cut off: 120.3 × 18.5 becomes 121 × 19.
                size = QSize(whole(std::ceil(doc.width())), whole(std::ceil(doc.height())));
            } else {
                const double r = ownerAspectRatio();
                // The overflowing side leads, width first. With a ratio of 2, a document of 300 ×
                // 40 in a viewport of 200 × 100 asks for 300 × 150, and one of 200 × 150 also asks
                // for 300 × 150.
                if (doc.width() > port.width())
                    size = QSize(whole(doc.width()), r > NoRatio ? whole(doc.width() / r) : whole(doc.height()));
                else
                    size = QSize(r > NoRatio ? whole(doc.height() * r) : whole(doc.width()), whole(doc.height()));
            }
            applyFixedSize(size);
        }
    }
    return QTextEdit::viewportEvent(event);
}

// Data holding only HTML is accepted, since insertFromMimeData() can take its text; data with
// neither, such as a bare picture, is refused.
bool CanvasIdeaTitleTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasText() || source->hasHtml());
}

void CanvasIdeaTitleTextEdit::insertFromMimeData(const QMimeData* source)
{
    const QString text = titleTextFromMimeData(source);
    // Inserting an empty text would still delete the selection, so nothing is inserted.
    if (text.isEmpty())
        return;
    // Replaces the selection, if there is one. Line breaks stay in the widget.
    textCursor().insertText(text);
    ensureCursorVisible();
}

} // namespace Orbel::MMView
