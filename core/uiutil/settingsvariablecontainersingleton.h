#pragma once

#include "core/uiutil/settingsvariablecontainer.h"
#include "core/util/singleton.h"

#include <QHash>
#include <QObject>

class QTimer;

namespace Orbel::UIUtil {

// The program-wide store of settings. Values are read from the user settings
// (group "Settings", one sub-group per variable holding "Type" and "Value")
// on first use, cached, and written back only by saveVariables(): every 2
// seconds while timed saving is on and something changed, and at shutdown.
// Every change notice carries the notify name of the operation and, for a
// declared setting, its group.
class SettingsVariableContainerSingleton : public QObject, public Orbel::Util::Singleton, public SettingsVariableContainer
{
    Q_OBJECT

public:
    ~SettingsVariableContainerSingleton() override;

    // Needs the registry settings (Orbel::Util::Settings), made before it so
    // that they outlive the store, which writes into them at shutdown.
    static SettingsVariableContainerSingleton* create();
    static SettingsVariableContainerSingleton* Instance();
    static bool hasInstance();

    using SettingsVariableContainer::addVariable;
    using SettingsVariableContainer::hasVariable;
    using SettingsVariableContainer::removeVariable;
    using SettingsVariableContainer::setVariable;
    using SettingsVariableContainer::variable;

    QVariant variable(const QString& name) const override;
    QVariant variable(const QString& name) override;
    bool hasVariable(const QString& name) const override;
    bool hasVariable(const QString& name) override;
    void addVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void setVariable(const QString& name, const QString& notifyName, const QVariant& value) override;
    void removeVariable(const QString& name, const QString& notifyName) override;
    QStringList variableNames() const override;

    void saveVariables() override;
    void clearVariables() override;
    QStringList exportXml() const override;
    using SettingsVariableContainer::importXml;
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

    void setAutoSync(bool on);

signals:
    void variableChanged(const QString& name);
    void variableAdded(const QString& name);
    // Part of the interface; this store never emits it.
    void variableRemoved(const QString& name);
    void variableChanged(int group);
    void variableChanged(int group, const QString& name);

public slots:
    // Starts timed saving when it is not running.
    void startup();
    // Saves when timed saving is on and something changed.
    void sync();
    // Saves at exit; the registry calls it right before deleting the store.
    void shutdown() override;

private:
    SettingsVariableContainerSingleton();

    QHash<QString, QVariant> m_cache;
    VariableDeclarationTable m_declarations;
    bool m_modified = false;
    bool m_autoSync = true;
    QTimer* m_syncTimer = nullptr;
};

} // namespace Orbel::UIUtil
