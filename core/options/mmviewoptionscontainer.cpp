/*
 * Reads and writes the idea-map view options through a shared variable store, turning stored
 * values into numbers, switches, points and enum values. The constructor declares the options from
 * a table of text defaults, after which getters convert on each call and keep no copy. Several
 * setters compare with the current value first, so that an unchanged value causes no write. A
 * signaller, made on demand, reports changes in the store, and a file-level pointer gives the
 * program one common container.
 */
#include "core/options/mmviewoptionscontainer.h"

#include "core/global/enums.h"
#include "core/options/mmviewoptionssignaller.h"
#include "core/options/mmviewvariables.h"
#include "core/util/variabledef.h"

#include <QVariant>

namespace Orbel::MMViewOptionsUI {

namespace {

namespace Var = MMViewVariables;
namespace Enums = Orbel::Global::Enums;

// Null until setMMViewOptions() is called, and null again once the container it points to is
// destroyed.
MMViewOptionsContainer* programOptions = nullptr;

// Defaults are written as text whatever the type of the option: "0.7" stands for a real number and
// "1.0,1.0" for a point. The row of nulls closes the table, so a new option goes above it. Corner
// and relative size use the same words the enum converters read; "medium", for example, comes back
// from miniCanvasViewRelativeSize() as 1.
const Orbel::UIUtil::VariableDefault defaultTable[] = {
    { &Var::maxIdeaIconSize, "512" },
    { &Var::restrictIdeaIconSize, "false" },
    { &Var::ideaIconInBackground, "true" },
    { &Var::ideaIconBrightness, "0.7" },
    { &Var::autoTransparencyIdeaIcon, "true" },
    { &Var::linkHoverTime, "5" },
    { &Var::minZoomFactor, "0.05" },
    { &Var::maxZoomFactor, "4.0" },
    { &Var::animateOpacityOfSelectedItems, "true" },
    { &Var::useDropShadowEffect, "true" },
    { &Var::dropShadowBlurRadius, "5.0" },
    { &Var::dropShadowOffset, "1.0,1.0" },
    { &Var::highlightCentralIdea, "true" },
    { &Var::miniCanvasViewEnabled, "true" },
    { &Var::miniCanvasViewAlwaysVisible, "false" },
    { &Var::miniCanvasViewCorner, "bottomleft" },
    { &Var::miniCanvasViewRelativeSize, "medium" },
    { &Var::miniCanvasViewVisibleSeconds, "10" },
    { nullptr, nullptr },
};

} // namespace

MMViewOptionsContainer::MMViewOptionsContainer(Orbel::Util::VariableContainer* store,
                                               Orbel::UIUtil::VariableDeclarationTable* declarations)
    : SettingsContainer(store, declarations)
{
    addVariables(defaultTable);
}

MMViewOptionsContainer::~MMViewOptionsContainer()
{
    // Only the installed container clears the pointer. When a temporary container goes while
    // another one is installed, the other stays reachable through mmViewOptions().
    if (programOptions == this)
        programOptions = nullptr;
}

void MMViewOptionsContainer::ensureVariables(bool alreadyAdded)
{
    if (!alreadyAdded)
        addVariables(defaultTable);
}

// Changes made in the store before the first call are not announced, because the signaller that
// listens for them does not exist yet. Callers should check for null before connecting to the
// result.
MMViewOptionsSignaller* MMViewOptionsContainer::signaller()
{
    // The member is a QPointer, which turns null by itself when the signaller is deleted, so a
    // deleted object is not returned here.
    if (m_signaller)
        return m_signaller;
    QObject* object = storeObject();
    if (!object)
        return nullptr;
    // The store is passed in two roles: as a variable container to read values from, and as a
    // QObject that owns the signaller and sends the change notices.
    m_signaller = new MMViewOptionsSignaller(store(), object, "mmviewoptionssignaller");
    return m_signaller;
}

void MMViewOptionsContainer::setRealValue(const Orbel::Util::VariableDef& definition, double newValue)
{
    bool isNumber = false;
    const double stored = value(definition).toDouble(&isNumber);
    if (!isNumber || stored != newValue)
        writeValue(definition, newValue);
}

int MMViewOptionsContainer::ideaMaxIconSize() const
{
    return intValue(Var::maxIdeaIconSize);
}

void MMViewOptionsContainer::setIdeaMaxIconSize(int size)
{
    setIntValue(Var::maxIdeaIconSize, size);
}

bool MMViewOptionsContainer::restrictIdeaIconSize() const
{
    return false;
}

void MMViewOptionsContainer::setRestrictIdeaIconSize(bool on)
{
    if (on != restrictIdeaIconSize())
        writeValue(Var::restrictIdeaIconSize, on);
}

// There is no matching setter in this class; the option changes through the store or through
// restoreDefaults().
bool MMViewOptionsContainer::ideaIconInBackground() const
{
    return boolValue(Var::ideaIconInBackground);
}

double MMViewOptionsContainer::ideaIconBrightness() const
{
    return value(Var::ideaIconBrightness).toDouble();
}

void MMViewOptionsContainer::setIdeaIconBrightness(double brightness)
{
    setRealValue(Var::ideaIconBrightness, brightness);
}

bool MMViewOptionsContainer::autoTransparencyIdeaIcon() const
{
    return boolValue(Var::autoTransparencyIdeaIcon);
}

void MMViewOptionsContainer::setAutoTransparencyIdeaIcon(bool on)
{
    setBoolValue(Var::autoTransparencyIdeaIcon, on);
}

int MMViewOptionsContainer::linkByHoverTime() const
{
    return intValue(Var::linkHoverTime);
}

void MMViewOptionsContainer::setLinkByHoverTime(int time)
{
    setIntValue(Var::linkHoverTime, time);
}

double MMViewOptionsContainer::minZoomFactor() const
{
    // A stored value that cannot be converted gives 0.0, not the default 0.05, so code that
    // divides by the factor has to allow for zero.
    return value(Var::minZoomFactor).toDouble();
}

void MMViewOptionsContainer::setMinZoomFactor(double factor)
{
    setRealValue(Var::minZoomFactor, factor);
}

double MMViewOptionsContainer::maxZoomFactor() const
{
    return value(Var::maxZoomFactor).toDouble();
}

// The two zoom limits are separate variables. Changing both takes two writes, and a listener may
// see the new value of one together with the old value of the other.
void MMViewOptionsContainer::setMaxZoomFactor(double factor)
{
    setRealValue(Var::maxZoomFactor, factor);
}

bool MMViewOptionsContainer::animateOpacityOfSelectedItems() const
{
    return boolValue(Var::animateOpacityOfSelectedItems);
}

void MMViewOptionsContainer::setAnimateOpacityOfSelectedItems(bool on)
{
    setBoolValue(Var::animateOpacityOfSelectedItems, on);
}

bool MMViewOptionsContainer::useDropShadowEffect() const
{
    return boolValue(Var::useDropShadowEffect);
}

void MMViewOptionsContainer::setUseDropShadowEffect(bool on)
{
    setBoolValue(Var::useDropShadowEffect, on);
}

double MMViewOptionsContainer::dropShadowBlurRadius() const
{
    return value(Var::dropShadowBlurRadius).toDouble();
}

void MMViewOptionsContainer::setDropShadowBlurRadius(double radius)
{
    setRealValue(Var::dropShadowBlurRadius, radius);
}

QPointF MMViewOptionsContainer::dropShadowOffset() const
{
    return value(Var::dropShadowOffset).toPointF();
}

void MMViewOptionsContainer::setDropShadowOffset(const QPointF& offset)
{
    // QPointF compares its coordinates approximately, unlike the exact test in setRealValue(), so
    // a shift within rounding error is not written.
    if (dropShadowOffset() != offset)
        writeValue(Var::dropShadowOffset, offset);
}

bool MMViewOptionsContainer::highlightCentralIdea() const
{
    return boolValue(Var::highlightCentralIdea);
}

void MMViewOptionsContainer::setHighlightCentralIdea(bool on)
{
    setBoolValue(Var::highlightCentralIdea, on);
}

bool MMViewOptionsContainer::miniCanvasViewEnabled() const
{
    return boolValue(Var::miniCanvasViewEnabled);
}

void MMViewOptionsContainer::setMiniCanvasViewEnabled(bool on)
{
    setBoolValue(Var::miniCanvasViewEnabled, on);
}

bool MMViewOptionsContainer::miniCanvasViewAlwaysVisible() const
{
    return boolValue(Var::miniCanvasViewAlwaysVisible);
}

void MMViewOptionsContainer::setMiniCanvasViewAlwaysVisible(bool on)
{
    setBoolValue(Var::miniCanvasViewAlwaysVisible, on);
}

int MMViewOptionsContainer::miniCanvasViewCorner() const
{
    return Enums::stringToCorner(stringValue(Var::miniCanvasViewCorner));
}

void MMViewOptionsContainer::setMiniCanvasViewCorner(int corner)
{
    // The comparison is made on numbers, while the store keeps the corner as text.
    if (corner != miniCanvasViewCorner())
        writeValue(Var::miniCanvasViewCorner, Enums::cornerToString(corner));
}

int MMViewOptionsContainer::miniCanvasViewRelativeSize() const
{
    return Enums::stringToRelativeSize(stringValue(Var::miniCanvasViewRelativeSize));
}

void MMViewOptionsContainer::setMiniCanvasViewRelativeSize(int size)
{
    // An unknown stored text reads as -1, which differs from the valid sizes 0 to 2, so setting
    // any of them replaces that text. With "medium" stored, size 1 writes nothing and size 2
    // writes the text for large.
    if (size != miniCanvasViewRelativeSize())
        writeValue(Var::miniCanvasViewRelativeSize, Enums::relativeSizeToString(size));
}

int MMViewOptionsContainer::miniCanvasViewVisibleSeconds() const
{
    return intValue(Var::miniCanvasViewVisibleSeconds);
}

void MMViewOptionsContainer::setMiniCanvasViewVisibleSeconds(int seconds)
{
    setIntValue(Var::miniCanvasViewVisibleSeconds, seconds);
}

void MMViewOptionsContainer::restoreDefaults()
{
    // Sixteen of the eighteen options in defaultTable are listed. The list is kept by hand, so an
    // option added to the table is not reset until it is added here as well.
    static const Orbel::Util::VariableDef* const reset[] = {
        &Var::maxIdeaIconSize,
        &Var::restrictIdeaIconSize,
        &Var::ideaIconInBackground,
        &Var::ideaIconBrightness,
        &Var::autoTransparencyIdeaIcon,
        &Var::minZoomFactor,
        &Var::maxZoomFactor,
        &Var::useDropShadowEffect,
        &Var::dropShadowBlurRadius,
        &Var::dropShadowOffset,
        &Var::highlightCentralIdea,
        &Var::miniCanvasViewEnabled,
        &Var::miniCanvasViewAlwaysVisible,
        &Var::miniCanvasViewCorner,
        &Var::miniCanvasViewRelativeSize,
        &Var::miniCanvasViewVisibleSeconds,
    };
    for (const Orbel::Util::VariableDef* definition : reset)
        resetValue(*definition);
}

MMViewOptionsContainer* mmViewOptions()
{
    return programOptions;
}

void setMMViewOptions(MMViewOptionsContainer* options)
{
    // The container set before is not deleted, and passing null clears the pointer. The caller
    // keeps the container alive for as long as it is installed.
    programOptions = options;
}

} // namespace Orbel::MMViewOptionsUI
