#include "widgets/actions/actionicons.h"

#include <QStringList>

#include <algorithm>

namespace Orbel::OrbelWidgets {

QFont actionIconFont(int pointSize)
{
    QFont font;
    font.setFamilies({ QStringLiteral("serif") });
    font.setStyleHint(QFont::Serif);
    font.setWeight(QFont::Bold);
    // Very small icons would ask for no size at all.
    font.setPointSize(std::max(1, pointSize));
    return font;
}

QColor actionColor(const QColor& color)
{
    return color.isValid() ? color : QColor(Qt::transparent);
}

bool isNoActionColor(const QColor& color)
{
    return !color.isValid() || color == QColor(Qt::transparent);
}

} // namespace Orbel::OrbelWidgets
