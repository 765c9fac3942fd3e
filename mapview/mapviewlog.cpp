/*
 * Defines the logging category that the header declares for the library.
 */
#include "mapview/mapviewlog.h"

Q_LOGGING_CATEGORY(lcMapView, "orbel.mapview")
