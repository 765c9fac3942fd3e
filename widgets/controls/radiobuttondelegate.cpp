/*
 * Configures ButtonCellDelegate with the style's radio button indicator area and radio button
 * control element.
 */
#include "widgets/controls/radiobuttondelegate.h"

namespace Orbel::UIUtil {

RadioButtonDelegate::RadioButtonDelegate(QObject* parent)
    : ButtonCellDelegate(parent, QStyle::SE_RadioButtonIndicator, QStyle::CE_RadioButton)
{
}

RadioButtonDelegate::~RadioButtonDelegate() = default;

} // namespace Orbel::UIUtil
