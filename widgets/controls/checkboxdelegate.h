#pragma once

#include "widgets/controls/buttoncelldelegate.h"

namespace Orbel::UIUtil {

// A boolean cell as a check box.
class CheckBoxDelegate : public ButtonCellDelegate
{
    Q_OBJECT

public:
    explicit CheckBoxDelegate(QObject* parent = nullptr);
    ~CheckBoxDelegate() override;
};

} // namespace Orbel::UIUtil
