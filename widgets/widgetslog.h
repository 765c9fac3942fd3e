#pragma once

#include <QLoggingCategory>

// The one logging category of the widgets library ("orbel.widgets").
Q_DECLARE_LOGGING_CATEGORY(lcWidgets)
