#pragma once

#include "core/util/singleton.h"
#include "core/util/variabledef.h"

#include <QMap>

namespace Orbel::Util {

// The process-wide catalogue of setting declarations by name. Each module
// registers its declarations at start-up; the settings store falls back to
// it for names no settings container has declared.
class VariableDefCatalogue : public Singleton
{
public:
    ~VariableDefCatalogue() override;

    static VariableDefCatalogue* create();
    static VariableDefCatalogue* Instance();
    static bool hasInstance();

    // Keeps a copy under the declaration's name; a later registration of
    // the same name replaces the earlier one.
    static void registerVariableDef(const VariableDef& definition);
    // Lookups find nothing without a catalogue.
    static bool contains(const QString& name);
    // A copy of the registered declaration; an empty declaration when the
    // name is not registered.
    static VariableDef variableDef(const QString& name);

private:
    VariableDefCatalogue();

    QMap<QString, VariableDef> m_definitions;
};

} // namespace Orbel::Util
