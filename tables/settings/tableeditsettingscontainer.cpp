/*
 * Keeps the table editor's window settings as named, typed definitions and reads and writes them
 * through the base container. The definitions at the top are the shared key: the default table
 * points to them, and the getters and setters pass them to the base class. The constructor,
 * addDefaults() and registerTableEditVariableDefs() work from that one table, while
 * removeStoredValues() has a list of its own. A new setting therefore needs a definition, a table
 * row and, if it is to be reset, an entry in that list.
 */
#include "tables/settings/tableeditsettingscontainer.h"

#include "core/util/variabledef.h"
#include "core/util/variabledefcatalogue.h"

namespace Orbel::TableEditOptionsUI {

namespace {

using Orbel::Util::VariableDef;

// Every table editor setting travels with the user's exported settings.
VariableDef option(const char* name, int type)
{
    return VariableDef(name, tableEditOptionsGroup, type, VariableDef::GlobalScope, false, true);
}

// Width and height are two separate settings; initialSize() joins them and setInitialSize() splits
// them again.
const VariableDef initialWidth = option("tableeditinitialwidth", VariableDef::IntType);
const VariableDef initialHeight = option("tableeditinitialheight", VariableDef::IntType);
const VariableDef toolbarsAtBottomDef = option("tableedittoolbarsatbottom", VariableDef::BoolType);
const VariableDef useMenuBarDef = option("tableeditusemenubar", VariableDef::BoolType);
const VariableDef showFile = option("tableeditshowfiletoolbar", VariableDef::BoolType);
const VariableDef showEdit = option("tableeditshowedittoolbar", VariableDef::BoolType);
const VariableDef showFormat = option("tableeditshowformattoolbar", VariableDef::BoolType);
const VariableDef showStyle = option("tableeditshowstyletoolbar", VariableDef::BoolType);
const VariableDef showFont = option("tableeditshowfonttoolbar", VariableDef::BoolType);
const VariableDef showVAlign = option("tableeditshowvaligntoolbar", VariableDef::BoolType);
const VariableDef showExtra = option("tableeditshowextratoolbar", VariableDef::BoolType);
const VariableDef showFind = option("tableeditshowfindtoolbar", VariableDef::BoolType);
const VariableDef showLinks = option("tableeditshowlinkstoolbar", VariableDef::BoolType);
const VariableDef showUndo = option("tableeditshowundotoolbar", VariableDef::BoolType);
// Has a getter but no setter in this class, and removeStoredValues() leaves it out.
const VariableDef showTable = option("tableeditshowtabletoolbar", VariableDef::BoolType);
const VariableDef buttonSizeDef = option("tableeditbuttonsize", VariableDef::IntType);

// Defaults are given as text whatever the setting's type, so the width is "800" and not 800. Rows
// hold pointers to the definitions above, which live as long as the program. The row of null
// pointers must stay last, because the loop in registerTableEditVariableDefs() stops there.
const Orbel::UIUtil::VariableDefault defaultTable[] = {
    { &initialWidth, "800" },
    { &initialHeight, "600" },
    { &toolbarsAtBottomDef, "false" },
    { &useMenuBarDef, "false" },
    { &showFile, "true" },
    { &showEdit, "true" },
    { &showFormat, "true" },
    { &showStyle, "true" },
    { &showFont, "true" },
    { &showVAlign, "true" },
    { &showExtra, "true" },
    { &showFind, "true" },
    { &showLinks, "true" },
    { &showUndo, "true" },
    { &showTable, "true" },
    { &buttonSizeDef, "16" },
    { nullptr, nullptr },
};

} // namespace

TableEditSettingsContainer::TableEditSettingsContainer(Orbel::Util::VariableContainer* store,
                                                       Orbel::UIUtil::VariableDeclarationTable* declarations)
    : SettingsContainer(store, declarations)
{
    addVariables(defaultTable);
}

TableEditSettingsContainer::~TableEditSettingsContainer() = default;

void TableEditSettingsContainer::addDefaults(int phase)
{
    if (phase == 0)
        addVariables(defaultTable);
}

QSize TableEditSettingsContainer::initialSize() const
{
    // With both defaults in force this gives 800 by 600.
    return QSize(intValue(initialWidth), intValue(initialHeight));
}

void TableEditSettingsContainer::setInitialSize(const QSize& size)
{
    // An unchanged size writes nothing. Going from 800 by 600 to 800 by 700 passes this test and
    // writes both numbers, the 800 included.
    if (intValue(initialWidth) == size.width() && intValue(initialHeight) == size.height())
        return;
    writeValue(initialWidth, size.width());
    writeValue(initialHeight, size.height());
}

// This getter and the ones below each read one definition. A setter must name the same definition
// as its getter, or a changed value would not be read back.
bool TableEditSettingsContainer::toolbarsAtBottom() const
{
    return boolValue(toolbarsAtBottomDef);
}

void TableEditSettingsContainer::setToolbarsAtBottom(bool on)
{
    setBoolValue(toolbarsAtBottomDef, on);
}

bool TableEditSettingsContainer::useMenuBar() const
{
    return boolValue(useMenuBarDef);
}

void TableEditSettingsContainer::setUseMenuBar(bool on)
{
    setBoolValue(useMenuBarDef, on);
}

bool TableEditSettingsContainer::showFileToolbar() const
{
    return boolValue(showFile);
}

void TableEditSettingsContainer::setShowFileToolbar(bool on)
{
    setBoolValue(showFile, on);
}

bool TableEditSettingsContainer::showEditToolbar() const
{
    return boolValue(showEdit);
}

void TableEditSettingsContainer::setShowEditToolbar(bool on)
{
    setBoolValue(showEdit, on);
}

bool TableEditSettingsContainer::showFormatToolbar() const
{
    return boolValue(showFormat);
}

void TableEditSettingsContainer::setShowFormatToolbar(bool on)
{
    setBoolValue(showFormat, on);
}

bool TableEditSettingsContainer::showStyleToolbar() const
{
    return boolValue(showStyle);
}

void TableEditSettingsContainer::setShowStyleToolbar(bool on)
{
    setBoolValue(showStyle, on);
}

bool TableEditSettingsContainer::showFontToolbar() const
{
    return boolValue(showFont);
}

void TableEditSettingsContainer::setShowFontToolbar(bool on)
{
    setBoolValue(showFont, on);
}

bool TableEditSettingsContainer::showVAlignToolbar() const
{
    return boolValue(showVAlign);
}

void TableEditSettingsContainer::setShowVAlignToolbar(bool on)
{
    setBoolValue(showVAlign, on);
}

bool TableEditSettingsContainer::showExtraToolbar() const
{
    return boolValue(showExtra);
}

void TableEditSettingsContainer::setShowExtraToolbar(bool on)
{
    setBoolValue(showExtra, on);
}

bool TableEditSettingsContainer::showFindToolbar() const
{
    return boolValue(showFind);
}

void TableEditSettingsContainer::setShowFindToolbar(bool on)
{
    setBoolValue(showFind, on);
}

bool TableEditSettingsContainer::showLinksToolbar() const
{
    return boolValue(showLinks);
}

void TableEditSettingsContainer::setShowLinksToolbar(bool on)
{
    setBoolValue(showLinks, on);
}

bool TableEditSettingsContainer::showUndoToolbar() const
{
    return boolValue(showUndo);
}

void TableEditSettingsContainer::setShowUndoToolbar(bool on)
{
    setBoolValue(showUndo, on);
}

bool TableEditSettingsContainer::showTableToolbar() const
{
    return boolValue(showTable);
}

// The number is handed on as stored; it is 16 while the default applies.
int TableEditSettingsContainer::buttonSize() const
{
    return intValue(buttonSizeDef);
}

void TableEditSettingsContainer::setButtonSize(int size)
{
    setIntValue(buttonSizeDef, size);
}

void TableEditSettingsContainer::removeStoredValues()
{
    // The list is written out by hand and names fifteen of the sixteen definitions, so a row added
    // to defaultTable is not reset until it is added here too. It holds pointers, so the
    // definitions are not copied.
    for (const VariableDef* definition :
         { &initialWidth, &initialHeight, &useMenuBarDef, &toolbarsAtBottomDef, &showFile, &showEdit, &showFormat,
           &showStyle, &showFont, &showVAlign, &showLinks, &showExtra, &showFind, &showUndo, &buttonSizeDef })
        resetValue(*definition);
}

// Needs no container or store, as it walks the default table and passes on the definitions without
// their default texts. Call it once this file's static objects are built: a call from another
// file's static initializer could come before the definitions are constructed.
void registerTableEditVariableDefs()
{
    for (const Orbel::UIUtil::VariableDefault* row = defaultTable; row->definition; ++row)
        Orbel::Util::VariableDefCatalogue::registerVariableDef(*row->definition);
}

} // namespace Orbel::TableEditOptionsUI
