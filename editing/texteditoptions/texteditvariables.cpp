/*
 * Defines the text editor's options as variable definitions and enters them in the program's
 * catalogue. Each is a constant object built by one helper, so they share group, scope and flags
 * and differ only in name and type. The registering function is handed to the application
 * environment together with the settings module.
 */
#include "editing/texteditoptions/texteditvariables.h"

#include "core/util/variabledefcatalogue.h"

using Orbel::Util::VariableDef;

namespace Orbel::TextEditOptionsUI {

namespace {

// A change to the group, the scope or the flags here applies to all the options below.
VariableDef editorOption(const char* name, int type)
{
    return VariableDef(name, textEditOptionsGroup, type, VariableDef::GlobalScope, false, true);
}

} // namespace

namespace TextEditVariables {

// The quoted name identifies the option, not the C++ identifier. After a change to it, a value
// stored under the former name is no longer found.
const VariableDef initialWidth = editorOption("texteditinitialwidth", VariableDef::IntType);
const VariableDef initialHeight = editorOption("texteditinitialheight", VariableDef::IntType);
const VariableDef toolBarsAtBottom = editorOption("textedittoolbarsatbottom", VariableDef::BoolType);
const VariableDef useMenuBar = editorOption("texteditusemenubar", VariableDef::BoolType);
const VariableDef showFileToolBar = editorOption("texteditshowfiletoolbar", VariableDef::BoolType);
const VariableDef showEditToolBar = editorOption("texteditshowedittoolbar", VariableDef::BoolType);
const VariableDef showFormatToolBar = editorOption("texteditshowformattoolbar", VariableDef::BoolType);
const VariableDef showStyleToolBar = editorOption("texteditshowstyletoolbar", VariableDef::BoolType);
const VariableDef showFontToolBar = editorOption("texteditshowfonttoolbar", VariableDef::BoolType);
const VariableDef showVAlignToolBar = editorOption("texteditshowvaligntoolbar", VariableDef::BoolType);
const VariableDef showExtraToolBar = editorOption("texteditshowextratoolbar", VariableDef::BoolType);
const VariableDef showFindToolBar = editorOption("texteditshowfindtoolbar", VariableDef::BoolType);
const VariableDef showLinksToolBar = editorOption("texteditshowlinkstoolbar", VariableDef::BoolType);
const VariableDef showUndoToolBar = editorOption("texteditshowundotoolbar", VariableDef::BoolType);
const VariableDef autoBulletList = editorOption("texteditautobulletlist", VariableDef::BoolType);
const VariableDef buttonSize = editorOption("texteditbuttonsize", VariableDef::IntType);
// Kept as an int: it holds one of the PasteTextBehaviour values that the options page attaches to
// its combo box items.
const VariableDef pasteTextBehaviour = editorOption("texteditpastetextbehaviour", VariableDef::IntType);

} // namespace TextEditVariables

void registerTextEditVariableDefs()
{
    using namespace TextEditVariables;
    // A new option has to be added here by hand as well; one left out still compiles but is not
    // registered by this function.
    const VariableDef* const definitions[] = {
        &initialWidth,      &initialHeight,     &toolBarsAtBottom, &useMenuBar,       &showFileToolBar,
        &showEditToolBar,   &showFormatToolBar, &showStyleToolBar, &showFontToolBar,  &showVAlignToolBar,
        &showExtraToolBar,  &showFindToolBar,   &showLinksToolBar, &showUndoToolBar,  &autoBulletList,
        &buttonSize,        &pasteTextBehaviour,
    };
    for (const VariableDef* definition : definitions)
        Orbel::Util::VariableDefCatalogue::registerVariableDef(*definition);
}

} // namespace Orbel::TextEditOptionsUI
