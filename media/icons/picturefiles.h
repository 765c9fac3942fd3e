// Reading the raster pictures of the icon databases.
#pragma once

#include <QPixmap>
#include <QString>

namespace Orbel::IconDB {

// No picture of the databases comes near this; a larger one is refused.
inline constexpr int MaxPictureSide = 4096;

// The picture of the file (format guessed from the data), or a null pixmap
// when it cannot be read or is wider or taller than MaxPictureSide.
QPixmap readPixmapFile(const QString& fileName);

// The picture scaled to exactly the size (aspect ratio not kept, no
// smoothing), or a null pixmap for a null picture.
QPixmap stretchedPixmap(const QPixmap& pixmap, const QSize& size);

} // namespace Orbel::IconDB
