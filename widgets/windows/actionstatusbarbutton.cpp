/*
 * Mirrors an action in a tool button. The constructor copies the action's state once, then each
 * changed signal repeats the copy, while a click on the button triggers the action.
 */
#include "widgets/windows/actionstatusbarbutton.h"

#include "widgets/windows/statusbarwithgroupedwidgets.h"

#include <QAction>

namespace Orbel::UIUtil {

ActionStatusBarButton::ActionStatusBarButton(QAction* action, QWidget* parent)
    : QToolButton(parent)
    , m_action(action)
{
    // The changed signal reports later changes only, so the first copy is made by hand.
    onActionChanged();
    if (action) {
        connect(this, &QToolButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, this, &ActionStatusBarButton::onActionChanged);
    }
    // Inside a grouped bar the bar's window colour is behind the button, so
    // the palette alone gives the look of the sheet below.
    if (StatusBarWithGroupedWidgets::enclosing(parent))
        StatusBarWithGroupedWidgets::giveWindowColor(this, QColor(defaultWindowColorName()));
    else
        setStyleSheet(QStringLiteral("QToolButton { background: %1; }").arg(defaultWindowColorName()));
    setAutoRaise(true);
}

ActionStatusBarButton::~ActionStatusBarButton() = default;

void ActionStatusBarButton::onActionChanged()
{
    // The guarded pointer turns null when the action is destroyed, or was null from the start.
    if (!m_action)
        return;
    setCheckable(m_action->isCheckable());
    setChecked(m_action->isChecked());
    setEnabled(m_action->isEnabled());
    setIcon(m_action->icon());
    setWhatsThis(m_action->whatsThis());
    setToolTip(m_action->toolTip());
    const QString text = m_action->text();
    const auto plain = [](QString shown) { return shown.remove(QLatin1Char('&')); };
    // After "&Zoom", the text "Zoom" differs only by its "&" and keeps the key text; "Fit"
    // replaces it.
    if (text.contains(QLatin1Char('&')) || plain(text) != plain(m_keyText))
        m_keyText = text;
    setText(text);
}

} // namespace Orbel::UIUtil
