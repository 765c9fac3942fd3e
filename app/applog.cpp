/*
 * Defines the lcApp logging category that the header declares.
 */
#include "app/applog.h"

Q_LOGGING_CATEGORY(lcApp, "orbel.app")
