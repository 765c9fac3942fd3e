// A split tool button that owns its drop-down menu: the left part triggers
// the default action, the arrow opens the menu.
#pragma once

#include <QToolButton>

namespace Orbel::UIUtil {

class ToolButtonMenu : public QToolButton
{
public:
    // In a QMainWindow the button follows the window's tool-button style.
    explicit ToolButtonMenu(QWidget* parent);
    ~ToolButtonMenu() override;

protected:
    // The parent of entries that live as long as the button's parent
    // widget; the button itself when it has no parent, so that nothing is
    // left without an owner.
    QObject* entryParent();
};

} // namespace Orbel::UIUtil
