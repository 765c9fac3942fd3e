#pragma once

#include <QLoggingCategory>

// The one logging category of the mapview library ("orbel.mapview").
Q_DECLARE_LOGGING_CATEGORY(lcMapView)
