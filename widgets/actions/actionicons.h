// Shared pieces of the colour actions' icons.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include <functional>

namespace Orbel::OrbelWidgets {

// The bold serif face the colour icons write their letters in; the family is
// the generic one, which fontconfig resolves on every system.
QFont actionIconFont(int pointSize);

// "No colour" is Qt's transparent colour. An invalid colour is read as no
// colour too, so that it never turns into opaque black when drawn or used as
// a replacement pixel.
QColor actionColor(const QColor& color);
bool isNoActionColor(const QColor& color);

// A command's picture drawn once for its key and then shared, since every
// window makes the same commands with the same pictures. Emptied before the
// application ends; it holds a few dozen.
QPixmap drawnOnce(const QString& key, const std::function<QPixmap()>& draw);

} // namespace Orbel::OrbelWidgets
