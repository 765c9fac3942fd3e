#pragma once

#include <QScrollArea>

namespace Orbel::TView {

// Sums wheel angle deltas (eighths of a degree) and answers whole notches of
// 120: a touchpad's many small deltas scroll as a mouse wheel's notches do.
class WheelNotchCounter
{
public:
    // The notches completed with this delta; the rest is kept for the next.
    int add(int angleDelta);
    void reset() { m_pending = 0; }

private:
    int m_pending = 0;
};

// The scroll area of the text view. It never scrolls on the wheel by itself:
// each completed wheel notch is reported as delta (15 degrees, signed) for
// the view's smooth scrolling; touch scrolling is reported as scrollTo.
class TextEditScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit TextEditScrollArea(QWidget* parent);
    ~TextEditScrollArea() override;

signals:
    void delta(int degrees);
    void scrollTo(int x, int y, bool animate);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    WheelNotchCounter m_notches;
};

} // namespace Orbel::TView
