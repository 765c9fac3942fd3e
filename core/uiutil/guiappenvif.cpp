/*
 * Holds the out-of-line definition of the environment interface's virtual destructor.
 */
#include "core/uiutil/guiappenvif.h"

namespace Orbel::UIUtil {

GUIAppEnvIF::~GUIAppEnvIF() = default;

} // namespace Orbel::UIUtil
