// PICT pictures: the opcode reader and renderer on the picture data, and the
// whole file (a 512-byte header, then the picture) through the "pict" image
// reader.
#include "fuzz/fuzzsupport.h"
#include "media/images/imageioplugins.h"
#include "media/images/qpictfile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

using namespace Orbel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    UIUtil::registerImageIOPlugins();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)UIUtil::QPictFile().render(reinterpret_cast<const char*>(data), qsizetype(size));

    // The header carries nothing the reader uses; a blank one keeps the
    // mutations on the picture.
    QByteArray file(UIUtil::QPictFile::FileHeaderSize, '\0');
    file.append(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QByteArrayLiteral("pict"));
    (void)reader.read();
    return 0;
}
