/*
 * Hands each call to the same overload of the target instead of breaking it down to a name here.
 * That keeps the target's own handling in force, whichever overloads it replaces. The target is
 * checked on each call, so a proxy can be used before setTarget() and after the target is set back
 * to null. A target that leads back to this proxy would make a call recurse without end.
 */
#include "core/util/variablecontainerproxy.h"

#include "core/util/variabledef.h"

namespace Orbel::Util {

VariableContainerProxy::VariableContainerProxy() = default;

VariableContainerProxy::~VariableContainerProxy() = default;

// In a constant method the pointer is constant but not what it points to, so the compiler picks
// the target's non-constant overload.
QVariant VariableContainerProxy::variable(const VariableDef& definition, int index) const
{
    return m_target ? m_target->variable(definition, index) : QVariant();
}

QVariant VariableContainerProxy::variable(const QString& name) const
{
    return m_target ? m_target->variable(name) : QVariant();
}

QVariant VariableContainerProxy::variable(const VariableDef& definition) const
{
    return m_target ? m_target->variable(definition) : QVariant();
}

QVariant VariableContainerProxy::variable(const VariableDef& definition, int index)
{
    return m_target ? m_target->variable(definition, index) : QVariant();
}

QVariant VariableContainerProxy::variable(const QString& name)
{
    return m_target ? m_target->variable(name) : QVariant();
}

QVariant VariableContainerProxy::variable(const VariableDef& definition)
{
    return m_target ? m_target->variable(definition) : QVariant();
}

// Without a target the test stops at the pointer and answers false, which agrees with the invalid
// value that variable() gives.
bool VariableContainerProxy::hasVariable(const VariableDef& definition, int index) const
{
    return m_target && m_target->hasVariable(definition, index);
}

bool VariableContainerProxy::hasVariable(const QString& name) const
{
    return m_target && m_target->hasVariable(name);
}

bool VariableContainerProxy::hasVariable(const VariableDef& definition) const
{
    return m_target && m_target->hasVariable(definition);
}

bool VariableContainerProxy::hasVariable(const VariableDef& definition, int index)
{
    return m_target && m_target->hasVariable(definition, index);
}

bool VariableContainerProxy::hasVariable(const QString& name)
{
    return m_target && m_target->hasVariable(name);
}

bool VariableContainerProxy::hasVariable(const VariableDef& definition)
{
    return m_target && m_target->hasVariable(definition);
}

// A value added without a target is dropped, not kept for a target set later.
void VariableContainerProxy::addVariable(const VariableDef& definition, int index, const QVariant& value)
{
    if (m_target)
        m_target->addVariable(definition, index, value);
}

void VariableContainerProxy::addVariable(const QString& name, const QString& notifyName, const QVariant& value)
{
    if (m_target)
        m_target->addVariable(name, notifyName, value);
}

void VariableContainerProxy::addVariable(const VariableDef& definition, const QVariant& value)
{
    if (m_target)
        m_target->addVariable(definition, value);
}

// The family's declaration and the index are passed on unresolved, so the target itself works out
// the member's name and the notify name.
void VariableContainerProxy::setVariable(const VariableDef& definition, int index, const QVariant& value)
{
    if (m_target)
        m_target->setVariable(definition, index, value);
}

void VariableContainerProxy::setVariable(const QString& name, const QString& notifyName, const QVariant& value)
{
    if (m_target)
        m_target->setVariable(name, notifyName, value);
}

void VariableContainerProxy::setVariable(const VariableDef& definition, const QVariant& value)
{
    if (m_target)
        m_target->setVariable(definition, value);
}

void VariableContainerProxy::removeVariable(const VariableDef& definition, int index)
{
    if (m_target)
        m_target->removeVariable(definition, index);
}

void VariableContainerProxy::removeVariable(const QString& name, const QString& notifyName)
{
    if (m_target)
        m_target->removeVariable(name, notifyName);
}

void VariableContainerProxy::removeVariable(const VariableDef& definition)
{
    if (m_target)
        m_target->removeVariable(definition);
}

// Lists the names of the current target only, so the answer can change with setTarget().
QStringList VariableContainerProxy::variableNames() const
{
    return m_target ? m_target->variableNames() : QStringList();
}

} // namespace Orbel::Util
