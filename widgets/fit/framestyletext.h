// The text form of a table cell's frame style, as the cell attribute
// "framestyle" stores it: flag names joined by ";".
#pragma once

class QString;

namespace Orbel::UIUtil {

// Frame-style flags of a table cell.
enum FrameStyleFlag {
    FrameNone = 1,
    FrameLeft = 2,
    FrameLeftBold = 4,
    FrameRight = 8,
    FrameRightBold = 16,
    FrameTop = 32,
    FrameTopBold = 64,
    FrameBottom = 128,
    FrameBottomBold = 256
};

// The names of the set flags in the order none, left, right, top, bottom,
// leftbold, rightbold, topbold, bottombold; the empty text for 0.
QString frameStyleToString(int flags);

// FrameNone plus the flag of every ";"-separated part that is a flag's name
// (exactly); other parts are ignored.
int frameStyleFromString(const QString& text);

} // namespace Orbel::UIUtil
