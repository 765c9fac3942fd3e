/*
 * Holds a map of named text parameters behind a shared singleton instance. Instance() passes
 * create() on as the factory, and create() returns an existing object before it makes one.
 */
#include "app/programparameterssingleton.h"

namespace Orbel::UIUtil {

namespace {
Orbel::Util::SingletonInstance<ProgramParametersSingleton> programParametersSingletonInstance(
    "ProgramParametersSingleton");
}

ProgramParametersSingleton::ProgramParametersSingleton()
    : Singleton(programParametersSingletonInstance)
{
}

ProgramParametersSingleton::~ProgramParametersSingleton() = default;

ProgramParametersSingleton* ProgramParametersSingleton::create()
{
    return hasInstance() ? Instance() : new ProgramParametersSingleton();
}

ProgramParametersSingleton* ProgramParametersSingleton::Instance()
{
    return programParametersSingletonInstance.get(&create);
}

bool ProgramParametersSingleton::hasInstance()
{
    return programParametersSingletonInstance.exists();
}

QString ProgramParametersSingleton::value(const QString& name) const
{
    // QMap::value() gives an empty string for a missing name and does not insert it.
    return m_values.value(name);
}

} // namespace Orbel::UIUtil
