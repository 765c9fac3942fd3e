/*
 * Gives a settings page neutral answers to its host's calls, so that a page overrides those that
 * concern it. The one real decision here is whether the general options need a password first.
 */
#include "widgets/settings/settingssubdialog.h"

#include "core/options/optionssettingscontainer.h"
#include "widgets/dialogs/passworddialog.h"

namespace Orbel::OrbelUtil {

SettingsSubDialog::SettingsSubDialog(Document::DocumentObj* document, SettingsBaseDialog* host)
    : m_document(document)
    , m_host(host)
{
}

SettingsSubDialog::~SettingsSubDialog() = default;

void SettingsSubDialog::setDocument(Document::DocumentObj* document)
{
    // Swaps the pointer and refills no widget.
    m_document = document;
}

void SettingsSubDialog::setSettingsContainer(UIUtil::SettingsContainer*)
{
}

void SettingsSubDialog::loadFrom(const Document::DocumentSettings&)
{
}

void SettingsSubDialog::storeTo(Document::DocumentSettings&)
{
}

void SettingsSubDialog::restoreDefaults()
{
}

int SettingsSubDialog::pageId() const
{
    return 0;
}

void SettingsSubDialog::setCurrentTab(int)
{
}

bool SettingsSubDialog::canShow()
{
    return true;
}

void SettingsSubDialog::activated()
{
}

bool SettingsSubDialog::mayShowGeneralOptions(const OptionsUI::OptionsSettingsContainer& options)
{
    // With both protections on, the page shows without asking here, just as with neither on.
    if (!options.protectToolsOptionsGeneral() || options.protectToolsOptions())
        return true;
    return UIUtil::PasswordDialog::checkPassword(options, 3, nullptr);
}

} // namespace Orbel::OrbelUtil
