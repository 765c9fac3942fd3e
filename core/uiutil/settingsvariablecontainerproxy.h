/*
 * Gives callers an object with the SettingsVariableContainer interface whose lifetime is
 * independent of the store behind it. The store is passed in at construction and there is no
 * setter for another, so a proxy that has lost its store stays without one. Besides the interface
 * it offers setAutoSync() to callers and store() to subclasses. Since no settings data lives here,
 * several proxies can share a store.
 */
#pragma once

#include "core/uiutil/settingsvariablecontainer.h"

#include <QPointer>

namespace Orbel::UIUtil {

// A forward declaration is enough for the members here; the .cpp includes the full type, which it
// needs to call the store.
class SettingsVariableContainerSingleton;

// Forwards every operation to the settings store, which it never owns.
// Constant reads go to the store's non-constant ones. Once the store is gone
// (the singleton registry deletes it at exit) every read answers empty,
// false or none and every change does nothing.
class SettingsVariableContainerProxy : public SettingsVariableContainer
{
public:
    // Being explicit keeps a store pointer from turning silently into a temporary proxy.
    explicit SettingsVariableContainerProxy(SettingsVariableContainerSingleton* store);
    ~SettingsVariableContainerProxy() override;

    // Reading through a constant proxy can still fill the store's cache, so these calls are not
    // free of side effects.
    QVariant variable(const Orbel::Util::VariableDef& definition, int index) const override;
    QVariant variable(const QString& name) const override;
    QVariant variable(const Orbel::Util::VariableDef& definition) const override;

    QVariant variable(const Orbel::Util::VariableDef& definition, int index) override;
    QVariant variable(const QString& name) override;
    QVariant variable(const Orbel::Util::VariableDef& definition) override;

    bool hasVariable(const Orbel::Util::VariableDef& definition, int index) const override;
    bool hasVariable(const QString& name) const override;
    bool hasVariable(const Orbel::Util::VariableDef& definition) const override;

    bool hasVariable(const Orbel::Util::VariableDef& definition, int index) override;
    bool hasVariable(const QString& name) override;
    bool hasVariable(const Orbel::Util::VariableDef& definition) override;

    void addVariable(const Orbel::Util::VariableDef& definition, int index, const QVariant& value) override;
    void addVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void addVariable(const Orbel::Util::VariableDef& definition, const QVariant& value) override;

    void setVariable(const Orbel::Util::VariableDef& definition, int index, const QVariant& value) override;
    void setVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void setVariable(const Orbel::Util::VariableDef& definition, const QVariant& value) override;

    void removeVariable(const Orbel::Util::VariableDef& definition, int index) override;
    void removeVariable(const QString& name, const QString& notifyName) override;
    void removeVariable(const Orbel::Util::VariableDef& definition) override;

    QStringList variableNames() const override;

    void saveVariables() override;
    void clearVariables() override;
    QStringList exportXml() const override;
    using SettingsVariableContainer::importXml;
    // Overriding this one overload would hide the inherited byte-array overload from callers of
    // the proxy; the using declaration brings it back.
    bool importXml(const QDomDocument* document) override;
    bool restoreDefaults() override;
    QVariant readStoredVariable(const QString& name) const override;
    QVariant readStoredVariable(const QString& name) override;
    QList<Orbel::Util::VariableDef> declarations() const override;
    Orbel::Util::VariableDef declaration(const QString& name) const override;
    VariableDeclarationTable* declarationTable() override;
    void declare(const Orbel::Util::VariableDef& definition, const QVariant& defaultValue) override;
    void declare(const QString& name, const VariableDeclaration& declaration) override;
    bool isModified() const override;
    void setModified(bool modified) override;

    // Switches the store's timed saving on or off.
    virtual void setAutoSync(bool on);

protected:
    // None once the store is gone.
    SettingsVariableContainerSingleton* store() const;

private:
    // QPointer resets itself to null when the store, a QObject, is destroyed. A plain pointer
    // would be left dangling, and the null tests in the methods would pass on a dead object.
    QPointer<SettingsVariableContainerSingleton> m_store;
};

} // namespace Orbel::UIUtil
