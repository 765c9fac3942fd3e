// The selection commands, the map background colour and the grid.
#include "mapview/manager/mindmapviewmanager_rows.h"

namespace Orbel::MMView::CommandTable {

namespace {

// Describes, as constant data, the commands that select ideas and links, the map background colour
// and the grid controls, and gathers some of them under two menu heads. The rows and gatherings
// meet only through key strings: a gathering names its head and entries by the text the rows
// carry. A row points at its command's place in the UI by a member pointer, so the data belongs to
// no single manager. Designated initializers must follow the member order of Row, so a new field
// goes between its declared neighbours. selectionTable() hands out both arrays as views.
const Row rows[] = {
    // Made once its slot selectAllIdeas exists (reached by triggered()).
    {
        .key = "selectallideas",
        .objectName = "MindMap:SelectAllIdeasAction",
        .text = "Select All &Ideas",
        .title = "Select All Ideas",
        .description = "Selects all Ideas",
        .action = &UI::selectAllIdeasAction,
    },
    // Made once its slot selectAllIdeas exists (reached by triggered()).
    {
        .key = "selectallideasquick",
        .objectName = "MindMap:SelectAllIdeasActionQuick",
        .text = "Select All &Ideas",
        .title = "Select All Ideas",
        .description = "Selects all ideas",
        .action = &UI::selectAllIdeasActionQuick,
    },
    // Made once its slot selectAllLinks exists (reached by triggered()).
    {
        .key = "selectalllinks",
        .objectName = "MindMap:SelectAllLinksAction",
        .text = "Select All &Links",
        .title = "Select all Links",
        .description = "Selects all links",
        .action = &UI::selectAllLinksAction,
    },
    // Made once its slot selectAllLinks exists (reached by triggered()).
    {
        .key = "selectalllinksquick",
        .objectName = "MindMap:SelectAllLinksActionQuick",
        .text = "Select All &Links",
        .title = "all Links",
        .description = "Selects all links",
        .action = &UI::selectAllLinksActionQuick,
    },
    // Made once its slot selectSameLevelIdeas exists (reached by triggered()).
    {
        .key = "selectsamelevelideas",
        .objectName = "MindMap:SelectSameLevelIdeasAction",
        .text = "Select Same &Level Ideas",
        .title = "Select Same Level Ideas",
        .description = "Select all ideas that are on the same layer as the currently selected one",
        .action = &UI::selectSameLevelIdeasAction,
    },
    // Made once its slot selectSameStatusIdeas exists (reached by triggered()).
    {
        .key = "selectsamestatusideas",
        .objectName = "MindMap:SelectSameStatusIdeasAction",
        .text = "Select Same &Status Ideas",
        .title = "Select Same status ideas",
        .description = "Select all ideas thats share the same status as the currently selected one",
        .action = &UI::selectSameStatusIdeasAction,
    },
    // Made once its slot selectSameShapeIdeas exists (reached by triggered()).
    {
        .key = "selectsameshapeideas",
        .objectName = "MindMap:SelectSameShapeIdeasAction",
        .text = "Select Same S&hape Ideas",
        .title = "Select Same shape ideas",
        .description = "Select all ideas that share the same shape as the currently selected one",
        .action = &UI::selectSameShapeIdeasAction,
    },
    // Made once its slot selectSameTypeIdeas exists (reached by triggered()).
    {
        .key = "selectsametypeideas",
        .objectName = "MindMap:SelectSameTypeIdeasAction",
        .text = "Select Same &Type Ideas",
        .title = "Select Same type ideas",
        .description = "Select all ideas which share the same type as the currently selected one e.g 'text idea' or 'image idea'",
        .action = &UI::selectSameTypeIdeasAction,
    },
    // Made once its slot selectSameColorIdeas exists (reached by triggered()).
    {
        .key = "selectsamecolorideas",
        .objectName = "MindMap:SelectSameColorIdeasAction",
        .text = "Select Same C&olor Ideas",
        .title = "Select Same color ideas",
        .description = "selects all ideas that share the same color as the currently selected one",
        .action = &UI::selectSameColorIdeasAction,
    },
    // Made once its slot selectSubtreeIdeas exists (reached by triggered()).
    {
        .key = "selectsubtreeideas",
        .objectName = "MindMap:SelectSubtreeIdeasAction",
        .text = "B&ranch Ideas",
        .title = "Select Subtree ideas",
        .description = "Selects all ideas that are in a subtree of the current idea",
        .action = &UI::selectSubtreeIdeasAction,
    },
    // Made once its slot selectSubtreeLinks exists (reached by triggered()).
    {
        .key = "selectsubtreelinks",
        .objectName = "MindMap:SelectSubtreeLinksAction",
        .text = "Branch L&inks",
        .title = "Select Subtree links",
        .description = "Selects all subtree links connected to the current idea",
        .action = &UI::selectSubtreeLinksAction,
    },
    // Made once its slot selectConnectedIdeas exists (reached by triggered()).
    {
        .key = "selectconnectedideas",
        .objectName = "MindMap:SelectConnectedIdeasAction",
        .text = "&Connected Ideas",
        .title = "Select all Connected Ideas",
        .description = "Selects all ideas that are connected to the current idea (they dont have to be directly connected)",
        .action = &UI::selectConnectedIdeasAction,
    },
    {
        .key = "selectallmenu",
        .objectName = "MindMap::SelectMenu",
        .text = "Select",
        .icon = {Icon::Svg, "select"},
        .title = "Selection menu",
        .description = "selection menu",
        .action = &UI::selectAllMenuAction,
    },
    // Made once its slot canvasBackgroundColorDialog exists (reached by triggered()).
    {
        .key = "canvasbackgroundcolordialog",
        .kind = Kind::ColorAction,
        .text = "Canvas Color",
        .toolTip = "<html><body><p><b>Map Background Color</b></p><p>Shows the current ideamap background color. Click to change.</p></body></html>",
        .action = &UI::canvasBackgroundColorAction,
    },
    {
        .key = "hidegrid",
        .objectName = "MindMap:GridHiddenAction",
        .kind = Kind::CheckableAction,
        .text = "Grid &Hidden",
        .build = {F::Grid},
        .registration = {F::Grid},
        .title = "Grid Hidden",
        .description = "When checked, the grid will never be shown.",
        .toolTip = "<html><body><p><b>Grid Hidden</b></p><p>When checked, the grid will never be shown.</p></body></html>",
        .connection = onTriggered(&M::hideGrid),
        .action = &UI::gridHiddenAction,
    },
    {
        .key = "gridvisible3donly",
        .objectName = "MindMap:GridVisible3DOnlyAction",
        .kind = Kind::CheckableAction,
        .text = "&Visible in 3D",
        .build = {F::Grid, F::ThreeDView},
        .registration = {F::Grid, F::ThreeDView},
        .title = "Grid Visible in 3D",
        .description = "When checked, the grid will only be shown when 3D mode is enabled.",
        .toolTip = "<html><body><p><b>Grid Visible in 3D</b></p><p>When checked, the grid will only be shown when 3D mode is enabled.</p></body></html>",
        .connection = onTriggered(&M::gridVisible3DOnly),
        .action = &UI::gridVisible3DOnlyAction,
    },
    {
        .key = "gridalwaysvisible",
        .objectName = "MindMap:GridAlwaysVisibleAction",
        .kind = Kind::CheckableAction,
        .text = "&Always Visible",
        .build = {F::Grid},
        .registration = {F::Grid},
        .title = "Grid Always Visible",
        .description = "When checked, the grid will always be visible.",
        .toolTip = "<html><body><p><b>Grid Always Visible</b></p><p>When checked, the grid will always be visible.</p></body></html>",
        .connection = onTriggered(&M::gridAlwaysVisible),
        .action = &UI::gridAlwaysVisibleAction,
    },
    {
        .key = "gridvisiblity",
        .objectName = "MindMap::GridVisibility",
        .text = "&Grid Visibility",
        .build = {F::Grid},
        .registration = {F::Grid},
        .title = "Grid Visiblity",
        .description = "Change whether the grid is visible",
        .toolTip = "<html><body><p>Grid Visibility</p><p>Change whether the grid is visible</p></body></html>",
        .action = &UI::gridVisibilityAction,
    },
    // Made once its slot gridColorDialog exists (reached by triggered()).
    {
        .key = "gridcolordialog",
        .objectName = "MindMap:GridColorAction",
        .kind = Kind::ColorAction,
        .text = "Color ",
        .build = {F::Grid, F::SnapToGrid},
        .toolTip = "<html><body><p><b>Grid Line Color</b></p><p>Shows the current grid line color. Click to alter the grid line color.</p></body></html>",
        .action = &UI::gridColorAction,
    },
    // Made once its slot snapToGrid exists (reached by toggled(bool)).
    {
        .key = "snaptogridaction",
        .kind = Kind::CheckableAction,
        .text = "Snap to Grid",
        .icon = {Icon::Svg, "snaptogrid"},
        .build = {F::Grid, F::SnapToGrid},
        .registration = {F::Grid, F::SnapToGrid},
        .title = "Snap to Grid",
        .description = "When checked, central ideas will be aligned to the grid.",
        .toolTip = "<html><body><p><b>Snap to Grid</b></p><p>When checked, central ideas will be aligned to the grid.</p></body></html>",
        .action = &UI::snapToGridAction,
    },
    {
        .key = "gridlinewidth",
        .objectName = "MindMap:GridLineWidthSB",
        .kind = Kind::SpinBox,
        .build = {F::Grid},
        .registration = {F::Grid},
        .toolTip = "Line Thickness",
        .connection = onValueChanged(&M::handleGridLineWidthChanged),
        .spinBox = &UI::gridLineWidthSB,
        .range = {1, 999, 1},
        .accessibleName = "Grid Line Thickness",
        .accessibleDescription = "Line thickness used when drawing the grid.",
    },
    {
        .key = "gridlinedistance",
        .objectName = "MindMap:GridLineDistanceSB",
        .kind = Kind::SpinBox,
        .build = {F::Grid},
        .registration = {F::Grid},
        .toolTip = "Line Distance",
        .connection = onValueChanged(&M::handleGridLineDistanceChanged),
        .spinBox = &UI::gridLineDistanceSB,
        .range = {10, 1000, 10},
        .accessibleName = "Grid Line Distance",
        .accessibleDescription = "Distance of lines to each other when drawing the grid.",
    },
};

// Each key has to match a row's key letter for letter, as with "gridvisiblity", since the compiler
// compares neither string. Both heads have an empty connection and stand behind their entries in
// the rows, so whether a head is made rests on its entries. With Grid on and ThreeDView off, for
// instance, "gridvisible3donly" drops out because its build list asks for both, while "hidegrid"
// and "gridalwaysvisible" remain and keep the grid menu's head. With Grid off, the build lists of
// the head and of its three entries all fail.
const Gathering gatherings[] = {
    {
        .form = Gathering::MenuOf,
        .head = "selectallmenu",
        .entries = {
            "selectallideas",
            "selectallideasquick",
            "selectalllinks",
            "selectalllinksquick",
            "selectsamelevelideas",
            "selectsamestatusideas",
            "selectsameshapeideas",
            "selectsametypeideas",
            "selectsamecolorideas",
            "selectsubtreeideas",
            "selectsubtreelinks",
            "selectconnectedideas",
        },
    },
    {
        .form = Gathering::MenuOf,
        .head = "gridvisiblity",
        .entries = {
            "hidegrid",
            "gridvisible3donly",
            "gridalwaysvisible",
        },
    },
};

} // namespace

// The three grid entries it lists are checkable but connected to triggered(), which setChecked()
// does not emit, so the state refresh can tick them without running hideGrid() or its two
// neighbours. The two grid spin boxes differ: valueChanged(int) also follows a setValue() from
// code whenever the number really changes. Their ranges bound what can be shown: the distance runs
// from 10 to 1000, and one step up from 10 gives 20, while the thickness runs from 1 to 999 in
// ones.
Table selectionTable()
{
    // Both members of Table are spans, built here from the arrays with their lengths taken from
    // the array types, so an added row or gathering is counted without any number to keep in step.
    // The spans own nothing; they stay valid after the return because the arrays have static
    // storage. The brace lists inside the rows last equally long, since they are initialised as
    // part of those static objects. A local array here would leave the caller with dangling views.
    return {rows, gatherings};
}

} // namespace Orbel::MMView::CommandTable
