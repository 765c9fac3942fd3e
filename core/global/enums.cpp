/*
 * Translates the program's enumeration values to and from text keys, and for some of them to
 * display texts, icon names and help pages. Each enumeration has a constant table, and the public
 * functions are mostly thin calls that pass their table to a shared linear search. Subtree layouts
 * and idea status markers carry extra columns, so they have row types and search functions of
 * their own. Lists of values travel as keys joined by ";". What an unknown key or value gives is
 * chosen in each public function, so look there before relying on -1 or an empty text.
 */
#include "core/global/enums.h"

#include <QCoreApplication>
#include <QStringList>

#include <span>

namespace Orbel::Global::Enums {

namespace {

// The same text as the literal in the QT_TRANSLATE_NOOP marks below. The marks only tag a string
// for collection and the lookup happens here at run time, so the two must stay equal or the
// display texts remain untranslated.
constexpr char Context[] = "Orbel::Global::Enums";

struct Row
{
    int value;
    // May be null in a table that is only displayed; valueOf skips such rows.
    const char* key;
    // Source text, translated at each call, so a change of language shows at the next call. It
    // stays null in tables that are used for their keys alone.
    const char* display = nullptr;
};

// Rows are scanned in order; keys compare exactly, letter case included.

QString keyOf(std::span<const Row> rows, int value)
{
    // The first matching row wins. A value without a row gives an empty text, which callers can
    // use as the sign for "unknown".
    for (const Row& row : rows) {
        if (row.value == value)
            return QString::fromLatin1(row.key);
    }
    return QString();
}

int valueOf(std::span<const Row> rows, const QString& key, int fallback)
{
    for (const Row& row : rows) {
        // The null check matters for an empty key: a QLatin1String made from null equals an empty
        // QString, so a row without a key would match it instead of leaving the fallback to apply.
        if (row.key && key == QLatin1String(row.key))
            return row.value;
    }
    return fallback;
}

// The optional fallback is a source text, not a finished one: it goes through the same translation
// as the rows. Without it, a value that has no row gives an empty text.
QString displayOf(std::span<const Row> rows, int value, const char* fallback = nullptr)
{
    for (const Row& row : rows) {
        if (row.value == value)
            return QCoreApplication::translate(Context, row.display);
    }
    return fallback ? QCoreApplication::translate(Context, fallback) : QString();
}

// Returns the values in row order, so moving a row in a table changes the order that callers of
// the public value lists receive.
QList<int> valuesOf(std::span<const Row> rows)
{
    QList<int> values;
    values.reserve(qsizetype(rows.size()));
    for (const Row& row : rows)
        values.append(row.value);
    return values;
}

// A value without a row still adds an empty piece, so positions are kept: a known value followed
// by an unknown one in the layer table gives "normal;". An empty list gives an empty text.
QString listText(std::span<const Row> rows, const QList<int>& values)
{
    QStringList keys;
    keys.reserve(values.size());
    for (int value : values)
        keys.append(keyOf(rows, value));
    return keys.join(QLatin1Char(';'));
}

// Counterpart of listText for any lookup that turns one key into a value. Empty pieces are kept
// and looked up too, so the result has one entry more than the text has separators: "a;;b" gives
// three. An empty text therefore gives one entry, the lookup's answer for an empty key.
template<typename Lookup>
QList<int> listFromText(const QString& text, Lookup lookup)
{
    QList<int> values;
    for (const QString& piece : text.split(QLatin1Char(';'), Qt::KeepEmptyParts))
        values.append(lookup(piece));
    return values;
}

// The keys are the text form that stringToIdeaTitleLocation accepts. After a key is renamed, text
// written with the old one reads back as -1.
constexpr Row IdeaTitleLocations[] = {
    { TitleOnTop, "ontop" },   { TitleUnderneath, "underneath" }, { TitleAbove, "above" },
    { TitleLeft, "left" },     { TitleRight, "right" },           { TitleInvisible, "invisible" },
};

// Has no display texts, so this table serves only the two key conversions and is no use to
// displayOf.
constexpr Row LinkTitleLocations[] = {
    { LinkTitleCenter, "center" }, { LinkTitleEnd, "end" },
    { LinkTitleOffLink, "offlink" }, { LinkTitleAlong, "along" },
    { LinkTitleMoveable, "moveable" }, { LinkTitleHidden, "hidden" },
};

// Shares its key texts with the Corners table but maps them to a different enumeration, so a key
// has to be read with the function that belongs to its setting.
constexpr Row ControlPanelPositions[] = {
    { PanelTopLeft, "topleft" },
    { PanelTopRight, "topright" },
    { PanelBottomLeft, "bottomleft" },
    { PanelBottomRight, "bottomright" },
};

// "lefttoright" and "righttoleft" are also keys of subtree layouts. The tables are searched
// separately, so the two uses do not collide.
constexpr Row Directions[] = {
    { NoDirection, "nodirection" },
    { DirectionLeftToRight, "lefttoright" },
    { DirectionRightToLeft, "righttoleft" },
    { DirectionBothWays, "bothways" },
};

// The absence of a style has its own row and key, "noarrowstyle", which keeps it apart from an
// unreadable key, for which the lookup takes its fallback.
constexpr Row ArrowStyles[] = {
    { NoArrowStyle, "noarrowstyle" },
    { ArrowOutline, "outline" },
    { ArrowFilled, "filled" },
    { ArrowTriangle, "triangle" },
};

constexpr Row LineStyles[] = {
    { LinePolygon, "polygon" },
    { LineSpline, "spline" },
    { LineFlowchart, "flowchart" },
    { LineOrganic, "organic" },
};

constexpr Row LineWidthStyles[] = {
    { LineWidthConstant, "constant", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Constant") },
    { LineWidthGraduated, "graduated", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Spline") },
};

// Qt::NoPen and Qt::CustomDashLine have no row, so both are written as an empty text. Reading an
// empty text gives Qt::NoPen, which means NoPen survives a round trip and a custom dash pattern
// comes back as no pen.
constexpr Row PenStyles[] = {
    { Qt::SolidLine, "solid" },
    { Qt::DashLine, "dash" },
    { Qt::DotLine, "dot" },
    { Qt::DashDotLine, "dashdot" },
    { Qt::DashDotDotLine, "dashdotdot" },
};

// The key is the stable stored form and the last column the text for the user; the wording of the
// latter can change without touching what is read back.
constexpr Row Orientations[] = {
    { Clockwise, "clockwise", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Clockwise") },
    { CounterClockwise, "counterclockwise",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Counterclockwise") },
};

constexpr Row GridVisibilities[] = {
    { GridNotVisible, "notvisible" },
    { GridVisibleIn2D, "visiblein2d" },
    { GridVisibleAlways, "visiblealways" },
};

constexpr Row FitTitleOptions[] = {
    { DontFit, "dontfit" },
    { AdjustShape, "adjustshape" },
    { AdjustFont, "adjustfont" },
    { AdjustSingleLine, "adjustsingleline" },
};

// "none" is an ordinary key here and gives IdeaColorNone through its row; it is not what an
// unknown key falls back to.
constexpr Row IdeaColorAlgorithms[] = {
    { IdeaColorNone, "none" },
    { IdeaColorLevel, "level" },
    { IdeaColorPriority, "priority" },
};

// The keys of the colours end in "color", unlike the enumerator names. Text has to match the key
// column, so "gradient" alone is not found.
constexpr Row LinkLineColorAlgorithms[] = {
    { LinkLineColorNone, "none" },
    { LinkLineColorGradient, "gradientcolor" },
    { LinkLineColorUpIdea, "upideacolor" },
    { LinkLineColorDownIdea, "downideacolor" },
};

// "none" and "linkcolor" appear again in the text colour table below. Keys need to be unique only
// within one table, because each search sees a single table.
constexpr Row LinkTitleFillColorAlgorithms[] = {
    { LinkTitleFillNone, "none" },
    { LinkTitleFillLinkColor, "linkcolor" },
    { LinkTitleFillCanvasColor, "canvascolor" },
};

constexpr Row LinkTitleTextColorAlgorithms[] = {
    { LinkTitleTextNone, "none" },
    { LinkTitleTextLinkColor, "linkcolor" },
    { LinkTitleTextOppositeFillColor, "oppositefillcolor" },
};

// The order of the words matters: "maptext" and "textmap" are two layouts. Whole keys are
// compared, so "map" does not match "maptext" although it is its beginning.
constexpr Row SplitterLayouts[] = {
    { SplitterMapText, "maptext" },         { SplitterTextMap, "textmap" },
    { SplitterMapOverText, "mapovertext" }, { SplitterTextOverMap, "textovermap" },
    { SplitterText, "text" },               { SplitterMap, "map" },
};

// Row order is the order in which layerTypeValues lists the types. Key and display text differ on
// purpose of use: "allreferences" is for storing, "References" for showing.
constexpr Row LayerTypes[] = {
    { NormalLayer, "normal", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Normal") },
    { PresentationLayer, "presentation",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Presentation") },
    { AllReferencesLayer, "allreferences",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "References") },
    { AllImagesLayer, "allimages", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Images") },
    { AllTablesLayer, "alltables", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Tables") },
};

// Values are those of Qt::Corner, so a result can be converted to that type directly. The top left
// corner also stands in for unknown input in the corner functions further down.
constexpr Row Corners[] = {
    { Qt::TopLeftCorner, "topleft", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Top Left") },
    { Qt::TopRightCorner, "topright", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Top Right") },
    { Qt::BottomLeftCorner, "bottomleft",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Bottom Left") },
    { Qt::BottomRightCorner, "bottomright",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Bottom Right") },
};

// The values are plain numbers, 0 to 2, rising with the size, and need to stay as they are for
// callers that hold the number.
constexpr Row RelativeSizes[] = {
    { 0, "small", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Small") },
    { 1, "medium", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Medium") },
    { 2, "large", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Large") },
};

// No keys: only shown, never stored by name.
constexpr Row PasteTextBehaviours[] = {
    { 0, nullptr, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Always Ask") },
    { 1, nullptr, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Always Paste As Text") },
    { 2, nullptr, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Always Paste Text as Quotation") },
};

// Markers have an icon where other tables have a key, so there is no conversion from text back to
// a marker value in this table.
struct MarkerRow
{
    int value;
    const char* display;
    // A name for looking up the icon, handed out untranslated; only the display text depends on
    // the language.
    const char* icon;
};

// Row 0 doubles as the answer for unknown values: the two marker functions repeat its text
// "Unknown" and its icon "Question" as their fallbacks. Change them together with this row.
constexpr MarkerRow IdeaStatusMarkers[] = {
    { 0, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Unknown"), "Question" },
    { 1, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Working on it"), "Wrench" },
    { 2, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Done"), "Checkmark_Green" },
    { 3, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Love it"), "Heart" },
    { 4, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Favorite"), "Favorite" },
    { 5, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Happy"), "Smiley_Face" },
    { 6, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Unhappy"), "Unhappy_Face" },
    { 7, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Bug"), "Bug" },
    { 8, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Light on"), "Bulb_On" },
    { 9, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Light off"), "Bulb_Off" },
    { 10, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Error"), "Error" },
    { 11, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Don't touch"), "No_Entry" },
    { 12, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Warning"), "Warning" },
    { 13, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Flash"), "Lightning" },
    { 14, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Red Flag"), "Flag_Red" },
    { 15, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Yellow Flag"), "Flag_Yellow" },
    { 16, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Green Flag"), "Flag_Green" },
};

// One subtree layout with everything the user interface shows for it. The shared helpers take
// spans of Row, so layouts are searched by layoutRow and by the loop in stringToSubtreeLayout
// instead.
struct LayoutRow
{
    int value;
    // The stored form, compared exactly. An empty text stands for an unknown layout, so a row
    // needs a key that is not empty.
    const char* key;
    // The "&" marks the letter that Qt uses as the keyboard mnemonic; translations place their
    // own.
    const char* menuText;
    const char* iconName;
    // A complete HTML page that is translated as one text. Any edit, even to an image size, makes
    // it a new source text, and the page appears untranslated until the translations are updated.
    // The images are addressed by Qt resource paths, which must exist under these names.
    const char* helpHtml;
};

// clang-format off
constexpr LayoutRow SubtreeLayouts[] = {
    { Star, "star", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Star"), "layoutstar",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_star.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Star Layout</b></p>"
        "<p>The ideas of the next level are placed on a circle around the idea, ordered "
        "clockwise from 12 o'clock.</p></body></html>") },
    { TopDown, "topdown", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Top down"), "layouttopdown",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_topdown.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Top-Down Layout</b></p>"
        "<p>The ideas of the next level are placed on a horizontal line below the idea, "
        "ordered from the left.</p></body></html>") },
    { BottomUp, "bottomup", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Bottom up"),
      "layoutbottomtotop",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_bottomup.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Bottom-Up Layout</b></p>"
        "<p>The ideas of the next level are placed on a horizontal line above the idea, "
        "ordered from the left.</p></body></html>") },
    { LeftToRight, "lefttoright", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Left->right"),
      "layoutlefttoright",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_lefttoright.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Left-to-Right Layout</b></p>"
        "<p>The ideas of the next level are placed on a vertical line to the right of the "
        "idea, ordered from the top.</p></body></html>") },
    { RightToLeft, "righttoleft", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Right->left"),
      "layoutrighttoleft",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_righttoleft.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Right-to-Left Layout</b></p>"
        "<p>The ideas of the next level are placed on a vertical line to the left of the "
        "idea, ordered from the top.</p></body></html>") },
    { SimpleListLeft, "simplelistleft", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&List left"),
      "layoutlistleft",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_listleft.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>List Left Layout</b></p>"
        "<p>The first and the last idea of the next level are joined by a line. The ideas in "
        "between are offset to the left of that line, ordered along it.</p></body></html>") },
    { SimpleListRight, "simplelistright", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "L&ist right"),
      "layoutlistright",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_listright.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>List Right Layout</b></p>"
        "<p>The first and the last idea of the next level are joined by a line. The ideas in "
        "between are offset to the right of that line, ordered along it.</p></body></html>") },
    { SimpleListAlternating, "simplelistalternating",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "L&ist r-l"), "layoutlistalternating",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_listalternating.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>List Alternating Layout</b></p>"
        "<p>The first and the last idea of the next level are joined by a line. The ideas in "
        "between are offset alternately to the right and to the left of that line, ordered "
        "along it.</p></body></html>") },
    { ChainLeft, "chainleft", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Chain left"),
      "layoutchainleft",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_chainleft.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Chain Left Layout</b></p>"
        "<p>The first and the last idea of the next level are joined by a line. The ideas in "
        "between are placed along that line, with their own next level to the left.</p>"
        "</body></html>") },
    { ChainRight, "chainright", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "C&hain right"),
      "layoutchainright",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_chainright.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Chain Right Layout</b></p>"
        "<p>The first and the last idea of the next level are joined by a line. The ideas in "
        "between are placed along that line, with their own next level to the right.</p>"
        "</body></html>") },
    { ChainAlternating, "chainalternating", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Ch&ain r-l"),
      "layoutchainalternating",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_chainalternating.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Chain Alternating Layout</b></p>"
        "<p>The first and the last idea of the next level are joined by a line. The ideas in "
        "between are placed along that line, with their own next level alternately to the "
        "right and to the left.</p></body></html>") },
    { CircularChainClockwise, "circularchainclockwise",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Circle cw"), "layoutcircle",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_circle.png\" width=\"200\" height=\"200\">"
        "<img src=\":Images/layout_circlecenter.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Circle Clockwise Layout</b></p>"
        "<p>The ideas of the next level are placed on a circle through the first and the last "
        "of them, ordered clockwise from 12 o'clock. Their own next level lies outside the "
        "circle. The idea itself lies either outside the circle or at its centre.</p>"
        "</body></html>") },
    { CircularChainAntiClockwise, "circularchainanticlockwise",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "&Circle anti-cw"), "layoutcirclecc",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_circle_cc.png\" width=\"200\" height=\"200\">"
        "<img src=\":Images/layout_circlecenter_cc.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Circle Anti-Clockwise Layout</b></p>"
        "<p>The ideas of the next level are placed on a circle through the first and the last "
        "of them, ordered anti-clockwise from 12 o'clock. Their own next level lies outside "
        "the circle. The idea itself lies either outside the circle or at its centre.</p>"
        "</body></html>") },
    { Sideways, "sideways", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "S&ideways"),
      "layoutsideways",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_sideways.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Sideways Layout</b></p>"
        "<p>The ideas of the next level are placed to the right and to the left of the idea "
        "along vertical lines, ordered clockwise from 12 o'clock. Further levels are laid "
        "out top-down below them.</p></body></html>") },
    { Sandwich, "sandwich", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "S&andwich"),
      "layoutsandwich",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums",
        "<html><body><img src=\":Images/layout_sandwich.png\" width=\"200\" height=\"200\"><br>"
        "<p><b>Sandwich Layout</b></p>"
        "<p>The ideas of the next level are placed above or below the idea along horizontal "
        "lines, ordered from the left.</p></body></html>") },
};
// clang-format on

constexpr Row HighlightKinds[] = {
    { 0, "backgroundcolor", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Background Color") },
    { 1, "textcolor", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Text Color") },
    { 2, "underlinecolor", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Underline Color") },
    { 3, "underlinewavecolor", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Underline (Wave) Color") },
    { 4, "underlinedashdot",
      QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Underline Style (Dash, Dot, DashDot)") },
};

// The numbers are the program's own and not those of Qt::BrushStyle: 0 is solid here but means no
// brush in Qt, and 16 is "nofill" here but a radial gradient in Qt. A value must be mapped, not
// cast, before it goes to a QBrush.
constexpr Row FillStyles[] = {
    { 16, "nofill", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Not filled") },
    { 0, "solid", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Solid") },
    { 1, "dense1", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 1") },
    { 2, "dense2", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 2") },
    { 3, "dense3", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 3") },
    { 4, "dense4", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 4") },
    { 5, "dense5", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 5") },
    { 6, "dense6", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 6") },
    { 7, "dense7", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Dense 7") },
    { 8, "hor", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Horizontal Lines") },
    { 9, "ver", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Vertical Lines") },
    { 10, "cross", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Cross Lines") },
    { 11, "bdiag", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Backward Diagonal Lines") },
    { 12, "fdiag", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Forward Diagonal Lines") },
    { 13, "diagcross", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Diagonal Crossed Lines") },
    { 14, "lineargradient", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Linear Gradient") },
    { 15, "radialgradient", QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Radial Gradient") },
};

// These keys are upper case, and the code here converts them in one direction only, from value to
// key. A dock widget missing from the table gets an empty key, the same one as any other missing
// dock widget, so a new one needs a row of its own.
constexpr Row DockWidgetKeys[] = {
    { ClipartViewerDock, "CLIPARTVIEWER" },
    { ClipartShapesViewerDock, "CLIPARTSHAPESVIEWER" },
    { ClipartUsedViewerDock, "CLIPARTUSEDVIEWER" },
    { MindmapLayersDock, "MINDMAPLAYERS" },
    { IdeaLayerVisibilityDock, "IDEALAYERVISIBILITY" },
    { ZoteroViewerDock, "ZOTEROVIEWER" },
    { PresentationControlDock, "PRESENTATIONCONTROL" },
    { PhrasebankViewerDock, "PHRASEBANKVIEWER" },
    { ReferenceViewerDock, "REFERENCEVIEWER" },
    { ReferenceBibViewerDock, "REFERENCEBIBVIEWER" },
    { ReferenceImageViewerDock, "REFERENCEIMAGEVIEWER" },
    { ReferenceTableViewerDock, "REFERENCETABLEVIEWER" },
    { SpellCheckerDock, "SPELLCHECKER" },
};

// Toolbars of the text editor carry the prefix "TEXTEDIT", which keeps for example "EDIT" and
// "TEXTEDITEDIT" apart. Two toolbars with the same key could not be told apart by it, so keep each
// key unique.
constexpr Row ToolBarKeys[] = {
    { MenuToolBar, "MENU" },
    { FileToolBar, "FILE" },
    { EditToolBar, "EDIT" },
    { OperationToolBar, "OPERATION" },
    { ZoomToolBar, "ZOOM" },
    { ViewToolBar, "VIEW" },
    { HelpToolBar, "HELP" },
    { ToolsToolBar, "TOOLS" },
    { EditResizeToolBar, "EDITRESIZE" },
    { MindmapToolBar, "MINDMAP" },
    { TextEditToolBar, "TEXTEDIT" },
    { IdeaShapeSettingsToolBar, "IDEASHAPESETTINGS" },
    { EditFontSettingsToolBar, "EDITFONTSETTINGS" },
    { EditStyleToolBar, "EDITSTYLE" },
    { LinkSettingsToolBar, "LINKSETTINGS" },
    { PrintPreviewToolBar, "PRINTPREVIEW" },
    { PrintPreviewZoomToolBar, "PRINTPREVIEWZOOM" },
    { PrintPreviewNavToolBar, "PRINTPREVIEWNAV" },
    { AutoCamToolBar, "AUTOCAM" },
    { PresentationToolBar, "PRESENTATION" },
    { SchedulerToolBar, "SCHEDULER" },
    { NotesToolBar, "NOTES" },
    { TextEditMenuToolBar, "TEXTEDITMENU" },
    { TextEditFileToolBar, "TEXTEDITFILE" },
    { TextEditEditToolBar, "TEXTEDITEDIT" },
    { TextEditFontToolBar, "TEXTEDITFONT" },
    { TextEditFormatToolBar, "TEXTEDITFORMAT" },
    { TextEditStyleToolBar, "TEXTEDITSTYLE" },
    { TextEditLinksToolBar, "TEXTEDITLINKS" },
    { TextEditVAlignToolBar, "TEXTEDITVALIGN" },
    { TextEditUndoRedoToolBar, "TEXTEDITUNDOREDO" },
    { TextEditExtraToolBar, "TEXTEDITEXTRA" },
    { FinderToolBar, "FINDER" },
    { LayerToolBar, "LAYER" },
    { TableToolBar, "TABLE" },
    { TextToolBar, "TEXT" },
    { ImageToolBar, "IMAGE" },
    { BibRefToolBar, "BIBREF" },
    { DummyToolBar, "DUMMY" },
};

// Points into the constant table, so the result stays valid for the whole run and must not be
// deleted. It is null for a value without a row, which each caller tests before using a column.
const LayoutRow* layoutRow(int value)
{
    for (const LayoutRow& row : SubtreeLayouts) {
        if (row.value == value)
            return &row;
    }
    return nullptr;
}

// Like layoutRow, gives null for an unknown value; the callers then use the texts of marker 0.
const MarkerRow* markerRow(int value)
{
    for (const MarkerRow& row : IdeaStatusMarkers) {
        if (row.value == value)
            return &row;
    }
    return nullptr;
}

} // namespace

QString ideaTitleLocationToString(int value) { return keyOf(IdeaTitleLocations, value); }
// The -1 tells an unknown key from a real location. Callers have to test for it before they use
// the number as an enumerator.
int stringToIdeaTitleLocation(const QString& key) { return valueOf(IdeaTitleLocations, key, -1); }

QString linkTitleLocationToString(int value) { return keyOf(LinkTitleLocations, value); }
int stringToLinkTitleLocation(const QString& key) { return valueOf(LinkTitleLocations, key, -1); }

QString controlPanelPositionToString(int value) { return keyOf(ControlPanelPositions, value); }
// Exact comparison applies: "topleft" is found, while "TopLeft" gives -1.
int stringToControlPanelPosition(const QString& key)
{
    return valueOf(ControlPanelPositions, key, -1);
}

QString directionToString(int value) { return keyOf(Directions, value); }
// An unreadable direction gives -1 and not NoDirection, so the caller can decide whether to keep
// an earlier setting.
int stringToDirection(const QString& key) { return valueOf(Directions, key, -1); }

QString arrowStyleToString(int value) { return keyOf(ArrowStyles, value); }
int stringToArrowStyle(const QString& key) { return valueOf(ArrowStyles, key, -1); }

QString lineStyleToString(int value) { return keyOf(LineStyles, value); }
int stringToLineStyle(const QString& key) { return valueOf(LineStyles, key, -1); }

QString lineWidthStyleToString(int value) { return keyOf(LineWidthStyles, value); }
int stringToLineWidthStyle(const QString& key) { return valueOf(LineWidthStyles, key, -1); }
QString lineWidthStyleDisplayName(int value) { return displayOf(LineWidthStyles, value); }

QString penStyleToString(int value) { return keyOf(PenStyles, value); }
// Falls back to Qt::NoPen instead of -1, so the result is a valid pen style for any input. An
// unknown key can therefore not be told from a line that has no pen.
int stringToPenStyle(const QString& key) { return valueOf(PenStyles, key, Qt::NoPen); }

QString orientationToString(int value) { return keyOf(Orientations, value); }
// Falls back to 0 and not to -1, so bad text does not announce itself in the result.
int stringToOrientation(const QString& key) { return valueOf(Orientations, key, 0); }
QString orientationDisplayName(int value) { return displayOf(Orientations, value); }
QString orientationListToString(const QList<int>& values)
{
    return listText(Orientations, values);
}
// Each piece that is not a key becomes 0: "clockwise;x" gives Clockwise followed by 0.
QList<int> stringToOrientationList(const QString& text)
{
    return listFromText(text, stringToOrientation);
}

QString gridVisibilityToString(int value) { return keyOf(GridVisibilities, value); }
// As with orientations, an unknown key gives 0, and the list function below passes that on for
// each piece it cannot read.
int stringToGridVisibility(const QString& key) { return valueOf(GridVisibilities, key, 0); }
QString gridVisibilityListToString(const QList<int>& values)
{
    return listText(GridVisibilities, values);
}
QList<int> stringToGridVisibilityList(const QString& text)
{
    return listFromText(text, stringToGridVisibility);
}

QString fitTitleOptionToString(int value) { return keyOf(FitTitleOptions, value); }
// Unknown text gives 0, so comparing the result with -1 does not detect a bad key here.
int stringToFitTitleOption(const QString& key) { return valueOf(FitTitleOptions, key, 0); }

QString ideaColorAlgorithmToString(int value) { return keyOf(IdeaColorAlgorithms, value); }
int stringToIdeaColorAlgorithm(const QString& key)
{
    return valueOf(IdeaColorAlgorithms, key, -1);
}

QString linkLineColorAlgorithmToString(int value)
{
    return keyOf(LinkLineColorAlgorithms, value);
}
int stringToLinkLineColorAlgorithm(const QString& key)
{
    return valueOf(LinkLineColorAlgorithms, key, -1);
}

QString linkTitleFillColorAlgorithmToString(int value)
{
    return keyOf(LinkTitleFillColorAlgorithms, value);
}
int stringToLinkTitleFillColorAlgorithm(const QString& key)
{
    return valueOf(LinkTitleFillColorAlgorithms, key, -1);
}

QString linkTitleTextColorAlgorithmToString(int value)
{
    return keyOf(LinkTitleTextColorAlgorithms, value);
}
// Accepts "linkcolor" like its fill colour counterpart, but answers with the text colour
// enumerator; the two results are not interchangeable.
int stringToLinkTitleTextColorAlgorithm(const QString& key)
{
    return valueOf(LinkTitleTextColorAlgorithms, key, -1);
}

QString splitterLayoutToString(int value) { return keyOf(SplitterLayouts, value); }
int stringToSplitterLayout(const QString& key) { return valueOf(SplitterLayouts, key, -1); }

QString layerTypeToString(int value) { return keyOf(LayerTypes, value); }
int stringToLayerType(const QString& key) { return valueOf(LayerTypes, key, -1); }
QString layerTypeDisplayName(int value) { return displayOf(LayerTypes, value); }
QList<int> layerTypeValues() { return valuesOf(LayerTypes); }
QString layerTypeListToString(const QList<int>& values) { return listText(LayerTypes, values); }
// Unknown pieces are kept as -1 and not dropped: "normal;x;alltables" gives NormalLayer, -1,
// AllTablesLayer. Callers have to filter the -1 entries themselves.
QList<int> stringToLayerTypeList(const QString& text)
{
    return listFromText(text, stringToLayerType);
}

// Unlike most key functions here, this one does not return an empty text: a value outside
// Qt::Corner, such as 9, is written as "topleft", which stringToCorner reads as the top left
// corner.
QString cornerToString(int value)
{
    const QString key = keyOf(Corners, value);
    return key.isEmpty() ? QStringLiteral("topleft") : key;
}
// Uses the same default as cornerToString, so both directions agree on the corner that replaces
// unknown input.
int stringToCorner(const QString& key) { return valueOf(Corners, key, Qt::TopLeftCorner); }
QString cornerDisplayName(int value)
{
    // The fallback is marked for translation in the same context as the table row, so it appears
    // in the user's language as well.
    return displayOf(Corners, value, QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Top Left"));
}
QList<int> cornerValues() { return valuesOf(Corners); }

QString relativeSizeToString(int value) { return keyOf(RelativeSizes, value); }
// The smallest size is 0, so -1 is needed to keep an unknown key from being read as "small".
int stringToRelativeSize(const QString& key) { return valueOf(RelativeSizes, key, -1); }
QString relativeSizeDisplayName(int value) { return displayOf(RelativeSizes, value); }
QList<int> relativeSizeValues() { return valuesOf(RelativeSizes); }

QString pasteTextBehaviourDisplayName(int value)
{
    // An unknown setting is shown with the text of behaviour 0, so the user sees a known choice
    // instead of an empty entry.
    return displayOf(PasteTextBehaviours, value,
                     QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Always Ask"));
}
QList<int> pasteTextBehaviourValues() { return valuesOf(PasteTextBehaviours); }

QString ideaStatusMarkerDisplayName(int value)
{
    const MarkerRow* row = markerRow(value);
    // The fallback is chosen before the translation, so both outcomes pass through the same call.
    // Marker 17, which has no row, is shown as "Unknown" in the user's language.
    return QCoreApplication::translate(
        Context, row ? row->display : QT_TRANSLATE_NOOP("Orbel::Global::Enums", "Unknown"));
}

QString ideaStatusMarkerIconName(int value)
{
    const MarkerRow* row = markerRow(value);
    // An unknown marker gets the icon of marker 0, so the name is never empty.
    return QString::fromLatin1(row ? row->icon : "Question");
}

QList<int> ideaStatusMarkerValues()
{
    // Repeats the loop of valuesOf because that helper takes Row and not MarkerRow. The result is
    // 0 to 16 in ascending order.
    QList<int> values;
    for (const MarkerRow& row : IdeaStatusMarkers)
        values.append(row.value);
    return values;
}

// Gives the current key only: a layout that was read from "tree" is Star and is written back as
// "star".
QString subtreeLayoutToString(int value)
{
    const LayoutRow* row = layoutRow(value);
    return row ? QString::fromLatin1(row->key) : QString();
}

int stringToSubtreeLayout(const QString& key)
{
    // Keys of older documents.
    if (key == QLatin1String("tree"))
        return Star;
    // Answered before the table is searched, since no row has this key. The whole key has to
    // match, so "simplelistleft" passes by and is found in the table.
    if (key == QLatin1String("simplelist"))
        return SimpleListAlternating;
    for (const LayoutRow& row : SubtreeLayouts) {
        if (key == QLatin1String(row.key))
            return row.value;
    }
    return -1;
}

// Same format as listText, written out because the layout table has another row type. A value
// without a row leaves an empty piece, so the number of pieces equals the number of values.
QString subtreeLayoutListToString(const QList<int>& values)
{
    QStringList keys;
    keys.reserve(values.size());
    for (int value : values)
        keys.append(subtreeLayoutToString(value));
    return keys.join(QLatin1Char(';'));
}

QList<int> stringToSubtreeLayoutList(const QString& text)
{
    // Each piece goes through the single lookup, so the older keys work inside lists too: "tree;x"
    // gives Star and then -1.
    return listFromText(text, stringToSubtreeLayout);
}

// The text still contains the "&" of the mnemonic, as in "&Star"; remove it before showing the
// text where Qt does not interpret it.
QString subtreeLayoutMenuText(int value)
{
    const LayoutRow* row = layoutRow(value);
    return row ? QCoreApplication::translate(Context, row->menuText) : QString();
}

QString subtreeLayoutIconName(int value)
{
    const LayoutRow* row = layoutRow(value);
    return row ? QString::fromLatin1(row->iconName) : QString();
}

// Returns the page in the current language, or an empty text for an unknown layout, so a caller
// can show the result without testing the value first.
QString subtreeLayoutHelpHtml(int value)
{
    const LayoutRow* row = layoutRow(value);
    return row ? QCoreApplication::translate(Context, row->helpHtml) : QString();
}

bool isChainLayout(int value)
{
    // A range test, which depends on the numbering of the enumeration: a layout numbered between
    // ChainLeft and ChainAlternating counts as a chain. Keep this in mind when inserting or
    // renumbering values.
    return value >= ChainLeft && value <= ChainAlternating;
}

bool isCircularLayout(int value)
{
    return value == CircularChainClockwise || value == CircularChainAntiClockwise;
}

bool isListOrChainLayout(int value)
{
    // Spans the list layouts and the chain layouts in one range, so the numbering must keep the
    // two groups next to each other with nothing else in between.
    return value >= SimpleListLeft && value <= ChainAlternating;
}

bool isStraightLineLayout(int value)
{
    // The four directional layouts are covered by a range and so depend on their order; Sideways
    // and Sandwich are compared singly. All of these place the next level along horizontal or
    // vertical lines, as their help texts describe.
    return (value >= TopDown && value <= RightToLeft) || value == Sideways || value == Sandwich;
}

QString highlightKindToString(int value) { return keyOf(HighlightKinds, value); }
// 0 is a real kind, the background colour, so -1 marks an unknown key.
int highlightKindFromString(const QString& key) { return valueOf(HighlightKinds, key, -1); }
QString highlightKindText(int value) { return displayOf(HighlightKinds, value); }
QList<int> highlightKinds() { return valuesOf(HighlightKinds); }

QString fillStyleToString(int value) { return keyOf(FillStyles, value); }
// The fallback 16 is the value of "nofill". Falling back to 0 would turn an unreadable key into a
// solid fill.
int fillStyleFromString(const QString& key) { return valueOf(FillStyles, key, 16); }

QString dockWidgetKeyToString(int value) { return keyOf(DockWidgetKeys, value); }
// A toolbar without a row gives an empty key, so test for that before using the result as a name.
QString toolBarKeyToString(int value) { return keyOf(ToolBarKeys, value); }

} // namespace Orbel::Global::Enums
