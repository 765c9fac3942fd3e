/*
 * Builds declarations and derives the members of numbered families from them, keeping a missing
 * name (null bytes) apart from an empty one.
 */
#include "core/util/variabledef.h"

namespace Orbel::Util {

VariableDef::VariableDef() = default;

VariableDef::VariableDef(const char* name, int group, int type, int scope, bool transient, bool exported)
    : m_name(name && *name ? QByteArray(name) : QByteArray())
    , m_group(group)
    , m_type(type)
    , m_scope(scope)
    , m_transient(transient)
    , m_exported(exported)
{
}

// toLatin1() of a null text would give null bytes, so the empty name is written out to keep
// hasName() true.
VariableDef::VariableDef(const QString& name, int group, int type, int scope, bool transient, bool exported)
    : m_name(name.isEmpty() ? QByteArray("") : name.toLatin1())
    , m_group(group)
    , m_type(type)
    , m_scope(scope)
    , m_transient(transient)
    , m_exported(exported)
{
}

VariableDef::~VariableDef() = default;

// For Item%1 and index 4 the member's name is Item4; this declaration itself is left unchanged.
VariableDef VariableDef::indexed(int index) const
{
    VariableDef member(*this);
    // Only a name with the placeholder changes (arg() would warn otherwise).
    if (m_name.contains("%1"))
        member.m_name = QString::fromLatin1(m_name).arg(index).toLatin1();
    member.m_exported = false;
    return member;
}

QString VariableDef::name() const
{
    return m_name.isNull() ? QString() : QString::fromLatin1(m_name);
}

} // namespace Orbel::Util
