#pragma once

#include "app/singleapplication.h"

namespace Orbel::OrbelUtil {

// The middle link of the program's application class; it adds nothing of
// its own.
class Application : public Orbel::UIUtil::SingleApplication
{
public:
    Application(const QString& id, int& argc, char** argv);
    ~Application() override;
};

} // namespace Orbel::OrbelUtil
