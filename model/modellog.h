#pragma once

#include <QLoggingCategory>

// Diagnostics of the document model library ("orbel.model").
Q_DECLARE_LOGGING_CATEGORY(lcModel)
