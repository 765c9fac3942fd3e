#pragma once

namespace Orbel::OptionsUI {
class OptionsSettingsContainer;
}

namespace Orbel::Document {

// The general program options as the program set them at start-up, or none
// before that. The model reads options only through this: the application
// environment lives above the model and registers its container here (and
// clears it again before it destroys it); tests set one over a temporary
// store. The container is not owned here.
OptionsUI::OptionsSettingsContainer* programOptions();
void setProgramOptions(OptionsUI::OptionsSettingsContainer* options);

} // namespace Orbel::Document
