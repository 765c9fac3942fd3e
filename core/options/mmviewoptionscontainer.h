#pragma once

#include "core/uiutil/settingscontainer.h"

#include <QPointF>
#include <QPointer>

namespace Orbel::MMViewOptionsUI {

class MMViewOptionsSignaller;

// Typed access to the idea-map view options (group 5): the zoom range, the
// mini map, the opacity animation of selected items, the line round the
// central idea, the icons of ideas, the drop shadow behind idea titles and
// linking by hovering.
class MMViewOptionsContainer : public Orbel::UIUtil::SettingsContainer
{
public:
    // Declares the eighteen options with their defaults; one the store
    // already declares keeps its default.
    MMViewOptionsContainer(Orbel::Util::VariableContainer* store,
                           Orbel::UIUtil::VariableDeclarationTable* declarations);
    ~MMViewOptionsContainer() override;

    // With false declares the options as the constructor does; with true
    // does nothing.
    void ensureVariables(bool alreadyAdded);

    // Made on first use, a child of the store; none when the store is not a
    // QObject.
    MMViewOptionsSignaller* signaller();

    int ideaMaxIconSize() const;
    void setIdeaMaxIconSize(int size);
    // Always false: the size limit is not applied.
    bool restrictIdeaIconSize() const;
    // Writes only true (false is what the getter answers anyway).
    void setRestrictIdeaIconSize(bool on);
    bool ideaIconInBackground() const;
    double ideaIconBrightness() const;
    void setIdeaIconBrightness(double brightness);
    bool autoTransparencyIdeaIcon() const;
    void setAutoTransparencyIdeaIcon(bool on);
    // 0 switches linking by hovering off.
    int linkByHoverTime() const;
    void setLinkByHoverTime(int time);
    double minZoomFactor() const;
    void setMinZoomFactor(double factor);
    double maxZoomFactor() const;
    void setMaxZoomFactor(double factor);
    bool animateOpacityOfSelectedItems() const;
    void setAnimateOpacityOfSelectedItems(bool on);
    bool useDropShadowEffect() const;
    void setUseDropShadowEffect(bool on);
    double dropShadowBlurRadius() const;
    void setDropShadowBlurRadius(double radius);
    QPointF dropShadowOffset() const;
    void setDropShadowOffset(const QPointF& offset);
    bool highlightCentralIdea() const;
    void setHighlightCentralIdea(bool on);
    bool miniCanvasViewEnabled() const;
    void setMiniCanvasViewEnabled(bool on);
    bool miniCanvasViewAlwaysVisible() const;
    void setMiniCanvasViewAlwaysVisible(bool on);
    // A Qt::Corner value; 0 (top left) for an unknown stored text.
    int miniCanvasViewCorner() const;
    void setMiniCanvasViewCorner(int corner);
    // 0 small, 1 medium, 2 large; -1 for an unknown stored text.
    int miniCanvasViewRelativeSize() const;
    void setMiniCanvasViewRelativeSize(int size);
    int miniCanvasViewVisibleSeconds() const;
    void setMiniCanvasViewVisibleSeconds(int seconds);

    // Removes the stored values of every option except "linkhovertime" and
    // "animateopacityofselecteditems", so that their defaults apply again.
    void restoreDefaults();

private:
    void setRealValue(const Orbel::Util::VariableDef& definition, double newValue);

    QPointer<MMViewOptionsSignaller> m_signaller;
};

// The program-wide container, set at start-up by the application
// environment (and cleared before it goes); tests set one over a temporary
// store. Not owned here.
MMViewOptionsContainer* mmViewOptions();
void setMMViewOptions(MMViewOptionsContainer* options);

} // namespace Orbel::MMViewOptionsUI
