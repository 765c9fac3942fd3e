// The declarations of the text editor options, each defined once for the
// whole program.
#pragma once

#include "core/util/variabledef.h"

namespace Orbel::TextEditOptionsUI {

// The settings group of the text editor options.
constexpr int textEditOptionsGroup = 14;

namespace TextEditVariables {
extern const Orbel::Util::VariableDef initialWidth;
extern const Orbel::Util::VariableDef initialHeight;
extern const Orbel::Util::VariableDef toolBarsAtBottom;
extern const Orbel::Util::VariableDef useMenuBar;
extern const Orbel::Util::VariableDef showFileToolBar;
extern const Orbel::Util::VariableDef showEditToolBar;
extern const Orbel::Util::VariableDef showFormatToolBar;
extern const Orbel::Util::VariableDef showStyleToolBar;
extern const Orbel::Util::VariableDef showFontToolBar;
extern const Orbel::Util::VariableDef showVAlignToolBar;
extern const Orbel::Util::VariableDef showExtraToolBar;
extern const Orbel::Util::VariableDef showFindToolBar;
extern const Orbel::Util::VariableDef showLinksToolBar;
extern const Orbel::Util::VariableDef showUndoToolBar;
extern const Orbel::Util::VariableDef autoBulletList;
extern const Orbel::Util::VariableDef buttonSize;
extern const Orbel::Util::VariableDef pasteTextBehaviour;
} // namespace TextEditVariables

// What pasting text into an idea's text does.
enum PasteTextBehaviour : int {
    AlwaysAsk = 0,
    AlwaysPasteAsText = 1,
    AlwaysPasteAsQuotation = 2,
};

// Enters the seventeen declarations in the declaration catalogue.
void registerTextEditVariableDefs();

} // namespace Orbel::TextEditOptionsUI
