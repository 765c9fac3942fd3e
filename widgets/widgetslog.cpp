/*
 * Defines the logging category, whose name Qt's logging filter rules match.
 */
#include "widgets/widgetslog.h"

Q_LOGGING_CATEGORY(lcWidgets, "orbel.widgets")
