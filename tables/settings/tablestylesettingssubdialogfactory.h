#pragma once

#include "widgets/settings/settingssubdialogfactory.h"

namespace Orbel::TableStyleSettingsUI {

// Makes the "Table Refs" page of the document settings.
class TableStyleSettingsSubDialogFactory : public Orbel::OrbelUtil::SettingsSubDialogFactory
{
public:
    ~TableStyleSettingsSubDialogFactory() override;

    // Makes the one factory unless it exists.
    static TableStyleSettingsSubDialogFactory* createInstance();
    static bool hasInstance();

    QString title() const override;
    QPixmap icon() const override;
    bool isEnabled() const override { return true; }
    // The container is not used: the page edits the document.
    Orbel::OrbelUtil::SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                                    Orbel::Document::DocumentObj* document,
                                                    Orbel::OrbelUtil::SettingsBaseDialog* host,
                                                    QWidget* parent) override;
    std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) override;
    int order() const override { return 23; }
    bool isOptionsPage() const override { return false; }

private:
    TableStyleSettingsSubDialogFactory();
};

} // namespace Orbel::TableStyleSettingsUI
