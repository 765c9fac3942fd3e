/*
 * Fills a tool bar with small buttons and gives each one of three looks, either by style sheet
 * rules or by direct drawing. Every function that adds a button tags it with a "quickStyle" value,
 * offers it to the drawn look and then puts it on the bar. The choice between sheet and drawing
 * falls once, in giveLook(), and is kept as a flag that later additions read. Buttons added before
 * that call are caught up, but the spacer is not, so giveLook() has to run before the spacer is
 * added. The ribbon option and the expert mode button are kept in step in both directions.
 */
#include "windows/ribbon/ribbonquicktoolbar.h"

#include "app/productinfosetting.h"
#include "core/options/optionssettingscontainer.h"
#include "core/options/optionssignaller.h"
#include "core/uiutil/themecolors.h"
#include "media/icons/icondatabase.h"
#include "model/programoptions.h"
#include "widgets/links/linkopening.h"
#include "windows/ribbon/ribbonbutton.h"
#include "windows/ribbon/ribbonlookstyle.h"
#include "windows/ribbon/ribbontoolbar.h"
#include "windows/windowslog.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QUrl>
#include <QWidgetAction>

namespace Orbel::RibbonLib {

namespace {

QIcon namedIcon(const QString& name)
{
    // Without an icon database the caller gets a null icon, so the button is still made, just
    // without a picture.
    if (!IconDB::IconDatabase::hasInstance())
        return {};
    return IconDB::IconDatabase::Instance()->icon(name);
}

// The three looks of the bar's buttons, by their "quickStyle" property.
const char* const PlainLook = "plain";
const char* const SplitMenuLook = "split";
const char* const InstantMenuLook = "instant";

QString spacerName()
{
    // The sheet's rule and the spacer's object name both come from here; if they differed, the
    // rule would no longer match the spacer.
    return QStringLiteral("ribbonQuickSpacer");
}

// The rules of one look: each rule of the sheet such a button once had of
// its own, taken to the bar with the button's selector narrowed to the look.
// Every button matches the rules of its own look only, in the same order and
// with the same specificity among themselves, so it resolves the same.
QString rulesOfLook(QString ownSheet, const char* look)
{
    // A style sheet selector writes the "::" of a C++ class name as "--". With the look "plain",
    // "QToolButton:hover{" becomes "Orbel--RibbonLib--RibbonButton[quickStyle="plain"]:hover{".
    // The sheet is a by-value copy, so replacing in place leaves the caller's text alone.
    return ownSheet.replace(QLatin1String("QToolButton"),
                            QStringLiteral("Orbel--RibbonLib--RibbonButton[quickStyle=\"%1\"]")
                                .arg(QLatin1String(look)));
}

} // namespace

QString quickButtonStyleSheet()
{
    return QStringLiteral("QToolButton { border: none; }QToolButton:hover{ border: 1px solid %1;}")
        .arg(UIUtil::themeColorName(24));
}

QString quickMenuButtonStyleSheet(bool split)
{
    QString style = QStringLiteral("QToolButton{color:%1; border: none; padding-right: 10px;}"
                                   "QToolButton:hover{ border: 1px solid %2;}"
                                   "QToolButton::menu { border: none; }")
                        .arg(UIUtil::themeColorName(17), UIUtil::themeColorName(24));
    // Qt draws menu-button and menu-arrow for a button in MenuButtonPopup mode, and menu-indicator
    // for one in InstantPopup mode. The flag must therefore agree with the popup mode that
    // addMenuButton() sets, or these rules style parts the button does not have.
    if (split) {
        style += QStringLiteral("QToolButton::menu-button { width: 12px; height: 20px; border: none; background: none; "
                                "padding-right: 1px; subcontrol-position: right; left: 1px;}"
                                "QToolButton::menu-arrow { width: 13px; height: 13px; color: red; "
                                "subcontrol-position: center;}");
    } else {
        style += QStringLiteral("QToolButton::icon { width: 30px; height: 20px; border: none; background: none; "
                                "padding-right: 0px; subcontrol-position: left; left: 0px;}"
                                "QToolButton::menu-indicator { width: 13px; height: 13px; color: red; "
                                "padding-right:1px; subcontrol-position: right center;}");
    }
    return style;
}

QString quickToolbarStyleRules()
{
    // The final arg() binds to the last literal alone, so it fills in the spacer's name and leaves
    // the rules before it untouched.
    return rulesOfLook(quickButtonStyleSheet(), PlainLook)
        + rulesOfLook(quickMenuButtonStyleSheet(true), SplitMenuLook)
        + rulesOfLook(quickMenuButtonStyleSheet(false), InstantMenuLook)
        + QStringLiteral("QWidget#%1 { background-color: #000000; }").arg(spacerName());
}

RibbonQuickToolbar::RibbonQuickToolbar(QWidget* parent, QObject* mainWindow)
    : QToolBar(parent)
    , m_mainWindow(mainWindow)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setIconSize(QSize(24, 24));
    // Without program options the bar still works but does not follow the ribbon option.
    if (auto* options = Document::programOptions()) {
        connect(options->signaller(), &OptionsUI::OptionsSignaller::showRibbonChanged, this,
                &RibbonQuickToolbar::onShowRibbonChanged);
    }
}

// addWidget() wraps each widget in a QWidgetAction that is a child of the bar and owns the widget,
// so deleting these takes the buttons and the spacer along. The plain actions made for home and
// help are not among them and go later, with the bar's remaining children.
RibbonQuickToolbar::~RibbonQuickToolbar()
{
    // The buttons go with the actions that show them, before the bar: a bar
    // that goes first hands each back as a window of its own, restyled, only
    // for its action to delete it a moment later.
    qDeleteAll(findChildren<QWidgetAction*>(Qt::FindDirectChildrenOnly));
}

void RibbonQuickToolbar::giveLook()
{
    // On this path the drawing flag stays false, so lookAfter() does nothing and later buttons get
    // their look from the sheet through their "quickStyle" property.
    if (!RibbonLookStyle::canDrawLook()) {
        setStyleSheet(ribbonToolBarStyleSheet() + quickToolbarStyleRules());
        return;
    }
    // The colours of the sheet, as it was made once.
    m_hoverBorder = QColor(UIUtil::themeColorName(24));
    // Colours 24 and 17 are the numbers the sheet functions use as well; change them together, or
    // the drawn look and the sheet drift apart.
    m_menuText = QColor(UIUtil::themeColorName(17));
    // Set before the loop below, because lookAfter() skips every button while this is false.
    m_drawsLook = true;
    RibbonLookStyle::giveBarLook(this, QColor(UIUtil::themeColorName(1)));
    const auto buttons = findChildren<RibbonButton*>(Qt::FindDirectChildrenOnly);
    for (RibbonButton* button : buttons)
        lookAfter(button);
}

void RibbonQuickToolbar::lookAfter(RibbonButton* button) const
{
    if (m_drawsLook && button)
        RibbonLookStyle::giveQuickButtonLook(button, m_hoverBorder, m_menuText);
}

RibbonButton* RibbonQuickToolbar::helpButton() const
{
    return m_helpButton;
}

RibbonButton* RibbonQuickToolbar::addActionButton(QAction* action, const QString& iconName)
{
    if (!action)
        return nullptr;
    auto* button = new RibbonButton(namedIcon(iconName), action->text(), RibbonButton::Placement::Quick, this);
    button->setAction(action);
    button->setToolTip(action->toolTip());
    // Only a null text falls back to the tool tip; a text that is empty but not null is kept.
    button->setWhatsThis(action->whatsThis().isNull() ? action->toolTip() : action->whatsThis());
    button->setLabelStyle(false, false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set before the button joins the bar: Qt does not resolve a sheet again when a property used
    // in a selector changes later.
    button->setProperty("quickStyle", QLatin1String(PlainLook));
    lookAfter(button);
    addWidget(button);
    // Only actions handed in by the caller are listed. The home and help buttons make their own,
    // which stay out of buttonActions().
    m_actions.append(action);
    return button;
}

RibbonButton* RibbonQuickToolbar::addMenuButton(QMenu* menu, QAction* action, const QString& iconName,
                                                const QString& text, bool split)
{
    if (!menu || !action)
        return nullptr;
    auto* button = new RibbonButton(namedIcon(iconName), text, menu, RibbonButton::Placement::Quick, this);
    button->setAction(action);
    button->setPopupMode(split ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    button->setProperty("quickStyle", QLatin1String(split ? SplitMenuLook : InstantMenuLook));
    button->setIconSize(QSize(18, 18));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // This and the minimum size below change the caller's own menu, so they also hold wherever
    // else that menu is shown.
    menu->setToolTipsVisible(false);
    button->setMinimumSize(25, 18);
    menu->setMinimumSize(25, 18);
    lookAfter(button);
    addWidget(button);
    m_actions.append(action);
    return button;
}

RibbonButton* RibbonQuickToolbar::addHomeButton(QObject* receiver, std::function<void()> onTriggered)
{
    const QIcon icon = namedIcon(QStringLiteral("monodarkhome"));
    auto* action = new QAction(icon, tr("Home"), this);
    // The button takes its tool tip from its default action.
    action->setToolTip(tr("Go to the homepage"));
    // The receiver is the connection's context, so the callback is dropped when the receiver is
    // destroyed. An empty function is not connected, since calling one throws; the button then
    // shows but does nothing.
    if (receiver && onTriggered)
        connect(action, &QAction::triggered, receiver, [onTriggered] { onTriggered(); });
    auto* button = new RibbonButton(icon, action->text(), RibbonButton::Placement::Quick, this);
    button->setIconSize(QSize(18, 18));
    button->setAction(action);
    button->setDefaultAction(action);
    button->setProperty("quickStyle", QLatin1String(PlainLook));
    lookAfter(button);
    addWidget(button);
    return button;
}

QString RibbonQuickToolbar::helpAddress()
{
    if (!ProductInfo::ProductInfoSetting::hasInstance())
        return {};
    const QString address = ProductInfo::ProductInfoSetting::Instance()->supportWebAddress().trimmed();
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The host test turns away text without a scheme, such as a bare host name, which parses as a
    // relative path, and also "mailto:" addresses. The scheme test turns away the likes of "ftp",
    // which do have a host.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return address;
}

RibbonButton* RibbonQuickToolbar::addHelpButton()
{
    auto* action = new QAction(namedIcon(QStringLiteral("monodarkquestion")), tr("Help"), this);
    connect(action, &QAction::triggered, this, &RibbonQuickToolbar::handleHelpButtonClicked);
    // Decided once, when the button is made; the click handler reads the address again for itself.
    action->setEnabled(!helpAddress().isEmpty());
    m_helpButton = new RibbonButton(action->icon(), action->text(), RibbonButton::Placement::Quick, this);
    m_helpButton->setAction(action);
    m_helpButton->setProperty("quickStyle", QLatin1String(PlainLook));
    lookAfter(m_helpButton);
    addWidget(m_helpButton);
    return m_helpButton;
}

void RibbonQuickToolbar::addSpacerAndHelpButton()
{
    auto* spacer = new QWidget(this);
    // Taking all the spare width is what pushes the help button to the far end.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spacer->setObjectName(spacerName());
    if (m_drawsLook) {
        // Black, as the bar's sheet filled it: the roles a sheet's
        // background rule sets (the bar makes Button the background role).
        QPalette palette = spacer->palette();
        for (const QPalette::ColorRole role :
             { QPalette::Base, QPalette::Button, spacer->backgroundRole(), QPalette::Window })
            palette.setColor(role, Qt::black);
        spacer->setPalette(palette);
        // A plain child widget does not paint its palette's background unless this is on.
        spacer->setAutoFillBackground(true);
    } else {
        // Black by the bar's sheet, which names it. A plain QWidget paints a
        // style sheet background only when asked to.
        spacer->setAttribute(Qt::WA_StyledBackground);
    }
    addWidget(spacer);
    addHelpButton();
}

void RibbonQuickToolbar::handleHelpButtonClicked()
{
    const QString address = helpAddress();
    if (address.isEmpty()) {
        qCWarning(lcWindows, "No http or https support address to open");
        return;
    }
    if (!UIUtil::openLink(address))
        qCWarning(lcWindows, "The desktop did not open %s", qUtf8Printable(address));
}

void RibbonQuickToolbar::handleExpertModeButtonClicked()
{
    auto* options = Document::programOptions();
    if (!m_expertModeButton || !options)
        return;
    // With the option on and the button unchecked, the option is switched off. When both already
    // agree nothing is set, so a call that arrives after the button was matched to the option does
    // not flip it back.
    if (options->showRibbon() != m_expertModeButton->isChecked())
        options->setShowRibbon(!options->showRibbon());
}

void RibbonQuickToolbar::onShowRibbonChanged(bool show)
{
    if (!m_expertModeButton)
        return;
    m_expertModeButton->setIcon(namedIcon(show ? QStringLiteral("monodarktoggleon") : QStringLiteral("monodarktoggleoff")));
    // setChecked() emits toggled() but not clicked(), so a slot connected to clicked() does not
    // run from here.
    m_expertModeButton->setChecked(show);
}

} // namespace Orbel::RibbonLib
