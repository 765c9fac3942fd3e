#pragma once

#include <QStringList>
#include <QVariant>

namespace Orbel::Util {

class VariableDef;

// The interface of every store of named values: the program settings, a
// document's variables and the proxies that forward to them. A variable is
// addressed by a declaration and an index (a member of a numbered family),
// by name, or by declaration. An invalid QVariant means "no value".
//
// The constant reads only look; the non-constant ones may load what they
// read into the container (the settings store caches it) and are the ones
// ordinary callers use.
//
// Implementations provide the name overloads and variableNames(); the
// (declaration, index) and declaration overloads have one shared behaviour,
// written here, which proxies replace by plain forwarding:
// - (declaration, index) of variable, hasVariable and removeVariable: the
//   declaration overload with the member's declaration (VariableDef::indexed);
// - (declaration, index) of addVariable and setVariable: the name overload
//   with the member's name, and the family's name (still holding "%1") as
//   notify name, so change notices of a family carry its pattern name;
// - declaration overloads: the name overload with the declaration's name,
//   as name and as notify name.
class VariableContainer
{
public:
    virtual ~VariableContainer();

    virtual QVariant variable(const VariableDef& definition, int index) const;
    virtual QVariant variable(const QString& name) const = 0;
    virtual QVariant variable(const VariableDef& definition) const;

    virtual QVariant variable(const VariableDef& definition, int index);
    virtual QVariant variable(const QString& name) = 0;
    virtual QVariant variable(const VariableDef& definition);

    virtual bool hasVariable(const VariableDef& definition, int index) const;
    virtual bool hasVariable(const QString& name) const = 0;
    virtual bool hasVariable(const VariableDef& definition) const;

    virtual bool hasVariable(const VariableDef& definition, int index);
    virtual bool hasVariable(const QString& name) = 0;
    virtual bool hasVariable(const VariableDef& definition);

    virtual void addVariable(const VariableDef& definition, int index, const QVariant& value);
    virtual void addVariable(const QString& name, const QString& notifyName, const QVariant& value) = 0;
    virtual void addVariable(const VariableDef& definition, const QVariant& value);

    virtual void setVariable(const VariableDef& definition, int index, const QVariant& value);
    virtual void setVariable(const QString& name, const QString& notifyName, const QVariant& value) = 0;
    virtual void setVariable(const VariableDef& definition, const QVariant& value);

    virtual void removeVariable(const VariableDef& definition, int index);
    virtual void removeVariable(const QString& name, const QString& notifyName) = 0;
    virtual void removeVariable(const VariableDef& definition);

    virtual QStringList variableNames() const = 0;
};

} // namespace Orbel::Util
