/*
 * Keeps the declarations in one map behind static functions, so callers need not hold the object.
 * Registration goes through Instance(), which hands create() to the holder; the lookups ask
 * hasInstance() first and answer without calling Instance() when there is none.
 */
#include "core/util/variabledefcatalogue.h"

namespace Orbel::Util {

namespace {

SingletonInstance<VariableDefCatalogue> variableDefCatalogueInstance("VariableDefCatalogue");

} // namespace

VariableDefCatalogue::VariableDefCatalogue()
    : Singleton(variableDefCatalogueInstance)
{
}

VariableDefCatalogue::~VariableDefCatalogue() = default;

VariableDefCatalogue* VariableDefCatalogue::create()
{
    return hasInstance() ? Instance() : new VariableDefCatalogue();
}

VariableDefCatalogue* VariableDefCatalogue::Instance()
{
    return variableDefCatalogueInstance.get(&create);
}

bool VariableDefCatalogue::hasInstance()
{
    return variableDefCatalogueInstance.exists();
}

void VariableDefCatalogue::registerVariableDef(const VariableDef& definition)
{
    Instance()->m_definitions.insert(definition.name(), definition);
}

bool VariableDefCatalogue::contains(const QString& name)
{
    return hasInstance() && Instance()->m_definitions.contains(name);
}

VariableDef VariableDefCatalogue::variableDef(const QString& name)
{
    if (!hasInstance())
        return VariableDef();
    // QMap::value() gives a default-constructed declaration for an unknown name and, unlike
    // operator[], inserts nothing.
    return Instance()->m_definitions.value(name);
}

} // namespace Orbel::Util
