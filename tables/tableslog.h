#pragma once

#include <QLoggingCategory>

// "orbel.tables": the table model, its operations and its text forms.
Q_DECLARE_LOGGING_CATEGORY(lcTables)
