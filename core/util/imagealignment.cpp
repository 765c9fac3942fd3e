/*
 * Both conversions search one table of code and key pairs from the top and stop at the first
 * match, so a new alignment needs its enum value and one row here to work both ways.
 */
#include "core/util/imagealignment.h"

namespace Orbel::Util {

namespace {

struct Row
{
    int code;
    const char* key;
};

constexpr Row Rows[] = {
    { ImageNotAligned, "notaligned" },
    { ImageCentered, "centered" },
    { ImageStretched, "stretched" },
    { ImageTiled, "tiled" },
};

} // namespace

QString imageAlignmentToString(int code)
{
    for (const Row& row : Rows) {
        if (row.code == code)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

int stringToImageAlignment(const QString& key)
{
    for (const Row& row : Rows) {
        if (key == QLatin1String(row.key))
            return row.code;
    }
    return -1;
}

} // namespace Orbel::Util
