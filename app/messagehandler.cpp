/*
 * Sorts Qt's messages by type in one switch, where NDEBUG alone decides whether warnings and
 * critical messages are printed.
 */
#include "app/messagehandler.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

namespace Orbel::OrbelApp {

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(context)
    switch (type) {
    case QtFatalMsg:
        std::fprintf(stderr, "Fatal: %s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        // abort() does not return, so this case needs no break to stay out of the next.
        std::abort();
    case QtWarningMsg:
    case QtCriticalMsg:
#ifndef NDEBUG
        std::fprintf(stderr, "%s: %s\n", type == QtWarningMsg ? "Warning" : "Critical",
                     message.toLocal8Bit().constData());
#endif
        break;
    case QtDebugMsg:
    case QtInfoMsg:
        break;
    }
}

} // namespace Orbel::OrbelApp
