// The "Ideamap View" page of the program's settings and the factory that
// offers it: zoom range, selection style and mini map; the central idea
// line, idea icons and title shadows; links made by hovering.
#pragma once

#include "widgets/settings/settingssubdialog.h"
#include "widgets/settings/settingssubdialogfactory.h"

#include <QPointF>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace Orbel::MMViewOptionsUI {

// Declared only, which is enough for the pointers below. The cast in setSettingsContainer() needs
// the full type, so the source file must include it.
class MMViewOptionsContainer;

// QWidget has to stay the first base, since moc expects the QObject class there. The second base
// is the interface through which the settings dialog drives the page: load() fills it and store()
// writes it. Edits stay in the widgets and members until store() is called.
class MMViewOptionsDialog : public QWidget, public Orbel::OrbelUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    MMViewOptionsDialog(Orbel::UIUtil::SettingsContainer* container, Orbel::Document::DocumentObj* document,
                        Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent);
    ~MMViewOptionsDialog() override;

    // Keeps a map view options container; any other container keeps none,
    // and the program's own options are used.
    void setSettingsContainer(Orbel::UIUtil::SettingsContainer* container) override;
    void load() override;
    // Writes every value of the page, not just the edited ones.
    void store() override;
    void restoreDefaults() override;
    // Gives the QWidget side of the object to callers that hold only the SettingsSubDialog
    // pointer.
    QWidget* widget() override { return this; }
    QString helpPage() const override;
    int pageId() const override { return 0; }

    // The form's widgets, by their names.
    QTabWidget* tabWidget = nullptr;
    // Hidden by the constructor, though its boxes still take part in load() and store().
    QGroupBox* initialMapSizeGB = nullptr;
    QSpinBox* initialCanvasWidthSB = nullptr;
    QSpinBox* initialCanvasHeightSB = nullptr;
    // Both zoom boxes show percent, while m_minZoom and m_maxZoom hold factors.
    QDoubleSpinBox* minZoomDSB = nullptr;
    QDoubleSpinBox* maxZoomDSB = nullptr;
    QCheckBox* animateOpacityOfSelectedItemsCB = nullptr;
    QCheckBox* miniCanvasViewEnabledCB = nullptr;
    QRadioButton* minCanvasViewAlwaysVisibleRB = nullptr;
    QRadioButton* miniCanvasViewVisibleWhenScrollingRB = nullptr;
    QButtonGroup* miniCanvasViewVisibilityGroup = nullptr;
    QSpinBox* miniCanvasViewVisibleSecondsSB = nullptr;
    QComboBox* miniCanvasViewRelativeSizeCB = nullptr;
    QComboBox* miniCanvasViewCornerCB = nullptr;
    QCheckBox* highlightCentralIdeaCB = nullptr;
    QCheckBox* ideaIconInBackgroundCB = nullptr;
    // In hundredths: 50 here is 0.5 in m_iconBrightness.
    QSlider* iconBrightnessSlider = nullptr;
    QSpinBox* initialIdeaSizeSB = nullptr;
    QCheckBox* restrictIconSizeCB = nullptr;
    // Always equal to the height box; store() reads only this one.
    QSpinBox* maxIconWidthSB = nullptr;
    QSpinBox* maxIconHeightSB = nullptr;
    QCheckBox* useDropShadowTextEffectCB = nullptr;
    QDoubleSpinBox* dropShadowBlurRadiusDSB = nullptr;
    QDoubleSpinBox* dropShadowOffsetXDSB = nullptr;
    QDoubleSpinBox* dropShadowOffsetYDSB = nullptr;
    QCheckBox* linkByHoverTimeCB = nullptr;
    // The value that is stored; 0 means off, and the check box follows it.
    QSlider* linkByHoverTimeSlider = nullptr;

public slots:
    void restrictIconSizeClicked();
    void ideaIconInBackgroundClicked();
    void linkByHoverTimeCBClicked();
    void linkByHoverTimeSliderValueChanged(int value);
    void minZoomChanged(double value);
    void maxZoomChanged(double value);
    void onUseDropShadowEffectClicked();
    void onMiniCanvasViewEnabledClicked();
    void onMiniCanvasViewAlwaysVisibleToggled(bool on);

private:
    void setupForm();
    // Needed after widgets are set in code, where no clicked signal is emitted.
    void setEnabledStates();
    // The kept container, or the program's own.
    MMViewOptionsContainer* options() const;

    // Null when no fitting container was given. It is not deleted here, so it must outlive the
    // page's use of it; read it through options() where the fallback is wanted.
    MMViewOptionsContainer* m_container = nullptr;
    // These members are the stop between options and widgets. load() fills them from the options
    // and store() from the widgets, so between the two calls they can lag behind what the form
    // shows.
    int m_initialCanvasWidth = 0;
    int m_initialCanvasHeight = 0;
    int m_initialIdeaSize = 0;
    int m_linkByHoverTime = 0;
    bool m_restrictIconSize = false;
    int m_maxIconSize = 0;
    bool m_iconInBackground = false;
    double m_iconBrightness = 0.0;
    double m_minZoom = 0.0;
    double m_maxZoom = 0.0;
    bool m_animateOpacity = false;
    bool m_useDropShadow = false;
    double m_blurRadius = 0.0;
    QPointF m_shadowOffset;
    bool m_highlightCentral = false;
    bool m_miniCanvasEnabled = false;
    bool m_miniCanvasAlwaysVisible = false;
    // The numbers attached to the combo box entries, not their positions in the list.
    int m_miniCanvasSize = 0;
    int m_miniCanvasCorner = 0;
    int m_miniCanvasSeconds = 0;
};

// One instance, reached through Instance(); the private constructor leaves create() as the only
// place that builds it. A page needs both halves: createSettingsContainer() makes the container
// that createPage() is meant to receive.
class MMViewOptionsSubDialogFactory : public Orbel::OrbelUtil::SettingsSubDialogFactory
{
public:
    static MMViewOptionsSubDialogFactory* create();
    static MMViewOptionsSubDialogFactory* Instance();
    static bool hasInstance();
    // The settings group of the page, the number a caller asks for it by.
    static int group() { return 3; }

    QString title() const override;
    QPixmap icon() const override;
    bool isEnabled() const override;
    Orbel::OrbelUtil::SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                                    Orbel::Document::DocumentObj* document,
                                                    Orbel::OrbelUtil::SettingsBaseDialog* host,
                                                    QWidget* parent) override;
    // The caller owns the container and has to keep it alive while a page uses it, because the
    // page holds just a plain pointer.
    std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) override;
    // Shares the number of group(), so changing one moves the other.
    int order() const override { return group(); }
    bool isOptionsPage() const override { return true; }

private:
    MMViewOptionsSubDialogFactory();
};

} // namespace Orbel::MMViewOptionsUI
