/*
 * Describes a ribbon interface as four constant tables and supplies the small functions that
 * interpret their columns. The tables are joined by string keys: a section row names its page, and
 * an item row names its section. Item and quick tool rows carry a spec string, and parseRibbonSpec
 * turns a string of that grammar into flags, a head and an ordered token list. Rows also carry a
 * feature list, the kind that anyFeatureEnabled and allFeaturesEnabled test against
 * FeatureManager. pageHandler maps a page row's two handler strings to an enum value. The tables
 * are const, and the functions keep no state between calls.
 */
#include "windows/ribbon/ribbondefinitions.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"

#include <QByteArray>
#include <QCoreApplication>

namespace Orbel::RibbonMan {

namespace {
using F = FeatureMan::Features;
} // namespace

// The first column is the key that the page column of ribbonSectionDefs refers to, so renaming a
// page means changing those rows too. QT_TRANSLATE_NOOP only marks a title for extraction and
// leaves the source text in the table; the translation has to be looked up at run time, with the
// same context string. The ampersand marks the mnemonic letter, so "La&yers" gives Y, and it is
// part of the text a translation is matched by. The row with a null key ends the table, so new
// pages go above it.
const RibbonPageDef ribbonPageDefs[] = {
    {"home", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Home"), 0, 0, "", "", {}},
    {"idea", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Idea"), 0, 1, "", "", {}},
    {"link", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Link"), 0, 1, "", "", {}},
    {"layout", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Layout"), 0, 1, "MindmapViewManager",
     "handleRibbonLayoutTabPressed", {}},
    {"map", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Map"), 0, 1, "", "", {}},
    {"layers", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "La&yers"), 0, 0, "", "",
     {F::EditDocument, F::Layers}},
    {"tools", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Tools"), 0, 0, "", "", {}},
    {"review", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Review"), 0, 0, "", "", {}},
    {"export", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Export"), 0, 0, "", "", {}},
    {"import", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Imp&ort"), 0, 0, "", "", {}},
    {"view", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&View"), 0, 0, "", "", {}},
    {"help", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "H&elp"), 0, 0, "", "", {}},
    {"table", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "&Table"), 1, 1, "", "", {}},
    {"image", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "I&mage"), 1, 1, "", "", {}},
    {"text", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "T&ext"), 1, 1, "", "", {}},
    {nullptr, nullptr, 0, 0, nullptr, nullptr, {}},
};

// Under the grammar of parseRibbonSpec the first key after "menu" becomes the head and leaves the
// token list. The save row therefore names filesavequicktoolbardocman twice: once as the head and
// once as the first of five entries. Without the second copy it would be the head only. The print
// preview row has a head that is not repeated, followed by fileprintmapdocman, fileprinttextdocman
// and an empty token from the closing semicolon. Undo and redo share one feature, so their lists
// pass or fail together. The row with null strings ends the table.
const RibbonQuickToolDef ribbonQuickToolDefs[] = {
    {{}, "home", "monodarkhome"},
    {{},
     "menu;filesavequicktoolbardocman;filesavequicktoolbardocman;filesaveasdocman;filesaveastextdocman;"
     "filesaveasmapdocman;filesavetoclouddocman",
     "monodarksavefile"},
    {{F::Snapshots}, "filesavesnapshotquicktoolbardocman", "monodarksnapshot"},
    {{}, "fileautosavequicktoolbardocman", "monodarkautosaveon"},
    {{F::Undo}, "undoactionopman", "monodarkundo"},
    {{F::Undo}, "redoactionopman", "monodarkredo"},
    {{}, "menu;printpreviewquickprintman;fileprintmapdocman;fileprinttextdocman;", "monodarkprintpreview"},
    {{}, "filepropertiesdocman", "monodarkproperties"},
    {{}, nullptr, nullptr},
};

// Items name their section by key alone, without a page, so a section key has to be unique across
// all pages. The exception is "expanding", which closes each page's group of rows and which no
// item row refers to. Page keys and section keys are separate sets of names: "table", "view" and
// "tools" occur in both columns. In "  Color" the two leading spaces belong to the source text
// that a translation is looked up by, so removing them would detach existing translations. The row
// with null strings ends the table.
const RibbonSectionDef ribbonSectionDefs[] = {
    {{}, "home", "edit", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Edit"), ""},
    {{}, "home", "create", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Create"), ""},
    {{}, "home", "structure", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Structure"), ""},
    {{}, "home", "write", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Write"), "spellcheckeroptionsspellman"},
    {{}, "home", "preview", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Preview"), ""},
    {{}, "home", "expanding", "", ""},
    {{}, "idea", "newidea", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Create"), ""},
    {{F::ClipartViewer}, "idea", "icons", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Icons"), "optionsclipart"},
    {{}, "idea", "select", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Select"), ""},
    {{}, "idea", "ideacentralidea", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Central Idea"), "centralsettingsmindmapview"},
    {{}, "idea", "ideasettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "  Color"), ""},
    {{}, "idea", "fillcoloralgorithm", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Automatic Color"), "editideacolorpalettemindmapview"},
    {{}, "idea", "fontedit", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Title Font"), "textfontedit"},
    {{}, "idea", "ideatitlesettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Title Position"), ""},
    {{}, "idea", "ideafittitleoption", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Fit Title Options"), ""},
    {{}, "idea", "ideastatusmarker", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Status"), ""},
    {{}, "idea", "lockideas", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Locks"), "lockeditemssettingsmindmapview"},
    {{}, "idea", "expanding", "", ""},
    {{}, "link", "createlinks", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Connect"), ""},
    {{}, "link", "linkselect", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Select"), ""},
    {{}, "link", "linkcoloralgorithmsettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Color"), ""},
    {{}, "link", "linkstylesettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Style"), "editlinkstylesettingsmindmapview"},
    {{}, "link", "linkwidthsettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Width"), "editlinkwidthsettingsmindmapview"},
    {{}, "link", "linktitlesettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Title Font"), "textfontedit"},
    {{}, "link", "linktitlepositionsetting", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Title Location"), ""},
    {{}, "link", "linktitlecolor", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Title Color"), ""},
    {{}, "link", "locklinks", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Locks"), "lockeditemssettingsmindmapview"},
    {{}, "link", "expanding", "", ""},
    {{F::CollapseExpandSubtree, F::AutoArrange}, "layout", "layoutedit", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Edit"), ""},
    {{}, "layout", "layoutcentralidea", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Central Idea"), "centralsettingsmindmapview"},
    {{F::AutoArrange}, "layout", "standardlayout", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Standard Layout"), ""},
    {{F::SimpleListLayout}, "layout", "listlayout", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "List Layout"), ""},
    {{F::ChainLayout}, "layout", "chainlayout", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Chain Layout"), ""},
    {{F::CircularLayout}, "layout", "circlelayout", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Circle Layout"), ""},
    {{}, "layout", "expanding", "", ""},
    {{}, "map", "mapbackgroundcolor", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Background"), ""},
    {{}, "map", "gridsettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Grid"), ""},
    {{}, "map", "labelsettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Labels"), ""},
    {{F::SaveModifiedDate}, "map", "datesettings", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Date Modified"), ""},
    {{}, "map", "expanding", "", ""},
    {{F::EditDocument, F::Layers}, "layers", "layers", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Layers"), ""},
    {{}, "layers", "expanding", "", ""},
    {{}, "tools", "tools", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Tools"), ""},
    {{F::Presenter}, "tools", "presentertools", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Presenter"), "presentersettingspresentationman"},
    {{F::ZoteroViewer}, "tools", "zoterotools", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Zotero"), ""},
    {{}, "tools", "expanding", "", ""},
    {{F::SpellChecker}, "review", "spelling", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Spelling"), "spellcheckeroptionsspellman"},
    {{}, "review", "printing", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Printing"), "pagesetupprintman"},
    {{}, "review", "expanding", "", ""},
    {{F::ExportDOCX, F::ExportPPTX, F::ExportPDF, F::ExportCSV}, "export", "exporttext", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Text"), ""},
    {{}, "export", "exportoutline", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Outline"), ""},
    {{F::ExportPDF, F::ExportImage}, "export", "exportmap", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Map"), ""},
    {{F::ExportMSXmlBibliograpy}, "export", "exportbib", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Bibliography"), ""},
    {{}, "export", "expanding", "", ""},
    {{}, "import", "importmindmap", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Mind Map Files"), ""},
    {{}, "import", "importimage", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Image Files"), ""},
    {{}, "import", "importtext", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Text Files"), ""},
    {{F::ImportRIS, F::ImportEndNoteXML, F::ImportPubMed, F::ImportMSXmlBibliography}, "import", "importbib", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Bibliography"), ""},
    {{}, "import", "importother", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Other Files"), ""},
    {{}, "import", "expanding", "", ""},
    {{F::Zoom, F::ZoomFactor}, "view", "zoom", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Zoom"), ""},
    {{F::ThreeDView}, "view", "3dview", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "3D View"), ""},
    {{}, "view", "view", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "View"), ""},
    {{}, "view", "expanding", "", ""},
    {{}, "help", "help", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Help"), ""},
    {{}, "help", "support", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Support"), ""},
    {{}, "help", "expanding", "", ""},
    {{F::ViewTableIdeas}, "table", "tableclipboard", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Clipboard"), ""},
    {{F::ViewTableIdeas, F::Find}, "table", "tablefind", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Find"), ""},
    {{F::ViewTableIdeas}, "table", "tablefont", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Font"), "textfontedit"},
    {{F::ViewTableIdeas}, "table", "tablealignment", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Alignment"), ""},
    {{F::ViewTableIdeas}, "table", "table", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Table"), "tablestylesettingstableman"},
    {{F::ViewTableIdeas}, "table", "tableref", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "References"), ""},
    {{F::ViewTableIdeas}, "table", "expanding", "", ""},
    {{}, "image", "imageclipboard", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Clipboard"), ""},
    {{}, "image", "imagefile", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Image"), ""},
    {{}, "image", "imagezoom", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Zoom"), ""},
    {{}, "image", "expanding", "", ""},
    {{}, "text", "textclipboard", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Clipboard"), ""},
    {{}, "text", "textfind", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Find"), ""},
    {{}, "text", "textstructure", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Structure"), ""},
    {{}, "text", "textfont", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Font"), "textfontedit"},
    {{}, "text", "textparagraph", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Paragraph"), ""},
    {{F::SpellChecker}, "text", "textspelling", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Spelling"), "spellcheckeroptionsspellman"},
    {{F::PhraseBank}, "text", "texttoolsphrasebank", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Phrasebank"), ""},
    {{F::ViewBibliography}, "text", "texttoolsbib", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "References"), ""},
    {{F::TextToSpeech}, "text", "texttoolstts", QT_TRANSLATE_NOOP("Orbel::RibbonMan::RibbonManager", "Narration"), "speechoptionsspeechman"},
    {{}, "text", "expanding", "", ""},
    {{}, nullptr, nullptr, nullptr, nullptr},
};

// The number is 0 for toolbar specs and for currentlayerlayerman, and 1 for the other rows above
// the closing one. A feature list covers its whole row, since a spec has no place for a condition
// on one token. Some rows carry no condition because their section has it: the listlayout items
// have empty lists while that section lists SimpleListLayout, so moving such an item elsewhere
// loses the condition. Keep the row order in linkstylesettings, where nextrow and nextcol marks
// run across several toolbar rows. One spec may serve several sections, as pasteedit does in four.
const RibbonItemDef ribbonItemDefs[] = {
    {{}, 1, "pasteedit", "edit"},
    {{}, 0, "toolbar;group;vert;action;cutedit;copyedit;deleteedit", "edit"},
    {{F::Find}, 1, "showfindtoolbarfindman", "edit"},
    {{}, 1, "menu;selectedit;selectalledit;selectallideasquickmindmapview;selectalllinksquickmindmapview;selectsamelevelideasmindmapview;selectsamestatusideasmindmapview;selectsametypeideasmindmapview;selectsameshapeideasmindmapview;selectsubtreeideasmindmapview;selectsubtreelinksmindmapview;selectconnectedideasmindmapview;selectalllockedideasmindmapview;selectalllockedlinksmindmapview;unselectalledit", "edit"},
    {{}, 1, "menu;default;newtextideamindmapview;newtextideamindmapview;newhyperlinkideamindmapview;newtableofcontentsideamindmapview;newbibrefideamindmapview;newlistofreferencesideamindmapview;newimageideamindmapview;newlistofimagesideamindmapview;newtableideamindmapview;newlistoftablesideamindmapview;", "create"},
    {{F::OrbelsFlying}, 1, "createideasmindmapview", "create"},
    {{F::CreateLinkedIdeas}, 1, "createlinkedideasmindmapview", "create"},
    {{}, 1, "addsubideamindmapview", "create"},
    {{F::ClipartViewer}, 1, "showhideclipart", "create"},
    {{}, 1, "menu;aihomemenumindmapview;aifreebrainstormmindmapview;aifocusedbrainstormmindmapview;aifocusedbrainstormwithlinktitlesmindmapview;aigeneratemapfromstructuredtextmindmapview;aigeneratemapfromunstructuredtextmindmapview;aisummarizeideasmindmapview;aicolorizeideasmindmapview;aimarkideasmindmapview;aireorderbyprioritymindmapview;aifindlinktitlesmindmapview;aifindlinkstrengthsmindmapview;aigroupideasmindmapview;aiinsertsubgroupideasmindmapview", "create"},
    {{}, 1, "linkideasmindmapview", "structure"},
    {{}, 1, "menu;maplayoutmenumindmapview;starlayoutmindmapview;topdownlayoutmindmapview;bottomuplayoutmindmapview;leftrightlayoutmindmapview;rightleftlayoutmindmapview;simplelistleftlayoutmindmapview;simplelistrightlayoutmindmapview;simplelistalternatinglayoutmindmapview;chainleftlayoutmindmapview;chainrightlayoutmindmapview;chainrightlayoutmindmapview;chainalternatinglayoutmindmapview;circularchainclockwiselayoutmindmapview;circularchainanticlockwiselayoutmindmapview;sidewayslayoutmindmapview;sandwichlayoutmindmapview;forcefieldlayoutmindmapview", "structure"},
    {{F::AutoArrange}, 1, "autoarrangemindmapanimation", "structure"},
    {{}, 1, "setcentralmindmapview", "structure"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "menu;default;viewmenudocwindowman;mindmapviewdocwindowman;textviewdocwindowman;splitviewhormtdocwindowman;splitviewhortmdocwindowman;splitviewvermtdocwindowman;splitviewvertmdocwindowman;", "write"},
    {{F::SpellChecker}, 1, "spellcheckerspellman", "write"},
    {{F::SpellChecker}, 1, "continousspellcheckerenabledspellman", "write"},
    {{}, 1, "printpreviewprintman", "preview"},
    {{}, 1, "menu;default;newtextideamindmapview;newtextideamindmapview;newhyperlinkideamindmapview;newtableofcontentsideamindmapview;newbibrefideamindmapview;newlistofreferencesideamindmapview;newimageideamindmapview;newlistofimagesideamindmapview;newtableideamindmapview;newlistoftablesideamindmapview;", "newidea"},
    {{F::OrbelsFlying}, 1, "createideasmindmapview", "newidea"},
    {{F::CreateLinkedIdeas}, 1, "createlinkedideasmindmapview", "newidea"},
    {{}, 1, "menu;aihomemenumindmapview;aifreebrainstormmindmapview;aifocusedbrainstormmindmapview;aifocusedbrainstormwithlinktitlesmindmapview;aigeneratemapfromstructuredtextmindmapview;aigeneratemapfromunstructuredtextmindmapview;aisummarizeideasmindmapview;aicolorizeideasmindmapview;aimarkideasmindmapview;aireorderbyprioritymindmapview;aifindlinktitlesmindmapview;aifindlinkstrengthsmindmapview;aigroupideasmindmapview;aiinsertsubgroupideasmindmapview", "newidea"},
    {{}, 1, "addsubideamindmapview", "newidea"},
    {{F::ClipartViewer}, 1, "showhideclipart", "icons"},
    {{}, 1, "menu;selectedit;selectallideasmindmapview;selectsamelevelideasmindmapview;selectsamestatusideasmindmapview;selectsameshapeideasmindmapview;selectsametypeideasmindmapview;selectsubtreeideasmindmapview;selectconnectedideasmindmapview;selectalllockedideasmindmapview;unselectallmindmapview", "select"},
    {{}, 1, "setcentralmindmapview", "ideacentralidea"},
    {{}, 1, "menu;default;defaultmenu;ideafillcoloractionmindmapview;ideauseautomaticfillcolormindmapview", "ideasettings"},
    {{}, 1, "menu;default;defaultmenu;ideaoutlinecoloractionmindmapview;ideanooutlinecoloractionmindmapview;ideauseautomaticlinecolormindmapview", "ideasettings"},
    {{}, 1, "menu;default;defaultmenu;textcoloredit;ideauseautomatictextcolormindmapview", "ideasettings"},
    {{}, 1, "autofillcolorlevelmindmapview", "fillcoloralgorithm"},
    {{}, 1, "autofillcolorchaptermindmapview", "fillcoloralgorithm"},
    {{}, 0, "toolbar;fontselectionedit;fontsizesedit;nextrow", "fontedit"},
    {{}, 0, "toolbar;group;hor;action;fontboldedit;fontitalicedit;fontunderlineedit;textcoloredit;fontincreaseedit;fontdecreaseedit;", "fontedit"},
    {{F::AlignIdeaTitle}, 0, "toolbar;group;multi;vert;action;ideaaligntitlecentermindmapview;ideaaligntitleunderneathmindmapview;ideaaligntitleabovemindmapview;ideaaligntitlehidemindmapview;", "ideatitlesettings"},
    {{}, 0, "toolbar;group;vert;action;dontadjustideatitlemindmapview;adjustfontforshapemindmapview;adjustshapefortitlemindmapview;adjustsinglelinemindmapview", "ideafittitleoption"},
    {{}, 1, "menu;statusmenuideastatus;statusunknownideastatus;statusworkingonitideastatus;statusdoneideastatus;statusloveitideastatus;statusfavouriteideastatus;statushappyideastatus;statusunhappyideastatus;statusbugideastatus;statuslightsonideastatus;statuslightsoffideastatus;statuserrorideastatus;statusdonttouchideastatus;statuswarningideastatus;statusflashideastatus;statusredflagideastatus;statusyellowflagideastatus;statusgreenflagideastatus;", "ideastatusmarker"},
    {{F::LockItems}, 1, "lockideasmindmapview", "lockideas"},
    {{}, 1, "linkideasmindmapview", "createlinks"},
    {{F::StickyIdeas}, 1, "stickyideasmodemindmapview", "createlinks"},
    {{}, 1, "menu;ailinkmenumindmapview;aifindlinktitlesmindmapview;aifindlinkstrengthsmindmapview", "createlinks"},
    {{}, 1, "menu;selectedit;selectalllinksmindmapview;selectsubtreelinksmindmapview;selectalllockedlinksmindmapview;unselectallmindmapview", "linkselect"},
    {{F::LinkStyleToolBar}, 1, "menu;default;defaultmenu;linkcoloractionmindmapview;solidlinecolormindmapview;fillideaupcolormindmapview;gradientlinecolormindmapview;fillideadowncolormindmapview;", "linkcoloralgorithmsettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;linkstyleoutlinerightmindmapview;linkstyleoutlineleftmindmapview;linkstyleoutlinebothmindmapview;nextrow;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;linkstylefilledrightmindmapview;linkstylefilledleftmindmapview;linkstylefilledbothmindmapview;nextrow;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;linkstylefilledtrianglerightmindmapview;linkstylefilledtriangleleftmindmapview;linkstylefilledtrianglebothmindmapview;nextcol;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;linklinestylesolidmindmapview;linklinestyledashdotmindmapview;nextrow;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;linklinestyledashmindmapview;linklinestyledashdotdotmindmapview;nextrow;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;linklinestyledotmindmapview;nextcol;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 0, "toolbar;group;vert;action;linkorganicstylemindmapview;linknormalstylemindmapview;", "linkstylesettings"},
    {{F::LinkStyleToolBar}, 1, "menu;linkwidthmindmapview;linkwidth1mindmapview;linkwidth2mindmapview;linkwidth3mindmapview;linkwidth4mindmapview;linkwidth5mindmapview;linkwidth6mindmapview;linkwidth7mindmapview;linkwidth8mindmapview;linkwidth9mindmapview;", "linkwidthsettings"},
    {{}, 0, "toolbar;group;multi;vert;action;linkgraduatedwidthmindmapview;linkconstantwidthmindmapview;", "linkwidthsettings"},
    {{}, 0, "toolbar;fontselectionedit;fontsizesedit;nextrow", "linktitlesettings"},
    {{}, 0, "toolbar;group;hor;action;fontboldedit;fontitalicedit;fontunderlineedit;textcoloredit;fontincreaseedit;fontdecreaseedit;", "linktitlesettings"},
    {{}, 0, "toolbar;group;multi;vert;action;linktitlecenteredmindmapview;linktitlealongmindmapview;linktitlehiddenmindmapview;", "linktitlepositionsetting"},
    {{}, 1, "menu;default;defaultmenu;linktitlebackgroundcolordialogmindmapview;linktitlesolidcolormindmapview;linktitlematchlinkcolormindmapview;linktitlebackgroundcolormindmapview", "linktitlecolor"},
    {{}, 1, "menu;default;defaultmenu;linktitletextcolormindmapview;linktitletextcolorsolidmindmapview;linktitletextcolorlinkmindmapview;linktitletextcoloroppositemindmapview;", "linktitlecolor"},
    {{F::LockItems}, 1, "locklinksmindmapview", "locklinks"},
    {{F::CollapseExpandSubtree}, 1, "menu;expandcollapsesubtreemindmapview;showsubtreemindmapview;hidesubtreemindmapview;showthisbranchmindmapview;shownextbranchmindmapview;showpreviousbranchmindmapview;expandnextbranchlevelmindmapview;expandallbranchlevelmindmapview;", "layoutedit"},
    {{F::AutoArrange}, 1, "autoarrangemindmapanimation", "layoutedit"},
    {{}, 1, "setcentralmindmapview", "layoutcentralidea"},
    {{}, 1, "starlayoutmindmapview", "standardlayout"},
    {{}, 1, "topdownlayoutmindmapview", "standardlayout"},
    {{}, 1, "bottomuplayoutmindmapview", "standardlayout"},
    {{}, 1, "leftrightlayoutmindmapview", "standardlayout"},
    {{}, 1, "rightleftlayoutmindmapview", "standardlayout"},
    {{}, 1, "sidewayslayoutmindmapview", "standardlayout"},
    {{}, 1, "sandwichlayoutmindmapview", "standardlayout"},
    {{}, 1, "forcefieldlayoutmindmapview", "standardlayout"},
    {{}, 1, "simplelistleftlayoutmindmapview", "listlayout"},
    {{}, 1, "simplelistrightlayoutmindmapview", "listlayout"},
    {{}, 1, "simplelistalternatinglayoutmindmapview", "listlayout"},
    {{}, 1, "chainleftlayoutmindmapview", "chainlayout"},
    {{}, 1, "chainrightlayoutmindmapview", "chainlayout"},
    {{}, 1, "chainalternatinglayoutmindmapview", "chainlayout"},
    {{}, 1, "circularchainclockwiselayoutmindmapview", "circlelayout"},
    {{}, 1, "circularchainanticlockwiselayoutmindmapview", "circlelayout"},
    {{}, 1, "canvasbackgroundcolordialogmindmapview", "mapbackgroundcolor"},
    {{}, 1, "snaptogridactionmindmapview", "gridsettings"},
    {{}, 0, "toolbar;group;vert;action;hidegridmindmapview;gridvisible3donlymindmapview;gridalwaysvisiblemindmapview;", "gridsettings"},
    {{}, 0, "toolbar;group;spin;gridlinewidthmindmapview;gridlinedistancemindmapview;", "gridsettings"},
    {{}, 1, "gridcolordialogmindmapview", "gridsettings"},
    {{}, 0, "toolbar;group;vert;action;showwordcountmindmapview;showsectionnumbermindmapview;showlockeditemsmindmapview", "labelsettings"},
    {{}, 0, "toolbar;group;triangle;showmodificationdatemindmapview;datemodifiedspinboxmindmapview;datemodifiedcomboboxmindmapview;", "datesettings"},
    {{}, 1, "datemodifiedyoungestmindmapview", "datesettings"},
    {{}, 1, "datemodifiedoldestmindmapview", "datesettings"},
    {{}, 1, "addlayerlayerman", "layers"},
    {{}, 1, "nextlayerlayerman", "layers"},
    {{}, 1, "previouslayerlayerman", "layers"},
    {{}, 1, "deletelayerlayerman", "layers"},
    {{}, 1, "showeditlayerslayerman", "layers"},
    {{}, 1, "showchangeideavisibilitylayerman", "layers"},
    {{}, 0, "currentlayerlayerman", "layers"},
    {{}, 1, "launchsettingssettingsui", "tools"},
    {{}, 1, "optionssettingsui", "tools"},
    {{F::BatchConvert}, 1, "batchconvertdocman", "tools"},
    {{F::RealCamera}, 1, "showcamerarealcamera", "tools"},
    {{F::Presenter}, 1, "launchpresentationpresentationman", "presentertools"},
    {{F::ZoteroViewer}, 1, "showzoterowidgetzoteroman", "zoterotools"},
    {{F::ZoteroViewer}, 1, "zoterozoteroman", "zoterotools"},
    {{F::SpellChecker}, 1, "spellcheckerspellman", "spelling"},
    {{F::SpellChecker}, 1, "continousspellcheckerenabledspellman", "spelling"},
    {{}, 0, "toolbar;expanding", "spelling"},
    {{}, 1, "pagesetupprintman", "printing"},
    {{}, 1, "printpreviewprintman", "printing"},
    {{F::ExportDOCX}, 1, "fileexporttextdocxdocman", "exporttext"},
    {{F::ExportPPTX}, 1, "fileexporttextpptxdocman", "exporttext"},
    {{F::ExportPDF}, 1, "fileexporttextpdfdocman", "exporttext"},
    {{F::ExportCSV}, 1, "fileexporttextcsvdocman", "exporttext"},
    {{}, 1, "fileexporttexthtmldocman", "exporttext"},
    {{F::ExportDOCX}, 1, "fileexportoutlinedocxdocman", "exportoutline"},
    {{}, 1, "fileexportoutlinehtmldocman", "exportoutline"},
    {{F::ExportPDF}, 1, "fileexportmappdfdocman", "exportmap"},
    {{F::ExportImage}, 1, "fileexportmapbmpdocman", "exportmap"},
    {{F::ExportImage}, 1, "fileexportmappngdocman", "exportmap"},
    {{F::ExportImage}, 1, "fileexportmapjpgdocman", "exportmap"},
    {{F::ExportImage}, 1, "fileexportmapsvgdocman", "exportmap"},
    {{F::ExportMSXmlBibliograpy}, 1, "fileexportbibliographyxmldocman", "exportbib"},
    {{}, 1, "importideamapfiledocman", "importmindmap"},
    {{F::ImportInspiration}, 1, "importinspirationfiledocman", "importmindmap"},
    {{F::ImportMindGenius}, 1, "importmindgeniusfiledocman", "importmindmap"},
    {{F::ImportMindView}, 1, "importmindviewfiledocman", "importmindmap"},
    {{F::ImportMindManager}, 1, "importmindmanagerfiledocman", "importmindmap"},
    {{F::ImportWakeletJson}, 1, "importwakeletcollectiondocman", "importmindmap"},
    {{}, 1, "importsvgfiledocman", "importimage"},
    {{}, 1, "importimagefiledocman", "importimage"},
    {{}, 1, "importtextfiledocman", "importtext"},
    {{}, 1, "importhtmlfiledocman", "importtext"},
    {{}, 1, "importcsvfiledocman", "importtext"},
    {{F::ImportRIS}, 1, "importrisfiledocman", "importbib"},
    {{F::ImportEndNoteXML}, 1, "importenwfiledocman", "importbib"},
    {{F::ImportPubMed}, 1, "importpubmedxmlfiledocman", "importbib"},
    {{F::ImportMSXmlBibliography}, 1, "importmsxmlbibfiledocman", "importbib"},
    {{}, 1, "importanyfiledocman", "importother"},
    {{F::Zoom}, 1, "zoomincamera", "zoom"},
    {{F::Zoom}, 1, "zoomoutcamera", "zoom"},
    {{F::Zoom}, 1, "zoomtofitcamera", "zoom"},
    {{F::ZoomFactor}, 1, "menu;zoomfactormenucamera;zoomfactor25camera;zoomfactor50camera;zoomfactor75camera;zoomfactor100camera;zoomfactor125camera;zoomfactor150camera;zoomfactor175camera;zoomfactor200camera", "zoom"},
    {{F::ThreeDView}, 1, "3dviewcamera", "3dview"},
    {{F::ThreeDView, F::RotateAndTiltMode}, 1, "rotateandtiltmodemindmapview", "3dview"},
    {{F::ThreeDView, F::AutoRotate}, 1, "autorotatemindmapanimation", "3dview"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "textviewdocwindowman", "view"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "mindmapviewdocwindowman", "view"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "splitviewhormtdocwindowman", "view"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "splitviewhortmdocwindowman", "view"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "splitviewvermtdocwindowman", "view"},
    {{F::SeparateMindmapAndTextViewButtons}, 1, "splitviewvertmdocwindowman", "view"},
    {{}, 1, "helpabouthelp", "help"},
    {{}, 1, "homepagehelp", "help"},
    {{}, 1, "animatedhelphelp", "help"},
    {{}, 1, "technicalsupporthelp", "support"},
    {{}, 1, "checkforupdateshelp", "support"},
    {{}, 1, "pasteedit", "tableclipboard"},
    {{}, 0, "toolbar;group;vert;action;cutedit;copyedit;deleteedit", "tableclipboard"},
    {{F::ViewTableIdeas, F::Find}, 1, "showfindtoolbarfindman", "tablefind"},
    {{}, 0, "toolbar;fontselectionedit;fontsizesedit;nextrow", "tablefont"},
    {{}, 0, "toolbar;group;hor;action;fontboldedit;fontitalicedit;fontunderlineedit;superscriptedit;subscriptedit;textcoloredit;fontincreaseedit;fontdecreaseedit;highlighterpenedit", "tablefont"},
    {{}, 0, "toolbar;alignleftedit;aligncenteredit;alignrightedit;alignjustifyedit;nextrow", "tablealignment"},
    {{}, 0, "toolbar;aligntopedit;alignvcenteredit;alignbottomedit;liststylemenuedit", "tablealignment"},
    {{F::ViewTableIdeas}, 1, "tablepropertiestableman", "table"},
    {{F::ViewTableIdeas}, 0, "toolbar;group;vert;action;tablecellpropertiestableman;tablerowaddtableman;tablerowremovetableman", "table"},
    {{F::ViewTableIdeas}, 0, "toolbar;group;vert;action;tablecolumnaddtableman;tablecolumnremovetableman;tablerowmoveuptableman", "table"},
    {{F::ViewTableIdeas}, 0, "toolbar;group;vert;action;tablerowmovedowntableman;tablecolumnmovelefttableman;tablecolumnmoverighttableman", "table"},
    {{F::ViewBibliography}, 1, "editreferencerefman", "tableref"},
    {{F::ViewBibliography}, 1, "addreferencerefman", "tableref"},
    {{}, 1, "pasteedit", "imageclipboard"},
    {{}, 1, "copyedit", "imageclipboard"},
    {{}, 1, "saveimageedit", "imagefile"},
    {{}, 1, "importimageedit", "imagefile"},
    {{F::Zoom}, 1, "imagezoominedit", "imagezoom"},
    {{F::Zoom}, 1, "imagezoomoutedit", "imagezoom"},
    {{F::Zoom}, 1, "imagezoomtofitedit", "imagezoom"},
    {{F::Zoom, F::ZoomFactor}, 1, "menu;imagezoomfactoredit;imagezoom25edit;imagezoom50edit;imagezoom75edit;imagezoom100edit;imagezoom125edit;imagezoom150edit;imagezoom175edit;imagezoom200edit", "imagezoom"},
    {{}, 1, "pasteedit", "textclipboard"},
    {{}, 0, "toolbar;group;vert;action;cutedit;copyedit;deleteedit", "textclipboard"},
    {{F::Find}, 1, "showfindtoolbarfindman", "textfind"},
    {{}, 1, "addsubideatview", "textstructure"},
    {{}, 1, "menu;aimenutview;aisplitideatview", "textstructure"},
    {{}, 0, "toolbar;fontselectionedit;fontsizesedit;nextrow;", "textfont"},
    {{}, 0, "toolbar;group;hor;action;fontboldedit;fontitalicedit;fontunderlineedit;superscriptedit;subscriptedit;textcoloredit;fontincreaseedit;fontdecreaseedit;highlighterpenedit", "textfont"},
    {{}, 0, "toolbar;alignleftedit;aligncenteredit;alignrightedit;alignjustifyedit;nextrow;liststylemenuedit", "textparagraph"},
    {{F::ShowParagraphStructure}, 1, "paragraphstructureedit", "textparagraph"},
    {{F::SpellChecker}, 1, "spellcheckerspellman", "textspelling"},
    {{F::SpellChecker}, 1, "continousspellcheckerenabledspellman", "textspelling"},
    {{F::PhraseBank}, 1, "showphrasebankphrasebankman", "texttoolsphrasebank"},
    {{F::ViewBibliography}, 1, "editreferencerefman", "texttoolsbib"},
    {{F::ViewBibliography}, 1, "addreferencerefman", "texttoolsbib"},
    {{F::ViewBibliography}, 1, "addlistofreferencesrefman", "texttoolsbib"},
    {{F::TextToSpeech}, 1, "speakspeechman", "texttoolstts"},
    {{}, 0, nullptr, nullptr},
};

// Matches the handler names as text and returns an enum, so that a caller can branch on a value
// instead of on strings. In ribbonPageDefs the "layout" row is the one that gives LayoutTab. A
// further handler needs its two strings in a page row, a new PageHandler value and a test here,
// because a row on its own ends as None or Unknown.
PageHandler pageHandler(const RibbonPageDef& page)
{
    // Wrapping the name in a QByteArray makes the test below compare contents; comparing a plain
    // char pointer with a literal would compare addresses. A null pointer gives a null array, so
    // even the closing row of ribbonPageDefs can be passed in and yields None.
    const QByteArray object(page.handlerObject);
    // The object name decides first: with any other name the result is None, whatever the slot
    // holds. A misspelled object name is therefore reported as having no handler and not as
    // Unknown.
    if (object != "MindmapViewManager")
        return PageHandler::None;
    // Unknown is reserved for the right object with a slot that has no mapping.
    // "MindmapViewManager" with "otherSlot" gives Unknown, while "OtherManager" with
    // "handleRibbonLayoutTabPressed" has already returned None. The match is exact and
    // case-sensitive.
    return QByteArray(page.handlerSlot) == "handleRibbonLayoutTabPressed" ? PageHandler::LayoutTab
                                                                          : PageHandler::Unknown;
}

// Accepts a list when at least one of its features is on. {ExportPDF, ExportImage} with only
// ExportImage on gives true here but false in allFeaturesEnabled. FeatureManager is asked anew on
// each call and nothing is cached, so the answer reflects the feature state at that moment.
bool anyFeatureEnabled(RibbonFeatureList features)
{
    // An empty list means "no condition". Without this early return the loop would find nothing
    // enabled, and every row written with {} would be refused.
    if (features.size() == 0)
        return true;
    for (int id : features) {
        // The first enabled feature settles the answer and later ids are not asked. The order of a
        // list thus affects only the number of isEnabled calls, and a repeated id does not change
        // the result.
        if (FeatureMan::FeatureManager::isEnabled(id))
            return true;
    }
    // Reached only by a non-empty list in which every id was reported as disabled.
    return false;
}

// The strict counterpart of anyFeatureEnabled: a single disabled feature refuses the whole list.
// {ThreeDView, AutoRotate} with only ThreeDView on gives false here and true there. For an empty
// list or a single feature both functions agree, so the choice between them matters only for lists
// with two or more different features, and swapping them changes which of those rows pass.
bool allFeaturesEnabled(RibbonFeatureList features)
{
    for (int id : features) {
        // One disabled id is enough to decide, so the rest of the list is not asked.
        if (!FeatureMan::FeatureManager::isEnabled(id))
            return false;
    }
    // An empty list skips the loop and ends here, so {} passes just as in anyFeatureEnabled
    // without a size test of its own.
    return true;
}

// Reads a spec from left to right, taking known words off the front until only keys remain, in
// their written order. Three forms exist: a bare key, "toolbar" with optional flags and keys, and
// "menu" with optional flags, a head and entries. For example
// "toolbar;group;vert;action;cutedit;copyedit;deleteedit" becomes a Row with group, vertical and
// actions set and three tokens. Words are compared whole, case-sensitively and untrimmed, so a
// space next to a semicolon keeps a keyword from being recognised. The keys themselves are not
// checked for existence.
RibbonSpec parseRibbonSpec(const QString& spec)
{
    // Fields that the chosen branch does not assign keep the values RibbonSpec starts with. A
    // caller should therefore look at form first and read only the fields that belong to it, such
    // as head for a Menu or group for a Row.
    RibbonSpec result;
    // The semicolon, not the first word, separates a single key from a composite spec. "pasteedit"
    // takes this path, and so would a bare "toolbar" or "menu", which would then be treated as a
    // key. A toolbar with one entry has to be written as "toolbar;key".
    if (!spec.contains(QLatin1Char(';'))) {
        result.form = RibbonSpec::SingleKey;
        // A SingleKey result always holds exactly one token, the unchanged spec. An empty or null
        // spec comes this way too and gives a list with one empty string, not an empty list.
        result.tokens = QStringList{spec};
        return result;
    }
    // split keeps empty parts by default, so a closing semicolon leaves an empty last token.
    // "toolbar;linklinestyledotmindmapview;nextcol;" yields linklinestyledotmindmapview, nextcol
    // and an empty string once the first word is gone. A number of table rows are written this
    // way, so code that walks the tokens has to allow for an empty one.
    QStringList tokens = spec.split(QLatin1Char(';'));
    // takeFirst needs a non-empty list, which holds here because a string containing a semicolon
    // splits into at least two parts. Removing the form word also brings the flags to the front,
    // the only position takeIf examines.
    const QString first = tokens.takeFirst();
    // Removes one keyword if it is the very next token and reports whether it did. The list is
    // captured by reference, so each successful call shortens the same list that the next call
    // reads. That makes the order of the calls below part of the grammar: moving one of them
    // changes which specs are understood.
    const auto takeIf = [&tokens](const char* keyword) {
        // first() must not be called on an empty list, and the flags can use up everything. With
        // "menu;default" the list is already empty when "defaultmenu" is tried.
        if (!tokens.isEmpty() && tokens.first() == QLatin1String(keyword)) {
            tokens.removeFirst();
            return true;
        }
        // A mismatch leaves the list as it was, so the same token can be tried against the next
        // keyword and stays behind as a key if none fits.
        return false;
    };
    if (first == QLatin1String("toolbar")) {
        result.form = RibbonSpec::Row;
        // Flags must appear in the order of these calls: group, multi, radio, triangle, spin, hor
        // or vert, med, action or widget, expanding. Any of them may be left out, but one that
        // comes too early or too late is not recognised. "toolbar;vert;group;x" sets vertical,
        // leaves group false and keeps "group" and "x" as tokens. A new flag needs a place in this
        // sequence that fits the rows already written.
        result.group = takeIf("group");
        result.multi = takeIf("multi");
        result.radio = takeIf("radio");
        result.triangle = takeIf("triangle");
        result.spin = takeIf("spin");
        // hor and vert exclude each other. Once hor is taken, vert is not looked for, so
        // "toolbar;hor;vert;x" would leave "vert" among the tokens as if it were a key. With
        // neither word both flags end up false.
        result.horizontal = takeIf("hor");
        if (!result.horizontal)
            result.vertical = takeIf("vert");
        result.medium = takeIf("med");
        // action and widget are alternatives in the same way as hor and vert, and both may be
        // missing. "toolbar;group;spin;gridlinewidthmindmapview;gridlinedistancemindmapview;" sets
        // only group and spin, and its tokens are the two keys and an empty string.
        result.actions = takeIf("action");
        if (!result.actions)
            result.widgets = takeIf("widget");
        // Tried last, so it is recognised only after the other flags. In "toolbar;expanding" it is
        // the sole remaining token, which leaves the row with no keys at all; readers of a Row
        // must accept an empty token list.
        result.expanding = takeIf("expanding");
        // nextrow and nextcol are not keywords here and keep their place among the keys.
        // "toolbar;fontselectionedit;fontsizesedit;nextrow" sets no flag and gives three tokens,
        // the last being nextrow, so whoever lays out the row has to tell such marks from keys.
        result.tokens = tokens;
    } else if (first == QLatin1String("menu")) {
        // A menu with both flags reads like this:
        // "menu;default;defaultmenu;textcoloredit;ideauseautomatictextcolormindmapview" sets
        // defaultAction and defaultMenu, makes textcoloredit the head and leaves one token as the
        // entry.
        result.form = RibbonSpec::Menu;
        // When both words are present, "default" has to be written before "defaultmenu". Whole
        // tokens are compared, so the shorter word does not match the longer one:
        // "menu;defaultmenu;x" sets only defaultMenu and takes x as the head.
        result.defaultAction = takeIf("default");
        result.defaultMenu = takeIf("defaultmenu");
        // The head leaves the list, so it is also an entry only when the spec names it again, as
        // the newtextideamindmapview rows do. Repeats are kept and not merged. The test guards
        // takeFirst against a spec whose flags used up all tokens, such as "menu;default"; head
        // then keeps its initial value.
        if (!tokens.isEmpty())
            result.head = tokens.takeFirst();
        // What remains are the entries in menu order. The list is empty when the spec stops after
        // its head, as "menu;x" would.
        result.tokens = tokens;
    }
    // A composite spec that starts with any other word arrives here with the result still as
    // constructed: form is not assigned and the split tokens are dropped. "other;pasteedit" would
    // thus lose pasteedit without any error being reported, so a new form needs its own branch
    // above.
    return result;
}

} // namespace Orbel::RibbonMan
