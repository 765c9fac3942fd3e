#pragma once

#include <QLoggingCategory>

// The one logging category of the app library ("orbel.app").
Q_DECLARE_LOGGING_CATEGORY(lcApp)
