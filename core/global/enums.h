#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// The small enumerations shared by the document model, the style sheets, the
// views and the option pages. The keys are part of the stored formats; display
// texts are translated in the context "Orbel::Global::Enums" on every lookup.
// Lookups take and return plain ints: stored files may hold any number.
namespace Orbel::Global::Enums {

enum IdeaTitleLocation : int {
    TitleOnTop = 0,
    TitleUnderneath = 1,
    TitleAbove = 2,
    TitleLeft = 3,
    TitleRight = 4,
    TitleInvisible = 5,
};

enum LinkTitleLocation : int {
    LinkTitleCenter = 0,
    LinkTitleEnd = 1,
    LinkTitleOffLink = 2,
    LinkTitleAlong = 3,
    LinkTitleMoveable = 4,
    LinkTitleHidden = 5,
};

enum ControlPanelPosition : int {
    PanelTopLeft = 0,
    PanelTopRight = 1,
    PanelBottomLeft = 2,
    PanelBottomRight = 3,
};

enum Direction : int {
    NoDirection = 0,
    DirectionLeftToRight = 1,
    DirectionRightToLeft = 2,
    DirectionBothWays = 3,
};

enum ArrowStyle : int {
    NoArrowStyle = 0,
    ArrowOutline = 1,
    ArrowFilled = 2,
    ArrowTriangle = 3,
};

enum LineStyle : int {
    LinePolygon = 0,
    LineSpline = 1,
    LineFlowchart = 2,
    LineOrganic = 3,
};

enum LineWidthStyle : int {
    LineWidthConstant = 0,
    LineWidthGraduated = 1,
};

enum Orientation : int {
    Clockwise = 1,
    CounterClockwise = 2,
};

enum GridVisibility : int {
    GridNotVisible = 1,
    GridVisibleIn2D = 2,
    GridVisibleAlways = 3,
};

enum FitTitleOption : int {
    DontFit = 0,
    AdjustShape = 1,
    AdjustFont = 2,
    AdjustSingleLine = 3,
};

enum IdeaColorAlgorithm : int {
    IdeaColorNone = 0,
    IdeaColorLevel = 1,
    IdeaColorPriority = 2,
};

enum LinkLineColorAlgorithm : int {
    LinkLineColorNone = 0,
    LinkLineColorGradient = 1,
    LinkLineColorUpIdea = 2,
    LinkLineColorDownIdea = 3,
};

enum LinkTitleFillColorAlgorithm : int {
    LinkTitleFillNone = 0,
    LinkTitleFillLinkColor = 1,
    LinkTitleFillCanvasColor = 2,
};

enum LinkTitleTextColorAlgorithm : int {
    LinkTitleTextNone = 0,
    LinkTitleTextLinkColor = 1,
    LinkTitleTextOppositeFillColor = 2,
};

enum SplitterLayout : int {
    SplitterMapText = 0,
    SplitterTextMap = 1,
    SplitterMapOverText = 2,
    SplitterTextOverMap = 3,
    SplitterText = 4,
    SplitterMap = 5,
};

// What a save-as saves, and so which filters it offers and which view
// comes forward.
enum SaveAsType : int {
    SaveAsNone = 0,
    SaveAsDocument = 1,
    SaveAsMap = 2,
    SaveAsText = 3,
};

enum LayerType : int {
    NormalLayer = 0,
    PresentationLayer = 1,
    AllReferencesLayer = 2,
    AllImagesLayer = 3,
    AllTablesLayer = 4,
};

// A drawable node's check of its title.
enum SpellingStatus : int {
    NotChecked = 0,
    Checked = 1, // no misspelt word
    Misspelt = 2,
};

enum SubtreeLayout : int {
    Star = 0,
    TopDown = 1,
    BottomUp = 2,
    LeftToRight = 3,
    RightToLeft = 4,
    SimpleListLeft = 5,
    SimpleListRight = 6,
    SimpleListAlternating = 7,
    ChainLeft = 8,
    ChainRight = 9,
    ChainAlternating = 10,
    CircularChainClockwise = 11,
    CircularChainAntiClockwise = 12,
    Sideways = 13,
    Sandwich = 14,
};

enum DockWidgetKey : int {
    ClipartViewerDock = 0,
    ClipartShapesViewerDock = 1,
    ClipartUsedViewerDock = 2,
    MindmapLayersDock = 3,
    IdeaLayerVisibilityDock = 4,
    ZoteroViewerDock = 5,
    PresentationControlDock = 6,
    PhrasebankViewerDock = 7,
    ReferenceViewerDock = 8,
    ReferenceBibViewerDock = 9,
    ReferenceImageViewerDock = 10,
    ReferenceTableViewerDock = 11,
    SpellCheckerDock = 12,
};

// Values 13, 39 and 40 have no key.
enum ToolBarKey : int {
    MenuToolBar = 0,
    FileToolBar = 1,
    EditToolBar = 2,
    OperationToolBar = 3,
    ZoomToolBar = 4,
    ViewToolBar = 5,
    HelpToolBar = 6,
    ToolsToolBar = 7,
    EditResizeToolBar = 8,
    MindmapToolBar = 9,
    TextEditToolBar = 10,
    IdeaShapeSettingsToolBar = 11,
    EditFontSettingsToolBar = 12,
    EditStyleToolBar = 14,
    LinkSettingsToolBar = 15,
    PrintPreviewToolBar = 16,
    PrintPreviewZoomToolBar = 17,
    PrintPreviewNavToolBar = 18,
    AutoCamToolBar = 19,
    PresentationToolBar = 20,
    SchedulerToolBar = 21,
    NotesToolBar = 22,
    TextEditMenuToolBar = 23,
    TextEditFileToolBar = 24,
    TextEditEditToolBar = 25,
    TextEditFontToolBar = 26,
    TextEditFormatToolBar = 27,
    TextEditStyleToolBar = 28,
    TextEditLinksToolBar = 29,
    TextEditVAlignToolBar = 30,
    TextEditUndoRedoToolBar = 31,
    TextEditExtraToolBar = 32,
    FinderToolBar = 33,
    LayerToolBar = 34,
    TableToolBar = 35,
    TextToolBar = 36,
    ImageToolBar = 37,
    BibRefToolBar = 38,
    DummyToolBar = 41,
};

// Key lookups: value to key gives the empty text for a value without a row
// (cornerToString gives "topleft"); key to value compares the whole text,
// case-sensitive, and gives the default named in the comment otherwise.

QString ideaTitleLocationToString(int value);
int stringToIdeaTitleLocation(const QString& key); // -1

QString linkTitleLocationToString(int value);
int stringToLinkTitleLocation(const QString& key); // -1

QString controlPanelPositionToString(int value);
int stringToControlPanelPosition(const QString& key); // -1

QString directionToString(int value);
int stringToDirection(const QString& key); // -1

QString arrowStyleToString(int value);
int stringToArrowStyle(const QString& key); // -1

QString lineStyleToString(int value);
int stringToLineStyle(const QString& key); // -1

QString lineWidthStyleToString(int value);
int stringToLineWidthStyle(const QString& key); // -1
QString lineWidthStyleDisplayName(int value);

// Values are those of Qt::PenStyle.
QString penStyleToString(int value);
int stringToPenStyle(const QString& key); // 0, Qt::NoPen

QString orientationToString(int value);
int stringToOrientation(const QString& key); // 0
QString orientationDisplayName(int value);
QString orientationListToString(const QList<int>& values);
QList<int> stringToOrientationList(const QString& text);

QString gridVisibilityToString(int value);
int stringToGridVisibility(const QString& key); // 0
QString gridVisibilityListToString(const QList<int>& values);
QList<int> stringToGridVisibilityList(const QString& text);

QString fitTitleOptionToString(int value);
int stringToFitTitleOption(const QString& key); // 0

QString ideaColorAlgorithmToString(int value);
int stringToIdeaColorAlgorithm(const QString& key); // -1

QString linkLineColorAlgorithmToString(int value);
int stringToLinkLineColorAlgorithm(const QString& key); // -1

QString linkTitleFillColorAlgorithmToString(int value);
int stringToLinkTitleFillColorAlgorithm(const QString& key); // -1

QString linkTitleTextColorAlgorithmToString(int value);
int stringToLinkTitleTextColorAlgorithm(const QString& key); // -1

QString splitterLayoutToString(int value);
int stringToSplitterLayout(const QString& key); // -1

QString layerTypeToString(int value);
int stringToLayerType(const QString& key); // -1
QString layerTypeDisplayName(int value);
QList<int> layerTypeValues();
QString layerTypeListToString(const QList<int>& values);
QList<int> stringToLayerTypeList(const QString& text);

// Values are those of Qt::Corner.
QString cornerToString(int value); // "topleft" for a value without a row
int stringToCorner(const QString& key); // 0
QString cornerDisplayName(int value); // "Top Left" for a value without a row
QList<int> cornerValues();

QString relativeSizeToString(int value);
int stringToRelativeSize(const QString& key); // -1
QString relativeSizeDisplayName(int value);
QList<int> relativeSizeValues();

QString pasteTextBehaviourDisplayName(int value); // "Always Ask" for a value without a row
QList<int> pasteTextBehaviourValues();

QString ideaStatusMarkerDisplayName(int value); // "Unknown" for a value without a row
QString ideaStatusMarkerIconName(int value); // "Question" for a value without a row
QList<int> ideaStatusMarkerValues();

// "tree" and "simplelist" of older documents are read as Star and
// SimpleListAlternating; they are never written.
QString subtreeLayoutToString(int value);
int stringToSubtreeLayout(const QString& key); // -1
QString subtreeLayoutListToString(const QList<int>& values);
QList<int> stringToSubtreeLayoutList(const QString& text);
QString subtreeLayoutMenuText(int value);
QString subtreeLayoutIconName(int value);
QString subtreeLayoutHelpHtml(int value);
bool isChainLayout(int value);
bool isCircularLayout(int value);
bool isListOrChainLayout(int value);
bool isStraightLineLayout(int value);

// How the text view marks paragraph structure, found or marked text. The
// values are the ints the paragraph structure highlighter takes.
QString highlightKindToString(int value);
int highlightKindFromString(const QString& key); // -1
QString highlightKindText(int value);
QList<int> highlightKinds();

// Fill styles of idea shapes: 0 to 13 are the Qt::BrushStyle patterns from
// SolidPattern to DiagCrossPattern, 14 and 15 the linear and radial
// gradients, 16 no fill.
QString fillStyleToString(int value);
int fillStyleFromString(const QString& key); // 16, not filled

QString dockWidgetKeyToString(int value);
QString toolBarKeyToString(int value);

} // namespace Orbel::Global::Enums

Q_DECLARE_METATYPE(Orbel::Global::Enums::SpellingStatus)
