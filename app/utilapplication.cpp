/*
 * Passes the id and the command line on to SingleApplication unchanged.
 */
#include "app/utilapplication.h"

namespace Orbel::OrbelUtil {

Application::Application(const QString& id, int& argc, char** argv)
    : SingleApplication(id, argc, argv)
{
}

Application::~Application() = default;

} // namespace Orbel::OrbelUtil
