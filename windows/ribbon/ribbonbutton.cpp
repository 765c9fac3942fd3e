/*
 * Gives the ribbon a tool button that mirrors an externally owned QAction without making it the
 * button's default action. Construction sets up the look, the numbering and the click connection.
 * setAction then binds an action, whose changed and toggled signals drive the handlers that copy
 * its state to the button, while a click travels the other way through activateAction to
 * trigger(). The binding is a guarded pointer, so the handlers do nothing once the action is gone.
 * Icon inversion is remembered in a flag that also stops later action changes from overwriting the
 * inverted icon.
 */
#include "windows/ribbon/ribbonbutton.h"

#include "core/uiutil/themecolors.h"
#include "widgets/actions/action.h"
#include "windows/ribbon/ribbontext.h"

#include <QAction>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPixmap>

namespace Orbel::RibbonLib {

namespace {

// Rises on each setupButton call and is not lowered when a button is destroyed, so generated
// object names do not repeat.
int s_buttonCounter = 0;

} // namespace

QString ribbonButtonStyleRules()
{
    // Scoped to this class so that the other tool buttons below the ribbon
    // (the corner button, the tab bar's scroll buttons) keep their look; the
    // menu rules reach only menus that live inside a ribbon button.
    const QString hover = UIUtil::themeColorName(4);
    const QString text = UIUtil::themeColorName(9);
    // Style sheet selectors write the "::" of a namespace as "--", so renaming the class or its
    // namespaces means changing these strings too. The [buttonType] and [sectionMenuButton]
    // selectors match dynamic properties set on the button.
    return QStringLiteral(
               "Orbel--RibbonLib--RibbonButton { border: none; }"
               "Orbel--RibbonLib--RibbonButton:hover { background-color: %1; color: %2;}"
               "Orbel--RibbonLib--RibbonButton[buttonType='ribbon']:checked:enabled { background-color: %1; color: %2;}"
               "Orbel--RibbonLib--RibbonButton::menu-indicator {width: 25px;padding-left: 5px; subcontrol-origin: "
               "padding; subcontrol-position: center bottom; bottom: -1px; left: 1px;}"
               "Orbel--RibbonLib--RibbonButton::menu-button {width: 65px; height: 33px; border: none; background: "
               "none; padding-bottom: 1px; subcontrol-position: center bottom; bottom: -11px; left: 1px;}"
               "Orbel--RibbonLib--RibbonButton::menu-arrow{ padding-top: 5px; width: 25px; }"
               "Orbel--RibbonLib--RibbonButton QMenu::item:selected { background-color: %1; color: %2;}"
               "Orbel--RibbonLib--RibbonButton QMenu::item:checked { background-color: %1; color: %2;}"
               "Orbel--RibbonLib--RibbonButton[sectionMenuButton='true'] { padding-right: 3px; }"
               "Orbel--RibbonLib--RibbonButton[sectionMenuButton='true']::menu-button{ width: 50px; }")
        .arg(hover, text);
}

bool isDarkColor(const QColor& color)
{
    // value() is the largest of the red, green and blue parts on a 0 to 255 scale: (50, 10, 0)
    // gives 50 and is dark, (0, 0, 51) is not, and neither is pure blue.
    return color.value() <= 50;
}

bool isDarkPalette()
{
    return isDarkColor(QApplication::palette().color(QPalette::Window));
}

RibbonButton::RibbonButton(const QIcon& icon, const QString& text, const QString& setupName, bool menuType, bool quick,
                           Qt::ToolButtonStyle style, QMenu* menu, QWidget* parent)
    : QToolButton(parent)
    , m_quick(quick)
    , m_menuType(menuType)
{
    // setupButton reads m_menuType and m_quick for the "buttonType" property, so both are set in
    // the initializer list before this call.
    setupButton(setupName);
    setIcon(icon);
    // Keeps the raw text, because setText below gets the stripped form and handleActionChanged may
    // replace that later.
    m_keyText = text;
    setText(withoutAmpersands(text));
    setToolButtonStyle(style);
    if (menu)
        setMenu(menu);
}

RibbonButton::RibbonButton(const QIcon& icon, const QString& text, const QString& name, QWidget* parent)
    : RibbonButton(icon, text, name, false, false, Qt::ToolButtonTextUnderIcon, nullptr, parent)
{
}

// The action argument is ignored here. The menu type set by this constructor makes
// handleActionChanged leave the button's text alone.
RibbonButton::RibbonButton(const QIcon& icon, const QString& text, QMenu* menu, QAction*, QWidget* parent)
    : RibbonButton(icon, text, text, true, false, Qt::ToolButtonTextUnderIcon, menu, parent)
{
}

RibbonButton::RibbonButton(const QIcon& icon, const QString& text, QMenu* menu, QWidget* parent)
    : RibbonButton(icon, text, text, false, false, Qt::ToolButtonTextUnderIcon, menu, parent)
{
}

RibbonButton::RibbonButton(const QIcon& icon, const QString& text, QMenu* menu, Placement placement,
                           QWidget* parent)
    : RibbonButton(icon, text, text, false, placement == Placement::Quick, Qt::ToolButtonIconOnly, menu, parent)
{
}

RibbonButton::RibbonButton(const QIcon& icon, const QString& text, QWidget* parent)
    : RibbonButton(icon, text, QString(), false, false, Qt::ToolButtonIconOnly, nullptr, parent)
{
}

RibbonButton::RibbonButton(const QIcon& icon, const QString& text, Placement placement, QWidget* parent)
    : RibbonButton(icon, text, text, false, placement == Placement::Quick, Qt::ToolButtonIconOnly, nullptr, parent)
{
}

RibbonButton::~RibbonButton() = default;

QWidget* RibbonButton::shortcutCarrier()
{
    // Created on first use, so a button that never gets an action has no extra child. The button
    // owns it as its parent.
    if (!m_shortcutCarrier) {
        m_shortcutCarrier = new QWidget(this);
        m_shortcutCarrier->setObjectName(QStringLiteral("shortcutCarrier"));
        m_shortcutCarrier->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_shortcutCarrier->setFocusPolicy(Qt::NoFocus);
        m_shortcutCarrier->setGeometry(0, 0, 0, 0);
        // Visible exactly while the button is.
        m_shortcutCarrier->show();
    }
    return m_shortcutCarrier;
}

int RibbonButton::buttonCount()
{
    return s_buttonCounter;
}

void RibbonButton::setupButton(const QString& name)
{
    // Not reached during construction, when nothing is bound yet. On a later call the old action
    // must lose both its connections and its place on the carrier, or its changes and shortcut
    // would still reach this button.
    if (m_action) {
        disconnect(m_action, nullptr, this, nullptr);
        shortcutCarrier()->removeAction(m_action);
    }
    m_action = nullptr;
    ++s_buttonCounter;
    // A non-empty name is not applied as the object name; it only suppresses the generated one.
    // The seventh call with an empty name yields "qribbonbut_0007".
    if (name.isEmpty())
        setObjectName(QStringLiteral("qribbonbut_%1").arg(s_buttonCounter, 4, 10, QLatin1Char('0')));
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    // The widget takes ownership of the effect and deletes the one installed before, so repeated
    // calls do not pile up effects.
    setGraphicsEffect(effect);
    setProperty("buttonType", m_menuType ? QStringLiteral("menu") : m_quick ? QStringLiteral("quick")
                                                                             : QStringLiteral("ribbon"));
    // The unique connection keeps a repeated setupButton call from triggering the action twice per
    // click.
    if (name != QLatin1String("Home"))
        connect(this, &QToolButton::clicked, this, &RibbonButton::activateAction, Qt::UniqueConnection);
}

void RibbonButton::setAction(QAction* action)
{
    // Rebinding the same action would otherwise repeat the work and, after a null check only,
    // double the connections made below.
    if (action == m_action)
        return;
    if (m_action) {
        disconnect(m_action, nullptr, this, nullptr);
        shortcutCarrier()->removeAction(m_action);
    }
    m_action = action;
    if (!action)
        return;
    // Binding copies checkability, enabled state, object name and accessible texts. Text, tool tip
    // and icon are taken over when the action next emits changed. Passing null returns earlier and
    // leaves the button's present state as it is.
    setCheckable(action->isCheckable());
    // The button carries the action itself, so the action's own shortcut
    // works while the button is shown. A copy of the shortcut on the button
    // would clash with the action wherever it is also shown (a menu, a second
    // button) and then neither would fire. The action sits on an empty child
    // rather than on the button: a tool button takes any action of its own
    // for a menu, drawing a menu arrow over its text and popping the action
    // up as a one-entry menu on a long press.
    shortcutCarrier()->addAction(action);
    setEnabled(action->isEnabled());
    setObjectName(action->objectName());
    // The accessible texts come from the program's actions at once, not only
    // after their first change.
    if (auto* programAction = qobject_cast<OrbelWidgets::Action*>(action)) {
        setAccessibleName(programAction->title().isEmpty() ? action->text() : programAction->title());
        setAccessibleDescription(programAction->description().isEmpty() ? action->toolTip()
                                                                        : programAction->description());
    }
    connect(action, &QAction::changed, this, &RibbonButton::handleActionChanged);
    connect(action, &QAction::toggled, this, &RibbonButton::handleActionToggled);
}

void RibbonButton::handleActionChanged()
{
    if (!m_action)
        return;
    // Keeps the button from emitting its own signals, such as toggled, while it is only catching
    // up with the action.
    const QSignalBlocker blocker(this);
    const QString actionText = withoutAmpersands(m_action->text());
    // Both sides are stripped texts; comparing with the raw action text would report a difference
    // whenever it holds a mnemonic.
    if (!m_menuType && actionText != text())
        setText(actionText);
    if (toolTip() != m_action->toolTip())
        setToolTip(m_action->toolTip());
    if (whatsThis() != m_action->whatsThis())
        setWhatsThis(m_action->whatsThis());
    if (auto* programAction = qobject_cast<OrbelWidgets::Action*>(m_action.data())) {
        setAccessibleName(programAction->title().isEmpty() ? m_action->text() : programAction->title());
        setAccessibleDescription(programAction->description().isEmpty() ? m_action->toolTip()
                                                                        : programAction->description());
    }
    if (isEnabled() != m_action->isEnabled())
        setEnabled(m_action->isEnabled());
    // Checkability goes before the checked state, because setChecked has no effect on a button
    // that is not checkable.
    if (isCheckable() != m_action->isCheckable())
        setCheckable(m_action->isCheckable());
    if (isChecked() != m_action->isChecked())
        setChecked(m_action->isChecked());
    // Quick buttons keep the icon they were given, and an inverted icon stays until
    // handlePaletteChanged turns it back.
    if (!m_quick && !m_iconInverted)
        setIcon(m_action->icon());
}

void RibbonButton::handleActionToggled(bool checked)
{
    if (!m_action)
        return;
    const QSignalBlocker blocker(this);
    setChecked(checked);
}

void RibbonButton::handlePaletteChanged()
{
    if (!m_action || toolButtonStyle() != Qt::ToolButtonIconOnly || m_action->text() == QLatin1String("&Text"))
        return;
    // Only the pixmap for the current icon size in the normal, off state is taken, so the icon set
    // below is built from that single image.
    QImage image = icon().pixmap(iconSize(), QIcon::Normal, QIcon::Off).toImage();
    if (image.isNull())
        return;
    // Inverts the colour channels and leaves alpha alone, so transparent areas stay transparent: a
    // grey of 32 becomes 255 - 32 = 223.
    image.invertPixels(QImage::InvertRgb);
    setIcon(QIcon(QPixmap::fromImage(image)));
    // A second call turns the icon back.
    m_iconInverted = !m_iconInverted;
}

void RibbonButton::activateAction()
{
    // Relies on sender(), so it works only as a slot reached from a button's signal; a plain
    // direct call finds no sender and does nothing.
    auto* button = qobject_cast<RibbonButton*>(sender());
    if (button && button->m_action)
        button->m_action->trigger();
}

void RibbonButton::changeMainIcon(bool)
{
    QMenu* buttonMenu = menu();
    if (!buttonMenu)
        return;
    const auto entries = buttonMenu->actions();
    // The loop does not stop at the first match: with the first and third entries checked, the
    // third one's icon stays. With none checked the icon is unchanged, and entries of submenus are
    // not searched.
    for (QAction* entry : entries) {
        if (entry->isChecked())
            setIcon(entry->icon());
    }
}

void RibbonButton::setLabelStyle(bool showText, bool underIcon)
{
    // When text is to be hidden but no action with an icon is bound, the current style stays, so
    // the button is not left without a visible label.
    if (showText)
        setToolButtonStyle(underIcon ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    else if (m_action && !m_action->icon().isNull())
        setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace Orbel::RibbonLib
