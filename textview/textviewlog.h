/*
 * Declares textViewLog for sources that log about the text view.
 */
#pragma once

#include <QLoggingCategory>

namespace Orbel::TView {
Q_DECLARE_LOGGING_CATEGORY(textViewLog)
}
