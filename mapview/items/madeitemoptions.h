#pragma once

#include <QPointF>

#include <optional>

namespace Orbel::MMView {

// The program options a map item reads as it is made. Each read looks the
// option up in the settings store; while the items of a whole map are made
// (one piece of work on this thread, during which no option changes) an
// open MadeItemOptions keeps what the first item read for every other one.
// Without one open, each read goes to the store as before. One opened
// inside another adds nothing: the outer one serves both.
class MadeItemOptions
{
public:
    MadeItemOptions();
    ~MadeItemOptions();
    MadeItemOptions(const MadeItemOptions&) = delete;
    MadeItemOptions& operator=(const MadeItemOptions&) = delete;

    // The hover time before an idea held over another links them, in
    // tenths of a second; fallback without the view options.
    static int linkByHoverTime(int fallback);
    static double dropShadowBlurRadius();
    static QPointF dropShadowOffset();
    static bool useDropShadowEffect();
    // Half the program's icon size: the side of a drag handle.
    static double dragPointSize();

private:
    static MadeItemOptions* active();

    MadeItemOptions* m_outer = nullptr;
    // Whether the view options exist, with the hover time they give.
    std::optional<std::optional<int>> m_linkByHoverTime;
    std::optional<double> m_blurRadius;
    std::optional<QPointF> m_shadowOffset;
    std::optional<bool> m_useDropShadow;
    std::optional<double> m_dragPointSize;
};

} // namespace Orbel::MMView
