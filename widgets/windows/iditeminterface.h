// Lets a QObject that carries an identity be asked for it by interface name:
// qobject_cast<Orbel::Util::IDItem*>(window) answers the window's identity.
#pragma once

#include "core/util/iditem.h"

#include <QObject>

Q_DECLARE_INTERFACE(Orbel::Util::IDItem, "Util::IDItem")
