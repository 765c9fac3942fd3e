#pragma once

#include "app/utilapplication.h"

namespace Orbel::OrbelApp {

// The program's application object; installs the program's Qt message
// handler (messagehandler.h) and restores the previous one when it goes.
class Application : public Orbel::OrbelUtil::Application
{
public:
    Application(const QString& id, int& argc, char** argv);
    ~Application() override;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace Orbel::OrbelApp
