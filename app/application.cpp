/*
 * Routes Qt messages through messageHandler from after the base constructor until just before the
 * base destructor runs.
 */
#include "app/application.h"

#include "app/messagehandler.h"

namespace Orbel::OrbelApp {

Application::Application(const QString& id, int& argc, char** argv)
    : OrbelUtil::Application(id, argc, argv)
    , m_previousHandler(qInstallMessageHandler(&messageHandler))
{
}

Application::~Application()
{
    qInstallMessageHandler(m_previousHandler);
}

} // namespace Orbel::OrbelApp
