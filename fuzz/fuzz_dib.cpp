// Device-independent bitmaps as metafiles embed them: header, colour table,
// bit fields and run-length compression, under the metafile's own caps. The
// first input byte selects the colour table kind (RGB, palette indices or
// anything else).
#include "fuzz/fuzzsupport.h"
#include "platform/wmf/dibimage.h"
#include "platform/wmf/winmetafile.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    bool bottomUp = false;
    const QImage image = Orbel::Wmf::dibToImage(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1),
                                                 data[0] % 3, Orbel::Wmf::WinMetaFile::MaxBitmapSide,
                                                 Orbel::Wmf::WinMetaFile::MaxBitmapPixels, &bottomUp);
    // Painting looks every pixel up in an indexed image's colour table
    // unchecked (outside the sanitizers, in Qt): the table must reach every
    // value a pixel can hold.
    const QImage::Format format = image.format();
    if ((format == QImage::Format_Indexed8 && image.colorCount() < 256)
        || ((format == QImage::Format_Mono || format == QImage::Format_MonoLSB) && image.colorCount() < 2))
        __builtin_trap();
    return 0;
}
