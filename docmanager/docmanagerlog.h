#pragma once

#include <QLoggingCategory>

// The one logging category of the docmanager library ("orbel.docmanager").
Q_DECLARE_LOGGING_CATEGORY(lcDocManager)
