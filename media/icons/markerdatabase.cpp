/*
 * Defines the destructor that lets implementations be deleted through the interface.
 */
#include "media/icons/markerdatabase.h"

namespace Orbel::IconDB {

MarkerDatabase::~MarkerDatabase() = default;

} // namespace Orbel::IconDB
