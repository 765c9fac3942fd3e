#pragma once

#include <QList>
#include <QString>
#include <Qt>

namespace Orbel::UIUtil {

// Text alignment of table cells. The bits are the program's own, stored in
// files, and differ from Qt's: "none" has a bit of its own and "absolute" is
// 256 here.
namespace AlignmentEnum {
enum AlignmentFlag : int {
    AlignNone = 1,
    AlignLeft = 2,
    AlignRight = 4,
    AlignHCenter = 8,
    AlignJustify = 16,
    AlignTop = 32,
    AlignBottom = 64,
    AlignVCenter = 128,
    AlignAbsolute = 256,
};
// A set of the bits above.
using Alignment = int;
} // namespace AlignmentEnum

// The keys of the set bits in flag order, joined by ";"; no bit gives the
// empty text.
QString alignmentToString(int flags);
// Every ";"-separated piece that is a key exactly adds its bit; others add
// nothing.
int stringToAlignment(const QString& text);
// The translated texts of the set bits, joined by "&".
QString alignmentDisplayText(int flags);
QList<int> alignmentValues();
Qt::Alignment alignmentToQt(int flags);
// "none" is set exactly when the Qt flags are empty.
int alignmentFromQt(Qt::Alignment flags);
// CSS value of the first set of left, right, hcenter, justify; else empty.
QString horizontalAlignmentToCss(int flags);
// CSS value of the first set of top, bottom, vcenter; else empty.
QString verticalAlignmentToCss(int flags);

} // namespace Orbel::UIUtil
