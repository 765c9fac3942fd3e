/*
 * Passes settings calls on to a SettingsVariableContainerSingleton held through a guarded pointer.
 * Each forwarding method tests m_store first and then makes a single call on it. The proxy keeps
 * no values, declarations or flags of its own, so two proxies on one store see the same state. The
 * test and the call are not locked together, so the store must not be destroyed on another thread
 * in between.
 */
#include "core/uiutil/settingsvariablecontainerproxy.h"

#include "core/uiutil/settingsvariablecontainersingleton.h"

#include <QtDebug>

using Orbel::Util::VariableDef;

namespace Orbel::UIUtil {

// A null store is accepted with only a warning: qWarning() prints and returns, so the proxy is
// built anyway and behaves as it does after the store is destroyed.
SettingsVariableContainerProxy::SettingsVariableContainerProxy(SettingsVariableContainerSingleton* store)
    : m_store(store)
{
    if (!store)
        qWarning("Fatal error, must supply container");
}

SettingsVariableContainerProxy::~SettingsVariableContainerProxy() = default;

SettingsVariableContainerSingleton* SettingsVariableContainerProxy::store() const
{
    // data() gives null once the store object is destroyed, so test the result at each use instead
    // of keeping it.
    return m_store.data();
}

QVariant SettingsVariableContainerProxy::variable(const VariableDef& definition, int index) const
{
    return m_store ? m_store->variable(definition, index) : QVariant();
}

QVariant SettingsVariableContainerProxy::variable(const QString& name) const
{
    // m_store hands out a non-constant pointer even in a constant method, so this reaches the
    // store's caching read. A value found in the settings or taken from the declared default is in
    // the cache afterwards, and variableNames() then lists it.
    return m_store ? m_store->variable(name) : QVariant();
}

QVariant SettingsVariableContainerProxy::variable(const VariableDef& definition) const
{
    return m_store ? m_store->variable(definition) : QVariant();
}

QVariant SettingsVariableContainerProxy::variable(const VariableDef& definition, int index)
{
    return m_store ? m_store->variable(definition, index) : QVariant();
}

QVariant SettingsVariableContainerProxy::variable(const QString& name)
{
    return m_store ? m_store->variable(name) : QVariant();
}

QVariant SettingsVariableContainerProxy::variable(const VariableDef& definition)
{
    return m_store ? m_store->variable(definition.name()) : QVariant();
}

bool SettingsVariableContainerProxy::hasVariable(const VariableDef& definition, int index) const
{
    return m_store && m_store->hasVariable(definition, index);
}

bool SettingsVariableContainerProxy::hasVariable(const QString& name) const
{
    // The && yields false for a null store before anything is dereferenced. Like variable(), this
    // can fill the store's cache although the method is constant.
    return m_store && m_store->hasVariable(name);
}

bool SettingsVariableContainerProxy::hasVariable(const VariableDef& definition) const
{
    return m_store && m_store->hasVariable(definition);
}

bool SettingsVariableContainerProxy::hasVariable(const VariableDef& definition, int index)
{
    return m_store && m_store->hasVariable(definition, index);
}

bool SettingsVariableContainerProxy::hasVariable(const QString& name)
{
    return m_store && m_store->hasVariable(name);
}

bool SettingsVariableContainerProxy::hasVariable(const VariableDef& definition)
{
    return m_store && m_store->hasVariable(definition);
}

void SettingsVariableContainerProxy::addVariable(const VariableDef& definition, int index, const QVariant& value)
{
    if (m_store)
        m_store->addVariable(definition, index, value);
}

// The store decides whether this is an addition: a name already in its cache is handled as
// setVariable(), so a variableChanged signal can follow instead of variableAdded.
void SettingsVariableContainerProxy::addVariable(const QString& name, const QString& notifyName,
                                                 const QVariant& value)
{
    if (m_store)
        m_store->addVariable(name, notifyName, value);
}

void SettingsVariableContainerProxy::addVariable(const VariableDef& definition, const QVariant& value)
{
    if (m_store)
        m_store->addVariable(definition, value);
}

void SettingsVariableContainerProxy::setVariable(const VariableDef& definition, int index, const QVariant& value)
{
    if (m_store)
        m_store->setVariable(definition, index, value);
}

// Signals about the change are emitted by the store, not here, so listeners connect to the store.
void SettingsVariableContainerProxy::setVariable(const QString& name, const QString& notifyName,
                                                 const QVariant& value)
{
    if (m_store)
        m_store->setVariable(name, notifyName, value);
}

void SettingsVariableContainerProxy::setVariable(const VariableDef& definition, const QVariant& value)
{
    if (m_store)
        m_store->setVariable(definition, value);
}

void SettingsVariableContainerProxy::removeVariable(const VariableDef& definition, int index)
{
    if (m_store)
        m_store->removeVariable(definition, index);
}

void SettingsVariableContainerProxy::removeVariable(const QString& name, const QString& notifyName)
{
    if (m_store)
        m_store->removeVariable(name, notifyName);
}

void SettingsVariableContainerProxy::removeVariable(const VariableDef& definition)
{
    if (m_store)
        m_store->removeVariable(definition);
}

QStringList SettingsVariableContainerProxy::variableNames() const
{
    return m_store ? m_store->variableNames() : QStringList();
}

void SettingsVariableContainerProxy::saveVariables()
{
    if (m_store)
        m_store->saveVariables();
}

void SettingsVariableContainerProxy::clearVariables()
{
    if (m_store)
        m_store->clearVariables();
}

QStringList SettingsVariableContainerProxy::exportXml() const
{
    return m_store ? m_store->exportXml() : QStringList();
}

// The byte-array overload inherited from SettingsVariableContainer ends here as well, since it
// calls this virtual method after parsing.
bool SettingsVariableContainerProxy::importXml(const QDomDocument* document)
{
    return m_store && m_store->importXml(document);
}

// The store's own version returns true, so false here means that the store is gone and nothing was
// reset.
bool SettingsVariableContainerProxy::restoreDefaults()
{
    return m_store && m_store->restoreDefaults();
}

QVariant SettingsVariableContainerProxy::readStoredVariable(const QString& name) const
{
    return m_store ? m_store->readStoredVariable(name) : QVariant();
}

QVariant SettingsVariableContainerProxy::readStoredVariable(const QString& name)
{
    return m_store ? m_store->readStoredVariable(name) : QVariant();
}

QList<VariableDef> SettingsVariableContainerProxy::declarations() const
{
    return m_store ? m_store->declarations() : QList<VariableDef>();
}

VariableDef SettingsVariableContainerProxy::declaration(const QString& name) const
{
    return m_store ? m_store->declaration(name) : VariableDef();
}

// Callers must check for null before registering declarations. The pointer leads to a member of
// the store and, unlike m_store, does not turn null when the store is destroyed, so do not keep
// it.
VariableDeclarationTable* SettingsVariableContainerProxy::declarationTable()
{
    return m_store ? m_store->declarationTable() : nullptr;
}

void SettingsVariableContainerProxy::declare(const VariableDef& definition, const QVariant& defaultValue)
{
    if (m_store)
        m_store->declare(definition, defaultValue);
}

void SettingsVariableContainerProxy::declare(const QString& name, const VariableDeclaration& declaration)
{
    if (m_store)
        m_store->declare(name, declaration);
}

// False covers both an unmodified store and a missing one.
bool SettingsVariableContainerProxy::isModified() const
{
    return m_store && m_store->isModified();
}

void SettingsVariableContainerProxy::setModified(bool modified)
{
    if (m_store)
        m_store->setModified(modified);
}

void SettingsVariableContainerProxy::setAutoSync(bool on)
{
    if (m_store)
        m_store->setAutoSync(on);
}

} // namespace Orbel::UIUtil
