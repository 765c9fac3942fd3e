/*
 * Sets up the shared cell delegate to measure and draw the style's check box.
 */
#include "widgets/controls/checkboxdelegate.h"

namespace Orbel::UIUtil {

CheckBoxDelegate::CheckBoxDelegate(QObject* parent)
    : ButtonCellDelegate(parent, QStyle::SE_CheckBoxIndicator, QStyle::CE_CheckBox)
{
}

CheckBoxDelegate::~CheckBoxDelegate() = default;

} // namespace Orbel::UIUtil
