/*
 * Holds the category's single definition; the header only declares it.
 */
#include "windows/windowslog.h"

Q_LOGGING_CATEGORY(lcWindows, "orbel.windows")
