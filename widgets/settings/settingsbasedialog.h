#pragma once

namespace Orbel::OrbelUtil {

// What a settings page may ask of the dialog that hosts it.
class SettingsBaseDialog
{
public:
    SettingsBaseDialog();
    virtual ~SettingsBaseDialog();

    SettingsBaseDialog(const SettingsBaseDialog&) = delete;
    SettingsBaseDialog& operator=(const SettingsBaseDialog&) = delete;

    // Closes the hosting dialog's window.
    virtual void closeSettingsDialog() = 0;

    // While not 0 the host stays open after OK.
    int keepOpen() const { return m_keepOpen; }
    void setKeepOpen(int keepOpen) { m_keepOpen = keepOpen; }

private:
    int m_keepOpen = 0;
};

} // namespace Orbel::OrbelUtil
