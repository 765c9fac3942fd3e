#pragma once

#include <QtGlobal>

class QImage;

namespace Orbel::Wmf {

// Decodes a device-independent bitmap as stored in metafile records (a
// BITMAPCOREHEADER, BITMAPINFOHEADER, V4 or V5 header, colour table, bits):
// 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed, RLE4, RLE8 or bit
// fields. The header is checked against the data and against the caps on
// side and pixel count before any pixel is read. A colour table of palette
// indices (DIB_PAL_COLORS) cannot be resolved without a palette and is
// refused. Returns a null image for anything it cannot read. bottomUp, when
// given, tells whether the rows are stored bottom row first.
QImage dibToImage(const char* data, qsizetype size, quint16 colorUsage, int maxSide,
                  qint64 maxPixels, bool* bottomUp = nullptr);

} // namespace Orbel::Wmf
