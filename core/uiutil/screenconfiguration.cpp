/*
 * Describes the current screens as a text key and tests whether a rectangle lies on one of them.
 * Both functions ask QGuiApplication anew on each call, so a result holds only until the screens
 * change.
 */
#include "core/uiutil/screenconfiguration.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QString>

namespace Orbel::UIUtil {

QString screenConfigurationKey()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QString key = QStringLiteral("sc=%1").arg(screens.size());
    // The index is part of the key, so the same screens listed in another order give another key.
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect geometry = screens.at(i)->geometry();
        key += QStringLiteral(",{i=%1,tl={%2,%3},br={%4,%5}}")
                   .arg(i)
                   .arg(geometry.left())
                   .arg(geometry.top())
                   .arg(geometry.right())
                   .arg(geometry.bottom());
    }
    return key;
}

bool isRectOnAnyScreen(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        // Touching the screen's edge counts as inside, but a rectangle spread over two screens
        // fails.
        if (screen->geometry().contains(rect, false))
            return true;
    }
    return false;
}

} // namespace Orbel::UIUtil
