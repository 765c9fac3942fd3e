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
    (void)Orbel::Wmf::dibToImage(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1), data[0] % 3,
                                 Orbel::Wmf::WinMetaFile::MaxBitmapSide,
                                 Orbel::Wmf::WinMetaFile::MaxBitmapPixels, &bottomUp);
    return 0;
}
