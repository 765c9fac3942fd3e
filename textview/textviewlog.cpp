/*
 * Defines the category that log filter rules address as "orbel.textview".
 */
#include "textview/textviewlog.h"

namespace Orbel::TView {
Q_LOGGING_CATEGORY(textViewLog, "orbel.textview")
}
