#pragma once

#include <QMetaType>
#include <QVariant>

namespace Orbel::MMView {

// The flag of a selection change as itemChange receives it: Qt hands over a
// quint32, which QVariant::toBool would convert the long way on every click.
inline bool selectedChangeFlag(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<bool>())
        return *static_cast<const bool*>(value.constData());
    if (value.metaType() == QMetaType::fromType<quint32>())
        return *static_cast<const quint32*>(value.constData()) != 0;
    return value.toBool();
}

} // namespace Orbel::MMView
