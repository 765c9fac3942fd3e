// Text files read line by line (byte-order marks, line ends) and
// comma-separated values: records over several lines, quoted fields.
#include "core/util/textcsv.h"
#include "fuzz/fuzzsupport.h"

#include <QBuffer>

using namespace Orbel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = Fuzz::bytesOf(data, size);
    (void)Util::parseCsvData(bytes);

    QBuffer buffer(&bytes);
    const QStringList lines = Util::readDeviceLines(&buffer, -1);
    (void)Util::parseCsvLines(lines);
    if (!lines.isEmpty())
        (void)Util::splitCsvLine(lines.first(), QStringLiteral("\t;"));
    return 0;
}
