/*
 * Turns wheel and touch input into signals and leaves the moving to whoever listens. For touch,
 * the scroller first asks for the geometry with a prepare event, and each position it then
 * computes is emitted instead of being applied to the scroll bars. Other events go to the base
 * class.
 */
#include "textview/blocks/texteditscrollarea.h"

#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QWheelEvent>

namespace Orbel::TView {

int WheelNotchCounter::add(int angleDelta)
{
    // A change of direction drops what was summed the other way.
    if ((m_pending > 0 && angleDelta < 0) || (m_pending < 0 && angleDelta > 0))
        m_pending = 0;
    m_pending += angleDelta;
    // Division truncates toward zero, so the rest keeps its sign: deltas of 50, 50, 50 answer 0,
    // 0, 1 and leave 30.
    const int notches = m_pending / 120;
    m_pending -= notches * 120;
    return notches;
}

TextEditScrollArea::TextEditScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setAccessibleName(tr("Idea Text Editors"));
    setAccessibleDescription(
        tr("Shows the mindmap ideas in a sequence and allows you to edit the contents of the ideas."));
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
}

TextEditScrollArea::~TextEditScrollArea() = default;

bool TextEditScrollArea::event(QEvent* event)
{
    if (event->type() == QEvent::ScrollPrepare) {
        auto* prepare = static_cast<QScrollPrepareEvent*>(event);
        prepare->setViewportSize(viewport()->size());
        const int height = widget() ? widget()->height() : 0;
        // The zero width gives touch scrolling no horizontal range.
        prepare->setContentPosRange(QRectF(0, 0, 0, height));
        prepare->setContentPos(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()));
        prepare->accept();
        return true;
    }
    if (event->type() == QEvent::Scroll) {
        auto* scroll = static_cast<QScrollEvent*>(event);
        emit scrollTo(static_cast<int>(scroll->contentPos().x()), static_cast<int>(scroll->contentPos().y()), false);
        scroll->accept();
        return true;
    }
    return QScrollArea::event(event);
}

void TextEditScrollArea::wheelEvent(QWheelEvent* event)
{
    const int notches = m_notches.add(event->angleDelta().y());
    // A delta of 240 emits 15 twice, not 30 once.
    for (int i = 0; i < qAbs(notches); ++i)
        emit delta(notches > 0 ? 15 : -15);
    // Accepted even when no notch was completed, so a parent widget does not scroll on the small
    // deltas.
    event->accept();
}

} // namespace Orbel::TView
