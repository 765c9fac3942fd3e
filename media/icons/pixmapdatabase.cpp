/*
 * Gives the interface's virtual destructor its one out-of-line definition.
 */
#include "media/icons/pixmapdatabase.h"

namespace Orbel::IconDB {

PixmapDatabase::~PixmapDatabase() = default;

} // namespace Orbel::IconDB
