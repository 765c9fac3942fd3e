// The services a table editor window runs on in a test: the table idea
// services, the application environment with the table editor's settings,
// and the icons.
#pragma once

namespace Orbel::TableEditOptionsUI {
class TableEditSettingsContainer;
}

namespace Orbel::Test {

// Call once per test object; the settings store starts empty.
void startTableEditServices();
void stopTableEditServices();
// The environment's table editor settings.
Orbel::TableEditOptionsUI::TableEditSettingsContainer& tableEditSettings();

} // namespace Orbel::Test
