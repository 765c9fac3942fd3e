/*
 * Reduces the forms that take a declaration or an index to the name overloads, which the
 * implementing class provides. The calls are virtual, so a class that replaces a declaration
 * overload also changes the indexed reads and removals that pass through it. Constant reads stay
 * on the constant overloads all the way down.
 */
#include "core/util/variablecontainer.h"

#include "core/util/variabledef.h"

namespace Orbel::Util {

VariableContainer::~VariableContainer() = default;

QVariant VariableContainer::variable(const VariableDef& definition, int index) const
{
    return variable(definition.indexed(index));
}

QVariant VariableContainer::variable(const VariableDef& definition) const
{
    return variable(definition.name());
}

QVariant VariableContainer::variable(const VariableDef& definition, int index)
{
    return variable(definition.indexed(index));
}

QVariant VariableContainer::variable(const VariableDef& definition)
{
    return variable(definition.name());
}

bool VariableContainer::hasVariable(const VariableDef& definition, int index) const
{
    return hasVariable(definition.indexed(index));
}

bool VariableContainer::hasVariable(const VariableDef& definition) const
{
    return hasVariable(definition.name());
}

bool VariableContainer::hasVariable(const VariableDef& definition, int index)
{
    return hasVariable(definition.indexed(index));
}

bool VariableContainer::hasVariable(const VariableDef& definition)
{
    return hasVariable(definition.name());
}

// Goes straight to the name overload, because the declaration overload would give the member's
// name as notify name too. For a family Item%1 and index 3, the name is Item3 and the notify name
// Item%1.
void VariableContainer::addVariable(const VariableDef& definition, int index, const QVariant& value)
{
    addVariable(definition.indexed(index).name(), definition.name(), value);
}

void VariableContainer::addVariable(const VariableDef& definition, const QVariant& value)
{
    addVariable(definition.name(), definition.name(), value);
}

void VariableContainer::setVariable(const VariableDef& definition, int index, const QVariant& value)
{
    setVariable(definition.indexed(index).name(), definition.name(), value);
}

void VariableContainer::setVariable(const VariableDef& definition, const QVariant& value)
{
    setVariable(definition.name(), definition.name(), value);
}

// Unlike the indexed addVariable(), this passes through the declaration overload, so for Item%1
// and index 3 both names are Item3.
void VariableContainer::removeVariable(const VariableDef& definition, int index)
{
    removeVariable(definition.indexed(index));
}

void VariableContainer::removeVariable(const VariableDef& definition)
{
    removeVariable(definition.name(), definition.name());
}

} // namespace Orbel::Util
