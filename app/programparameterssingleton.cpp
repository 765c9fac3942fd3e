#include "app/programparameterssingleton.h"

namespace Orbel::UIUtil {

namespace {
Orbel::Util::SingletonInstance<ProgramParametersSingleton> instance("ProgramParametersSingleton");
}

ProgramParametersSingleton::ProgramParametersSingleton()
    : Singleton(instance)
{
}

ProgramParametersSingleton::~ProgramParametersSingleton() = default;

ProgramParametersSingleton* ProgramParametersSingleton::create()
{
    return hasInstance() ? Instance() : new ProgramParametersSingleton();
}

ProgramParametersSingleton* ProgramParametersSingleton::Instance()
{
    return instance.get(&create);
}

bool ProgramParametersSingleton::hasInstance()
{
    return instance.exists();
}

QString ProgramParametersSingleton::value(const QString& name) const
{
    return m_values.value(name);
}

} // namespace Orbel::UIUtil
