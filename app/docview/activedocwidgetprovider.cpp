/*
 * Gives the interface's virtual destructor its single definition, outside the header.
 */
#include "app/docview/activedocwidgetprovider.h"

namespace Orbel::DocMan {

ActiveDocWidgetProvider::~ActiveDocWidgetProvider() = default;

} // namespace Orbel::DocMan
