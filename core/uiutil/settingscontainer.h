#pragma once

#include "core/uiutil/variabledeclaration.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QByteArray;
class QFont;
class QObject;

namespace Orbel::Util {
class VariableContainer;
class VariableDef;
} // namespace Orbel::Util

namespace Orbel::UIUtil {

// One row of a module's default table: a declaration and its default text.
// A table ends with a row whose definition is null, unnamed or untyped.
struct VariableDefault
{
    const Orbel::Util::VariableDef* definition;
    const char* defaultText;
};

// The value a default text stands for, by the declaration's type code: an
// invalid value for an unknown code. Numbers are read in the C locale; the
// comma-separated forms need as many parts as they have fields (missing
// parts read as 0).
QVariant defaultValueFromText(int type, const QString& text);

// A font setting's value, a font or its QFont::toString text, as a font: the
// default font for an empty or unreadable text.
QFont fontFromValue(const QVariant& value);

// Base of every module's typed settings accessors. The module declares its
// settings with their default texts into a declaration table shared with the
// store, so that the store answers a setting never written with its
// default; the module's getters and setters go through the store.
//
// The store is never owned. The table is owned only when none was given.
class SettingsContainer
{
public:
    SettingsContainer(Orbel::Util::VariableContainer* store, VariableDeclarationTable* declarations);
    SettingsContainer(const SettingsContainer&) = delete;
    SettingsContainer& operator=(const SettingsContainer&) = delete;
    virtual ~SettingsContainer();

    // The first declaration of a name wins; a later one is ignored, its
    // default text not even parsed.
    void addVariable(const Orbel::Util::VariableDef& definition, const QString& defaultText);
    void addVariables(const VariableDefault* table);
    // In no particular order.
    QStringList declaredNames(bool transientOnly) const;

protected:
    Orbel::Util::VariableContainer* store() const { return m_store; }
    VariableDeclarationTable* declarationTable() const { return m_declarations; }

    // Declares a setting without a default: it reads empty until written,
    // and its changes still carry its group.
    void addDeclaration(const Orbel::Util::VariableDef& definition);

    // The store seen as a QObject, which a module's signaller hangs from;
    // none when the store is not one.
    QObject* storeObject() const;

    // The stored value, else the declared default, else an invalid value.
    QVariant value(const Orbel::Util::VariableDef& definition) const;
    bool boolValue(const Orbel::Util::VariableDef& definition) const;
    int intValue(const Orbel::Util::VariableDef& definition) const;
    QString stringValue(const Orbel::Util::VariableDef& definition) const;
    // The default font for an empty or unreadable description.
    QFont fontValue(const Orbel::Util::VariableDef& definition) const;

    // Each writes only when the value differs from the stored value (or
    // default) and answers whether it wrote. Fonts are stored and compared
    // in their text form.
    bool setBoolValue(const Orbel::Util::VariableDef& definition, bool newValue);
    bool setIntValue(const Orbel::Util::VariableDef& definition, int newValue);
    bool setStringValue(const Orbel::Util::VariableDef& definition, const QString& newValue);
    bool setFontValue(const Orbel::Util::VariableDef& definition, const QFont& newValue);
    // Writes without comparing.
    void writeValue(const Orbel::Util::VariableDef& definition, const QVariant& newValue);
    // Removes the stored value, so that the default applies again.
    void resetValue(const Orbel::Util::VariableDef& definition);

private:
    Orbel::Util::VariableContainer* m_store = nullptr;
    VariableDeclarationTable* m_declarations = nullptr;
    bool m_ownsDeclarations = false;
};

} // namespace Orbel::UIUtil
