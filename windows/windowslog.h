#pragma once

#include <QLoggingCategory>

// The one logging category of the windows library ("orbel.windows").
Q_DECLARE_LOGGING_CATEGORY(lcWindows)
