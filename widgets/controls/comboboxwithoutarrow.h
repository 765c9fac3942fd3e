#pragma once

#include <QComboBox>

namespace Orbel::UIUtil {

// A combo box drawn as a flat button that shows only its current text, with
// no drop-down arrow and no frame (the zoom-factor selector).
class ComboBoxWithoutArrow : public QComboBox
{
public:
    explicit ComboBoxWithoutArrow(QWidget* parent);
    ~ComboBoxWithoutArrow() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Orbel::UIUtil
