#include "widgets/fit/framestyletext.h"

#include <QStringList>

namespace Orbel::UIUtil {

namespace {

struct FrameStyleName
{
    int flag;
    const char* name;
};

constexpr FrameStyleName frameStyleNames[] = {
    { 1, "none" },       { 2, "left" },       { 8, "right" },    { 32, "top" },         { 128, "bottom" },
    { 4, "leftbold" },   { 16, "rightbold" }, { 64, "topbold" }, { 256, "bottombold" },
};

} // namespace

QString frameStyleToString(int flags)
{
    QStringList names;
    for (const FrameStyleName& entry : frameStyleNames) {
        if ((flags & entry.flag) == entry.flag)
            names.append(QString::fromLatin1(entry.name));
    }
    return names.join(QLatin1Char(';'));
}

int frameStyleFromString(const QString& text)
{
    int flags = 1;
    for (const QString& part : text.split(QLatin1Char(';'))) {
        for (const FrameStyleName& entry : frameStyleNames) {
            if (part == QLatin1String(entry.name))
                flags |= entry.flag;
        }
    }
    return flags;
}

} // namespace Orbel::UIUtil
