#include "core/util/singleton.h"

#include <QLoggingCategory>

#include <vector>

namespace Orbel::Util {

namespace {

// Made on the first registration and never freed: singletons may still be
// destroyed by static destructors after main() returns.
std::vector<Singleton*>* registry()
{
    static auto* list = new std::vector<Singleton*>();
    return list;
}

bool registryMade = false;

Q_LOGGING_CATEGORY(singletonLog, "orbel.core")

} // namespace

Singleton::Singleton()
{
    registryMade = true;
    registry()->push_back(this);
}

Singleton::~Singleton()
{
    for (Singleton*& entry : *registry()) {
        if (entry == this)
            entry = nullptr;
    }
    if (m_slot && *m_slot == this)
        *m_slot = nullptr;
}

void Singleton::shutdown()
{
}

void Singleton::reportMissing(const char* className)
{
    qCWarning(singletonLog,
              "SOFT ASSERT: %s::Instance() called when there is none (the start-up makes it); making one now",
              className);
}

void Singleton::destroyAll()
{
    if (!registryMade)
        return;
    std::vector<Singleton*>& list = *registry();
    for (;;) {
        // Restart from the end each pass: a shutdown or destructor may make
        // or destroy other singletons.
        std::size_t index = list.size();
        while (index > 0 && list[index - 1] == nullptr)
            --index;
        if (index == 0)
            return;
        Singleton* instance = list[index - 1];
        instance->shutdown();
        if (list[index - 1] != nullptr)
            delete list[index - 1];
    }
}

} // namespace Orbel::Util
