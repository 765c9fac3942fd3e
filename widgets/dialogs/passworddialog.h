// Asks for the access-control password before a protected command.
#pragma once

#include <QCoreApplication>

class QWidget;

namespace Orbel::OptionsUI {
class OptionsSettingsContainer;
}

namespace Orbel::UIUtil {

class PasswordDialog
{
    Q_DECLARE_TR_FUNCTIONS(Orbel::UIUtil::PasswordDialog)

public:
    // True when the user knows the password of the options. No password set
    // grants without asking; an attempt count of 0 or less refuses without
    // asking. Each wrong entry uses one attempt: while attempts remain the
    // user may retry or abort, after the last one access is refused.
    // Cancelling the prompt refuses. The entry is checked against the
    // options' salted digest and never kept.
    static bool checkPassword(const Orbel::OptionsUI::OptionsSettingsContainer& options, int attempts,
                              QWidget* parent);
};

} // namespace Orbel::UIUtil
