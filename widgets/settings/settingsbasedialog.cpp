/*
 * Holds the out-of-line constructor and virtual destructor of the host interface.
 */
#include "widgets/settings/settingsbasedialog.h"

namespace Orbel::OrbelUtil {

SettingsBaseDialog::SettingsBaseDialog() = default;

SettingsBaseDialog::~SettingsBaseDialog() = default;

} // namespace Orbel::OrbelUtil
