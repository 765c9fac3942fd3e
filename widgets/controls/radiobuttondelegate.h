#pragma once

#include "widgets/controls/buttoncelldelegate.h"

namespace Orbel::UIUtil {

// A boolean cell as a radio button; activating a checked one unchecks it.
// Only the model can make a column exclusive.
class RadioButtonDelegate : public ButtonCellDelegate
{
    Q_OBJECT

public:
    explicit RadioButtonDelegate(QObject* parent = nullptr);
    ~RadioButtonDelegate() override;
};

} // namespace Orbel::UIUtil
