// Smooth moves of a scroll area's scroll bars.
#pragma once

#include "widgets/anim/variantanimation.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QVariant>

class QAbstractScrollArea;
class QRect;

namespace Orbel::UIUtil {

// Moves the scroll bars of a scroll area over 1000 ms instead of jumping.
// The scroll position is the point (horizontal value, vertical value); an
// area without both scroll bars does not move. Once the area is destroyed
// every operation does nothing.
class SmoothScrollAreaAnimation : public QObject
{
    Q_OBJECT

public:
    explicit SmoothScrollAreaAnimation(QAbstractScrollArea* scrollArea, QObject* parent = nullptr);
    ~SmoothScrollAreaAnimation() override;

    QPoint scrollPosition() const;
    // Whether a move is under way.
    bool isMoving() const;
    // (horizontal page step, vertical page step); invalid without both bars.
    QSize pageSteps() const;
    void setScrollPosition(int x, int y);

    // Brings the rectangle into view: without margins its top-left corner
    // becomes the position; with margins the view moves only as far as
    // needed to show the rectangle with the margins (at most half the
    // viewport) around it. Animated.
    void ensureVisible(const QRect& rect, bool withMargins, int xMargin, int yMargin);
    void ensureVisible(int x, int y, bool withMargins, int xMargin, int yMargin);

public slots:
    void scrollDown(double fraction);
    void scrollUp(double fraction);
    void scrollPageDown();
    void scrollPageUp();
    void scrollPageLeft();
    void scrollPageRight();
    void scrollPage(int dx, int dy);
    void scrollBy(int dx, int dy, bool animate = true);
    void scrollTo(int x, int y, bool animate = true);
    void handleVariantAnimationValueChanged(const QVariant& value);

private:
    void animateTo(const QPoint& target);

    QPointer<QAbstractScrollArea> scrollArea;
    VariantAnimation animation;
};

} // namespace Orbel::UIUtil
