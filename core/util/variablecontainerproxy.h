#pragma once

#include "core/util/variablecontainer.h"

namespace Orbel::Util {

// Forwards every operation to a target container that the deriving object
// sets. Constant reads go to the target's non-constant ones, so reading
// through a proxy may fill the target's cache. Never owns the target, which
// must outlive the proxy. Without a target it answers as an empty container
// and changes nothing.
class VariableContainerProxy : public VariableContainer
{
public:
    VariableContainerProxy();
    ~VariableContainerProxy() override;

    QVariant variable(const VariableDef& definition, int index) const override;
    QVariant variable(const QString& name) const override;
    QVariant variable(const VariableDef& definition) const override;

    QVariant variable(const VariableDef& definition, int index) override;
    QVariant variable(const QString& name) override;
    QVariant variable(const VariableDef& definition) override;

    bool hasVariable(const VariableDef& definition, int index) const override;
    bool hasVariable(const QString& name) const override;
    bool hasVariable(const VariableDef& definition) const override;

    bool hasVariable(const VariableDef& definition, int index) override;
    bool hasVariable(const QString& name) override;
    bool hasVariable(const VariableDef& definition) override;

    void addVariable(const VariableDef& definition, int index, const QVariant& value) override;
    void addVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void addVariable(const VariableDef& definition, const QVariant& value) override;

    void setVariable(const VariableDef& definition, int index, const QVariant& value) override;
    void setVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void setVariable(const VariableDef& definition, const QVariant& value) override;

    void removeVariable(const VariableDef& definition, int index) override;
    void removeVariable(const QString& name, const QString& notifyName) override;
    void removeVariable(const VariableDef& definition) override;

    QStringList variableNames() const override;

protected:
    VariableContainer* target() const { return m_target; }
    void setTarget(VariableContainer* target) { m_target = target; }

private:
    VariableContainer* m_target = nullptr;
};

} // namespace Orbel::Util
