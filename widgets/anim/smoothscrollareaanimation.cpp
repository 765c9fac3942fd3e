/*
 * Steers the two scroll bars of an area through a single animation over points. Page and fraction
 * moves become offsets for scrollBy(), absolute ones enter by scrollTo(), and both either set the
 * bars at once or go on to animateTo(). ensureVisible() works out a target of its own and starts
 * the animation itself. The animated values come back through valueChanged to
 * handleVariantAnimationValueChanged(), which writes them to the bars. No separate position is
 * stored: the bars hold it.
 */
#include "widgets/anim/smoothscrollareaanimation.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QRect>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>

namespace Orbel::UIUtil {

SmoothScrollAreaAnimation::SmoothScrollAreaAnimation(QAbstractScrollArea* scrollArea, QObject* parent)
    : QObject(parent)
    , scrollArea(scrollArea)
    , animation(this)
{
    animation.setDuration(1000);
    connect(&animation, &QVariantAnimation::valueChanged, this,
            &SmoothScrollAreaAnimation::handleVariantAnimationValueChanged);
}

SmoothScrollAreaAnimation::~SmoothScrollAreaAnimation()
{
    // Members die after this body: no value may reach a half-destroyed object.
    animation.stop();
}

QPoint SmoothScrollAreaAnimation::scrollPosition() const
{
    if (!scrollArea || !scrollArea->horizontalScrollBar() || !scrollArea->verticalScrollBar())
        return QPoint(0, 0);
    return QPoint(scrollArea->horizontalScrollBar()->value(), scrollArea->verticalScrollBar()->value());
}

bool SmoothScrollAreaAnimation::isMoving() const
{
    return animation.state() == QAbstractAnimation::Running;
}

QSize SmoothScrollAreaAnimation::pageSteps() const
{
    // The invalid size is (-1, -1), so a page move still computes an offset from it; nothing
    // moves, because setScrollPosition() returns early on the same condition.
    if (!scrollArea || !scrollArea->horizontalScrollBar() || !scrollArea->verticalScrollBar())
        return QSize();
    return QSize(scrollArea->horizontalScrollBar()->pageStep(), scrollArea->verticalScrollBar()->pageStep());
}

void SmoothScrollAreaAnimation::setScrollPosition(int x, int y)
{
    if (!scrollArea || !scrollArea->horizontalScrollBar() || !scrollArea->verticalScrollBar())
        return;
    // A scroll bar bounds the value to its own range, so targets past either end are accepted and
    // stop at that end.
    scrollArea->horizontalScrollBar()->setValue(x);
    scrollArea->verticalScrollBar()->setValue(y);
}

void SmoothScrollAreaAnimation::scrollDown(double fraction)
{
    // The cast drops the fraction of a pixel towards zero, so up and down stay symmetric: a page
    // step of 45 and a fraction of 0.5 give 22 here and -22 in scrollUp().
    scrollBy(0, int(pageSteps().height() * fraction));
}

void SmoothScrollAreaAnimation::scrollUp(double fraction)
{
    scrollBy(0, int(-pageSteps().height() * fraction));
}

void SmoothScrollAreaAnimation::scrollPageDown()
{
    scrollBy(0, pageSteps().height());
}

void SmoothScrollAreaAnimation::scrollPageUp()
{
    scrollBy(0, -pageSteps().height());
}

void SmoothScrollAreaAnimation::scrollPageLeft()
{
    scrollBy(-pageSteps().width(), 0);
}

void SmoothScrollAreaAnimation::scrollPageRight()
{
    scrollBy(pageSteps().width(), 0);
}

void SmoothScrollAreaAnimation::scrollPage(int dx, int dy)
{
    const QSize steps = pageSteps();
    scrollBy(dx * steps.width(), dy * steps.height());
}

void SmoothScrollAreaAnimation::animateTo(const QPoint& target)
{
    QPoint start = scrollPosition();
    if (animation.state() == QAbstractAnimation::Running) {
        // Go on from where the running move has got to, without slowing
        // down first.
        const QPoint current = animation.currentValue().toPoint();
        // The stop has to come before start(), which does nothing on an animation that is already
        // running; the new move then gets its full duration.
        animation.stop();
        animation.setEasingCurve(QEasingCurve::OutCubic);
        start = current;
    } else {
        animation.setEasingCurve(QEasingCurve::InOutCubic);
    }
    animation.setStartValue(start);
    animation.setEndValue(target);
    animation.start();
}

void SmoothScrollAreaAnimation::scrollBy(int dx, int dy, bool animate)
{
    if (!scrollArea)
        return;
    // The offset counts from where the bars are now, not from the target of a running move: at 100
    // on the way to 400, a further 400 aims at 500.
    const QPoint position = scrollPosition();
    const QPoint target = position + QPoint(dx, dy);
    if (!animate) {
        setScrollPosition(target.x(), target.y());
        return;
    }
    animateTo(target);
}

void SmoothScrollAreaAnimation::scrollTo(int x, int y, bool animate)
{
    if (!scrollArea)
        return;
    if (!animate) {
        setScrollPosition(x, y);
        return;
    }
    animateTo(QPoint(x, y));
}

void SmoothScrollAreaAnimation::handleVariantAnimationValueChanged(const QVariant& value)
{
    if (!scrollArea)
        return;
    const QPoint point = value.toPoint();
    setScrollPosition(point.x(), point.y());
}

void SmoothScrollAreaAnimation::ensureVisible(const QRect& rect, bool withMargins, int xMargin, int yMargin)
{
    if (!scrollArea)
        return;
    const QPoint position = scrollPosition();
    QPoint target = rect.topLeft();
    if (withMargins) {
        const int width = scrollArea->viewport()->width();
        const int height = scrollArea->viewport()->height();
        target = position;
        // At most half the viewport, so that the two margins cannot overlap: 150 asked for in a
        // viewport 200 wide becomes 100.
        const int xm = std::min(xMargin, width / 2);
        const int ym = std::min(yMargin, height / 2);
        if (rect.left() <= position.x() + xm)
            target.setX(rect.left() - xm);
        // Example: position 0, width 200, margin 20 and a rectangle from 250 to 259. As 259 >=
        // 180, x becomes 259 + 20 - 200 = 79 and the view covers 79 to 278. If the left test held
        // as well, this later one decides; bottom likewise overrides top.
        if (rect.right() >= position.x() + width - xm)
            target.setX(rect.right() + xm - width);
        if (rect.top() <= position.y() + ym)
            target.setY(rect.top() - ym);
        if (rect.bottom() >= position.y() + height - ym)
            target.setY(rect.bottom() + ym - height);
    }
    if (target == position)
        return;
    // A move already running goes on towards the new target.
    animation.setStartValue(position);
    animation.setEndValue(target);
    animation.start();
}

void SmoothScrollAreaAnimation::ensureVisible(int x, int y, bool withMargins, int xMargin, int yMargin)
{
    ensureVisible(QRect(x, y, 1, 1), withMargins, xMargin, yMargin);
}

} // namespace Orbel::UIUtil
