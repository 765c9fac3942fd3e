// The button that stands for a command somewhere in a window, for the tests
// that click commands as a user does. Header-only.
#pragma once

#include <QAction>
#include <QWidget>

namespace Orbel::Test {

// The first button of the class below the root whose action() is the
// command; none when there is none.
template <typename Button>
Button* buttonFor(const QWidget* root, const QAction* command)
{
    if (!root || !command)
        return nullptr;
    const auto buttons = root->findChildren<Button*>();
    for (Button* button : buttons) {
        if (button->action() == command)
            return button;
    }
    return nullptr;
}

} // namespace Orbel::Test
