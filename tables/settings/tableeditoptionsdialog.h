#pragma once

#include "tables/settings/tableeditoptionsdialogbase.h"
#include "widgets/settings/settingssubdialog.h"

#include <QWidget>

namespace Orbel::TableEditOptionsUI {

class TableEditSettingsContainer;

// The "Table Editor" page of the program options: the table editor window's
// initial size, its tool bars and its button size.
class TableEditOptionsDialog : public QWidget,
                               public Ui::TableEditOptionsDialogBase,
                               public Orbel::OrbelUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    TableEditOptionsDialog(Orbel::UIUtil::SettingsContainer* container, Orbel::Document::DocumentObj* document,
                           Orbel::OrbelUtil::SettingsBaseDialog* host, QWidget* parent = nullptr,
                           Qt::WindowFlags flags = Qt::WindowFlags());
    ~TableEditOptionsDialog() override;

    void setSettingsContainer(Orbel::UIUtil::SettingsContainer* container) override;
    void load() override;
    void store() override;
    // The stored values go and the controls show the defaults again, so
    // that OK does not write the old values back.
    void restoreDefaults() override;
    QWidget* widget() override { return this; }
    QString helpPage() const override;
    int pageId() const override { return 0; }

private:
    TableEditSettingsContainer* m_settings = nullptr;
};

} // namespace Orbel::TableEditOptionsUI
