/*
 * Gives the hook's virtual destructor its single out-of-line definition.
 */
#include "docmanager/cloudsavehook.h"

namespace Orbel::DocMan {

CloudSaveHook::~CloudSaveHook() = default;

} // namespace Orbel::DocMan
