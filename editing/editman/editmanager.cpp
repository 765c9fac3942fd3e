/*
 * Builds the editing commands, menus and tool bar controls from tables of rows and passes what the
 * user triggers on to the edit view in focus. createActions fills the shared EditManagerUI and, if
 * the container has a registry, registers the results there; destroyActions walks the same tables
 * to delete them. Focus changes set or release the tracked view, and the slots look that view up
 * afresh when they run, doing nothing without one. Guards hold slots back while another party has
 * the document locked, while signals are blocked or while the controls are being updated. Cached
 * paste answers last until the clipboard changes or their view is removed.
 */
#include "editing/editman/editmanager.h"

#include "app/base/container.h"
#include "app/base/uiwidgetregistry.h"
#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/uiutil/colorhelpers.h"
#include "docmanager/documentmanager.h"
#include "media/icons/icondatabase.h"
#include "widgets/actions/action.h"
#include "widgets/actions/animatedaction.h"
#include "widgets/actions/textcoloraction.h"
#include "widgets/controls/highlighterpentoolbuttonmenu.h"
#include "widgets/controls/liststyletoolbuttonmenu.h"
#include "widgets/controls/piemenu.h"
#include "widgets/controls/toolbuttonmenu.h"
#include "widgets/dialogs/colordialog.h"
#include "widgets/windows/widgetactivationswitcherqueue.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontDialog>
#include <QMainWindow>
#include <QMimeData>

namespace Orbel::EditMan {

namespace {

// Without this feature createActions makes nothing at all, so the pointers in EditManagerUI stay
// null. The two features below only take away their own commands.
constexpr int editDocumentFeature = FeatureMan::Features::EditDocument;
constexpr int notesFeature = FeatureMan::Features::NotesInTextEdit;
constexpr int paragraphStructureFeature = FeatureMan::Features::ShowParagraphStructure;
// The registry files the commands and controls under this group, each with its own key, so a key
// has to be unique within the group.
const char* const group = "edit";

// Gives a null icon for a null name, which lets a table row go without a picture, and also when no
// icon database exists, so the commands can be made without one.
QIcon iconNamed(const char* name)
{
    if (!name || !IconDB::IconDatabase::hasInstance())
        return {};
    return IconDB::IconDatabase::Instance()->icon(QString::fromLatin1(name));
}

// Fetches the picture at one fixed size, for menus that choose their own icon size. The name is
// not tested for null here, so a caller that may have none must decide that first, as addEntry
// does.
QIcon iconNamed(const char* name, int side)
{
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    return QIcon(IconDB::IconDatabase::Instance()->pixmap(QString::fromLatin1(name), side));
}

// One plain command of the table; the text-colour and paragraph-structure
// commands are made apart, being of their own classes.
struct CommandRow
{
    // Says which pointer of EditManagerUI receives the command. createActions writes through it
    // and destroyActions deletes through it, so two rows must not share a field.
    QPointer<QAction> EditManagerUI::* field;
    // The registry key, passed on untranslated. Code that looks a command up by key depends on the
    // exact spelling.
    const char* key;
    const char* text;
    const char* icon;
    // The value none means that no shortcut is set. The standard keys are turned into the
    // platform's own key sequence by Qt.
    QKeySequence::StandardKey shortcut;
    // Also decides which registry call is used: checkable commands are registered through
    // registerCheckableAction, the others through registerAction.
    bool checkable;
    // May be null for a command that is only a holder, such as one that opens a menu; it is then
    // left unconnected. The slot takes no argument, so a checkable command's slot has to read the
    // new state from the command itself.
    void (EditManager::*slot)();
    // This and the texts below may be null, in which case describe leaves the property alone. A
    // QAction without a tool tip of its own shows one derived from its text.
    const char* toolTip;
    const char* whatsThis;
    const char* title;
    const char* description;
    const char* objectName;
};

using UI = EditManagerUI;
using M = EditManager;
// Stands for "no shortcut" in the tables. make compares against it and skips setShortcut, so it
// never reaches a command as a key.
constexpr QKeySequence::StandardKey none = QKeySequence::UnknownKey;

// In the order the commands are made; the text colour and the font dialog
// stand between "imagezoom200" and "fontbold", the paragraph structure and
// "textfont" after "fontstyle".
const CommandRow clipboardAndImageRows[] = {
    {&UI::cut, "cut", "Cu&t", "cut", QKeySequence::Cut, false, &M::editCut,
     "Cut the selected item(s) and put them into clipboard.", nullptr, "Cut Item",
     "Cut the selected item(s) and put them into clipboard.", nullptr},
    {&UI::copy, "copy", "&Copy", "copy", QKeySequence::Copy, false, &M::editCopy,
     "Copy the selected item(s) into the clipboard.", nullptr, "Copy Item",
     "Copy the selected item(s) into the clipboard.", nullptr},
    {&UI::paste, "paste", "&Paste", "paste", QKeySequence::Paste, false, &M::editPaste,
     "Paste the the clipboard items into the document.", nullptr, "Paste",
     "Paste the the clipboard items into the document.", nullptr},
    {&UI::deleteAction, "delete", "&Delete", "delete", QKeySequence::Delete, false, &M::editDelete, nullptr,
     "Delete the selected item(s).", "Delete", "Delete the selected item(s).", nullptr},
    {&UI::selectAll, "selectall", "Select &All", nullptr, QKeySequence::SelectAll, false, &M::editSelectAll,
     "Select all items (Ideas/Links).", nullptr, "Select all Items", "Select all Items( Ideas/Links", nullptr},
    {&UI::unselectAll, "unselectall", "Unselect &All", nullptr, none, false, &M::editUnselectAll,
     "Unselect all items. (ideas/links)", nullptr, "Unselect all items", "Unselects all items. (ideas/links)",
     nullptr},
    {&UI::saveImage, "saveimage", "Save", "imagesave", none, false, &M::editSaveImage, "Save current image.", nullptr,
     "Save Image", "Save the current image", nullptr},
    {&UI::importImage, "importimage", "Open", "imageimport", none, false, &M::editOpenImage,
     "Load a different image.", nullptr, "Load Image", "Load an image", nullptr},
    {&UI::imageZoomIn, "imagezoomin", "Zoom In", "imagezoomin", none, false, &M::editZoomImageIn, "Zoom image in.",
     nullptr, "Zoom In", "Zooms in on the image", nullptr},
    {&UI::imageZoomOut, "imagezoomout", "Zoom Out", "imagezoomout", none, false, &M::editZoomImageOut,
     "Zoom image out.", nullptr, "Zoom Out", "Zooms out from the image ", nullptr},
    {&UI::imageZoomToFit, "imagezoomtofit", "Zoom to Fit", "imagezoomtofit", none, false, &M::editZoomImageToFit,
     "Zoom image to fit.", nullptr, "Zoom to fit", "Zoom to fit for the image.", nullptr},
    {&UI::imageZoomFactor, "imagezoomfactor", "100%", "imagezoomfactor", none, false, nullptr, nullptr, nullptr,
     "Edit Zoom", "Edit the zoom of the image", nullptr},
};

// A shorter row for the fixed zoom steps, which have no icon, shortcut, check state or named
// field. Their place in the table takes over the part of the field.
struct ZoomRow
{
    const char* key;
    const char* text;
    void (EditManager::*slot)();
    const char* title;
    const char* description;
};

// The position matters: row 0 (25%) goes to imageZoomPercent[0] and row 7 (200%) to
// imageZoomPercent[7]. A new row needs room in that array, and inserting one in the middle shifts
// the index of those after it.
const ZoomRow zoomRows[] = {
    {"imagezoom25", "25%", &M::editZoomImage25Percent, "25 percent zoom", "Set image zoom to 25 percent"},
    {"imagezoom50", "50%", &M::editZoomImage50Percent, "50 percent zoom", "Set image zoom to 50 percent"},
    {"imagezoom75", "75%", &M::editZoomImage75Percent, "75 percent zoom", "Set image zoom to 75 percent"},
    {"imagezoom100", "100%", &M::editZoomImage100Percent, "100 percent zoom", "Set image zoom to 100 percent"},
    {"imagezoom125", "125%", &M::editZoomImage125Percent, "125 percent zoom", "Set image zoom to 125 percent"},
    {"imagezoom150", "150%", &M::editZoomImage150Percent, "150 percent zoom ", "Set image zoom to 150 percent"},
    {"imagezoom175", "175%", &M::editZoomImage175Percent, "175 percent zoom", "Set image zoom to 175 percent"},
    {"imagezoom200", "200%", &M::editZoomImage200Percent, "200 percent zoom", "Set image zoom to 200 percent"},
};

// The fontStyle row has no slot because it only opens a menu; createActions hangs bold, italic and
// underline below it once the whole table has been made.
const CommandRow fontRows[] = {
    {&UI::font, "font", "Font Settings", nullptr, none, false, &M::textFontDialog, nullptr, nullptr, "Font",
     "Change the font", nullptr},
    {&UI::fontBold, "fontbold", "&Bold", "bold", QKeySequence::Bold, true, &M::textBold, "Bold Text", nullptr, "Bold",
     "Change the text to bold", nullptr},
    {&UI::fontItalic, "fontitalic", "&Italic", "italic", QKeySequence::Italic, true, &M::textItalic, "Italic Text",
     nullptr, "Italic", "Change the text to italic", nullptr},
    {&UI::fontUnderline, "fontunderline", "&Underline", "underline", QKeySequence::Underline, true, &M::textUnderline,
     "Underline Text", nullptr, "underline", "Underline the text", nullptr},
    {&UI::fontStyle, "fontstyle", "&Style", "bold", none, false, nullptr, " Change the font style", nullptr,
     "Font style", "Change the style of the font", "Font::Font Style"},
};

// Four rows here are holders without a slot: textAlignMenu, textVAlignMenu, fontSubSuperMenu and
// textFontMenu. They get their menus from addMenu later, as the entries come partly from other
// tables.
const CommandRow formatRows[] = {
    {&UI::fontIncrease, "fontincrease", "Font +", "increasefontsize", none, false, &M::increaseFontSize,
     "Click to increase font size of the currently selected item or if nothing selected increases the default font "
     "size.",
     nullptr, "Increase font size",
     "Increases the font size of the currently selected item or if nothing selected increases the default font "
     "size.",
     nullptr},
    {&UI::fontDecrease, "fontdecrease", "Font -", "decreasefontsize", none, false, &M::decreaseFontSize,
     "Click to decrease font size of the currently selected item or if nothing selected decreases the default font "
     "size.",
     nullptr, "Decrease font size",
     "Decreases the font size of the currently selected item or if nothing selected decreases the default font "
     "size.",
     nullptr},
    {&UI::alignLeft, "alignleft", "Align &left", "alignleft", none, true, &M::editAlignLeft, "Text alignment",
     nullptr, "Left text alignment", "Aligns text on the left", nullptr},
    {&UI::alignCenter, "aligncenter", "&Centered", "aligncenter", none, true, &M::editAlignCenter, "Text alignment",
     nullptr, "Center text alignment", "Aligns text in the center", nullptr},
    {&UI::alignRight, "alignright", "Align &right", "alignright", none, true, &M::editAlignRight, "Text alignment",
     nullptr, "right text alignment", "Aligns text on the right", nullptr},
    {&UI::alignJustify, "alignjustify", "&Justified", "alignjustify", none, true, &M::editAlignJustify,
     "Text alignment", nullptr, "Justify text Alignment", "Aligns the text", nullptr},
    {&UI::textAlignMenu, "textalignmenu", "&Text alignment", "alignjustify", none, false, nullptr, nullptr, nullptr,
     "Align", "Aligns text in a certain way", "Align::Align menu"},
    {&UI::alignTop, "aligntop", "Align &Top", "aligntop", none, true, &M::editAlignTop, "Text alignment", nullptr,
     "Top text alignment", "Aligns the text at the top", nullptr},
    {&UI::alignVCenter, "alignvcenter", "&VCentered", "alignvcenter", none, true, &M::editAlignVCenter,
     "Text alignment", nullptr, "Vertically central text alignment", "Aligns the text vertically central", nullptr},
    {&UI::alignBottom, "alignbottom", "Align &Bottom", "alignbottom", none, true, &M::editAlignBottom,
     "Text alignment", nullptr, "Bottom text alignment", "Aligns the text at the bottom", nullptr},
    {&UI::textVAlignMenu, "textvalignmenu", "&Vertical text alignment", "aligntop", none, false, nullptr, nullptr,
     nullptr, "Vertical align", "Aligns text vertically", "Align::Vertical align menu"},
    {&UI::superscript, "superscript", "S&uperscript", "superscript", none, true, &M::editAlignSuperScript,
     "Superscript", nullptr, "Superscript", "Changes the text to superscript", nullptr},
    {&UI::subscript, "subscript", "&Subscript", "subscript", none, true, &M::editAlignSubScript, "Subscript",
     "Subscript", "Subscript", "Changes the text to subscript", nullptr},
    {&UI::fontSubSuperMenu, "fontsubsupermenu", "&index", "superscript", none, false, nullptr,
     " Change the font index", nullptr, "Font index", "Change the index of the font", "Font::Font index"},
    {&UI::textFontMenu, "textfontmenu", "&Font", "font", none, false, nullptr, "Font options", nullptr, "Font",
     "Open the font options", "Font::Font"},
};

// Made only when the notes feature is on, and registered with that feature's number. When it is
// off, the three fields stay null.
const CommandRow noteRows[] = {
    {&UI::addNote, "addnote", "Add No&te...", "addnote", none, false, &M::editAddNote,
     "Add a note at the current cursor location.", nullptr, "Add Note", "Add a note at the current cursor location.",
     nullptr},
    {&UI::previousNote, "previousnote", "P&revious Note", "previousnote", none, false, &M::editPreviousNote,
     "Goto the previous note in the current view", nullptr, "Previous Note",
     "Goto the previous note in the current view", nullptr},
    {&UI::nextNote, "nextnote", "N&ext Note", "nextnote", none, false, &M::editNextNote,
     "Goto the next note in the current view.", nullptr, "Next Note", "Goto the next note in the current view.",
     nullptr},
};

// Stands outside the tables since it is made last, after the optional notes. It therefore needs
// its own delete in destroyActions.
const CommandRow selectRow = {&UI::select, "select", "Select", "select", none, false, nullptr, nullptr, nullptr,
                              "Edit Select", "Edit Select", nullptr};

// Looks texts up under the class's translation context, so that the helpers and tables outside the
// class share the translations of EditManager. The context string must follow the class if it is
// renamed, or the lookups fall back to the untranslated text.
QString tr(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("Orbel::EditMan::EditManager", text, disambiguation);
}

// Fills in the texts every command carries.
void describe(QAction* action, const CommandRow& row)
{
    // A null text is skipped rather than set as an empty one, which keeps the default that Qt
    // derives from the command's text.
    if (row.toolTip)
        action->setToolTip(tr(row.toolTip));
    if (row.whatsThis)
        action->setWhatsThis(tr(row.whatsThis));
    // Title and description exist only on the program's own Action class; a plain QAction gives
    // null here and skips them. The second argument of tr keeps equal source texts apart, so
    // "Font" as a title can be translated differently from "Font" as a tool tip.
    if (auto* command = qobject_cast<OrbelWidgets::Action*>(action)) {
        if (row.title)
            command->setTitle(tr(row.title, "AT"));
        if (row.description)
            command->setDescription(tr(row.description, "AD"));
    }
    if (row.objectName)
        action->setObjectName(QString::fromLatin1(row.objectName));
}

// Makes a menu from the entries and hangs it on the command, which must not be null. The entries
// are shared, not copied, so a command's enabled and checked state shows alike in each menu that
// holds it.
QMenu* addMenu(EditManagerUI* ui, QAction* command, std::initializer_list<QAction*> entries)
{
    auto* menu = new QMenu(command->text());
    for (QAction* entry : entries) {
        // Null entries are left out, so a list may name a command that was not made.
        if (entry)
            menu->addAction(entry);
    }
    // setMenu does not take ownership and the menu has no parent, so the list in the next step is
    // what lets destroyActions find and delete it.
    command->setMenu(menu);
    ui->commandMenus.append(menu);
    return menu;
}

} // namespace

// Only the empty EditManagerUI is made here; the commands wait for createActions. The guard is
// given the same text that name() returns, which is the text the lock slots compare keys with.
EditManager::EditManager(OrbelBase::Container* container)
    : OrbelBase::Manager(managerId, container)
    , DocLib::DocGuard(container, tr("EditManager"))
    , m_ui(std::make_unique<EditManagerUI>())
{
    setObjectName(name());
}

EditManager::~EditManager()
{
    // The buttons, boxes and menus are made without a parent, so deleting the manager's children
    // would not reach them. This has to run while m_ui still exists.
    destroyActions();
}

// Serves as more than a label: onDocLocked and onDocUnlocked compare it with the key of a lock to
// tell the manager's own locks from others.
QString EditManager::name() const
{
    return tr("EditManager");
}

void EditManager::logStarting()
{
    emitLogMessage(6148, tr("Starting %1...").arg(name()));
}

// --- Life cycle ---

void EditManager::createActions(int pass, QMainWindow* window)
{
    // Work is done in pass 0 only, so later passes do not make the commands twice. The pointers in
    // m_ui are overwritten without a look at their old values, so destroyActions must come before
    // a second creation.
    if (pass != 0 || !window || !m_ui || !FeatureMan::FeatureManager::isEnabled(editDocumentFeature))
        return;
    OrbelBase::Container* owner = Manager::container();
    // May be null, for instance without a container. The commands are then still made and
    // connected, only not registered.
    OrbelBase::UIWidgetRegistry* registry = owner ? owner->uiWidgetRegistry() : nullptr;
    EditManagerUI* ui = m_ui.get();
    const QString editGroup = QString::fromLatin1(group);

    // Turns one table row into a command: make, describe, connect, store, register. The manager
    // becomes the parent. The feature number is handed to the registry as it is, and -1 is passed
    // for rows that name none.
    auto make = [this, ui, registry, &editGroup](const CommandRow& row, int feature = -1) {
        auto* action = new OrbelWidgets::Action(iconNamed(row.icon), tr(row.text), this);
        if (row.shortcut != none)
            action->setShortcut(row.shortcut);
        action->setCheckable(row.checkable);
        describe(action, row);
        // triggered is sent when the user acts or trigger() is called, but not by setChecked.
        // Setting a check mark from code to mirror the view therefore does not run the slot and
        // change the text.
        if (row.slot)
            connect(action, &QAction::triggered, this, row.slot);
        // Writes the QPointer the row names, for example ui->cut for the first row. Being a
        // QPointer, it turns null by itself if the command is deleted elsewhere.
        ui->*row.field = action;
        if (registry) {
            if (row.checkable)
                registry->registerCheckableAction(action, editGroup, QString::fromLatin1(row.key), feature);
            else
                registry->registerAction(action, editGroup, QString::fromLatin1(row.key), feature);
        }
        return action;
    };

    for (const CommandRow& row : clipboardAndImageRows)
        make(row);
    // These are made apart from make because they are stored by index, not by a named field.
    for (std::size_t index = 0; index < std::size(zoomRows); ++index) {
        const ZoomRow& zoom = zoomRows[index];
        auto* action = new OrbelWidgets::Action(tr(zoom.text), this);
        action->setTitle(tr(zoom.title, "AT"));
        action->setDescription(tr(zoom.description, "AD"));
        connect(action, &QAction::triggered, this, zoom.slot);
        ui->imageZoomPercent[index] = action;
        if (registry)
            registry->registerAction(action, editGroup, QString::fromLatin1(zoom.key));
    }

    // Has its own class since it shows a colour: setTextColor hands it the chosen one, so that the
    // button follows the last choice.
    auto* textColor = new OrbelWidgets::TextColorAction(tr("&Text"), QKeySequence(), this, "textcoloraction",
                                                        colorIconSize);
    connect(textColor, &QAction::triggered, this, &EditManager::textColorDialog);
    ui->textColor = textColor;
    if (registry)
        registry->registerTextColorAction(textColor, editGroup, QStringLiteral("textcolor"));

    for (const CommandRow& row : fontRows)
        make(row);

    // With the feature off, ui->paragraphStructure stays null; destroyActions copes with that, as
    // deleting null does nothing.
    if (FeatureMan::FeatureManager::isEnabled(paragraphStructureFeature)) {
        auto* structure = new OrbelWidgets::AnimatedAction("showparagraphstructure", tr("Highlight"), QKeySequence(),
                                                           this, nullptr);
        structure->setAnimationEnabled(false);
        structure->setCheckable(true);
        structure->setToolTip(tr("Show Paragraph Structure"));
        structure->setWhatsThis(tr("When enabled, shows the paragraph structure in text."));
        // Unlike the slots in the tables, this one takes the bool that triggered carries, which is
        // the check state after the click.
        connect(structure, &QAction::triggered, this, &EditManager::setShowParagraphStructure);
        ui->paragraphStructure = structure;
        if (registry)
            registry->registerCheckableAction(structure, editGroup, QStringLiteral("paragraphstructure"),
                                              paragraphStructureFeature);
    }

    {
        auto* textFont = new OrbelWidgets::Action(iconNamed("font"), tr("Font Properties"), this);
        // The shortcut goes through tr so that a translation can choose another key. It is a
        // literal because the table rows can only hold standard keys.
        textFont->setShortcut(QKeySequence(tr("Ctrl+T", "Font Button")));
        textFont->setToolTip(tr("Font"));
        textFont->setTitle(tr("Font", "AT"));
        textFont->setDescription(tr("Access the font properties for the currently selected items.", "AD"));
        connect(textFont, &QAction::triggered, this, &EditManager::textFontDialog);
        ui->textFont = textFont;
        if (registry)
            registry->registerAction(textFont, editGroup, QStringLiteral("textfont"));
    }

    for (const CommandRow& row : formatRows)
        make(row);
    // The feature is tested once for the whole table and also given to the registry with each row.
    if (FeatureMan::FeatureManager::isEnabled(notesFeature)) {
        for (const CommandRow& row : noteRows)
            make(row, notesFeature);
    }
    make(selectRow);

    // The menus come after all the tables because the lists below read the pointers at this
    // moment; a command made later would be read as null and left out.
    addMenu(ui, ui->fontStyle, {ui->fontBold, ui->fontItalic, ui->fontUnderline});
    addMenu(ui, ui->textAlignMenu, {ui->alignLeft, ui->alignCenter, ui->alignRight, ui->alignJustify});
    addMenu(ui, ui->textVAlignMenu, {ui->alignTop, ui->alignVCenter, ui->alignBottom});
    addMenu(ui, ui->fontSubSuperMenu, {ui->superscript, ui->subscript});
    // Two of these entries, fontStyle and fontSubSuperMenu, carry menus themselves and so appear
    // here as submenus.
    addMenu(ui, ui->textFontMenu,
            {ui->fontStyle, ui->fontSubSuperMenu, ui->textColor, ui->fontIncrease, ui->fontDecrease, ui->textFont});

    // The buttons and boxes.
    auto* pen = new OrbelWidgets::HighlighterPenToolButtonMenu(nullptr, colorIconSize);
    pen->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The pen reports through its own two signals, one with the colour to apply and one for taking
    // the colour away, so it does not pass through a table row.
    connect(pen, &OrbelWidgets::HighlighterPenToolButtonMenu::applyHighlighterPen, this,
            &EditManager::setTextBackgroundColor);
    connect(pen, &OrbelWidgets::HighlighterPenToolButtonMenu::resetHighlighterPen, this,
            &EditManager::resetTextBackgroundColor);
    ui->highlighterPen = pen;

    auto* fonts = new QFontComboBox();
    fonts->setEditable(false);
    fonts->setToolTip(tr("Font"));
    fonts->setWhatsThis(tr("Shows the font type of the text you add.<br><br>Click here to select a new font type for "
                           "the text.<br><br>The font type of a currently selected item is set to the selected type."));
    // currentFontChanged is also sent when code sets the box to mirror the view. setTextFamily
    // therefore ignores calls during an update, or showing a font would apply it.
    connect(fonts, &QFontComboBox::currentFontChanged, this, &EditManager::setFontFamily);
    ui->fontSelection = fonts;

    auto* sizes = new QComboBox();
    sizes->setEditable(true);
    // A typed size such as 13 is used without being added to the list, which keeps the list to the
    // standard sizes.
    sizes->setInsertPolicy(QComboBox::NoInsert);
    sizes->setDuplicatesEnabled(false);
    sizes->setToolTip(tr("Font point size"));
    sizes->setWhatsThis(tr("Shows the font size of the text you add.<br><br>Click here to select a new font point "
                           "size for the text.<br><br>The font size of a currently selected item is set to the "
                           "selected size."));
    for (int size : QFontDatabase::standardSizes())
        sizes->addItem(QString::number(size), size);
    // Set before the connection below is made, so showing the application's default size does not
    // call setTextSize.
    sizes->setCurrentText(QString::number(QApplication::font().pointSize()));
    // Sent for each change of the text, by list or by keyboard, and also when code sets the box.
    // setTextSize has to cope with half-typed and empty text.
    connect(sizes, &QComboBox::currentTextChanged, this, &EditManager::setTextSize);
    // Choosing a size keeps the edit view current.
    if (UIUtil::WidgetActivationSwitcherQueue::hasInstance())
        UIUtil::WidgetActivationSwitcherQueue::Instance()->addIgnoredWidget(sizes, true);
    ui->fontSizes = sizes;

    // Holds the very same alignment commands as the textAlignMenu, so a check mark set on one
    // shows in both places.
    auto* horizontal = new UIUtil::ToolButtonMenu(nullptr);
    horizontal->menu()->addActions({ui->alignLeft, ui->alignCenter, ui->alignRight, ui->alignJustify});
    // The default action gives the button its first icon and is what a plain click triggers.
    horizontal->setDefaultAction(ui->alignLeft);
    ui->horizontalAlignMenu = horizontal;

    auto* vertical = new UIUtil::ToolButtonMenu(nullptr);
    vertical->menu()->addActions({ui->alignTop, ui->alignVCenter, ui->alignBottom});
    vertical->setDefaultAction(ui->alignTop);
    ui->verticalAlignMenu = vertical;

    auto* script = new UIUtil::ToolButtonMenu(nullptr);
    script->menu()->setTitle(tr("Superscript/Subscript"));
    // Picks from the same two commands as the font index menu; unchecking either returns the text
    // to normal height.
    script->menu()->addActions({ui->superscript, ui->subscript});
    script->setDefaultAction(ui->superscript);
    ui->superSubscriptMenu = script;

    auto* lists = new OrbelWidgets::ListStyleToolButtonMenu(nullptr);
    lists->setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(lists, &OrbelWidgets::ListStyleToolButtonMenu::styleActivated, this, &EditManager::editListStyle);
    ui->listStyleMenu = lists;

    // Registered only after the controls are fully set up. The horizontal alignment goes in as a
    // button, while the vertical alignment and the superscript/subscript choice go in as their
    // menus.
    if (registry) {
        registry->registerHighlighterPenButton(pen, editGroup, QStringLiteral("highlighterpen"),
                                               tr("Highlighter Pen"));
        registry->registerFontComboBox(fonts, editGroup, QStringLiteral("fontselection"),
                                       tr("Font Selection Combo Box"));
        registry->registerComboBox(sizes, editGroup, QStringLiteral("fontsizes"), tr("Font Size Combo Box"));
        registry->registerMenuButton(horizontal, editGroup, QStringLiteral("horizontalalignmenu"),
                                     tr("Horizontal Alignment"));
        registry->registerMenu(vertical->menu(), editGroup, QStringLiteral("verticalalignmenu"));
        registry->registerMenu(script->menu(), editGroup, QStringLiteral("supersubscriptmenu"));
        registry->registerListStyleButton(lists, editGroup, QStringLiteral("liststylemenu"), tr("List Style"));
    }
}

// Nothing is left to do at this point, as destroyActions both deletes the objects and resets their
// pointers.
void EditManager::afterDestroyActions() {}

// Hooks the manager to document locks and the clipboard. The unique connections make a second call
// harmless: a signal still runs each slot once.
void EditManager::start()
{
    OrbelBase::Container* owner = Manager::container();
    if (DocMan::DocumentManager* documents = owner ? owner->documentManager() : nullptr) {
        connect(documents, &DocMan::DocumentManager::docLocked, this, &EditManager::onDocLocked,
                Qt::UniqueConnection);
        connect(documents, &DocMan::DocumentManager::docUnlocked, this, &EditManager::onDocUnlocked,
                Qt::UniqueConnection);
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // Must be connected before updateButtons. Qt runs slots in the order they were connected,
        // so the outdated paste answers are gone by the time the buttons are refreshed.
        connect(clipboard, &QClipboard::dataChanged, this, &EditManager::handleClipboardChanged,
                Qt::UniqueConnection);
        connect(clipboard, &QClipboard::dataChanged, this, &EditManager::updateButtons, Qt::UniqueConnection);
    }
}

void EditManager::attachWindow(QObject*) {}

void EditManager::setMainWindow(QObject*) {}

// May be called more than once: the deleted objects leave null pointers, and deleting null does
// nothing. The destructor relies on this when the commands were already destroyed before.
void EditManager::destroyActions()
{
    if (!m_ui)
        return;
    EditManagerUI& ui = *m_ui;
    // The widgets first: they hold the commands in their menus.
    delete ui.highlighterPen.data();
    delete ui.fontSelection.data();
    delete ui.fontSizes.data();
    delete ui.horizontalAlignMenu.data();
    delete ui.verticalAlignMenu.data();
    delete ui.superSubscriptMenu.data();
    delete ui.listStyleMenu.data();
    // The menus do not own the commands added to them, so deleting a menu leaves its entries alive
    // for the steps below. as_const keeps the loop from detaching the list.
    for (const QPointer<QMenu>& menu : std::as_const(ui.commandMenus))
        delete menu.data();
    // Deletes through the field of each row, so a command added to one of these tables is cleaned
    // up without a change here. A new table, however, needs its own call below.
    auto dropRows = [&ui](const auto& rows) {
        for (const CommandRow& row : rows)
            delete (ui.*row.field).data();
    };
    dropRows(clipboardAndImageRows);
    dropRows(fontRows);
    dropRows(formatRows);
    // Safe to run with the notes feature off, as the fields are then null.
    dropRows(noteRows);
    delete (ui.*selectRow.field).data();
    // The zoom steps, the text colour, the paragraph structure and textFont belong to no command
    // table, so they are deleted one by one from here on.
    for (const QPointer<QAction>& zoom : ui.imageZoomPercent)
        delete zoom.data();
    delete ui.textColor.data();
    delete ui.paragraphStructure.data();
    delete ui.textFont.data();
    // Starts again from an empty set, which also drops the list of menus; otherwise a later
    // createActions would append to a list of dead entries.
    ui = EditManagerUI();
}

// --- Views ---

EditView* EditManager::currentEditView() const
{
    // Null when no edit view is tracked. Callers ask again for each command instead of keeping the
    // result, since the view can go at any time.
    return m_trackedView.view();
}

// Makes a newly focused edit view the target of the commands. Focus on something that is not an
// edit view keeps the present target, so a click into another widget does not lose it by this
// path.
void EditManager::onObjectFocusActivated(QObject* view)
{
    Manager::onObjectFocusActivated(view);
    // Stops for the view already tracked as well, so its signals are not hooked up anew. The cast
    // works because a view is both a QObject and an EditView.
    if (!view || view == m_trackedView.object() || !dynamic_cast<EditView*>(view))
        return;
    // A tracked view that goes leaves no target and no enabled command.
    m_trackedView.track(view, this,
                        {"selectionChanged()", "textChanged()", "cursorPositionChanged()", "stateChanged()",
                         "zoomChanged()", "imageChanged()"},
                        [this] { updateActions(nullptr, m_ui.get()); });
}

// Releases whatever view is tracked, without comparing it with the one given. When focus moves
// between two edit views, the old one must be reported here before the new one is activated.
void EditManager::onObjectFocusDeactivated(QObject* view)
{
    Manager::onObjectFocusDeactivated(view);
    if (view && dynamic_cast<EditView*>(view))
        m_trackedView.release();
}

// Ignores late signals from a view that is no longer the target; the buttons show the state of the
// tracked view alone.
void EditManager::onViewChanged(QObject* view)
{
    if (view && view == m_trackedView.object())
        updateButtons();
}

// The paste answer is dropped for whichever view goes, but the commands are switched off only if
// it was the target. Passing no view to updateActions is the same step as when a tracked view
// disappears.
void EditManager::onViewRemoved(QObject* view)
{
    forgetPasteAnswer(view);
    if (view == m_trackedView.object())
        updateActions(nullptr, m_ui.get());
}

// --- Guards ---

bool EditManager::lockedByOther() const
{
    // A lock held by this manager does not count, so its own editing is not held back by it. The
    // slots test this when they run, as a lock can come after a menu or dialog was opened.
    return isDocLocked() && !isDocLockedByThis();
}

// The guard for the format, alignment and note commands: blocking the manager's signals also makes
// these slots do nothing, because they see no view.
EditView* EditManager::unblockedView() const
{
    return signalsBlocked() ? nullptr : currentEditView();
}

// The guard for the font and size boxes, whose change signals do not tell a user's choice from a
// value set by code. With an update depth of 1 or more the slot sees no view, so mirroring a
// view's font cannot write it back.
EditView* EditManager::viewOutsideUpdate() const
{
    return updateDepth() > 0 ? nullptr : currentEditView();
}

// --- Helpers for the views ---

void EditManager::addPasteHereToPieMenu(EditView* view, UIUtil::PieMenu* menu, bool skip)
{
    // The entry appears only if the view can paste at a position and the paste answer for it is
    // yes. The answers are kept by QObject, hence the cast from the interface.
    if (skip || !view || !menu || !view->canPasteAtPos() || !pasteAnswer(dynamic_cast<QObject*>(view)))
        return;
    // The slot is given by name, so renaming editPasteAtPos is not caught by the compiler here.
    menu->insertItem(iconNamed("paste", menu->iconSize()), this, SLOT(editPasteAtPos()), -1);
}

void EditManager::addPasteHereToMenu(EditView* view, QMenu* menu, bool skip)
{
    if (skip || !view || !menu || !view->canPasteAtPos() || !pasteAnswer(dynamic_cast<QObject*>(view)))
        return;
    // Runs editPasteAtPos, not editPaste, so the content goes to the view's position. The manager
    // is the receiver, and the lock is tested when the entry is chosen.
    QAction* entry = menu->addAction(iconNamed("paste", 16), tr("Paste &Here"), this, &EditManager::editPasteAtPos);
    entry->setShortcut(QKeySequence::Paste);
}

// Adds fresh entries that forward to the real commands instead of the commands themselves, so the
// icon size and check marks can suit this menu without touching the tool bars. The menu owns the
// entries. Disabled or missing commands are left out, not shown greyed.
void EditManager::addFontActionsToMenu(QMenu* menu, int iconSize, const QFont& font)
{
    if (!menu || !m_ui)
        return;
    const EditManagerUI& ui = *m_ui;
    auto usable = [](QAction* command) { return command && command->isEnabled(); };
    auto addCheck = [&](QAction* command, const char* icon, bool checked) {
        if (!usable(command))
            return;
        // Triggering the command flips its own check state before its slot runs. With fontBold
        // unchecked, choosing the entry checks it, and textBold then reads true and sets bold. The
        // entry's own mark is only for show, so the command has to be in step with the text
        // beforehand.
        QAction* entry = menu->addAction(iconNamed(icon, iconSize), command->text(), command, &QAction::trigger);
        entry->setShortcut(command->shortcut());
        entry->setCheckable(true);
        entry->setChecked(checked);
    };
    auto addEntry = [&](QAction* command, const char* icon, const QString& text) {
        if (!usable(command))
            return;
        QAction* entry = menu->addAction(icon ? iconNamed(icon, iconSize) : QIcon(), text, command, &QAction::trigger);
        entry->setShortcut(command->shortcut());
    };
    // On Qt's weight scale Medium is 500 and stays unticked, while DemiBold at 600 and Bold at 700
    // are ticked.
    addCheck(ui.fontBold, "bold", font.weight() > 500);
    // Oblique text counts as italic too, since only the normal style is left unticked.
    addCheck(ui.fontItalic, "italic", font.style() != QFont::StyleNormal);
    addCheck(ui.fontUnderline, "underline", font.underline());
    // Tested here although addEntry tests it as well: the text is read for the argument before
    // addEntry is entered, and a null pointer would fail there.
    if (ui.fontIncrease)
        addEntry(ui.fontIncrease, "increasefontsize", ui.fontIncrease->text());
    if (ui.fontDecrease)
        addEntry(ui.fontDecrease, "decreasefontsize", ui.fontDecrease->text());
    addEntry(ui.textColor, nullptr, tr("&Text Color..."));
    // The pen is a button, not a command, so addEntry cannot take it; the entry clicks the button
    // instead.
    if (ui.highlighterPen && ui.highlighterPen->isEnabled()) {
        QAction* entry = menu->addAction(tr("&Apply Highlighter Pen..."), ui.highlighterPen.data(),
                                         &QAbstractButton::click);
        entry->setShortcut(ui.highlighterPen->shortcut());
    }
    addEntry(ui.textFont, nullptr, tr("&Font..."));
}

// --- Command slots ---

void EditManager::onDocLocked(int, const QString& key)
{
    // The manager's own lock changes nothing about what it may edit, so the buttons are refreshed
    // only for the locks of others. The same holds for unlocking below.
    if (key != name())
        updateButtons();
}

void EditManager::onDocUnlocked(int, const QString& key)
{
    if (key != name())
        updateButtons();
}

// Copying leaves the document as it is, so it works without a lock test, unlike cut, paste and
// delete.
void EditManager::editCopy()
{
    if (EditView* view = currentEditView())
        view->editCopy();
}

void EditManager::editPaste()
{
    EditView* view = currentEditView();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!view || !clipboard || lockedByOther())
        return;
    // The data belongs to the clipboard and may become invalid once control returns to the event
    // loop, so the view has to use it during the call and must not keep the pointer.
    view->editPaste(clipboard->mimeData(QClipboard::Clipboard));
}

void EditManager::editPasteAtPos()
{
    EditView* view = currentEditView();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!view || !clipboard || lockedByOther())
        return;
    view->editPasteAtPos(clipboard->mimeData(QClipboard::Clipboard));
}

void EditManager::editCut()
{
    EditView* view = currentEditView();
    // Tested here as well as through the enabled state of the command, since the slot can also be
    // called directly.
    if (view && !lockedByOther())
        view->editCut();
}

void EditManager::editDelete()
{
    EditView* view = currentEditView();
    if (view && !lockedByOther())
        view->editDelete();
}

void EditManager::editSelectAll()
{
    // A selection is not part of the text, so another party's lock does not stop it.
    if (EditView* view = currentEditView())
        view->editSelectAll();
}

void EditManager::editUnselectAll()
{
    if (EditView* view = currentEditView())
        view->editUnselectAll();
}

void EditManager::editSaveImage()
{
    if (EditView* view = currentEditView())
        view->editSaveImage();
}

void EditManager::editOpenImage()
{
    if (EditView* view = currentEditView())
        view->editOpenImage();
}

void EditManager::editZoomImageIn()
{
    if (EditView* view = currentEditView())
        view->editZoomImageIn();
}

void EditManager::editZoomImageOut()
{
    if (EditView* view = currentEditView())
        view->editZoomImageOut();
}

void EditManager::editZoomImageToFit()
{
    if (EditView* view = currentEditView())
        view->editZoomImageToFit();
}

// Hands the view the text with its percent sign, such as "25%", not a number. The view decides how
// to read it.
void EditManager::setImageZoom(const char* percent)
{
    if (EditView* view = currentEditView())
        view->setImageZoom(QString::fromLatin1(percent));
}

// The table's slots take no argument, so each fixed step needs a small slot of its own that
// supplies the text.
void EditManager::editZoomImage25Percent() { setImageZoom("25%"); }
void EditManager::editZoomImage50Percent() { setImageZoom("50%"); }
void EditManager::editZoomImage75Percent() { setImageZoom("75%"); }
void EditManager::editZoomImage100Percent() { setImageZoom("100%"); }
void EditManager::editZoomImage125Percent() { setImageZoom("125%"); }
void EditManager::editZoomImage150Percent() { setImageZoom("150%"); }
void EditManager::editZoomImage175Percent() { setImageZoom("175%"); }
void EditManager::editZoomImage200Percent() { setImageZoom("200%"); }

// Opens the dialog without waiting for it, so the view, its focus and even the program's state can
// change before a font is chosen.
void EditManager::textFontDialog()
{
    EditView* view = currentEditView();
    if (!view)
        return;
    OrbelBase::Container* owner = Manager::container();
    auto* dialog = new QFontDialog(view->currentFont().value, owner ? owner->mainWindow() : nullptr);
    dialog->setModal(true);
    // Nobody keeps a pointer to the dialog, so it must delete itself on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(QStringLiteral("editfontdialog"));
    // The font goes to the view the dialog was opened for, if it still is.
    QPointer<QObject> target = m_trackedView.object();
    // The guarded pointer turns null if the view is deleted meanwhile. The cast of null then gives
    // null and the chosen font is dropped.
    connect(dialog, &QFontDialog::fontSelected, this, [target](const QFont& font) {
        if (auto* chosen = dynamic_cast<EditView*>(target.data()))
            chosen->setTextFont(font);
    });
    dialog->open();
}

void EditManager::textColorDialog()
{
    EditView* view = currentEditView();
    if (!view || lockedByOther())
        return;
    OrbelBase::Container* owner = Manager::container();
    // The colour arrives later through setTextColor, named here as text, so its signature has to
    // stay in step. That slot looks up the view and the lock again at that moment.
    UIUtil::openColorDialog(owner ? owner->mainWindow() : nullptr, tr("Select Text Color"),
                            view->currentTextColor().value, this, SLOT(setTextColor(QColor)));
}

void EditManager::setTextFamily(const QString& family)
{
    EditView* view = viewOutsideUpdate();
    // Choosing the family the text already has would only make a needless change, so it stops
    // here.
    if (!view || family == view->currentFontFamily())
        return;
    // With the whole text selected the change is meant for the subtree as well, so the view gets
    // the wider call. Size and background reset make the same choice.
    if (view->isWholeTextSelected())
        view->setSubtreeTextFontFamily(family);
    else
        view->setTextFontFamily(family);
}

void EditManager::setFontFamily(const QFont& font)
{
    // Reduces the font to one family name, as setTextFamily compares and stores names.
    setTextFamily(UIUtil::primaryFontFamily(font));
}

void EditManager::setTextSize(const QString& text)
{
    EditView* view = viewOutsideUpdate();
    if (!view)
        return;
    // Text that is no number gives 0 and falls to the range test with the rest: "12" passes, while
    // "abc" (0) and "1000" are refused and the box is refreshed. Empty text is left alone, so the
    // user can clear the box and type a new size.
    const int size = text.toInt();
    if (size < 1 || size > 999) {
        // A huge size makes every glyph a huge picture, and none is no size:
        // the box shows the view's size again.
        if (!text.isEmpty())
            updateButtons();
        return;
    }
    // Stops an unchanged size from becoming an edit, for instance when the list entry already in
    // use is picked again.
    if (size == view->currentFontPointSize())
        return;
    if (view->isWholeTextSelected())
        view->setSubtreeTextPointSize(size);
    else
        view->setTextPointSize(size);
}

void EditManager::setTextColor(const QColor& color)
{
    // Tested again although textColorDialog did so, because the lock may have come while the
    // dialog was open.
    if (lockedByOther())
        return;
    if (EditView* view = currentEditView())
        view->setTextColor(color);
    // The button takes the colour even if no view is current, and the refresh that follows may
    // then bring it into line with the view.
    if (m_ui && m_ui->textColor)
        m_ui->textColor->setTextColor(color);
    updateButtons();
}

void EditManager::setTextBackgroundColor(const QColor& color)
{
    EditView* view = currentEditView();
    if (view && !lockedByOther())
        view->setTextBackgroundColor(color);
}

void EditManager::resetTextBackgroundColor()
{
    EditView* view = viewOutsideUpdate();
    if (!view || lockedByOther())
        return;
    // Follows the same rule as font family and size: a fully selected text is reset together with
    // its subtree.
    if (view->isWholeTextSelected())
        view->resetSubtreeTextBackgroundColor();
    else
        view->resetTextBackgroundColor();
}

// A checkable command changes its state before it sends triggered, so isChecked already gives the
// wanted value: a click on an unchecked Bold arrives as true. Italic and underline work the same
// way.
void EditManager::textBold()
{
    EditView* view = unblockedView();
    if (!view || !m_ui || !m_ui->fontBold)
        return;
    view->setTextBold(m_ui->fontBold->isChecked());
    // The view may not have taken the change as asked, so the buttons are set again from what it
    // reports.
    updateButtons();
}

void EditManager::textItalic()
{
    EditView* view = unblockedView();
    if (!view || !m_ui || !m_ui->fontItalic)
        return;
    view->setTextItalic(m_ui->fontItalic->isChecked());
    updateButtons();
}

void EditManager::textUnderline()
{
    EditView* view = unblockedView();
    if (!view || !m_ui || !m_ui->fontUnderline)
        return;
    view->setTextUnderline(m_ui->fontUnderline->isChecked());
    updateButtons();
}

void EditManager::increaseFontSize()
{
    // The size of the step is the view's affair; the refresh then shows the new size in the box.
    if (EditView* view = unblockedView()) {
        view->increaseFontSize();
        updateButtons();
    }
}

void EditManager::decreaseFontSize()
{
    if (EditView* view = unblockedView()) {
        view->decreaseFontSize();
        updateButtons();
    }
}

// Takes one of Qt's horizontal alignment flags. Left, center, right and justify exclude each
// other, and the refresh afterwards lets the four buttons show the one in force.
void EditManager::applyHorizontalAlignment(int alignment)
{
    if (EditView* view = unblockedView()) {
        view->setTextAlignment(alignment);
        updateButtons();
    }
}

void EditManager::editAlignLeft() { applyHorizontalAlignment(Qt::AlignLeft); }
void EditManager::editAlignRight() { applyHorizontalAlignment(Qt::AlignRight); }
void EditManager::editAlignCenter() { applyHorizontalAlignment(Qt::AlignHCenter); }
void EditManager::editAlignJustify() { applyHorizontalAlignment(Qt::AlignJustify); }

void EditManager::editAlignTop()
{
    // Vertical alignment uses the same view call as horizontal. The view can tell them apart
    // because Qt gives the vertical flags bits of their own.
    if (EditView* view = unblockedView())
        view->setTextAlignment(Qt::AlignTop);
}

void EditManager::editAlignVCenter()
{
    if (EditView* view = unblockedView())
        view->setTextAlignment(Qt::AlignVCenter);
}

void EditManager::editAlignBottom()
{
    if (EditView* view = unblockedView())
        view->setTextAlignment(Qt::AlignBottom);
}

void EditManager::editAlignNormal()
{
    // The numbers match Qt's character alignments: 0 is normal, 1 superscript and 2 subscript.
    if (EditView* view = unblockedView())
        view->setCharVerticalAlignment(0);
}

void EditManager::editAlignSuperScript()
{
    EditView* view = unblockedView();
    if (!view || !m_ui || !m_ui->superscript)
        return;
    // The first click checks the command and sends 1, the next unchecks it and sends 0. As the
    // text holds a single value, choosing subscript (2) replaces superscript instead of adding to
    // it.
    view->setCharVerticalAlignment(m_ui->superscript->isChecked() ? 1 : 0);
    updateButtons();
}

void EditManager::editAlignSubScript()
{
    EditView* view = unblockedView();
    if (!view || !m_ui || !m_ui->subscript)
        return;
    view->setCharVerticalAlignment(m_ui->subscript->isChecked() ? 2 : 0);
    updateButtons();
}

void EditManager::editListStyle(QTextListFormat::Style style)
{
    if (EditView* view = unblockedView()) {
        view->setListStyle(style);
        updateButtons();
    }
}

void EditManager::editAddNote()
{
    EditView* view = unblockedView();
    // The view is asked at the time of the call, since whether a note fits can depend on where the
    // cursor stands. Moving between notes below uses the same test.
    if (view && view->canAddNote())
        view->editAddNote();
}

void EditManager::editPreviousNote()
{
    EditView* view = unblockedView();
    if (view && view->canAddNote())
        view->editPreviousNote();
}

void EditManager::editNextNote()
{
    EditView* view = unblockedView();
    if (view && view->canAddNote())
        view->editNextNote();
}

void EditManager::setShowParagraphStructure(bool show)
{
    EditView* view = currentEditView();
    // The switch writes the document's text view style.
    if (!view || lockedByOther() || view->showParagraphStructure() == show)
        return;
    // Reached only for a real change, so repeating the present state does not write to the
    // document.
    view->setShowParagraphStructure(show);
    updateButtons();
}

void EditManager::handleClipboardChanged()
{
    // Clearing the map alone would leave the connections in place, as letting go of a connection
    // handle does not disconnect it. They are therefore cut first, then both maps are emptied
    // together.
    for (const QMetaObject::Connection& connection : std::as_const(m_pasteCacheWatch))
        disconnect(connection);
    m_pasteCacheWatch.clear();
    m_pasteCache.clear();
}

void EditManager::forgetPasteAnswer(QObject* view)
{
    if (!view)
        return;
    // Works for a view without an entry too: take then gives an empty connection, and
    // disconnecting that does nothing. Removing both entries also matters because a new view could
    // be given the same address and would inherit the old answer.
    disconnect(m_pasteCacheWatch.take(view));
    m_pasteCache.remove(view);
}

} // namespace Orbel::EditMan
