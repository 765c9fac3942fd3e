/*
 * Holds one process-wide pointer to an options container, null until it is set and stored without
 * taking ownership.
 */
#include "model/programoptions.h"

namespace Orbel::Document {

namespace {

OptionsUI::OptionsSettingsContainer* currentOptions = nullptr;

} // namespace

OptionsUI::OptionsSettingsContainer* programOptions()
{
    return currentOptions;
}

void setProgramOptions(OptionsUI::OptionsSettingsContainer* options)
{
    currentOptions = options;
}

} // namespace Orbel::Document
