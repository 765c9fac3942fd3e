// The text forms of single values, lists, gradients, versions, heading
// numbers, number styles, password digest records, table cells' frame
// styles and language codes that documents and settings store, read back:
// every reader gets the whole input. A frame style written back must read
// as the same flags.
#include "core/options/passworddigest.h"
#include "core/uiutil/colornames.h"
#include "core/uiutil/gradienttext.h"
#include "core/uiutil/guivaluetext.h"
#include "core/uiutil/listtext.h"
#include "core/uiutil/valuetext.h"
#include "core/uiutil/vec2d.h"
#include "core/uiutil/xmlescape.h"
#include "core/util/headingid.h"
#include "core/util/headingidstyle.h"
#include "core/util/headingidstyledetection.h"
#include "core/util/numberstyle.h"
#include "core/util/versionid.h"
#include "fuzz/fuzzsupport.h"
#include "widgets/fit/framestyletext.h"
#include "widgets/text/languagenames.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QUrl>
#include <QUuid>
#include <QVector3D>

#include <cstdlib>
#include <cstring>

using namespace Orbel;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts need the GUI application.
    Fuzz::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytesOf(data, size));
    using namespace Orbel::UIUtil;

    (void)stringToBool(text);
    (void)stringToInt(text);
    (void)stringToDouble(text);
    (void)stringToColor(text);
    (void)stringToFont(text);
    (void)stringToSize(text);
    (void)stringToSizeF(text);
    (void)stringToPoint(text);
    (void)stringToPointF(text);
    (void)stringToRectF(text);
    (void)stringToVec2D(text);
    (void)stringToPolygonF(text);
    (void)stringToTransform(text);
    (void)stringToDateTime(text);
    (void)stringToUrl(text);
    (void)stringToUuid(text);

    (void)stringToBoolList(text);
    (void)stringToIntList(text);
    (void)stringToColorPair(text);
    (void)stringToColorList(text);
    (void)stringToFontList(text);
    (void)stringToFontMap(text);
    (void)stringToVec2DVector(text);
    (void)stringToXyzList(text);
    (void)stringToImageAlignmentList(text);
    (void)stringToUuidList(text);
    (void)stringToUuidListList(text);
    (void)stringToBracedUuidList(text);
    (void)stringToUuidMap(text);
    (void)stringToUuidPointMap(text);
    (void)stringToStringList(text, QStringLiteral(",;"));
    (void)stringToStringMap(text);

    (void)stringToGradientStops(text);
    (void)stringToLinearGradient(text);
    (void)stringToRadialGradient(text);
    (void)stringToConicalGradient(text);

    (void)colorFromName(text);
    (void)unescapeXmlEntities(text);
    (void)Util::VersionId(text).toString();
    (void)Util::VersionId(text.toLatin1().constData());

    const Util::HeadingIdStyle style(text);
    const Util::HeadingId heading(text);
    (void)style.format(heading, false, true);
    (void)style.parseHeadingId(text);
    (void)Util::detectHeadingIdStyle(text.split(QLatin1Char('\n')));

    (void)Util::stringToNumberStyle(text);
    for (Util::NumberStyle numberStyle : Util::numberStyleList())
        (void)Util::stringToNumber(numberStyle, text);
    (void)Util::alphaToNumber(text);
    (void)Util::romanToNumber(text);

    // Only the record's form: checking a password runs up to a million
    // rounds of the key derivation, by design.
    (void)OptionsUI::isPasswordDigestRecord(text);

    // A cell's stored frame style, and flags as the cell holds them.
    const int flags = frameStyleFromString(text);
    if (frameStyleFromString(frameStyleToString(flags)) != flags)
        std::abort();
    if (size >= 4) {
        int stored = 0;
        std::memcpy(&stored, data, sizeof stored);
        if (frameStyleFromString(frameStyleToString(stored)) != ((stored & 511) | FrameNone))
            std::abort();
    }

    // A document's stored language code.
    (void)localeForCode(text);
    (void)languageDisplayName(text);
    return 0;
}
