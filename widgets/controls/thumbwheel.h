// A slider drawn as a ribbed cylinder seen from the front, turned by
// dragging along it, by the mouse wheel or by the keyboard.
#pragma once

#include <QAbstractSlider>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

namespace Orbel::UIUtil {

// Range, steps and valueChanged are the slider's own. The wheel keeps its
// own orientation (setWheelOrientation); QAbstractSlider's orientation
// property is not read.
class ThumbWheel : public QAbstractSlider
{
    Q_OBJECT

public:
    explicit ThumbWheel(QWidget* parent = nullptr, int minimum = -180, int maximum = 180);
    ~ThumbWheel() override;

    // Qt::Horizontal (1) or Qt::Vertical (2); vertical at first.
    virtual void setWheelOrientation(int orientation);
    int wheelOrientation() const { return m_orientation; }
    // Whether a drag changes the value while the mouse moves, or only when
    // the button is released; on at first.
    virtual void setDragTracking(bool enable);
    bool dragTracking() const { return m_dragTracking; }
    // How many turns of the cylinder the whole range makes; 1.0 at first.
    virtual void setRatio(double ratio);
    double ratio() const { return m_ratio; }
    // Values beyond either end come round from the other end (once, then
    // the range clamps); off at first.
    void setWrapping(bool enable) { m_wrapping = enable; }
    bool wrapping() const { return m_wrapping; }

    // The value a position along the wheel stands for: the near end is the
    // minimum, the far end half a turn further.
    int valueAt(const QPoint& position) const;

public slots:
    // Truncated towards zero.
    virtual void setValue(double value);
    // Wrapped when wrapping is on, then clamped by the slider.
    virtual void setValue(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double m_ratio = 1.0;
    int m_pressedValue = -1;
    bool m_wrapping = false;
    int m_orientation = Qt::Vertical;
    bool m_dragTracking = true;
    bool m_dragging = false;
};

} // namespace Orbel::UIUtil
