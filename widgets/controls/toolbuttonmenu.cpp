/*
 * Sets up the button and its menu for subclasses to fill with entries.
 */
#include "widgets/controls/toolbuttonmenu.h"

#include <QMainWindow>
#include <QMenu>

namespace Orbel::UIUtil {

ToolButtonMenu::ToolButtonMenu(QWidget* parent)
    : QToolButton(parent)
{
    // A tool button does not take ownership of its menu, so the menu is made its child.
    setMenu(new QMenu(this));
    setPopupMode(QToolButton::MenuButtonPopup);
    if (auto* window = dynamic_cast<QMainWindow*>(parent)) {
        // Copied once here, because the signal reports later changes only.
        setToolButtonStyle(window->toolButtonStyle());
        connect(window, &QMainWindow::toolButtonStyleChanged, this, &QToolButton::setToolButtonStyle);
    }
}

ToolButtonMenu::~ToolButtonMenu() = default;

QObject* ToolButtonMenu::entryParent()
{
    if (QWidget* parent = parentWidget())
        return parent;
    return this;
}

} // namespace Orbel::UIUtil
