// How links look: line colour scheme, title text colour, line style, width
// style, pen style, title location, link points and title fill.
#include "mapview/manager/mindmapviewmanager_rows.h"

namespace Orbel::MMView::CommandTable {

namespace {

// Each entry describes one action as plain data, and .action is a pointer to a member of UI, so
// the table names where the action belongs without holding any UI object. The key is the string
// the gatherings below use, so renaming one means changing it there too; the compiler does not
// compare the strings. Designated initializers must follow the declaration order of Row, and a
// field left out takes its default, as .kind does for the three menu heads. Entries with
// Note::Link have a %1 in their toolTip and the others have none, so change the two together.
const Row rows[] = {
    // Made once its slot onLinkSolidLineColorTriggered exists (reached by triggered()).
    {
        .key = "solidlinecolor",
        .objectName = "MindMap:LinkSolidLineColorAction",
        .kind = Kind::CheckableAction,
        .text = "Solid",
        .title = "Solid Link Color",
        .description = "If selected then the line color becomes one solid color. This also allows you to change the line color in the color palette.",
        .toolTip = "<html><body><img src=\":Images/solid_linecolor.png\" width=200 height=200><br><p><b>Solid Line Color</b></p><p>If selected then the line color becomes one solid color. This also allows you to change the line color in the color palette.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkSolidLineColorAction,
    },
    // Made once its slot onLinkGradientLineColorTriggered exists (reached by triggered()).
    {
        .key = "gradientlinecolor",
        .objectName = "MindMap:LinkGradientLineColorAction",
        .kind = Kind::CheckableAction,
        .text = "Gradient",
        .title = "Gradient Link Color",
        .description = "If selected the line color becomes a gradient of the up and down idea.",
        .toolTip = "<html><body><img src=\":Images/gradient_linecolor.png\" width=200 height=200><br><p><b>Gradient Color</b></p><p>If selected the line color becomes a gradient of the up and down idea.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkGradientLineColorAction,
    },
    // Made once its slot onLinkFillColorUpIdeaTriggered exists (reached by triggered()).
    {
        .key = "fillideaupcolor",
        .objectName = "MindMap:LinkFillColorUpIdeaAction",
        .kind = Kind::CheckableAction,
        .text = "Up Idea ",
        .title = "Up Idea Link Color",
        .description = "If selected the line color becomes the same as the up idea.",
        .toolTip = "<html><body><img src=\":Images/upidea_linecolor.png\" width=200 height=200><br><p><b>Fill Color of Up Idea</b></p><p>If selected the line color becomes the same as the up idea.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkFillColorUpIdeaAction,
    },
    // Made once its slot onLinkFillColorDownIdeaTriggered exists (reached by triggered()).
    {
        .key = "fillideadowncolor",
        .objectName = "MindMap:LinkFillColorDownIdeaAction",
        .kind = Kind::CheckableAction,
        .text = "Down idea",
        .title = "Link Color Down Idea",
        .description = "If selected the line color becomes the same as the down idea.",
        .toolTip = "<html><body><img src=\":Images/downidea_linecolor.png\" width=200 height=200><br><p><b>Fill Color of Down Idea</b></p><p>If selected the line color becomes the same as the down idea.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkFillColorDownIdeaAction,
    },
    // Made once its slot linkTextColorDialog exists (reached by triggered()).
    {
        .key = "linktitletextcolor",
        .objectName = "MindMap:LinkTitleTextColorAction",
        .kind = Kind::TextColorAction,
        .text = "&Text",
        .build = {F::EditLinkTitles},
        .registration = {F::EditLinkTitles},
        .action = &UI::linkTitleTextColorAction,
    },
    // Made once its slot onLinkTitleTextColorSolidToggled exists (reached by toggled(bool)).
    {
        .key = "linktitletextcolorsolid",
        .objectName = "MindMap:LinkTitleTextColorSolidAction",
        .kind = Kind::CheckableAction,
        .text = "Solid",
        .build = {F::EditLinkTitles},
        .registration = {F::EditLinkTitles},
        .title = "Solid Color Link Title",
        .description = "If selected the title color becomes the selected color.",
        .toolTip = "<html><body><img src=\":Images/link_solidtitlecolor.png\" width=360 height=180><br><p><b>Solid Title Color</b></p><p>If selected the title color becomes the selected color.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleTextColorSolidAction,
    },
    // Made once its slot onLinkTitleTextColorMatchLinkToggled exists (reached by toggled(bool)).
    {
        .key = "linktitletextcolorlink",
        .objectName = "MindMap:LinkTitleTextColorLinkAction",
        .kind = Kind::CheckableAction,
        .text = "Link Color",
        .build = {F::EditLinkTitles},
        .registration = {F::EditLinkTitles},
        .title = "Link Color Title",
        .description = "If selected the title color becomes the same as the link.",
        .toolTip = "<html><body><img src=\":Images/link_linktitlecolor.png\" width=360 height=180><br><p><b>Link Color</b></p><p>If selected the title color becomes the same as the link.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleTextColorLinkAction,
    },
    // Made once its slot onLinkTitleTextColorOppositeToggled exists (reached by toggled(bool)).
    {
        .key = "linktitletextcoloropposite",
        .objectName = "MindMap:LinkTitleTextColorOppositeAction",
        .kind = Kind::CheckableAction,
        .text = "Opposite of Fill Color",
        .build = {F::EditLinkTitles},
        .registration = {F::EditLinkTitles},
        .title = "Link Color Opposite",
        .description = "If selected the title color becomes the opposite of the title background for maximum contrast and readability.",
        .toolTip = "<html><body><img src=\":Images/link_oppositetitlecolor.png\" width=360 height=180><br><p><b>Opposite Color of Background</b></p><p>If selected the title color becomes the opposite of the title background for maximum contrast and readability.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleTextColorOppositeAction,
    },
    // Made once its slot onOrganicStyleLinkTriggered exists (reached by triggered()).
    {
        .key = "linkorganicstyle",
        .objectName = "MindMap:LinkOrganicStyleAction",
        .kind = Kind::CheckableAction,
        .text = "Organic",
        .title = "Organic Link Style",
        .description = "If selected the line style becomes curved and positions itself like branches.",
        .toolTip = "<html><body><img src=\":Images/organic_linkstyle.png\" width=200 height=200><br><p><b>Organic Link Style</b></p><p>If selected the line style becomes curved and positions itself like branches.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkOrganicStyleAction,
    },
    // Made once its slot onNormalStyleLinkTriggered exists (reached by triggered()).
    {
        .key = "linknormalstyle",
        .objectName = "MindMap:LinkNormalStyleAction",
        .kind = Kind::CheckableAction,
        .text = "Normal",
        .title = "Normal Link Style",
        .description = "If selected the line style becomes straight, with pointed edges when linked with multiple ideas.",
        .toolTip = "<html><body><img src=\":Images/normal_linkstyle.png\" width=200 height=200><br><p><b>Normal Link Style</b></p><p>If selected the line style becomes straight, with pointed edges when linked with multiple ideas.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkNormalStyleAction,
    },
    {
        .key = "linkstylemenu",
        .objectName = "MindMap::LinkStyleMenu",
        .text = "&Link Style",
        .title = "Link Style",
        .description = "Link Style",
        .action = &UI::linkStyleMenuAction,
    },
    // Made once its slot onGraduatedLineWidthTriggered exists (reached by triggered()).
    {
        .key = "linkgraduatedwidth",
        .objectName = "MindMap:LinkGraduatedLinkWidthAction",
        .kind = Kind::CheckableAction,
        .text = "Graduated",
        .title = "Graduated Link Width",
        .description = "If selected the line width becomes thicker towards the up idea and thinner towards the down idea.",
        .toolTip = "<html><body><img src=\":Images/graduatedwidth_linkstyle.png\" width=200 height=200><br><p><b>Graduated Line Width</b></p><p>If selected the line width becomes thicker towards the up idea and thinner towards the down idea. For reference links the width is constant.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkGraduatedLinkWidthAction,
    },
    // Made once its slot onConstantLineWidthTriggered exists (reached by triggered()).
    {
        .key = "linkconstantwidth",
        .objectName = "MindMap:LinkConstantLinkWidthAction",
        .kind = Kind::CheckableAction,
        .text = "Constant",
        .title = "Constant Link Width",
        .description = "If selected the line width becomes the same throughout.",
        .toolTip = "<html><body><img src=\":Images/constantwidth_linkstyle.png\" width=200 height=200><br><p><b>Constant Line Width</b></p><p>If selected the line width becomes the same throughout.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkConstantLinkWidthAction,
    },
    {
        .key = "linkwidthstyle",
        .objectName = "MindMap::LinkWidthStyle",
        .text = "&Width Style",
        .title = "Width Style",
        .description = "Width Style",
        .action = &UI::linkWidthStyleAction,
    },
    // Made once its slot onLinkLineStyleSolidTriggered exists (reached by triggered()).
    {
        .key = "linklinestylesolid",
        .objectName = "MindMap:LinkLineStyleSolid",
        .kind = Kind::CheckableAction,
        .text = "Solid Line",
        .icon = {Icon::PenStyle, nullptr, 1},
        .title = "Solid Link Line",
        .description = "If selected the line is drawn as a solid line.",
        .toolTip = "<html><body><img src=\":Images/linkstylesolid.png\" width=200 height=100><br><p><b>Solid Line</b></p><p>If selected the line is drawn as a solid line.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkLineStyleSolidAction,
    },
    // Made once its slot onLinkLineStyleDashTriggered exists (reached by triggered()).
    {
        .key = "linklinestyledash",
        .objectName = "MindMap:LinkLineStyleDash",
        .kind = Kind::CheckableAction,
        .text = "Dashed Line",
        .icon = {Icon::PenStyle, nullptr, 2},
        .title = "Link Line Dash",
        .description = "If selected the line is drawn as a dashed line.",
        .toolTip = "<html><body><img src=\":Images/linkstyledash.png\" width=200 height=100><br><p><b>Dashed Line</b></p><p>If selected the line is drawn as a dashed line.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkLineStyleDashAction,
    },
    // Made once its slot onLinkLineStyleDotTriggered exists (reached by triggered()).
    {
        .key = "linklinestyledot",
        .objectName = "MindMap:LinkLineStyleDot",
        .kind = Kind::CheckableAction,
        .text = "Dotted Line",
        .icon = {Icon::PenStyle, nullptr, 3},
        .title = "Link Line Dot",
        .description = "If selected the line is drawn as a dotted line.",
        .toolTip = "<html><body><img src=\":Images/linkstyledot.png\" width=200 height=100><br><p><b>Dotted Line</b></p><p>If selected the line is drawn as a dotted line.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkLineStyleDotAction,
    },
    // Made once its slot onLinkLineStyleDashDotTriggered exists (reached by triggered()).
    {
        .key = "linklinestyledashdot",
        .objectName = "MindMap:LinkLineStyleDashDot",
        .kind = Kind::CheckableAction,
        .text = "Dash-Dot Line",
        .icon = {Icon::PenStyle, nullptr, 4},
        .title = "Link Line Dash Dot",
        .description = "If selected the line is drawn as a line with dash and dot.",
        .toolTip = "<html><body><img src=\":Images/linkstyledashdot.png\" width=200 height=100><br><p><b>Dash-Dot Line</b></p><p>If selected the line is drawn as a line with dash and dot.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkLineStyleDashDotAction,
    },
    // Made once its slot onLinkLineStyleDashDotDotTriggered exists (reached by triggered()).
    {
        .key = "linklinestyledashdotdot",
        .objectName = "MindMap:LinkLineStyleDashDotDot",
        .kind = Kind::CheckableAction,
        .text = "Dash-Dot-Dot Line",
        .icon = {Icon::PenStyle, nullptr, 5},
        .title = "Link Line Dash Dot",
        .description = "If selected the line is drawn as a line with dash and two dots.",
        .toolTip = "<html><body><img src=\":Images/linkstyledashdotdot.png\" width=200 height=100><br><p><b>Dash-Dot-Dot Line</b></p><p>If selected the line is drawn as a line with dash and two dots.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkLineStyleDashDotDotAction,
    },
    {
        .key = "linklinestyle",
        .objectName = "MindMap::LinkLineStyle",
        .text = "&Link Line Style",
        .icon = {Icon::PenStyle, nullptr, 2},
        .title = "Link Line Style",
        .description = "Link Line Style",
        .action = &UI::linkLineStyleAction,
    },
    // Made once its slot editLinkStyleSettings exists (reached by triggered()).
    {
        .key = "editlinkstylesettings",
        .objectName = "MindMap:LinkLineStyleSettingsAction",
        .text = "Link Style Settings",
        .title = "Link Line Settings",
        .description = "Click to edit additional link style settings.",
        .toolTip = "<html><b>Link Style Settings</b><br>Click to edit additional link style settings.</html>",
        .action = &UI::linkLineStyleSettingsAction,
    },
    // Made once its slot onLinkTitleLocationCenterTriggered exists (reached by triggered()).
    {
        .key = "linktitlecentered",
        .objectName = "MindMap:LinkTitleCenteredAction",
        .kind = Kind::CheckableAction,
        .text = "Centered",
        .build = {F::EditLinkTitles},
        .title = "Center Link Title",
        .description = "If selected the link title becomes positioned in the center of the link.",
        .toolTip = "<html><body><img src=\":Images/centered_titlelocation.png\" width=360 height=180><br><p><b>Centered Title</b></p><p>If selected the link title becomes positioned in the center of the link.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleCenteredAction,
    },
    // Made once its slot onLinkTitleLocationAlongTriggered exists (reached by triggered()).
    {
        .key = "linktitlealong",
        .objectName = "MindMap:LinkTitleAlongAction",
        .kind = Kind::CheckableAction,
        .text = "Along",
        .build = {F::EditLinkTitles},
        .title = "Along Link Title",
        .description = "If selected the link title becomes positioned along the link.",
        .toolTip = "<html><body><img src=\":Images/along_titlelocation.png\" width=360 height=180><br><p><b>Along Title</b></p><p>If selected the link title becomes positioned along the link.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleAlongAction,
    },
    // Made once its slot onLinkTitleLocationHiddenTriggered exists (reached by triggered()).
    {
        .key = "linktitlehidden",
        .objectName = "MindMap:LinkTitleHiddenAction",
        .kind = Kind::CheckableAction,
        .text = "Hidden",
        .build = {F::EditLinkTitles},
        .title = "Hide Link Title",
        .description = "If selected the link title becomes hidden.",
        .toolTip = "<html><body><img src=\":Images/hidden_titlelocation.png\" width=360 height=180><br><p><b>Hidden Title</b></p><p>If selected the link title becomes hidden.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleHiddenAction,
    },
    {
        .key = "linkaddpoint",
        .objectName = "MindMap:LinkAddPoint",
        .text = "Add Point",
        .title = "Add Link Point",
        .description = "Add a Point to a Link",
        .toolTip = "Add a point to a link.",
        .connection = onTriggered(&M::addLinkPoint),
        .action = &UI::linkAddPointAction,
    },
    // Made once its slot removeLinkPoint exists (reached by triggered()).
    {
        .key = "linkremovepoint",
        .objectName = "MindMap:LinkRemovePoint",
        .text = "Remove Point",
        .title = "Remove Link Point",
        .description = "Remove a point from a link.",
        .toolTip = "Remove a point from a link.",
        .action = &UI::linkRemovePointAction,
    },
    // Made once its slot onLinkTitleSolidFillColorToggled exists (reached by toggled(bool)).
    {
        .key = "linktitlesolidcolor",
        .objectName = "MindMap:LinkTitleSolidColor",
        .kind = Kind::CheckableAction,
        .text = "Solid",
        .title = "Solid Link Title Background",
        .description = "If selected then the link title background color will become solid and you can change the color.",
        .toolTip = "<html><body><img src=\":Images/titlecolor_solid.png\" width=320 height=160><br><p><b>Solid Title Fill Color</b></p><p>If selected then the link title background color will become solid and you can change the color.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleSolidColorAction,
    },
    // Made once its slot onLinkTitleMatchLinkColorToggled exists (reached by toggled(bool)).
    {
        .key = "linktitlematchlinkcolor",
        .objectName = "MindMap:LinkTitleMatchLinkColor",
        .kind = Kind::CheckableAction,
        .text = "Match Link",
        .title = "Same Link Title Background",
        .description = "If selected then the Link title background color will match the link color.",
        .toolTip = "<html><body><img src=\":Images/titlecolor_matchlink.png\" width=320 height=160><br><p><b>Match Link Title Fill Color</b></p><p>If selected then the idea title&apos;s background color will match the link color.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleMatchLinkColorAction,
    },
    // Made once its slot onLinkTitleFillBackgroundColorToggled exists (reached by toggled(bool)).
    {
        .key = "linktitlebackgroundcolor",
        .objectName = "MindMap:LinkTitleBackgroundColor",
        .kind = Kind::CheckableAction,
        .text = "Background",
        .title = "SameLink Background Color",
        .description = "If selected then the link title background color will match the map background color.",
        .toolTip = "<html><body><img src=\":Images/titlecolor_background.png\" width=320 height=160><br><p><b>Match Background Title Fill Color</b></p><p>If selected then the idea title&apos;s background color will match the map background color.</p>%1</body></html> ",
        .note = Note::Link,
        .action = &UI::linkTitleFillBackgroundColorAction,
    },
    // Made once its slot linkTitleFillColorDialog exists (reached by triggered()).
    {
        .key = "linktitlebackgroundcolordialog",
        .objectName = "MindMap:LinkTitleBackgroundColorAction",
        .kind = Kind::ColorAction,
        .text = "Fill",
        .toolTip = "<html><body><p><b>Link Title Fill Color</b></p><p>Click to modify the title fill color.</p>%1</body></html>",
        .note = Note::Link,
        .action = &UI::linkTitleBackgroundColorAction,
    },
};

// Ties rows together by key. An ExclusiveGroup names its UI group through .actionGroup, while a
// MenuOf names the row that heads the menu through .head. The style, width and line style choices
// are each listed twice, once per form, so a new choice must go into both lists: a sixth line
// style needs its own row, an entry under penStyleGroup and an entry under linklinestyle. Leave it
// out of the first and it is not listed with its alternatives; leave it out of the second and the
// menu does not list it. Every key listed as an entry belongs to a CheckableAction row.
const Gathering gatherings[] = {
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::linkColorSchemeGroup,
        .entries = {
            "solidlinecolor",
            "gradientlinecolor",
            "fillideaupcolor",
            "fillideadowncolor",
        },
    },
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::linkTitleTextColorGroup,
        .entries = {
            "linktitletextcolorsolid",
            "linktitletextcolorlink",
            "linktitletextcoloropposite",
        },
    },
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::linkStyleGroup,
        .entries = {
            "linkorganicstyle",
            "linknormalstyle",
        },
    },
    {
        .form = Gathering::MenuOf,
        .head = "linkstylemenu",
        .entries = {
            "linkorganicstyle",
            "linknormalstyle",
        },
    },
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::linkWidthStyleGroup,
        .entries = {
            "linkgraduatedwidth",
            "linkconstantwidth",
        },
    },
    {
        .form = Gathering::MenuOf,
        .head = "linkwidthstyle",
        .entries = {
            "linkgraduatedwidth",
            "linkconstantwidth",
        },
    },
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::penStyleGroup,
        .entries = {
            "linklinestylesolid",
            "linklinestyledash",
            "linklinestyledot",
            "linklinestyledashdot",
            "linklinestyledashdotdot",
        },
    },
    {
        .form = Gathering::MenuOf,
        .head = "linklinestyle",
        .entries = {
            "linklinestylesolid",
            "linklinestyledash",
            "linklinestyledot",
            "linklinestyledashdot",
            "linklinestyledashdotdot",
        },
    },
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::linkTitleLocationGroup,
        .entries = {
            "linktitlecentered",
            "linktitlealong",
            "linktitlehidden",
        },
    },
    {
        .form = Gathering::ExclusiveGroup,
        .actionGroup = &UI::linkTitleFillGroup,
        .entries = {
            "linktitlesolidcolor",
            "linktitlematchlinkcolor",
            "linktitlebackgroundcolor",
        },
    },
};

} // namespace

// Sole way to reach the two arrays from outside, since the unnamed namespace gives them internal
// linkage. The rows include a call, onTriggered(&M::addLinkPoint); unless that can be evaluated at
// compile time, the array is filled during dynamic initialization, so a static initializer in
// another source file should not rely on this function returning filled rows.
Table linkStyleTable()
{
    // Both arrays have static storage duration, so they outlive the returned Table whether it
    // refers to them or copies from them. Rows come first and gatherings second, matching the
    // order in which Table is initialized; the keys in the second argument are meant to be looked
    // up among the rows in the first.
    return {rows, gatherings};
}

} // namespace Orbel::MMView::CommandTable
