#pragma once

#include <QMetaType>
#include <QVariant>

namespace Orbel::MMView {

// The flag of a selection change as itemChange receives it: Qt hands over a
// quint32, which QVariant::toBool would convert the long way on every click.
inline bool selectedChangeFlag(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return *static_cast<const bool*>(value.constData());
    case QMetaType::UInt:
        return *static_cast<const quint32*>(value.constData()) != 0;
    default:
        return value.toBool();
    }
}

} // namespace Orbel::MMView
