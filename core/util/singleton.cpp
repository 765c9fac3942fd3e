#include "core/util/singleton.h"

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
}

void Singleton::shutdown()
{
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
