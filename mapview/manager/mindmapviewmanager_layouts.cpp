// Rotate/tilt and sticky modes, explode, the central idea, the automatic
// colour scheme, the map settings, the map layouts and the idea colour palette.
#include "mapview/manager/mindmapviewmanager_rows.h"

namespace Orbel::MMView::CommandTable {

namespace {

const Row rows[] = {
    // Made once its slot setRotateAndTilt exists (reached by toggled(bool)).
    {
        .key = "rotateandtiltmode",
        .objectName = "MindMap:RotateAndTiltAction",
        .kind = Kind::AnimatedAction,
        .text = "R&otate/Tilt",
        .icon = {Icon::Svg, "rotateandtilt"},
        .build = {F::RotateAndTiltMode},
        .registration = {F::RotateAndTiltMode},
        .toolTip = "<html><body><p>Rotate&amp;Tilt Mode</p><p>When enabled, the idea map can be rotated and tilted by click-and-drag.</p></p></body><html>",
        .option = {Option::Enabled, &OptionsUI::OptionsSignaller::enableThreeDeeViewChanged},
        .action = &UI::rotateAndTiltAction,
    },
    // Made once its slot setStickyIdeas exists (reached by toggled(bool)).
    {
        .key = "stickyideasmode",
        .objectName = "MindMap:StickyIdeasAction",
        .kind = Kind::AnimatedAction,
        .text = "Stick&y Ideas",
        .icon = {Icon::Svg, "stickyideas"},
        .build = {F::StickyIdeas},
        .registration = {F::StickyIdeas},
        .toolTip = "<html><body><p>Sticky Ideas Mode</p><p>When enabled ideas can be dropped on top of each other to be connected and hidden.</p></p></body><html>",
        .option = {Option::Visible, &OptionsUI::OptionsSignaller::enableStickyIdeasChanged},
        .action = &UI::stickyIdeasAction,
    },
    {
        .key = "explodeideas",
        .objectName = "MindMap:ExplodeAction",
        .text = "&Explode Ideas Outwards",
        .build = {F::IdeaMapExplode},
        .registration = {F::IdeaMapExplode},
        .title = "Explode",
        .description = "explode",
        .connection = onTriggered(&M::explode),
        .action = &UI::explodeAction,
    },
    // Made once its slot setAsCentral exists (reached by triggered()).
    {
        .key = "setcentral",
        .objectName = "MindMap:SetCentralAction",
        .kind = Kind::CheckableAction,
        .text = "&Central Idea",
        .icon = {Icon::Svg, "setascentral"},
        .title = "Central Idea",
        .description = "Click to set the currently selected idea as central.",
        .toolTip = "<html><body><p>Central Idea</p><p>Indicates whether the currently selected idea is central. Click to set the currently selected idea as central.</p></body></html> ",
        .action = &UI::setCentralAction,
    },
    // Made once its slot editCentralSettings exists (reached by triggered()).
    {
        .key = "centralsettings",
        .objectName = "MindMap:OpenCentralSettingsAction",
        .text = "&Central Idea Settings",
        .title = "Central idea settings",
        .description = "Opens the central idea settings",
        .toolTip = "<html><b>Central Idea Settings</b><br>Click to edit additional central idea settings.</html>",
        .action = &UI::openCentralSettingsAction,
    },
    // Made once its slot setIdeaColorAlgorithmLevel exists (reached by toggled(bool)).
    {
        .key = "autofillcolorlevel",
        .objectName = "MindMap:AutomaticFillTextColorByLevelAction",
        .kind = Kind::CheckableAction,
        .text = "By Level",
        .icon = {Icon::Pixmap, "autofillcolorlevel"},
        .title = "Automatic Color By Level",
        .description = "If selected then for all ideas that use automatic fill, outline or text color the respective color will be using the color palette and determined by their level, so all central ideas will have the same color, and so will chapters, sections, etc..This setting applies to all ideas in the current map which have automatic fill, outline or text color enabled.",
        .toolTip = "<html><body><img src=\":Images/autofill_colorlevel.png\" width=200 height=200><br><p><b>Color by Level</b></p><p>If selected then for all ideas that use automatic fill, outline or text color the respective color will be using the color palette and determined by their level, so all central ideas will have the same color, and so will chapters, sections, etc..<br>This setting applies to all ideas in the current map which have automatic fill, outline or text color enabled.</p></body></html>",
        .action = &UI::automaticFillTextColorByLevelAction,
    },
    // Made once its slot setIdeaColorAlgorithmPriority exists (reached by toggled(bool)).
    {
        .key = "autofillcolorchapter",
        .objectName = "MindMap:AutomaticFillTextColorByPriorityAction",
        .kind = Kind::CheckableAction,
        .text = "By Chapter",
        .icon = {Icon::Pixmap, "autofillcolorchapter"},
        .title = "Automatic Color By Chapter",
        .description = "If selected then for all ideas that use automatic fill, outline or text color the respective color will be using the color palette and determined by their chapter, so all ideas in chapter 1 will have the same color, and ideas in chapter 2 will have a different color, etc.This setting applies to all ideas in the current map which have automatic fill, outline or text color enabled.",
        .toolTip = "<html><body><img src=\":Images/autofill_colorchapter.png\" width=200 height=200><br><p><b>Color by Chapter</b></p><p>If selected then for all ideas that use automatic fill, outline or text color the respective color will be using the color palette and determined by their chapter, so all ideas in chapter 1 will have the same color, and ideas in chapter 2 will have a different color, etc.<br>This setting applies to all ideas in the current map which have automatic fill, outline or text color enabled.</p></body></html>",
        .action = &UI::automaticFillTextColorByPriorityAction,
    },
    // Made once its slot onMindMapViewSettingsClicked exists (reached by triggered()).
    {
        .key = "mindmapsettings",
        .objectName = "MindMap:MindmapViewSettingsAction",
        .text = "Ideamap Settings",
        .title = "Ideamap View Settings",
        .description = "Place to change general settings about map view",
        .action = &UI::mindmapViewSettingsAction,
    },
    // Made once its slot setMainIdeaLayoutStar exists (reached by triggered()).
    {
        .key = "starlayout",
        .objectName = "MindMap:MapSubtreeLayoutStarAction",
        .layout = 0,
        .icon = {Icon::Layout, nullptr, 0},
        .build = {F::AutoArrange},
        .registration = {F::AutoArrange},
        .title = "Star Layout",
        .description = "Changes the layout to Star, Order is based on clockwise orientation and are arranged in a circle around the central idea ",
        .action = &UI::mapSubtreeLayoutStarAction,
    },
    // Made once its slot setMainIdeaLayoutTopDown exists (reached by triggered()).
    {
        .key = "topdownlayout",
        .objectName = "MindMap:MapSubtreeLayoutTopDownAction",
        .layout = 1,
        .icon = {Icon::Layout, nullptr, 1},
        .build = {F::AutoArrange, F::TreeLayout},
        .registration = {F::AutoArrange, F::TreeLayout},
        .title = "Top Down Layout",
        .description = "layout the ideas of the next level are arranged in a horizontal line underneath the current level and the order is determined their position along the horizontal line starting from the leftmost position.",
        .action = &UI::mapSubtreeLayoutTopDownAction,
    },
    // Made once its slot setMainIdeaLayoutBottomUp exists (reached by triggered()).
    {
        .key = "bottomuplayout",
        .objectName = "MindMap:MapSubtreeLayoutBottomUpAction",
        .layout = 2,
        .icon = {Icon::Layout, nullptr, 2},
        .build = {F::AutoArrange, F::TreeLayout},
        .registration = {F::AutoArrange, F::TreeLayout},
        .title = "Bottom up Layout",
        .description = "layout the ideas of the next level are arranged in a horizontal line above the current level and the order is determined their position along the horizontal line starting from the leftmost position.",
        .action = &UI::mapSubtreeLayoutBottomUpAction,
    },
    // Made once its slot setMainIdeaLayoutLeftToRight exists (reached by triggered()).
    {
        .key = "leftrightlayout",
        .objectName = "MindMap:MapSubtreeLayoutLeftToRightAction",
        .layout = 3,
        .icon = {Icon::Layout, nullptr, 3},
        .build = {F::AutoArrange, F::TreeLayout},
        .registration = {F::AutoArrange, F::TreeLayout},
        .title = "Left to Right Layout",
        .description = "layout the ideas of the next level are arranged in a vertical line to the right of the current level and the order is determined by their position along the vertical line starting from the topmost position.",
        .action = &UI::mapSubtreeLayoutLeftToRightAction,
    },
    // Made once its slot setMainIdeaLayoutRightToLeft exists (reached by triggered()).
    {
        .key = "rightleftlayout",
        .objectName = "MindMap:MapSubtreeLayoutRightToLeftAction",
        .layout = 4,
        .icon = {Icon::Layout, nullptr, 4},
        .build = {F::AutoArrange, F::TreeLayout},
        .registration = {F::AutoArrange, F::TreeLayout},
        .title = "Right to Left Layout",
        .description = "layout the ideas of the next level are arranged in a vertical line to the left of the current level and the order is determined by their position along the vertical line starting from the topmost position.",
        .action = &UI::mapSubtreeLayoutRightToLeftAction,
    },
    // Made once its slot setMainIdeaLayoutSimpleListLeft exists (reached by triggered()).
    {
        .key = "simplelistleftlayout",
        .objectName = "MindMap:MapSubtreeLayoutSimpleListLeftAction",
        .layout = 5,
        .icon = {Icon::Layout, nullptr, 5},
        .build = {F::AutoArrange, F::SimpleListLayout},
        .registration = {F::AutoArrange, F::SimpleListLayout},
        .title = "List Left Layout",
        .description = "layout the first and last ideas of the next level form a line and the ideas inbetween are offset to the left when viewed from the first to the last idea. The order is determined by their position along the line. Ideas in the next level are positioned to the left of the line.",
        .action = &UI::mapSubtreeLayoutSimpleListLeftAction,
    },
    // Made once its slot setMainIdeaLayoutSimpleListRight exists (reached by triggered()).
    {
        .key = "simplelistrightlayout",
        .objectName = "MindMap:MapSubtreeLayoutSimpleListRightAction",
        .layout = 6,
        .icon = {Icon::Layout, nullptr, 6},
        .build = {F::AutoArrange, F::SimpleListLayout},
        .registration = {F::AutoArrange, F::SimpleListLayout},
        .title = "List Right Layout",
        .description = "layout the first and last ideas of the next level form a line and the ideas inbetween are offset to the right when viewed from the first to the last idea. The order is determined by their position along the line. Ideas in the next level are positioned to the right of the line.",
        .action = &UI::mapSubtreeLayoutSimpleListRightAction,
    },
    // Made once its slot setMainIdeaLayoutSimpleListAlternating exists (reached by triggered()).
    {
        .key = "simplelistalternatinglayout",
        .objectName = "MindMap:MapSubtreeLayoutSimpleListAlternatingAction",
        .layout = 7,
        .icon = {Icon::Layout, nullptr, 7},
        .build = {F::AutoArrange, F::SimpleListLayout},
        .registration = {F::AutoArrange, F::SimpleListLayout},
        .title = "List Right Left Layout",
        .description = "layout the first and last ideas of the next level form a line and the ideas inbetween are alternately offset to the right or left when viewed from the first to the last idea. The order is determined by their position along the line.",
        .action = &UI::mapSubtreeLayoutSimpleListAlternatingAction,
    },
    // Made once its slot setMainIdeaLayoutChainLeft exists (reached by triggered()).
    {
        .key = "chainleftlayout",
        .objectName = "MindMap:MapSubtreeLayoutChainLeftAction",
        .layout = 8,
        .icon = {Icon::Layout, nullptr, 8},
        .build = {F::AutoArrange, F::ChainLayout},
        .registration = {F::AutoArrange, F::ChainLayout},
        .title = "Chain Left Layout",
        .description = "layout the first and last ideas of the next level form a line and the ideas inbetween are positioned along this line. The order is determined by their position along the line. Ideas in the next level are positioned to the left of the line.",
        .action = &UI::mapSubtreeLayoutChainLeftAction,
    },
    // Made once its slot setMainIdeaLayoutChainRight exists (reached by triggered()).
    {
        .key = "chainrightlayout",
        .objectName = "MindMap:MapSubtreeLayoutChainRightAction",
        .layout = 9,
        .icon = {Icon::Layout, nullptr, 9},
        .build = {F::AutoArrange, F::ChainLayout},
        .registration = {F::AutoArrange, F::ChainLayout},
        .title = "Chain Right Layout",
        .description = "layout the first and last ideas of the next level form a line and the ideas inbetween are positioned along this line. The order is determined by their position along the line. Ideas in the next level are positioned to the right of the line.",
        .action = &UI::mapSubtreeLayoutChainRightAction,
    },
    // Made once its slot setMainIdeaLayoutChainAlternating exists (reached by triggered()).
    {
        .key = "chainalternatinglayout",
        .objectName = "MindMap:MapSubtreeLayoutChainAlternatingAction",
        .layout = 10,
        .icon = {Icon::Layout, nullptr, 10},
        .build = {F::AutoArrange, F::ChainLayout},
        .registration = {F::AutoArrange, F::ChainLayout},
        .title = "Chain Right Left Layout",
        .description = "layout the first and last ideas of the next level form a line and the ideas inbetween are positioned along this line. The order is determined by their position along the line. Ideas in the next level are positioned to the right alternating with the left of the line.",
        .action = &UI::mapSubtreeLayoutChainAlternatingAction,
    },
    // Made once its slot setMainIdeaLayoutCircularChainClockwise exists (reached by triggered()).
    {
        .key = "circularchainclockwiselayout",
        .objectName = "MindMap:MapSubtreeLayoutCircularChainClockwiseAction",
        .layout = 11,
        .icon = {Icon::Layout, nullptr, 11},
        .build = {F::AutoArrange, F::CircularLayout},
        .registration = {F::AutoArrange, F::CircularLayout},
        .title = "Circle Clockwise Layout",
        .description = "layout the first and last ideas of the next level form a circle and the ideas inbetween are positioned along this circle. The order is determined in clockwise direction starting at the 12 o'clock position. Ideas in the next level are positioned to the outside of the circle. The center can be either outside or inside the circle.",
        .action = &UI::mapSubtreeLayoutCircularChainClockwiseAction,
    },
    // Made once its slot setMainIdeaLayoutCircularChainAntiClockwise exists (reached by triggered()).
    {
        .key = "circularchainanticlockwiselayout",
        .objectName = "MindMap:MapSubtreeLayoutCircularChainAntiClockwiseAction",
        .layout = 12,
        .icon = {Icon::Layout, nullptr, 12},
        .build = {F::AutoArrange, F::CircularLayout},
        .registration = {F::AutoArrange, F::CircularLayout},
        .title = "Circle Anti-Clockwise Layout",
        .description = "layout the first and last ideas of the next level form a circle and the ideas inbetween are positioned along this circle. The order is determined in anti-clockwise direction starting at the 12 o'clock position. Ideas in the next level are positioned to the outside of the circle. The center can be either outside or inside the circle.",
        .action = &UI::mapSubtreeLayoutCircularChainAntiClockwiseAction,
    },
    // Made once its slot setMainIdeaLayoutSideways exists (reached by triggered()).
    {
        .key = "sidewayslayout",
        .objectName = "MindMap:MapSubtreeLayoutSidewaysAction",
        .layout = 13,
        .icon = {Icon::Layout, nullptr, 13},
        .build = {F::AutoArrange, F::SidewaysLayout},
        .registration = {F::AutoArrange, F::SidewaysLayout},
        .title = "Sideways Layout",
        .description = "layout the ideas in the next level are positioned to the right and left along vertical lines. The order is determined in clockwise direction starting at the 12 o'clock position and top-down for the next level.",
        .action = &UI::mapSubtreeLayoutSidewaysAction,
    },
    // Made once its slot setMainIdeaLayoutSandwich exists (reached by triggered()).
    {
        .key = "sandwichlayout",
        .objectName = "MindMap:MapSubtreeLayoutSandwichAction",
        .layout = 14,
        .icon = {Icon::Layout, nullptr, 14},
        .build = {F::AutoArrange, F::SandwichLayout},
        .registration = {F::AutoArrange, F::SandwichLayout},
        .title = "Sandwich Layout",
        .description = "layout the ideas in the next level are positioned above or below along horizontal lines. The order is determined by the position along the line starting from the leftmost position.",
        .action = &UI::mapSubtreeLayoutSandwichAction,
    },
    {
        .key = "maplayoutmenu",
        .objectName = "MindMap::MapSubtreeLayoutMenu",
        .text = "&Layout",
        .icon = {Icon::Layout, nullptr, 0},
        .build = {F::AutoArrange},
        .registration = {F::AutoArrange},
        .title = "Map Layout",
        .description = "Map Layout",
        .action = &UI::mapSubtreeLayoutMenuAction,
    },
    {
        .key = "editideacolorpalette",
        .objectName = "MindMap:EditIdeaColorPaletteAction",
        .text = "Edit Idea Color Palette",
        .title = "Edit Idea Color Palette",
        .description = "Click to edit the idea color palettes for automatic fill, text and outline colors.",
        .toolTip = "<html><b>Idea Color Palette</b><br>Click to edit the idea color palette used for automatic fill, text and outline colors.</html>",
        .connection = onTriggered(&M::editIdeaColorPalette),
        .action = &UI::editIdeaColorPaletteAction,
    },
    {
        .key = "autofillcolormenu",
        .objectName = "MindMap::fill color menu",
        .text = "&Automatic Color",
        .title = "auto fill color menu",
        .description = "auto fill color menu",
        .action = &UI::fillColorMenuAction,
    },
};

const Gathering gatherings[] = {
    {
        .form = Gathering::MenuOf,
        .head = "maplayoutmenu",
        .entries = {
            "starlayout",
            "topdownlayout",
            "bottomuplayout",
            "leftrightlayout",
            "rightleftlayout",
            "simplelistleftlayout",
            "simplelistrightlayout",
            "simplelistalternatinglayout",
            "chainleftlayout",
            "chainrightlayout",
            "chainalternatinglayout",
            "circularchainclockwiselayout",
            "circularchainanticlockwiselayout",
            "sidewayslayout",
            "sandwichlayout",
        },
    },
    {
        .form = Gathering::MenuOf,
        .head = "autofillcolormenu",
        .entries = {
            "autofillcolorlevel",
            "autofillcolorchapter",
            "editideacolorpalette",
        },
    },
};

} // namespace

// The way into this file from outside: both arrays sit in the unnamed namespace and cannot be
// named elsewhere.
Table layoutsTable()
{
    // Rows first, then the gatherings that refer to them by key. Both arrays take their length
    // from their lists, so adding an entry needs no change here, and both last for the whole run
    // of the program, not just for this call.
    return {rows, gatherings};
}

} // namespace Orbel::MMView::CommandTable
