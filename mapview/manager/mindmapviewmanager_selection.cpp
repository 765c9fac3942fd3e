// The selection commands, the map background colour and the grid.
#include "mapview/manager/mindmapviewmanager_rows.h"

namespace Orbel::MMView::CommandTable {

namespace {

// clang-format off
const Row rows[] = {
    {.key = "selectallideas", .objectName = "MindMap:SelectAllIdeasAction", .text = "Select All &Ideas", .title = "Select All Ideas", .description = "Selects all Ideas", .action = &UI::selectAllIdeasAction}, // to come: triggered() selectAllIdeas
    {.key = "selectallideasquick", .objectName = "MindMap:SelectAllIdeasActionQuick", .text = "Select All &Ideas", .title = "Select All Ideas", .description = "Selects all ideas", .action = &UI::selectAllIdeasActionQuick}, // to come: triggered() selectAllIdeas
    {.key = "selectalllinks", .objectName = "MindMap:SelectAllLinksAction", .text = "Select All &Links", .title = "Select all Links", .description = "Selects all links", .action = &UI::selectAllLinksAction}, // to come: triggered() selectAllLinks
    {.key = "selectalllinksquick", .objectName = "MindMap:SelectAllLinksActionQuick", .text = "Select All &Links", .title = "all Links", .description = "Selects all links", .action = &UI::selectAllLinksActionQuick}, // to come: triggered() selectAllLinks
    {.key = "selectsamelevelideas", .objectName = "MindMap:SelectSameLevelIdeasAction", .text = "Select Same &Level Ideas", .title = "Select Same Level Ideas", .description = "Select all ideas that are on the same layer as the currently selected one", .action = &UI::selectSameLevelIdeasAction}, // to come: triggered() selectSameLevelIdeas
    {.key = "selectsamestatusideas", .objectName = "MindMap:SelectSameStatusIdeasAction", .text = "Select Same &Status Ideas", .title = "Select Same status ideas", .description = "Select all ideas thats share the same status as the currently selected one", .action = &UI::selectSameStatusIdeasAction}, // to come: triggered() selectSameStatusIdeas
    {.key = "selectsameshapeideas", .objectName = "MindMap:SelectSameShapeIdeasAction", .text = "Select Same S&hape Ideas", .title = "Select Same shape ideas", .description = "Select all ideas that share the same shape as the currently selected one", .action = &UI::selectSameShapeIdeasAction}, // to come: triggered() selectSameShapeIdeas
    {.key = "selectsametypeideas", .objectName = "MindMap:SelectSameTypeIdeasAction", .text = "Select Same &Type Ideas", .title = "Select Same type ideas", .description = "Select all ideas which share the same type as the currently selected one e.g 'text idea' or 'image idea'", .action = &UI::selectSameTypeIdeasAction}, // to come: triggered() selectSameTypeIdeas
    {.key = "selectsamecolorideas", .objectName = "MindMap:SelectSameColorIdeasAction", .text = "Select Same C&olor Ideas", .title = "Select Same color ideas", .description = "selects all ideas that share the same color as the currently selected one", .action = &UI::selectSameColorIdeasAction}, // to come: triggered() selectSameColorIdeas
    {.key = "selectsubtreeideas", .objectName = "MindMap:SelectSubtreeIdeasAction", .text = "B&ranch Ideas", .title = "Select Subtree ideas", .description = "Selects all ideas that are in a subtree of the current idea", .action = &UI::selectSubtreeIdeasAction}, // to come: triggered() selectSubtreeIdeas
    {.key = "selectsubtreelinks", .objectName = "MindMap:SelectSubtreeLinksAction", .text = "Branch L&inks", .title = "Select Subtree links", .description = "Selects all subtree links connected to the current idea", .action = &UI::selectSubtreeLinksAction}, // to come: triggered() selectSubtreeLinks
    {.key = "selectconnectedideas", .objectName = "MindMap:SelectConnectedIdeasAction", .text = "&Connected Ideas", .title = "Select all Connected Ideas", .description = "Selects all ideas that are connected to the current idea (they dont have to be directly connected)", .action = &UI::selectConnectedIdeasAction}, // to come: triggered() selectConnectedIdeas
    {.key = "selectallmenu", .objectName = "MindMap::SelectMenu", .text = "Select", .icon = {Icon::Svg, "select"}, .title = "Selection menu", .description = "selection menu", .action = &UI::selectAllMenuAction},
    {.key = "canvasbackgroundcolordialog", .kind = Kind::ColorAction, .text = "Canvas Color", .toolTip = "<html><body><p><b>Map Background Color</b></p><p>Shows the current ideamap background color. Click to change.</p></body></html>", .action = &UI::canvasBackgroundColorAction}, // to come: triggered() canvasBackgroundColorDialog
    {.key = "hidegrid", .objectName = "MindMap:GridHiddenAction", .kind = Kind::CheckableAction, .text = "Grid &Hidden", .build = {F::Grid}, .registration = {F::Grid}, .title = "Grid Hidden", .description = "When checked, the grid will never be shown.", .toolTip = "<html><body><p><b>Grid Hidden</b></p><p>When checked, the grid will never be shown.</p></body></html>", .connection = onTriggered(&M::hideGrid), .action = &UI::gridHiddenAction},
    {.key = "gridvisible3donly", .objectName = "MindMap:GridVisible3DOnlyAction", .kind = Kind::CheckableAction, .text = "&Visible in 3D", .build = {F::Grid, F::ThreeDView}, .registration = {F::Grid, F::ThreeDView}, .title = "Grid Visible in 3D", .description = "When checked, the grid will only be shown when 3D mode is enabled.", .toolTip = "<html><body><p><b>Grid Visible in 3D</b></p><p>When checked, the grid will only be shown when 3D mode is enabled.</p></body></html>", .connection = onTriggered(&M::gridVisible3DOnly), .action = &UI::gridVisible3DOnlyAction},
    {.key = "gridalwaysvisible", .objectName = "MindMap:GridAlwaysVisibleAction", .kind = Kind::CheckableAction, .text = "&Always Visible", .build = {F::Grid}, .registration = {F::Grid}, .title = "Grid Always Visible", .description = "When checked, the grid will always be visible.", .toolTip = "<html><body><p><b>Grid Always Visible</b></p><p>When checked, the grid will always be visible.</p></body></html>", .connection = onTriggered(&M::gridAlwaysVisible), .action = &UI::gridAlwaysVisibleAction},
    {.key = "gridvisiblity", .objectName = "MindMap::GridVisibility", .text = "&Grid Visibility", .build = {F::Grid}, .registration = {F::Grid}, .title = "Grid Visiblity", .description = "Change whether the grid is visible", .toolTip = "<html><body><p>Grid Visibility</p><p>Change whether the grid is visible</p></body></html>", .action = &UI::gridVisibilityAction},
    {.key = "gridcolordialog", .objectName = "MindMap:GridColorAction", .kind = Kind::ColorAction, .text = "Color ", .build = {F::Grid, F::SnapToGrid}, .toolTip = "<html><body><p><b>Grid Line Color</b></p><p>Shows the current grid line color. Click to alter the grid line color.</p></body></html>", .action = &UI::gridColorAction}, // to come: triggered() gridColorDialog
    {.key = "snaptogridaction", .kind = Kind::CheckableAction, .text = "Snap to Grid", .icon = {Icon::Svg, "snaptogrid"}, .build = {F::Grid, F::SnapToGrid}, .registration = {F::Grid, F::SnapToGrid}, .title = "Snap to Grid", .description = "When checked, central ideas will be aligned to the grid.", .toolTip = "<html><body><p><b>Snap to Grid</b></p><p>When checked, central ideas will be aligned to the grid.</p></body></html>", .action = &UI::snapToGridAction}, // to come: toggled(bool) snapToGrid
    {.key = "gridlinewidth", .objectName = "MindMap:GridLineWidthSB", .kind = Kind::SpinBox, .build = {F::Grid}, .registration = {F::Grid}, .toolTip = "Line Thickness", .connection = onValueChanged(&M::handleGridLineWidthChanged), .spinBox = &UI::gridLineWidthSB, .range = {1, 999, 1}, .accessibleName = "Grid Line Thickness", .accessibleDescription = "Line thickness used when drawing the grid."},
    {.key = "gridlinedistance", .objectName = "MindMap:GridLineDistanceSB", .kind = Kind::SpinBox, .build = {F::Grid}, .registration = {F::Grid}, .toolTip = "Line Distance", .connection = onValueChanged(&M::handleGridLineDistanceChanged), .spinBox = &UI::gridLineDistanceSB, .range = {10, 1000, 10}, .accessibleName = "Grid Line Distance", .accessibleDescription = "Distance of lines to each other when drawing the grid."},
};
// clang-format on

const Gathering gatherings[] = {
    {Gathering::MenuOf, "selectallmenu", nullptr, nullptr, {"selectallideas", "selectallideasquick", "selectalllinks", "selectalllinksquick", "selectsamelevelideas", "selectsamestatusideas", "selectsameshapeideas", "selectsametypeideas", "selectsamecolorideas", "selectsubtreeideas", "selectsubtreelinks", "selectconnectedideas"}},
    {Gathering::MenuOf, "gridvisiblity", nullptr, nullptr, {"hidegrid", "gridvisible3donly", "gridalwaysvisible"}},
};

} // namespace

Table selectionTable()
{
    return {rows, gatherings};
}

} // namespace Orbel::MMView::CommandTable
