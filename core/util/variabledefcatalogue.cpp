#include "core/util/variabledefcatalogue.h"

namespace Orbel::Util {

namespace {

VariableDefCatalogue* instance = nullptr;

} // namespace

VariableDefCatalogue::VariableDefCatalogue()
{
    instance = this;
}

VariableDefCatalogue::~VariableDefCatalogue()
{
    if (instance == this)
        instance = nullptr;
}

VariableDefCatalogue* VariableDefCatalogue::Instance()
{
    if (!instance)
        new VariableDefCatalogue();
    return instance;
}

void VariableDefCatalogue::registerVariableDef(const VariableDef& definition)
{
    Instance()->m_definitions.insert(definition.name(), definition);
}

bool VariableDefCatalogue::contains(const QString& name)
{
    return instance && instance->m_definitions.contains(name);
}

VariableDef VariableDefCatalogue::variableDef(const QString& name)
{
    if (!instance)
        return VariableDef();
    return instance->m_definitions.value(name);
}

} // namespace Orbel::Util
