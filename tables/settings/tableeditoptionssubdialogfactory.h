/*
 * Declares the factory through which the settings framework gets the table editor's page and
 * settings container. The static functions manage the single object, and the overrides describe
 * the page or build its parts.
 */
#pragma once

#include "widgets/settings/settingssubdialogfactory.h"

namespace Orbel::TableEditOptionsUI {

// Makes the "Table Editor" page of the program options and its settings
// container.
class TableEditOptionsSubDialogFactory : public Orbel::OrbelUtil::SettingsSubDialogFactory
{
public:
    ~TableEditOptionsSubDialogFactory() override;

    // Makes the one factory unless it exists.
    static TableEditOptionsSubDialogFactory* createInstance();
    static bool hasInstance();

    QString title() const override;
    QPixmap icon() const override;
    bool isEnabled() const override { return true; }
    Orbel::OrbelUtil::SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                                    Orbel::Document::DocumentObj* document,
                                                    Orbel::OrbelUtil::SettingsBaseDialog* host,
                                                    QWidget* parent) override;
    // The caller owns the returned container.
    std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) override;
    // A fixed number, so the value does not depend on when the factory is made.
    int order() const override { return 20; }
    bool isOptionsPage() const override { return true; }

private:
    // Private, so that code outside the class has to go through createInstance(), which checks for
    // an existing factory first.
    TableEditOptionsSubDialogFactory();
};

} // namespace Orbel::TableEditOptionsUI
