#pragma once

#include "widgets/settings/settingssubdialogfactory.h"

namespace Orbel::TOCSettingsUI {

// Makes the "Table of Contents" page of the document settings.
class TOCSettingsSubDialogFactory : public Orbel::OrbelUtil::SettingsSubDialogFactory
{
public:
    ~TOCSettingsSubDialogFactory() override;

    // Makes the one factory unless it exists.
    static TOCSettingsSubDialogFactory* create();
    static TOCSettingsSubDialogFactory* Instance();
    static bool hasInstance();

    QString title() const override;
    QPixmap icon() const override;
    // Only while tables of contents can be viewed.
    bool isEnabled() const override;
    // The container is not used: the page edits the document.
    Orbel::OrbelUtil::SettingsSubDialog* createPage(Orbel::UIUtil::SettingsContainer* container,
                                                    Orbel::Document::DocumentObj* document,
                                                    Orbel::OrbelUtil::SettingsBaseDialog* host,
                                                    QWidget* parent) override;
    std::unique_ptr<Orbel::UIUtil::SettingsContainer> createSettingsContainer(
        Orbel::Util::VariableContainer* store, Orbel::UIUtil::VariableDeclarationTable* declarations) override;
    int order() const override { return 7; }
    bool isOptionsPage() const override { return false; }

private:
    TOCSettingsSubDialogFactory();
};

} // namespace Orbel::TOCSettingsUI
