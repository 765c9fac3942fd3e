#pragma once

#include "core/uiutil/variabledeclaration.h"
#include "core/util/variablecontainer.h"

#include <QByteArray>
#include <QList>

class QDomDocument;

namespace Orbel::UIUtil {

// The interface of the program's settings store: the named-value operations
// plus persistence, the exported settings text, and the table of declared
// settings with their defaults.
class SettingsVariableContainer : public Orbel::Util::VariableContainer
{
public:
    ~SettingsVariableContainer() override;

    // Writes every storable cached value to the user settings.
    virtual void saveVariables() = 0;
    // Removes every stored variable and empties the cache.
    virtual void clearVariables() = 0;
    // The exported settings text, one line per entry. Joined, the lines are
    // one XML document to be encoded as UTF-8.
    virtual QStringList exportXml() const = 0;
    // Sets the exported variables that a settings document names; false for
    // none or for a document that is not a settings text. A document whose
    // parse failed may still hold the part read before the error: pass only
    // documents that parsed, or the text itself to the overload below.
    virtual bool importXml(const QDomDocument* document) = 0;
    // Parses a settings text (UTF-8 unless its declaration says otherwise)
    // and imports it; false when it does not parse or is no settings text.
    bool importXml(const QByteArray& text);
    // clearVariables(), then true.
    virtual bool restoreDefaults() = 0;
    // The stored value, else the declared default; never cached.
    virtual QVariant readStoredVariable(const QString& name) const = 0;
    virtual QVariant readStoredVariable(const QString& name) = 0;
    virtual QList<Orbel::Util::VariableDef> declarations() const = 0;
    // An empty declaration when the name is declared nowhere.
    virtual Orbel::Util::VariableDef declaration(const QString& name) const = 0;
    // Shared with the typed settings containers, which register into it.
    virtual VariableDeclarationTable* declarationTable() = 0;
    // The first declaration of a name wins.
    virtual void declare(const Orbel::Util::VariableDef& definition, const QVariant& defaultValue) = 0;
    virtual void declare(const QString& name, const VariableDeclaration& declaration) = 0;
    virtual bool isModified() const = 0;
    virtual void setModified(bool modified) = 0;
};

} // namespace Orbel::UIUtil
