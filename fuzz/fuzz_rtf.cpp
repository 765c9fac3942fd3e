// RTF to HTML: the reading pass over the text and the conversion, pictures
// included, into a resource container.
#include "core/uiutil/resourcecontainer.h"
#include "fuzz/fuzzsupport.h"
#include "media/rtf/rtfreader.h"

#include <QIODevice>
#include <QTextStream>

using namespace Orbel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = Fuzz::bytesOf(data, size);
    // As an imported file is read: a stream over the bytes, in UTF-8.
    QTextStream stream(&bytes, QIODevice::ReadOnly);
    UIUtil::ResourceContainer resources;
    UIUtil::RTFReader reader;
    reader.parseStream(&stream);
    (void)reader.toHtml(&resources);
    return 0;
}
