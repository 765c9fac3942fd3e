/*
 * Builds the map view settings page in code and moves its values between the options and the
 * widgets. The constructor creates the form, connects the signals and fills the combo boxes, then
 * calls load(), which copies the options into members and from there into the widgets; store()
 * takes the same way back. Map size and icon size come from a container built on the shared
 * settings store, the rest from the container given to the page or the program's own. The slots
 * keep dependent widgets in step during editing and write no option. The factory supplies the page
 * and its matching container.
 */
#include "mapview/settings/mmviewoptionsdialog.h"

#include "core/features/featuremanager.h"
#include "core/features/features.h"
#include "core/global/enums.h"
#include "core/options/mmviewoptionscontainer.h"
#include "core/uiutil/settingsvariablecontainersingleton.h"
#include "media/icons/icondatabase.h"
#include "model/settings/documentoptionscontainer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace Orbel::MMViewOptionsUI {

namespace {

namespace Enums = Global::Enums;

// Looks the text up in the form's translation context, which is a fixed string and not the class
// name; translations are found only under exactly this context. Without a translation the source
// text itself comes back, including any '&' that marks a shortcut letter.
QString formText(const char* text)
{
    return QCoreApplication::translate("MMViewOptionsDialogBase", text);
}

// T needs a constructor that takes a parent widget. The parent owns the new widget, so callers
// keep plain pointers and delete nothing. The object name is not shown; it makes the widget
// reachable through findChild().
template<typename T>
T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Both bounds can be chosen. A later setValue() outside them is clamped, not refused: 0 put into a
// box of 100 to 5000 shows 100.
QSpinBox* spinBox(QWidget* parent, const char* name, int minimum, int maximum)
{
    auto* box = named<QSpinBox>(parent, name);
    box->setRange(minimum, maximum);
    return box;
}

QDoubleSpinBox* realBox(QWidget* parent, const char* name, double minimum, double maximum, int decimals)
{
    auto* box = named<QDoubleSpinBox>(parent, name);
    // Decimals come before the range, because setRange() rounds its bounds to the decimals in
    // force. At the default two places a minimum of 0.001 would become 0.
    box->setDecimals(decimals);
    box->setRange(minimum, maximum);
    return box;
}

// The title is passed as source text and translated here. The box comes without a layout; the
// caller creates one on it.
QGroupBox* groupBox(QWidget* parent, const char* name, const char* title)
{
    auto* box = named<QGroupBox>(parent, name);
    box->setTitle(formText(title));
    return box;
}

// The buddy is the widget that gets the focus when the label's '&' letter is pressed with Alt.
// Without a buddy QLabel shows an '&' as it is, so only texts with a buddy should carry one.
QLabel* label(QWidget* parent, const char* text, QWidget* buddy = nullptr)
{
    auto* shown = new QLabel(formText(text), parent);
    if (buddy)
        shown->setBuddy(buddy);
    return shown;
}

// The document options of the program: initial map size and icon size.
std::unique_ptr<Document::DocumentOptionsContainer> documentOptions()
{
    // Without a store there is no container: load() then leaves its document members as they are
    // and store() skips the document values.
    if (!UIUtil::SettingsVariableContainerSingleton::hasInstance())
        return nullptr;
    // A new container is built on the one shared store for each call and belongs to the caller, so
    // nothing is kept between load() and store().
    UIUtil::SettingsVariableContainerSingleton* store = UIUtil::SettingsVariableContainerSingleton::Instance();
    return std::make_unique<Document::DocumentOptionsContainer>(store, store->declarationTable());
}

// Selects by the number attached to an entry, not by position or text, so entries can be reordered
// or translated freely. findData() gives -1 for a number that no entry carries, and the current
// choice then stays.
void selectData(QComboBox* box, int value)
{
    const int index = box->findData(value);
    if (index >= 0)
        box->setCurrentIndex(index);
}

// The holder of the single factory. The factory's constructor passes it to its base class, and
// Instance() and hasInstance() ask it, so all of them must use this one object.
Orbel::Util::SingletonInstance<MMViewOptionsSubDialogFactory> factoryInstance("MMViewOptionsSubDialogFactory");

} // namespace

// The order of the steps matters. setupForm() must run first, since everything after it uses the
// widget pointers; the container must be kept before load() asks options() for it; the combo boxes
// must be filled before load() selects in them. Qt::Dialog makes the page a window even when it
// has a parent. The page is filled when the constructor returns, so a caller needs no load() of
// its own for the first display.
MMViewOptionsDialog::MMViewOptionsDialog(Orbel::UIUtil::SettingsContainer* container,
                                         Orbel::Document::DocumentObj* document,
                                         Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , SettingsSubDialog(document, host)
{
    setupForm();
    setSettingsContainer(container);
    // The two icon size boxes always show one size.
    connect(maxIconWidthSB, &QSpinBox::valueChanged, maxIconHeightSB, &QSpinBox::setValue);
    // The two connections do not run in a circle, because setValue() emits valueChanged only on a
    // real change. Typing 64 as the width sets the height to 64, whose signal finds the width
    // already at 64 and ends there.
    connect(maxIconHeightSB, &QSpinBox::valueChanged, maxIconWidthSB, &QSpinBox::setValue);
    // These boxes are connected through clicked, which only user action emits. setChecked() in
    // load() does not reach the slots, which is why load() ends with setEnabledStates().
    connect(restrictIconSizeCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::restrictIconSizeClicked);
    connect(ideaIconInBackgroundCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::ideaIconInBackgroundClicked);
    connect(linkByHoverTimeCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::linkByHoverTimeCBClicked);
    connect(useDropShadowTextEffectCB, &QCheckBox::clicked, this, &MMViewOptionsDialog::onUseDropShadowEffectClicked);
    connect(miniCanvasViewEnabledCB, &QCheckBox::clicked, this,
            &MMViewOptionsDialog::onMiniCanvasViewEnabledClicked);
    // valueChanged also fires for setValue() in code, so this slot and the two zoom slots run
    // during load() as well as during editing.
    connect(linkByHoverTimeSlider, &QSlider::valueChanged, this,
            &MMViewOptionsDialog::linkByHoverTimeSliderValueChanged);
    connect(minZoomDSB, &QDoubleSpinBox::valueChanged, this, &MMViewOptionsDialog::minZoomChanged);
    connect(maxZoomDSB, &QDoubleSpinBox::valueChanged, this, &MMViewOptionsDialog::maxZoomChanged);
    // One connection serves both radio buttons: they exclude each other, so checking the other one
    // toggles this one off.
    connect(minCanvasViewAlwaysVisibleRB, &QRadioButton::toggled, this,
            &MMViewOptionsDialog::onMiniCanvasViewAlwaysVisibleToggled);
    // Filled before load(), because selectData() can only find a stored number among entries that
    // are already there. Each entry shows a display name and carries its number as data, which
    // store() reads back.
    for (int size : Enums::relativeSizeValues())
        miniCanvasViewRelativeSizeCB->addItem(Enums::relativeSizeDisplayName(size), size);
    for (int corner : Enums::cornerValues())
        miniCanvasViewCornerCB->addItem(Enums::cornerDisplayName(corner), corner);
    // Gives the pair a checked button from the start; load() then checks the one that matches the
    // option.
    miniCanvasViewVisibleWhenScrollingRB->setChecked(true);
    load();
    // Only the group is hidden. Its two boxes are still filled by load() and read by store(), so
    // the map size makes the round trip without being shown.
    initialMapSizeGB->hide();
}

// The widgets and the button group are children of the page and are deleted with it by Qt. The
// kept container is not deleted here.
MMViewOptionsDialog::~MMViewOptionsDialog() = default;

// Creates the widgets, their ranges and the three tabs, but sets no option values; those come from
// load(). Must run once, before any other method touches a widget pointer. The ranges chosen here
// also limit what can be stored, since store() takes its values from the widgets.
void MMViewOptionsDialog::setupForm()
{
    setObjectName(QStringLiteral("MMViewOptionsDialogBase"));
    setWindowTitle(formText("Idea Map Style"));
    resize(422, 604);
    auto* pageLayout = new QVBoxLayout(this);
    tabWidget = named<QTabWidget>(this, "tabWidget");
    pageLayout->addWidget(tabWidget);

    // General.
    auto* general = new QWidget(tabWidget);
    auto* generalLayout = new QVBoxLayout(general);
    initialMapSizeGB = groupBox(general, "initialMapSizeGB", "Initial Map Size");
    auto* sizeLayout = new QHBoxLayout(initialMapSizeGB);
    initialCanvasWidthSB = spinBox(initialMapSizeGB, "initialCanvasWidthSB", 100, 5000);
    initialCanvasHeightSB = spinBox(initialMapSizeGB, "initialCanvasHeightSB", 100, 5000);
    sizeLayout->addWidget(label(initialMapSizeGB, "Width:", initialCanvasWidthSB));
    sizeLayout->addWidget(initialCanvasWidthSB);
    sizeLayout->addWidget(label(initialMapSizeGB, "Height:", initialCanvasHeightSB));
    sizeLayout->addWidget(initialCanvasHeightSB);
    generalLayout->addWidget(initialMapSizeGB);

    auto* zoomGroup = groupBox(general, "groupBox", "Permitted Zoom Range");
    auto* zoomLayout = new QHBoxLayout(zoomGroup);
    minZoomDSB = named<QDoubleSpinBox>(zoomGroup, "minZoomDSB");
    // Maximum and decimals stay at the defaults of QDoubleSpinBox, 99.99 and 2. The lower limit
    // therefore ends just below 100, where the range of the upper limit begins.
    minZoomDSB->setMinimum(0.01);
    maxZoomDSB = realBox(zoomGroup, "maxZoomDSB", 100, 10000, 2);
    zoomLayout->addWidget(minZoomDSB);
    zoomLayout->addWidget(label(zoomGroup, "% - "));
    zoomLayout->addWidget(maxZoomDSB);
    zoomLayout->addWidget(label(zoomGroup, "%"));
    generalLayout->addWidget(zoomGroup);

    auto* selectionGroup = groupBox(general, "groupBox_2", "Selection Style");
    auto* selectionLayout = new QVBoxLayout(selectionGroup);
    animateOpacityOfSelectedItemsCB = named<QCheckBox>(selectionGroup, "animateOpacityOfSelectedItemsCB");
    animateOpacityOfSelectedItemsCB->setText(formText("&Animate Opacity"));
    selectionLayout->addWidget(animateOpacityOfSelectedItemsCB);
    generalLayout->addWidget(selectionGroup);

    auto* miniGroup = groupBox(general, "miniCanvasViewGB", "Mini Mindmap View");
    auto* miniLayout = new QGridLayout(miniGroup);
    miniCanvasViewEnabledCB = named<QCheckBox>(miniGroup, "miniCanvasViewEnabledCB");
    miniCanvasViewEnabledCB->setText(formText("Enabled"));
    minCanvasViewAlwaysVisibleRB = named<QRadioButton>(miniGroup, "minCanvasViewAlwaysVisibleRB");
    minCanvasViewAlwaysVisibleRB->setText(formText("&Always Visible"));
    miniCanvasViewVisibleWhenScrollingRB = named<QRadioButton>(miniGroup, "miniCanvasViewVisibleWhenScrollingRB");
    miniCanvasViewVisibleWhenScrollingRB->setText(formText("Visible when &Scrolling"));
    // The group clears one button when the other is checked, so code only ever has to check the
    // wanted one. It is a plain QObject and not a widget, and is owned by the page.
    miniCanvasViewVisibilityGroup = new QButtonGroup(this);
    miniCanvasViewVisibilityGroup->setExclusive(true);
    miniCanvasViewVisibilityGroup->addButton(minCanvasViewAlwaysVisibleRB);
    miniCanvasViewVisibilityGroup->addButton(miniCanvasViewVisibleWhenScrollingRB);
    miniCanvasViewVisibleSecondsSB = spinBox(miniGroup, "miniCanvasViewVisibleSecondsSB", 0, 1000);
    miniCanvasViewVisibleSecondsSB->setSuffix(QStringLiteral("s"));
    miniCanvasViewRelativeSizeCB = named<QComboBox>(miniGroup, "miniCanvasViewRelativeSizeCB");
    miniCanvasViewCornerCB = named<QComboBox>(miniGroup, "miniCanvasViewCornerCB");
    miniLayout->addWidget(miniCanvasViewEnabledCB, 0, 0, 1, 2);
    miniLayout->addWidget(minCanvasViewAlwaysVisibleRB, 1, 0, 1, 2);
    miniLayout->addWidget(miniCanvasViewVisibleWhenScrollingRB, 2, 0);
    auto* hideLayout = new QHBoxLayout();
    hideLayout->addWidget(label(miniGroup, "Hide after", miniCanvasViewVisibleSecondsSB));
    hideLayout->addWidget(miniCanvasViewVisibleSecondsSB);
    miniLayout->addLayout(hideLayout, 2, 1);
    miniLayout->addWidget(label(miniGroup, "S&ize:", miniCanvasViewRelativeSizeCB), 3, 0);
    miniLayout->addWidget(miniCanvasViewRelativeSizeCB, 3, 1);
    miniLayout->addWidget(label(miniGroup, "C&orner:", miniCanvasViewCornerCB), 4, 0);
    miniLayout->addWidget(miniCanvasViewCornerCB, 4, 1);
    generalLayout->addWidget(miniGroup);
    generalLayout->addStretch();
    tabWidget->addTab(general, formText("General"));

    // Idea Style.
    auto* ideaStyle = new QWidget(tabWidget);
    auto* ideaLayout = new QVBoxLayout(ideaStyle);
    auto* centralGroup = groupBox(ideaStyle, "groupBox_5", "Highlight Central Idea");
    auto* centralLayout = new QVBoxLayout(centralGroup);
    highlightCentralIdeaCB = named<QCheckBox>(centralGroup, "highlightCentralIdeaCB");
    highlightCentralIdeaCB->setText(formText("S&urround central idea with line"));
    centralLayout->addWidget(highlightCentralIdeaCB);
    ideaLayout->addWidget(centralGroup);

    auto* iconGroup = groupBox(ideaStyle, "groupBox7_3", "Idea Icon Background");
    auto* iconLayout = new QGridLayout(iconGroup);
    ideaIconInBackgroundCB = named<QCheckBox>(iconGroup, "ideaIconInBackgroundCB");
    ideaIconInBackgroundCB->setText(formText("&Place icon into background when editing the title"));
    // Set after setText(), because setText() installs the shortcut of the text's own '&' letter
    // and would replace this one. The key itself is translatable, so it can follow a translated
    // label.
    ideaIconInBackgroundCB->setShortcut(QKeySequence(formText("Alt+P")));
    iconBrightnessSlider = named<QSlider>(iconGroup, "iconBrightnessSlider");
    iconBrightnessSlider->setOrientation(Qt::Horizontal);
    // The slider counts in hundredths of the stored brightness, as QSlider knows only whole
    // numbers: -25 on the slider is -0.25 in the options.
    iconBrightnessSlider->setRange(-100, 100);
    iconBrightnessSlider->setSingleStep(25);
    iconBrightnessSlider->setPageStep(50);
    iconLayout->addWidget(ideaIconInBackgroundCB, 0, 0, 1, 4);
    iconLayout->addWidget(label(iconGroup, "&Brightness:", iconBrightnessSlider), 1, 0);
    iconLayout->addWidget(label(iconGroup, "dark"), 1, 1);
    iconLayout->addWidget(iconBrightnessSlider, 1, 2);
    iconLayout->addWidget(label(iconGroup, "light"), 1, 3);
    ideaLayout->addWidget(iconGroup);

    auto* iconSizeGroup = groupBox(ideaStyle, "ideaIconSizeGB", "Idea Icon Size");
    auto* iconSizeLayout = new QGridLayout(iconSizeGroup);
    initialIdeaSizeSB = spinBox(iconSizeGroup, "initialIdeaSizeSB", 1, 9999);
    restrictIconSizeCB = named<QCheckBox>(iconSizeGroup, "restrictIconSizeCB");
    restrictIconSizeCB->setText(formText("R&estrict idea icon size when dropping image files to:"));
    // As above, the shortcut has to follow setText() or it would be replaced.
    restrictIconSizeCB->setShortcut(QKeySequence(formText("Alt+E")));
    // Width and height need the same range. The constructor ties the boxes together, and a value
    // that one of them clamped would no longer be equal in both.
    maxIconWidthSB = spinBox(iconSizeGroup, "maxIconWidthSB", 0, 500);
    maxIconHeightSB = spinBox(iconSizeGroup, "maxIconHeightSB", 0, 500);
    iconSizeLayout->addWidget(label(iconSizeGroup, "I&nitial Icon Size:", initialIdeaSizeSB), 0, 0);
    iconSizeLayout->addWidget(initialIdeaSizeSB, 0, 1);
    iconSizeLayout->addWidget(restrictIconSizeCB, 1, 0, 1, 4);
    iconSizeLayout->addWidget(maxIconWidthSB, 2, 0);
    iconSizeLayout->addWidget(label(iconSizeGroup, "x"), 2, 1);
    iconSizeLayout->addWidget(maxIconHeightSB, 2, 2);
    iconSizeLayout->addWidget(label(iconSizeGroup, "Pixels."), 2, 3);
    ideaLayout->addWidget(iconSizeGroup);

    auto* titleGroup = groupBox(ideaStyle, "groupBox_3", "Idea Title Visibility");
    auto* titleLayout = new QGridLayout(titleGroup);
    useDropShadowTextEffectCB = named<QCheckBox>(titleGroup, "useDropShadowTextEffectCB");
    useDropShadowTextEffectCB->setText(formText("Use &drop shadow text effect"));
    dropShadowBlurRadiusDSB = realBox(titleGroup, "dropShadowBlurRadiusDSB", 0.1, 10, 1);
    dropShadowOffsetXDSB = realBox(titleGroup, "dropShadowOffsetXDSB", 0, 20, 1);
    dropShadowOffsetYDSB = realBox(titleGroup, "dropShadowOffsetYDSB", 0, 20, 1);
    titleLayout->addWidget(useDropShadowTextEffectCB, 0, 0, 1, 5);
    titleLayout->addWidget(label(titleGroup, "Bl&ur Radius:", dropShadowBlurRadiusDSB), 1, 0);
    titleLayout->addWidget(dropShadowBlurRadiusDSB, 1, 1);
    titleLayout->addWidget(label(titleGroup, "Offset:"), 2, 0);
    titleLayout->addWidget(label(titleGroup, "&x:", dropShadowOffsetXDSB), 2, 1);
    titleLayout->addWidget(dropShadowOffsetXDSB, 2, 2);
    titleLayout->addWidget(label(titleGroup, "&y:", dropShadowOffsetYDSB), 2, 3);
    titleLayout->addWidget(dropShadowOffsetYDSB, 2, 4);
    ideaLayout->addWidget(titleGroup);
    ideaLayout->addStretch();
    tabWidget->addTab(ideaStyle, formText("&Idea Style"));

    // Link Style.
    auto* linkStyle = new QWidget(tabWidget);
    auto* linkLayout = new QVBoxLayout(linkStyle);
    auto* hoverGroup = groupBox(linkStyle, "groupBox_4", "Create Links Options");
    auto* hoverLayout = new QGridLayout(hoverGroup);
    linkByHoverTimeCB = named<QCheckBox>(hoverGroup, "linkByHoverTimeCB");
    linkByHoverTimeCB->setText(formText("Hover idea on top of another one to create link between them"));
    linkByHoverTimeSlider = named<QSlider>(hoverGroup, "linkByHoverTimeSlider");
    linkByHoverTimeSlider->setOrientation(Qt::Horizontal);
    // Position 0 means that linking by hovering is off, and 1 to 15 are the timeouts. The check
    // box above only mirrors whether the slider is at 0.
    linkByHoverTimeSlider->setRange(0, 15);
    linkByHoverTimeSlider->setSingleStep(1);
    linkByHoverTimeSlider->setPageStep(1);
    linkByHoverTimeSlider->setTickPosition(QSlider::TicksAbove);
    linkByHoverTimeSlider->setTickInterval(1);
    hoverLayout->addWidget(linkByHoverTimeCB, 0, 0, 1, 3);
    hoverLayout->addWidget(label(hoverGroup, "Timeout: short"), 1, 0);
    hoverLayout->addWidget(linkByHoverTimeSlider, 1, 1);
    hoverLayout->addWidget(label(hoverGroup, "long"), 1, 2);
    linkLayout->addWidget(hoverGroup);
    linkLayout->addStretch();
    tabWidget->addTab(linkStyle, formText("L&ink Style"));
    tabWidget->setCurrentIndex(0);
}

// Gives null for a null container and for one of another type, and options() then falls back on
// the program's own. The widgets are not refreshed: when the container changes later, load() must
// follow to show its values.
void MMViewOptionsDialog::setSettingsContainer(Orbel::UIUtil::SettingsContainer* container)
{
    m_container = dynamic_cast<MMViewOptionsContainer*>(container);
}

// The result can still be null when no container is kept, so both callers test it before use.
MMViewOptionsContainer* MMViewOptionsDialog::options() const
{
    return m_container ? m_container : mmViewOptions();
}

// Works in two steps: options into members, then members into widgets. If a source is missing, its
// members keep their former values, which are 0 or false at first, and the widgets clamp these to
// their ranges. It can be called again at any time and then replaces unsaved edits wherever its
// source is available.
void MMViewOptionsDialog::load()
{
    if (const auto documents = documentOptions()) {
        m_initialCanvasWidth = documents->initialCanvasWidth();
        m_initialCanvasHeight = documents->initialCanvasHeight();
        m_initialIdeaSize = documents->defaultIdeaSize();
    }
    if (MMViewOptionsContainer* values = options()) {
        m_restrictIconSize = values->restrictIdeaIconSize();
        m_maxIconSize = values->ideaMaxIconSize();
        m_iconInBackground = values->autoTransparencyIdeaIcon();
        m_iconBrightness = values->ideaIconBrightness();
        m_linkByHoverTime = values->linkByHoverTime();
        m_minZoom = values->minZoomFactor();
        m_maxZoom = values->maxZoomFactor();
        m_animateOpacity = values->animateOpacityOfSelectedItems();
        m_useDropShadow = values->useDropShadowEffect();
        m_blurRadius = values->dropShadowBlurRadius();
        m_shadowOffset = values->dropShadowOffset();
        m_highlightCentral = values->highlightCentralIdea();
        m_miniCanvasEnabled = values->miniCanvasViewEnabled();
        m_miniCanvasAlwaysVisible = values->miniCanvasViewAlwaysVisible();
        m_miniCanvasSize = values->miniCanvasViewRelativeSize();
        m_miniCanvasCorner = values->miniCanvasViewCorner();
        m_miniCanvasSeconds = values->miniCanvasViewVisibleSeconds();
    }
    // From here on setValue() may run connected slots. They must not disturb members that are
    // still to be shown; the zoom slots, for example, write back only the limit that is just being
    // set.
    initialCanvasWidthSB->setValue(m_initialCanvasWidth);
    initialCanvasHeightSB->setValue(m_initialCanvasHeight);
    initialIdeaSizeSB->setValue(m_initialIdeaSize);
    restrictIconSizeCB->setChecked(m_restrictIconSize);
    // Both boxes are fed from the one stored size. Setting the first already moves the second
    // through the connection, so the next line finds nothing to change.
    maxIconWidthSB->setValue(m_maxIconSize);
    maxIconHeightSB->setValue(m_maxIconSize);
    ideaIconInBackgroundCB->setChecked(m_iconInBackground);
    // Rounded, not cut: a stored 0.29 shows 29 and is stored back as 0.29.
    iconBrightnessSlider->setValue(int(std::lround(m_iconBrightness * 100.0)));
    // The options hold factors, the boxes percent: 0.5 shows as 50 and 4.0 as 400. The slots
    // divide by 100 again, so the members hold factors after this too.
    minZoomDSB->setValue(m_minZoom * 100.0);
    maxZoomDSB->setValue(m_maxZoom * 100.0);
    animateOpacityOfSelectedItemsCB->setChecked(m_animateOpacity);
    useDropShadowTextEffectCB->setChecked(m_useDropShadow);
    dropShadowBlurRadiusDSB->setValue(m_blurRadius);
    dropShadowOffsetXDSB->setValue(m_shadowOffset.x());
    dropShadowOffsetYDSB->setValue(m_shadowOffset.y());
    highlightCentralIdeaCB->setChecked(m_highlightCentral);
    miniCanvasViewEnabledCB->setChecked(m_miniCanvasEnabled);
    if (m_miniCanvasAlwaysVisible)
        minCanvasViewAlwaysVisibleRB->setChecked(true);
    else
        miniCanvasViewVisibleWhenScrollingRB->setChecked(true);
    miniCanvasViewVisibleSecondsSB->setValue(m_miniCanvasSeconds);
    // The stored number is looked up among the entry data; a number without an entry leaves the
    // current choice.
    selectData(miniCanvasViewRelativeSizeCB, m_miniCanvasSize);
    selectData(miniCanvasViewCornerCB, m_miniCanvasCorner);
    linkByHoverTimeSlider->setValue(m_linkByHoverTime);
    // The slider's signal sets this box too, but only when the value changes. This line covers the
    // case where the slider already stood at the loaded value.
    linkByHoverTimeCB->setChecked(m_linkByHoverTime > 0);
    // Has to come last, as it reads the check boxes and radio buttons set above.
    setEnabledStates();
}

// Does after load() what the clicked slots do after a user's click. The hover slider is absent
// because it stays usable when its box is off: moving it away from 0 switches linking on.
void MMViewOptionsDialog::setEnabledStates()
{
    maxIconWidthSB->setEnabled(restrictIconSizeCB->isChecked());
    maxIconHeightSB->setEnabled(restrictIconSizeCB->isChecked());
    iconBrightnessSlider->setEnabled(ideaIconInBackgroundCB->isChecked());
    onUseDropShadowEffectClicked();
    onMiniCanvasViewEnabledClicked();
}

// Reads the widgets into the members, then writes the members to the two sources. Disabled widgets
// are read too, so an icon size entered earlier is kept while the restriction is off. The members
// set by slots in between do not matter, since they are read afresh here.
void MMViewOptionsDialog::store()
{
    m_initialCanvasWidth = initialCanvasWidthSB->value();
    m_initialCanvasHeight = initialCanvasHeightSB->value();
    m_initialIdeaSize = initialIdeaSizeSB->value();
    m_restrictIconSize = restrictIconSizeCB->isChecked();
    // The width box stands for both, as the connections keep the height equal to it.
    m_maxIconSize = maxIconWidthSB->value();
    m_iconInBackground = ideaIconInBackgroundCB->isChecked();
    // Divided rather than multiplied by 0.01: the quotient is the nearest
    // number, so an unchanged value compares equal and is not written.
    m_iconBrightness = iconBrightnessSlider->value() / 100.0;
    // The check box is not stored: 0 says that linking by hovering is off.
    m_linkByHoverTime = linkByHoverTimeSlider->value();
    // Percent back to factors, so 75 in the box is stored as 0.75.
    m_minZoom = minZoomDSB->value() / 100.0;
    m_maxZoom = maxZoomDSB->value() / 100.0;
    m_animateOpacity = animateOpacityOfSelectedItemsCB->isChecked();
    m_useDropShadow = useDropShadowTextEffectCB->isChecked();
    m_blurRadius = dropShadowBlurRadiusDSB->value();
    m_shadowOffset = QPointF(dropShadowOffsetXDSB->value(), dropShadowOffsetYDSB->value());
    m_highlightCentral = highlightCentralIdeaCB->isChecked();
    m_miniCanvasEnabled = miniCanvasViewEnabledCB->isChecked();
    m_miniCanvasAlwaysVisible = minCanvasViewAlwaysVisibleRB->isChecked();
    // With nothing selected, currentData() is an invalid QVariant and toInt() gives 0. The index
    // tests further down keep that 0 from being written.
    m_miniCanvasSize = miniCanvasViewRelativeSizeCB->currentData().toInt();
    m_miniCanvasCorner = miniCanvasViewCornerCB->currentData().toInt();
    m_miniCanvasSeconds = miniCanvasViewVisibleSecondsSB->value();

    // Done before the early return below, so the document values are written even when there are
    // no map view options.
    if (const auto documents = documentOptions()) {
        documents->setInitialCanvasWidth(m_initialCanvasWidth);
        documents->setInitialCanvasHeight(m_initialCanvasHeight);
        documents->setDefaultIdeaSize(m_initialIdeaSize);
    }
    MMViewOptionsContainer* values = options();
    if (!values)
        return;
    values->setRestrictIdeaIconSize(m_restrictIconSize);
    values->setIdeaMaxIconSize(m_maxIconSize);
    values->setAutoTransparencyIdeaIcon(m_iconInBackground);
    values->setIdeaIconBrightness(m_iconBrightness);
    values->setLinkByHoverTime(m_linkByHoverTime);
    values->setMinZoomFactor(m_minZoom);
    values->setMaxZoomFactor(m_maxZoom);
    values->setAnimateOpacityOfSelectedItems(m_animateOpacity);
    values->setUseDropShadowEffect(m_useDropShadow);
    values->setDropShadowBlurRadius(m_blurRadius);
    values->setDropShadowOffset(m_shadowOffset);
    values->setHighlightCentralIdea(m_highlightCentral);
    values->setMiniCanvasViewEnabled(m_miniCanvasEnabled);
    values->setMiniCanvasViewAlwaysVisible(m_miniCanvasAlwaysVisible);
    // An empty combo box has index -1. The number read from it would then be no real choice, so
    // the stored one is left alone.
    if (miniCanvasViewRelativeSizeCB->currentIndex() >= 0)
        values->setMiniCanvasViewRelativeSize(m_miniCanvasSize);
    if (miniCanvasViewCornerCB->currentIndex() >= 0)
        values->setMiniCanvasViewCorner(m_miniCanvasCorner);
    values->setMiniCanvasViewVisibleSeconds(m_miniCanvasSeconds);
}

// Resets the kept container only; the program's own options, used when none is kept, are not
// touched. The widgets go on showing their former values until load() runs.
void MMViewOptionsDialog::restoreDefaults()
{
    if (m_container)
        m_container->restoreDefaults();
}

// The page name goes through tr(), so a translation can name a help page in its own language. The
// second argument is part of the lookup key, and changing it would detach existing translations.
QString MMViewOptionsDialog::helpPage() const
{
    return tr("ideamap_document_settings.html", "web page for the ideamap settings");
}

// Only the enabled state and the member change. The size in the boxes stays, so switching the
// restriction off and on again brings back the same number.
void MMViewOptionsDialog::restrictIconSizeClicked()
{
    m_restrictIconSize = restrictIconSizeCB->isChecked();
    maxIconWidthSB->setEnabled(m_restrictIconSize);
    maxIconHeightSB->setEnabled(m_restrictIconSize);
}

// The slider keeps its position while disabled, and store() still saves it.
void MMViewOptionsDialog::ideaIconInBackgroundClicked()
{
    iconBrightnessSlider->setEnabled(ideaIconInBackgroundCB->isChecked());
}

// Turns the click into a slider move, since the slider holds the value that is stored. Unchecking
// moves it to 0; checking moves it from 0 to 1, the shortest timeout. A slider at 7 thus goes to 0
// and comes back as 1, not 7.
void MMViewOptionsDialog::linkByHoverTimeCBClicked()
{
    if (!linkByHoverTimeCB->isChecked())
        linkByHoverTimeSlider->setValue(0);
    else if (linkByHoverTimeSlider->value() == 0)
        linkByHoverTimeSlider->setValue(1);
}

// The other direction: dragging to 0 unchecks the box and any other position checks it.
// setChecked() does not emit clicked, so linkByHoverTimeCBClicked() is not called back and the
// slider stays where the user put it.
void MMViewOptionsDialog::linkByHoverTimeSliderValueChanged(int value)
{
    linkByHoverTimeCB->setChecked(value != 0);
}

// Turns percent into the factor kept in the member, 50 into 0.5. The comparison keeps the lower
// limit from passing the upper one. Runs for setValue() in load() too, not just for typing.
void MMViewOptionsDialog::minZoomChanged(double value)
{
    if (value > maxZoomDSB->value())
        maxZoomDSB->setValue(value);
    m_minZoom = value / 100.0;
}

// Counterpart of minZoomChanged(): 400 becomes 4.0. The two slots cannot call each other without
// end, because after one has moved the other box the limits no longer cross.
void MMViewOptionsDialog::maxZoomChanged(double value)
{
    if (value < minZoomDSB->value())
        minZoomDSB->setValue(value);
    m_maxZoom = value / 100.0;
}

// Reads the box instead of taking the state as a parameter, so setEnabledStates() can call it
// without a click.
void MMViewOptionsDialog::onUseDropShadowEffectClicked()
{
    const bool on = useDropShadowTextEffectCB->isChecked();
    dropShadowBlurRadiusDSB->setEnabled(on);
    dropShadowOffsetXDSB->setEnabled(on);
    dropShadowOffsetYDSB->setEnabled(on);
}

// Called for a click and from setEnabledStates(). Everything in the group but the box itself
// follows the box.
void MMViewOptionsDialog::onMiniCanvasViewEnabledClicked()
{
    const bool on = miniCanvasViewEnabledCB->isChecked();
    minCanvasViewAlwaysVisibleRB->setEnabled(on);
    miniCanvasViewVisibleWhenScrollingRB->setEnabled(on);
    miniCanvasViewRelativeSizeCB->setEnabled(on);
    miniCanvasViewCornerCB->setEnabled(on);
    // The hiding time counts only while the mini view comes and goes with scrolling, so two
    // conditions must hold: the view is enabled and "Always Visible" is not chosen.
    miniCanvasViewVisibleSecondsSB->setEnabled(on && !minCanvasViewAlwaysVisibleRB->isChecked());
}

// Applies the same two conditions as onMiniCanvasViewEnabledClicked(), seen from the radio button.
// Change both together, or the state of the seconds box will depend on which one was used last.
void MMViewOptionsDialog::onMiniCanvasViewAlwaysVisibleToggled(bool on)
{
    miniCanvasViewVisibleSecondsSB->setEnabled(!on && miniCanvasViewEnabledCB->isChecked());
}

MMViewOptionsSubDialogFactory::MMViewOptionsSubDialogFactory()
    : SettingsSubDialogFactory(factoryInstance)
{
}

// The test comes first so that a second call returns the existing factory instead of building
// another. It also keeps create() and Instance() from calling each other in circles, as Instance()
// hands create() to the holder.
MMViewOptionsSubDialogFactory* MMViewOptionsSubDialogFactory::create()
{
    return hasInstance() ? Instance() : new MMViewOptionsSubDialogFactory();
}

// The usual way to the factory. create() is passed along as the function that makes it.
MMViewOptionsSubDialogFactory* MMViewOptionsSubDialogFactory::Instance()
{
    return factoryInstance.get(&create);
}

// Only asks the holder and creates nothing, so it can be used to test before calling Instance().
bool MMViewOptionsSubDialogFactory::hasInstance()
{
    return factoryInstance.exists();
}

// The context is written out because the class has no Q_OBJECT of its own, so tr() would not look
// under its name.
QString MMViewOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Orbel::MMViewOptionsUI::MMViewOptionsSubDialogFactory", "Ideamap View");
}

// Without an icon database the pixmap is empty, so the page can be offered without its icon.
QPixmap MMViewOptionsSubDialogFactory::icon() const
{
    if (!IconDB::IconDatabase::hasInstance())
        return QPixmap();
    return IconDB::IconDatabase::Instance()->pixmap(QStringLiteral("MindMapView"));
}

// The page is tied to the feature for editing idea maps and is asked anew on each call, with no
// state kept here.
bool MMViewOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isEnabled(FeatureMan::Features::EditIdeaMap);
}

// The page is already loaded when it is returned. It belongs to the parent if there is one;
// otherwise the caller has to delete it. A container of the wrong type is not an error, as the
// page then uses the program's own options.
Orbel::OrbelUtil::SettingsSubDialog* MMViewOptionsSubDialogFactory::createPage(
    Orbel::UIUtil::SettingsContainer* container, Orbel::Document::DocumentObj* document,
    Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent)
{
    return new MMViewOptionsDialog(container, document, host, parent);
}

// Makes exactly the type that setSettingsContainer() accepts. With any other type the page would
// ignore the container and edit the program's own options instead.
std::unique_ptr<Orbel::UIUtil::SettingsContainer> MMViewOptionsSubDialogFactory::createSettingsContainer(
    Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations)
{
    return std::make_unique<MMViewOptionsContainer>(store, declarations);
}

} // namespace Orbel::MMViewOptionsUI
