/*
 * Defines the idea-map view options, each with its key and value type, and enters them in the
 * catalogue on request. The container and the signaller refer to these same objects by address. A
 * new option needs a definition here and a place in the registration list, and also rows in the
 * container's default table and the signaller's table, plus the reset list if it is to be
 * restored.
 */
#include "core/options/mmviewvariables.h"

#include "core/util/variabledefcatalogue.h"

using Orbel::Util::VariableDef;

namespace Orbel::MMViewOptionsUI {

namespace {

// Every idea-map view option travels with the user's exported settings.
VariableDef viewOption(const char* name, int type)
{
    // Group, scope and both flags are set here for all the options, so a change affects every one
    // of them. The signaller ignores notices whose group is not mmViewOptionsGroup.
    return VariableDef(name, mmViewOptionsGroup, type, VariableDef::GlobalScope, false, true);
}

} // namespace

namespace MMViewVariables {

const VariableDef maxIdeaIconSize = viewOption("maxideaiconsize", VariableDef::IntType);
const VariableDef restrictIdeaIconSize = viewOption("restrictideaiconsize", VariableDef::BoolType);
const VariableDef ideaIconInBackground = viewOption("ideaiconinbackground", VariableDef::BoolType);
const VariableDef ideaIconBrightness = viewOption("ideaiconbrightness", VariableDef::RealType);
const VariableDef autoTransparencyIdeaIcon = viewOption("autotransparencyideaicon", VariableDef::BoolType);
const VariableDef linkHoverTime = viewOption("linkhovertime", VariableDef::IntType);
const VariableDef minZoomFactor = viewOption("minzoomfactor", VariableDef::RealType);
const VariableDef maxZoomFactor = viewOption("maxzoomfactor", VariableDef::RealType);
const VariableDef animateOpacityOfSelectedItems = viewOption("animateopacityofselecteditems", VariableDef::BoolType);
const VariableDef useDropShadowEffect = viewOption("usedropshadoweffect", VariableDef::BoolType);
const VariableDef dropShadowBlurRadius = viewOption("dropshadowblurradius", VariableDef::RealType);
// The key has a double d in the middle and differs from the variable's name. Change notices are
// matched by this exact text, so code that uses the key directly must spell it the same way.
const VariableDef dropShadowOffset = viewOption("dropshaddowoffset", VariableDef::PointFType);
const VariableDef highlightCentralIdea = viewOption("highlightcentralidea", VariableDef::BoolType);
const VariableDef miniCanvasViewEnabled = viewOption("minicanvasviewenabled", VariableDef::BoolType);
const VariableDef miniCanvasViewAlwaysVisible = viewOption("minicanvasviewalwaysvisible", VariableDef::BoolType);
// Corner and relative size are stored as words; the container and the signaller convert them to
// and from numbers.
const VariableDef miniCanvasViewCorner = viewOption("minicanvasviewcorner", VariableDef::StringType);
const VariableDef miniCanvasViewRelativeSize = viewOption("minicanvasviewrelativesize", VariableDef::StringType);
const VariableDef miniCanvasViewVisibleSeconds = viewOption("minicanvasviewvisibleseconds", VariableDef::IntType);

} // namespace MMViewVariables

void registerMMViewVariableDefs()
{
    using namespace MMViewVariables;
    // Holds addresses, so the definitions are not copied into the list. The order differs from
    // that of the definitions above, so compare by name when checking that none is left out.
    static const VariableDef* const definitions[] = {
        &animateOpacityOfSelectedItems,
        &autoTransparencyIdeaIcon,
        &dropShadowBlurRadius,
        &dropShadowOffset,
        &highlightCentralIdea,
        &ideaIconBrightness,
        &ideaIconInBackground,
        &maxIdeaIconSize,
        &linkHoverTime,
        &maxZoomFactor,
        &minZoomFactor,
        &miniCanvasViewAlwaysVisible,
        &miniCanvasViewCorner,
        &miniCanvasViewEnabled,
        &miniCanvasViewRelativeSize,
        &miniCanvasViewVisibleSeconds,
        &restrictIdeaIconSize,
        &useDropShadowEffect,
    };
    for (const VariableDef* definition : definitions)
        Orbel::Util::VariableDefCatalogue::registerVariableDef(*definition);
}

} // namespace Orbel::MMViewOptionsUI
