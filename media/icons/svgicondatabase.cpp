/*
 * Builds layered QIcons from SVG resource files listed in a table and caches them by name. The
 * constructor copies the table into a hash; icon() and pixmap() go through cachedIcon(), which on
 * a miss has buildIcon() put the row's layers into a new SVGIconEngine. Rows whose names mark them
 * as mono have the placeholder colour in their files replaced by theme colours first, while other
 * rows are registered as plain files. The raster lookups return null pixmaps, which sends their
 * callers on to their own fallback.
 */
#include "media/icons/svgicondatabase.h"

#include "core/uiutil/binarytext.h"
#include "core/uiutil/sizehelpers.h"
#include "core/uiutil/themecolors.h"
#include "core/util/wholefileio.h"
#include "media/icons/svgiconengine.h"

#include <QFile>

namespace Orbel::IconDB {

namespace {

// One icon and the files it is drawn from. Several names may share the same files, as
// "cloudonline" and "cloudok" do.
struct IconRow
{
    // Written in lower case, because pixmap(name) lower-cases what it is asked for. The name also
    // steers the colouring: buildIcon() looks for "mono", "dark", "arrow", "back" and "search"
    // inside it, so renaming a row can change its look.
    const char* name;
    // File names below the resource root, separated by commas without spaces. The position gives
    // the role: base, overlay, second overlay. "book.svg,overlay_mapmarker.svg,overlay_add.svg"
    // fills the three of them.
    const char* layers;
};

// Ended by a row whose name is null.
const IconRow iconRows[] = {
    { "3dmode", "3dmode.svg" },
    { "addsubidea", "addsubidea.svg" },
    { "addreference", "book.svg,overlay_mapmarker.svg,overlay_add.svg" },
    { "addlistofreferences", "bib.svg,overlay_add.svg" },
    { "ai", "ai.svg" },
    { "alignbottom", "alignbottom.svg" },
    { "aligncenter", "aligncenter.svg" },
    { "alignjustify", "alignjustify.svg" },
    { "alignleft", "alignleft.svg" },
    { "alignright", "alignright.svg" },
    { "aligntop", "aligntop.svg" },
    { "alignvcenter", "alignvcenter.svg" },
    { "allfile", "allfile.svg" },
    { "arrangemindmap", "arrangemindmap.svg" },
    { "audiodoc", "audiodoc.svg" },
    { "autonumber", "autonumber.svg" },
    { "back", "back.svg" },
    { "backgreen", "backgreen.svg" },
    { "backorange", "backorange.svg" },
    { "backwhite", "backwhite.svg" },
    { "batchconvert", "convertfiles.svg" },
    { "bib", "bib.svg" },
    { "bibref", "bibref.svg" },
    { "blankdoc", "blankdoc.svg" },
    { "bold", "bold.svg" },
    { "bmpfile", "bmpfile.svg" },
    { "cancel", "cancel.svg" },
    { "camera", "camera.svg" },
    { "certificate", "certificate.svg" },
    { "close", "close.svg" },
    { "closetoolbar", "closetoolbar.svg" },
    { "cloud", "cloud.svg" },
    { "cloudunknown", "cloud.svg,overlay_help.svg" },
    { "cloudonline", "cloud.svg,overlay_checkmark.svg" },
    { "cloudok", "cloud.svg,overlay_checkmark.svg" },
    { "cloudoffline", "cloud.svg,overlay_checkmark.svg" },
    { "clouderror", "cloud.svg,overlay_cancel.svg" },
    { "cloudupload", "cloud.svg,overlay_up.svg" },
    { "clouddownload", "cloud.svg,overlay_down.svg" },
    { "copy", "copy.svg" },
    { "createlinkedideas", "createlinkedideas.svg" },
    { "createlinks", "createlinks.svg" },
    { "csvfile", "csvfile.svg" },
    { "cut", "cut.svg" },
    { "decreasefontsize", "decreasefontsize.svg" },
    { "delete", "delete.svg" },
    { "dictionary", "dictionary.svg" },
    { "download", "download.svg" },
    { "editreference", "bibref.svg,overlay_edit.svg" },
    { "enwfile", "enwfile.svg" },
    { "trdfile", "trdfile.svg" },
    { "trtfile", "trtfile.svg" },
    { "eraser", "eraser.svg" },
    { "favoritenotsaved", "favoritenotsaved.svg" },
    { "favoritesaved", "favoritesaved.svg" },
    { "favourites", "favourites.svg" },
    { "filenew", "blankdoc.svg,overlay_new.svg" },
    { "filelink", "filelink.svg" },
    { "fitwidth", "fitwidth.svg" },
    { "folder", "folder.svg" },
    { "font", "font.svg" },
    { "forward", "forward.svg" },
    { "forwardgreen", "forwardgreen.svg" },
    { "ganttview", "ganttview.svg" },
    { "googleglogo", "googleglogo.svg" },
    { "help", "help.svg" },
    { "helpsupport", "helpsupport.svg" },
    { "helpupdate", "helpupdate.svg" },
    { "helpanimations", "play.svg,overlay_help.svg" },
    { "hidesubtree", "hidesubtree.svg" },
    { "highlighterpenred", "highlighterpenred.svg" },
    { "history", "history.svg" },
    { "home", "home.svg" },
    { "homepagehelp", "homepagehelp.svg" },
    { "htmldocument", "htmldocument.svg" },
    { "hyperlink", "hyperlink.svg" },
    { "vlodfile", "vlodfile.svg" },
    { "vlotfile", "vlotfile.svg" },
    { "image", "image.svg" },
    { "imagefile", "imagefile.svg" },
    { "imagesave", "image.svg,overlay_save.svg" },
    { "imageimport", "image.svg,overlay_open.svg" },
    { "imagezoomin", "image.svg,overlay_zoomin.svg" },
    { "imagezoomout", "image.svg,overlay_zoomout.svg" },
    { "imagezoomtofit", "image.svg,overlay_zoomtofit.svg" },
    { "imagezoomfactor", "image.svg,overlay_searchfiles.svg" },
    { "imageref", "image.svg,overlay_mapmarker.svg" },
    { "increasefontsize", "increasefontsize.svg" },
    { "information", "information.svg" },
    { "isffile", "isffile.svg" },
    { "istfile", "istfile.svg" },
    { "italic", "italic.svg" },
    { "jpgfile", "jpgfile.svg" },
    { "layeradd", "mindmaplayers.svg,overlay_add.svg" },
    { "layerdelete", "mindmaplayers.svg,overlay_delete.svg" },
    { "layerdown", "mindmaplayers.svg,overlay_down.svg" },
    { "layerideavisibility", "layerideavisibility.svg" },
    { "layerlist", "layerlist.svg" },
    { "layerup", "mindmaplayers.svg,overlay_up.svg" },
    { "launch", "launch.svg" },
    { "listalphalower", "listalphalower.svg" },
    { "listalphaupper", "listalphaupper.svg" },
    { "listbulletcircle", "listbulletcircle.svg" },
    { "listbulletdisc", "listbulletdisc.svg" },
    { "listbulletsquare", "listbulletsquare.svg" },
    { "listdecimal", "listdecimal.svg" },
    { "listofimagerefs", "listofimagerefs.svg" },
    { "listoftablerefs", "listoftablerefs.svg" },
    { "listromanlower", "listromanlower.svg" },
    { "listromanupper", "listromanupper.svg" },
    { "lock", "lock.svg" },
    { "logout", "logout.svg" },
    { "marker", "marker.svg" },
    { "maillink", "maillink.svg" },
    { "manualnumber", "manualnumber.svg" },
    { "mergetext", "mergetext.svg" },
    { "mindmaplayers", "mindmaplayers.svg" },
    { "mindmap", "mindmap.svg" },
    { "mindmapview", "mindmapview.svg" },
    { "mindmapsettings", "mindmapview.svg,overlay_properties.svg" },
    { "minus", "minus.svg" },
    { "mgmxfile", "mgmxfile.svg" },
    { "mmapfile", "mmapfile.svg" },
    { "mvdxfile", "mvdxfile.svg" },
    { "moviecamera", "moviecamera.svg" },
    { "movieflap", "movieflap.svg" },
    { "moviedoc", "moviedoc.svg" },
    { "musicdoc", "musicdoc.svg" },
    { "monoadd", "monoadd.svg" },
    { "monoadd2", "monoadd2.svg" },
    { "monoai", "monoai.svg" },
    { "monoarrowleft", "monoarrowleft.svg" },
    { "monoarrowright", "monoarrowright.svg" },
    { "monoautosaveoff", "monoautosaveoff.svg" },
    { "monoautosaveon", "monoautosaveon.svg" },
    { "monoback", "monoarrowleft.svg" },
    { "monobigarrowdown", "monobigarrowdown.svg" },
    { "monobigarrowdowncircle", "monobigarrowdowncircle.svg" },
    { "monobigarrowleft", "monobigarrowleft.svg" },
    { "monobigarrowleftcircle", "monobigarrowleftcircle.svg" },
    { "monobigarrowright", "monobigarrowright.svg" },
    { "monobigarrowrightcircle", "monobigarrowrightcircle.svg" },
    { "monobigarrowup", "monobigarrowup.svg" },
    { "monobigarrowupcircle", "monobigarrowupcircle.svg" },
    { "monobrowser", "monobrowser.svg" },
    { "monoclosefile", "monoclosefile.svg" },
    { "monoclosewindow", "monoclosewindow.svg" },
    { "monocloudfiledownload", "monocloudfiledownload.svg" },
    { "monocloudok", "monocloudok.svg" },
    { "monoclouderror", "monoclouderror.svg" },
    { "monocloudunknown", "monocloudunknown.svg" },
    { "monocloudwarning", "monocloudwarning.svg" },
    { "monocomputer", "monocomputer.svg" },
    { "monoconfiguration", "monocreateconfiguration.svg" },
    { "monocreateduplicatefile", "monocreateduplicatefile.svg" },
    { "monodelete", "monodelete.svg" },
    { "monodeletefile", "monodeletefile.svg" },
    { "monoedit", "monoedit.svg" },
    { "monofeedbackfrown", "monofeedbackfrown.svg" },
    { "monofeedbacksmile", "monofeedbacksmile.svg" },
    { "monofiles", "monofiles.svg" },
    { "monofilters", "monofilters.svg" },
    { "monogear", "monogear.svg" },
    { "monohome", "monohome.svg" },
    { "monohistory", "monohistory.svg" },
    { "monoimport", "monoimport.svg" },
    { "monologin", "monologin.svg" },
    { "monologout", "monologout.svg" },
    { "monomaximizewindow", "monomaximizewindow.svg" },
    { "monominimizewindow", "monominimizewindow.svg" },
    { "mononewfile", "mononewfile.svg" },
    { "monook", "monook.svg" },
    { "monoopenfile", "monoopenfile.svg" },
    { "monooverlayadd", "monooverlayadd.svg" },
    { "monooverlayadd2", "monooverlayadd2.svg" },
    { "monooverlaydelete", "monooverlaydelete.svg" },
    { "monooverlayok", "monooverlayok.svg" },
    { "monooverlayquestion", "monooverlayquestion.svg" },
    { "monooverlayview", "monooverlayview.svg" },
    { "monooverlaywarning", "monooverlaywarning.svg" },
    { "monophone", "monophone.svg" },
    { "monoplay", "monoplay.svg" },
    { "monoprint", "monoprint.svg" },
    { "monoprintpreview", "monoprintpreview.svg" },
    { "monoprofile", "monoprofile.svg" },
    { "monoprofileerror", "monoprofileerror.svg" },
    { "monoprofileok", "monoprofileok.svg" },
    { "monoprofileproperties", "monoprofileproperties.svg" },
    { "monoprofileunknown", "monoprofileunknown.svg" },
    { "monoprofilewarning", "monoprofilewarning.svg" },
    { "monoproperties", "monoproperties.svg" },
    { "monopublish", "monopublish.svg" },
    { "monoquestion", "monoquestion.svg" },
    { "monoredo", "monoredo.svg" },
    { "monorefreshview", "monorefreshview.svg" },
    { "monoreload", "monoreload.svg" },
    { "monoremove", "monoremove.svg" },
    { "monooverlayremove", "monooverlayremove.svg" },
    { "monorenamefile", "monorenamefile.svg" },
    { "monoresetfilters", "monoresetfilters.svg" },
    { "monoribboncollapse", "monoribboncollapse.svg" },
    { "monoribbonexpand", "monoribbonexpand.svg" },
    { "monoribbonoptions", "monoribbonoptions.svg" },
    { "monoribbonpeg", "monoribbonpeg.svg" },
    { "monoribbonsectionsettings", "monoribbonsectionsettings.svg" },
    { "monosavefile", "monosavefile.svg" },
    { "monosavefileas", "monosavefileas.svg" },
    { "monosavefiletocloud", "monosavefiletocloud.svg" },
    { "monosearch", "monosearch.svg" },
    { "monoshare", "monoshare.svg" },
    { "monoshowlogmessages", "monoshowlogmessages.svg" },
    { "monoshownormalwindow", "monoshownormalwindow.svg" },
    { "monosnapshot", "monosnapshot.svg" },
    { "monosupport", "monosupport.svg" },
    { "monotablet", "monotablet.svg" },
    { "monotexttospeech", "monotexttospeech.svg" },
    { "monotouchmode", "monotouchmode.svg" },
    { "monoundo", "monoundo.svg" },
    { "monouser", "monouser.svg" },
    { "monoview", "monoview.svg" },
    { "monowarning", "monowarning.svg" },
    { "monodarkai", "monoai.svg" },
    { "monodarkautosaveoff", "monoautosaveoff.svg" },
    { "monodarkautosaveon", "monoautosaveon.svg" },
    { "monodarkback", "monoarrowleft.svg" },
    { "monodarkclosefile", "monoclosefile.svg" },
    { "monodarkclosewindow", "monoclosewindow.svg" },
    { "monodarkcloudok", "monocloudok.svg" },
    { "monodarkclouderror", "monoclouderror.svg" },
    { "monodarkcloudfiledownload", "monocloudfiledownload.svg" },
    { "monodarkcloudunknown", "monocloudunknown.svg" },
    { "monodarkcloudwarning", "monocloudwarning.svg" },
    { "monodarkcreateduplicatefile", "monocreateduplicatefile.svg" },
    { "monodarkdeletefile", "monodeletefile.svg" },
    { "monodarkedit", "monoedit.svg" },
    { "monodarkexpertmodeoff", "monoexpertmodeoff.svg" },
    { "monodarkexpertmodeon", "monoexpertmodeon.svg" },
    { "monodarkfeedbackfrown", "monofeedbackfrown.svg" },
    { "monodarkfeedbacksmile", "monofeedbacksmile.svg" },
    { "monodarkhome", "monohome.svg" },
    { "monodarkimport", "monoimport.svg" },
    { "monodarkmaximizewindow", "monomaximizewindow.svg" },
    { "monodarkminimizewindow", "monominimizewindow.svg" },
    { "monodarknewfile", "mononewfile.svg" },
    { "monodarkopenfile", "monoopenfile.svg" },
    { "monodarkplay", "monoplay.svg" },
    { "monodarkprint", "monoprint.svg" },
    { "monodarkprintpreview", "monoprintpreview.svg" },
    { "monodarkprofile", "monoprofile.svg" },
    { "monodarkprofileerror", "monoprofileerror.svg" },
    { "monodarkprofileok", "monoprofileok.svg" },
    { "monodarkprofileunknown", "monoprofileunknown.svg" },
    { "monodarkprofilewarning", "monoprofilewarning.svg" },
    { "monodarkproperties", "monoproperties.svg" },
    { "monodarkredo", "monoredo.svg" },
    { "monodarkrenamefile", "monorenamefile.svg" },
    { "monodarkribboncollapse", "monoribboncollapse.svg" },
    { "monodarkribbonexpand", "monoribbonexpand.svg" },
    { "monodarkribbonoptions", "monoribbonoptions.svg" },
    { "monodarkribbonpeg", "monoribbonpeg.svg" },
    { "monodarkribbonsectionsettings", "monoribbonsectionsettings.svg" },
    { "monodarksavefile", "monosavefile.svg" },
    { "monodarksavefileas", "monosavefileas.svg" },
    { "monodarksavefiletocloud", "monosavefiletocloud.svg" },
    { "monodarksearch", "monosearch.svg" },
    { "monodarksnapshot", "monosnapshot.svg" },
    { "monodarktoggleoff", "monotoggleoff.svg" },
    { "monodarktoggleon", "monotoggleon.svg" },
    { "monodarkunlock", "overlay_unlocked.svg" },
    { "monodarkshownormalwindow", "monoshownormalwindow.svg" },
    { "monodarkshowlogmessages", "monoshowlogmessages.svg" },
    { "monodarktexttospeech", "monotexttospeech.svg" },
    { "monodarktouchmode", "monotouchmode.svg" },
    { "monodarkundo", "monoundo.svg" },
    { "monodarkquestion", "monoquestion.svg" },
    { "newwindow", "newwindow.svg" },
    { "nexttrack", "nexttrack.svg" },
    { "note", "note.svg" },
    { "open", "open.svg" },
    { "optionswrench", "optionswrench.svg" },
    { "pagerulers", "pagerulers.svg" },
    { "paint", "paint.svg" },
    { "paintoptions", "paint.svg,overlay_properties.svg" },
    { "paste", "paste.svg" },
    { "pasteasimage", "pasteasimage.svg" },
    { "pasteastext", "pasteastext.svg" },
    { "pdfdocument", "pdfdocument.svg" },
    { "pencil", "pencil.svg" },
    { "phrasebank", "bank.svg,overlay_edit.svg" },
    { "phrasebankoptions", "bank.svg,overlay_properties.svg" },
    { "pictureviewer", "image.svg,overlay_searchfiles.svg" },
    { "picturevieweroptions", "image.svg,overlay_properties.svg" },
    { "play", "play.svg" },
    { "plus", "plus.svg" },
    { "pngfile", "pngfile.svg" },
    { "postponetask", "postponetask.svg" },
    { "presenter", "presenter.svg" },
    { "presentersettings", "presenter.svg,overlay_properties.svg" },
    { "previoustrack", "previoustrack.svg" },
    { "print", "print.svg" },
    { "printpreview", "printpreview.svg" },
    { "printpreviewoverview", "printpreviewoverview.svg" },
    { "printpreviewsidebyside", "printpreviewsidebyside.svg" },
    { "properties", "properties.svg" },
    { "powerpointdocument", "powerpointdocument.svg" },
    { "quit", "quit.svg,overlay_previous.svg" },
    { "redo", "redo.svg" },
    { "risfile", "risfile.svg" },
    { "qndfile", "qndfile.svg" },
    { "qntfile", "qntfile.svg" },
    { "refresh", "refresh.svg" },
    { "rotatemindmap", "rotate.svg" },
    { "rotateandtilt", "rotateandtilt.svg" },
    { "select", "select.svg" },
    { "save", "save.svg" },
    { "saveas", "save.svg,overlay_edit.svg" },
    { "saveastemplate", "saveastemplate.svg" },
    { "savesettings", "properties.svg,overlay_save.svg" },
    { "savesnapshot", "save.svg,overlay_clock.svg" },
    { "search", "search.svg" },
    { "searchfiles", "searchfiles.svg" },
    { "searchnext", "search.svg,overlay_next.svg" },
    { "searchprevious", "search.svg,overlay_previous.svg" },
    { "searchstop", "search.svg,overlay_cancel.svg" },
    { "setascentral", "setascentral.svg" },
    { "share", "share.svg" },
    { "showparagraphstructure", "showparagraphstructure.svg" },
    { "showsubtree", "showsubtree.svg" },
    { "snaptogrid", "snaptogrid.svg" },
    { "orbelsflying", "orbelsflying.svg" },
    { "spellcheck", "spellcheck.svg" },
    { "spellcheckdownload", "spellcheck.svg,overlay_download.svg" },
    { "spellcheckunknown", "spellcheck.svg,overlay_warning.svg" },
    { "spellcheckcontinuous", "spellcheckcontinuous.svg" },
    { "spellcheckcontinuousdownload", "spellcheckcontinuous.svg,overlay_download.svg" },
    { "spellcheckcontinuousunknown", "spellcheckcontinuous.svg,overlay_warning.svg" },
    { "obkfile", "obkfile.svg" },
    { "obqfile", "obqfile.svg" },
    { "splittext", "splittext.svg" },
    { "splittextintotwo", "splittextintotwo.svg" },
    { "splitviewhormt", "splitviewhormt.svg" },
    { "splitviewhortm", "splitviewhortm.svg" },
    { "splitviewvermt", "splitviewvermt.svg" },
    { "splitviewvertm", "splitviewvertm.svg" },
    { "stickyideas", "stickyideas.svg" },
    { "stylefile", "stylefile.svg" },
    { "stop", "stop.svg" },
    { "stopwatch", "stopwatch.svg" },
    { "subscript", "subscript.svg" },
    { "superscript", "superscript.svg" },
    { "svgfile", "svgfile.svg" },
    { "table", "table.svg" },
    { "tablecellproperties", "tablecellproperties.svg" },
    { "tablecolumnadd", "tablecolumnadd.svg" },
    { "tablecolumnmoveleft", "tablecolumnmoveleft.svg" },
    { "tablecolumnmoveright", "tablecolumnmoveright.svg" },
    { "tablecolumnremove", "tablecolumnremove.svg" },
    { "tableproperties", "tableproperties.svg" },
    { "tableedit", "table.svg,overlay_edit.svg" },
    { "tableref", "table.svg,overlay_mapmarker.svg" },
    { "tablerowadd", "tablerowadd.svg" },
    { "tablerowmovedown", "tablerowmovedown.svg" },
    { "tablerowmoveup", "tablerowmoveup.svg" },
    { "tablerowremove", "tablerowremove.svg" },
    { "tablesettings", "table.svg,overlay_properties.svg" },
    { "taskdone", "taskdone.svg" },
    { "tasklist", "tasklist.svg" },
    { "tasknotdone", "tasknotdone.svg" },
    { "text", "text.svg" },
    { "textdoc", "textdoc.svg" },
    { "textedit", "text.svg,overlay_edit.svg" },
    { "texttospeechpause", "texttospeechpause.svg" },
    { "texttospeechstop", "texttospeechstop.svg" },
    { "texttospeechstart", "texttospeechstart.svg" },
    { "texttospeechoptions", "texttospeechstart.svg,overlay_properties.svg" },
    { "textview", "textview.svg" },
    { "textref", "text.svg,overlay_mapmarker.svg" },
    { "toc", "toc.svg" },
    { "training", "training.svg" },
    { "txttablefile", "txttablefile.svg" },
    { "txtfile", "txtfile.svg" },
    { "underline", "underline.svg" },
    { "undo", "undo.svg" },
    { "unlock", "unlocked.svg" },
    { "upfolder", "folder.svg,overlay_up.svg" },
    { "user", "user.svg" },
    { "userunknown", "user.svg,overlay_help.svg" },
    { "useridreceived", "user.svg,overlay_checkmark.svg" },
    { "userloggedin", "user.svg,overlay_checkmark.svg" },
    { "userok", "user.svg,overlay_checkmark.svg" },
    { "userloggedout", "user.svg,overlay_forbid.svg" },
    { "usererror", "user.svg,overlay_cancel.svg" },
    { "usergroup", "usergroup.svg" },
    { "webdocument", "webdocument.svg" },
    { "weblink", "weblink.svg" },
    { "uploadtoweb", "webdocument.svg,overlay_up.svg" },
    { "wakelet", "wakelet.svg" },
    { "whatsthis", "whatsthis.svg" },
    { "worddocument", "worddocument.svg" },
    { "xmlbibfile", "xmlbibfile.svg" },
    { "xmlfile", "xmlfile.svg" },
    { "zoomin", "zoomin.svg" },
    { "zoomout", "zoomout.svg" },
    { "zoomtofit", "zoomtofit.svg" },
    { "zotero", "zotero.svg" },
    { nullptr, nullptr },
};

// The colour that mono layer files paint their themed parts in.
constexpr char placeholderColor[] = "#800080";

// The table stores bare file names, so the ":/" prefix that makes them resource paths is added
// here. Callers skip a layer whose bytes come back empty.
QByteArray readLayer(const QString& fileName)
{
    return Orbel::Util::readFileBytes(QStringLiteral(":/") + fileName);
}

// The colour texts that recolorSvg() writes in place of the placeholder, one per icon mode. The
// overlay uses only the normal and active ones; the disabled colour reaches the base layer alone.
// The fields are filled by position in buildIcon(), so their order matters.
struct ModeColors
{
    QString normal;
    QString active;
    QString disabled;
};

// Registers the recoloured layer 0 for Normal, Active and Disabled and the
// recoloured layer 1 for Normal and (in the active colour) Disabled.
void addRecoloredLayers(SVGIconEngine& engine, const QString& base, const QString& overlay,
                        const ModeColors& colors)
{
    if (!base.isEmpty()) {
        // The file is read once and each mode is recoloured from these original bytes. A copy
        // already recoloured would normally have no placeholder left to replace, so the modes
        // cannot be derived from one another.
        const QByteArray bytes = readLayer(base);
        if (!bytes.isEmpty()) {
            engine.addData(SVGIconDatabase::recolorSvg(bytes, colors.normal), QSize(), QIcon::Normal, QIcon::On);
            engine.addData(SVGIconDatabase::recolorSvg(bytes, colors.active), QSize(), QIcon::Active, QIcon::On);
            engine.addData(SVGIconDatabase::recolorSvg(bytes, colors.disabled), QSize(), QIcon::Disabled,
                           QIcon::On);
        }
    }
    // The overlay is handled apart from the base, so a base that is empty or cannot be read does
    // not keep the overlay from being registered, and the other way round.
    if (!overlay.isEmpty()) {
        const QByteArray bytes = readLayer(overlay);
        if (!bytes.isEmpty()) {
            engine.addOverlayData(SVGIconDatabase::recolorSvg(bytes, colors.normal), QSize(), QIcon::Normal,
                                  QIcon::On);
            // From the placeholder, not from the normal colour: parts that are
            // black in the file stay black.
            engine.addOverlayData(SVGIconDatabase::recolorSvg(bytes, colors.active), QSize(), QIcon::Disabled,
                                  QIcon::On);
        }
    }
}

} // namespace

// m_iconSize is initialised from m_defaultSide, so m_defaultSide has to be declared first in the
// class. No icon is built here; the files are read when an icon is first asked for.
SVGIconDatabase::SVGIconDatabase(int iconSizeCode)
    : m_defaultSide(Orbel::UIUtil::iconSizePixels(iconSizeCode))
    , m_iconSize(m_defaultSide)
{
    // The row with the null name ends the loop, so it must stay last in the table. If a name were
    // listed twice, the later row would win here, while iconTable() would return both.
    for (const IconRow* row = iconRows; row->name; ++row)
        m_iconTable.insert(QString::fromLatin1(row->name), QString::fromLatin1(row->layers));
}

SVGIconDatabase::~SVGIconDatabase()
{
    // The cache owns its icons, so pointers handed out by cachedIcon() end with the database.
    // Copies returned by icon() live on, because QIcon shares its data by reference count.
    qDeleteAll(m_iconCache);
}

// The size code counts only for the call that makes the instance; when one exists, it is returned
// with the size it was made with and the argument is ignored.
IconDatabase* SVGIconDatabase::create(int iconSizeCode)
{
    return hasInstance() ? Instance() : new SVGIconDatabase(iconSizeCode);
}

// Gives the resource path of the first layer: "cloudok" has the row
// "cloud.svg,overlay_checkmark.svg" and yields ":/cloud.svg". The result is an empty string for an
// unknown name, for a row without a base, and when there is no SVGIconDatabase instance. The name
// must match the table's letter case.
QString SVGIconDatabase::baseLayerFile(const QString& iconName)
{
    // Testing hasInstance() first means that a mere query does not make the database. The cast is
    // needed because Instance() returns the IconDatabase interface, and the table belongs to this
    // class only.
    const auto* database = hasInstance() ? dynamic_cast<const SVGIconDatabase*>(Instance()) : nullptr;
    if (!database)
        return QString();
    const auto found = database->m_iconTable.constFind(iconName);
    if (found == database->m_iconTable.cend())
        return QString();
    // section() with 0, 0 takes the text before the first comma, or the whole text when there is
    // no comma.
    const QString first = found.value().section(QLatin1Char(','), 0, 0);
    if (first.isEmpty())
        return QString();
    return QStringLiteral(":/") + first;
}

// Reads the static array rather than m_iconTable, so it works without an instance and keeps the
// order of the table, which a QHash does not.
QList<QPair<QString, QString>> SVGIconDatabase::iconTable()
{
    QList<QPair<QString, QString>> rows;
    for (const IconRow* row = iconRows; row->name; ++row)
        rows.append({ QString::fromLatin1(row->name), QString::fromLatin1(row->layers) });
    return rows;
}

// Takes the files from the first three positions of a layer list and drops the empty ones. The cut
// comes before the dropping because positions carry the role: "a.svg,,b.svg,c.svg" gives a.svg and
// b.svg, whereas dropping the empty part first would let c.svg in, a fourth position that
// buildIcon() does not read.
QStringList SVGIconDatabase::layerFiles(const QString& layerList)
{
    QStringList files = layerList.split(QLatin1Char(','), Qt::KeepEmptyParts).mid(0, 3);
    files.removeAll(QString());
    return files;
}

// An exact, case-sensitive match on two names. buildIcon() does not consult it, so these two rows
// are built as their names and layers dictate, like the others.
bool SVGIconDatabase::isExemptRow(const QString& iconName)
{
    return iconName == QLatin1String("backorange") || iconName == QLatin1String("backwhite");
}

// Copies the document with each complete placeholder colour, in any letter case, replaced by the
// given text. In fill="#800080" the '#' is at 6 and the token ends at 13, where a quote follows:
// bytes 0 to 5 are copied, the new colour is appended, and copying goes on from 13. The work is
// done on bytes and does not parse the SVG, so the token is replaced wherever it stands.
QByteArray SVGIconDatabase::recolorSvg(const QByteArray& svg, const QString& colorRgbName)
{
    const QByteArray replacement = colorRgbName.toLatin1();
    const QByteArrayView token(placeholderColor);
    QByteArray result;
    // Enough room when the new colour is no longer than the placeholder; with a longer one the
    // array simply grows.
    result.reserve(svg.size());
    // Start of the input not yet copied. Whatever lies before it is already in the result, either
    // as it was or replaced.
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = svg.indexOf('#', from);
        if (at < 0)
            break;
        const qsizetype end = at + token.size();
        // The order of the tests guards the accesses: the length is checked before sliced(), and
        // the end of the data before at(end). A hex digit right after the token means a longer
        // number, such as #8000801, which is left alone.
        const bool whole = end <= svg.size() && QByteArrayView(svg).sliced(at, token.size()).compare(token, Qt::CaseInsensitive) == 0
            && (end == svg.size() || Orbel::UIUtil::hexDigitValue(QLatin1Char(svg.at(end))) < 0);
        if (!whole) {
            // Copies up to and including this '#' and resumes just after it. Moving by one byte
            // keeps the loop going forward and still finds a token that starts at the next byte:
            // in "##800080" the first '#' is copied and the second one matches.
            result.append(QByteArrayView(svg).sliced(from, at + 1 - from));
            from = at + 1;
            continue;
        }
        // The '#' is part of the token and is not copied, so the replacement must bring its own.
        result.append(QByteArrayView(svg).sliced(from, at - from));
        result.append(replacement);
        from = end;
    }
    // The rest after the last '#' handled. For a document without any '#', from is still 0 and the
    // whole input is copied unchanged.
    result.append(QByteArrayView(svg).sliced(from));
    return result;
}

// Makes a new icon that the caller owns, or returns null for a name not in the table. A mono name
// gets recoloured layers with the plain files added after them, a monodark name gets recoloured
// layers only, and other names get the plain files. Theme colours are read at this moment, so the
// icon keeps the ones in force when it was built.
QIcon* SVGIconDatabase::buildIcon(const QString& name) const
{
    const auto found = m_iconTable.constFind(name);
    if (found == m_iconTable.cend())
        return nullptr;
    // Created only after the name was found, so the early return has nothing to free; the QIcon
    // made at the end takes ownership of it.
    auto* engine = new SVGIconEngine;

    // Empty parts are kept so that each layer stays at its position. value() returns an empty
    // string beyond the end, so "folder.svg" gives a base and two empty overlays.
    const QStringList parts = found.value().split(QLatin1Char(','), Qt::KeepEmptyParts);
    const QString base = parts.value(0);
    const QString overlay = parts.value(1);
    const QString secondOverlay = parts.value(2);
    const QString root = QStringLiteral(":/");

    // Both words are looked for anywhere in the name. "monoback" sets only mono and "monodarkback"
    // only monoDark, so the two are never true together. A name with "mono" and "dark" not joined
    // as "monodark" would set neither and be built from plain files.
    const bool mono = name.contains(QLatin1String("mono")) && !name.contains(QLatin1String("dark"));
    const bool monoDark = name.contains(QLatin1String("monodark"));

    using Orbel::UIUtil::themeColorRgbName;
    if (mono) {
        ModeColors colors { themeColorRgbName(13), themeColorRgbName(14), themeColorRgbName(15) };
        // This is a substring test, so "monobigarrowup" and "monofeedbacksmile" take colour 1 for
        // the active mode just as "monoback" does.
        if (name.contains(QLatin1String("arrow")) || name.contains(QLatin1String("back")))
            colors.active = themeColorRgbName(1);
        // Colour 13 is also the normal colour here, so a search icon does not change colour when
        // active. Coming after the arrow and back test, this one wins for a name that matches
        // both.
        if (name.contains(QLatin1String("search")))
            colors.active = themeColorRgbName(13);
        addRecoloredLayers(*engine, base, overlay, colors);
    } else if (!secondOverlay.isEmpty()) {
        // Used for rows such as "addreference", whose third layer is overlay_add.svg. The file is
        // registered as it is, without recolouring, and this branch also serves monodark names.
        engine->addSecondOverlayFile(root + secondOverlay, QSize(), QIcon::Normal, QIcon::On);
    }

    if (!monoDark) {
        // The plain files; for mono icons they stand behind the recoloured bytes.
        if (!base.isEmpty())
            engine->addFile(root + base, QSize(), QIcon::Normal, QIcon::On);
        // Plain files are registered for the Normal mode only; what an ordinary icon shows when
        // active or disabled is left to the engine.
        if (!overlay.isEmpty())
            engine->addOverlayFile(root + overlay, QSize(), QIcon::Normal, QIcon::On);
    } else {
        // Colours 13 and 14 change places compared with the mono set, so the normal colour there
        // is the active one here. The arrow, back and search exceptions do not apply:
        // "monodarksearch" is normal in 14 and active in 13. As no plain files are added, a layer
        // that cannot be read is simply absent from the icon.
        const ModeColors colors { themeColorRgbName(14), themeColorRgbName(13), themeColorRgbName(15) };
        addRecoloredLayers(*engine, base, overlay, colors);
    }
    return new QIcon(engine);
}

// Returns an icon owned by the cache, or null for a name not in the table. An unknown name is not
// remembered, so asking again searches the table again. The pointer stays good until the entry is
// replaced or the database is destroyed, and a null icon's entry is replaced at the next request;
// callers therefore use it at once and do not keep it.
const QIcon* SVGIconDatabase::cachedIcon(const QString& name)
{
    const QIcon* cached = m_iconCache.value(name);
    if (cached && !cached->isNull())
        return cached;
    // Built before the old entry is touched, so when the name has no row the cache is left as it
    // was.
    QIcon* built = buildIcon(name);
    if (!built)
        return nullptr;
    // An icon whose base layer failed is null and is built again next time.
    delete m_iconCache.value(name);
    // insert() overwrites the stored pointer without deleting it, which is why the old icon is
    // deleted first. For a name not cached before, value() gives null and that delete does
    // nothing.
    m_iconCache.insert(name, built);
    return built;
}

// Hands out a copy, which shares its data with the cached icon and stays usable after the cache
// entry goes. The name is used as given: "Folder" finds nothing and yields a null icon.
QIcon SVGIconDatabase::icon(const QString& name)
{
    const QIcon* cached = cachedIcon(name);
    return cached ? *cached : QIcon();
}

// Renders the icon for a square of the given side, with the name taken in its exact letter case.
// An unknown name gives a null pixmap.
QPixmap SVGIconDatabase::pixmap(const QString& name, int side)
{
    const QIcon* cached = cachedIcon(name);
    if (!cached)
        return QPixmap();
    // buildIcon() registers its layers for the On state while this asks for Off, so the result
    // depends on the engine answering an Off request from the On layers.
    return cached->pixmap(QSize(side, side), QIcon::Normal, QIcon::Off);
}

// The lookup that accepts any letter case: "Folder" becomes "folder" before the overload with a
// side is called. The side is the one worked out from the size code at construction.
QPixmap SVGIconDatabase::pixmap(const QString& name)
{
    return pixmap(name.toLower(), m_defaultSide);
}

// This database has vector icons only. The null answer makes PixmapDatabaseImpl::pixmap(name) go
// on to its warning and its own null result.
QPixmap SVGIconDatabase::rasterPixmap(const QString&)
{
    return QPixmap();
}

// Null whatever the width, so the sized lookup in PixmapDatabaseImpl falls through to stretching
// what its own pixmap(name) finds.
QPixmap SVGIconDatabase::rasterPixmap(const QString&, int)
{
    return QPixmap();
}

// Starts out equal to m_defaultSide, the side in pixels and not the size code passed to create().
int SVGIconDatabase::iconSize()
{
    return m_iconSize;
}

// Gives a null icon for any arguments; combined icons come from the overlay layers of the table
// rows instead.
QIcon SVGIconDatabase::overlaidIcon(const QString&, const QString&, int)
{
    return QIcon();
}

} // namespace Orbel::IconDB
