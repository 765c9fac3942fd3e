#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace Orbel::OrbelApp {

// The program's Qt message handler. A fatal message is written to standard
// error as "Fatal: <message>" and aborts the process. In a release build
// every other message is dropped; a debug build passes warnings and
// critical messages on to standard error, so failed connections and soft
// assertions stay visible, and drops debug and info messages.
void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace Orbel::OrbelApp
