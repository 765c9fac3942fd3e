/*
 * Gives lcModel its single definition, under the name logging rules use.
 */
#include "model/modellog.h"

Q_LOGGING_CATEGORY(lcModel, "orbel.model")
