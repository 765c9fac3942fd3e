#pragma once

#include "core/util/variabledef.h"

// The declarations of the idea-map view options, each defined once for the
// whole program.
namespace Orbel::MMViewOptionsUI {

// The settings group of the idea-map view options.
constexpr int mmViewOptionsGroup = 5;

namespace MMViewVariables {

extern const Orbel::Util::VariableDef maxIdeaIconSize;
extern const Orbel::Util::VariableDef restrictIdeaIconSize;
extern const Orbel::Util::VariableDef ideaIconInBackground;
extern const Orbel::Util::VariableDef ideaIconBrightness;
extern const Orbel::Util::VariableDef autoTransparencyIdeaIcon;
extern const Orbel::Util::VariableDef linkHoverTime;
extern const Orbel::Util::VariableDef minZoomFactor;
extern const Orbel::Util::VariableDef maxZoomFactor;
extern const Orbel::Util::VariableDef animateOpacityOfSelectedItems;
extern const Orbel::Util::VariableDef useDropShadowEffect;
extern const Orbel::Util::VariableDef dropShadowBlurRadius;
// The key is spelled "dropshaddowoffset".
extern const Orbel::Util::VariableDef dropShadowOffset;
extern const Orbel::Util::VariableDef highlightCentralIdea;
extern const Orbel::Util::VariableDef miniCanvasViewEnabled;
extern const Orbel::Util::VariableDef miniCanvasViewAlwaysVisible;
extern const Orbel::Util::VariableDef miniCanvasViewCorner;
extern const Orbel::Util::VariableDef miniCanvasViewRelativeSize;
extern const Orbel::Util::VariableDef miniCanvasViewVisibleSeconds;

} // namespace MMViewVariables

// Enters the eighteen declarations in the declaration catalogue.
void registerMMViewVariableDefs();

} // namespace Orbel::MMViewOptionsUI
