/*
 * Translates between frame-style bits and their names. Both directions go through one table, so a
 * flag needs a single entry to be written and read alike.
 */
#include "widgets/fit/framestyletext.h"

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Orbel::UIUtil {

namespace {

struct FrameStyleName
{
    const char16_t* name;
    int flag;
};

// In the order of the text form.
constexpr FrameStyleName frameStyleNames[] = {
    { u"none", FrameNone },
    { u"left", FrameLeft },
    { u"right", FrameRight },
    { u"top", FrameTop },
    { u"bottom", FrameBottom },
    { u"leftbold", FrameLeftBold },
    { u"rightbold", FrameRightBold },
    { u"topbold", FrameTopBold },
    { u"bottombold", FrameBottomBold },
};

} // namespace

QString frameStyleToString(int flags)
{
    QStringList names;
    for (const FrameStyleName& entry : frameStyleNames) {
        // A bit without a table entry adds no name.
        if (flags & entry.flag)
            names.append(QString::fromUtf16(entry.name));
    }
    return names.join(QLatin1Char(';'));
}

int frameStyleFromString(const QString& text)
{
    // Starting from FrameNone means the result is never 0: "left;top" gives 1 | 2 | 32 = 35, which
    // is written back as "none;left;top".
    int flags = FrameNone;
    for (const QStringView part : QStringView(text).split(QLatin1Char(';'))) {
        for (const FrameStyleName& entry : frameStyleNames) {
            // The match is case-sensitive and trims nothing, so " left" sets no flag.
            if (part == QStringView(entry.name)) {
                flags |= entry.flag;
                break;
            }
        }
    }
    return flags;
}

} // namespace Orbel::UIUtil
