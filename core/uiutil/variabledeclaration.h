#pragma once

#include "core/util/variabledef.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace Orbel::UIUtil {

// One entry of the settings store's declaration table: the declaration of a
// setting and its default value.
struct VariableDeclaration
{
    Orbel::Util::VariableDef definition;
    QVariant defaultValue;
};

// Declarations by setting name. The settings store owns the one table of the
// program; the typed settings containers register into it through the
// pointer the store hands out.
using VariableDeclarationTable = QHash<QString, VariableDeclaration>;

} // namespace Orbel::UIUtil
