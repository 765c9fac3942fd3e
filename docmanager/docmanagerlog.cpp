/*
 * Defines, once for the library, the category its header declares.
 */
#include "docmanager/docmanagerlog.h"

Q_LOGGING_CATEGORY(lcDocManager, "orbel.docmanager")
