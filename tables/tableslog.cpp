/*
 * Defines the lcTables logging category that the header declares.
 */
#include "tables/tableslog.h"

Q_LOGGING_CATEGORY(lcTables, "orbel.tables")
