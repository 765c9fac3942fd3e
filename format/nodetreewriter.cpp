/*
 * Defines out of line the base destructor that derived writers' destructors call.
 */
#include "format/nodetreewriter.h"

namespace Orbel::Persistence {

NodeTreeWriter::~NodeTreeWriter() = default;

} // namespace Orbel::Persistence
