// Point lists in their stored text form ("x,y " per point), as shape files
// and documents hold them: reading, the extent and both bounding rectangles,
// the scaling into the unit box and the text written back.
#include "core/uiutil/vec2dlist.h"
#include "fuzz/fuzzsupport.h"

#include <QString>

using Orbel::UIUtil::Vec2DList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(Orbel::Fuzz::bytesOf(data, size));
    Vec2DList points(text);
    (void)points.boundingRect();
    (void)points.boundingRectF();
    (void)points.center();
    const Vec2DList reread(points.toString());
    (void)reread.boundingRect();
    points.normalizeToUnitBox();
    (void)points.boundingRect();
    return 0;
}
